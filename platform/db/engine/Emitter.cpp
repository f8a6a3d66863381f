/*
 * Turns a statement's tokens into SQLite text in one left-to-right pass. run() hands each position
 * to one(), which looks first for an arithmetic expression, then for a comparison that needs a
 * conversion, and leaves the rest to one2() and name(). These write through put() and return the
 * index of the next unread token, so nested pieces such as divisors and call arguments go back
 * through one(). Along the way the shared Translation collects bind names and which files are
 * read; the text is stored there only when the pass ends. A refused name or an unmatched named
 * argument throws DatabaseError.
 */
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/TranslatorPasses.h"
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace platform::db::detail {

// Names, pseudo-columns, functions and binds, written as SQLite text.

namespace {

// Words written without parentheses that SQLite knows under another form.
const std::map<std::string, std::string, std::less<>> kPseudoColumns = {{"SYSDATE", "ZSYSDATE()"},
                                                                        {"SYSTIMESTAMP", "ZSYSDATE()"},
                                                                        {"CURRENT_DATE", "ZSYSDATE()"},
                                                                        {"USER", "ZUSER()"},
                                                                        {"UID", "ZUID()"},
                                                                        {"ROWNUM", "ROW_NUMBER() OVER ()"},
                                                                        {"MINUS", "EXCEPT"}};

// Functions of the dialect that SQLite has under another name.
const std::map<std::string, std::string, std::less<>> kRenamedFunctions = {
    {"NVL", "COALESCE"}, {"GREATEST", "MAX"}, {"LEAST", "MIN"}};

// Text functions whose first argument, when a date, is read as its text.
const std::set<std::string, std::less<>> kTextFunctions = {"UPPER", "LOWER", "SUBSTR", "INSTR",  "LPAD",   "RPAD",
                                                           "TRIM",  "LTRIM", "RTRIM",  "LENGTH", "REPLACE"};

struct Emitter {
    const Tokens& t;
    const Dictionary& dict;
    const Catalog& catalog;
    Translation& tr;
    // Which files the statement reads: an object of the autonomous file, or anything else.
    void reads(const ObjectDef* o)
    {
        // A null o counts as the other kind; dictionary views and names not found in the
        // dictionary are passed that way.
        if (o && o->storage == 'A')
            tr.readsAutonomous = true;
        else
            tr.readsOther = true;
    }
    std::string sql;
    // Bind text to its 1-based place in tr.params, so that a repeated bind shares one parameter.
    std::unordered_map<std::string, int> bindIndex;
    bool arithmetic = false; // whether the statement has + - * / at all
    std::size_t limit = 0; // expressions found by one() end before it

    // Spaces are decided from the last character written and from whole pieces: "ZADD(", "1", ",",
    // "2", ")" comes out as "ZADD(1, 2)". A closing parenthesis, comma or dot must be a piece of
    // its own to stay attached to what precedes it.
    void put(std::string_view s)
    {
        if (!sql.empty() && sql.back() != '(' && sql.back() != ' ' && s != ")" && s != "," && s != ".")
            sql += ' ';
        sql += s;
    }

    bool isSchema(const std::string& s) const { return dict.schemas.count(s) > 0; }

    // The name under which the catalog knows the routine: as written first, then with the default
    // schema in front. Empty when neither is there.
    std::string routineName(const std::string& full) const
    {
        if (catalog.find(full))
            return full;
        std::string d = dict.defaultSchema + "." + full;
        if (catalog.find(d))
            return d;
        return {};
    }

    void run()
    {
        // Worked out once, so that a statement without operators skips the expression search at
        // every token. Both this and limit must be set before the first one(), since limit starts
        // at 0.
        arithmetic = hasArithmetic(t);
        limit = t.size();
        // No increment here: one() returns the next index and must move forward for the loop to
        // end.
        for (std::size_t i = 0; i < t.size();)
            i = one(i);
    }

    // Tokens [b, e), an operand of an arithmetic expression.
    void range(std::size_t b, std::size_t e)
    {
        const std::size_t saved = limit;
        // Narrowing the limit keeps one() from finding, at the operand's first token, the same
        // larger expression again and recursing without end. The old value comes back afterwards
        // because ranges nest.
        limit = e;
        for (std::size_t k = b; k < e;)
            k = one(k);
        limit = saved;
    }

    // Integer and date operators as SQLite writes them; others as the decimal functions, which
    // compute as the suite's database does (0.1 + 0.2 is 0.3).
    void expression(const Arithmetic& a, int n)
    {
        const Arithmetic::Node& x = a.nodes[static_cast<std::size_t>(n)];
        // A node without a left child is a leaf: its tokens [b, e) go back through one(), so
        // names, binds and calls inside it are translated too.
        if (x.left < 0) {
            range(x.b, x.e);
            return;
        }
        const std::string& o = t[x.op].text;
        switch (x.form) {
        case Arithmetic::Form::Native:
            // Written infix, with no parentheses added around the node.
            expression(a, x.left);
            put(o);
            expression(a, x.right);
            break;
        case Arithmetic::Form::Decimal:
            // Prefix form, so nesting alone fixes the order of evaluation: 0.1 + 0.2 becomes
            // ZADD(0.1, 0.2). An operator other than + - * falls to ZDIV.
            put(o == "+" ? "ZADD(" : o == "-" ? "ZSUB(" : o == "*" ? "ZMUL(" : "ZDIV(");
            expression(a, x.left);
            put(",");
            expression(a, x.right);
            put(")");
            break;
        }
    }

    // A text compared with a number column converts to a number, or fails with ORA-01722.
    // 'N' after a number column, 'D' after a date column, 0 otherwise.
    char comparedWithColumn(std::size_t i) const
    {
        if (i < 2)
            return 0;
        // Only what stands left of the comparison is looked at, so "COL = :B" can match here and
        // ":B = COL" cannot.
        const Token& o = t[i - 1];
        if (!o.isComparison())
            return 0;
        const Token& c = t[i - 2];
        // The mirror of the bind-first case in one(): in "0 = :FLAG" the bind is read as a number.
        // A text literal after a number is left alone.
        if (c.kind == Tok::Number && t[i].kind == Tok::Bind)
            return 'N';
        if (c.kind != Tok::Ident && c.kind != Tok::QIdent)
            return 0;
        // For a qualified column this is the last part alone: "T.AGE = '5'" looks up AGE whatever
        // T is. A name in both sets counts as a number column.
        if (dict.numberColumns.count(c.text))
            return 'N';
        if (dict.dateOnlyColumns.count(c.text))
            return 'D';
        return 0;
    }

    // Writes whatever starts at token i and returns the index after it.
    std::size_t one(std::size_t i)
    {
        auto sign = [&](std::size_t k) { return t[k].isOp("-") || t[k].isOp("+"); };
        // within a run of signs only its first one can start an expression (the others were seen
        // with it)
        if (arithmetic && !(i > 0 && sign(i) && sign(i - 1))) {
            Arithmetic a;
            // On success the whole expression is written and skipped at once; otherwise the token
            // is handled by the cases below.
            if (arithmeticAt(t, i, limit, dict, a)) {
                expression(a, a.root);
                return a.end;
            }
        }
        const Token& k = t[i];
        if (k.kind == Tok::Bind && i + 2 < t.size() && t[i + 2].kind == Tok::Number && t[i + 1].isComparison()) {
            // a bind compared with a number literal compares as a number (":FLAG = 0" with '0' bound)
            put("ZNUM(");
            // one2() and not one(), which would meet the same condition at the same token and wrap
            // it forever. ":B = 0" gives "ZNUM(?1) = 0" when B is the first bind.
            one2(i);
            put(")");
            return i + 1;
        }
        // A text with no characters gets no conversion, as one2() writes it as NULL.
        if (k.kind == Tok::Bind || (k.kind == Tok::String && !k.text.empty())) {
            if (char kind = comparedWithColumn(i)) {
                put(kind == 'N' ? "ZNUM(" : "ZDATE(");
                one2(i);
                put(")");
                return i + 1;
            }
        }
        return one2(i);
    }

    // Writes the token without looking at comparisons around it. Most kinds take one token; a
    // division also takes its divisor and a name its whole dotted chain.
    std::size_t one2(std::size_t i)
    {
        const Token& k = t[i];
        switch (k.kind) {
        case Tok::String:
            if (k.text.empty())
                put("NULL");
            else {
                // Quotes inside the text are doubled, so it's becomes 'it''s'.
                std::string s = "'";
                for (char c : k.text) {
                    if (c == '\'')
                        s += '\'';
                    s += c;
                }
                put(s + "'");
            }
            return i + 1;
        case Tok::Number:
            put(k.text);
            return i + 1;
        case Tok::Bind: {
            // Numbers follow first appearance in the output: binds A, B, A give ?1 ?2 ?1, and
            // tr.params holds A, B. params and paramNames grow together and stay parallel.
            auto it = bindIndex.find(k.text);
            int idx;
            if (it == bindIndex.end()) {
                idx = static_cast<int>(tr.params.size()) + 1;
                bindIndex[k.text] = idx;
                tr.params.push_back(k.text);
                tr.paramNames.push_back(k.text);
            } else
                idx = it->second;
            put("?" + std::to_string(idx));
            return i + 1;
        }
        case Tok::Op:
            if (k.text == "/") {
                // decimal division; a zero divisor is an error, as in the suite's database
                std::size_t pe = primaryEnd(t, i + 1, t.size());
                // The factor 1.0 makes the dividend real, since SQLite divides two integers as
                // integers: 7 / 2 would be 3, while 7 * 1.0 / 2 is 3.5.
                put("* 1.0 / ZNZ(");
                std::size_t j = i + 1;
                while (j < pe)
                    j = one(j);
                put(")");
                return j; // past what the divisor took, which may reach beyond pe ("a / / b")
            }
            if (k.text == ":") {
                put(":");
                return i + 1;
            }
            put(k.text);
            return i + 1;
        case Tok::Ident:
        case Tok::QIdent:
            return name(i);
        }
        return i + 1;
    }

    // Resolves a dotted name by the first rule that fits: sequence, routine, package variable,
    // object of a schema, then single words. What fits none is written as it stands, so the order
    // of the blocks decides between meanings.
    std::size_t name(std::size_t i)
    {
        std::size_t e = t.size();
        std::size_t j = chainEnd(t, i, e);
        std::vector<const Token*> parts;
        // The step of 2 passes over the dots: A.B.C gives the tokens at i, i + 2 and i + 4.
        for (std::size_t k = i; k < j; k += 2)
            parts.push_back(&t[k]);
        auto partText = [](const Token* p) { return p->text; };
        std::string full;
        for (std::size_t k = 0; k < parts.size(); ++k)
            full += (k ? "." : "") + partText(parts[k]);
        bool call = j < e && t[j].isOp("(");
        const Token& first = t[i];

        // sequences
        if (parts.size() >= 2 && parts.back()->kind == Tok::Ident &&
            (parts.back()->text == "NEXTVAL" || parts.back()->text == "CURRVAL")) {
            std::string seq;
            for (std::size_t k = 0; k + 1 < parts.size(); ++k)
                seq += (k ? "." : "") + partText(parts[k]);
            // Two parts mean no schema was written: with default schema APP, SEQ.NEXTVAL becomes
            // ZNEXTVAL('APP.SEQ').
            if (parts.size() == 2)
                seq = dict.defaultSchema + "." + seq;
            put(std::string(parts.back()->text == "NEXTVAL" ? "ZNEXTVAL" : "ZCURRVAL") + "('" + seq + "')");
            return j;
        }
        if (first.mark == 0 && parts.back()->kind != Tok::Op) {
            // A single word is looked up only when a parenthesis follows, so a bare column that
            // shares a routine's name stays a column.
            std::string r = parts.size() >= 2 || call ? routineName(full) : std::string();
            if (r.empty() && parts.size() >= 2 && !call)
                r = routineName(full);
            if (!r.empty() && (parts.size() >= 2 || call)) {
                put("ZCALL('" + r + "'");
                if (call) {
                    if (j + 1 < e && t[j + 1].isOp(")")) {
                        put(")");
                        return j + 2;
                    }
                    std::size_t m = matchParen(t, j, e);
                    auto args = splitTop(t, j + 1, m, ",");
                    bool named = false;
                    for (auto [ab, ae] : args)
                        if (ae > ab + 1 && t[ab + 1].isOp("=>"))
                            named = true;
                    // Positional arguments need no rearranging: after the comma the usual loop
                    // writes them and the source's own closing parenthesis, so F(1, 2) becomes
                    // ZCALL('APP.F', 1, 2).
                    if (!named) {
                        put(",");
                        return j + 1;
                    }
                    const Routine* rt = catalog.find(r);
                    // One slot per declared parameter. {0, 0} marks one not passed, which no real
                    // argument can have because it ends after the opening parenthesis.
                    std::vector<std::pair<std::size_t, std::size_t>> order(rt->parameters.size(), {0, 0});
                    std::size_t pos = 0;
                    for (auto [ab, ae] : args) {
                        if (ae > ab + 1 && t[ab + 1].isOp("=>")) {
                            auto it = std::find(rt->parameters.begin(), rt->parameters.end(), t[ab].text);
                            if (it == rt->parameters.end())
                                throw DatabaseError(
                                    6553, "PLS-306: wrong number or types of arguments in call to '" + r + "'");
                            order[static_cast<std::size_t>(it - rt->parameters.begin())] = {ab + 2, ae};
                        } else if (pos < order.size()) {
                            order[pos++] = {ab, ae};
                        }
                    }
                    // Written in declared order, not source order: with parameters A, B, C, F(1, C
                    // => 3) gives 1, NULL, 3. New binds are therefore numbered in declared order
                    // as well.
                    for (auto [ab, ae] : order) {
                        put(",");
                        if (ae == 0)
                            put("NULL");
                        for (std::size_t k = ab; k < ae;)
                            k = one(k);
                    }
                    put(")");
                    return m + 1;
                }
                // A routine named without parentheses is still a call, closed here with no
                // arguments.
                put(")");
                return j;
            }
            if (parts.size() >= 2 && catalog.variableDefault(full)) {
                put("ZPKGVAR('" + full + "')");
                return j;
            }
            // a qualified call is of a routine; one the catalog does not have names nothing
            if (call && parts.size() >= 2 && !(j + 1 < e && t[j + 1].isOp("+")))
                throw DatabaseError(904, "\"" + full + "\": invalid identifier");
        }
        if (parts.size() >= 2 && parts[0]->kind == Tok::Ident && isSchema(parts[0]->text) &&
            parts[1]->kind != Tok::Op) {
            std::string obj = partText(parts[1]);
            const bool sys = parts[0]->text == "SYS";
            // of the engine's own schema a session sees the dictionary views and DUAL only
            if (sys && obj != "DUAL" && obj != "ALL_USERS" && obj != "ALL_TAB_COLUMNS")
                throw DatabaseError(942, "table or view does not exist");
            std::string mapped = obj == "DUAL" || sys ? obj : quoteIdent(mappedName(parts[0]->text, obj));
            // DUAL counts as reading neither file.
            if (obj != "DUAL")
                reads(sys ? nullptr : dict.find(parts[0]->text, obj));
            std::string s = mapped;
            for (std::size_t k = 2; k < parts.size(); ++k)
                s += "." + (parts[k]->kind == Tok::Op ? std::string("*") : qname(*parts[k]));
            put(s);
            // The original name follows the mapped one as an alias, so that columns qualified with
            // it still resolve.
            if (first.mark == 2 && obj != "DUAL" && !sys)
                put(qname(*parts[1]));
            return j;
        }
        if (parts.size() == 1 && first.kind == Tok::Ident) {
            const std::string& w = first.text;
            if (first.mark) {
                if (w == "DUAL" || w == "ALL_USERS" || w == "ALL_TAB_COLUMNS") {
                    if (w != "DUAL")
                        reads(nullptr);
                    put(w);
                    return j;
                }
                if (const ObjectDef* o = dict.find(dict.defaultSchema, w)) {
                    reads(o);
                    put(quoteIdent(mappedName(dict.defaultSchema, w)));
                    if (first.mark == 2)
                        put(w);
                    return j;
                }
                reads(nullptr); // a WITH query's name, or one SQLite will not find
                put(w);
                return j;
            }
            if (!call) {
                if (auto r = kPseudoColumns.find(w); r != kPseudoColumns.end()) {
                    put(r->second);
                    return j;
                }
            } else {
                // Only the name is replaced; the parenthesis and arguments follow through the
                // usual loop.
                if (auto r = kRenamedFunctions.find(w); r != kRenamedFunctions.end()) {
                    put(r->second);
                    return j;
                }
                if (w == "SUM" || w == "AVG") {
                    // of integers as SQLite sums them; of other numbers in decimal
                    std::size_t m = matchParen(t, j, e), ab = j + 1;
                    if (ab < m && (t[ab].isWord("DISTINCT") || t[ab].isWord("ALL")))
                        ++ab;
                    // Any kind but Integer takes the decimal version, ZSUM or ZAVG.
                    put(expressionKind(t, ab, m, dict) == Arithmetic::Kind::Integer ? w : "Z" + w);
                    return j;
                }
                if (kTextFunctions.count(w)) {
                    // a date argument is read as its text under the session's date format
                    std::size_t m = matchParen(t, j, e);
                    auto args = splitTop(t, j + 1, m, ",");
                    if (isDateExpr(t, args[0].first, args[0].second, dict)) {
                        // Two parentheses open but only the inner one is closed here. The returned
                        // index is at the comma or closing parenthesis of the source, which
                        // completes the outer call: UPPER(D) becomes UPPER(ZDATETEXT(D)).
                        put(w + "(ZDATETEXT(");
                        std::size_t k = args[0].first;
                        while (k < args[0].second)
                            k = one(k);
                        put(")");
                        return k;
                    }
                }
                if (w == "TO_CHAR") {
                    std::size_t m = matchParen(t, j, e);
                    auto args = splitTop(t, j + 1, m, ",");
                    if (isDateExpr(t, args[0].first, args[0].second, dict)) {
                        put("ZTO_CHAR_DATE");
                        return j;
                    }
                    put("TO_CHAR");
                    return j;
                }
            }
            // Reached by unmarked names only, as marked ones have returned above.
            if (w.rfind("SYS__", 0) == 0)
                throw DatabaseError(942, "table or view does not exist");
        }
        std::string s;
        for (std::size_t k = 0; k < parts.size(); ++k)
            s += (k ? "." : "") + (parts[k]->kind == Tok::Op ? std::string("*") : qname(*parts[k]));
        put(s);
        return j;
    }

    static std::string qname(const Token& p)
    {
        if (p.kind == Tok::QIdent)
            return quoteIdent(p.text);
        return p.text;
    }
};

} // namespace

void emitSqlite(const Tokens& t, const Dictionary& dict, const Catalog& catalog, Translation& tr)
{
    // The braces fill members in declaration order, the last two being sql and bindIndex; a member
    // inserted before them shifts these values.
    Emitter em {t, dict, catalog, tr, {}, {}};
    em.run();
    // Stored last: if run() throws, tr.sql is untouched, though binds and read flags may already
    // have been added.
    tr.sql = std::move(em.sql);
}

} // namespace platform::db::detail
