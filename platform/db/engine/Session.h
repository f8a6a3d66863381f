#pragma once
// Internal state of a session; only the engine's own sources include this.
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Translator.h"
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>

namespace platform::db {

namespace detail {
class FolderWatch;
}

struct Connection::Impl {
    std::filesystem::path folder;
    std::string user;
    std::int64_t userId = 0;
    std::string password; // kept only to open the second session of openAnother()
    bool admin = false; // may change the schema and the users (DDL)
    Options options;
    sqlite3* db = nullptr; // schemas file (autonomous file attached read-only)
    sqlite3* adb = nullptr; // autonomous file (schemas file attached read-only)
    detail::Dictionary dict;
    std::unordered_map<std::string, std::shared_ptr<const detail::Translation>> cache;
    std::uint64_t catalogGeneration = 0;
    // Shared with the statements, which give their handle back when they go, even after the session.
    std::shared_ptr<StatementCache> statements = std::make_shared<StatementCache>();
    bool explicitTxn = false;
    int blockDepth = 0;
    bool blockTxn = false;
    std::unordered_map<std::string, Value> packageVars;
    std::unordered_map<std::string, std::int64_t> currval;
    sys::NlsSettings nls;
    std::exception_ptr pending; // an exception thrown inside an SQL function
    Connection* self = nullptr; // the public object, for routines
    // What the session's handles let through (the authorizer in Connection.cpp): a session's
    // statements never reach the engine's own objects (the SYS schema, SQLite's catalogue and
    // pragmas); a session's DDL also changes the schema of its own objects; the engine's own
    // code (logins, the dictionary and its upkeep, sequences) reaches everything.
    enum class Access { Session, Ddl, Engine };
    Access access = Access::Session;
    // The bound on one call into the engine (Statement::step, a whole block with what it runs):
    // the progress handler and the block's loops end it with ORA-01013 past its deadline or
    // once interrupt() was called.
    // The clock starts at the call's first look (a fetch of one row seldom reaches one).
    int calls = 0; // calls into the engine in progress
    std::chrono::steady_clock::time_point deadline; // the epoch until the first look
    bool timed = false;
    std::atomic<bool> interrupted {false};
    bool readOnlyMedia = false; // the folder cannot be written: opened for reading
    // The schemas file was found in place by a write of the transaction now open (reset when a
    // transaction of its handle ends): its later writes do not look again, its commit does.
    bool filesSeenInTransaction = false;
    bool filesSeenForCommit = false; // looked at just before this COMMIT: its hook does not look again
    std::uint64_t filesChecks = 0; // files looked at, counted for the tests
    // What tells a look that nothing happened to the files' paths since the last one found them
    // (no watch on a folder opened for reading): a look asks the file system only after an event.
    std::unique_ptr<detail::FolderWatch> watch;
    std::uint64_t filesAsked = 0; // looks that asked the file system, counted for the tests
    bool transactionLost = false; // SQLite took back the explicit transaction (a stopped write)
    std::uint64_t statementsRun = 0; // runs of statements, blocks and what they run included
    bool expired()
    {
        if (interrupted.load(std::memory_order_relaxed))
            return true;
        if (!timed)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (deadline == std::chrono::steady_clock::time_point {})
            deadline = now + std::chrono::milliseconds(options.statementTimeoutMs);
        return now > deadline;
    }
    void checkCancel()
    {
        if (expired())
            throw cancelled();
    }

    ~Impl();
    static Connection wrap(std::unique_ptr<Impl> impl) { return Connection(std::move(impl)); }
    std::shared_ptr<const detail::Translation> translation(std::string_view sql);
    void loadDictionary();
    void exec(sqlite3* h, const char* sql);
    [[noreturn]] void fail(sqlite3* h, int rc);
    // Whether a database file the session opened was removed or replaced since (its folder
    // deleted, a share gone): its writes would land in a file nobody will see again.
    bool filesGone();
    // The same for the file one handle writes (its main database).
    bool fileGone(sqlite3* h);
    // Refuses a write or a commit on such files (the session's reads go on).
    void refuseWriteIfGone();
    // The same for a write through handle h inside a transaction, once per transaction: a write
    // answers at once, the commit looks again.
    void refuseWriteInTransactionIfGone(sqlite3* h);
    // COMMIT of the explicit transaction once the files were looked at.
    void commitSeenFiles();
    std::int64_t nextVal(const std::string& seq);
    void runDdl(const detail::Tokens& t);
    void createSessionTables();
    void runBlock(const detail::Tokens& t, Binds& binds);
    void commitWork(); // COMMIT in a block or by the client
    void rollbackWork();
    void refuseInsideOwnedTransaction(const char* what) const;
};

// Runs a stretch of work with the given access and puts the previous one back at its end.
class AccessScope {
public:
    AccessScope(Connection::Impl& c, Connection::Impl::Access access)
        : c_(c)
        , saved_(c.access)
    {
        c.access = access;
    }
    ~AccessScope() { c_.access = saved_; }
    AccessScope(const AccessScope&) = delete;
    AccessScope& operator=(const AccessScope&) = delete;

private:
    Connection::Impl& c_;
    Connection::Impl::Access saved_;
};

// One call into the engine for the life of the object: the outermost starts the time limit.
class EngineCall {
public:
    explicit EngineCall(Connection::Impl& c)
        : c_(c)
    {
        if (c_.calls++ > 0)
            return;
        c_.interrupted.store(false, std::memory_order_relaxed);
        c_.timed = c_.options.statementTimeoutMs > 0;
        c_.deadline = {};
    }
    ~EngineCall()
    {
        if (--c_.calls == 0)
            c_.timed = false;
    }
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

private:
    Connection::Impl& c_;
};

Connection ownerSession(const std::filesystem::path& folder);

// One of the engine's own statements on a handle, every call checked: a failure is an error of
// the session (c) or, on a bare handle, an ORA- error with SQLite's message and the statement's
// text; never a default value read as if it were stored.
class EngineQuery {
public:
    EngineQuery(Connection::Impl* c, sqlite3* h, const char* sql);
    ~EngineQuery() { sqlite3_finalize(st_); }
    EngineQuery(const EngineQuery&) = delete;
    EngineQuery& operator=(const EngineQuery&) = delete;
    EngineQuery& bind(int i, std::string_view text);
    EngineQuery& bind(int i, std::int64_t number);
    bool next(); // true on a row, false at the end
    std::int64_t integer(int i) const { return sqlite3_column_int64(st_, i); }
    std::string text(int i) const; // NULL reads as the empty text

private:
    [[noreturn]] void failed(int rc) const;
    Connection::Impl* c_;
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

namespace detail {
void registerFunctions(sqlite3* h, Connection::Impl* s);
// Whether a session's statement may call this SQL function: the dialect's, and the few of
// SQLite's own that the dialect shares or the translator writes.
bool sessionFunction(const char* name);
DatabaseError errorFromText(const std::string& message, int fallbackCode);
// Brings the engine's tables of a folder made by an earlier version up to date (on the schemas
// file's handle, with the engine's rights); false when the folder cannot be written. On a folder
// opened for reading only what reading needs is asked for.
bool upgradeCatalog(sqlite3* schemas, bool readOnly = false);
// Whether a database folder can be written: its file system, its rights and its two files.
bool writableFolder(const std::filesystem::path& folder);
// A column whose text or bytes SQLite could not hand over (out of memory while converting):
// an error, never an empty value.
[[noreturn]] void columnLost(sqlite3_stmt* st);
void bindValue(sqlite3_stmt* st, int i, const Value& v);
// The sessions open in this process, listed from their opening to their close: what tells the
// screens' drivers whether this workstation holds a write transaction while a dialog opens.
void listSession(Connection::Impl* s);
void unlistSession(Connection::Impl* s);
} // namespace detail

} // namespace platform::db
