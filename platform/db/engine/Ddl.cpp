// DDL of the suite's dialect and the database folder: schemas file, autonomous file, users.
#include "platform/db/engine/Session.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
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

// A text as an SQLite string literal.
std::string literal(const std::string& s)
{
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += '\'';
        r += c;
    }
    return r + "'";
}

struct Name {
    std::string owner, name;
};

// The object named at tokens i.. (OWNER.NAME or NAME in the default schema). The SYS schema
// belongs to the engine: only the owner's scripts name objects there. A name the engine reads as
// its own (DUAL, the dictionary views, SQLite's catalogue) is never given to an object made here.
Name objectName(const Connection::Impl& c, const Tokens& t, std::size_t& i, bool defining = false)
{
    if (i >= t.size() || !detail::isNameTok(t[i]))
        throw invalidTableName();
    Name n {c.dict.defaultSchema, t[i].text};
    ++i;
    if (i + 1 < t.size() && t[i].isOp(".")) {
        if (!detail::isNameTok(t[i + 1]))
            throw invalidTableName();
        n.owner = n.name;
        n.name = t[i + 1].text;
        i += 2;
    }
    if (detail::upperAscii(n.owner) == "SYS" && c.user != "SYS")
        throw DatabaseError(1031, "insufficient privileges");
    if (defining && detail::engineName(n.name))
        throw DatabaseError(955, "name is already used by an existing object");
    return n;
}

// Names of a parenthesised column list [b, e), each quoted; with ordered, ASC or DESC may follow
// a name (an index's columns).
std::string nameList(const Tokens& t, std::size_t b, std::size_t e, bool ordered)
{
    std::string r;
    for (auto [ib, ie] : detail::splitTop(t, b, e, ",")) {
        std::string dir;
        if (ordered && ie == ib + 2 && (t[ib + 1].isWord("ASC") || t[ib + 1].isWord("DESC"))) {
            dir = " " + t[ib + 1].text;
            --ie;
        }
        if (ie != ib + 1 || !detail::isNameTok(t[ib]) || detail::isReserved(t[ib]))
            throw DatabaseError(904, "invalid identifier");
        r += (r.empty() ? "" : ", ") + detail::quoteIdent(t[ib].text) + dir;
    }
    if (r.empty())
        throw DatabaseError(904, "invalid identifier");
    return r;
}

// The datatypes of the dialect, as a column declares them; any other is ORA-00902.
const std::set<std::string, std::less<>>& datatypes()
{
    static const std::set<std::string, std::less<>> d = {
        "NUMBER", "NUMERIC",  "DECIMAL", "FLOAT",     "INTEGER", "INT",     "SMALLINT", "REAL",
        "DOUBLE", "VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR",    "NCHAR",   "DATE",     "TIMESTAMP",
        "CLOB",   "NCLOB",    "BLOB",    "RAW",       "LONG",    "LONG RAW"};
    return d;
}

// Runs one statement of SQLite text that the engine wrote; a text that holds a second statement
// is refused before anything of it runs.
void runOne(Connection::Impl& c, sqlite3* h, const std::string& sql)
{
    c.pending = nullptr;
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (rc != SQLITE_OK)
        c.fail(h, rc);
    if (!st || (tail && tail[std::strspn(tail, " \t\r\n")] != '\0'))
        throw invalidCharacter();
    // a write inside a transaction would be lost at the commit
    if (!sqlite3_stmt_readonly(st.get()) && !sqlite3_get_autocommit(h))
        c.refuseWriteInTransactionIfGone(h);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        c.fail(h, rc);
}

// The dictionary's and the sequences' own rows, which no session statement reaches.
void upkeep(Connection::Impl& c, sqlite3* h, const std::string& sql)
{
    AccessScope own(c, Connection::Impl::Access::Engine);
    runOne(c, h, sql);
}

// One column as the catalog keeps it and as it is declared to SQLite.
struct ColumnSpec {
    std::string name;
    std::string base; // one of datatypes()
    int p = 0, s = 0;
    bool hasP = false;
    bool notNull = false;
    bool primaryKey = false, unique = false;
    std::string defaultText; // the DEFAULT expression in the dialect, "" for none
    std::string references; // SQLite's REFERENCES clause, "" for none

    std::string decl() const
    {
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT")
            return "NUMBER(38)";
        return base + (hasP ? "(" + std::to_string(p) + (s ? "," + std::to_string(s) : "") + ")" : "");
    }
    ColumnType::Kind kind() const
    {
        if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT" || base == "INTEGER" ||
            base == "INT" || base == "SMALLINT")
            return ColumnType::Kind::Number;
        if (base.find("CHAR") != std::string::npos)
            return ColumnType::Kind::Text;
        if (base == "DATE" || base == "TIMESTAMP")
            return ColumnType::Kind::Date;
        return ColumnType::Kind::Unknown;
    }
};

// The SQLite text of a DEFAULT expression in the dialect, translated as a select item is.
std::string defaultSql(Connection::Impl& c, const Tokens& t, std::size_t b, std::size_t e)
{
    int depth = 0;
    for (std::size_t k = b; k < e; ++k) {
        if (t[k].isOp("("))
            ++depth;
        else if (t[k].isOp(")") && --depth < 0)
            break;
        else if (t[k].isOp(",") && depth == 0)
            depth = -1;
        if (depth < 0)
            break;
    }
    if (b >= e || depth != 0)
        throw DatabaseError(936, "missing expression");
    Tokens q {Token {Tok::Ident, "SELECT", "SELECT"}, Token {Tok::Op, "(", {}}};
    q.insert(q.end(), t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(e));
    q.push_back(Token {Tok::Op, ")", {}});
    q.push_back(Token {Tok::Ident, "FROM", "FROM"});
    q.push_back(Token {Tok::Ident, "DUAL", "DUAL"});
    auto tr = detail::translateTokens(q, c.dict, Catalog::global());
    auto as = tr.sql.rfind(" AS ");
    if (tr.kind != detail::Translation::Kind::Query || !tr.params.empty() || tr.sql.rfind("SELECT ", 0) != 0 ||
        as == std::string::npos)
        throw DatabaseError(936, "missing expression");
    std::string expr = tr.sql.substr(7, as - 7);
    // what the default calls is checked as a session's statement would be: the rows the session
    // inserts compute it
    AccessScope session(c, Connection::Impl::Access::Session);
    sqlite3_stmt* st = nullptr;
    const std::string check = "SELECT (" + expr + ")";
    const int rc = sqlite3_prepare_v2(c.db, check.c_str(), static_cast<int>(check.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        c.fail(c.db, rc);
    return expr;
}

std::string defaultSql(Connection::Impl& c, const std::string& dialect)
{
    Tokens t = detail::tokenize(dialect);
    return defaultSql(c, t, 0, t.size());
}

// "REFERENCES owner.table [(columns)] [ON DELETE CASCADE | ON DELETE SET NULL]" at tokens k..e as
// SQLite's clause on the stored table; k moves past it. SQLite keeps a key within one file, so
// the referenced table is a stored table of the schemas file (or one a later script makes: a
// write then fails while it is missing).
std::string references(const Connection::Impl& c, const Tokens& t, std::size_t& k, std::size_t e)
{
    ++k;
    Name p = objectName(c, t, k);
    const detail::ObjectDef* o = c.dict.find(p.owner, p.name);
    if (o && (o->type != 'T' || o->storage != 'S'))
        throw DatabaseError(942, "table or view does not exist");
    std::string r = "REFERENCES " + detail::quoteIdent(detail::mappedName(p.owner, p.name));
    if (k < e && t[k].isOp("(")) {
        std::size_t m = detail::matchParen(t, k, e);
        r += " (" + nameList(t, k + 1, m, false) + ")";
        k = m + 1;
    }
    if (k + 2 < e && t[k].isWord("ON") && t[k + 1].isWord("DELETE") && t[k + 2].isWord("CASCADE")) {
        r += " ON DELETE CASCADE";
        k += 3;
    } else if (k + 3 < e && t[k].isWord("ON") && t[k + 1].isWord("DELETE") && t[k + 2].isWord("SET") &&
               t[k + 3].isWord("NULL")) {
        r += " ON DELETE SET NULL";
        k += 4;
    }
    return r;
}

// Reads one column of CREATE TABLE or ALTER TABLE ADD at tokens [k, e).
ColumnSpec parseColumn(const Connection::Impl& db, const Tokens& t, std::size_t k, std::size_t e)
{
    ColumnSpec c;
    if (!detail::isNameTok(t[k]) || detail::isReserved(t[k]))
        throw DatabaseError(904, "invalid identifier");
    c.name = t[k].text;
    ++k;
    if (k >= e || t[k].kind != Tok::Ident)
        throw DatabaseError(902, "invalid datatype");
    c.base = t[k].text;
    ++k;
    if (c.base == "LONG" && k < e && t[k].isWord("RAW")) {
        c.base = "LONG RAW";
        ++k;
    }
    if (c.base == "DOUBLE" && k < e && t[k].isWord("PRECISION"))
        ++k;
    if (!datatypes().count(c.base))
        throw DatabaseError(902, "invalid datatype");
    if (k < e && t[k].isOp("(")) {
        std::size_t m = detail::matchParen(t, k, e);
        auto number = [&](std::size_t at) {
            if (t[at].kind != Tok::Number || t[at].text.size() > 4 ||
                t[at].text.find_first_not_of("0123456789") != std::string::npos)
                throw DatabaseError(902, "invalid datatype");
            return std::atoi(t[at].text.c_str());
        };
        // (p), (p, s), (n BYTE) or (n CHAR)
        if (k + 1 >= m)
            throw DatabaseError(902, "invalid datatype");
        c.p = number(k + 1);
        c.hasP = true;
        std::size_t j = k + 2;
        if (j + 1 < m && t[j].isOp(",")) {
            bool neg = t[j + 1].isOp("-");
            c.s = number(j + 1 + neg) * (neg ? -1 : 1);
            j += 2 + neg;
        } else if (j < m && (t[j].isWord("BYTE") || t[j].isWord("CHAR"))) {
            ++j;
        }
        if (j != m)
            throw DatabaseError(902, "invalid datatype");
        k = m + 1;
    }
    while (k < e) {
        if (t[k].isWord("DEFAULT")) {
            std::size_t d = k + 1, de = d;
            int depth = 0;
            for (; de < e; ++de) {
                if (t[de].isOp("("))
                    ++depth;
                else if (t[de].isOp(")"))
                    --depth;
                else if (depth == 0 &&
                         (t[de].isWord("NOT") || t[de].isWord("NULL") || t[de].isWord("PRIMARY") ||
                          t[de].isWord("UNIQUE") || t[de].isWord("CHECK") || t[de].isWord("CONSTRAINT") ||
                          t[de].isWord("REFERENCES")))
                    if (de > d)
                        break;
            }
            if (de == d)
                throw DatabaseError(936, "missing expression");
            c.defaultText = detail::dialectText(t, d, de);
            k = de;
        } else if (t[k].isWord("NOT") && k + 1 < e && t[k + 1].isWord("NULL")) {
            c.notNull = true;
            k += 2;
        } else if (t[k].isWord("NULL")) {
            ++k;
        } else if (t[k].isWord("PRIMARY") && k + 1 < e && t[k + 1].isWord("KEY")) {
            c.primaryKey = c.notNull = true;
            k += 2;
        } else if (t[k].isWord("UNIQUE")) {
            c.unique = true;
            ++k;
        } else if (t[k].isWord("CONSTRAINT") && k + 1 < e && detail::isNameTok(t[k + 1])) {
            k += 2;
        } else if (t[k].isWord("REFERENCES")) {
            c.references = references(db, t, k, e);
        } else if (t[k].isWord("CHECK")) {
            // checks are the module's to keep
            ++k;
            while (k < e && !t[k].isOp("("))
                ++k;
            if (k < e)
                k = detail::matchParen(t, k, e) + 1;
        } else {
            ++k; // words that change nothing here (ENABLE, ...); none reaches SQLite
        }
    }
    return c;
}

// The SQLite definition of a column of table n: its declared type and the checks that keep the
// dialect's type rules.
std::string definition(Connection::Impl& c, const ColumnSpec& col, const Name& n)
{
    std::string q = detail::quoteIdent(col.name);
    std::string def = q + " " + col.decl();
    // a CHAR value compares blank-padded, as the suite's database pads it: trailing blanks do not count
    if (col.base == "CHAR" || col.base == "NCHAR")
        def += " COLLATE RTRIM";
    if (!col.defaultText.empty())
        def += " DEFAULT (" + defaultSql(c, col.defaultText) + ")";
    if (col.notNull)
        def += " NOT NULL";
    if (col.primaryKey)
        def += " PRIMARY KEY";
    if (col.unique)
        def += " UNIQUE";
    if (!col.references.empty())
        def += " " + col.references;
    auto constraint = [&](const std::string& message, const std::string& check) {
        def += " CONSTRAINT " + detail::quoteIdent(message) + " CHECK (" + check + ")";
    };
    switch (col.kind()) {
    case ColumnType::Kind::Number:
        constraint("ORA-01722: invalid number", "typeof(" + q + ") IN ('integer','real','null')");
        break;
    case ColumnType::Kind::Date:
        constraint("ORA-01858: a non-numeric character was found where a numeric was expected",
                   "typeof(" + q + ") IN ('integer','real','null')");
        break;
    case ColumnType::Kind::Text:
        if (col.hasP)
            constraint("ORA-12899: value too large for column \"" + n.owner + "\".\"" + n.name + "\".\"" + col.name +
                           "\" (maximum: " + std::to_string(col.p) + ")",
                       "length(" + q + ") <= " + std::to_string(col.p));
        break;
    default:
        break;
    }
    return def;
}

// A CHAR(n) value is kept blank-padded to n, as the suite's database keeps it, whatever writes it
// (a statement, a block, a dataset's update): after an INSERT, and after an UPDATE of a CHAR
// column, a shorter value of the row is padded. Only a shorter value costs the second write.
struct CharColumn {
    std::string name;
    int size;
};
std::string charPaddingTriggers(const std::string& mapped, const std::vector<CharColumn>& chars, bool temporary)
{
    const std::string table = detail::quoteIdent(mapped);
    std::string drop = "DROP TRIGGER IF EXISTS " + detail::quoteIdent("ZPAD_INS__" + mapped) + ";" +
        "DROP TRIGGER IF EXISTS " + detail::quoteIdent("ZPAD_UPD__" + mapped) + ";";
    if (chars.empty())
        return drop;
    std::string when, set, of;
    for (const CharColumn& k : chars) {
        const std::string q = detail::quoteIdent(k.name), n = std::to_string(k.size);
        when += std::string(when.empty() ? "" : " OR ") + "length(NEW." + q + ") < " + n;
        set += std::string(set.empty() ? "" : ", ") + q + " = CASE WHEN length(" + q + ") < " + n + " THEN " + q +
            " || substr('" + std::string(static_cast<std::size_t>(k.size), ' ') + "', 1, " + n + " - length(" + q +
            ")) ELSE " + q + " END";
        of += std::string(of.empty() ? "" : ", ") + q;
    }
    const std::string create = temporary ? "CREATE TEMP TRIGGER " : "CREATE TRIGGER ";
    const std::string body =
        " WHEN " + when + " BEGIN UPDATE " + table + " SET " + set + " WHERE rowid = NEW.rowid; END;";
    return drop + create + detail::quoteIdent("ZPAD_INS__" + mapped) + " AFTER INSERT ON " + table + body + create +
        detail::quoteIdent("ZPAD_UPD__" + mapped) + " AFTER UPDATE OF " + of + " ON " + table + body;
}
void padChars(Connection::Impl& c, sqlite3* h, const std::string& mapped, const std::vector<CharColumn>& chars,
              bool temporary)
{
    AccessScope own(c, Connection::Impl::Access::Engine);
    char* err = nullptr;
    const int rc = sqlite3_exec(h, charPaddingTriggers(mapped, chars, temporary).c_str(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        c.fail(h, rc);
}
// CHAR and NCHAR columns, CHAR alone being CHAR(1).
void addChar(std::vector<CharColumn>& chars, const ColumnSpec& col)
{
    if (col.base == "CHAR" || col.base == "NCHAR")
        chars.push_back({col.name, col.hasP ? col.p : 1});
}

// The dictionary row of a column (column number colId).
std::string columnRow(const ColumnSpec& col, const Name& n, int colId)
{
    const ColumnType::Kind kind = col.kind();
    std::string dataType = col.base == "INTEGER" || col.base == "INT" || col.base == "SMALLINT" ? "NUMBER" : col.base;
    return "INSERT INTO main.SYS__TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, "
           "DATA_SCALE, NULLABLE, COLUMN_ID, DECL, DATA_DEFAULT) VALUES (" +
        literal(n.owner) + ", " + literal(n.name) + ", " + literal(col.name) + ", " + literal(dataType) + ", " +
        (kind == ColumnType::Kind::Text && col.hasP ? std::to_string(col.p)
                                                    : (kind == ColumnType::Kind::Date ? "7" : "22")) +
        ", " + (kind == ColumnType::Kind::Number && col.hasP ? std::to_string(col.p) : "NULL") + ", " +
        (kind == ColumnType::Kind::Number && col.hasP ? std::to_string(col.s) : "NULL") + ", '" +
        (col.notNull ? "N" : "Y") + "', " + std::to_string(colId) + ", " + literal(col.decl()) + ", " +
        (col.defaultText.empty() ? std::string("NULL") : literal(col.defaultText)) + ")";
}

// Items of a parenthesised list [open, close], split at its top-level commas.
detail::Ranges items(const Tokens& t, std::size_t open, std::size_t close)
{
    return detail::splitTop(t, open + 1, close, ",");
}

void refuseExisting(const Connection::Impl& c, const Name& n)
{
    if (c.dict.find(n.owner, n.name))
        throw DatabaseError(955, "name is already used by an existing object");
}

void createTable(Connection::Impl& c, const Tokens& t, std::size_t i, bool temporary)
{
    Name n = objectName(c, t, i, true);
    refuseExisting(c, n);
    if (i >= t.size() || !t[i].isOp("("))
        throw DatabaseError(906, "missing left parenthesis");
    std::size_t close = detail::matchParen(t, i, t.size());
    bool autonomous = false;
    for (std::size_t k = close + 1; k < t.size(); ++k)
        if (t[k].isWord("AUTONOMOUS"))
            autonomous = true;
    char storage = temporary ? 'T' : (autonomous ? 'A' : 'S');
    std::string body;
    std::vector<std::string> colRows;
    std::vector<CharColumn> chars;
    int colId = 0;
    auto add = [&](const std::string& s) { body += (body.empty() ? "" : ", ") + s; };
    // columns of a table-level primary key are NOT NULL, as in the suite's database
    std::set<std::string> keyColumns;
    for (auto [b, e] : items(t, i, close)) {
        std::size_t k = b;
        if (k < e && t[k].isWord("CONSTRAINT"))
            k += 2;
        if (k < e && t[k].isWord("PRIMARY"))
            for (std::size_t j = k; j < e; ++j)
                if (detail::isNameTok(t[j]) && !t[j].isWord("PRIMARY") && !t[j].isWord("KEY"))
                    keyColumns.insert(t[j].text);
    }
    for (auto [b, e] : items(t, i, close)) {
        std::size_t k = b;
        if (k < e && t[k].isWord("CONSTRAINT"))
            k += 2;
        if (k >= e)
            throw DatabaseError(904, "invalid identifier");
        if ((t[k].isWord("PRIMARY") && k + 1 < e && t[k + 1].isWord("KEY")) || t[k].isWord("UNIQUE")) {
            std::size_t o = k + (t[k].isWord("PRIMARY") ? 2 : 1);
            if (o >= e || !t[o].isOp("(") || detail::matchParen(t, o, e) + 1 != e)
                throw DatabaseError(906, "missing left parenthesis");
            add(std::string(t[k].isWord("PRIMARY") ? "PRIMARY KEY" : "UNIQUE") + " (" +
                nameList(t, o + 1, e - 1, false) + ")");
            continue;
        }
        if (t[k].isWord("FOREIGN") && k + 2 < e && t[k + 1].isWord("KEY") && t[k + 2].isOp("(")) {
            std::size_t m = detail::matchParen(t, k + 2, e);
            std::size_t r = m + 1;
            if (r >= e || !t[r].isWord("REFERENCES"))
                throw DatabaseError(905, "missing keyword");
            std::string clause = "FOREIGN KEY (" + nameList(t, k + 3, m, false) + ") " + references(c, t, r, e);
            if (r != e)
                throw DatabaseError(907, "missing right parenthesis");
            add(clause);
            continue;
        }
        if (t[k].isWord("CHECK"))
            continue; // checks are the module's to keep
        ColumnSpec col = parseColumn(c, t, k, e);
        if (keyColumns.count(col.name))
            col.notNull = true;
        add(definition(c, col, n));
        addChar(chars, col);
        colRows.push_back(columnRow(col, n, ++colId));
    }
    std::string create = std::string(temporary ? "CREATE TEMP TABLE " : "CREATE TABLE ") +
        detail::quoteIdent(detail::mappedName(n.owner, n.name)) + " (" + body + ")";
    runOne(c, autonomous ? c.adb : c.db, create);
    if (!chars.empty())
        padChars(c, autonomous ? c.adb : c.db, detail::mappedName(n.owner, n.name), chars, temporary);
    upkeep(c, c.db,
           "INSERT INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE) VALUES (" + literal(n.owner) +
               ", " + literal(n.name) + ", 'T', '" + std::string(1, storage) + "')");
    for (auto& r : colRows)
        upkeep(c, c.db, r);
}

// ALTER TABLE name ADD (column, ...) | ADD column
void alterTable(Connection::Impl& c, const Tokens& t, std::size_t i)
{
    Name n = objectName(c, t, i);
    const detail::ObjectDef* o = c.dict.find(n.owner, n.name);
    if (!o || o->type != 'T')
        throw DatabaseError(942, "table or view does not exist");
    if (i >= t.size() || !t[i].isWord("ADD"))
        throw DatabaseError(1735, "invalid ALTER TABLE option");
    ++i;
    detail::Ranges list;
    if (i < t.size() && t[i].isOp("(")) {
        std::size_t m = detail::matchParen(t, i, t.size());
        if (m + 1 != t.size())
            throw notProperlyEnded();
        list = items(t, i, m);
    } else {
        list.push_back({i, t.size()});
    }
    int colId = static_cast<int>(o->columns.size());
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    char storage = o->storage;
    std::vector<CharColumn> chars;
    for (int id : o->columns)
        if (const detail::ColumnDef& d = c.dict.columns[static_cast<std::size_t>(id)]; d.blankPadded)
            chars.push_back({d.name, d.type.size > 0 ? d.type.size : 1});
    const std::size_t charsBefore = chars.size();
    for (auto [b, e] : list) {
        if (b >= e)
            throw DatabaseError(904, "invalid identifier");
        ColumnSpec col = parseColumn(c, t, b, e);
        if (col.primaryKey || col.unique)
            throw DatabaseError(1735, "invalid ALTER TABLE option");
        runOne(c, storage == 'A' ? c.adb : c.db, "ALTER TABLE " + mapped + " ADD COLUMN " + definition(c, col, n));
        addChar(chars, col);
        upkeep(c, c.db, columnRow(col, n, ++colId));
    }
    if (chars.size() > charsBefore)
        padChars(c, storage == 'A' ? c.adb : c.db, detail::mappedName(n.owner, n.name), chars, storage == 'T');
}

void createView(Connection::Impl& c, const Tokens& t, std::size_t i, bool orReplace)
{
    Name n = objectName(c, t, i, true);
    if (const detail::ObjectDef* o = c.dict.find(n.owner, n.name); o && (o->type != 'V' || !orReplace))
        throw DatabaseError(955, "name is already used by an existing object");
    std::string cols;
    if (i < t.size() && t[i].isOp("(")) {
        std::size_t m = detail::matchParen(t, i, t.size());
        cols = " (" + nameList(t, i + 1, m, false) + ")";
        i = m + 1;
    }
    if (i >= t.size() || !t[i].isWord("AS"))
        throw DatabaseError(905, "missing keyword");
    Tokens q(t.begin() + static_cast<long>(i + 1), t.end());
    auto tr = detail::translateTokens(q, c.dict, Catalog::global());
    if (tr.kind != detail::Translation::Kind::Query)
        throw DatabaseError(928, "missing SELECT keyword");
    if (!tr.params.empty())
        throw DatabaseError(1027, "bind variables not allowed for data definition operations");
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    runOne(c, c.db, "DROP VIEW IF EXISTS " + mapped);
    runOne(c, c.db, "CREATE VIEW " + mapped + cols + " AS " + tr.sql);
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
    upkeep(c, c.db,
           "DELETE FROM main.SYS__OBJECTS WHERE OWNER = " + literal(n.owner) + " AND OBJECT_NAME = " + literal(n.name));
    upkeep(c, c.db,
           "DELETE FROM main.SYS__TAB_COLUMNS WHERE OWNER = " + literal(n.owner) +
               " AND TABLE_NAME = " + literal(n.name));
    upkeep(c, c.db,
           "INSERT INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE) VALUES (" + literal(n.owner) +
               ", " + literal(n.name) + ", 'V', 'S')");
    std::vector<std::string> rows;
    for (int k = 0; k < sqlite3_column_count(st); ++k) {
        const char* d = sqlite3_column_decltype(st, k);
        std::string decl = d ? d : "";
        std::string base = decl.substr(0, decl.find('('));
        rows.push_back("INSERT INTO main.SYS__TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, NULLABLE, "
                       "COLUMN_ID, DECL) VALUES (" +
                       literal(n.owner) + ", " + literal(n.name) + ", " + literal(sqlite3_column_name(st, k)) + ", " +
                       literal(base) + ", 'Y', " + std::to_string(k + 1) + ", " + literal(decl) + ")");
    }
    sqlite3_finalize(st);
    for (auto& r : rows)
        upkeep(c, c.db, r);
}

// CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [MINVALUE n | NOMINVALUE]
// [MAXVALUE n | NOMAXVALUE] [CYCLE | NOCYCLE] [CACHE n | NOCACHE] [ORDER | NOORDER], with the
// suite's database's checks of the bounds; a sequence starts unstarted at its START WITH.
void createSequence(Connection::Impl& c, const Tokens& t, std::size_t i)
{
    Name n = objectName(c, t, i, true);
    refuseExisting(c, n);
    using Big = __int128;
    constexpr Big kMax = std::numeric_limits<std::int64_t>::max(), kMin = -kMax;
    std::optional<Big> start, cache;
    Big minValue = 0, maxValue = 0; // when given
    bool hasMin = false, hasMax = false;
    Big inc = 1;
    bool cycle = false;
    // a whole number at k (a sign may lead); one past 64 bits is ORA-01426
    auto number = [&](std::size_t& k) {
        const bool neg = k < t.size() && t[k].isOp("-");
        if (k < t.size() && (t[k].isOp("-") || t[k].isOp("+")))
            ++k;
        if (k >= t.size() || t[k].kind != Tok::Number)
            throw DatabaseError(1722, "invalid number");
        const std::string& d = t[k++].text;
        if (d.find_first_not_of("0123456789") != std::string::npos)
            throw DatabaseError(1722, "invalid number");
        Big v = 0;
        for (char ch : d) {
            v = v * 10 + (ch - '0');
            if (v > kMax)
                throw DatabaseError(1426, "numeric overflow");
        }
        return neg ? -v : v;
    };
    for (std::size_t k = i; k < t.size();) {
        const Token& w = t[k++];
        if (w.isWord("START") && k < t.size() && t[k].isWord("WITH"))
            start = number(++k);
        else if (w.isWord("INCREMENT") && k < t.size() && t[k].isWord("BY"))
            inc = number(++k);
        else if (w.isWord("MINVALUE")) {
            minValue = number(k);
            hasMin = true;
        } else if (w.isWord("MAXVALUE")) {
            maxValue = number(k);
            hasMax = true;
        } else if (w.isWord("CACHE"))
            cache = number(k);
        else if (w.isWord("CYCLE"))
            cycle = true;
        else if (w.isWord("NOCYCLE"))
            cycle = false;
        else if (w.isWord("NOMINVALUE"))
            hasMin = false;
        else if (w.isWord("NOMAXVALUE"))
            hasMax = false;
        else if (!(w.isWord("NOCACHE") || w.isWord("ORDER") || w.isWord("NOORDER")))
            throw DatabaseError(933, "SQL command not properly ended");
    }
    if (inc == 0)
        throw DatabaseError(4002, "INCREMENT must be a non-zero integer");
    const Big low = hasMin ? minValue : (inc > 0 ? 1 : kMin), high = hasMax ? maxValue : (inc > 0 ? kMax : -1);
    if (low >= high)
        throw DatabaseError(4004, "MINVALUE must be less than MAXVALUE");
    if ((inc > 0 ? inc : -inc) > high - low)
        throw DatabaseError(4005, "INCREMENT must be less than MAXVALUE minus MINVALUE");
    const Big first = start.value_or(inc > 0 ? low : high);
    if (first < low)
        throw DatabaseError(4006, "START WITH cannot be less than MINVALUE");
    if (first > high)
        throw DatabaseError(4008, "START WITH cannot be more than MAXVALUE");
    if (cycle && cache && *cache > (high - low) / (inc > 0 ? inc : -inc) + 1)
        throw DatabaseError(4013, "number to CACHE must be less than one cycle");
    auto text = [](Big v) { return std::to_string(static_cast<std::int64_t>(v)); };
    std::string full = n.owner + "." + n.name;
    upkeep(c, c.adb, "DELETE FROM SYS__SEQUENCES WHERE NAME = " + literal(full));
    upkeep(
        c, c.adb,
        "INSERT INTO SYS__SEQUENCES (NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE, STARTED) VALUES (" +
            literal(full) + ", " + text(first) + ", " + text(inc) + ", " + text(low) + ", " + text(high) + ", " +
            (cycle ? "1" : "0") + ", 0)");
    upkeep(c, c.db,
           "INSERT INTO main.SYS__OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, STORAGE) VALUES (" + literal(n.owner) +
               ", " + literal(n.name) + ", 'S', 'A')");
}

void createIndex(Connection::Impl& c, const Tokens& t, std::size_t i, bool unique)
{
    Name n = objectName(c, t, i, true);
    if (i >= t.size() || !t[i].isWord("ON"))
        throw DatabaseError(969, "missing ON keyword");
    ++i;
    Name tab = objectName(c, t, i);
    if (i >= t.size() || !t[i].isOp("("))
        throw DatabaseError(906, "missing left parenthesis");
    std::size_t m = detail::matchParen(t, i, t.size());
    if (m + 1 != t.size())
        throw notProperlyEnded();
    const detail::ObjectDef* o = c.dict.find(tab.owner, tab.name);
    if (!o || o->type != 'T')
        throw DatabaseError(942, "table or view does not exist");
    sqlite3* h = o->storage == 'A' ? c.adb : c.db;
    runOne(c, h,
           std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
               detail::quoteIdent(detail::mappedName(n.owner, n.name)) + " ON " +
               detail::quoteIdent(detail::mappedName(tab.owner, tab.name)) + " (" + nameList(t, i + 1, m, true) + ")");
}

// Whether an index of this mapped name is in the file of handle h.
bool hasIndex(Connection::Impl& c, sqlite3* h, const std::string& mapped)
{
    AccessScope own(c, Connection::Impl::Access::Engine);
    EngineQuery q(&c, h, "SELECT 1 FROM main.sqlite_master WHERE type = 'index' AND name = ?1");
    q.bind(1, mapped);
    return q.next();
}

// DROP TABLE | VIEW | SEQUENCE | INDEX name: an object of another kind than the one named is
// not there for the statement, and nothing is dropped.
void drop(Connection::Impl& c, const Tokens& t, std::size_t i)
{
    if (i >= t.size())
        throw DatabaseError(950, "invalid DROP option");
    std::string kind = t[i].text;
    ++i;
    Name n = objectName(c, t, i);
    std::string mapped = detail::quoteIdent(detail::mappedName(n.owner, n.name));
    if (kind == "INDEX") {
        sqlite3* h = hasIndex(c, c.db, detail::mappedName(n.owner, n.name)) ? c.db
            : hasIndex(c, c.adb, detail::mappedName(n.owner, n.name))       ? c.adb
                                                                            : nullptr;
        if (!h)
            throw DatabaseError(1418, "specified index does not exist");
        runOne(c, h, "DROP INDEX " + mapped);
        return;
    }
    const detail::ObjectDef* o = c.dict.find(n.owner, n.name);
    if (kind == "SEQUENCE") {
        if (!o || o->type != 'S')
            throw DatabaseError(2289, "sequence does not exist");
        upkeep(c, c.adb, "DELETE FROM SYS__SEQUENCES WHERE NAME = " + literal(n.owner + "." + n.name));
    } else if (kind == "TABLE" || kind == "VIEW") {
        if (!o || o->type != kind[0])
            throw DatabaseError(942, "table or view does not exist");
        if (o->type == 'V')
            runOne(c, c.db, "DROP VIEW " + mapped);
        else
            runOne(c, o->storage == 'A' ? c.adb : c.db, "DROP TABLE " + mapped);
    } else {
        throw DatabaseError(4043, "object " + n.name + " does not exist");
    }
    upkeep(c, c.db,
           "DELETE FROM main.SYS__OBJECTS WHERE OWNER = " + literal(n.owner) + " AND OBJECT_NAME = " + literal(n.name));
    upkeep(c, c.db,
           "DELETE FROM main.SYS__TAB_COLUMNS WHERE OWNER = " + literal(n.owner) +
               " AND TABLE_NAME = " + literal(n.name));
}

} // namespace

// The session-private tables, made in this session's memory from the catalog's columns.
void Connection::Impl::createSessionTables()
{
    struct Col {
        std::string owner, table;
        ColumnSpec column;
    };
    std::vector<Col> cols;
    {
        AccessScope own(*this, Access::Engine);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT c.OWNER, c.TABLE_NAME, c.COLUMN_NAME, c.DECL, c.NULLABLE, c.DATA_DEFAULT"
                               " FROM main.SYS__OBJECTS o JOIN main.SYS__TAB_COLUMNS c ON c.OWNER = o.OWNER AND "
                               "c.TABLE_NAME = o.OBJECT_NAME"
                               " WHERE o.STORAGE = 'T' ORDER BY c.OWNER, c.TABLE_NAME, c.COLUMN_ID",
                               -1, &st, nullptr) != SQLITE_OK)
            fail(db, SQLITE_ERROR);
        auto text = [&](int k) {
            const unsigned char* p = sqlite3_column_text(st, k);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            Col c {text(0), text(1), {}};
            c.column.name = text(2);
            std::string decl = text(3);
            c.column.base = decl.substr(0, decl.find('('));
            if (auto o = decl.find('('); o != std::string::npos) {
                c.column.hasP = true;
                c.column.p = std::atoi(decl.c_str() + o + 1);
                if (auto k = decl.find(',', o); k != std::string::npos)
                    c.column.s = std::atoi(decl.c_str() + k + 1);
            }
            if (c.column.decl() != decl || !datatypes().count(c.column.base)) {
                sqlite3_finalize(st);
                throw DatabaseError(600,
                                    "internal error code, arguments: [column " + c.owner + "." + c.table + "." +
                                        c.column.name + "]");
            }
            c.column.notNull = text(4) == "N";
            c.column.defaultText = text(5);
            cols.push_back(std::move(c));
        }
        sqlite3_finalize(st);
    }
    AccessScope ddl(*this, Access::Ddl);
    for (std::size_t i = 0; i < cols.size();) {
        std::size_t j = i;
        Name n {cols[i].owner, cols[i].table};
        std::string body;
        std::vector<CharColumn> chars;
        for (; j < cols.size() && cols[j].owner == n.owner && cols[j].table == n.name; ++j) {
            body += (body.empty() ? "" : ", ") + definition(*this, cols[j].column, n);
            addChar(chars, cols[j].column);
        }
        runOne(*this, db,
               "CREATE TEMP TABLE " + detail::quoteIdent(detail::mappedName(n.owner, n.name)) + " (" + body + ")");
        if (!chars.empty())
            padChars(*this, db, detail::mappedName(n.owner, n.name), chars, true);
        i = j;
    }
}

void Connection::Impl::runDdl(const Tokens& t)
{
    // the schema and the users are an administrator's, or the owner's scripts'
    if (user != "SYS" && !admin)
        throw DatabaseError(1031, "insufficient privileges");
    for (const Token& k : t)
        if (k.isOp(";"))
            throw invalidCharacter(); // one statement at a time
    AccessScope ddl(*this, Access::Ddl);
    std::size_t i = 1;
    if (t[0].isWord("ALTER") && t.size() > 1 && t[1].isWord("TABLE")) {
        alterTable(*this, t, 2);
        loadDictionary();
        return;
    }
    if (t[0].isWord("TRUNCATE") && t.size() > 1 && t[1].isWord("TABLE")) {
        std::size_t k = 2;
        Name n = objectName(*this, t, k);
        const detail::ObjectDef* o = dict.find(n.owner, n.name);
        if (!o || o->type != 'T')
            throw DatabaseError(942, "table or view does not exist");
        if (k != t.size())
            throw notProperlyEnded();
        runOne(*this, o->storage == 'A' ? adb : db,
               "DELETE FROM " + detail::quoteIdent(detail::mappedName(n.owner, n.name)));
        return;
    }
    if (t[0].isWord("DROP")) {
        drop(*this, t, 1);
        loadDictionary();
        return;
    }
    if (!t[0].isWord("CREATE"))
        throw DatabaseError(900, "invalid SQL statement");
    bool orReplace = false;
    if (i + 1 < t.size() && t[i].isWord("OR") && t[i + 1].isWord("REPLACE")) {
        orReplace = true;
        i += 2;
    }
    bool temporary = false, unique = false;
    if (i + 1 < t.size() && t[i].isWord("GLOBAL") && t[i + 1].isWord("TEMPORARY")) {
        temporary = true;
        i += 2;
    }
    if (i < t.size() && t[i].isWord("FORCE"))
        ++i;
    if (i < t.size() && t[i].isWord("UNIQUE")) {
        unique = true;
        ++i;
    }
    if (i >= t.size())
        throw DatabaseError(901, "invalid CREATE command");
    const std::string& what = t[i].text;
    if (what == "USER") {
        // CREATE USER name IDENTIFIED BY password
        if (i + 5 != t.size() || !detail::isNameTok(t[i + 1]) || !t[i + 2].isWord("IDENTIFIED") ||
            !t[i + 3].isWord("BY"))
            throw DatabaseError(922, "missing or invalid option");
        const Token& pw = t[i + 4];
        Database::setUser(folder, t[i + 1].text, pw.kind == Tok::Ident ? pw.raw : pw.text);
        return;
    }
    if (what == "TABLE")
        createTable(*this, t, i + 1, temporary);
    else if (what == "VIEW")
        createView(*this, t, i + 1, orReplace);
    else if (what == "SEQUENCE")
        createSequence(*this, t, i + 1);
    else if (what == "INDEX")
        createIndex(*this, t, i + 1, unique);
    else
        throw DatabaseError(901, "invalid CREATE command");
    loadDictionary();
}

// ---------------------------------------------------------------------------------------------

namespace {

void run(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw DatabaseError(600, "internal error code, arguments: [" + m + "]");
    }
}

// An empty database file that only its owner can read or write; SQLite gives its journal and
// WAL files the same permissions.
void createOwnerOnly(const fs::path& p)
{
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(600, "internal error code, arguments: [cannot create " + p.string() + "]");
    ::close(fd);
}

struct Handle {
    sqlite3* h = nullptr;
    explicit Handle(const fs::path& p)
    {
        // the files exist already (createOwnerOnly): a missing one is not made here with looser rights
        if (!fs::exists(p))
            throw DatabaseError(12154, "TNS:could not resolve the connect identifier specified");
        if (sqlite3_open_v2(p.string().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw DatabaseError(600, "internal error code, arguments: [cannot open " + p.string() + "]");
        sqlite3_busy_timeout(h, 5000);
    }
    ~Handle() { sqlite3_close_v2(h); }
};

} // namespace

namespace detail {

bool upgradeCatalog(sqlite3* h, bool readOnly)
{
    // whether the file of this handle (not one attached to it) has the column; "" asks for the table
    auto has = [&](const char* table, const char* column) {
        EngineQuery q(nullptr, h, "SELECT 1 FROM pragma_table_info(?1, 'main') WHERE ?2 = '' OR name = ?2");
        q.bind(1, table).bind(2, column);
        return q.next();
    };
    std::string work;
    if (has("SYS__USERS", "") && !has("SYS__USERS", "ADMIN"))
        work += "ALTER TABLE SYS__USERS ADD COLUMN ADMIN INTEGER NOT NULL DEFAULT 0;";
    if (has("SYS__TAB_COLUMNS", "") && !has("SYS__TAB_COLUMNS", "DATA_DEFAULT"))
        work += "ALTER TABLE SYS__TAB_COLUMNS ADD COLUMN DATA_DEFAULT TEXT;";
    if (has("SYS__SEQUENCES", "") && !has("SYS__SEQUENCES", "STARTED"))
        work += "ALTER TABLE SYS__SEQUENCES ADD COLUMN MIN_VALUE INTEGER; ALTER TABLE SYS__SEQUENCES ADD COLUMN "
                "MAX_VALUE INTEGER;"
                "ALTER TABLE SYS__SEQUENCES ADD COLUMN CYCLE INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE SYS__SEQUENCES ADD COLUMN STARTED INTEGER NOT NULL DEFAULT 1;";
    // the texts a session-private table was once made from are not run any more: it is made from its columns
    if (has("SYS__OBJECTS", "") && !readOnly) {
        EngineQuery q(nullptr, h, "SELECT 1 FROM main.SYS__OBJECTS WHERE DDL IS NOT NULL");
        if (q.next())
            work += "UPDATE main.SYS__OBJECTS SET DDL = NULL;";
    }
    if (work.empty())
        return true;
    return sqlite3_exec(h, ("BEGIN IMMEDIATE;" + work + "COMMIT;").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ||
        (sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr), false);
}

} // namespace detail

namespace {

// The cost of the key derivation that a folder's password hashes are made with.
struct HashCost {
    unsigned long long ops;
    std::size_t memory;
};
HashCost hashCost(sqlite3* h)
{
    HashCost interactive {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT VALUE FROM SYS__SETTINGS WHERE NAME = 'PASSWORD_COST'", -1, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return interactive; // a folder made before the setting was there
    }
    sqlite3_finalize(st);
    EngineQuery q(nullptr, h, "SELECT VALUE FROM SYS__SETTINGS WHERE NAME = 'PASSWORD_COST'");
    const bool cheap = q.next() && q.text(0) == "MIN";
    return cheap ? HashCost {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN} : interactive;
}

} // namespace

bool Database::reservedUser(std::string_view user)
{
    const std::string u = detail::upperAscii(user);
    return u == "SYS" || u == "SYSTEM" || u == "PUBLIC";
}

void Database::create(const fs::path& folder) { create(folder, CreateOptions {}); }

void Database::create(const fs::path& folder, const CreateOptions& options)
{
    if (!fs::exists(folder)) {
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path());
        // the folder is its owner's alone, from the start
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw DatabaseError(600, "internal error code, arguments: [cannot create " + folder.string() + "]");
    }
    if (fs::exists(folder / "schemas.db"))
        throw DatabaseError(1501, "CREATE DATABASE failed: the folder holds a database");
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
            " DATA_LENGTH INTEGER, DATA_PRECISION INTEGER, DATA_SCALE INTEGER, NULLABLE TEXT, COLUMN_ID INTEGER, "
            "DECL TEXT,"
            " DATA_DEFAULT TEXT);"
            "CREATE TABLE SYS__USERS (USER_ID INTEGER PRIMARY KEY, USERNAME TEXT NOT NULL UNIQUE, PASSWORD_HASH "
            "TEXT NOT NULL,"
            " CREATED DATE, ADMIN INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE SYS__SETTINGS (NAME TEXT PRIMARY KEY, VALUE TEXT);"
            "CREATE TABLE DUAL (DUMMY VARCHAR2(1));"
            "INSERT INTO DUAL VALUES ('X');"
            "CREATE VIEW ALL_USERS AS SELECT USERNAME, USER_ID, CREATED FROM SYS__USERS;"
            "CREATE VIEW ALL_TAB_COLUMNS AS SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, "
            "DATA_PRECISION,"
            " DATA_SCALE, NULLABLE, COLUMN_ID FROM SYS__TAB_COLUMNS;"
            "COMMIT;");
        if (options.cheapPasswords)
            run(s.h, "INSERT INTO SYS__SETTINGS (NAME, VALUE) VALUES ('PASSWORD_COST', 'MIN')");
    }
    {
        Handle a(folder / "autonomous.db");
        run(a.h, "PRAGMA journal_mode = WAL");
        run(a.h,
            "CREATE TABLE SYS__SEQUENCES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, INCREMENT_BY "
            "INTEGER NOT NULL,"
            " MIN_VALUE INTEGER, MAX_VALUE INTEGER, CYCLE INTEGER NOT NULL DEFAULT 0, STARTED INTEGER NOT NULL "
            "DEFAULT 1)");
    }
}

void Database::runScript(const fs::path& folder, std::string_view script)
{
    Connection c = ownerSession(folder);
    Tokens t = detail::tokenize(script);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i].isOp(";") || t[i].isOp("/")) {
            ++i;
            continue;
        }
        std::size_t j = i;
        if (t[i].isWord("BEGIN") || t[i].isWord("DECLARE")) {
            while (j < t.size() && !(t[j].isOp("/") && j > 0 && t[j - 1].isOp(";")))
                ++j;
        } else {
            int depth = 0;
            while (j < t.size()) {
                if (t[j].isOp("("))
                    ++depth;
                else if (t[j].isOp(")"))
                    --depth;
                else if (depth == 0 && t[j].isOp(";"))
                    break;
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

void Database::setUser(const fs::path& folder, std::string_view user, std::string_view password, bool admin)
{
    std::string name = detail::upperAscii(user);
    if (reservedUser(name))
        throw DatabaseError(1920, "user name '" + name + "' conflicts with another user or role name");
    if (name.empty())
        throw DatabaseError(1935, "missing user or role name");
    if (password.empty())
        throw DatabaseError(988, "missing or invalid password(s)");
    if (sodium_init() < 0)
        throw DatabaseError(600, "internal error code, arguments: [sodium_init]");
    if (fs::exists(folder / "schemas.db") && !detail::writableFolder(folder))
        throw DatabaseError(16000, "database open for read-only access");
    Handle s(folder / "schemas.db");
    if (!detail::upgradeCatalog(s.h))
        throw DatabaseError(16000, "database open for read-only access");
    const HashCost cost = hashCost(s.h);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), cost.ops, cost.memory) != 0)
        throw DatabaseError(4030, "out of process memory");
    EngineQuery q(nullptr, s.h,
                  "INSERT INTO SYS__USERS (USER_ID, USERNAME, PASSWORD_HASH, CREATED, ADMIN) VALUES ("
                  "(SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM SYS__USERS), ?1, ?2, julianday('now', "
                  "'localtime') - 2415018.5, ?3)"
                  " ON CONFLICT (USERNAME) DO UPDATE SET PASSWORD_HASH = excluded.PASSWORD_HASH, ADMIN = "
                  "MAX(ADMIN, excluded.ADMIN)");
    q.bind(1, name).bind(2, std::string_view(hash)).bind(3, std::int64_t {admin ? 1 : 0});
    (void)q.next();
}

} // namespace platform::db
