#pragma once
// An engine session on a database folder, running statements written in the suite's dialect.
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Limits.h"
#include "platform/db/engine/Value.h"
#include "platform/sys/Lease.h"
#include "platform/sys/OracleFormat.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// The declared type of a result column, for choosing field classes.
struct ColumnType {
    enum class Kind { Unknown, Integer, Number, Text, Date, Blob, Clob };
    Kind kind = Kind::Unknown;
    int size = 0; // VARCHAR2(n)/CHAR(n): n; 0 when not known
    int precision = 0; // NUMBER(p,s): p; 0 when not given
    int scale = 0; // NUMBER(p,s): s; an integer column is NUMBER(p) or NUMBER(p,0)
};

class Connection;

// A column of the current row seen in place: texts and BLOBs are not copied, and the bytes stay
// valid until the next step or reset of the statement. kind is what value() would give (an
// empty text is Null); integer is set for Integer, number for Number and Date.
struct ValueView {
    Value::Kind kind = Value::Kind::Null;
    std::int64_t integer = 0;
    double number = 0;
    std::string_view bytes;
};

// A prepared statement in the suite's dialect: a query, a DML, an anonymous block or DDL.
// Binds: ":name" and ":1" (case-insensitive names; one name used twice is one parameter);
// "::" outside literals and comments is a literal colon. Bound "" is NULL.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    // Parameter names as upper-case texts, in order of first appearance.
    const std::vector<std::string>& parameterNames() const;
    // Binds by name (with or without the leading colon); an unknown name throws DatabaseError.
    // Every parameter is bound before the statement runs (NULL is bound as a Value like any
    // other); one never bound refuses the run with ORA-01008.
    void bind(std::string_view name, const Value& value);
    // Unbinds every parameter.
    void clearBindings();

    // Runs the statement or fetches the next row: true when a row is there. DML, blocks and
    // DDL run to completion on the first call and return false.
    bool step();
    // Runs a statement to completion (fetches and drops rows of a query); returns rowsAffected().
    std::int64_t execute();
    // Ready to run again with the current binds.
    void reset();

    int columnCount() const;
    // Column names as the database reports them: unquoted upper-case, quoted as written.
    const std::string& columnName(int i) const;
    ColumnType columnType(int i) const;
    // Value of column i of the current row.
    Value value(int i) const;
    Value value(std::string_view columnName) const; // case-insensitive; throws when unknown
    // Column i of the current row without copying (see ValueView).
    ValueView view(int i) const;

    // Rows inserted, updated or deleted by the last run (1 for "UPDATE DUAL SET DUMMY = DUMMY").
    std::int64_t rowsAffected() const;
    // Values of "RETURNING ... INTO :x" after a run, by bind name.
    Value returned(std::string_view name) const;

    bool isQuery() const;
    bool isBlock() const;

    struct Impl;

private:
    friend class Connection;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

using Binds = std::map<std::string, Value>; // name (with or without ':') -> value

// A session: user, current company, role, package variables and the host's session rows
// (ZEPTA.ZEPTA_SESSION, private to the session and never written to disk).
class Connection {
public:
    struct Options {
        int busyTimeoutMs = 5000; // a writer waits this long for another writer
        std::string defaultSchema; // schema of unqualified table names ("" = ZEPTA_PEC)
        // The time one call into the engine may take before it ends with ORA-01013 (0: no limit).
        int statementTimeoutMs = limits::kStatementTimeoutMs;
        bool readOnly = false; // every write (sequences included) is refused
    };

    // Opens a session; throws DatabaseError ORA-01017 for a wrong user or password.
    static Connection open(const std::filesystem::path& folder, std::string_view user, std::string_view password);
    static Connection open(const std::filesystem::path& folder, std::string_view user, std::string_view password,
                           const Options& options);

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    Statement prepare(std::string_view sql);
    // Prepares, binds and runs; returns rows affected.
    std::int64_t execute(std::string_view sql, const Binds& binds = {});
    // First column of the first row, or NULL when there is none.
    Value queryValue(std::string_view sql, const Binds& binds = {});

    // An explicit transaction across every schema. Outside one, each statement commits as it
    // runs. commit/rollback without a transaction do nothing.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Ends the call into the engine that this session is running (a statement, a fetch, a
    // block) with ORA-01013, as soon as it next looks; the transaction stays open. The one
    // method that another thread may call while the session works (what a cancel button uses).
    void interrupt();

    // A new session on the same folder with the same login (the webhook layer's second one).
    Connection openAnother() const;
    // The same, refusing every write: statements that would change data (a routine's, a
    // sequence's next value) fail with a database error. For checking a statement written by
    // the user without letting it change anything.
    Connection openReadOnly() const;

    // The statements this session has run: each run of a query, DML, block or DDL counts once,
    // and so does each statement a block or routine runs. For counting the work of a step.
    std::uint64_t statementCount() const;
    // How SQLite would run a query or DML: the lines of its query plan ("SCAN T", "SEARCH T USING
    // INDEX ..."), tables named as the dialect names them. Nothing runs.
    std::vector<std::string> queryPlan(std::string_view sql);

    const std::filesystem::path& folder() const;
    std::string user() const; // upper case

    // A lease on `key` among the leases called `name` (letters, digits and "_") of the database
    // folder, held while the object lives, by any session of any process on the folder; none
    // while another holds it. The system drops it when its process ends. It holds no data and no
    // database lock: it only tells other sessions, without waiting, that a step is under way.
    // ORA-16000 on a folder opened for reading.
    std::optional<sys::Lease> tryLease(std::string_view name, std::int64_t key);
    std::int64_t userId() const;

    // Package variables kept per session, by full upper-case name ("ZEPTA.PKG_ZEPTA.EMPRESA").
    // Reading one that was never set gives the default registered in the catalog (or NULL).
    Value packageVariable(std::string_view name) const;
    void setPackageVariable(std::string_view name, const Value& value);

    sys::NlsSettings& nls();
    const sys::NlsSettings& nls() const;

    // For tests that stop the program at a write: called before every INSERT, UPDATE or DELETE
    // (a block's and a routine's included) and every commit, of any session of this process.
    // An empty function: none.
    static void setBeforeWrite(std::function<void()> hook);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A transaction as an object: begins when made, rolls back when it leaves scope uncommitted.
class Transaction {
public:
    explicit Transaction(Connection& c)
        : c_(c)
    {
        c_.begin();
    }
    ~Transaction()
    {
        if (open_) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        c_.commit();
        open_ = false;
    }
    void rollback()
    {
        c_.rollback();
        open_ = false;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    bool open_ = true;
};

// Database folders.
struct Database {
    struct CreateOptions {
        // Password hashes at the least cost of the key derivation rather than the interactive one
        // (about 0.3 s a login): for databases made for the demo and the tests, whose passwords
        // are known anyway. A real database keeps the default.
        bool cheapPasswords = false;
    };
    // Creates an empty database folder (the dictionary, DUAL, the system user); throws when the
    // folder already holds a database.
    static void create(const std::filesystem::path& folder);
    static void create(const std::filesystem::path& folder, const CreateOptions& options);
    // Runs a script of statements separated by ";" lines or "/" lines (DDL and seed data) as
    // the system owner, with no login. Blocks end with "END;" followed by a "/" line.
    static void runScript(const std::filesystem::path& folder, std::string_view script);
    // Adds a user with a salted password hash, or changes its password. With admin the user gets
    // the administrator right (DDL and users), which it then keeps. The names SYS, SYSTEM and
    // PUBLIC are the engine's: ORA-01920.
    static void setUser(const std::filesystem::path& folder, std::string_view user, std::string_view password,
                        bool admin = false);
    // SYS, SYSTEM and PUBLIC (any case): never made, never signed in.
    static bool reservedUser(std::string_view user);
};

} // namespace platform::db
