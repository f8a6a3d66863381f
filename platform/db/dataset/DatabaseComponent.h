#pragma once
// The database component: a named alias that queries find by name (without regard to case),
// an ordered list of name=value parameters, a connection that is either the host's (attached
// by its handle) or its own (opened from "SERVER NAME", "USER NAME" and "PASSWORD"), the
// transactions of that connection and the list of datasets that use it.
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/StringList.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {

class DataSet;

class DatabaseComponent {
public:
    DatabaseComponent();
    explicit DatabaseComponent(std::string databaseName);
    ~DatabaseComponent();
    DatabaseComponent(const DatabaseComponent&) = delete;
    DatabaseComponent& operator=(const DatabaseComponent&) = delete;

    std::string Name; // the component's name
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    // Where a component without "SERVER NAME" connects: the folder of the component with this
    // database name.
    const std::string& AliasName() const { return aliasName_; }
    void SetAliasName(std::string a) { aliasName_ = std::move(a); }
    StringList& Params() { return params_; }
    const StringList& Params() const { return params_; }

    // Attaches the host's open connection (not owned); nullptr detaches. Attaching opens
    // nothing and runs no after-connect step.
    void SetHandle(Connection* handle);
    Connection* Handle() const;
    // Attaches a session of another kind (a scripted one in tests).
    void SetSession(std::unique_ptr<Session> s);

    // Connects by itself: "SERVER NAME" (the database folder; otherwise the alias's), "USER NAME"
    // (or "USERNAME") and "PASSWORD"; then AfterConnect runs. A failure in AfterConnect closes
    // the connection again and reaches the caller.
    void Open();
    // Closes every dataset that uses the component and drops the connection (an attached one
    // is only detached).
    void Close();
    bool Connected() const { return session_ != nullptr; }
    void SetConnected(bool c) { c ? Open() : Close(); }
    std::function<void(DatabaseComponent&)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    void CloseDataSets();
    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    DataSet* DataSets(int i) const { return dataSets_.at(static_cast<size_t>(i)); }

    // Outside a transaction every statement commits as it runs.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // The open transaction as a number that no other transaction of this component has had; 0
    // when none is open.
    std::uint64_t TransactionSerial() const { return InTransaction() ? transactionSerial_ : 0; }
    // Runs `fn` once the open transaction's work is committed (at once when none is open); a
    // rollback forgets it. What a save keeps in memory about rows it stored (their cached
    // updates) is settled this way, so that a save rolled back later by its caller stays pending.
    void AfterCommit(std::function<void()> fn);

    // The session, connecting first when the component has a server (or alias) to connect to;
    // throws DataSetError when it is not connected.
    Session& session();
    Connection* connection() const { return session_ ? session_->connection() : nullptr; }

    // The component with that database name, compared without regard to case; nullptr when none.
    static DatabaseComponent* FindDatabase(std::string_view name);

    void registerDataSet(DataSet* ds);
    void unregisterDataSet(DataSet* ds);

private:
    void requireConnected() const;
    void runAfterCommitWhenEnded();
    void runPending();
    std::string databaseName_, aliasName_;
    StringList params_;
    Connection* handle_ = nullptr;
    std::unique_ptr<Session> session_;
    std::vector<DataSet*> dataSets_;
    std::vector<std::function<void()>> afterCommit_;
    // Moves on at each begin, commit and rollback, so that a transaction begun elsewhere on the
    // same connection is not taken for one that ended.
    std::uint64_t transactionSerial_ = 1;
};

// A transaction of the caller's own over a component: made, it begins one unless one is open
// already; commit() commits only what it began; leaving its scope without commit() (an error on
// any path) rolls back only what it began. A transaction that was open before it is left to its
// owner: neither committed nor rolled back here.
class OwnTransaction {
public:
    explicit OwnTransaction(DatabaseComponent& db);
    ~OwnTransaction();
    OwnTransaction(const OwnTransaction&) = delete;
    OwnTransaction& operator=(const OwnTransaction&) = delete;
    void commit();
    void rollback();
    // Whether this object began the transaction (false inside one already open).
    bool began() const { return began_; }

private:
    DatabaseComponent& db_;
    bool began_ = false;
    bool open_ = false; // began here and not yet committed or rolled back
};

} // namespace platform::db
