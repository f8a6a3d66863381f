// Arithmetic expressions of + - * / found in the tokens, with their precedence, and what kind of
// number each part gives: the emitter keeps integer and date arithmetic as SQLite writes it and
// turns the rest into the engine's decimal functions.
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/TranslatorPasses.h"
#include <string_view>

namespace platform::db::detail {

namespace {

constexpr std::size_t kMaxOperators = 1000;

using Kind = Arithmetic::Kind;
using Form = Arithmetic::Form;

bool isArithmeticOp(const Token& k)
{
    return k.kind == Tok::Op && (k.text == "+" || k.text == "-" || k.text == "*" || k.text == "/");
}

bool isSign(const Token& k) { return k.isOp("-") || k.isOp("+"); }

// Whether an operand starts at i: signs, then a literal, a bind, a name, a call, a parenthesis or
// a CASE.
bool operandStart(const Tokens& t, std::size_t i, std::size_t e)
{
    while (i < e && isSign(t[i]))
        ++i;
    if (i >= e)
        return false;
    const Token& f = t[i];
    switch (f.kind) {
    case Tok::Number:
    case Tok::String:
    case Tok::Bind:
    case Tok::QIdent:
        return true;
    case Tok::Op:
        return f.text == "(";
    case Tok::Ident:
        return !isReserved(f) || f.text == "NULL" || f.text == "CASE" || f.text == "SYSDATE" || f.text == "USER" ||
            f.text == "UID" || f.text == "ROWNUM" || f.text == "LEVEL";
    }
    return false;
}

// End of the operand at i: its primary, and the window of an analytic function.
std::size_t operandEnd(const Tokens& t, std::size_t i, std::size_t e)
{
    std::size_t pe = primaryEnd(t, i, e);
    if (pe + 1 < e && t[pe].isWord("OVER") && t[pe + 1].isOp("("))
        pe = matchParen(t, pe + 1, e) + 1;
    return pe;
}

// Functions whose result is an integer, and those that give an integer from integer arguments.
bool integerFunction(std::string_view f) { return f == "COUNT" || f == "LENGTH" || f == "INSTR" || f == "SIGN"; }
bool integerFromIntegers(std::string_view f)
{
    return f == "SUM" || f == "MAX" || f == "MIN" || f == "ABS" || f == "NVL" || f == "COALESCE" || f == "GREATEST" ||
        f == "LEAST" || f == "MOD";
}

bool integerColumn(const Token& k, const Dictionary& dict)
{
    return (k.kind == Tok::Ident || k.kind == Tok::QIdent) && dict.integerColumns.count(k.text) > 0;
}

Kind operandKind(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict)
{
    while (b < e && isSign(t[b]))
        ++b;
    if (b >= e)
        return Kind::Number;
    if (isDateExpr(t, b, e, dict))
        return Kind::Date;
    const Token& f = t[b];
    if (e - b == 1) {
        if (f.kind == Tok::Number)
            return f.text.find_first_of(".eE") == std::string::npos ? Kind::Integer : Kind::Number;
        if (f.isWord("ROWNUM") || f.isWord("LEVEL") || integerColumn(f, dict))
            return Kind::Integer;
        return Kind::Number;
    }
    if (f.isOp("("))
        return matchParen(t, b, e) + 1 == e ? expressionKind(t, b + 1, e - 1, dict) : Kind::Number;
    if (!isNameTok(f))
        return Kind::Number;
    const std::size_t j = chainEnd(t, b, e);
    if (j == e) {
        const Token& last = t[j - 1];
        if (j - b >= 3 && (last.isWord("NEXTVAL") || last.isWord("CURRVAL")))
            return Kind::Integer;
        return integerColumn(last, dict) ? Kind::Integer : Kind::Number;
    }
    if (j - b != 1 || !t[j].isOp("(") || matchParen(t, j, e) + 1 != e || f.kind != Tok::Ident)
        return Kind::Number;
    if (integerFunction(f.text))
        return Kind::Integer;
    if (!integerFromIntegers(f.text))
        return Kind::Number;
    std::size_t ab = j + 1;
    if (ab < e - 1 && (t[ab].isWord("DISTINCT") || t[ab].isWord("ALL")))
        ++ab;
    for (auto [xb, xe] : splitTop(t, ab, e - 1, ","))
        if (expressionKind(t, xb, xe, dict) != Kind::Integer)
            return Kind::Number;
    return Kind::Integer;
}

struct Builder {
    const Tokens& t;
    const Dictionary& dict;
    Arithmetic& out;
    Ranges operands;
    std::vector<std::size_t> ops; // ops[k] stands between operands k and k + 1

    int leaf(std::size_t k)
    {
        auto [b, e] = operands[k];
        out.nodes.push_back(Arithmetic::Node {b, e, -1, -1, 0, operandKind(t, b, e, dict), Form::Native});
        return static_cast<int>(out.nodes.size()) - 1;
    }

    int combine(int l, std::size_t opAt, int r)
    {
        const Kind L = out.nodes[static_cast<std::size_t>(l)].kind, R = out.nodes[static_cast<std::size_t>(r)].kind;
        const char o = t[opAt].text[0];
        Arithmetic::Node n {out.nodes[static_cast<std::size_t>(l)].b,
                            out.nodes[static_cast<std::size_t>(r)].e,
                            l,
                            r,
                            opAt,
                            Kind::Number,
                            Form::Decimal};
        if (L == Kind::Date || R == Kind::Date) {
            // a date plus or minus days, and the days between dates, as they always were
            if (o != '/')
                n.form = Form::Native;
            if (o == '+' || (o == '-' && L == Kind::Date && R != Kind::Date))
                n.kind = Kind::Date;
        } else if (o != '/' && L == Kind::Integer && R == Kind::Integer) {
            n.form = Form::Native;
            n.kind = Kind::Integer;
        }
        out.nodes.push_back(n);
        return static_cast<int>(out.nodes.size()) - 1;
    }

    // A run of * and / from operand pos on; pos ends at its last operand.
    int term(std::size_t& pos)
    {
        int node = leaf(pos);
        while (pos < ops.size() && (t[ops[pos]].isOp("*") || t[ops[pos]].isOp("/"))) {
            const int r = leaf(pos + 1);
            node = combine(node, ops[pos], r);
            ++pos;
        }
        return node;
    }

    int expression()
    {
        std::size_t pos = 0;
        int node = term(pos);
        while (pos < ops.size()) {
            const std::size_t o = ops[pos++];
            const int r = term(pos);
            node = combine(node, o, r);
        }
        return node;
    }
};

} // namespace

bool arithmeticAt(const Tokens& t, std::size_t i, std::size_t e, const Dictionary& dict, Arithmetic& out)
{
    if (!operandStart(t, i, e))
        return false;
    std::size_t pe = operandEnd(t, i, e);
    if (!(pe + 1 < e && isArithmeticOp(t[pe]) && operandStart(t, pe + 1, e)))
        return false;
    Builder bl {t, dict, out, {{i, pe}}, {}};
    while (pe + 1 < e && isArithmeticOp(t[pe]) && operandStart(t, pe + 1, e)) {
        // each operator nests one call deeper, and SQLite's own parser stops at a thousand
        if (bl.ops.size() == kMaxOperators)
            throw nestedTooDeeply();
        bl.ops.push_back(pe);
        const std::size_t ne = operandEnd(t, pe + 1, e);
        bl.operands.push_back({pe + 1, ne});
        pe = ne;
    }
    out.nodes.clear();
    out.root = bl.expression();
    out.end = pe;
    return true;
}

Arithmetic::Kind expressionKind(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict)
{
    if (b >= e)
        return Kind::Number;
    Arithmetic a;
    if (arithmeticAt(t, b, e, dict, a) && a.end == e)
        return a.nodes[static_cast<std::size_t>(a.root)].kind;
    if (operandStart(t, b, e) && operandEnd(t, b, e) == e)
        return operandKind(t, b, e, dict);
    return Kind::Number;
}

namespace {

// Functions whose result is a number whatever their arguments, and those whose result is one of
// their arguments (a number when any of them is).
bool numberFunction(std::string_view f)
{
    return f == "COUNT" || f == "SUM" || f == "AVG" || f == "ROUND" || f == "TRUNC" || f == "ABS" || f == "SIGN" ||
        f == "MOD" || f == "LENGTH" || f == "INSTR" || f == "POWER" || f == "SQRT" || f == "FLOOR" || f == "CEIL" ||
        f == "TO_NUMBER";
}
bool numberFromArguments(std::string_view f)
{
    return f == "NVL" || f == "COALESCE" || f == "GREATEST" || f == "LEAST" || f == "MAX" || f == "MIN";
}

} // namespace

bool isNumberExpr(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict)
{
    while (b < e && isSign(t[b]))
        ++b;
    if (b >= e || isDateExpr(t, b, e, dict))
        return false;
    const Token& f = t[b];
    if (e - b == 1)
        return f.kind == Tok::Number ||
            ((f.kind == Tok::Ident || f.kind == Tok::QIdent) && dict.numberColumns.count(f.text) > 0);
    Arithmetic a;
    if (arithmeticAt(t, b, e, dict, a) && a.end == e)
        return true;
    if (f.isOp("("))
        return matchParen(t, b, e) + 1 == e && isNumberExpr(t, b + 1, e - 1, dict);
    if (f.isWord("CASE")) {
        if (primaryEnd(t, b, e) != e)
            return false;
        for (auto [xb, xe] : caseBranches(t, b, e))
            if (isNumberExpr(t, xb, xe, dict))
                return true;
        return false;
    }
    if (!isNameTok(f))
        return false;
    const std::size_t j = chainEnd(t, b, e);
    if (j == e)
        return dict.numberColumns.count(t[j - 1].text) > 0;
    if (j - b != 1 || !t[j].isOp("(") || matchParen(t, j, e) + 1 != e || f.kind != Tok::Ident)
        return false;
    if (numberFunction(f.text))
        return true;
    const Ranges args = splitTop(t, j + 1, e - 1, ",");
    if (f.text == "DECODE") {
        // The results: every second argument after the compared one, and the default.
        for (std::size_t k = 2; k < args.size(); k += 2)
            if (isNumberExpr(t, args[k].first, args[k].second, dict))
                return true;
        return args.size() >= 4 && args.size() % 2 == 0 && isNumberExpr(t, args.back().first, args.back().second, dict);
    }
    if (!numberFromArguments(f.text))
        return false;
    for (auto [xb, xe] : args)
        if (isNumberExpr(t, xb, xe, dict))
            return true;
    return false;
}

bool hasArithmetic(const Tokens& t)
{
    for (const Token& k : t)
        if (isArithmeticOp(k))
            return true;
    return false;
}

} // namespace platform::db::detail
