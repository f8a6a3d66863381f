// The dialect's (+) outer joins over a comma list, written as LEFT JOINs that SQLite reads.
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Structurer.h"
#include <algorithm>
#include <map>
#include <set>

namespace platform::db::detail {

bool Structurer::outerMark(const Tokens& x, std::size_t i, std::size_t e)
{
    return i + 2 < e && x[i].isOp("(") && x[i + 1].isOp("+") && x[i + 2].isOp(")");
}

namespace {

bool opensSubQuery(const Tokens& t, std::size_t i, std::size_t e)
{
    return t[i].isOp("(") && i + 1 < e && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH"));
}

// The conditions that AND joins in [b, e), looking through the parentheses that hold ANDs only:
// how a WHERE groups its conditions changes nothing of which of them join a table.
void joinConjuncts(const Tokens& t, std::size_t b, std::size_t e, Ranges& out)
{
    for (auto c : splitTop(t, b, e, "AND")) {
        if (c.second - c.first > 2 && t[c.first].isOp("(") && !opensSubQuery(t, c.first, c.second) &&
            !Structurer::outerMark(t, c.first, c.second) && matchParen(t, c.first, c.second) + 1 == c.second)
            joinConjuncts(t, c.first + 1, c.second - 1, out);
        else
            out.push_back(c);
    }
}

// One condition of the WHERE: the tables its marks make optional (a sub-query's marks are its own)
// and the names its columns are qualified with, a sub-query's among them (it may read this query's
// tables, and is written where they are); its columns named without a table apart, the marked
// ones among them.
struct JoinCondition {
    std::size_t b, e;
    std::set<std::string> marked;
    std::set<std::string> names;
    bool orOrIn = false;
    std::set<std::string> bareMarked {};
    std::set<std::string> bare {};
};

bool bareColumn(const Tokens& t, std::size_t b, std::size_t i, std::size_t e)
{
    return isNameTok(t[i]) && !isReserved(t[i]) && !(i > b && t[i - 1].isOp(".")) &&
        !(i + 1 < e && (t[i + 1].isOp(".") || (t[i + 1].isOp("(") && !Structurer::outerMark(t, i + 1, e))));
}

JoinCondition readCondition(const Tokens& t, std::pair<std::size_t, std::size_t> c)
{
    JoinCondition r {c.first, c.second, {}, {}, false};
    for (std::size_t i = c.first; i < c.second; ++i) {
        if (opensSubQuery(t, i, c.second)) {
            for (const std::size_t m = matchParen(t, i, c.second); i < m; ++i)
                if (isNameTok(t[i]) && t[i + 1].isOp("."))
                    r.names.insert(t[i].text);
        } else if (Structurer::outerMark(t, i, c.second)) {
            if (i >= c.first + 3 && t[i - 2].isOp("."))
                r.marked.insert(t[i - 3].text);
            else if (i > c.first && bareColumn(t, c.first, i - 1, c.second))
                r.bareMarked.insert(t[i - 1].text);
            i += 2;
        } else if (t[i].isWord("OR") || t[i].isWord("IN")) {
            r.orOrIn = true;
        } else if (isNameTok(t[i]) && i + 1 < c.second && t[i + 1].isOp(".")) {
            r.names.insert(t[i].text);
        } else if (bareColumn(t, c.first, i, c.second)) {
            r.bare.insert(t[i].text);
        }
    }
    return r;
}

// The names of a sub-query's columns [b, e) (inside its parentheses), as its select list gives
// them: an alias, or a column's own name; false when the list reads every column of a source,
// which names columns the list does not show.
bool subQueryColumns(const Tokens& t, std::size_t b, std::size_t e, std::set<std::string>& names)
{
    std::size_t s = findTop(t, b, e, {"SELECT"});
    if (s >= e)
        return false;
    ++s;
    if (s < e && (t[s].isWord("DISTINCT") || t[s].isWord("UNIQUE") || t[s].isWord("ALL")))
        ++s;
    for (auto [ib, ie] : splitTop(t, s, findTop(t, s, e, {"FROM"}), ",")) {
        if (ie <= ib)
            continue;
        if (t[ie - 1].isOp("*"))
            return false;
        if (isNameTok(t[ie - 1]) && !isReserved(t[ie - 1]))
            names.insert(t[ie - 1].text);
    }
    return true;
}

} // namespace

bool Structurer::outerJoins(std::size_t b, std::size_t e, bool inCompound)
{
    std::size_t from = findTop(t, b + 1, e, {"FROM"});
    std::size_t where = findTop(t, b + 1, e, {"WHERE"});
    if (from >= e || where >= e || where < from)
        return false;
    std::size_t we = std::min({clause(where, e, "GROUP"), findTop(t, where, e, {"HAVING"}), clause(where, e, "ORDER"),
                               clause(where, e, "CONNECT"), findTop(t, where, e, {"FOR"}), e});
    // Only the marks of this query count, within its own parentheses too: a sub-query's marks (in
    // a FROM item or in a condition) stay with it and are rewritten when it is. `mark` gets each
    // mark of the range, `token` every other token. The rewrite below drops every mark the walk
    // finds, so the select it writes has none left to rewrite again.
    auto walk = [&](std::pair<std::size_t, std::size_t> r, auto&& mark, auto&& token) {
        for (std::size_t i = r.first; i < r.second; ++i) {
            if (outerMark(t, i, r.second)) {
                mark(i);
                i += 2;
                continue;
            }
            if (opensSubQuery(t, i, r.second)) {
                const std::size_t m = matchParen(t, i, r.second);
                for (; i < m; ++i)
                    token(i);
            }
            token(i);
        }
    };
    bool any = false;
    walk(
        {where + 1, we}, [&](std::size_t) { any = true; }, [](std::size_t) {});
    if (!any)
        return false;
    if (findTop(t, from, where, {"JOIN"}) != where)
        throw DatabaseError(25156, "old style outer join (+) cannot be used with ANSI joins");
    auto items = splitTop(t, from + 1, where, ",");
    std::map<std::string, std::size_t> aliases; // an item's alias (its last token), the first of a name
    for (std::size_t k = 0; k < items.size(); ++k)
        aliases.emplace(t[items[k].second - 1].text, k);
    auto itemNamed = [&](const std::string& name) {
        auto f = aliases.find(name);
        return f == aliases.end() ? items.size() : f->second;
    };
    // A column named without its table is of the one item that has it: a table or view of the
    // dictionary (or DUAL) by its columns, a sub-query by its select list's names; else the only
    // item whose columns are not known here.
    std::vector<const ObjectDef*> objects(items.size());
    std::vector<bool> dual(items.size());
    std::vector<std::set<std::string>> selected(items.size());
    std::vector<bool> subQuery(items.size());
    std::size_t unknown = 0, unknownItem = items.size();
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto [ib, ie] = items[k];
        const std::size_t j = isNameTok(t[ib]) ? chainEnd(t, ib, ie) : ib;
        if (j == ib + 1 || j == ib + 3)
            objects[k] =
                j == ib + 1 ? dict.find(dict.defaultSchema, t[ib].text) : dict.find(t[ib].text, t[ib + 2].text);
        dual[k] = !objects[k] && j > ib && t[j - 1].isWord("DUAL");
        subQuery[k] = opensSubQuery(t, ib, ie) && subQueryColumns(t, ib + 1, matchParen(t, ib, ie), selected[k]);
        if (!objects[k] && !dual[k] && !subQuery[k]) {
            ++unknown;
            unknownItem = k;
        }
    }
    auto itemHaving = [&](const std::string& column) {
        std::size_t found = items.size();
        for (std::size_t k = 0; k < items.size(); ++k) {
            const bool has = objects[k] ? dict.column(*objects[k], column) != nullptr
                : subQuery[k]           ? selected[k].count(column) != 0
                                        : dual[k] && column == "DUMMY";
            if (!has)
                continue;
            if (found != items.size())
                throw DatabaseError(918, "column ambiguously defined");
            found = k;
        }
        return found == items.size() && unknown == 1 ? unknownItem : found;
    };
    auto aliasOf = [&](std::size_t k) { return t[items[k].second - 1].text; };
    Ranges ranges;
    joinConjuncts(t, where + 1, we, ranges);
    std::vector<JoinCondition> conds;
    for (auto c : ranges) {
        JoinCondition r = readCondition(t, c);
        for (const auto& column : r.bareMarked)
            if (std::size_t k = itemHaving(column); k != items.size())
                r.marked.insert(aliasOf(k));
        if (!r.marked.empty())
            for (const auto& column : r.bare)
                if (std::size_t k = itemHaving(column); k != items.size())
                    r.names.insert(aliasOf(k));
        conds.push_back(std::move(r));
    }
    // Each optional table: the conditions that mark it (its ON clause) and the other tables they
    // name, which the join must follow.
    std::vector<std::vector<std::size_t>> on(items.size());
    std::vector<std::set<std::size_t>> after(items.size());
    std::vector<std::size_t> rest;
    for (std::size_t k = 0; k < conds.size(); ++k) {
        const auto& c = conds[k];
        if (c.marked.empty()) {
            rest.push_back(k);
            continue;
        }
        if (c.marked.size() > 1)
            throw DatabaseError(1468, "a predicate may reference only one outer-joined table");
        if (c.orOrIn)
            throw DatabaseError(1719, "outer join operator (+) not allowed in operand of OR or IN");
        // a mark on a table of no item here (an enclosing query's) would lose its condition
        const std::size_t opt = itemNamed(*c.marked.begin());
        if (opt == items.size())
            throw DatabaseError(1705, "an outer join cannot be specified on a correlation column");
        on[opt].push_back(k);
        for (const auto& name : c.names)
            if (std::size_t other = itemNamed(name); other != items.size() && other != opt)
                after[opt].insert(other);
    }
    // The tables no mark makes optional come first. When every table is marked, one that joins no
    // other (the only table, or one marked against constants) has nothing to be joined to: its
    // marks are ignored and its conditions filter.
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (on[k].empty())
            order.push_back(k);
    if (order.empty())
        for (std::size_t k = 0; k < items.size(); ++k)
            if (after[k].empty()) {
                order.push_back(k);
                rest.insert(rest.end(), on[k].begin(), on[k].end());
                on[k].clear();
            }
    std::sort(rest.begin(), rest.end());
    const std::size_t baseCount = order.size();
    // Then each optional table once the tables its ON clause names are written: ON names only
    // tables before it, whatever the FROM order. None to take is a cycle of marks.
    std::vector<bool> placed(items.size());
    for (std::size_t k : order)
        placed[k] = true;
    while (order.size() < items.size()) {
        std::size_t next = items.size();
        for (std::size_t k = 0; k < items.size() && next == items.size(); ++k)
            if (!placed[k] && std::all_of(after[k].begin(), after[k].end(), [&](std::size_t o) { return placed[o]; }))
                next = k;
        if (next == items.size() || baseCount == 0)
            throw DatabaseError(1416, "two tables cannot be outer-joined to each other");
        placed[next] = true;
        order.push_back(next);
    }
    Tokens n(t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(from + 1));
    auto copyNoMark = [&](std::pair<std::size_t, std::size_t> r) {
        walk(
            r, [](std::size_t) {}, [&](std::size_t i) { n.push_back(t[i]); });
    };
    // A condition stands bare where AND would bind as it does, so a ROWNUM condition still reads
    // as one; an OR or a BETWEEN within it gets parentheses.
    auto copyConditions = [&](const std::vector<std::size_t>& ks) {
        for (std::size_t k = 0; k < ks.size(); ++k) {
            const auto& c = conds[ks[k]];
            if (k)
                n.push_back(word("AND"));
            const bool wrap = findTop(t, c.b, c.e, {"OR", "BETWEEN"}) != c.e;
            if (wrap)
                n.push_back(op("("));
            copyNoMark({c.b, c.e});
            if (wrap)
                n.push_back(op(")"));
        }
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k >= baseCount) {
            n.push_back(word("LEFT"));
            n.push_back(word("JOIN"));
        } else if (k) {
            n.push_back(op(","));
        }
        copyNoMark(items[order[k]]);
        if (k >= baseCount) {
            n.push_back(word("ON"));
            copyConditions(on[order[k]]);
        }
    }
    if (!rest.empty()) {
        n.push_back(word("WHERE"));
        copyConditions(rest);
    }
    n.insert(n.end(), t.begin() + static_cast<long>(we), t.begin() + static_cast<long>(e));
    Structurer sub {n, dict, catalog, {}, {}, topList, nullptr, {}, 0, {}, depth + 1};
    sub.simpleSelect(0, n.size(), inCompound);
    out.insert(out.end(), sub.out.begin(), sub.out.end());
    hints.insert(hints.end(), sub.hints.begin(), sub.hints.end());
    return true;
}

} // namespace platform::db::detail
