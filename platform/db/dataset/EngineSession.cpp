// The dataset layer's session on the engine. Kept in its own file so that programs using
// only scripted sessions do not pull the engine in.
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Session.h"

namespace platform::db {

namespace {

// Holds the prepared statement by value, so the statement lives exactly as long as the cursor
// handed to the caller. Each call is passed straight on, and column numbers mean what the
// statement makes of them.
class EngineCursor final : public Cursor {
public:
    explicit EngineCursor(Statement st)
        : st_(std::move(st))
    {
    }
    const std::vector<std::string>& parameterNames() const override { return st_.parameterNames(); }
    void bind(std::string_view name, const Value& value) override { st_.bind(name, value); }
    bool step() override { return st_.step(); }
    void reset() override { st_.reset(); }
    int columnCount() const override { return st_.columnCount(); }
    const std::string& columnName(int i) const override { return st_.columnName(i); }
    ColumnType columnType(int i) const override { return st_.columnType(i); }
    Value value(int i) const override { return st_.value(i); }
    ValueView view(int i) const override { return st_.view(i); }
    std::int64_t rowsAffected() const override { return st_.rowsAffected(); }
    bool isQuery() const override { return st_.isQuery(); }

private:
    Statement st_;
};

// Borrows the connection: destroying this session does not close it, and whoever owns it must keep
// it alive longer than the session and its use.
class EngineSession : public Session {
public:
    explicit EngineSession(Connection& c)
        : c_(c)
    {
    }
    std::unique_ptr<Cursor> prepare(std::string_view sql) override
    {
        return std::make_unique<EngineCursor>(c_.prepare(sql));
    }
    void begin() override { c_.begin(); }
    void commit() override { c_.commit(); }
    void rollback() override { c_.rollback(); }
    bool inTransaction() const override { return c_.inTransaction(); }
    Connection* connection() override { return &c_; }

private:
    Connection& c_;
};

class OwningSession final : public EngineSession {
public:
    // The base is initialised before own_, so *c is read while c still holds the connection.
    // Moving the pointer afterwards leaves the connection at the same address, and the base's
    // reference stays good.
    explicit OwningSession(std::unique_ptr<Connection> c)
        : EngineSession(*c)
        , own_(std::move(c))
    {
    }

private:
    std::unique_ptr<Connection> own_;
};

} // namespace

std::unique_ptr<Session> makeEngineSession(Connection& c) { return std::make_unique<EngineSession>(c); }
std::unique_ptr<Session> makeOwningEngineSession(Connection c)
{
    // The connection is moved to the heap first because the session keeps a reference to it, which
    // a parameter ending with this call could not serve.
    return std::make_unique<OwningSession>(std::make_unique<Connection>(std::move(c)));
}

// The database component's steps that reach the engine live here too.

void DatabaseComponent::SetHandle(Connection* handle)
{
    // Close() comes before handle_ changes, so the datasets open on the former connection are
    // closed before the new one is attached. With nullptr the component simply ends up detached.
    Close();
    handle_ = handle;
    if (handle)
        session_ = makeEngineSession(*handle);
}

void DatabaseComponent::Open()
{
    // An attached handle counts as connected too, so Open() then returns without running either
    // event.
    if (Connected())
        return;
    // Runs before any parameter is read, so the handler can still fill in the server, user or
    // password.
    if (BeforeConnect)
        BeforeConnect(*this);
    std::string folder = params_.Values("SERVER NAME");
    // Only one step of alias is followed: a connected alias gives the folder it really has open,
    // an unconnected one its own "SERVER NAME". The alias's own AliasName is not looked at, and a
    // component naming itself finds nothing.
    if (folder.empty() && !aliasName_.empty()) {
        DatabaseComponent* alias = FindDatabase(aliasName_);
        if (alias && alias != this) {
            if (Connection* c = alias->connection())
                folder = c->folder().string();
            else
                folder = alias->Params().Values("SERVER NAME");
        }
    }
    if (folder.empty())
        throw DataSetError("Database " + databaseName_ + ": no server name to connect to");
    std::string user = params_.Values("USER NAME");
    if (user.empty())
        user = params_.Values("USERNAME");
    std::string password = params_.Values("PASSWORD");
    // The session is in place before AfterConnect, so the handler sees Connected() as true and can
    // run statements. If open() throws, session_ stays empty and the handler does not run.
    session_ = makeOwningEngineSession(Connection::open(folder, user, password));
    if (AfterConnect) {
        try {
            AfterConnect(*this);
        } catch (...) {
            session_.reset();
            throw;
        }
    }
}

} // namespace platform::db
