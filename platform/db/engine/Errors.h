#pragma once
// Errors of the engine read like the suite's database's: "ORA-nnnnn: message".
#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform::db {

class DatabaseError : public std::runtime_error {
public:
    // code: the number of the ORA- code (1722 for ORA-01722, 20001 for ORA-20001).
    DatabaseError(int code, const std::string& text);
    int code() const { return code_; }
    // The text after "ORA-nnnnn: ".
    const std::string& text() const { return text_; }

private:
    int code_;
    std::string text_;
};

// Thrown by a stored routine to refuse with the suite's own message; the caller sees
// DatabaseError "ORA-20nnn: " + message. code is 20000 to 20999.
class RoutineError : public DatabaseError {
public:
    RoutineError(int code, const std::string& message)
        : DatabaseError(code, message)
    {
    }
};

// Errors raised in more than one place of the engine.
DatabaseError invalidCharacter(); // ORA-00911
DatabaseError invalidTableName(); // ORA-00903
DatabaseError notProperlyEnded(); // ORA-00933
DatabaseError nestedTooDeeply(); // ORA-00935, expressions
DatabaseError subqueriesTooDeep(); // ORA-01778
DatabaseError blockTooDeep(); // ORA-06550, nested blocks and statements
DatabaseError notAllVariablesBound(const std::string& name); // ORA-01008
DatabaseError dateOutOfRange(); // ORA-01841
DatabaseError cancelled(); // ORA-01013, time limit or interrupt
DatabaseError valueTooLarge(std::size_t bytes); // ORA-22835, one value past the size limit

} // namespace platform::db
