// The interpreter of anonymous blocks: nested blocks, IF, routine calls (positional and "=>"
// arguments, with or without parentheses), assignments to package variables, DML with binds,
// SELECT ... INTO, COMMIT/ROLLBACK, exception handlers and RAISE.
#include "platform/db/engine/Session.h"
#include <algorithm>
#include <charconv>
#include <map>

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

    // Tokens [b, e) with locals turned into binds; a quoted name is a local too ("V" is V).
    Tokens withLocals(std::size_t b, std::size_t e, std::map<std::string, Value>& extra)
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
                !(i > b && t[i - 1].isOp(".")))
                if (Value* v = local(k.text + "." + t[i + 2].text)) {
                    std::string n = bindOf(k.text) + "_" + bindOf(t[i + 2].text).substr(3);
                    extra[n] = *v;
                    r.push_back(Token {Tok::Bind, n, {}});
                    i += 2;
                    continue;
                }
            bool dotted = (i > b && t[i - 1].isOp(".")) || (i + 1 < e && t[i + 1].isOp("."));
            if (detail::isNameTok(k) && !dotted && !(i + 1 < e && t[i + 1].isOp("(")))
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
                *l = v;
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
                *local(t[b].text) = now;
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
                Tokens q = withLocals(n.b, into, extra);
                Tokens rest = withLocals(from, n.e, extra);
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
        std::map<std::string, Value> extra;
        Tokens q = withLocals(n.b, n.e, extra);
        Statement st = prepared(q, extra);
        st.execute();
        for (auto& name : st.parameterNames()) {
            Value r = st.returned(name);
            if (!r.isNull())
                binds[name] = r;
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
                Tokens q = withLocals(query.first, query.second, extra);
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
            for (auto& [name, range] : n.cursors)
                cursors.back()[name] = range;
            for (auto& [name, range] : n.decls) {
                Value v;
                if (range.second > range.first)
                    v = evaluate({range})[0];
                scopes.back()[name] = v;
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
    Runner r {*this, t, binds, {}, {}, {}};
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
