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

struct sqlite3;
struct sqlite3_stmt;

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
    std::string name; // full upper-case name
    std::vector<std::string> parameters; // upper-case names, for "=>" arguments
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

// Finished statements of one session kept for reuse, keyed by handle and text: the stored
// routines a query calls for each of its rows prepare the same few statements again and again.
// A statement is taken out while it is in use, so a nested call of the same text prepares its
// own; one given back is reset and its bindings cleared. The least recently given back goes
// when the cache is full.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity = 64)
        : capacity_(capacity)
    {
    }
    ~StatementCache() { close(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A finished statement of this text on this handle, now the caller's; nullptr when none.
    sqlite3_stmt* take(sqlite3* h, std::string_view sql);
    // Takes a statement back: kept for reuse, or finalized when one of that text is kept already
    // or the cache is closed.
    void give(sqlite3* h, std::string_view sql, sqlite3_stmt* st);
    // Finalizes every statement kept (the schema changed).
    void clear();
    // Clears and finalizes whatever is given back from now on (the session is closing).
    void close();
    std::size_t size() const { return kept_.size(); }

private:
    struct Kept {
        sqlite3* handle;
        sqlite3_stmt* statement;
        std::uint64_t lastUse;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };
    std::unordered_multimap<std::string, Kept, Hash, std::equal_to<>> kept_;
    std::size_t capacity_;
    std::uint64_t tick_ = 0;
    bool closed_ = false;
};

} // namespace platform::db
