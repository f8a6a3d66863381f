#include "platform/db/engine/TranslatorPasses.h"
#include <functional>

namespace platform::db::detail {

namespace {

struct Unit {
    std::size_t b, e;
};

using Runner = std::function<void(std::size_t, std::size_t, Tokens &)>;

void copyUnit(const Tokens &t, std::size_t b, std::size_t e, Tokens &out, const Runner &run) {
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
std::size_t termEnd(const Tokens &t, std::size_t i, std::size_t e) {
    std::size_t pe = primaryEnd(t, i, e);
    while (pe + 1 < e && (t[pe].isOp("*") || t[pe].isOp("/"))) pe = primaryEnd(t, pe + 1, e);
    return pe;
}

} // namespace

Tokens concatPass(const Tokens &t, const Dictionary &dict) {
    bool any = false;
    for (auto &k : t)
        if (k.isOp("||")) {
            any = true;
            break;
        }
    if (!any) return t;
    // Recursive over the whole range: collect primaries at this level.
    Runner run;
    run = [&](std::size_t b, std::size_t e, Tokens &out) {
        std::size_t i = b;
        while (i < e) {
            std::size_t pe = termEnd(t, i, e);
            if (pe < e && t[pe].isOp("||")) {
                std::vector<Unit> ops{{i, pe}};
                std::size_t j = pe;
                while (j < e && t[j].isOp("||")) {
                    std::size_t ne = termEnd(t, j + 1, e);
                    ops.push_back({j + 1, ne});
                    j = ne;
                }
                out.push_back(word("ZCONCAT"));
                out.push_back(op("("));
                for (std::size_t k = 0; k < ops.size(); ++k) {
                    if (k) out.push_back(op(","));
                    bool date = isDateExpr(t, ops[k].b, ops[k].e, dict);
                    if (date) {
                        out.push_back(word("ZDATETEXT"));
                        out.push_back(op("("));
                    }
                    Tokens inner;
                    copyUnit(t, ops[k].b, ops[k].e, inner, run);
                    out.insert(out.end(), inner.begin(), inner.end());
                    if (date) out.push_back(op(")"));
                }
                out.push_back(op(")"));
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
