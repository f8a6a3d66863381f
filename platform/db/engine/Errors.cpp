/*
 * Builds the engine's exceptions. The constructor turns a number and a text into the what()
 * string, so 911 gives "ORA-00911: invalid character", and keeps both parts for code() and text().
 * The small functions after it fix the number and wording of single errors. They return the error
 * and do not throw it, so the caller has to write throw.
 */
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Limits.h"
#include <cstdio>

namespace platform::db {

namespace {
std::string oraText(int code, const std::string& text)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
    return buf + text;
}
} // namespace

DatabaseError::DatabaseError(int code, const std::string& text)
    : std::runtime_error(oraText(code, text))
    , code_(code)
    , text_(text)
{
}

DatabaseError invalidCharacter() { return DatabaseError(911, "invalid character"); }
DatabaseError invalidTableName() { return DatabaseError(903, "invalid table name"); }
DatabaseError notProperlyEnded() { return DatabaseError(933, "SQL command not properly ended"); }
DatabaseError nestedTooDeeply() { return DatabaseError(935, "expression nested too deeply"); }
DatabaseError subqueriesTooDeep() { return DatabaseError(1778, "maximum subquery nesting level exceeded"); }
DatabaseError blockTooDeep() { return DatabaseError(6550, "PLS-00123: program too large (blocks nested too deeply)"); }
DatabaseError notAllVariablesBound(const std::string& name)
{
    return DatabaseError(1008, "not all variables bound (" + name + ")");
}
DatabaseError cancelled() { return DatabaseError(1013, "user requested cancel of current operation"); }
DatabaseError dateOutOfRange() { return DatabaseError(1841, "(full) year must be between 1 and 9999"); }
DatabaseError valueTooLarge(std::size_t bytes)
{
    // A count of 0 means the size is not known and leaves the actual part out, as columnLost needs
    // when SQLite has already refused the value.
    std::string actual = bytes > 0 ? "actual: " + std::to_string(bytes) + " bytes, " : std::string();
    return DatabaseError(22835,
                         "value too large to store (" + actual + "maximum: " + std::to_string(limits::kMaxValueBytes) +
                             " bytes, " + std::to_string(limits::kMaxValueBytes / (1024 * 1024)) + " MB)");
}

} // namespace platform::db
