#include "platform/db/engine/Connection.h"
#include "platform/db/engine/FolderWatch.h"
#include "platform/db/engine/Session.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/ScopedFlag.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sodium.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::db {

using detail::Translation;
namespace fs = std::filesystem;

namespace {

const char* const kSchemas[] = {"ZEPTA",      "ZEPTA_PEC", "ZEPTA_FIN", "ZEPTA_VEN", "ZEPTA_FIS",
                                "ZEPTA_MAT",  "ZEPTA_GER", "ZEPTA_RH",  "ZEPTA_PCP", "ZEPTA_NFE",
                                "ZEPTA_ACAD", "VEDU",      "SYS"};

std::string uriPath(const fs::path& p)
{
    std::string s = fs::absolute(p).string(), r = "file:";
    for (char c : s) {
        if (c == '%' || c == '?' || c == '#' || c == ' ') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            r += buf;
        } else
            r += c;
    }
    return r;
}

// A text as an SQL literal.
std::string quoteLiteral(const std::string& s)
{
    std::string r = "'";
    for (char c : s)
        r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

// A column as the statement names it: unquoted names upper case, a quoted one as written.
DatabaseError invalidIdentifier(const std::string& name)
{
    std::string n = name;
    bool quoted = false;
    for (char ch : n)
        if (std::islower(static_cast<unsigned char>(ch)) || ch == ' ')
            quoted = true;
    return DatabaseError(904, "\"" + (quoted ? n : detail::upperAscii(n)) + "\": invalid identifier");
}

// SQLite's message with the engine's table names (SCHEMA__TABLE) written as the dialect's.
std::string publicNames(std::string m, const detail::Dictionary& dict)
{
    for (std::size_t p = m.find("__"); p != std::string::npos; p = m.find("__", p + 1)) {
        std::size_t b = p;
        while (b > 0 && (std::isalnum(static_cast<unsigned char>(m[b - 1])) || m[b - 1] == '_' || m[b - 1] == '$'))
            --b;
        if (b == p || !dict.schemas.count(detail::upperAscii(m.substr(b, p - b))))
            continue;
        m.replace(p, 2, ".");
    }
    return m;
}

std::string mappedToQualified(const std::string& m)
{
    auto p = m.find("__");
    return p == std::string::npos ? m : m.substr(0, p) + "." + m.substr(p + 2);
}

ColumnType parseDeclType(const char* d)
{
    ColumnType t;
    if (!d)
        return t;
    std::string s = detail::upperAscii(d);
    auto num = [&](std::size_t at, int& a, int& b) {
        a = b = 0;
        auto o = s.find('(', at);
        if (o == std::string::npos)
            return;
        a = std::atoi(s.c_str() + o + 1);
        auto c = s.find(',', o);
        if (c != std::string::npos)
            b = std::atoi(s.c_str() + c + 1);
    };
    if (s.rfind("NUMBER", 0) == 0 || s.rfind("NUMERIC", 0) == 0 || s.rfind("DECIMAL", 0) == 0 || s == "FLOAT" ||
        s == "REAL" || s == "DOUBLE") {
        num(0, t.precision, t.scale);
        t.kind = (t.precision > 0 && t.scale == 0) ? ColumnType::Kind::Integer : ColumnType::Kind::Number;
    } else if (s.rfind("INT", 0) == 0 || s == "SMALLINT") {
        t.kind = ColumnType::Kind::Integer;
    } else if (s.find("CHAR") != std::string::npos || s == "TEXT") {
        int b;
        num(0, t.size, b);
        t.kind = ColumnType::Kind::Text;
    } else if (s == "DATE" || s.rfind("TIMESTAMP", 0) == 0) {
        t.kind = ColumnType::Kind::Date;
    } else if (s == "BLOB" || s.rfind("RAW", 0) == 0 || s == "LONG RAW") {
        t.kind = ColumnType::Kind::Blob;
    } else if (s == "CLOB" || s == "NCLOB" || s == "LONG") {
        t.kind = ColumnType::Kind::Clob;
    }
    return t;
}

// Verified (hash, password) pairs of this process, so that tests and reconnections do not pay
// the key derivation again; only a keyed digest is kept, never the password.
std::set<std::string>& verifiedLogins()
{
    static std::set<std::string> s;
    return s;
}
std::string loginDigest(const std::string& hash, std::string_view password)
{
    unsigned char out[32];
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, sizeof out);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(hash.data()), hash.size() + 1);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    crypto_generichash_final(&st, out, sizeof out);
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

bool startsWithNoCase(const char* s, std::string_view prefix)
{
    if (!s)
        return false;
    for (char c : prefix) {
        if (*s == '\0' || std::toupper(static_cast<unsigned char>(*s)) != std::toupper(static_cast<unsigned char>(c)))
            return false;
        ++s;
    }
    return true;
}

// The SYS schema's tables and the objects of the database folder itself.
bool engineObject(const char* name)
{
    return startsWithNoCase(name, "SYS__") || sqlite3_stricmp(name, "DUAL") == 0 ||
        sqlite3_stricmp(name, "ALL_USERS") == 0 || sqlite3_stricmp(name, "ALL_TAB_COLUMNS") == 0;
}

// SQLite's own tables and table functions: the schema, statistics, pages, pragmas.
bool catalogObject(const char* name)
{
    return startsWithNoCase(name, "sqlite_") || startsWithNoCase(name, "pragma_") ||
        sqlite3_stricmp(name, "dbstat") == 0;
}

// The dictionary views a session may read; they show no password hash.
bool dictionaryView(const char* name)
{
    return name && (std::strcmp(name, "ALL_USERS") == 0 || std::strcmp(name, "ALL_TAB_COLUMNS") == 0);
}

// The authorizer of a session's handles (see Connection::Impl::Access).
int authorize(void* session, int action, const char* a, const char* b, const char* /*database*/, const char* view)
{
    using Access = Connection::Impl::Access;
    const Access access = static_cast<Connection::Impl*>(session)->access;
    if (access == Access::Engine)
        return SQLITE_OK;
    const bool ddl = access == Access::Ddl;
    auto allowIf = [](bool ok) { return ok ? SQLITE_OK : SQLITE_DENY; };
    switch (action) {
    case SQLITE_FUNCTION: // b: the function's name; SQLite's own changes of the schema use others
        return allowIf(ddl || detail::sessionFunction(b));
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    case SQLITE_READ:
        // SQLite reads its schema table itself while it changes the schema of a session's object
        if (catalogObject(a))
            return allowIf(ddl);
        // an empty column: the table is counted, no value of it read (SQLite names no view then)
        return allowIf(!startsWithNoCase(a, "SYS__") || dictionaryView(view) || (b && *b == '\0'));
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (catalogObject(a))
            return allowIf(ddl);
        return allowIf(!engineObject(a));
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_REINDEX: // a new index is filled
        return allowIf(ddl && !engineObject(a) && !catalogObject(a));
    case SQLITE_CREATE_INDEX: // a: the index, b: its table
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_ALTER_TABLE: // a: the database, b: the table
        return allowIf(ddl && !engineObject(b) && !catalogObject(b));
    case SQLITE_DROP_TRIGGER: // a: the trigger, b: its table; a table's CHAR padding goes with it
    case SQLITE_DROP_TEMP_TRIGGER:
        return allowIf(ddl && a && std::strncmp(a, "ZPAD_", 5) == 0 && !engineObject(b) && !catalogObject(b));
    case SQLITE_PRAGMA: // SQLite checks a table it adds a constrained column to
        return allowIf(ddl && sqlite3_stricmp(a, "quick_check") == 0 && !engineObject(b));
    default: // pragmas, ATTACH, triggers, virtual tables, ANALYZE, ...
        return allowIf(false);
    }
}

void ensureSodium()
{
    static const int ok = sodium_init();
    if (ok < 0)
        throw DatabaseError(600, "internal error code, arguments: [sodium_init]");
    // and SQLite's heap of the process, bounded once
    static const auto heap = sqlite3_hard_heap_limit64(limits::kHeapBytes);
    (void)heap;
}

// The progress handler: a call past its time or interrupted stops where it is.
int stopHere(void* session) { return static_cast<Connection::Impl*>(session)->expired() ? 1 : 0; }

} // namespace

// ---------------------------------------------------------------------------------------------

Connection::Impl::~Impl()
{
    detail::unlistSession(this);
    statements->close();
    // Each file is attached to the other handle for reading; detached first, the handle that
    // writes a file is its last connection in this process, and its close folds the WAL into
    // the file (a folder left closed is whole in its two files, to copy or to burn on media).
    access = Access::Engine;
    if (db && adb) {
        sqlite3_exec(db, "DETACH auto", nullptr, nullptr, nullptr);
        sqlite3_exec(adb, "DETACH schemas", nullptr, nullptr, nullptr);
    }
    if (db)
        sqlite3_close_v2(db);
    if (adb)
        sqlite3_close_v2(adb);
}

void Connection::Impl::exec(sqlite3* h, const char* sql)
{
    pending = nullptr;
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(h, rc);
}

namespace {
bool fileMoved(sqlite3* h)
{
    int moved = 0;
    return h && sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}
// The commit hook of a handle: a commit that writes the handle's file (not only the session's
// own tables in memory) is taken back when that file is gone. Each handle writes only its own
// file (the other is attached for reading), so a commit asks only the file it writes.
int refuseCommitOfGoneFile(Connection::Impl& c, sqlite3* h)
{
    if (c.filesSeenForCommit)
        return 0;
    return sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE && c.fileGone(h) ? 1 : 0;
}
// The schemas file's handle holds the explicit transactions: the end of one, committed or taken
// back, has the next transaction look at the file afresh.
int refuseCommitOfGoneSchemas(void* p)
{
    auto* c = static_cast<Connection::Impl*>(p);
    c->filesSeenInTransaction = false;
    return refuseCommitOfGoneFile(*c, c->db);
}
int refuseCommitOfGoneAutonomous(void* p)
{
    auto* c = static_cast<Connection::Impl*>(p);
    return refuseCommitOfGoneFile(*c, c->adb);
}
void transactionTakenBack(void* p) { static_cast<Connection::Impl*>(p)->filesSeenInTransaction = false; }
} // namespace

bool Connection::Impl::fileGone(sqlite3* h)
{
    if (readOnlyMedia)
        return false;
    ++filesChecks;
    const std::size_t file = h == db ? 0 : 1;
    if (watch && !watch->mayHaveChanged(file))
        return false;
    ++filesAsked;
    const bool moved = fileMoved(h);
    if (!moved && watch)
        watch->settled(file);
    return moved;
}

bool Connection::Impl::filesGone()
{
    const bool schemas = fileGone(db);
    return fileGone(adb) || schemas;
}

void Connection::Impl::refuseWriteIfGone()
{
    if (!filesGone())
        return;
    throw DatabaseError(1116,
                        "error in opening database file " + folder.string() +
                            ": the database's files were removed or replaced while the session was open");
}

void Connection::Impl::commitSeenFiles()
{
    const sys::ScopedFlag seen(filesSeenForCommit);
    exec(db, "COMMIT");
}

void Connection::Impl::refuseWriteInTransactionIfGone(sqlite3* h)
{
    if (filesSeenInTransaction)
        return;
    if (fileGone(h))
        refuseWriteIfGone();
    filesSeenInTransaction = true;
}

void Connection::Impl::fail(sqlite3* h, int rc)
{
    if (explicitTxn && db && sqlite3_get_autocommit(db)) {
        // SQLite took the whole transaction back (a write stopped by the time limit, memory or
        // disk): the session goes on in a new one, and its commit says what happened
        transactionLost = true;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // a commit of a write on removed files, taken back by the commit hook
    if (rc == SQLITE_CONSTRAINT_COMMITHOOK) {
        pending = nullptr;
        refuseWriteIfGone();
    }
    if (pending) {
        auto p = pending;
        pending = nullptr;
        std::rethrow_exception(p);
    }
    // the engine's names of tables (SCHEMA__TABLE) read as the statement's (SCHEMA.TABLE)
    std::string m = publicNames(sqlite3_errmsg(h), dict);
    int base = rc & 0xFF;
    if (sqlite3_errcode(h) != SQLITE_OK && base == SQLITE_ERROR)
        base = sqlite3_errcode(h) & 0xFF;
    // SQLite's limits and failures as the suite's database names them
    struct Code {
        int sqlite;
        int ora;
        const char* text;
    };
    static const Code codes[] = {
        {SQLITE_INTERRUPT, 1013, "user requested cancel of current operation"},
        {SQLITE_NOMEM, 4030, "out of process memory"},
        {SQLITE_TOOBIG, 1489, "result of string concatenation is too long"},
        {SQLITE_FULL, 1653, "unable to extend table"},
        {SQLITE_READONLY, 16000, "database open for read-only access"},
    };
    for (const Code& k : codes)
        if (base == k.sqlite)
            throw DatabaseError(k.ora, k.text);
    // SQLite's limits on a statement's size, each said with its number
    struct Limit {
        const char* part;
        int ora;
        const char* text; // followed by the limit
        int id;
    };
    static const Limit limitsHit[] = {
        {"Expression tree is too large", 935, "expression nested too deeply: at most ", SQLITE_LIMIT_EXPR_DEPTH},
        {"too many arguments on function", 939, "too many arguments for function: at most ", SQLITE_LIMIT_FUNCTION_ARG},
        {"too many terms in compound SELECT", 1795,
         "maximum number of UNION, INTERSECT and MINUS branches in a query is ", SQLITE_LIMIT_COMPOUND_SELECT},
        {"too many columns", 1792, "maximum number of columns in a query, table or index is ", SQLITE_LIMIT_COLUMN},
        {"too many SQL variables", 1795, "maximum number of bind variables in a statement is ",
         SQLITE_LIMIT_VARIABLE_NUMBER},
        {"statement too long", 1795, "maximum length of a statement in bytes is ", SQLITE_LIMIT_SQL_LENGTH},
        {"pattern too complex", 1795, "maximum length of a LIKE pattern in bytes is ",
         SQLITE_LIMIT_LIKE_PATTERN_LENGTH},
    };
    for (const Limit& k : limitsHit)
        if (m.find(k.part) != std::string::npos)
            throw DatabaseError(k.ora, k.text + std::to_string(sqlite3_limit(h, k.id, -1)));
    if (m.find("too many FROM clause terms") != std::string::npos || m.find("tables in a join") != std::string::npos)
        throw DatabaseError(1795, "maximum number of tables in a query is 64");
    if (m.find("string or blob too big") != std::string::npos)
        throw DatabaseError(1489, "result of string concatenation is too long");
    if (m.find("vtable constructor failed") != std::string::npos) // SQLite's table functions
        throw DatabaseError(942, "table or view does not exist");
    auto after = [&](const char* prefix) -> std::string {
        auto p = m.find(prefix);
        return p == std::string::npos ? std::string() : m.substr(p + std::strlen(prefix));
    };
    // the engine's own objects are not there for a session
    // a function that is not the dialect's is not there for a session
    if (auto x = after("not authorized to use function: "); !x.empty())
        throw DatabaseError(904, "\"" + detail::upperAscii(x) + "\": invalid identifier");
    if (base == SQLITE_AUTH || sqlite3_errcode(h) == SQLITE_AUTH || m == "not authorized")
        throw DatabaseError(942, "table or view does not exist");
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (m.rfind("ORA-", 0) == 0)
        throw detail::errorFromText(m, 600);
    // a table dropped or emptied while rows of another table refer to its rows
    if (sqlite3_extended_errcode(h) == SQLITE_CONSTRAINT_FOREIGNKEY)
        throw DatabaseError(2292, "integrity constraint violated - child record found");
    if (auto x = after("CHECK constraint failed: "); !x.empty())
        throw detail::errorFromText(x, 2290);
    if (auto x = after("UNIQUE constraint failed: "); !x.empty()) {
        const std::string first = x.substr(0, x.find(','));
        const std::string table = first.substr(0, first.rfind('.'));
        throw DatabaseError(1, "unique constraint (" + mappedToQualified(table) + ") violated");
    }
    if (auto x = after("NOT NULL constraint failed: "); !x.empty()) {
        std::string q = mappedToQualified(x);
        std::string r;
        std::size_t s = 0;
        for (std::size_t i = 0; i <= q.size(); ++i)
            if (i == q.size() || q[i] == '.') {
                r += (r.empty() ? "\"" : ".\"") + q.substr(s, i - s) + "\"";
                s = i + 1;
            }
        throw DatabaseError(1400, "cannot insert NULL into (" + r + ")");
    }
    if (m.find("no such table") != std::string::npos)
        throw DatabaseError(942, "table or view does not exist");
    if (auto x = after("no such column: "); !x.empty())
        throw invalidIdentifier(x);
    if (auto x = after(" has no column named "); !x.empty())
        throw invalidIdentifier(x);
    if (m.find("ambiguous column name") != std::string::npos)
        throw DatabaseError(918, "column ambiguously defined");
    // "2 values for 1 columns", "table T has 3 columns but 2 values were supplied"
    {
        long values = -1, columns = -1;
        if (std::sscanf(m.c_str(), "%ld values for %ld columns", &values, &columns) != 2) {
            auto p = m.find(" columns but ");
            if (p != std::string::npos) {
                auto q = m.rfind(' ', p - 1);
                columns = std::atol(m.c_str() + q + 1);
                values = std::atol(m.c_str() + p + 13);
            }
        }
        if (values >= 0 && columns >= 0)
            throw values > columns ? DatabaseError(913, "too many values") : DatabaseError(947, "not enough values");
    }
    if (auto x = after("no such function: "); !x.empty())
        throw DatabaseError(904, "\"" + x + "\": invalid identifier");
    // mistakes of a statement's form that the translator lets through to SQLite, as the suite's
    // database names them (never with the translation's function names)
    struct Mistake {
        const char* part;
        int ora;
        const char* text;
    };
    static const Mistake mistakes[] = {
        {"misuse of aggregate", 934, "group function is not allowed here"},
        {"aggregate functions are not allowed in the GROUP BY clause", 934, "group function is not allowed here"},
        {"misuse of window function", 30483, "window functions are not allowed here"},
        {"ORDER BY term out of range", 1785, "ORDER BY item must be the number of a SELECT-list expression"},
        {"ORDER BY term does not match any column in the result set", 1785,
         "ORDER BY item must be the number of a SELECT-list expression"},
        {"do not have the same number of result columns", 1789, "query block has incorrect number of result columns"},
        {"wrong number of arguments to function", 909, "invalid number of arguments"},
        {"row value misused", 907, "missing right parenthesis"},
        // a window named in OVER: the suite's database knows no named windows
        {"no such window", 907, "missing right parenthesis"},
        {"a JOIN clause is required before", 933, "SQL command not properly ended"},
        {"may not be used as a window function", 923, "FROM keyword not found where expected"},
        {"unrecognized token", 911, "invalid character"},
        {"circular reference", 32040, "recursive WITH clause must use a UNION ALL operation"},
    };
    for (const Mistake& k : mistakes)
        if (m.find(k.part) != std::string::npos)
            throw DatabaseError(k.ora, k.text);
    // SQLite's parser holds fewer levels than the translator lets through for some forms
    if (m.find("parser stack overflow") != std::string::npos)
        throw nestedTooDeeply();
    if (m.find("syntax error") != std::string::npos || m.find("incomplete input") != std::string::npos)
        throw DatabaseError(900, "invalid SQL statement (" + m + ")");
    if (m.find("readonly") != std::string::npos)
        throw DatabaseError(16000, "database open for read-only access");
    throw DatabaseError(600, "internal error code, arguments: [" + m + "]");
}

EngineQuery::EngineQuery(Connection::Impl* c, sqlite3* h, const char* sql)
    : c_(c)
    , h_(h)
{
    if (int rc = sqlite3_prepare_v2(h, sql, -1, &st_, nullptr); rc != SQLITE_OK)
        failed(rc);
}

void EngineQuery::failed(int rc) const
{
    if (c_)
        c_->fail(h_, rc);
    const int base = rc & 0xFF;
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (base == SQLITE_NOMEM)
        throw DatabaseError(4030, "out of process memory");
    if (base == SQLITE_READONLY)
        throw DatabaseError(16000, "database open for read-only access");
    throw DatabaseError(600,
                        "internal error code, arguments: [" + std::string(sqlite3_errmsg(h_)) + "] (" +
                            (st_ ? sqlite3_sql(st_) : "") + ")");
}

EngineQuery& EngineQuery::bind(int i, std::string_view text)
{
    if (int rc = sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        failed(rc);
    return *this;
}

EngineQuery& EngineQuery::bind(int i, std::int64_t number)
{
    if (int rc = sqlite3_bind_int64(st_, i, number); rc != SQLITE_OK)
        failed(rc);
    return *this;
}

bool EngineQuery::next()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failed(rc);
}

std::string EngineQuery::text(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    if (!p) {
        if (sqlite3_column_type(st_, i) != SQLITE_NULL)
            detail::columnLost(st_);
        return {};
    }
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, i)));
}

std::shared_ptr<const Translation> Connection::Impl::translation(std::string_view sql)
{
    if (catalogGeneration != Catalog::global().generation()) {
        cache.clear();
        statements->clear();
        catalogGeneration = Catalog::global().generation();
    }
    std::string key(sql);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    auto tr = std::make_shared<const Translation>(detail::translate(sql, dict, Catalog::global()));
    if (cache.size() > 4096)
        cache.clear();
    cache.emplace(std::move(key), tr);
    return tr;
}

void Connection::Impl::loadDictionary()
{
    AccessScope own(*this, Access::Engine);
    dict = detail::Dictionary {};
    if (!options.defaultSchema.empty())
        dict.defaultSchema = detail::upperAscii(options.defaultSchema);
    for (auto s : kSchemas)
        dict.schemas.insert(s);
    {
        EngineQuery q(this, db, "SELECT OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE FROM main.SYS__OBJECTS");
        while (q.next()) {
            detail::ObjectDef o;
            o.owner = q.text(0);
            o.name = q.text(1);
            o.type = q.text(2).c_str()[0];
            o.storage = q.text(3).c_str()[0];
            dict.schemas.insert(o.owner);
            dict.objects[o.owner + "." + o.name] = std::move(o);
        }
    }
    {
        EngineQuery q(this, db,
                      "SELECT OWNER, TABLE_NAME, COLUMN_NAME, DECL FROM main.SYS__TAB_COLUMNS ORDER BY OWNER, "
                      "TABLE_NAME, COLUMN_ID");
        while (q.next()) {
            detail::ColumnDef c;
            c.owner = q.text(0);
            c.table = q.text(1);
            c.name = q.text(2);
            c.type = parseDeclType(q.text(3).c_str());
            const std::string decl = detail::upperAscii(q.text(3));
            c.blankPadded = decl.rfind("CHAR", 0) == 0 || decl.rfind("NCHAR", 0) == 0;
            c.id = static_cast<int>(dict.columns.size());
            if (c.isDate())
                dict.dateColumns.insert(c.name);
            auto it = dict.objects.find(c.owner + "." + c.table);
            if (it != dict.objects.end())
                it->second.columns.push_back(c.id);
            dict.columns.push_back(std::move(c));
        }
    }
    std::unordered_set<std::string> other;
    for (auto& c : dict.columns) {
        bool num = c.type.kind == ColumnType::Kind::Number || c.type.kind == ColumnType::Kind::Integer;
        if (num)
            dict.numberColumns.insert(c.name);
        else
            other.insert(c.name);
    }
    for (auto& n : other)
        dict.numberColumns.erase(n);
    dict.dateColumns.insert("CREATED"); // ALL_USERS.CREATED, the dictionary view's date
    std::unordered_set<std::string> notInteger;
    for (auto& c : dict.columns) {
        if (c.type.kind == ColumnType::Kind::Integer)
            dict.integerColumns.insert(c.name);
        else
            notInteger.insert(c.name);
    }
    for (auto& n : notInteger)
        dict.integerColumns.erase(n);
    std::unordered_set<std::string> notDate;
    for (auto& c : dict.columns) {
        if (c.isDate())
            dict.dateOnlyColumns.insert(c.name);
        else
            notDate.insert(c.name);
    }
    for (auto& n : notDate)
        dict.dateOnlyColumns.erase(n);
    cache.clear();
    statements->clear();
}

namespace {
std::int64_t queryIncrement(Connection::Impl& c, sqlite3* h, const std::string& seq)
{
    EngineQuery q(&c, h, "SELECT INCREMENT_BY FROM SYS__SEQUENCES WHERE NAME = ?1");
    q.bind(1, seq);
    return q.next() ? q.integer(0) : 1;
}
} // namespace

std::int64_t Connection::Impl::nextVal(const std::string& seq)
{
    AccessScope own(*this, Access::Engine);
    // one statement, so that two sessions never take one value: the first call gives START WITH,
    // then each adds the increment; past a bound CYCLE starts again at the other, NOCYCLE has
    // no next value (NULL here). No sum can leave 64 bits: the bounds were checked at creation.
#define ZLO "COALESCE(MIN_VALUE, CASE WHEN INCREMENT_BY > 0 THEN 1 ELSE -9223372036854775807 END)"
#define ZHI "COALESCE(MAX_VALUE, CASE WHEN INCREMENT_BY > 0 THEN 9223372036854775807 ELSE -1 END)"
    static const char* const kNext =
        "UPDATE SYS__SEQUENCES SET STARTED = 1, LAST_VALUE = CASE WHEN STARTED = 0 THEN LAST_VALUE"
        " WHEN INCREMENT_BY > 0 AND LAST_VALUE > " ZHI " - INCREMENT_BY THEN CASE WHEN CYCLE = 1 THEN " ZLO " END"
        " WHEN INCREMENT_BY < 0 AND LAST_VALUE < " ZLO " - INCREMENT_BY THEN CASE WHEN CYCLE = 1 THEN " ZHI " END"
        " ELSE LAST_VALUE + INCREMENT_BY END WHERE NAME = ?1 RETURNING LAST_VALUE";
#undef ZLO
#undef ZHI
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(adb, kNext, -1, &st, nullptr) != SQLITE_OK)
        fail(adb, SQLITE_ERROR);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    if (int rc = sqlite3_bind_text(st, 1, seq.c_str(), -1, SQLITE_TRANSIENT); rc != SQLITE_OK)
        fail(adb, rc);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        throw DatabaseError(2289, "sequence does not exist");
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) { // no next value within the bounds
        guard.reset();
        const bool up = queryIncrement(*this, adb, seq) > 0;
        throw DatabaseError(8004,
                            "sequence " + seq.substr(seq.find('.') + 1) + ".NEXTVAL " +
                                (up ? "exceeds MAXVALUE" : "goes below MINVALUE") + " and cannot be instantiated");
    }
    if (rc != SQLITE_ROW)
        fail(adb, rc);
    std::int64_t v = sqlite3_column_int64(st, 0);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        fail(adb, rc);
    currval[seq] = v;
    return v;
}

// A block's own COMMIT or ROLLBACK while a transaction object is open on the connection would
// end the owner's work (a save in progress) behind its back: refused, the owner ends it.
void Connection::Impl::refuseInsideOwnedTransaction(const char* what) const
{
    if (blockDepth > 0 && explicitTxn)
        throw DatabaseError(2089,
                            std::string(what) +
                                " inside a block is not allowed while a transaction is open on "
                                "this connection: the transaction's owner commits or rolls it back");
}

void Connection::Impl::commitWork()
{
    refuseInsideOwnedTransaction("COMMIT");
    if (blockDepth > 0) {
        exec(db, "COMMIT");
        exec(db, "BEGIN IMMEDIATE");
        if (explicitTxn)
            exec(db, "SAVEPOINT ZBLK");
        return;
    }
    if (!explicitTxn)
        return;
    if (transactionLost) {
        self->rollback();
        throw DatabaseError(2091, "transaction rolled back");
    }
    if (fileGone(db)) {
        self->rollback();
        refuseWriteIfGone();
    }
    commitSeenFiles();
    explicitTxn = false;
}

void Connection::Impl::rollbackWork()
{
    refuseInsideOwnedTransaction("ROLLBACK");
    if (blockDepth > 0) {
        exec(db, "ROLLBACK");
        exec(db, "BEGIN IMMEDIATE");
        if (explicitTxn)
            exec(db, "SAVEPOINT ZBLK");
        return;
    }
    if (!explicitTxn)
        return;
    transactionLost = false;
    explicitTxn = false;
    exec(db, "ROLLBACK");
}

// ---------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<Connection::Impl> openHandles(const fs::path& folder, const Connection::Options& options)
{
    auto impl = std::make_unique<Connection::Impl>();
    detail::listSession(impl.get());
    impl->folder = folder;
    impl->options = options;
    AccessScope own(*impl, Connection::Impl::Access::Engine);
    fs::path sp = folder / "schemas.db", ap = folder / "autonomous.db";
    if (!fs::exists(sp) || !fs::exists(ap))
        throw DatabaseError(12154, "TNS:could not resolve the connect identifier specified");
    // A folder that cannot be written (read-only media or mount, no write right) is opened for
    // reading, its files as unchanging: SQLite could not make the WAL's shared-memory file, and
    // nobody can change them (a folder is its owner's alone, and not even the owner's now).
    impl->readOnlyMedia = !detail::writableFolder(folder);
    std::string uriOptions = impl->readOnlyMedia ? "?mode=ro&immutable=1" : "";
    const int flags =
        (impl->readOnlyMedia ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2((uriPath(sp) + uriOptions).c_str(), &impl->db, flags, nullptr) != SQLITE_OK)
        impl->fail(impl->db, SQLITE_CANTOPEN);
    if (sqlite3_open_v2((uriPath(ap) + uriOptions).c_str(), &impl->adb, flags, nullptr) != SQLITE_OK)
        impl->fail(impl->adb, SQLITE_CANTOPEN);
    for (sqlite3* h : {impl->db, impl->adb}) {
        // no statement rewrites SQLite's own schema or file, or hands out an address
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        // a double-quoted name is always a name: one that names no column is an error, not a text
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, limits::kMaxValueBytes + limits::kRowHeadroomBytes);
        sqlite3_progress_handler(h, limits::kProgressSteps, stopHere, impl.get());
        sqlite3_busy_timeout(h, options.busyTimeoutMs);
        sqlite3_extended_result_codes(h, 1);
        sqlite3_set_authorizer(h, authorize, impl.get());
        // no write commits into files removed or replaced under the session (every DML, sequence
        // and autonomous write outside an explicit transaction ends in a commit)
        sqlite3_commit_hook(h, h == impl->db ? refuseCommitOfGoneSchemas : refuseCommitOfGoneAutonomous, impl.get());
        if (h == impl->db)
            sqlite3_rollback_hook(h, transactionTakenBack, impl.get());
        detail::registerFunctions(h, impl.get());
        impl->exec(h, "PRAGMA temp_store = MEMORY; PRAGMA synchronous = NORMAL");
    }
    // the keys between stored tables (all in the schemas file) hold on every write
    impl->exec(impl->db, "PRAGMA foreign_keys = ON");
    if (uriOptions.empty())
        uriOptions = "?mode=ro";
    std::string attachA = "ATTACH " + quoteLiteral(uriPath(ap) + uriOptions) + " AS auto";
    std::string attachS = "ATTACH " + quoteLiteral(uriPath(sp) + uriOptions) + " AS schemas";
    impl->exec(impl->db, attachA.c_str());
    impl->exec(impl->adb, attachS.c_str());
    for (sqlite3* h : {impl->db, impl->adb})
        if (!detail::upgradeCatalog(h, impl->readOnlyMedia))
            throw DatabaseError(16000, "database open for read-only access");
    impl->loadDictionary();
    if (!impl->readOnlyMedia)
        impl->watch = std::make_unique<detail::FolderWatch>(
            std::vector<std::string> {sqlite3_db_filename(impl->db, "main"), sqlite3_db_filename(impl->adb, "main")});
    return impl;
}

} // namespace

// Whether a database folder can be written (its file system, its rights, its two files).
bool detail::writableFolder(const fs::path& folder)
{
    struct statvfs vfs { };
    if (::statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return false;
    return ::access(folder.c_str(), W_OK) == 0 && ::access((folder / "schemas.db").c_str(), W_OK) == 0 &&
        ::access((folder / "autonomous.db").c_str(), W_OK) == 0;
}

Connection ownerSession(const fs::path& folder)
{
    auto impl = openHandles(folder, Connection::Options {});
    impl->user = "SYS";
    impl->userId = 0;
    impl->createSessionTables();
    return Connection::Impl::wrap(std::move(impl));
}

Connection::Connection(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
    impl_->self = this;
}
Connection::Connection(Connection&& o) noexcept
    : impl_(std::move(o.impl_))
{
    if (impl_)
        impl_->self = this;
}
Connection& Connection::operator=(Connection&& o) noexcept
{
    impl_ = std::move(o.impl_);
    if (impl_)
        impl_->self = this;
    return *this;
}
Connection::~Connection() = default;

Connection Connection::open(const fs::path& folder, std::string_view user, std::string_view password)
{
    return open(folder, user, password, Options {});
}

Connection Connection::open(const fs::path& folder, std::string_view user, std::string_view password,
                            const Options& options)
{
    ensureSodium();
    auto impl = openHandles(folder, options);
    std::string name = detail::upperAscii(user);
    AccessScope own(*impl, Connection::Impl::Access::Engine);
    bool ok = false;
    {
        EngineQuery q(impl.get(), impl->db,
                      "SELECT USER_ID, PASSWORD_HASH, ADMIN FROM main.SYS__USERS WHERE USERNAME = ?1");
        q.bind(1, name);
        // an empty password never signs in, whatever a folder made before it was refused holds; nor
        // does a name the engine keeps for itself
        if (!password.empty() && !Database::reservedUser(name) && q.next()) {
            impl->userId = q.integer(0);
            impl->admin = q.integer(2) != 0;
            std::string hash = q.text(1);
            std::string digest = loginDigest(hash, password);
            if (verifiedLogins().count(digest))
                ok = true;
            else if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0) {
                ok = true;
                verifiedLogins().insert(digest);
            }
        }
    }
    if (!ok)
        throw DatabaseError(1017, "invalid username/password; logon denied");
    impl->user = name;
    impl->password = std::string(password);
    // nothing a session made runs before its login has succeeded
    impl->createSessionTables();
    if (options.readOnly) {
        AccessScope engine(*impl, Connection::Impl::Access::Engine);
        for (sqlite3* h : {impl->db, impl->adb})
            impl->exec(h, "PRAGMA query_only = 1");
    }
    return Connection(std::move(impl));
}

Connection Connection::openAnother() const { return open(impl_->folder, impl_->user, impl_->password, impl_->options); }

Connection Connection::openReadOnly() const
{
    Options o = impl_->options;
    o.readOnly = true;
    return open(impl_->folder, impl_->user, impl_->password, o);
}

const fs::path& Connection::folder() const { return impl_->folder; }

std::optional<sys::Lease> Connection::tryLease(std::string_view name, std::int64_t key)
{
    if (name.empty() || key < 0 || !std::all_of(name.begin(), name.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
        }))
        throw std::invalid_argument("lease name");
    if (impl_->readOnlyMedia || impl_->options.readOnly)
        throw DatabaseError(16000, "database open for read-only access");
    return sys::Lease::tryTake((impl_->folder / (std::string(name) + ".lease")).string(),
                               static_cast<std::uint64_t>(key));
}
std::uint64_t Connection::statementCount() const { return impl_->statementsRun; }

std::string Connection::user() const { return impl_->user; }
std::int64_t Connection::userId() const { return impl_->userId; }
sys::NlsSettings& Connection::nls() { return impl_->nls; }
const sys::NlsSettings& Connection::nls() const { return impl_->nls; }

Value Connection::packageVariable(std::string_view name) const
{
    std::string n = detail::upperAscii(name);
    auto it = impl_->packageVars.find(n);
    if (it != impl_->packageVars.end())
        return it->second;
    if (auto d = Catalog::global().variableDefault(n))
        return *d;
    return Value();
}

void Connection::setPackageVariable(std::string_view name, const Value& value)
{
    impl_->packageVars[detail::upperAscii(name)] = value;
}

namespace {
std::function<void()>& beforeWrite()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Connection::setBeforeWrite(std::function<void()> hook) { beforeWrite() = std::move(hook); }

void Connection::begin()
{
    if (impl_->explicitTxn)
        throw DatabaseError(1453, "SET TRANSACTION must be first statement of transaction");
    impl_->exec(impl_->db, "BEGIN IMMEDIATE");
    impl_->explicitTxn = true;
    impl_->filesSeenInTransaction = false;
}
void Connection::commit()
{
    if (!impl_->explicitTxn)
        return;
    if (impl_->transactionLost) {
        rollback();
        throw DatabaseError(2091, "transaction rolled back");
    }
    if (impl_->fileGone(impl_->db)) {
        rollback();
        impl_->refuseWriteIfGone();
    }
    if (beforeWrite())
        beforeWrite()();
    impl_->commitSeenFiles();
    impl_->explicitTxn = false;
}
void Connection::rollback()
{
    if (!impl_->explicitTxn)
        return;
    impl_->transactionLost = false;
    impl_->explicitTxn = false;
    impl_->exec(impl_->db, "ROLLBACK");
}
std::vector<std::string> Connection::queryPlan(std::string_view sql)
{
    auto tr = impl_->translation(sql);
    if (tr->kind != Translation::Kind::Query && tr->kind != Translation::Kind::Dml)
        return {};
    AccessScope own(*impl_, Impl::Access::Engine);
    EngineQuery q(impl_.get(), impl_->db, ("EXPLAIN QUERY PLAN " + tr->sql).c_str());
    std::vector<std::string> lines;
    while (q.next())
        lines.push_back(publicNames(q.text(3), impl_->dict));
    return lines;
}

void Connection::interrupt() { impl_->interrupted.store(true, std::memory_order_relaxed); }
bool Connection::inTransaction() const { return impl_->explicitTxn; }

std::int64_t Connection::execute(std::string_view sql, const Binds& binds)
{
    Statement st = prepare(sql);
    for (auto& [k, v] : binds) {
        std::string n = detail::upperAscii(k[0] == ':' ? std::string_view(k).substr(1) : std::string_view(k));
        auto& names = st.parameterNames();
        if (std::find(names.begin(), names.end(), n) != names.end())
            st.bind(n, v);
    }
    return st.execute();
}

Value Connection::queryValue(std::string_view sql, const Binds& binds)
{
    Statement st = prepare(sql);
    for (auto& [k, v] : binds) {
        std::string n = detail::upperAscii(k[0] == ':' ? std::string_view(k).substr(1) : std::string_view(k));
        auto& names = st.parameterNames();
        if (std::find(names.begin(), names.end(), n) != names.end())
            st.bind(n, v);
    }
    if (st.step() && st.columnCount() > 0)
        return st.value(0);
    return Value();
}

// ---------------------------------------------------------------------------------------------
// Statements

namespace {
// Column i of the current row; a date column's number is a date. With checkDate a date outside the
// years 1 to 9999 is refused as it is read (ORA-01841), before any caller formats it. Inline in
// the fetch that reads every column through it: a call per column is a fair part of its cost.
[[gnu::always_inline]] inline Value columnValue(sqlite3_stmt* st, int i, bool date, bool checkDate = false)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
        const std::int64_t n = sqlite3_column_int64(st, i);
        if (!date)
            return Value(n);
        const double d = static_cast<double>(n);
        if (checkDate && !sys::decodableDateTime(d))
            throw dateOutOfRange();
        return Value::date(d);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, i);
        if (date && checkDate && !sys::decodableDateTime(d))
            throw dateOutOfRange();
        return date ? Value::date(checkedNumber(d)) : Value(checkedNumber(d));
    }
    case SQLITE_TEXT: {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (!p)
            detail::columnLost(st); // an empty text still has its pointer
        return Value(std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))));
    }
    case SQLITE_BLOB: {
        auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, i));
        const int n = sqlite3_column_bytes(st, i);
        if (!p && n == 0 && sqlite3_errcode(sqlite3_db_handle(st)) == SQLITE_NOMEM)
            detail::columnLost(st);
        return p ? Value(Blob(p, p + n)) : Value(Blob {});
    }
    default:
        return Value();
    }
}
} // namespace

struct Statement::Impl {
    Connection::Impl* c = nullptr;
    std::shared_ptr<const Translation> tr;
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> paramNames;
    std::vector<Value> binds; // by position in paramNames
    std::vector<char> given; // whether binds[i] was bound since prepare or clearBindings
    std::vector<int> paramSlot; // sqlite parameter i+1 -> index in binds
    enum class State { Ready, Rows, Done } state = State::Ready;
    std::int64_t rows = 0;
    std::map<std::string, Value> returned;
    std::vector<std::string> names;
    unsigned columns = 0; // names.size(), for the column reads' check
    std::vector<ColumnType> types;
    std::vector<char> dateCol;
    bool typesFromRow = false;
    std::shared_ptr<StatementCache> statements; // where st goes back when the statement goes

    ~Impl()
    {
        if (st)
            statements->give(h, tr->sql, st);
    }

    int slot(std::string_view name) const
    {
        std::string n = detail::upperAscii(!name.empty() && name[0] == ':' ? name.substr(1) : name);
        for (std::size_t i = 0; i < paramNames.size(); ++i)
            if (paramNames[i] == n)
                return static_cast<int>(i);
        return -1;
    }

    void describe()
    {
        int n = sqlite3_column_count(st);
        names.clear();
        types.clear();
        dateCol.clear();
        bool useHints = tr->hints.size() == static_cast<std::size_t>(n);
        for (int i = 0; i < n; ++i) {
            names.emplace_back(sqlite3_column_name(st, i));
            ColumnType t = parseDeclType(sqlite3_column_decltype(st, i));
            if (t.kind == ColumnType::Kind::Unknown && useHints)
                t = tr->hints[static_cast<std::size_t>(i)];
            types.push_back(t);
            dateCol.push_back(t.kind == ColumnType::Kind::Date);
        }
        columns = static_cast<unsigned>(n);
        // SQLite tells apart two columns of one name of a sub-query as "A" and "A:1"; the suite's
        // database refuses to read such a pair through *
        for (const std::string& name : names) {
            const auto colon = name.rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == name.size() ||
                name.find_first_not_of("0123456789", colon + 1) != std::string::npos ||
                tr->sql.find(detail::quoteIdent(name)) != std::string::npos) // an alias the statement gave
                continue;
            throw DatabaseError(918, "column ambiguously defined");
        }
    }

    // A column read needs a current row and a column of it.
    void checkRead(int i) const
    {
        if (state != State::Rows || static_cast<unsigned>(i) >= columns) [[unlikely]]
            refuseRead();
    }
    [[noreturn, gnu::cold]] void refuseRead() const
    {
        if (state != State::Rows)
            throw DatabaseError(1002, "fetch out of sequence");
        throw DatabaseError(1007, "variable not in select list");
    }

    // The next row of a query whose rows are being read.
    bool nextRow()
    {
        EngineCall call(*c);
        if (c->pending)
            c->pending = nullptr;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return true;
        return ended(rc);
    }

    // A run of a query or DML that sqlite3_step ended with rc (done or failed).
    bool ended(int rc)
    {
        state = State::Done;
        if (rc == SQLITE_DONE) {
            rows = tr->kind == Translation::Kind::Dml ? sqlite3_changes64(h) : 0;
            if (int r = sqlite3_reset(st); r != SQLITE_OK)
                c->fail(h, r);
            return false;
        }
        sqlite3_reset(st);
        // a key of another table: a parent's delete finds its children, any other write no parent
        if (rc == SQLITE_CONSTRAINT_FOREIGNKEY) {
            if (startsWithNoCase(tr->sql.c_str(), "DELETE"))
                throw DatabaseError(2292, "integrity constraint violated - child record found");
            throw DatabaseError(2291, "integrity constraint violated - parent key not found");
        }
        c->fail(h, rc);
    }

    void bindAll()
    {
        for (std::size_t i = 0; i < paramSlot.size(); ++i)
            detail::bindValue(st, static_cast<int>(i) + 1, binds[static_cast<std::size_t>(paramSlot[i])]);
    }

    void typesFromFirstRow()
    {
        if (typesFromRow)
            return;
        typesFromRow = true;
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (types[i].kind != ColumnType::Kind::Unknown)
                continue;
            switch (sqlite3_column_type(st, static_cast<int>(i))) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                types[i].kind = ColumnType::Kind::Number;
                break;
            case SQLITE_TEXT:
                types[i].kind = ColumnType::Kind::Text;
                break;
            case SQLITE_BLOB:
                types[i].kind = ColumnType::Kind::Blob;
                break;
            default:
                break;
            }
        }
    }
};

Statement::Statement(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

Statement Connection::prepare(std::string_view sql)
{
    auto s = std::make_unique<Statement::Impl>();
    s->c = impl_.get();
    s->tr = impl_->translation(sql);
    const Translation& tr = *s->tr;
    if (tr.kind == Translation::Kind::Query || tr.kind == Translation::Kind::Dml) {
        // A query of the autonomous file alone runs on that file's own handle, which reads what
        // has committed there up to now: inside a transaction the other handle would go on
        // reading the file as it was when the transaction first read it.
        const bool autonomousOnly = tr.kind == Translation::Kind::Query && tr.readsAutonomous && !tr.readsOther;
        s->h = tr.autonomous || autonomousOnly ? impl_->adb : impl_->db;
        impl_->pending = nullptr;
        s->statements = impl_->statements;
        s->st = s->statements->take(s->h, tr.sql);
        if (!s->st) {
            int rc = sqlite3_prepare_v3(s->h, tr.sql.c_str(), static_cast<int>(tr.sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &s->st, nullptr);
            if (rc != SQLITE_OK) {
                // sub-queries nested past the room of SQLite's parser
                if (tr.subqueryLevels > limits::kSubqueryLevelsHeld &&
                    std::strstr(sqlite3_errmsg(s->h), "parser stack overflow"))
                    throw subqueriesTooDeep();
                impl_->fail(s->h, rc);
            }
        }
        s->paramNames = tr.paramNames;
        for (auto& p : tr.params)
            s->paramSlot.push_back(s->slot(p));
        s->describe();
    } else if (tr.kind == Translation::Kind::Block) {
        for (auto& t : tr.tokens)
            if (t.kind == detail::Tok::Bind &&
                std::find(s->paramNames.begin(), s->paramNames.end(), t.text) == s->paramNames.end())
                s->paramNames.push_back(t.text);
    }
    s->binds.assign(s->paramNames.size(), Value());
    s->given.assign(s->paramNames.size(), 0);
    return Statement(std::move(s));
}

const std::vector<std::string>& Statement::parameterNames() const { return impl_->paramNames; }

void Statement::bind(std::string_view name, const Value& value)
{
    int i = impl_->slot(name);
    if (i < 0)
        throw DatabaseError(1036, "illegal variable name/number (" + std::string(name) + ")");
    impl_->binds[static_cast<std::size_t>(i)] = value;
    impl_->given[static_cast<std::size_t>(i)] = 1;
}

void Statement::clearBindings()
{
    for (auto& b : impl_->binds)
        b = Value();
    for (auto& g : impl_->given)
        g = 0;
}

namespace {
// A step with no rows being read: a run starts, or nothing happens when the run is done.
[[gnu::noinline]] bool startRun(Statement::Impl& s)
{
    using Impl = Statement::Impl;
    using TK = Translation::Kind;
    if (s.state == Impl::State::Done)
        return false;
    EngineCall call(*s.c);
    const Translation& tr = *s.tr;
    // a parameter never bound refuses the statement rather than reading as NULL (a block
    // refuses when it reads one: it may only write it, an OUT bind)
    if (s.state == Impl::State::Ready && tr.kind != TK::Block)
        for (std::size_t i = 0; i < s.given.size(); ++i)
            if (!s.given[i])
                throw notAllVariablesBound(s.paramNames[i]);
    if (s.state == Impl::State::Ready) {
        ++s.c->statementsRun;
        if (tr.kind == TK::Dml && beforeWrite())
            beforeWrite()();
    }
    switch (tr.kind) {
    case TK::Query:
    case TK::Dml: {
        if (s.state == Impl::State::Ready) {
            // a write inside a transaction would answer its rows and be lost at the commit
            if (tr.kind == TK::Dml && !sqlite3_get_autocommit(s.h))
                s.c->refuseWriteInTransactionIfGone(s.h);
            // what reset returns is the previous run's failure, already reported by that run
            (void)sqlite3_reset(s.st);
            s.bindAll();
            s.rows = 0;
            s.returned.clear();
        }
        if (s.c->pending)
            s.c->pending = nullptr;
        for (;;) {
            int rc = sqlite3_step(s.st);
            if (rc == SQLITE_ROW) {
                if (tr.kind == TK::Dml) {
                    // RETURNING ... INTO: the values of the (last) row
                    for (std::size_t i = 0; i < tr.returningInto.size() && i < s.names.size(); ++i)
                        s.returned[tr.returningInto[i]] = columnValue(s.st, static_cast<int>(i), s.dateCol[i]);
                    continue;
                }
                s.state = Impl::State::Rows;
                s.typesFromFirstRow();
                return true;
            }
            return s.ended(rc);
        }
    }
    case TK::Block: {
        Binds b;
        for (std::size_t i = 0; i < s.paramNames.size(); ++i)
            if (s.given[i])
                b[s.paramNames[i]] = s.binds[i];
        s.state = Impl::State::Done;
        s.c->runBlock(tr.tokens, b);
        for (auto& [k, v] : b)
            s.returned[k] = v;
        s.rows = 1;
        return false;
    }
    case TK::Ddl:
        s.state = Impl::State::Done;
        s.c->runDdl(tr.tokens);
        return false;
    case TK::Commit:
        s.state = Impl::State::Done;
        s.c->commitWork();
        return false;
    case TK::Rollback:
        s.state = Impl::State::Done;
        s.c->rollbackWork();
        return false;
    case TK::NoOp:
        s.state = Impl::State::Done;
        s.rows = tr.fixedRows;
        return false;
    }
    return false;
}
} // namespace

// The next row of a query being read is the call that a fetch makes for every row: it goes
// straight to its step.
bool Statement::step()
{
    Impl& s = *impl_;
    if (s.state == Impl::State::Rows) [[likely]]
        return s.nextRow();
    return startRun(s);
}

std::int64_t Statement::execute()
{
    reset();
    while (step()) { }
    return impl_->rows;
}

void Statement::reset()
{
    impl_->state = Impl::State::Ready;
    // what reset returns is the previous run's failure, already reported by that run
    if (impl_->st)
        (void)sqlite3_reset(impl_->st);
}

int Statement::columnCount() const { return static_cast<int>(impl_->names.size()); }
const std::string& Statement::columnName(int i) const { return impl_->names.at(static_cast<std::size_t>(i)); }
ColumnType Statement::columnType(int i) const { return impl_->types.at(static_cast<std::size_t>(i)); }

Value Statement::value(int i) const
{
    const Impl& s = *impl_;
    s.checkRead(i);
    return columnValue(s.st, i, s.dateCol[static_cast<std::size_t>(i)], true);
}

ValueView Statement::view(int i) const
{
    const Impl& s = *impl_;
    s.checkRead(i);
    sqlite3_stmt* st = s.st;
    const bool date = s.dateCol[static_cast<std::size_t>(i)];
    ValueView v;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        if (date) {
            v.kind = Value::Kind::Date;
            v.number = static_cast<double>(sqlite3_column_int64(st, i));
            if (!sys::decodableDateTime(v.number))
                throw dateOutOfRange();
        } else {
            v.kind = Value::Kind::Integer;
            v.integer = sqlite3_column_int64(st, i);
        }
        break;
    case SQLITE_FLOAT: {
        v.kind = date ? Value::Kind::Date : Value::Kind::Number;
        const double d = sqlite3_column_double(st, i);
        if (date && !sys::decodableDateTime(d))
            throw dateOutOfRange();
        // a number within 64 bits is in range; the call checks only the others
        v.number = std::fabs(d) < 0x1p63 ? d : checkedNumber(d);
        break;
    }
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (!p)
            detail::columnLost(st); // an empty text still has its pointer
        auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, i));
        if (n > 0) {
            v.kind = Value::Kind::Text;
            v.bytes = std::string_view(p, n);
        }
        break;
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        if (!p && sqlite3_errcode(sqlite3_db_handle(st)) == SQLITE_NOMEM)
            detail::columnLost(st);
        v.kind = Value::Kind::Blob;
        v.bytes = std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        break;
    }
    default:
        break;
    }
    return v;
}

Value Statement::value(std::string_view name) const
{
    std::string n = detail::upperAscii(name);
    for (int i = 0; i < columnCount(); ++i)
        if (detail::upperAscii(impl_->names[static_cast<std::size_t>(i)]) == n)
            return value(i);
    throw DatabaseError(904, "\"" + std::string(name) + "\": invalid identifier");
}

std::int64_t Statement::rowsAffected() const { return impl_->rows; }

Value Statement::returned(std::string_view name) const
{
    std::string n = detail::upperAscii(!name.empty() && name[0] == ':' ? name.substr(1) : name);
    auto it = impl_->returned.find(n);
    return it == impl_->returned.end() ? Value() : it->second;
}

bool Statement::isQuery() const { return impl_->tr->kind == Translation::Kind::Query; }
bool Statement::isBlock() const { return impl_->tr->kind == Translation::Kind::Block; }

} // namespace platform::db
