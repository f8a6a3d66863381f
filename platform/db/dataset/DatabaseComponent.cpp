#include "platform/db/dataset/DatabaseComponent.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Text.h"
#include <algorithm>
#include <exception>

namespace platform::db {

namespace {
std::vector<DatabaseComponent*>& registry()
{
    static std::vector<DatabaseComponent*> r;
    return r;
}
} // namespace

DatabaseComponent::DatabaseComponent() { registry().push_back(this); }

DatabaseComponent::DatabaseComponent(std::string databaseName)
    : databaseName_(std::move(databaseName))
{
    registry().push_back(this);
}

DatabaseComponent::~DatabaseComponent()
{
    try {
        CloseDataSets();
    } catch (...) {
    }
    std::vector<DataSet*> copy = dataSets_;
    dataSets_.clear();
    for (DataSet* ds : copy)
        ds->databaseGone();
    session_.reset();
    std::erase(registry(), this);
}

void DatabaseComponent::SetDatabaseName(std::string name) { databaseName_ = std::move(name); }

DatabaseComponent* DatabaseComponent::FindDatabase(std::string_view name)
{
    for (DatabaseComponent* d : registry())
        if (detail::equalsNoCase(d->databaseName_, name))
            return d;
    return nullptr;
}

Connection* DatabaseComponent::Handle() const { return handle_; }

void DatabaseComponent::SetSession(std::unique_ptr<Session> s)
{
    Close();
    session_ = std::move(s);
}

void DatabaseComponent::Close()
{
    if (!session_) {
        handle_ = nullptr;
        return;
    }
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
    CloseDataSets();
    session_.reset();
    handle_ = nullptr;
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

void DatabaseComponent::CloseDataSets()
{
    std::vector<DataSet*> copy = dataSets_;
    for (DataSet* ds : copy)
        ds->Close();
}

void DatabaseComponent::registerDataSet(DataSet* ds)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end())
        dataSets_.push_back(ds);
}
void DatabaseComponent::unregisterDataSet(DataSet* ds) { std::erase(dataSets_, ds); }

void DatabaseComponent::requireConnected() const
{
    if (!session_)
        throw DataSetError("Database " + databaseName_ + " is not connected");
}

Session& DatabaseComponent::session()
{
    // a component that can connect by itself does so when a dataset first needs it
    if (!session_ && (!params_.Values("SERVER NAME").empty() || !aliasName_.empty()))
        Open();
    requireConnected();
    return *session_;
}

void DatabaseComponent::StartTransaction()
{
    requireConnected();
    runAfterCommitWhenEnded();
    if (session_->inTransaction())
        throw DataSetError("A transaction is already active");
    session_->begin();
    ++transactionSerial_;
}
void DatabaseComponent::Commit()
{
    requireConnected();
    session_->commit();
    ++transactionSerial_;
    runPending();
}
void DatabaseComponent::Rollback()
{
    afterCommit_.clear();
    requireConnected();
    ++transactionSerial_;
    session_->rollback();
}
void DatabaseComponent::AfterCommit(std::function<void()> fn)
{
    runAfterCommitWhenEnded();
    if (!InTransaction()) {
        fn();
        return;
    }
    afterCommit_.push_back(std::move(fn));
}
// A transaction a statement's own COMMIT ended (an anonymous block that commits) was committed:
// what waited for it runs now.
void DatabaseComponent::runAfterCommitWhenEnded()
{
    if (afterCommit_.empty() || InTransaction())
        return;
    runPending();
}
// Every step runs, also after one that fails (a question, a write of its own): the others settle
// what was stored (a dataset's cached updates), which must not stay pending to be applied again.
// The first failure is reported once all ran.
void DatabaseComponent::runPending()
{
    auto pending = std::move(afterCommit_);
    afterCommit_.clear();
    std::exception_ptr first;
    for (auto& fn : pending) {
        try {
            fn();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
bool DatabaseComponent::InTransaction() const { return session_ && session_->inTransaction(); }

OwnTransaction::OwnTransaction(DatabaseComponent& db)
    : db_(db)
{
    if (db_.InTransaction())
        return;
    db_.StartTransaction();
    began_ = open_ = true;
}

OwnTransaction::~OwnTransaction()
{
    if (!open_ || !db_.InTransaction())
        return;
    try {
        db_.Rollback();
    } catch (...) {
    } // the error that left the scope is the one to report
}

void OwnTransaction::commit()
{
    if (!open_)
        return;
    db_.Commit(); // a commit that fails stays open for the rollback at scope exit
    open_ = false;
}

void OwnTransaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    db_.Rollback();
}

} // namespace platform::db
