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
    virtual bool step() = 0; // next row; a DML or block runs on the first call
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual const std::string& columnName(int i) const = 0;
    virtual ColumnType columnType(int i) const = 0;
    virtual Value value(int i) const = 0;
    // Column i seen in place, valid until the next view or step. The engine's cursor reads the
    // row without copying; this default keeps one copy of the value.
    virtual ValueView view(int i) const
    {
        viewed_ = value(i);
        ValueView v;
        v.kind = viewed_.kind();
        switch (v.kind) {
        case Value::Kind::Integer:
            v.integer = viewed_.asInteger();
            break;
        case Value::Kind::Number:
            v.number = viewed_.asNumber();
            break;
        case Value::Kind::Date:
            v.number = viewed_.asDate();
            break;
        case Value::Kind::Text:
            v.bytes = viewed_.asTextRef();
            break;
        case Value::Kind::Blob:
            v.bytes = std::string_view(reinterpret_cast<const char*>(viewed_.asBlob().data()), viewed_.asBlob().size());
            break;
        case Value::Kind::Null:
            break;
        }
        return v;
    }
    virtual std::int64_t rowsAffected() const = 0;
    virtual bool isQuery() const = 0;

private:
    mutable Value viewed_;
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
