#include "platform/db/engine/Translator.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Limits.h"
#include "platform/db/engine/TranslatorPasses.h"
#include <algorithm>

namespace platform::db::detail {

const ObjectDef* Dictionary::find(const std::string& owner, const std::string& name) const
{
    auto it = objects.find(owner + "." + name);
    return it == objects.end() ? nullptr : &it->second;
}

const ColumnDef* Dictionary::column(const ObjectDef& object, const std::string& name) const
{
    for (int id : object.columns)
        if (columns[static_cast<std::size_t>(id)].name == name)
            return &columns[static_cast<std::size_t>(id)];
    return nullptr;
}

std::string mappedName(const std::string& owner, const std::string& name) { return owner + "__" + name; }

std::string quoteIdent(const std::string& s)
{
    std::string r = "\"";
    for (char c : s) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

bool engineName(std::string_view name)
{
    const std::string u = upperAscii(name);
    return u == "DUAL" || u == "ALL_USERS" || u == "ALL_TAB_COLUMNS" || u.rfind("SYS__", 0) == 0 ||
        u.rfind("SQLITE_", 0) == 0 || u.rfind("PRAGMA_", 0) == 0;
}

namespace {

using K = Translation::Kind;

Translation::Kind classify(const Tokens& t)
{
    if (t.empty())
        return K::NoOp;
    const Token& f = t[0];
    if (f.isWord("SELECT") || f.isWord("WITH") || f.isOp("("))
        return K::Query;
    if (f.isWord("INSERT") || f.isWord("UPDATE") || f.isWord("DELETE"))
        return K::Dml;
    if (f.isWord("BEGIN") || f.isWord("DECLARE"))
        return K::Block;
    if (f.isWord("ALTER") && t.size() > 1 && t[1].isWord("SESSION"))
        return K::NoOp;
    if (f.isWord("CREATE") || f.isWord("DROP") || f.isWord("ALTER") || f.isWord("TRUNCATE"))
        return K::Ddl;
    if (f.isWord("COMMIT"))
        return K::Commit;
    if (f.isWord("ROLLBACK"))
        return K::Rollback;
    if (f.isWord("SET") || (f.isWord("ALTER") && t.size() > 1 && t[1].isWord("SESSION")))
        return K::NoOp; // SET ROLE ... IDENTIFIED BY ...: nothing to do, nothing kept
    throw DatabaseError(900, "invalid SQL statement");
}

// Whether the first operand of tokens [b, e) is a date.
bool startsWithDate(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict)
{
    const Token& f = t[b];
    if (f.kind == Tok::Ident) {
        if (f.text == "SYSDATE" || f.text == "SYSTIMESTAMP" || f.text == "CURRENT_DATE")
            return true;
        bool call = b + 1 < e && t[b + 1].isOp("(");
        if (call &&
            (f.text == "TO_DATE" || f.text == "ADD_MONTHS" || f.text == "LAST_DAY" || f.text == "NEXT_DAY" ||
             f.text == "ZSYSDATE"))
            return true;
        if (call &&
            (f.text == "TRUNC" || f.text == "ROUND" || f.text == "NVL" || f.text == "COALESCE" || f.text == "MAX" ||
             f.text == "MIN" || f.text == "GREATEST" || f.text == "LEAST" || f.text == "DECODE")) {
            std::size_t m = matchParen(t, b + 1, e);
            auto args = splitTop(t, b + 2, m, ",");
            // DECODE gives its results' type (the first one's); NVL the first argument's, or the
            // second's when the first is a bare NULL
            std::size_t k = f.text == "DECODE" ? 2 : 0;
            if ((f.text == "NVL" || f.text == "COALESCE") && args.size() > 1 && args[0].second == args[0].first + 1 &&
                t[args[0].first].isWord("NULL"))
                k = 1;
            return k < args.size() && isDateExpr(t, args[k].first, args[k].second, dict);
        }
        if (!call) {
            std::size_t j = chainEnd(t, b, e);
            const Token& last = t[j - 1];
            if ((last.kind == Tok::Ident || last.kind == Tok::QIdent) && dict.dateColumns.count(last.text))
                return true;
        }
    }
    if (f.kind == Tok::QIdent && !(b + 1 < e && t[b + 1].isOp("("))) {
        const Token& last = t[chainEnd(t, b, e) - 1];
        if ((last.kind == Tok::Ident || last.kind == Tok::QIdent) && dict.dateColumns.count(last.text))
            return true;
    }
    if (f.isOp("(")) {
        std::size_t m = matchParen(t, b, e);
        if (b + 1 < m && t[b + 1].isWord("SELECT")) {
            // a scalar sub-query: its select item, without its alias
            std::size_t from = findTop(t, b + 2, m, {"FROM"});
            auto items = splitTop(t, b + 2, from, ",");
            if (items.size() != 1 || items[0].first >= items[0].second)
                return false;
            auto [ib, ie] = items[0];
            if (ie - ib >= 2 && t[ie - 2].isWord("AS"))
                ie -= 2;
            else if (ie - ib >= 2 &&
                     (t[ie - 1].kind == Tok::QIdent || (t[ie - 1].kind == Tok::Ident && !isReserved(t[ie - 1]))) &&
                     !t[ie - 2].isOp(".") && (t[ie - 2].isOp(")") || isNameTok(t[ie - 2])))
                --ie;
            return isDateExpr(t, ib, ie, dict);
        }
        return isDateExpr(t, b + 1, m, dict);
    }
    if (f.isWord("CASE")) {
        // the first THEN branch
        const Ranges branches = caseBranches(t, b, e);
        return !branches.empty() && isDateExpr(t, branches[0].first, branches[0].second, dict);
    }
    return false;
}

} // namespace

bool isDateExpr(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict)
{
    if (b >= e || !startsWithDate(t, b, e, dict))
        return false;
    // date - date is a number of days (looked for only once the first operand is a date)
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && i > b && t[i].isOp("-")) {
            std::size_t j = i + 1;
            int d2 = 0;
            for (; j < e; ++j) {
                if (t[j].isOp("("))
                    ++d2;
                else if (t[j].isOp(")"))
                    --d2;
                else if (d2 == 0 && (t[j].isOp("-") || t[j].isOp("+")))
                    break;
            }
            if (isDateExpr(t, i + 1, j, dict))
                return false;
        }
    }
    return true;
}

namespace {

// How a statement's parentheses pair up: the ones left open, and whether one closed before any
// opened.
struct Nesting {
    int unclosed = 0;
    bool closedFirst = false;
    int queries = 0; // the deepest sub-query's level (1: a sub-query of the statement)
};

// Refuses nesting past the limit before any pass runs.
Nesting checkNesting(const Tokens& t)
{
    Nesting n;
    int cases = 0, signs = 0;
    std::vector<int> queryParens; // the levels of the parentheses that hold a sub-query
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.isOp("(")) {
            ++n.unclosed;
            if (i + 1 < t.size() && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH"))) {
                queryParens.push_back(n.unclosed);
                n.queries = std::max(n.queries, static_cast<int>(queryParens.size()));
            }
        } else if (k.isOp(")")) {
            if (!queryParens.empty() && queryParens.back() == n.unclosed)
                queryParens.pop_back();
            if (--n.unclosed < 0)
                n.closedFirst = true;
        } else if (k.isWord("CASE"))
            ++cases;
        else if (k.isWord("END") && cases > 0)
            --cases;
        // a run of signs nests too ("- - - 1"), and the passes read it once per sign
        signs = k.isOp("-") || k.isOp("+") ? signs + 1 : 0;
        if (n.unclosed + cases + signs > limits::kMaxNesting)
            throw nestedTooDeeply();
    }
    return n;
}

// Text literals compared with one another compare as the suite's database compares them (both
// are CHAR there): blank-padded, the shorter padded with blanks to the longer's length, so 'abc' =
// 'abc  ' holds. Padding every literal of one comparison to the longest gives each pair that rule:
// the two sides of =, <>, <, ...; the operand of [NOT] IN and its list; [NOT] BETWEEN's three; a
// simple CASE's operand and its WHEN values; DECODE's expression and its search values. A literal
// that is part of a longer operand ('a' || x, '1' + 2) is left alone, and so is every literal of a
// comparison that has any other operand: that one compares as it is.
void padComparedLiterals(Tokens& t)
{
    auto joins = [](const Token& k) {
        return k.isOp("||") || k.isOp("+") || k.isOp("-") || k.isOp("*") || k.isOp("/") || k.isOp("**");
    };
    const std::size_t n = t.size();
    // whether [b, e) is one text literal standing alone (a NULL too, where it only compares)
    auto lone = [&](std::size_t b, std::size_t e, bool orNull = false) {
        if (e != b + 1 || (b > 0 && joins(t[b - 1])) || (e < n && joins(t[e])))
            return false;
        return t[b].kind == Tok::String || (orNull && t[b].isWord("NULL"));
    };
    auto pad = [&](const std::vector<std::size_t>& at) {
        std::size_t width = 0;
        for (std::size_t i : at)
            width = std::max(width, t[i].text.size());
        for (std::size_t i : at)
            if (t[i].kind == Tok::String && !t[i].text.empty())
                t[i].text.resize(width, ' '); // '' is NULL
    };
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (t[i].isWord("CASE") && lone(i + 1, i + 2) && t[i + 2].isWord("WHEN")) {
            // CASE 'x' WHEN 'a' THEN ... WHEN 'b' THEN ... END
            // (one without its END is left for the clause pass to refuse)
            std::vector<std::size_t> at {i + 1};
            int depth = 0;
            bool all = true, ended = false;
            for (std::size_t j = i + 2; j < n && all && !ended; ++j) {
                if (t[j].isOp("(") || t[j].isWord("CASE"))
                    ++depth;
                else if (t[j].isOp(")") || t[j].isWord("END"))
                    ended = --depth < 0;
                else if (depth == 0 && t[j].isWord("WHEN")) {
                    all = j + 2 < n && lone(j + 1, j + 2, true) && t[j + 2].isWord("THEN");
                    at.push_back(j + 1);
                }
            }
            if (all && ended)
                pad(at);
            continue;
        }
        if (t[i].isWord("DECODE") && t[i + 1].isOp("(")) {
            // DECODE('x', 'a', r1, 'b', r2, default): the results are not compared
            auto args = splitTop(t, i + 2, matchParen(t, i + 1, n), ",");
            std::vector<std::size_t> at;
            bool all = args.size() >= 3 && lone(args[0].first, args[0].second);
            for (std::size_t k = 0; all && k < args.size(); k = k == 0 ? 1 : k + 2) {
                if (k > 0 && k + 1 >= args.size())
                    break; // the default
                all = lone(args[k].first, args[k].second, k > 0);
                at.push_back(args[k].first);
            }
            if (all)
                pad(at);
            continue;
        }
        if (!lone(i, i + 1))
            continue;
        std::size_t k = i + 1 + (t[i + 1].isWord("NOT") ? 1 : 0);
        if (k + 1 < n && t[k].isWord("IN") && t[k + 1].isOp("(")) {
            // 'x' [NOT] IN ('a', 'b')
            std::vector<std::size_t> at {i};
            bool all = true;
            for (auto [b, e] : splitTop(t, k + 2, matchParen(t, k + 1, n), ",")) {
                all = all && lone(b, e, true);
                at.push_back(b);
            }
            if (all)
                pad(at);
        } else if (k + 3 < n && t[k].isWord("BETWEEN") && lone(k + 1, k + 2) && t[k + 2].isWord("AND") &&
                   lone(k + 3, k + 4)) {
            pad({i, k + 1, k + 3}); // 'x' [NOT] BETWEEN 'a' AND 'b'
        } else if (t[i + 1].isComparison() && lone(i + 2, i + 3)) {
            pad({i, i + 2});
        }
    }
}

// Functions that number or reach the rows of a window, and have no meaning without one.
bool windowOnly(const std::string& name)
{
    return name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK" || name == "NTILE" || name == "LAG" ||
        name == "LEAD" || name == "FIRST_VALUE" || name == "LAST_VALUE";
}

// Each call of a function of the dialect against the number of arguments it takes, by the name
// the statement wrote: ORA-00909 for a function of one number of them, ORA-00938 or ORA-00939 for
// one of several; a window function without its window is ORA-30484. A routine of the catalog
// with that name is the routine's to check.
void checkCalls(const Tokens& t, const Dictionary& dict, const Catalog& catalog)
{
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // a name after a dot or INTO is of a routine or a table (INSERT INTO LOG (...))
        if (t[i].kind != Tok::Ident || !t[i + 1].isOp("(") ||
            (i > 0 && (t[i - 1].isOp(".") || t[i - 1].isWord("INTO"))))
            continue;
        const FunctionArity* a = functionArity(t[i].text);
        if (!a || catalog.find(dict.defaultSchema + "." + t[i].text))
            continue;
        std::size_t m = matchParen(t, i + 1, t.size());
        const int n = m == i + 2 ? 0 : static_cast<int>(splitTop(t, i + 2, m, ",").size());
        if (n >= a->min && (a->max == FunctionArity::kAny || n <= a->max)) {
            if (windowOnly(t[i].text) && !(m + 1 < t.size() && t[m + 1].isWord("OVER")))
                throw DatabaseError(30484, "this function needs an OVER clause");
            continue;
        }
        if (a->min == a->max)
            throw DatabaseError(909, "invalid number of arguments");
        throw n < a->min ? DatabaseError(938, "not enough arguments for function")
                         : DatabaseError(939, "too many arguments for function");
    }
}

} // namespace

Translation translateTokens(Tokens tokens, const Dictionary& dict, const Catalog& catalog)
{
    const Nesting nesting = checkNesting(tokens);
    Translation tr;
    tr.kind = classify(tokens);
    if (tr.kind == K::Block || tr.kind == K::Ddl) {
        tr.tokens = std::move(tokens);
        return tr;
    }
    if (tr.kind == K::NoOp || tr.kind == K::Commit || tr.kind == K::Rollback)
        return tr;
    // a parenthesis closed before it opened ends the statement there; one left open, wherever it
    // is, is missing its close: the passes read every range as balanced
    tr.subqueryLevels = nesting.queries;
    if (nesting.closedFirst)
        throw notProperlyEnded();
    if (nesting.unclosed > 0)
        throw DatabaseError(907, "missing right parenthesis");
    // UPDATE DUAL SET DUMMY = DUMMY: the update objects' no-op, one row as the suite's database says
    if (tokens.size() >= 2 && tokens[0].isWord("UPDATE") &&
        (tokens[1].isWord("DUAL") || (tokens.size() > 3 && tokens[2].isOp(".") && tokens[3].isWord("DUAL")))) {
        tr.kind = K::NoOp;
        tr.fixedRows = 1;
        return tr;
    }
    for (auto& k : tokens) {
        if (k.isOp(";"))
            throw invalidCharacter();
        // the engine's own tables (users and their password hashes, the dictionary) are not reachable
        if ((k.kind == Tok::Ident || k.kind == Tok::QIdent) && upperAscii(k.text).rfind("SYS__", 0) == 0)
            throw DatabaseError(942, "table or view does not exist");
    }
    checkCalls(tokens, dict, catalog);
    padComparedLiterals(tokens);
    Tokens c = concatPass(tokens, dict);
    Structured st = structureClauses(c, tr.kind, dict, catalog);
    tr.hints = std::move(st.hints);
    tr.returningInto = std::move(st.returningInto);
    if (st.target && st.target->storage == 'A')
        tr.autonomous = true;
    emitSqlite(blankPaddingPass(std::move(st.tokens), dict), dict, catalog, tr);
    return tr;
}

Translation translate(std::string_view sql, const Dictionary& dict, const Catalog& catalog)
{
    Tokens t = tokenize(sql);
    while (!t.empty() && t.back().isOp(";") && !(t[0].isWord("BEGIN") || t[0].isWord("DECLARE")))
        t.pop_back();
    return translateTokens(std::move(t), dict, catalog);
}

} // namespace platform::db::detail
