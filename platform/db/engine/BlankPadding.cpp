#include "platform/db/engine/TranslatorPasses.h"
#include <map>
#include <unordered_map>

namespace platform::db::detail {

// A CHAR column compares blank-padded through its RTRIM collation, but SQLite takes the
// collation of the left column when both sides are columns, and none from a function's result.
// The suite's database pads only when both sides are CHAR (a column, UPPER, LOWER or NVL of one,
// or a text literal) and never when either is VARCHAR2 (a column or a text function's result),
// whichever side each stands on. This pass writes the collation where SQLite would choose
// otherwise.

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

enum class Side { Other, Literal, CharColumn, CharExpr, Varchar };

bool isChar(Side s) { return s == Side::CharColumn || s == Side::CharExpr; }

// Functions whose text result has their first argument's type.
bool keepsType(const std::string& f) { return f == "UPPER" || f == "LOWER" || f == "NVL"; }

// Functions (and the concatenation) whose text result is VARCHAR2 whatever their arguments.
bool givesVarchar(const std::string& f)
{
    return f == "ZCONCAT" || f == "TRIM" || f == "LTRIM" || f == "RTRIM" || f == "SUBSTR" || f == "LPAD" ||
        f == "RPAD" || f == "REPLACE" || f == "TO_CHAR";
}

Tokens collate(const char* name) { return {word("COLLATE"), word(name)}; }

struct Pass {
    const Tokens& t;
    const Dictionary& dict;
    std::map<std::size_t, Tokens> before {}; // tokens written before t[i]
    std::map<std::size_t, std::pair<std::size_t, Tokens>> replaced {}; // [i, end) written as these
    // L IN (q) whose exact test is written after it, at the key: AND L COLLATE BINARY IN (q)
    struct Twin {
        std::size_t lb, o, open, close;
    };
    std::map<std::size_t, Twin> twins {};
    // The tables the statement reads, by the name its columns are qualified with (nullptr when
    // two of them take one name), and all of them.
    std::unordered_map<std::string, const ObjectDef*> named {};
    std::vector<const ObjectDef*> tables {};

    void findTables()
    {
        const std::size_t n = t.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (t[i].mark == 0 || !isNameTok(t[i]))
                continue;
            const std::size_t j = chainEnd(t, i, n);
            const bool qualified = j == i + 3;
            const std::string& name = t[j - 1].text;
            const ObjectDef* o = dict.find(qualified ? t[i].text : dict.defaultSchema, name);
            if (!o)
                continue;
            tables.push_back(o);
            // the alias follows the name (after AS in an UPDATE's target)
            const std::size_t a = j < n && t[j].isWord("AS") ? j + 1 : j;
            const bool alias = t[i].mark == 1 && a < n && isNameTok(t[a]) && !isReserved(t[a]);
            auto [at, made] = named.emplace(alias ? t[a].text : name, o);
            if (!made && at->second != o)
                at->second = nullptr;
        }
    }

    // The column of a table the statement reads that a name chain names; nullptr when it is
    // none or it may be one of two that differ.
    const ColumnDef* columnOf(std::size_t b, std::size_t e) const
    {
        auto in = [&](const ObjectDef* o, const std::string& c) { return dict.column(*o, c); };
        const std::string& c = t[e - 1].text;
        if (e == b + 1) {
            const ColumnDef* found = nullptr;
            for (const ObjectDef* o : tables)
                if (const ColumnDef* d = in(o, c)) {
                    if (found && (found->type.kind != d->type.kind || found->blankPadded != d->blankPadded))
                        return nullptr;
                    found = d;
                }
            return found;
        }
        const ObjectDef* o = nullptr;
        if (e == b + 3) {
            auto it = named.find(t[b].text);
            o = it == named.end() ? nullptr : it->second;
        } else if (e == b + 5) {
            o = dict.find(t[b].text, t[b + 2].text);
        }
        return o ? in(o, c) : nullptr;
    }

    bool column(std::size_t b, std::size_t e) const
    {
        return isNameTok(t[b]) && t[b].mark == 0 && chainEnd(t, b, e) == e && isNameTok(t[e - 1]);
    }

    Side side(std::size_t b, std::size_t e) const
    {
        if (b >= e)
            return Side::Other;
        const Token& f = t[b];
        if (e == b + 1 && f.kind == Tok::String && !f.text.empty())
            return Side::Literal;
        if (column(b, e)) {
            const ColumnDef* c = columnOf(b, e);
            if (!c || c->type.kind != ColumnType::Kind::Text)
                return Side::Other;
            return c->blankPadded ? Side::CharColumn : Side::Varchar;
        }
        if (f.kind != Tok::Ident || f.mark != 0 || e < b + 3 || !t[b + 1].isOp("(") || matchParen(t, b + 1, e) != e - 1)
            return Side::Other;
        if (givesVarchar(f.text))
            return Side::Varchar;
        if (keepsType(f.text) && e > b + 3) {
            const auto args = splitTop(t, b + 2, e - 1, ",");
            const Side first = side(args[0].first, args[0].second);
            if (isChar(first))
                return Side::CharExpr;
            if (first == Side::Varchar)
                return Side::Varchar;
        }
        return Side::Other;
    }

    // Start of the operand (a name, a call or a literal) that ends before o; kNone for another.
    std::size_t operandBefore(std::size_t o) const
    {
        if (o == 0)
            return kNone;
        std::size_t b = o - 1;
        if (t[b].isOp(")")) {
            int depth = 0;
            for (;; --b) {
                if (t[b].isOp(")"))
                    ++depth;
                else if (t[b].isOp("(") && --depth == 0)
                    break;
                if (b == 0)
                    return kNone;
            }
            if (b == 0 || !isNameTok(t[b - 1]))
                return kNone;
            --b;
        } else if (t[b].kind == Tok::String) {
            return b;
        } else if (!isNameTok(t[b])) {
            return kNone;
        }
        while (b >= 2 && t[b - 1].isOp(".") && isNameTok(t[b - 2]))
            b -= 2;
        return b;
    }

    // End of the operand (a name, a call or a literal) that starts at i; kNone for another.
    std::size_t operandAfter(std::size_t i) const
    {
        const std::size_t n = t.size();
        if (i >= n)
            return kNone;
        if (t[i].kind == Tok::String)
            return i + 1;
        if (!isNameTok(t[i]))
            return kNone;
        std::size_t j = chainEnd(t, i, n);
        if (j == i + 1 && j < n && t[j].isOp("("))
            j = matchParen(t, j, n) + 1;
        return j;
    }

    // Whether the operand at b starts a condition, and the one ending at e ends it: nothing that
    // binds tighter than a comparison (||, +, a dot, COLLATE) is beside them.
    bool startsCondition(std::size_t b) const
    {
        if (b == 0)
            return true;
        const Token& k = t[b - 1];
        return k.isOp("(") || k.isWord("WHERE") || k.isWord("AND") || k.isWord("OR") || k.isWord("NOT") ||
            k.isWord("ON") || k.isWord("WHEN") || k.isWord("HAVING");
    }
    bool endsCondition(std::size_t e) const
    {
        if (e >= t.size())
            return true;
        const Token& k = t[e];
        static const char* const kAfter[] = {"AND",   "OR",     "THEN",      "ORDER",     "GROUP",   "HAVING", "UNION",
                                             "MINUS", "EXCEPT", "INTERSECT", "LIMIT",     "CONNECT", "START",  "ELSE",
                                             "END",   "WHEN",   "FOR",       "RETURNING", "JOIN",    "LEFT",   "RIGHT",
                                             "INNER", "FULL",   "CROSS",     "NATURAL",   "WHERE"};
        if (k.isOp(")"))
            return true;
        for (const char* w : kAfter)
            if (k.isWord(w))
                return true;
        return false;
    }

    void comparisonAt(std::size_t o)
    {
        const std::size_t lb = operandBefore(o), re = operandAfter(o + 1);
        if (lb == kNone || re == kNone || !startsCondition(lb) || !endsCondition(re))
            return;
        const Side l = side(lb, o), r = side(o + 1, re);
        if ((isChar(l) && r == Side::Varchar) || (l == Side::Varchar && isChar(r))) {
            if (t[o].isOp("=") && (l == Side::CharColumn || r == Side::CharColumn) && column(lb, o) &&
                column(o + 1, re)) {
                // (L COLLATE BINARY = R AND L = R COLLATE RTRIM): the second, which the first
                // implies, lets an index of the CHAR column find the rows from either side
                Tokens w {op("(")};
                auto add = [&](std::size_t b, std::size_t e) { w.insert(w.end(), t.begin() + b, t.begin() + e); };
                add(lb, o);
                for (Token& k : collate("BINARY"))
                    w.push_back(std::move(k));
                add(o, re);
                w.push_back(word("AND"));
                add(lb, re);
                for (Token& k : collate("RTRIM"))
                    w.push_back(std::move(k));
                w.push_back(op(")"));
                replaced[lb] = {re, std::move(w)};
            } else {
                put(o, collate("BINARY"));
            }
        } else if (l == Side::CharExpr && (r == Side::Literal || isChar(r))) {
            put(o, collate("RTRIM"));
        } else if (r == Side::CharExpr && (l == Side::Literal || isChar(l))) {
            put(re, collate("RTRIM"));
        }
    }

    // L [NOT] IN (SELECT x ...) and L [NOT] IN ('a', 'b'): compared as L = x, L = 'a'.
    void inAt(std::size_t k)
    {
        const std::size_t n = t.size();
        const std::size_t o = t[k - 1].isWord("NOT") ? k - 1 : k;
        const std::size_t lb = operandBefore(o);
        if (lb == kNone || !startsCondition(lb) || k + 2 >= n || !t[k + 1].isOp("("))
            return;
        const Side l = side(lb, o);
        if (!isChar(l) && l != Side::Varchar)
            return;
        const std::size_t m = matchParen(t, k + 1, n);
        if (t[k + 2].isWord("SELECT")) {
            std::size_t s = k + 3;
            if (s < m && (t[s].isWord("DISTINCT") || t[s].isWord("UNIQUE") || t[s].isWord("ALL")))
                ++s;
            const auto items = splitTop(t, s, findTop(t, s, m, {"FROM"}), ",");
            if (items.size() != 1)
                return;
            auto [ib, ie] = items[0];
            if (ie >= ib + 3 && t[ie - 2].isWord("AS"))
                ie -= 2;
            const Side r = side(ib, ie);
            if (l == Side::CharColumn && r == Side::Varchar && o == k && column(lb, o)) {
                // (L IN (q) AND L COLLATE BINARY IN (q)): the first, which the second implies,
                // lets the CHAR column's index find the rows
                put(lb, {op("(")});
                twins[m + 1] = {lb, o, k + 1, m};
            } else if ((isChar(l) && r == Side::Varchar) || (l == Side::Varchar && isChar(r)))
                put(o, collate("BINARY"));
            else if (l == Side::CharExpr && (r == Side::Literal || isChar(r)))
                put(o, collate("RTRIM"));
            return;
        }
        if (l != Side::CharExpr)
            return;
        for (auto [b, e] : splitTop(t, k + 2, m, ","))
            if (side(b, e) != Side::Literal)
                return;
        put(o, collate("RTRIM"));
    }

    void put(std::size_t at, Tokens w)
    {
        Tokens& to = before[at];
        to.insert(to.end(), w.begin(), w.end());
    }

    // DECODE(x, s1, r1, ...) of a CHAR x against CHAR or literal search values compares them
    // blank-padded, as x = s1 does.
    void decodeAt(std::size_t i)
    {
        const std::size_t close = matchParen(t, i + 1, t.size());
        const auto args = splitTop(t, i + 2, close, ",");
        if (args.size() < 3 || !isChar(side(args[0].first, args[0].second)))
            return;
        for (std::size_t k = 1; k + 1 < args.size(); k += 2) {
            const Side s = side(args[k].first, args[k].second);
            const bool null = args[k].second == args[k].first + 1 && t[args[k].first].isWord("NULL");
            if (s != Side::Literal && !isChar(s) && !null)
                return;
        }
        Token padded = t[i];
        padded.text = padded.raw = "ZDECODE_PADDED";
        replaced[i] = {i + 1, {padded}};
    }

    // False when no comparison needs a collation written.
    bool find()
    {
        findTables();
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            if (t[i].isComparison())
                comparisonAt(i);
            else if (t[i].isWord("IN"))
                inAt(i);
            else if (t[i].isWord("DECODE") && t[i + 1].isOp("("))
                decodeAt(i);
        }
        return !before.empty() || !replaced.empty() || !twins.empty();
    }

    // Tokens [b, e) as written; what is written before e is not.
    void writeRange(std::size_t b, std::size_t e, Tokens& out) const
    {
        for (std::size_t i = b; i < e;) {
            writeBefore(i, out);
            if (auto r = replaced.find(i); r != replaced.end()) {
                out.insert(out.end(), r->second.second.begin(), r->second.second.end());
                i = r->second.first;
                continue;
            }
            out.push_back(t[i++]);
        }
    }

    void writeBefore(std::size_t i, Tokens& out) const
    {
        if (auto w = twins.find(i); w != twins.end()) {
            const Twin& x = w->second;
            out.push_back(word("AND"));
            out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(x.lb),
                       t.begin() + static_cast<std::ptrdiff_t>(x.o));
            for (Token& k : collate("BINARY"))
                out.push_back(std::move(k));
            out.push_back(word("IN"));
            writeRange(x.open, x.close + 1, out);
            out.push_back(op(")"));
        }
        if (auto p = before.find(i); p != before.end())
            out.insert(out.end(), p->second.begin(), p->second.end());
    }

    Tokens written() const
    {
        Tokens out;
        out.reserve(t.size() + 16);
        writeRange(0, t.size(), out);
        writeBefore(t.size(), out);
        return out;
    }
};

} // namespace

Tokens blankPaddingPass(Tokens t, const Dictionary& dict)
{
    Pass p {t, dict};
    return p.find() ? p.written() : std::move(t);
}

} // namespace platform::db::detail
