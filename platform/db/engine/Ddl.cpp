// DDL of the suite's dialect and the database folder: schemas file, autonomous file, users.
#include "platform/db/engine/Session.h"
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {

using detail::Tok;
using detail::Token;
using detail::Tokens;
namespace fs = std::filesystem;

namespace {

std::string esc(const std::string& s) {
    std::string r;
    for (char c : s) { if (c == '\'') r += '\''; r += c; }
    return r;
}

struct Name { std::string owner, name; };

// The object named at tokens i.. (OWNER.NAME or NAME in the default schema). The SYS schema
// belongs to the engine: only the owner's scripts name objects there.
Name objectName(const Connection::Impl& c, const Tokens& t, std::size_t& i) {
    if (i >= t.size() || (t[i].kind != Tok::Ident && t[i].kind != Tok::QIdent)) throw DatabaseError(903, "invalid table name");
    Name n{c.dict.defaultSchema, t[i].text};
    ++i;
    if (i + 1 < t.size() && t[i].isOp(".")) {
        n.owner = n.name;
        n.name = t[i + 1].text;
        i += 2;
    }
    if (n.owner == "SYS" && c.user != "SYS") throw DatabaseError(1031, "insufficient privileges");
    return n;
}

// Text of a translated expression, for DEFAULT clauses.
std::string sqlExpr(Connection::Impl& c, const Tokens& t, std::size_t b, std::size_t e) {
    Tokens q{Token{Tok::Ident, "SELECT", "SELECT"}, Token{Tok::Op, "(", {}}};
    q.insert(q.end(), t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(e));
    q.push_back(Token{Tok::Op, ")", {}});
    auto tr = detail::translateTokens(q, c.dict, Catalog::global());
    auto as = tr.sql.rfind(" AS ");
    return tr.sql.substr(7, as - 7);
}

void execOn(Connection::Impl& c, sqlite3* h, const std::string& sql) { c.exec(h, sql.c_str()); }
// The dictionary's and the sequences' own rows, which no session statement reaches.
void upkeep(Connection::Impl& c, sqlite3* h, const std::string& sql) {
    AccessScope own(c, Connection::Impl::Access::Engine);
    c.exec(h, sql.c_str());
}

// One column of CREATE TABLE or ALTER TABLE ADD at tokens [k, e): its SQLite definition and the
// dictionary row (column number colId).
std::pair<std::string, std::string> columnSql(Connection::Impl& c, const Tokens& t, std::size_t k, std::size_t e,
                                              const Name& n, int colId, const std::function<bool(const std::string&)>& key) {
    std::string col = t[k].text;
    ++k;
    if (k >= e) throw DatabaseError(902, "invalid datatype");
    std::string base = t[k].text;
    ++k;
    if (base == "LONG" && k < e && t[k].isWord("RAW")) { base = "LONG RAW"; ++k; }
    if (base == "DOUBLE" && k < e && t[k].isWord("PRECISION")) ++k;
    int p = 0, s = 0;
    bool hasP = false;
    if (k < e && t[k].isOp("(")) {
        std::size_t m = detail::matchParen(t, k, e);
        if (k + 1 < m && t[k + 1].kind == Tok::Number) { p = std::atoi(t[k + 1].text.c_str()); hasP = true; }
        if (k + 3 < m && t[k + 2].isOp(",")) s = std::atoi(t[k + 3].text.c_str());
        k = m + 1;
    }
    std::string decl = base;
    if (base == "VARCHAR" || base == "NVARCHAR2") decl = base;
    if (hasP) decl += "(" + std::to_string(p) + (s ? "," + std::to_string(s) : "") + ")";
    if (base == "INTEGER" || base == "INT" || base == "SMALLINT") decl = "NUMBER(38)";
    std::string def = detail::quoteIdent(col) + " " + decl;
    bool notNull = false;
    while (k < e) {
        if (t[k].isWord("DEFAULT")) {
            std::size_t d = k + 1, de = d;
            int depth = 0;
            for (; de < e; ++de) {
                if (t[de].isOp("(")) ++depth;
                else if (t[de].isOp(")")) --depth;
                else if (depth == 0 && (t[de].isWord("NOT") || t[de].isWord("NULL") || t[de].isWord("PRIMARY") ||
                                        t[de].isWord("UNIQUE") || t[de].isWord("CHECK") || t[de].isWord("CONSTRAINT") ||
                                        t[de].isWord("REFERENCES")))
                    if (de > d) break;
            }
            def += " DEFAULT (" + sqlExpr(c, t, d, de) + ")";
            k = de;
        } else if (t[k].isWord("NOT") && k + 1 < e && t[k + 1].isWord("NULL")) {
            def += " NOT NULL";
            notNull = true;
            k += 2;
        } else if (t[k].isWord("PRIMARY")) {
            def += notNull ? " PRIMARY KEY" : " NOT NULL PRIMARY KEY";
            notNull = true;
            k += 2;
        } else if (t[k].isWord("UNIQUE")) {
            def += " UNIQUE";
            ++k;
        } else if (t[k].isWord("CONSTRAINT")) {
            k += 2;
        } else if (t[k].isWord("REFERENCES") || t[k].isWord("CHECK")) {
            ++k;
            while (k < e && !t[k].isOp("(")) ++k;
            if (k < e) k = detail::matchParen(t, k, e) + 1;
        } else ++k;
    }
    if (key(col) && !notNull) {
        def += " NOT NULL";
        notNull = true;
    }
    ColumnType ct;
    {
        // the same reading the session makes of a declared type
        std::string u = base;
        if (u == "NUMBER" || u == "NUMERIC" || u == "DECIMAL" || u == "FLOAT" || u == "INTEGER" || u == "INT" || u == "SMALLINT")
            ct.kind = ColumnType::Kind::Number;
        else if (u.find("CHAR") != std::string::npos) ct.kind = ColumnType::Kind::Text;
        else if (u == "DATE" || u == "TIMESTAMP") ct.kind = ColumnType::Kind::Date;
    }
    std::string q = detail::quoteIdent(col);
    auto constraintName = [](const std::string& m) { return detail::quoteIdent(m); };
    if (ct.kind == ColumnType::Kind::Number)
        def += " CONSTRAINT " + constraintName("ORA-01722: invalid number") + " CHECK (typeof(" + q + ") IN ('integer','real','null'))";
    else if (ct.kind == ColumnType::Kind::Date)
        def += " CONSTRAINT " + constraintName("ORA-01858: a non-numeric character was found where a numeric was expected") +
               " CHECK (typeof(" + q + ") IN ('integer','real','null'))";
    else if (ct.kind == ColumnType::Kind::Text && hasP)
        def += " CONSTRAINT " +
               constraintName("ORA-12899: value too large for column \"" + n.owner + "\".\"" + n.name + "\".\"" + col +
                              "\" (maximum: " + std::to_string(p) + ")") +
               " CHECK (length(" + q + ") <= " + std::to_string(p) + ")";
    std::string dataType = base == "INTEGER" || base == "INT" || base == "SMALLINT" ? "NUMBER" : base;
    std::string row = ("INSERT INTO main.SYS__TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, "
                      "DATA_SCALE, NULLABLE, COLUMN_ID, DECL) VALUES ('" + esc(n.owner) + "', '" + esc(n.name) + "', '" +
                      esc(col) + "', '" + esc(dataType) + "', " +
                      (ct.kind == ColumnType::Kind::Text && hasP ? std::to_string(p) : (ct.kind == ColumnType::Kind::Date ? "7" : "22")) +
                      ", " + (ct.kind == ColumnType::Kind::Number && hasP ? std::to_string(p) : "NULL") + ", " +
                      (ct.kind == ColumnType::Kind::Number && hasP ? std::to_string(s) : "NULL") + ", '" +
                      (notNull ? "N" : "Y") + "', " + std::to_string(colId) + ", '" + esc(decl) + "')");
    return {def, row};
}

void createTable(Connection::Impl& c, const Tokens& t, std::size_t i, bool temporary) {
    Name n = objectName(c, t, i);
    if (i >= t.size() || !t[i].isOp("(")) throw DatabaseError(906, "missing left parenthesis");
    std::size_t close = detail::matchParen(t, i, t.size());
    bool autonomous = false;
    for (std::size_t k = close + 1; k < t.size(); ++k)
        if (t[k].isWord("AUTONOMOUS")) autonomous = true;
    char storage = temporary ? 'T' : (autonomous ? 'A' : 'S');
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    std::string body;
    std::vector<std::string> colRows;
    int colId = 0;
    // items split at top-level commas
    std::vector<std::pair<std::size_t, std::size_t>> items;
    {
        int depth = 0;
        std::size_t s = i + 1;
        for (std::size_t k = i + 1; k < close; ++k) {
            if (t[k].isOp("(")) ++depth;
            else if (t[k].isOp(")")) --depth;
            else if (depth == 0 && t[k].isOp(",")) { items.push_back({s, k}); s = k + 1; }
        }
        items.push_back({s, close});
    }
    auto add = [&](const std::string& s) { body += (body.empty() ? "" : ", ") + s; };
    // columns of a table-level primary key are NOT NULL, as in the suite's database
    std::set<std::string> keyColumns;
    for (auto [b, e] : items) {
        std::size_t k = b;
        if (k < e && t[k].isWord("CONSTRAINT")) k += 2;
        if (k < e && t[k].isWord("PRIMARY"))
            for (std::size_t j = k; j < e; ++j)
                if (t[j].kind == Tok::Ident && !t[j].isWord("PRIMARY") && !t[j].isWord("KEY")) keyColumns.insert(t[j].text);
    }
    for (auto [b, e] : items) {
        std::size_t k = b;
        if (k < e && t[k].isWord("CONSTRAINT")) k += 2;
        if (k >= e) continue;
        if (t[k].isWord("PRIMARY") || t[k].isWord("UNIQUE")) {
            std::size_t o = k;
            while (o < e && !t[o].isOp("(")) ++o;
            std::size_t m = detail::matchParen(t, o, e);
            add(std::string(t[k].isWord("PRIMARY") ? "PRIMARY KEY" : "UNIQUE") + " (" + detail::dialectText(t, o + 1, m) + ")");
            continue;
        }
        if (t[k].isWord("FOREIGN") || t[k].isWord("CHECK")) continue;   // relations are the module's to keep
        ++colId;
        auto [def, row] = columnSql(c, t, k, e, n, colId, [&](const std::string& name) { return keyColumns.count(name) > 0; });
        add(def);
        colRows.push_back(row);
    }
    std::string create = std::string(temporary ? "CREATE TEMP TABLE " : "CREATE TABLE ") + mapped + " (" + body + ")";
    sqlite3* h = autonomous ? c.adb : c.db;
    execOn(c, h, create);
    upkeep(c, c.db, "INSERT INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE, DDL) VALUES ('" + esc(n.owner) +
                        "', '" + esc(n.name) + "', 'T', '" + std::string(1, storage) + "', '" + esc(create) + "')");
    for (auto& r : colRows) upkeep(c, c.db, r);
}

// ALTER TABLE name ADD (column, ...) | ADD column
void alterTable(Connection::Impl& c, const Tokens& t, std::size_t i) {
    Name n = objectName(c, t, i);
    const detail::ObjectDef* o = c.dict.find(n.owner, n.name);
    if (!o || o->type != 'T') throw DatabaseError(942, "table or view does not exist");
    if (i >= t.size() || !t[i].isWord("ADD")) throw DatabaseError(1735, "invalid ALTER TABLE option");
    ++i;
    std::vector<std::pair<std::size_t, std::size_t>> items;
    if (i < t.size() && t[i].isOp("(")) {
        std::size_t m = detail::matchParen(t, i, t.size());
        int depth = 0;
        std::size_t s = i + 1;
        for (std::size_t k = i + 1; k < m; ++k) {
            if (t[k].isOp("(")) ++depth;
            else if (t[k].isOp(")")) --depth;
            else if (depth == 0 && t[k].isOp(",")) { items.push_back({s, k}); s = k + 1; }
        }
        items.push_back({s, m});
    } else {
        std::size_t e = t.size();
        while (e > i && t[e - 1].isOp(";")) --e;
        items.push_back({i, e});
    }
    int colId = static_cast<int>(o->columns.size());
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    char storage = o->storage;
    for (auto [b, e] : items) {
        auto [def, row] = columnSql(c, t, b, e, n, ++colId, [](const std::string&) { return false; });
        execOn(c, storage == 'A' ? c.adb : c.db, "ALTER TABLE " + mapped + " ADD COLUMN " + def);
        upkeep(c, c.db, row);
        if (storage == 'T')   // the session-private table is created again from its text in each session
            upkeep(c, c.db, "UPDATE main.SYS__OBJECTS SET DDL = substr(DDL, 1, length(DDL) - 1) || ', ' || '" + esc(def) +
                                ")' WHERE OWNER = '" + esc(n.owner) + "' AND OBJECT_NAME = '" + esc(n.name) + "'");
    }
}

void createView(Connection::Impl& c, const Tokens& t, std::size_t i) {
    Name n = objectName(c, t, i);
    std::string cols;
    if (i < t.size() && t[i].isOp("(")) {
        std::size_t m = detail::matchParen(t, i, t.size());
        cols = "(" + detail::dialectText(t, i + 1, m) + ")";
        i = m + 1;
    }
    if (i >= t.size() || !t[i].isWord("AS")) throw DatabaseError(905, "missing keyword");
    Tokens q(t.begin() + static_cast<long>(i + 1), t.end());
    while (!q.empty() && q.back().isOp(";")) q.pop_back();
    auto tr = detail::translateTokens(q, c.dict, Catalog::global());
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    execOn(c, c.db, "DROP VIEW IF EXISTS " + mapped);
    execOn(c, c.db, "CREATE VIEW " + mapped + cols + " AS " + tr.sql);
    // the view's columns, with the declared types of the columns they come from; read as the
    // session reads, so that a view over what the session may not read is not kept
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT * FROM " + mapped;
    {
        AccessScope session(c, Connection::Impl::Access::Session);
        if (int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr); rc != SQLITE_OK) {
            sqlite3_finalize(st);
            try {
                c.fail(c.db, rc);
            } catch (...) {
                AccessScope ddl(c, Connection::Impl::Access::Ddl);
                sqlite3_exec(c.db, ("DROP VIEW " + mapped).c_str(), nullptr, nullptr, nullptr);
                throw;
            }
        }
    }
    upkeep(c, c.db, "DELETE FROM main.SYS__OBJECTS WHERE OWNER = '" + esc(n.owner) + "' AND OBJECT_NAME = '" + esc(n.name) + "'");
    upkeep(c, c.db, "DELETE FROM main.SYS__TAB_COLUMNS WHERE OWNER = '" + esc(n.owner) + "' AND TABLE_NAME = '" + esc(n.name) + "'");
    upkeep(c, c.db, "INSERT INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE, DDL) VALUES ('" + esc(n.owner) +
                        "', '" + esc(n.name) + "', 'V', 'S', NULL)");
    std::vector<std::string> rows;
    for (int k = 0; k < sqlite3_column_count(st); ++k) {
        const char* d = sqlite3_column_decltype(st, k);
        std::string decl = d ? d : "";
        std::string base = decl.substr(0, decl.find('('));
        rows.push_back("INSERT INTO main.SYS__TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, NULLABLE, COLUMN_ID, DECL) VALUES ('" +
                       esc(n.owner) + "', '" + esc(n.name) + "', '" + esc(sqlite3_column_name(st, k)) + "', '" + esc(base) +
                       "', 'Y', " + std::to_string(k + 1) + ", '" + esc(decl) + "')");
    }
    sqlite3_finalize(st);
    for (auto& r : rows) upkeep(c, c.db, r);
}

void createSequence(Connection::Impl& c, const Tokens& t, std::size_t i) {
    Name n = objectName(c, t, i);
    long long start = 1, inc = 1;
    for (std::size_t k = i; k < t.size(); ++k) {
        auto num = [&](std::size_t at) {
            bool neg = at < t.size() && t[at].isOp("-");
            if (neg) ++at;
            long long v = at < t.size() ? std::atoll(t[at].text.c_str()) : 0;
            return neg ? -v : v;
        };
        if (t[k].isWord("START") && k + 2 < t.size() && t[k + 1].isWord("WITH")) start = num(k + 2);
        if (t[k].isWord("INCREMENT") && k + 2 < t.size() && t[k + 1].isWord("BY")) inc = num(k + 2);
    }
    std::string full = n.owner + "." + n.name;
    upkeep(c, c.adb, "INSERT OR REPLACE INTO SYS__SEQUENCES (NAME, LAST_VALUE, INCREMENT_BY) VALUES ('" + esc(full) + "', " +
                         std::to_string(start - inc) + ", " + std::to_string(inc) + ")");
    upkeep(c, c.db, "INSERT OR REPLACE INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE, DDL) VALUES ('" +
                        esc(n.owner) + "', '" + esc(n.name) + "', 'S', 'A', NULL)");
}

void createIndex(Connection::Impl& c, const Tokens& t, std::size_t i, bool unique) {
    Name n = objectName(c, t, i);
    if (i >= t.size() || !t[i].isWord("ON")) throw DatabaseError(969, "missing ON keyword");
    ++i;
    Name tab = objectName(c, t, i);
    std::size_t m = detail::matchParen(t, i, t.size());
    const detail::ObjectDef* o = c.dict.find(tab.owner, tab.name);
    if (!o) throw DatabaseError(942, "table or view does not exist");
    sqlite3* h = o->storage == 'A' ? c.adb : c.db;
    execOn(c, h, std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                     detail::quoteIdent(detail::mappedName(n.owner, n.name)) + " ON " +
                     detail::quoteIdent(detail::mappedName(tab.owner, tab.name)) + " (" + detail::dialectText(t, i + 1, m) + ")");
}

void drop(Connection::Impl& c, const Tokens& t, std::size_t i) {
    std::string kind = t[i].text;
    ++i;
    Name n = objectName(c, t, i);
    const detail::ObjectDef* o = c.dict.find(n.owner, n.name);
    if (!o) throw DatabaseError(kind == "SEQUENCE" ? 2289 : 942, kind == "SEQUENCE" ? "sequence does not exist" : "table or view does not exist");
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    if (o->type == 'S') upkeep(c, c.adb, "DELETE FROM SYS__SEQUENCES WHERE NAME = '" + esc(n.owner + "." + n.name) + "'");
    else if (o->type == 'V') execOn(c, c.db, "DROP VIEW " + mapped);
    else execOn(c, o->storage == 'A' ? c.adb : c.db, "DROP TABLE " + mapped);
    upkeep(c, c.db, "DELETE FROM main.SYS__OBJECTS WHERE OWNER = '" + esc(n.owner) + "' AND OBJECT_NAME = '" + esc(n.name) + "'");
    upkeep(c, c.db, "DELETE FROM main.SYS__TAB_COLUMNS WHERE OWNER = '" + esc(n.owner) + "' AND TABLE_NAME = '" + esc(n.name) + "'");
}

} // namespace

void Connection::Impl::runDdl(const Tokens& t) {
    AccessScope ddl(*this, Access::Ddl);
    std::size_t i = 1;
    if (t[0].isWord("COMMENT") || t[0].isWord("GRANT")) return;
    if (t[0].isWord("ALTER") && t.size() > 1 && t[1].isWord("TABLE")) {
        alterTable(*this, t, 2);
        loadDictionary();
        return;
    }
    if (t[0].isWord("TRUNCATE") && t.size() > 1 && t[1].isWord("TABLE")) {
        std::size_t k = 2;
        Name n = objectName(*this, t, k);
        const detail::ObjectDef* o = dict.find(n.owner, n.name);
        if (!o || o->type != 'T') throw DatabaseError(942, "table or view does not exist");
        execOn(*this, o->storage == 'A' ? adb : db, "DELETE FROM " + detail::quoteIdent(detail::mappedName(n.owner, n.name)));
        return;
    }
    if (t[0].isWord("DROP")) {
        drop(*this, t, 1);
        loadDictionary();
        return;
    }
    if (!t[0].isWord("CREATE")) throw DatabaseError(900, "invalid SQL statement");
    if (i + 1 < t.size() && t[i].isWord("OR") && t[i + 1].isWord("REPLACE")) i += 2;
    bool temporary = false, unique = false;
    if (i + 1 < t.size() && t[i].isWord("GLOBAL") && t[i + 1].isWord("TEMPORARY")) { temporary = true; i += 2; }
    if (i < t.size() && t[i].isWord("FORCE")) ++i;
    if (i < t.size() && t[i].isWord("UNIQUE")) { unique = true; ++i; }
    if (i >= t.size()) throw DatabaseError(901, "invalid CREATE command");
    const std::string& what = t[i].text;
    if (what == "USER") {
        // CREATE USER name IDENTIFIED BY password: the owner's scripts only (the demo data set)
        if (user != "SYS") throw DatabaseError(1031, "insufficient privileges");
        if (i + 4 >= t.size() || !t[i + 2].isWord("IDENTIFIED") || !t[i + 3].isWord("BY"))
            throw DatabaseError(922, "missing or invalid option");
        const Token& pw = t[i + 4];
        Database::setUser(folder, t[i + 1].text, pw.kind == Tok::Ident ? pw.raw : pw.text);
        return;
    }
    if (what == "TABLE") createTable(*this, t, i + 1, temporary);
    else if (what == "VIEW") createView(*this, t, i + 1);
    else if (what == "SEQUENCE") createSequence(*this, t, i + 1);
    else if (what == "INDEX") createIndex(*this, t, i + 1, unique);
    else throw DatabaseError(901, "invalid CREATE command");
    loadDictionary();
}

// ---------------------------------------------------------------------------------------------

namespace {

void run(sqlite3* h, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw DatabaseError(600, "internal error code, arguments: [" + m + "]");
    }
}

// An empty database file that only its owner can read or write; SQLite gives its journal and
// WAL files the same permissions.
void createOwnerOnly(const fs::path& p) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw DatabaseError(600, "internal error code, arguments: [cannot create " + p.string() + "]");
    ::close(fd);
}

struct Handle {
    sqlite3* h = nullptr;
    explicit Handle(const fs::path& p) {
        // the files exist already (createOwnerOnly): a missing one is not made here with looser rights
        if (!fs::exists(p)) throw DatabaseError(12154, "TNS:could not resolve the connect identifier specified");
        if (sqlite3_open_v2(p.string().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw DatabaseError(600, "internal error code, arguments: [cannot open " + p.string() + "]");
        sqlite3_busy_timeout(h, 5000);
    }
    ~Handle() { sqlite3_close_v2(h); }
};

} // namespace

void Database::create(const fs::path& folder) {
    if (!fs::exists(folder)) {
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path());
        // the folder is its owner's alone, from the start
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw DatabaseError(600, "internal error code, arguments: [cannot create " + folder.string() + "]");
    }
    if (fs::exists(folder / "schemas.db")) throw DatabaseError(1501, "CREATE DATABASE failed: the folder holds a database");
    createOwnerOnly(folder / "schemas.db");
    createOwnerOnly(folder / "autonomous.db");
    {
        Handle s(folder / "schemas.db");
        run(s.h, "PRAGMA journal_mode = WAL");
        run(s.h,
            "BEGIN;"
            "CREATE TABLE SYS__OBJECTS (OWNER TEXT NOT NULL, OBJECT_NAME TEXT NOT NULL, OBJECT_TYPE TEXT NOT NULL,"
            " STORAGE TEXT NOT NULL, DDL TEXT, PRIMARY KEY (OWNER, OBJECT_NAME));"
            "CREATE TABLE SYS__TAB_COLUMNS (OWNER TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, DATA_TYPE TEXT,"
            " DATA_LENGTH INTEGER, DATA_PRECISION INTEGER, DATA_SCALE INTEGER, NULLABLE TEXT, COLUMN_ID INTEGER, DECL TEXT);"
            "CREATE TABLE SYS__USERS (USER_ID INTEGER PRIMARY KEY, USERNAME TEXT NOT NULL UNIQUE, PASSWORD_HASH TEXT NOT NULL,"
            " CREATED REAL);"
            "CREATE TABLE DUAL (DUMMY VARCHAR2(1));"
            "INSERT INTO DUAL VALUES ('X');"
            "CREATE VIEW ALL_USERS AS SELECT USERNAME, USER_ID, CREATED FROM SYS__USERS;"
            "CREATE VIEW ALL_TAB_COLUMNS AS SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION,"
            " DATA_SCALE, NULLABLE, COLUMN_ID FROM SYS__TAB_COLUMNS;"
            "COMMIT;");
    }
    {
        Handle a(folder / "autonomous.db");
        run(a.h, "PRAGMA journal_mode = WAL");
        run(a.h, "CREATE TABLE SYS__SEQUENCES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)");
    }
}

void Database::runScript(const fs::path& folder, std::string_view script) {
    Connection c = ownerSession(folder);
    Tokens t = detail::tokenize(script);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i].isOp(";") || t[i].isOp("/")) { ++i; continue; }
        std::size_t j = i;
        if (t[i].isWord("BEGIN") || t[i].isWord("DECLARE")) {
            while (j < t.size() && !(t[j].isOp("/") && j > 0 && t[j - 1].isOp(";"))) ++j;
        } else {
            int depth = 0;
            while (j < t.size()) {
                if (t[j].isOp("(")) ++depth;
                else if (t[j].isOp(")")) --depth;
                else if (depth == 0 && t[j].isOp(";")) break;
                ++j;
            }
        }
        std::string stmt = detail::dialectText(t, i, j);
        try {
            c.execute(stmt);
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.code(), e.text() + " [in: " + stmt.substr(0, 200) + "]");
        }
        i = j + 1;
    }
}

void Database::setUser(const fs::path& folder, std::string_view user, std::string_view password) {
    if (password.empty()) throw DatabaseError(988, "missing or invalid password(s)");
    if (sodium_init() < 0) throw DatabaseError(600, "internal error code, arguments: [sodium_init]");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DatabaseError(4030, "out of process memory");
    Handle s(folder / "schemas.db");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.h,
                       "INSERT INTO SYS__USERS (USER_ID, USERNAME, PASSWORD_HASH, CREATED) VALUES ("
                       "(SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM SYS__USERS), ?1, ?2, julianday('now', 'localtime') - 2415018.5)"
                       " ON CONFLICT (USERNAME) DO UPDATE SET PASSWORD_HASH = excluded.PASSWORD_HASH",
                       -1, &st, nullptr);
    std::string name = detail::upperAscii(user);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, hash, -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw DatabaseError(600, "internal error code, arguments: [" + std::string(sqlite3_errmsg(s.h)) + "]");
}

} // namespace platform::db
