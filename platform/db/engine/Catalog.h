#pragma once
// The catalog of stored routines written in C++, registered under their full names
// ("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.FECHAR"), and of package variables with their defaults.
// Routines are callable from anonymous blocks (positional or "=>" arguments, with or without
// parentheses) and, when they are functions, from expressions in any clause of a statement.
#include "platform/db/engine/Value.h"
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::db {

class Connection;

// What a routine is called with: the calling session, and the arguments in the order of the
// routine's parameter list (missing trailing ones are NULL). A procedure gives an OUT parameter by
// assigning args[i]; a bind or block variable passed in that place receives the value.
struct RoutineCall {
    Connection& connection;
    std::vector<Value> args;
    const Value& arg(std::size_t i) const;
};

using RoutineBody = std::function<Value(RoutineCall&)>;

struct Routine {
    std::string name;                     // full upper-case name
    std::vector<std::string> parameters;  // upper-case names, for "=>" arguments
    bool isFunction = true;
    RoutineBody body;
};

class Catalog {
public:
    static Catalog& global();

    // Names are case-insensitive; registering a name again replaces it.
    void addFunction(std::string_view name, std::vector<std::string> parameters, RoutineBody body);
    void addProcedure(std::string_view name, std::vector<std::string> parameters, RoutineBody body);
    void addVariable(std::string_view name, const Value& initial);

    const Routine* find(std::string_view name) const;
    const Value* variableDefault(std::string_view name) const;
    // Names of every function registered, for the engine's SQL functions.
    std::vector<const Routine*> routines() const;
    std::uint64_t generation() const { return generation_; }

private:
    std::unordered_map<std::string, Routine> routines_;
    std::unordered_map<std::string, Value> variables_;
    std::uint64_t generation_ = 0;
};

} // namespace platform::db
