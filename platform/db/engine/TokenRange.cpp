#include "platform/db/engine/TokenRange.h"
#include "platform/db/engine/Errors.h"
#include <set>

namespace platform::db::detail {

std::size_t matchParen(const Tokens& t, std::size_t open, std::size_t e)
{
    int depth = 0;
    for (std::size_t i = open; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")") && --depth == 0)
            return i;
    }
    throw DatabaseError(907, "missing right parenthesis");
}

std::size_t caseEnd(const Tokens& t, std::size_t i, std::size_t e)
{
    int depth = 0;
    for (std::size_t j = i; j < e; ++j) {
        if (t[j].isWord("CASE"))
            ++depth;
        else if (t[j].isWord("END") && --depth == 0)
            return j;
    }
    throw DatabaseError(905, "missing keyword");
}

namespace {

const std::set<std::string>& reserved()
{
    static const std::set<std::string> r = {
        "SELECT",  "FROM",   "WHERE",     "GROUP",  "HAVING", "ORDER",   "BY",      "UNION",     "INTERSECT", "MINUS",
        "EXCEPT",  "ALL",    "DISTINCT",  "AND",    "OR",     "NOT",     "NULL",    "IS",        "IN",        "LIKE",
        "BETWEEN", "CASE",   "WHEN",      "THEN",   "ELSE",   "END",     "AS",      "ON",        "JOIN",      "LEFT",
        "RIGHT",   "INNER",  "OUTER",     "FULL",   "CROSS",  "NATURAL", "ASC",     "DESC",      "NULLS",     "FIRST",
        "LAST",    "EXISTS", "SET",       "VALUES", "INTO",   "FOR",     "USING",   "RETURNING", "RETURN",    "LIMIT",
        "WITH",    "OVER",   "PARTITION", "PRIOR",  "ESCAPE", "START",   "CONNECT", "WITHIN",    "KEEP",      "SYSDATE",
        "USER",    "UID",    "ROWNUM",    "LEVEL"};
    return r;
}

} // namespace

bool isReserved(const Token& t) { return t.kind == Tok::Ident && reserved().count(t.text); }
bool isNameTok(const Token& t) { return t.kind == Tok::Ident || t.kind == Tok::QIdent; }

std::size_t chainEnd(const Tokens& t, std::size_t i, std::size_t e)
{
    std::size_t j = i + 1;
    while (j + 1 < e + 1 && j < e && t[j].isOp(".") && j + 1 < e && (isNameTok(t[j + 1]) || t[j + 1].isOp("*")))
        j += 2;
    return j;
}

std::size_t primaryEnd(const Tokens& t, std::size_t i, std::size_t e)
{
    while (i < e && (t[i].isOp("-") || t[i].isOp("+")))
        ++i;
    if (i >= e)
        return i;
    if (t[i].isWord("CASE")) {
        int depth = 0;
        for (std::size_t j = i; j < e; ++j) {
            if (t[j].isWord("CASE"))
                ++depth;
            else if (t[j].isWord("END") && --depth == 0)
                return j + 1;
        }
        return e;
    }
    if (t[i].isOp("("))
        return matchParen(t, i, e) + 1;
    if (isReserved(t[i]))
        return i + 1;
    if (isNameTok(t[i])) {
        std::size_t j = chainEnd(t, i, e);
        if (j < e && t[j].isOp("("))
            j = matchParen(t, j, e) + 1;
        return j;
    }
    return i + 1;
}

Ranges splitTop(const Tokens& t, std::size_t b, std::size_t e, std::string_view sep)
{
    Ranges r;
    int depth = 0;
    // Split on AND, the AND of a BETWEEN and the ANDs inside a CASE are no conjunctions.
    const bool conjuncts = sep == "AND";
    int cases = 0;
    int betweens = 0;
    std::size_t s = b;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth != 0)
            continue;
        else if (conjuncts && t[i].isWord("CASE"))
            ++cases;
        else if (conjuncts && cases > 0 && t[i].isWord("END"))
            --cases;
        else if (conjuncts && cases == 0 && t[i].isWord("BETWEEN"))
            ++betweens;
        else if ((t[i].kind == Tok::Op && t[i].text == sep) || t[i].isWord(sep)) {
            if (conjuncts && (cases > 0 || betweens > 0)) {
                if (cases == 0)
                    --betweens;
                continue;
            }
            r.push_back({s, i});
            s = i + 1;
        }
    }
    r.push_back({s, e});
    return r;
}

// The THEN and ELSE branches of the CASE expression [b, e) (b at CASE, e past its END).
Ranges caseBranches(const Tokens& t, std::size_t b, std::size_t e)
{
    Ranges out;
    int depth = 0;
    std::size_t start = 0;
    bool inBranch = false;
    for (std::size_t i = b + 1; i < e; ++i) {
        const Token& k = t[i];
        if (k.isOp("(") || k.isWord("CASE")) {
            ++depth;
        } else if (k.isOp(")") || (k.isWord("END") && depth > 0)) {
            --depth;
        } else if (depth == 0 && (k.isWord("WHEN") || k.isWord("ELSE") || k.isWord("END"))) {
            if (inBranch)
                out.push_back({start, i});
            inBranch = k.isWord("ELSE");
            start = i + 1;
        } else if (depth == 0 && k.isWord("THEN")) {
            inBranch = true;
            start = i + 1;
        }
    }
    return out;
}

// Index of the first top-level word among words in [b, e), or e.
std::size_t findTop(const Tokens& t, std::size_t b, std::size_t e, std::initializer_list<std::string_view> words)
{
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && t[i].kind == Tok::Ident)
            for (auto w : words)
                if (t[i].text == w)
                    return i;
    }
    return e;
}

std::size_t findTopOp(const Tokens& t, std::size_t b, std::size_t e, std::string_view o)
{
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && t[i].isOp(o))
            return i;
    }
    return e;
}

Token word(std::string w) { return Token {Tok::Ident, w, w}; }
Token op(std::string o) { return Token {Tok::Op, std::move(o), {}}; }
Token qident(std::string s) { return Token {Tok::QIdent, std::move(s), {}}; }

} // namespace platform::db::detail
