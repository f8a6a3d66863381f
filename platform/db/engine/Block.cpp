// The interpreter of anonymous blocks: nested blocks, IF, routine calls (positional and "=>"
// arguments, with or without parentheses), assignments to package variables, DML with binds,
// SELECT ... INTO, COMMIT/ROLLBACK, exception handlers and RAISE.
#include "platform/db/engine/Session.h"
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>

namespace platform::db {

using detail::Tok;
using detail::Token;
using detail::Tokens;

namespace {

struct Node {
    enum class Kind {
        Block,
        If,
        For,
        While,
        Loop,
        Exit,
        Null,
        Commit,
        Rollback,
        Raise,
        Assign,
        Call,
        Sql
    } kind = Kind::Null;
    std::string var; // For: the loop variable
    std::string cursor; // For: a cursor declared in DECLARE
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> cursors; // Block: CURSOR c IS query
    std::pair<std::size_t, std::size_t> query {0, 0}, low {0, 0}, high {0, 0}; // For: cursor or range
    std::size_t b = 0, e = 0; // tokens of the statement (without ';')
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> decls; // Block: local := expr
    std::vector<int> declChars; // Block: per local, n of a CHAR(n) (0 for another type)
    std::vector<Node> body; // Block, If branches flattened below
    std::vector<std::pair<std::vector<std::string>, std::vector<Node>>> handlers;
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::vector<Node>>> branches; // If: cond, body
    std::vector<Node> elseBody;
    bool hasElse = false;
};

Node mk(Node::Kind k, std::size_t b = 0, std::size_t e = 0)
{
    Node n;
    n.kind = k;
    n.b = b;
    n.e = e;
    return n;
}

// Blocks, IFs and loops nested deeper than this are refused: parsing and running recurse once
// per level.
constexpr int kMaxBlockNesting = 255;

[[noreturn]] void unexpected(const Tokens& t, std::size_t i)
{
    throw DatabaseError(6550,
                        "PLS-00103: Encountered the symbol \"" +
                            (i < t.size() ? detail::dialectText(t, i, i + 1) : std::string("end-of-file")) + "\"");
}

struct Parser {
    const Tokens& t;
    int depth = 0;

    // Counts one level of nesting for the life of a compound statement's parse.
    struct Level {
        int& d;
        explicit Level(int& depth)
            : d(depth)
        {
            if (++d > kMaxBlockNesting) {
                --d;
                throw blockTooDeep();
            }
        }
        ~Level() { --d; }
    };

    std::size_t stmtEnd(std::size_t i) const { return detail::findTopOp(t, i, t.size(), ";"); }

    bool stop(std::size_t i, std::initializer_list<const char*> words) const
    {
        if (i >= t.size())
            return true;
        for (auto w : words)
            if (t[i].isWord(w))
                return true;
        return false;
    }

    std::vector<Node> stmts(std::size_t& i, std::initializer_list<const char*> until)
    {
        std::vector<Node> r;
        while (i < t.size() && !stop(i, until))
            r.push_back(stmt(i));
        return r;
    }

    Node block(std::size_t& i)
    {
        Level level(depth);
        Node n = mk(Node::Kind::Block);
        if (t[i].isWord("DECLARE")) {
            ++i;
            while (i < t.size() && !t[i].isWord("BEGIN")) {
                std::size_t e = stmtEnd(i);
                if (t[i].isWord("CURSOR") && i + 3 < e && t[i + 2].isWord("IS")) {
                    n.cursors.push_back({t[i + 1].text, {i + 3, e}});
                    i = e + 1;
                    continue;
                }
                std::string name = t[i].text;
                std::size_t as = i;
                while (as < e && !t[as].isOp(":=") && !t[as].isWord("DEFAULT"))
                    ++as;
                n.decls.push_back({name, {as < e ? as + 1 : e, e}});
                // name [CONSTANT] CHAR[(n)] ...
                std::size_t type = i + 1 < e && t[i + 1].isWord("CONSTANT") ? i + 2 : i + 1;
                int chars = 0;
                if (type < e && (t[type].isWord("CHAR") || t[type].isWord("NCHAR"))) {
                    chars = 1;
                    if (type + 2 < e && t[type + 1].isOp("(") && t[type + 2].kind == Tok::Number)
                        chars = std::clamp(std::atoi(t[type + 2].text.c_str()), 1, 32767);
                }
                n.declChars.push_back(chars);
                i = e + 1;
            }
        }
        if (i >= t.size() || !t[i].isWord("BEGIN"))
            unexpected(t, i);
        ++i;
        n.body = stmts(i, {"EXCEPTION", "END"});
        if (i < t.size() && t[i].isWord("EXCEPTION")) {
            ++i;
            while (i < t.size() && t[i].isWord("WHEN")) {
                ++i;
                std::vector<std::string> names;
                while (i < t.size() && !t[i].isWord("THEN")) {
                    if (t[i].kind == Tok::Ident && !t[i].isWord("OR"))
                        names.push_back(t[i].text);
                    ++i;
                }
                ++i;
                n.handlers.push_back({names, stmts(i, {"WHEN", "END"})});
            }
        }
        if (i >= t.size() || !t[i].isWord("END"))
            unexpected(t, i);
        ++i;
        if (i < t.size() && t[i].kind == Tok::Ident)
            ++i; // END label
        if (i < t.size() && t[i].isOp(";"))
            ++i;
        return n;
    }

    Node stmt(std::size_t& i)
    {
        const Token& f = t[i];
        if (f.isWord("BEGIN") || f.isWord("DECLARE"))
            return block(i);
        if (f.isOp(";")) {
            ++i;
            return mk(Node::Kind::Null);
        }
        if (f.isWord("IF")) {
            Level level(depth);
            Node n = mk(Node::Kind::If);
            ++i;
            for (;;) {
                std::size_t c = detail::findTop(t, i, t.size(), {"THEN"});
                std::size_t b = i;
                i = c + 1;
                auto body = stmts(i, {"ELSIF", "ELSE", "END"});
                n.branches.push_back({{b, c}, std::move(body)});
                if (i < t.size() && t[i].isWord("ELSIF")) {
                    ++i;
                    continue;
                }
                break;
            }
            if (i < t.size() && t[i].isWord("ELSE")) {
                ++i;
                n.hasElse = true;
                n.elseBody = stmts(i, {"END"});
            }
            // END IF ;
            i += 2;
            if (i < t.size() && t[i].isOp(";"))
                ++i;
            return n;
        }
        if (f.isWord("WHILE") || f.isWord("LOOP")) {
            // WHILE cond LOOP ... END LOOP;  LOOP ... EXIT WHEN cond; ... END LOOP;
            Level level(depth);
            Node n = mk(f.isWord("WHILE") ? Node::Kind::While : Node::Kind::Loop);
            std::size_t loop = i;
            if (n.kind == Node::Kind::While) {
                loop = detail::findTop(t, i + 1, t.size(), {"LOOP"});
                n.low = {i + 1, loop};
            }
            i = loop + 1;
            n.body = stmts(i, {"END"});
            i += 2; // END LOOP
            if (i < t.size() && t[i].isOp(";"))
                ++i;
            return n;
        }
        if (f.isWord("EXIT")) {
            std::size_t e = stmtEnd(i);
            Node n = mk(Node::Kind::Exit, i, e);
            if (i + 1 < e && t[i + 1].isWord("WHEN"))
                n.low = {i + 2, e};
            i = e + 1;
            return n;
        }
        if (f.isWord("FOR") && i + 2 < t.size() && t[i + 2].isWord("IN")) {
            // FOR r IN (query) LOOP ... END LOOP;  FOR i IN a .. b LOOP ... END LOOP;
            Level level(depth);
            Node n = mk(Node::Kind::For);
            n.var = t[i + 1].text;
            std::size_t j = i + 3;
            if (j >= t.size())
                unexpected(t, j);
            std::size_t loop = detail::findTop(t, j, t.size(), {"LOOP"});
            if (t[j].isOp("(") && detail::matchParen(t, j, loop) + 1 == loop) {
                n.query = {j + 1, loop - 1};
            } else if (loop == j + 1 && t[j].kind == Tok::Ident) {
                n.cursor = t[j].text;
            } else {
                std::size_t dots = j;
                while (dots + 1 < loop && !(t[dots].isOp(".") && t[dots + 1].isOp(".")))
                    ++dots;
                if (dots + 1 >= loop || dots == j || dots + 2 == loop)
                    unexpected(t, std::min(dots + 2, loop));
                n.low = {j, dots};
                n.high = {dots + 2, loop};
            }
            i = loop + 1;
            n.body = stmts(i, {"END"});
            i += 2; // END LOOP
            if (i < t.size() && t[i].isOp(";"))
                ++i;
            return n;
        }
        std::size_t e = stmtEnd(i);
        Node n = mk(Node::Kind::Sql, i, e);
        if (f.isWord("NULL") && e == i + 1)
            n.kind = Node::Kind::Null;
        else if (f.isWord("COMMIT"))
            n.kind = Node::Kind::Commit;
        else if (f.isWord("ROLLBACK"))
            n.kind = Node::Kind::Rollback;
        else if (f.isWord("RAISE"))
            n.kind = Node::Kind::Raise;
        else if (f.isWord("SELECT") || f.isWord("INSERT") || f.isWord("UPDATE") || f.isWord("DELETE") ||
                 f.isWord("WITH") || f.isWord("MERGE"))
            n.kind = Node::Kind::Sql;
        else {
            n.kind = detail::findTopOp(t, i, e, ":=") < e ? Node::Kind::Assign : Node::Kind::Call;
        }
        i = e + 1;
        return n;
    }
};

// Which names of a block's SQL statement stand for columns. Inside the statement a name is
// first a column of a table in scope there (its own query's tables, then those of the queries
// around it), and only then a variable of the block, as the suite's database resolves it: a
// variable named like a column never takes the column's place. The column list of an INSERT
// names the target's columns; its VALUES see no table.
class NameScopes {
public:
    NameScopes(const Tokens& t, std::size_t b, std::size_t e, const detail::Dictionary& dict)
        : t_(t)
        , dict_(dict)
        , b_(b)
        , scopeAt_(e - b, -1)
    {
        statement(b, e);
    }

    // Whether the unqualified name at i is a column of a table in scope there.
    bool column(std::size_t i) const
    {
        for (int s = at(i); s >= 0; s = scopes_[static_cast<std::size_t>(s)].parent)
            if (scopes_[static_cast<std::size_t>(s)].hasColumn(dict_, t_[i].text))
                return true;
        return false;
    }
    // Whether the name at i qualifies a column there: a table's name or alias in scope.
    bool qualifier(std::size_t i) const
    {
        for (int s = at(i); s >= 0; s = scopes_[static_cast<std::size_t>(s)].parent)
            if (scopes_[static_cast<std::size_t>(s)].qualifiers.count(t_[i].text))
                return true;
        return false;
    }

private:
    struct Scope {
        int parent = -1;
        std::vector<const detail::ObjectDef*> tables;
        std::vector<std::string> names; // columns of inline views and WITH queries
        std::set<std::string> qualifiers;
        bool hasColumn(const detail::Dictionary& dict, const std::string& name) const
        {
            for (const detail::ObjectDef* o : tables)
                if (dict.column(*o, name))
                    return true;
            return std::find(names.begin(), names.end(), name) != names.end();
        }
    };

    const Tokens& t_;
    const detail::Dictionary& dict_;
    std::size_t b_;
    std::vector<int> scopeAt_;
    std::vector<Scope> scopes_;
    std::map<std::string, std::vector<std::string>> withQueries_;

    int at(std::size_t i) const { return i >= b_ && i - b_ < scopeAt_.size() ? scopeAt_[i - b_] : -1; }

    int open(int parent)
    {
        scopes_.push_back(Scope {});
        scopes_.back().parent = parent;
        return static_cast<int>(scopes_.size() - 1);
    }

    bool startsQuery(std::size_t i, std::size_t e) const
    {
        return i < e && (t_[i].isWord("SELECT") || t_[i].isWord("WITH"));
    }

    // Tokens [b, e) in scope s; a parenthesis that holds a query opens the query's own scope.
    void region(std::size_t b, std::size_t e, int s)
    {
        for (std::size_t i = b; i < e; ++i) {
            scopeAt_[i - b_] = s;
            if (!t_[i].isOp("("))
                continue;
            const std::size_t close = detail::matchParen(t_, i, e);
            if (startsQuery(i + 1, close))
                query(i + 1, close, s);
            else
                region(i + 1, close, s);
            scopeAt_[close - b_] = s;
            i = close;
        }
    }

    // The table a name chain [i, j) names, with its alias at j (if any), into scope s; the end
    // of the reference.
    std::size_t table(std::size_t i, std::size_t e, Scope& s)
    {
        if (i >= e)
            return i;
        if (t_[i].isOp("(")) {
            const std::size_t close = detail::matchParen(t_, i, e);
            std::size_t a = close + 1;
            if (a < e && t_[a].isWord("AS"))
                ++a;
            if (a < e && detail::isNameTok(t_[a]) && !detail::isReserved(t_[a])) {
                s.qualifiers.insert(t_[a].text);
                ++a;
            }
            auto names = outputNames(i + 1, close);
            s.names.insert(s.names.end(), names.begin(), names.end());
            return a;
        }
        if (!detail::isNameTok(t_[i]))
            return i + 1;
        const std::size_t j = detail::chainEnd(t_, i, e);
        const std::string& name = t_[j - 1].text;
        if (j == i + 1) {
            if (auto w = withQueries_.find(name); w != withQueries_.end())
                s.names.insert(s.names.end(), w->second.begin(), w->second.end());
        }
        if (const detail::ObjectDef* o = dict_.find(j == i + 3 ? t_[i].text : dict_.defaultSchema, name))
            s.tables.push_back(o);
        s.qualifiers.insert(name);
        std::size_t a = j;
        if (a < e && t_[a].isWord("AS"))
            ++a;
        if (a < e && detail::isNameTok(t_[a]) && !detail::isReserved(t_[a]) && !t_[a].isWord("SET") &&
            !t_[a].isWord("WHERE")) {
            s.qualifiers.insert(t_[a].text);
            ++a;
        }
        return a;
    }

    // The tables of the top-level FROM clauses of query [b, e) (each branch of a compound) into s.
    void fromClauses(std::size_t b, std::size_t e, Scope& s)
    {
        static const char* const kEnds[] = {"WHERE",     "GROUP",  "HAVING",  "ORDER", "UNION", "MINUS",
                                            "INTERSECT", "EXCEPT", "CONNECT", "START", "FOR",   "MODEL"};
        for (std::size_t i = b; i < e; ++i) {
            if (t_[i].isOp("(")) {
                i = detail::matchParen(t_, i, e);
                continue;
            }
            if (!t_[i].isWord("FROM"))
                continue;
            std::size_t k = i + 1;
            bool item = true; // the next token starts a FROM item
            while (k < e &&
                   std::none_of(std::begin(kEnds), std::end(kEnds), [&](const char* w) { return t_[k].isWord(w); })) {
                if (item) {
                    k = table(k, e, s);
                    item = false;
                    continue;
                }
                if (t_[k].isOp(",") || t_[k].isWord("JOIN"))
                    item = true;
                if (t_[k].isOp("("))
                    k = detail::matchParen(t_, k, e);
                ++k;
            }
            i = k - 1;
        }
    }

    // The names of the columns query [b, e) gives: its first branch's select list.
    std::vector<std::string> outputNames(std::size_t b, std::size_t e)
    {
        std::vector<std::string> out;
        std::size_t s = detail::findTop(t_, b, e, {"SELECT"});
        if (s >= e)
            return out;
        ++s;
        if (s < e && (t_[s].isWord("DISTINCT") || t_[s].isWord("UNIQUE") || t_[s].isWord("ALL")))
            ++s;
        const std::size_t from = detail::findTop(t_, s, e, {"FROM"});
        for (auto [ib, ie] : detail::splitTop(t_, s, from, ",")) {
            if (ie <= ib)
                continue;
            if (t_[ie - 1].isOp("*")) {
                Scope all;
                fromClauses(from, e, all);
                for (const detail::ObjectDef* o : all.tables)
                    for (int id : o->columns)
                        out.push_back(dict_.columns[static_cast<std::size_t>(id)].name);
                out.insert(out.end(), all.names.begin(), all.names.end());
            } else if (detail::isNameTok(t_[ie - 1]) && (ie == ib + 1 || !t_[ie - 2].isOp("("))) {
                out.push_back(t_[ie - 1].text);
            }
        }
        return out;
    }

    void query(std::size_t b, std::size_t e, int parent)
    {
        std::size_t start = b;
        if (t_[b].isWord("WITH")) {
            // WITH name [(columns)] AS (query), ...: each query sees the scopes around the statement
            std::size_t i = b + 1;
            while (i < e && detail::isNameTok(t_[i])) {
                const std::string name = t_[i].text;
                std::size_t k = i + 1;
                std::vector<std::string> columns;
                if (k < e && t_[k].isOp("(")) {
                    const std::size_t close = detail::matchParen(t_, k, e);
                    for (std::size_t c = k + 1; c < close; ++c)
                        if (detail::isNameTok(t_[c]))
                            columns.push_back(t_[c].text);
                    region(k, close + 1, parent);
                    k = close + 1;
                }
                if (k + 1 >= e || !t_[k].isWord("AS") || !t_[k + 1].isOp("("))
                    break;
                const std::size_t close = detail::matchParen(t_, k + 1, e);
                query(k + 2, close, parent);
                for (std::size_t c = i; c <= k + 1; ++c)
                    scopeAt_[c - b_] = parent;
                scopeAt_[close - b_] = parent;
                withQueries_[name] = columns.empty() ? outputNames(k + 2, close) : columns;
                i = close + 1;
                if (i < e && t_[i].isOp(","))
                    scopeAt_[i++ - b_] = parent;
            }
            for (std::size_t c = b; c < i; ++c)
                if (scopeAt_[c - b_] < 0)
                    scopeAt_[c - b_] = parent;
            start = i;
        }
        const int s = open(parent);
        Scope own;
        fromClauses(start, e, own);
        own.parent = parent;
        scopes_[static_cast<std::size_t>(s)] = std::move(own);
        region(start, e, s);
    }

    void statement(std::size_t b, std::size_t e)
    {
        if (b >= e)
            return;
        const Token& f = t_[b];
        if (startsQuery(b, e)) {
            query(b, e, -1);
            return;
        }
        const int s = open(-1);
        Scope own;
        if (f.isWord("UPDATE")) {
            table(b + 1, e, own);
        } else if (f.isWord("DELETE")) {
            table(b + 1 < e && t_[b + 1].isWord("FROM") ? b + 2 : b + 1, e, own);
        } else if (f.isWord("MERGE")) {
            const std::size_t into = detail::findTop(t_, b, e, {"INTO"}), u = detail::findTop(t_, b, e, {"USING"});
            table(into + 1, e, own);
            table(u + 1, e, own);
        } else if (f.isWord("INSERT")) {
            // INSERT INTO target [alias] [(columns)] VALUES (...) | query [RETURNING ...]: the
            // target's columns are in scope in the column list and the RETURNING clause alone
            const std::size_t into = b + 1 < e && t_[b + 1].isWord("INTO") ? b + 2 : b + 1;
            std::size_t k = table(into, e, own);
            own.parent = -1;
            scopes_[static_cast<std::size_t>(s)] = std::move(own);
            for (std::size_t i = b; i < std::min(k, e); ++i)
                scopeAt_[i - b_] = -1;
            if (k < e && t_[k].isOp("(") && !startsQuery(k + 1, e)) {
                const std::size_t close = detail::matchParen(t_, k, e);
                for (std::size_t i = k; i <= close; ++i)
                    scopeAt_[i - b_] = s;
                k = close + 1;
            }
            const std::size_t ret = detail::findTop(t_, k, e, {"RETURNING", "RETURN"});
            if (startsQuery(k, ret))
                query(k, ret, -1);
            else
                region(k, ret, -1);
            region(ret, e, s);
            return;
        }
        own.parent = -1;
        scopes_[static_cast<std::size_t>(s)] = std::move(own);
        region(b, e, s);
    }
};

struct LoopExit { }; // EXIT out of the innermost loop

// A number literal that is a whole 64-bit integer; others are left to SQL to evaluate.
bool integerLiteral(const std::string& s, std::int64_t& n)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size();
}

int exceptionCode(const std::string& name)
{
    static const std::map<std::string, int> m = {{"NO_DATA_FOUND", 1403}, {"DUP_VAL_ON_INDEX", 1},
                                                 {"TOO_MANY_ROWS", 1422}, {"ZERO_DIVIDE", 1476},
                                                 {"VALUE_ERROR", 6502},   {"INVALID_NUMBER", 1722}};
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

// Drops the last element of a stack when the scope that pushed it ends, however it ends.
template <class Stack> struct PopBack {
    Stack& s;
    ~PopBack() { s.pop_back(); }
};
template <class Stack> PopBack(Stack&) -> PopBack<Stack>;

struct Runner {
    Connection::Impl& c;
    const Tokens& t;
    Binds& binds;
    std::vector<std::map<std::string, Value>> scopes;
    std::vector<std::map<std::string, int>> charLocals; // per block: n of its CHAR(n) locals, 0 of others
    std::vector<std::map<std::string, std::pair<std::size_t, std::size_t>>> cursors;
    std::vector<std::exception_ptr> handling;

    Value* local(const std::string& name)
    {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end())
                return &f->second;
        }
        return nullptr;
    }

    // A value assigned to a local: blank-padded to n for a CHAR(n) one.
    Value assigned(const std::string& name, Value v) const
    {
        for (auto it = charLocals.rbegin(); it != charLocals.rend(); ++it) {
            auto f = it->find(name);
            if (f == it->end())
                continue;
            if (f->second == 0 || v.kind() != Value::Kind::Text)
                return v;
            std::string s = v.asText();
            const auto chars = std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
            if (chars < f->second)
                s.append(static_cast<std::size_t>(f->second - chars), ' ');
            return Value(s);
        }
        return v;
    }

    // Tokens [b, e) with locals turned into binds; a quoted name is a local too ("V" is V). In an
    // SQL statement (names given) a name that is a column there stays the column.
    Tokens withLocals(std::size_t b, std::size_t e, std::map<std::string, Value>& extra,
                      const NameScopes* names = nullptr)
    {
        // The bind a local becomes, named by its name's bytes in hex: the statement's text gives
        // bind names upper-case and a quoted name may be lower-case or hold blanks ("v" is not V).
        const auto bindOf = [](const std::string& name) {
            static const char digits[] = "0123456789ABCDEF";
            std::string n = "ZL_";
            for (unsigned char ch : name) {
                n += digits[ch >> 4];
                n += digits[ch & 15];
            }
            return n;
        };
        Tokens r;
        for (std::size_t i = b; i < e; ++i) {
            const Token& k = t[i];
            if (detail::isNameTok(k) && i + 2 < e && t[i + 1].isOp(".") && detail::isNameTok(t[i + 2]) &&
                !(i > b && t[i - 1].isOp(".")) && !(names && names->qualifier(i)))
                if (Value* v = local(k.text + "." + t[i + 2].text)) {
                    std::string n = bindOf(k.text) + "_" + bindOf(t[i + 2].text).substr(3);
                    extra[n] = *v;
                    r.push_back(Token {Tok::Bind, n, {}});
                    i += 2;
                    continue;
                }
            bool dotted = (i > b && t[i - 1].isOp(".")) || (i + 1 < e && t[i + 1].isOp("."));
            if (detail::isNameTok(k) && !dotted && !(i + 1 < e && t[i + 1].isOp("(")) && !(names && names->column(i)))
                if (Value* v = local(k.text)) {
                    std::string n = bindOf(k.text);
                    extra[n] = *v;
                    r.push_back(Token {Tok::Bind, n, {}});
                    continue;
                }
            r.push_back(k);
        }
        return r;
    }

    Statement prepared(const Tokens& q, const std::map<std::string, Value>& extra)
    {
        Statement st = c.self->prepare(detail::dialectText(q, 0, q.size()));
        for (auto& n : st.parameterNames()) {
            auto x = extra.find(n);
            if (x != extra.end()) {
                st.bind(n, x->second);
                continue;
            }
            st.bind(n, bound(n));
        }
        return st;
    }

    // The value of a bind the block reads: given by the caller or written by the block before.
    const Value& bound(const std::string& name) const
    {
        auto it = binds.find(name);
        if (it == binds.end())
            throw notAllVariablesBound(name);
        return it->second;
    }

    // outArgs: the expressions are a routine's arguments, where a bind never given is NULL (the
    // routine may write it, an OUT parameter).
    std::vector<Value> evaluate(const std::vector<std::pair<std::size_t, std::size_t>>& exprs, bool outArgs = false)
    {
        std::vector<Value> out(exprs.size());
        std::vector<std::size_t> pending;
        for (std::size_t k = 0; k < exprs.size(); ++k) {
            auto [b, e] = exprs[k];
            if (e == b + 1 && t[b].kind == Tok::Bind) {
                out[k] = outArgs && !binds.count(t[b].text) ? Value() : bound(t[b].text);
            } else if (std::int64_t n; e == b + 1 && t[b].kind == Tok::Number && integerLiteral(t[b].text, n)) {
                out[k] = Value(n);
            } else if (e == b + 1 && t[b].kind == Tok::String) {
                out[k] = Value(t[b].text);
            } else if (e == b + 1 && detail::isNameTok(t[b]) && local(t[b].text)) {
                out[k] = *local(t[b].text);
            } else {
                pending.push_back(k);
            }
        }
        if (pending.empty())
            return out;
        Tokens q {Token {Tok::Ident, "SELECT", "SELECT"}};
        std::map<std::string, Value> extra;
        for (std::size_t n = 0; n < pending.size(); ++n) {
            if (n)
                q.push_back(Token {Tok::Op, ",", {}});
            auto [b, e] = exprs[pending[n]];
            Tokens x = withLocals(b, e, extra);
            q.push_back(Token {Tok::Op, "(", {}});
            q.insert(q.end(), x.begin(), x.end());
            q.push_back(Token {Tok::Op, ")", {}});
        }
        q.push_back(Token {Tok::Ident, "FROM", "FROM"});
        q.push_back(Token {Tok::Ident, "DUAL", "DUAL"});
        Statement st = prepared(q, extra);
        st.step();
        for (std::size_t n = 0; n < pending.size(); ++n)
            out[pending[n]] = st.value(static_cast<int>(n));
        return out;
    }

    bool condition(std::size_t b, std::size_t e)
    {
        Tokens q {Token {Tok::Ident, "SELECT", "SELECT"}, Token {Tok::Ident, "CASE", "CASE"},
                  Token {Tok::Ident, "WHEN", "WHEN"}};
        std::map<std::string, Value> extra;
        Tokens x = withLocals(b, e, extra);
        q.insert(q.end(), x.begin(), x.end());
        for (auto w : {"THEN", "1", "ELSE", "0", "END", "FROM", "DUAL"})
            q.push_back(std::isdigit(static_cast<unsigned char>(w[0])) ? Token {Tok::Number, w, {}}
                                                                       : Token {Tok::Ident, w, w});
        Statement st = prepared(q, extra);
        return st.step() && st.value(0).asInteger() == 1;
    }

    void assign(const Tokens& target, std::size_t tb, std::size_t te, const Value& v)
    {
        if (te == tb + 1 && target[tb].kind == Tok::Bind) {
            binds[target[tb].text] = v;
            return;
        }
        std::string name;
        for (std::size_t i = tb; i < te; ++i)
            name += target[i].kind == Tok::Op ? "." : target[i].text;
        if (te == tb + 1) {
            if (Value* l = local(name)) {
                *l = assigned(name, v);
                return;
            }
        }
        if (te - tb == 3 && !c.dict.schemas.count(target[tb].text))
            name = c.dict.defaultSchema + "." + name;
        c.self->setPackageVariable(name, v);
    }

    void call(const Node& n)
    {
        std::size_t i = n.b;
        std::size_t j = i + 1;
        while (j + 1 < n.e && t[j].isOp("."))
            j += 2;
        std::string name;
        for (std::size_t k = i; k < j; ++k)
            name += t[k].kind == Tok::Op ? "." : t[k].text;
        std::vector<std::pair<std::size_t, std::size_t>> args;
        std::vector<std::string> argNames;
        if (j < n.e && t[j].isOp("(")) {
            std::size_t m = detail::matchParen(t, j, n.e);
            for (auto [s, k] : detail::splitTop(t, j + 1, m, ",")) {
                if (k <= s)
                    continue;
                if (k > s + 2 && t[s + 1].isOp("=>")) {
                    argNames.push_back(t[s].text);
                    args.push_back({s + 2, k});
                } else {
                    argNames.emplace_back();
                    args.push_back({s, k});
                }
            }
        }
        if (name == "RAISE_APPLICATION_ERROR") {
            auto v = evaluate(args);
            if (v.empty())
                throw DatabaseError(
                    6550, "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
            std::int64_t number = v[0].asInteger();
            if (number < -20999 || number > -20000)
                throw DatabaseError(21000,
                                    "error number argument to raise_application_error of " + std::to_string(number) +
                                        " is out of range");
            throw RoutineError(static_cast<int>(-number), v.size() > 1 ? v[1].asText() : std::string());
        }
        if (name == "DBMS_OUTPUT.PUT_LINE" || name == "NULL")
            return;
        const Routine* r = Catalog::global().find(name);
        if (!r)
            r = Catalog::global().find(c.dict.defaultSchema + "." + name);
        if (!r)
            throw DatabaseError(6550, "PLS-00201: identifier '" + name + "' must be declared");
        auto values = evaluate(args, true);
        RoutineCall rc {*c.self, {}};
        rc.args.resize(std::max(r->parameters.size(), values.size()));
        std::vector<std::size_t> slot(values.size());
        std::size_t pos = 0;
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (argNames[k].empty()) {
                slot[k] = pos;
                rc.args[pos++] = values[k];
                continue;
            }
            auto it = std::find(r->parameters.begin(), r->parameters.end(), argNames[k]);
            if (it == r->parameters.end())
                throw DatabaseError(6550,
                                    "PLS-00306: wrong number or types of arguments in call to '" +
                                        name.substr(name.rfind('.') + 1) + "'");
            slot[k] = static_cast<std::size_t>(it - r->parameters.begin());
            rc.args[slot[k]] = values[k];
        }
        r->body(rc);
        // OUT parameters: what the routine left in an argument reaches the bind or variable passed there
        for (std::size_t k = 0; k < values.size(); ++k) {
            const Value& now = rc.args[slot[k]];
            if (now == values[k])
                continue;
            auto [b, e] = args[k];
            if (e == b + 1 && t[b].kind == Tok::Bind)
                binds[t[b].text] = now;
            else if (e == b + 1 && detail::isNameTok(t[b]) && local(t[b].text))
                *local(t[b].text) = assigned(t[b].text, now);
        }
    }

    void sql(const Node& n)
    {
        // SELECT ... INTO targets FROM ...
        if (t[n.b].isWord("SELECT")) {
            std::size_t into = detail::findTop(t, n.b, n.e, {"INTO"});
            std::size_t from = into < n.e ? detail::findTop(t, into + 1, n.e, {"FROM"}) : n.e;
            if (into != n.e) {
                std::map<std::string, Value> extra;
                const NameScopes names(t, n.b, n.e, c.dict);
                Tokens q = withLocals(n.b, into, extra, &names);
                Tokens rest = withLocals(from, n.e, extra, &names);
                q.insert(q.end(), rest.begin(), rest.end());
                Statement st = prepared(q, extra);
                if (!st.step())
                    throw DatabaseError(1403, "no data found");
                std::vector<Value> vals;
                for (int k = 0; k < st.columnCount(); ++k)
                    vals.push_back(st.value(k));
                if (st.step())
                    throw DatabaseError(1422, "exact fetch returns more than requested number of rows");
                std::size_t k = into + 1, v = 0;
                while (k < from) {
                    std::size_t e = k;
                    while (e < from && !t[e].isOp(","))
                        ++e;
                    if (v < vals.size())
                        assign(t, k, e, vals[v++]);
                    k = e + 1;
                }
                return;
            }
        }
        // RETURNING ... INTO targets: each is a bind or a variable of the block, never a column
        const std::size_t ret = detail::findTop(t, n.b, n.e, {"RETURNING", "RETURN"});
        const std::size_t into = ret < n.e ? detail::findTop(t, ret, n.e, {"INTO"}) : n.e;
        const std::size_t targets = std::min(into + 1, n.e);
        std::map<std::string, Value> extra;
        const NameScopes names(t, n.b, n.e, c.dict);
        Tokens q = withLocals(n.b, targets, extra, &names);
        Tokens rest = withLocals(targets, n.e, extra);
        q.insert(q.end(), rest.begin(), rest.end());
        Statement st = prepared(q, extra);
        st.execute();
        // each target takes what the statement returned, NULL among its values
        for (auto [tb, te] : detail::splitTop(t, targets, n.e, ",")) {
            std::map<std::string, Value> local;
            const Tokens target = withLocals(tb, te, local);
            if (target.size() == 1 && target[0].kind == Tok::Bind)
                assign(t, tb, te, st.returned(target[0].text));
        }
    }

    void run(const std::vector<Node>& body)
    {
        for (auto& n : body)
            one(n);
    }

    void one(const Node& n)
    {
        switch (n.kind) {
        case Node::Kind::Null:
            return;
        case Node::Kind::Commit:
            c.commitWork();
            return;
        case Node::Kind::Rollback:
            c.rollbackWork();
            return;
        case Node::Kind::Raise:
            if (n.e > n.b + 1) {
                int code = exceptionCode(t[n.b + 1].text);
                throw DatabaseError(code < 0 ? 6510 : code,
                                    code < 0 ? "PL/SQL: unhandled user-defined exception" : t[n.b + 1].text);
            }
            if (handling.empty())
                throw DatabaseError(
                    6550, "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
            std::rethrow_exception(handling.back());
        case Node::Kind::Assign: {
            std::size_t a = n.b;
            while (a < n.e && !t[a].isOp(":="))
                ++a;
            auto v = evaluate({{a + 1, n.e}});
            assign(t, n.b, a, v[0]);
            return;
        }
        case Node::Kind::Call:
            call(n);
            return;
        case Node::Kind::Sql:
            sql(n);
            return;
        case Node::Kind::If:
            for (auto& [cond, body] : n.branches)
                if (condition(cond.first, cond.second)) {
                    run(body);
                    return;
                }
            if (n.hasElse)
                run(n.elseBody);
            return;
        case Node::Kind::Exit:
            if (n.low.second <= n.low.first || condition(n.low.first, n.low.second))
                throw LoopExit {};
            return;
        case Node::Kind::While:
        case Node::Kind::Loop:
            try {
                while (n.kind == Node::Kind::Loop || condition(n.low.first, n.low.second)) {
                    c.checkCancel();
                    run(n.body);
                }
            } catch (const LoopExit&) {
            }
            return;
        case Node::Kind::For: {
            // one pass of the body with the loop's scope on top; false after EXIT
            auto pass = [&](std::map<std::string, Value> row) {
                c.checkCancel();
                scopes.push_back(std::move(row));
                PopBack popScope {scopes};
                try {
                    run(n.body);
                } catch (const LoopExit&) {
                    return false;
                }
                return true;
            };
            if (n.query.second <= n.query.first && n.cursor.empty()) {
                // a range, counted without building it (and without stepping past the high end)
                auto v = evaluate({n.low, n.high});
                std::int64_t low = v[0].asInteger(), high = v[1].asInteger();
                for (std::int64_t k = low; k <= high; ++k)
                    if (!pass({{n.var, Value(k)}}) || k == high)
                        break;
                return;
            }
            std::vector<std::map<std::string, Value>> rows;
            std::pair<std::size_t, std::size_t> query = n.query;
            if (!n.cursor.empty()) {
                bool found = false;
                for (auto it = cursors.rbegin(); it != cursors.rend() && !found; ++it) {
                    auto f = it->find(n.cursor);
                    if (f != it->end()) {
                        query = f->second;
                        found = true;
                    }
                }
                if (!found)
                    throw DatabaseError(6550, "PLS-00201: identifier '" + n.cursor + "' must be declared");
            }
            if (query.second > query.first) {
                std::map<std::string, Value> extra;
                const NameScopes names(t, query.first, query.second, c.dict);
                Tokens q = withLocals(query.first, query.second, extra, &names);
                Statement st = prepared(q, extra);
                while (st.step()) {
                    std::map<std::string, Value> row;
                    for (int k = 0; k < st.columnCount(); ++k)
                        row[n.var + "." + detail::upperAscii(st.columnName(k))] = st.value(k);
                    rows.push_back(std::move(row));
                }
            }
            for (auto& row : rows)
                if (!pass(std::move(row)))
                    break;
            return;
        }
        case Node::Kind::Block: {
            scopes.emplace_back();
            PopBack popScope {scopes};
            cursors.emplace_back();
            PopBack popCursors {cursors};
            charLocals.emplace_back();
            PopBack popChars {charLocals};
            for (auto& [name, range] : n.cursors)
                cursors.back()[name] = range;
            for (std::size_t k = 0; k < n.decls.size(); ++k) {
                const auto& [name, range] = n.decls[k];
                Value v;
                if (range.second > range.first)
                    v = evaluate({range})[0];
                charLocals.back()[name] = n.declChars[k];
                scopes.back()[name] = assigned(name, v);
            }
            try {
                run(n.body);
            } catch (const std::exception& e) {
                const DatabaseError* de = dynamic_cast<const DatabaseError*>(&e);
                const std::vector<Node>* handler = nullptr;
                for (auto& [names, hb] : n.handlers) {
                    for (auto& nm : names)
                        if (nm == "OTHERS" || (de && exceptionCode(nm) == de->code())) {
                            handler = &hb;
                            break;
                        }
                    if (handler)
                        break;
                }
                if (!handler)
                    throw;
                handling.push_back(std::current_exception());
                PopBack popHandling {handling};
                run(*handler);
            }
            return;
        }
        }
    }
};

} // namespace

void Connection::Impl::runBlock(const Tokens& t, Binds& binds)
{
    Parser p {t};
    std::size_t i = 0;
    Node root = p.block(i);
    while (i < t.size() && (t[i].isOp(";") || t[i].isOp("/")))
        ++i;
    if (i < t.size())
        unexpected(t, i);
    bool outer = blockDepth == 0;
    bool savepoint = explicitTxn;
    if (outer)
        exec(db, savepoint ? "SAVEPOINT ZBLK" : "BEGIN IMMEDIATE");
    ++blockDepth;
    Runner r {*this, t, binds, {}, {}, {}, {}};
    try {
        try {
            r.one(root);
        } catch (const LoopExit&) {
            throw DatabaseError(6550, "PLS-00376: illegal EXIT statement; it must appear inside a loop");
        }
    } catch (...) {
        --blockDepth;
        if (outer) {
            try {
                if (savepoint) {
                    exec(db, "ROLLBACK TO ZBLK");
                    exec(db, "RELEASE ZBLK");
                } else
                    exec(db, "ROLLBACK");
            } catch (...) {
            }
        }
        throw;
    }
    --blockDepth;
    if (outer)
        exec(db, savepoint ? "RELEASE ZBLK" : "COMMIT");
}

} // namespace platform::db
