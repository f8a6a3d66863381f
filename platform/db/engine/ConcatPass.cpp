#include "platform/db/engine/TranslatorPasses.h"
#include <algorithm>
#include <functional>

namespace platform::db::detail {

namespace {

struct Unit {
    std::size_t b, e;
};

using Runner = std::function<void(std::size_t, std::size_t, Tokens&)>;

void copyUnit(const Tokens& t, std::size_t b, std::size_t e, Tokens& out, const Runner& run)
{
    for (std::size_t i = b; i < e;) {
        if (t[i].isOp("(")) {
            std::size_t m = matchParen(t, i, e);
            out.push_back(t[i]);
            run(i + 1, m, out);
            out.push_back(t[m]);
            i = m + 1;
        } else if (t[i].isWord("CASE")) {
            std::size_t m = caseEnd(t, i, e);
            out.push_back(t[i]);
            run(i + 1, m, out);
            out.push_back(t[m]);
            i = m + 1;
        } else {
            out.push_back(t[i++]);
        }
    }
}

// End of the operand of || at i: a primary and what * and / join to it, which bind tighter
// ('km ' || ID * 7 is 'km ' || (ID * 7)).
std::size_t termEnd(const Tokens& t, std::size_t i, std::size_t e)
{
    std::size_t pe = primaryEnd(t, i, e);
    while (pe + 1 < e && (t[pe].isOp("*") || t[pe].isOp("/")))
        pe = primaryEnd(t, pe + 1, e);
    return pe;
}

// Operands of one ZCONCAT call, well below SQLite's limit of a function's arguments.
constexpr std::size_t kOperands = 100;

Token written(Token k, unsigned char how)
{
    k.written = how;
    return k;
}

} // namespace

Tokens concatPass(const Tokens& t, const Dictionary& dict)
{
    bool any = false;
    for (auto& k : t)
        if (k.isOp("||")) {
            any = true;
            break;
        }
    if (!any)
        return t;
    // Recursive over the whole range: collect primaries at this level.
    Runner run;
    run = [&](std::size_t b, std::size_t e, Tokens& out) {
        std::size_t i = b;
        while (i < e) {
            std::size_t pe = termEnd(t, i, e);
            if (pe < e && t[pe].isOp("||")) {
                std::vector<Unit> ops {{i, pe}};
                std::size_t j = pe;
                while (j < e && t[j].isOp("||")) {
                    std::size_t ne = termEnd(t, j + 1, e);
                    ops.push_back({j + 1, ne});
                    j = ne;
                }
                // calls of at most kOperands operands each, nested when there are more: a
                // function takes a bounded number of arguments
                std::function<void(std::size_t, std::size_t)> write = [&](std::size_t lo, std::size_t hi) {
                    std::size_t step = 1;
                    while (hi - lo > step * kOperands)
                        step *= kOperands;
                    out.push_back(written(word("ZCONCAT"), 1));
                    out.push_back(op("("));
                    for (std::size_t k = lo; k < hi; k += step) {
                        if (k > lo)
                            out.push_back(op(","));
                        if (step > 1) {
                            write(k, std::min(hi, k + step));
                            continue;
                        }
                        bool date = isDateExpr(t, ops[k].b, ops[k].e, dict);
                        if (date) {
                            out.push_back(written(word("ZDATETEXT"), 2));
                            out.push_back(op("("));
                        }
                        copyUnit(t, ops[k].b, ops[k].e, out, run);
                        if (date)
                            out.push_back(op(")"));
                    }
                    out.push_back(op(")"));
                };
                write(0, ops.size());
                i = j;
            } else {
                copyUnit(t, i, pe, out, run);
                i = pe;
            }
        }
    };
    Tokens out;
    run(0, t.size(), out);
    return out;
}

} // namespace platform::db::detail
