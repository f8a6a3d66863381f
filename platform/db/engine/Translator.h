#pragma once
// Translation of the suite's dialect into SQLite, by tokens. The result is cached per
// statement text by the session.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TokenRange.h"
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::db::detail {

struct ColumnDef {
    std::string name;
    ColumnType type;
    bool isDate() const { return type.kind == ColumnType::Kind::Date; }
    bool blankPadded = false; // CHAR or NCHAR
    int id = 0; // index into Dictionary::columns
    std::string owner, table;
};

struct ObjectDef {
    std::string owner, name;
    char type = 'T'; // T table, V view, S sequence
    char storage = 'S'; // S schemas file, A autonomous file, T session-private
    std::vector<int> columns;
};

// What the translator knows of the database.
struct Dictionary {
    std::set<std::string> schemas;
    std::unordered_map<std::string, ObjectDef> objects; // "OWNER.NAME"
    std::vector<ColumnDef> columns;
    std::unordered_set<std::string> dateColumns;
    std::unordered_set<std::string> numberColumns; // names that are numeric in every table that has them
    std::unordered_set<std::string> integerColumns; // names that are integers in every table that has them
    std::unordered_set<std::string> dateOnlyColumns; // names that are dates in every table that has them
    std::string defaultSchema = "ZEPTA_PEC";
    const ObjectDef* find(const std::string& owner, const std::string& name) const;
    // The object's column of that name (upper case), or nullptr.
    const ColumnDef* column(const ObjectDef& object, const std::string& name) const;
};

std::string mappedName(const std::string& owner, const std::string& name);

// How many arguments a function of the dialect takes, by its name as written (NVL, SUBSTR,
// COUNT); nullptr for a name that is no function of the dialect.
struct FunctionArity {
    static constexpr int kAny = -1;
    int min = 0, max = 0; // max kAny: no limit
};
const FunctionArity* functionArity(std::string_view name);

struct Translation {
    enum class Kind { Query, Dml, Block, Ddl, NoOp, Commit, Rollback };
    Kind kind = Kind::NoOp;
    std::string sql;
    std::vector<std::string> params; // parameter i+1 of sql
    std::vector<std::string> paramNames; // distinct, first-appearance order
    bool autonomous = false;
    // The objects named: of the autonomous file, and of any other (the schemas file, the
    // session's own, a WITH query). DUAL is in neither.
    bool readsAutonomous = false, readsOther = false;
    std::int64_t fixedRows = 0;
    int subqueryLevels = 0; // sub-queries nested in one another: 0 none, 1 a sub-query of the statement
    std::vector<std::string> returningInto;
    std::vector<ColumnType> hints; // inferred types of the select list
    Tokens tokens; // blocks and DDL
};

Translation translate(std::string_view sql, const Dictionary& dict, const Catalog& catalog);
// Translates a query or DML given as tokens (used by DDL for views and by blocks).
Translation translateTokens(Tokens tokens, const Dictionary& dict, const Catalog& catalog);
// Whether tokens [b, e) are a date expression, by their first operand.
bool isDateExpr(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict);
// The one way an identifier reaches SQLite text: in double quotes, quotes inside doubled.
std::string quoteIdent(const std::string& s);
// Names the engine reads as its own (DUAL, the dictionary views, SQLite's catalogue and pragmas,
// the SYS tables), case-insensitive: no object, WITH query or view a session defines takes one.
bool engineName(std::string_view name);

} // namespace platform::db::detail
