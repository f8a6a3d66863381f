#pragma once
// The small interface through which datasets run statements and read rows. The database
// component implements it on the engine's Connection; tests may give it a scripted one.
#include "platform/db/engine/Connection.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<std::string>& parameterNames() const = 0;
    virtual void bind(std::string_view name, const Value& value) = 0;
    virtual bool step() = 0;               // next row; a DML or block runs on the first call
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual const std::string& columnName(int i) const = 0;
    virtual ColumnType columnType(int i) const = 0;
    virtual Value value(int i) const = 0;
    virtual std::int64_t rowsAffected() const = 0;
    virtual bool isQuery() const = 0;
};

class Session {
public:
    virtual ~Session() = default;
    virtual std::unique_ptr<Cursor> prepare(std::string_view sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // The engine connection underneath, or nullptr for a scripted session.
    virtual Connection* connection() { return nullptr; }
};

// A session over an engine connection (not owned), or owning one it opened.
std::unique_ptr<Session> makeEngineSession(Connection& c);
std::unique_ptr<Session> makeOwningEngineSession(Connection c);

} // namespace platform::db
