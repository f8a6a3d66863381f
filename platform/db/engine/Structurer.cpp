/*
 * Turns the tokens of an Oracle-style statement into tokens SQLite reads. The methods read t by
 * half-open index ranges [b, e), never change it, and append to out, so the order of the calls is
 * the order of the output. A query goes from structureClauses to query, which splits off WITH and
 * the set operators, then to simpleSelect, which finds where the clauses start and hands the
 * ranges to the methods for list, FROM, WHERE and ORDER BY. These use expr for nested text, and
 * expr comes back to query through subQuery. topList, level and depth carry the nesting between
 * them.
 */
#include "platform/db/engine/Structurer.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Limits.h"
#include <algorithm>
#include <cctype>

namespace platform::db::detail {

void Structurer::selectAllFrom()
{
    out.push_back(word("SELECT"));
    out.push_back(op("*"));
    out.push_back(word("FROM"));
}

// Two states change together here: topList off stops selectList from adding hints, and a level
// above 0 stops it from wrapping values for an INSERT. Both are put back afterwards, so the main
// list after a WITH is still handled as the statement's own.
void Structurer::subQuery(std::size_t b, std::size_t e)
{
    bool saved = topList;
    topList = false;
    ++level;
    query(b, e);
    --level;
    topList = saved;
}

// Each parenthesis is matched first and its inside handed on as a range of its own: to subQuery
// after SELECT or WITH, to overClause after OVER, else to expr again. So an ORDER BY or LISTAGG is
// rewritten however deep it sits in an expression.
void Structurer::expr(std::size_t b, std::size_t e)
{
    for (std::size_t i = b; i < e;) {
        if (t[i].isOp("(")) {
            std::size_t m = matchParen(t, i, e);
            out.push_back(t[i]);
            if (i + 1 < m && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH"))) {
                subQuery(i + 1, m); // its select list is not the statement's
            } else if (i > b && t[i - 1].isWord("OVER"))
                overClause(i + 1, m);
            else
                expr(i + 1, m);
            out.push_back(t[m]);
            i = m + 1;
        } else if (t[i].isWord("LISTAGG") && i + 1 < e && t[i + 1].isOp("(")) {
            i = listagg(i, e);
        } else {
            out.push_back(t[i++]);
        }
    }
}

// LISTAGG(NAME, ';') WITHIN GROUP (ORDER BY ID DESC) comes out as ZLISTAGG(NAME, ';', ID, 'D',
// 'ALL'). Each sort key adds two arguments, the key and its direction, and the last argument tells
// DISTINCT from ALL. The return value is the index after all that was read, so the caller does not
// copy it again.
std::size_t Structurer::listagg(std::size_t i, std::size_t e)
{
    std::size_t m = matchParen(t, i + 1, e);
    out.push_back(word("ZLISTAGG"));
    out.push_back(op("("));
    std::size_t argsB = i + 2;
    // DISTINCT is taken off the front and passed as the last argument, since SQLite allows
    // DISTINCT in an aggregate of one argument only.
    bool distinct = argsB < m && t[argsB].isWord("DISTINCT");
    if (distinct)
        ++argsB;
    auto args = splitTop(t, argsB, m, ",");
    expr(args[0].first, args[0].second);
    out.push_back(op(","));
    if (args.size() > 1)
        expr(args[1].first, args[1].second);
    else
        out.push_back(Token {Tok::String, ",", {}});
    std::size_t j = m + 1;
    if (j + 2 < e && t[j].isWord("WITHIN") && t[j + 1].isWord("GROUP") && t[j + 2].isOp("(")) {
        std::size_t m2 = matchParen(t, j + 2, e);
        std::size_t k = j + 3;
        if (k + 1 < m2 && t[k].isWord("ORDER") && t[k + 1].isWord("BY"))
            k += 2;
        auto items = splitTop(t, k, m2, ",");
        for (auto [ib, ie] : items) {
            // The direction is read before ie is moved back: after that, the range holds the key
            // alone and the word DESC is out of reach.
            bool desc = ie > ib && t[ie - 1].isWord("DESC");
            if (ie > ib && (t[ie - 1].isWord("DESC") || t[ie - 1].isWord("ASC")))
                --ie;
            out.push_back(op(","));
            expr(ib, ie);
            out.push_back(op(","));
            out.push_back(Token {Tok::String, desc ? "D" : "A", {}});
        }
        j = m2 + 1;
    }
    out.push_back(op(","));
    out.push_back(Token {Tok::String, distinct ? "DISTINCT" : "ALL", {}});
    out.push_back(op(")"));
    return j;
}

void Structurer::overClause(std::size_t b, std::size_t e)
{
    // For PARTITION BY D ORDER BY S ROWS ..., the part before ORDER is copied, S goes through
    // orderItems, and the frame from ROWS on is copied. With no frame, end equals e and the last
    // expr writes nothing.
    std::size_t ob = findTop(t, b, e, {"ORDER"});
    expr(b, ob);
    if (ob < e) {
        out.push_back(t[ob]);
        out.push_back(t[ob + 1]);
        std::size_t end = findTop(t, ob + 2, e, {"ROWS", "RANGE"});
        orderItems(ob + 2, end);
        expr(end, e);
    }
}

void Structurer::orderItems(std::size_t b, std::size_t e)
{
    auto items = splitTop(t, b, e, ",");
    bool first = true;
    for (auto [ib, ie] : items) {
        if (!first)
            out.push_back(op(","));
        first = false;
        expr(ib, ie);
        // Oracle sorts NULLs last when ascending and first when descending, SQLite the other way
        // round, so the placement is written out for an item that does not give its own. X DESC
        // becomes X DESC NULLS FIRST, and plain X becomes X NULLS LAST.
        if (findTop(t, ib, ie, {"NULLS"}) == ie) {
            bool desc = ie > ib && t[ie - 1].isWord("DESC");
            out.push_back(word("NULLS"));
            out.push_back(word(desc ? "FIRST" : "LAST"));
        }
    }
}

void Structurer::query(std::size_t b, std::size_t e)
{
    // Counted up here and down at the end; simpleSelect tests it against the limit. Each query
    // inside another adds one.
    ++depth;
    if (b < e && t[b].isWord("WITH")) {
        // WITH name AS (query) [, ...] main
        out.push_back(t[b]);
        std::size_t i = b + 1;
        while (i < e) {
            std::size_t j = i;
            if (isNameTok(t[i]) && engineName(t[i].text))
                throw DatabaseError(955, "name is already used by an existing object");
            // Copies up to the parenthesis that follows AS, which opens the sub-query. In WITH Q
            // (A, B) AS (SELECT ...) the first parenthesis follows Q, so it is copied whole as a
            // column list and the search goes on.
            while (j < e && !(t[j].isOp("(") && j > i && t[j - 1].isWord("AS"))) {
                if (t[j].isOp("(")) { // the column list of the sub-query's name
                    std::size_t m = matchParen(t, j, e);
                    emit(j, m + 1);
                    j = m + 1;
                    continue;
                }
                out.push_back(t[j++]);
            }
            if (j >= e)
                break;
            std::size_t m = matchParen(t, j, e);
            out.push_back(t[j]);
            subQuery(j + 1, m);
            out.push_back(t[m]);
            i = m + 1;
            if (i < e && t[i].isOp(",")) {
                out.push_back(t[i++]);
                continue;
            }
            break;
        }
        b = i;
    }
    // Members at depth 0 split by set operators.
    std::vector<std::pair<std::size_t, std::size_t>> members;
    std::vector<std::size_t> ops;
    // A count of open parentheses that hides the member of the same name until the end of the
    // loops below. Set operators inside parentheses belong to a nested query and must not split
    // this one.
    int depth = 0;
    std::size_t s = b;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 &&
                 (t[i].isWord("UNION") || t[i].isWord("MINUS") || t[i].isWord("INTERSECT") || t[i].isWord("EXCEPT"))) {
            members.push_back({s, i});
            ops.push_back(i);
            // The next member starts after the operator and after its ALL, if there is one. ALL is
            // thus in no member's range and is written with the operator in the loop below.
            s = i + 1;
            if (s < e && t[s].isWord("ALL"))
                ++s;
        }
    }
    members.push_back({s, e});
    bool compound = members.size() > 1;
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (k) {
            std::size_t o = ops[k - 1];
            // SQLite has no MINUS; EXCEPT is its name for the same operator.
            out.push_back(t[o].isWord("MINUS") ? word("EXCEPT") : t[o]);
            if (o + 1 < e && t[o + 1].isWord("ALL"))
                out.push_back(t[o + 1]);
        }
        auto [mb, me] = members[k];
        // A trailing ORDER BY of the last member orders the whole compound.
        std::size_t orderAt = me;
        // Only the last member of a compound is cut before its ORDER BY, which is then written
        // after that member. For a single select orderAt stays at the end, and simpleSelect
        // handles the ORDER BY itself.
        if (compound && k + 1 == members.size())
            orderAt = clause(mb, me, "ORDER");
        // SQLite takes no parenthesised select as a member of a compound, so (SELECT ...) becomes
        // SELECT * FROM (SELECT ...). The inside goes to query rather than subQuery: topList and
        // level stay as they are, and a first member in parentheses still gives the hints.
        if (mb < orderAt && t[mb].isOp("(") && matchParen(t, mb, orderAt) + 1 == orderAt) {
            selectAllFrom();
            out.push_back(op("("));
            bool saved = topList;
            query(mb + 1, orderAt - 1);
            topList = saved;
            out.push_back(op(")"));
        } else {
            simpleSelect(mb, orderAt, compound);
        }
        if (orderAt < me) {
            out.push_back(t[orderAt]);
            out.push_back(t[orderAt + 1]);
            orderItems(orderAt + 2, me);
        }
        // The first member names the columns of a compound, so the select lists of the later ones
        // add no hints.
        if (k == 0)
            topList = false;
    }
    --depth;
}

// Looks for the word followed by BY, going on past any that is not. This matters for LISTAGG(...)
// WITHIN GROUP (...) in a select list: its GROUP is followed by a parenthesis and must not be
// taken for GROUP BY. Returns e when there is none.
std::size_t Structurer::clause(std::size_t b, std::size_t e, const char* w)
{
    for (std::size_t i = findTop(t, b, e, {w}); i < e; i = findTop(t, i + 1, e, {w}))
        if (i + 1 < e && t[i + 1].isWord("BY"))
            return i;
    return e;
}

void Structurer::simpleSelect(std::size_t b, std::size_t e, bool inCompound)
{
    // Tested before anything is written for this select, and before outerJoins, so that nested
    // queries and rewrites that are structured again both stop here.
    if (depth > limits::kMaxStructuringDepth)
        throw subqueriesTooDeep();
    if (b >= e || !t[b].isWord("SELECT")) {
        expr(b, e);
        return;
    }
    // When outerJoins returns true the whole select has been dealt with, and going on would write
    // it a second time.
    if (outerJoins(b, e, inCompound))
        return;
    // A clause that is absent has position e. A clause's end is therefore the smallest position
    // among those that can follow it, with no test for which are there.
    std::size_t from = findTop(t, b + 1, e, {"FROM"});
    std::size_t where = findTop(t, b + 1, e, {"WHERE"});
    std::size_t group = clause(b + 1, e, "GROUP");
    std::size_t having = findTop(t, b + 1, e, {"HAVING"});
    std::size_t order = clause(b + 1, e, "ORDER");
    std::size_t forUpd = findTop(t, b + 1, e, {"FOR"});
    // SELECT ... FROM DUAL CONNECT BY LEVEL <= n: the rows 1 to n
    std::size_t connect = clause(b + 1, e, "CONNECT");
    Tokens levels;
    if (connect < e) {
        std::size_t ce = std::min({group, having, order, forUpd, e});
        // Needs at least one token after the comparison. LEVEL <= 5 gives the bound (5) and LEVEL
        // < 5 gives (5)-1; the parentheses keep a bound such as A + B together.
        if (connect + 4 < ce && t[connect + 2].isWord("LEVEL") &&
            (t[connect + 3].isOp("<=") || t[connect + 3].isOp("<"))) {
            levels.push_back(op("("));
            levels.insert(levels.end(), t.begin() + static_cast<long>(connect + 4), t.begin() + static_cast<long>(ce));
            levels.push_back(op(")"));
            if (t[connect + 3].isOp("<")) {
                levels.push_back(op("-"));
                levels.push_back(Token {Tok::Number, "1", {}});
            }
        } else {
            throw DatabaseError(1788, "CONNECT BY is supported as LEVEL <= n or LEVEL < n only");
        }
        if (where > connect)
            where = e;
        group = std::min(group, e);
    }
    // clauses before FROM: "SELECT 1 WHERE X = 1 FROM DUAL"
    if (from < e && std::min({where, group, order, connect}) < from)
        throw notProperlyEnded();
    // The select list ends at the earliest clause found, or at e when the select has nothing but
    // its list.
    std::size_t listEnd = std::min({from, where, group, having, order, forUpd, connect, e});
    std::size_t outStart = out.size();
    out.push_back(t[b]);
    std::size_t i = b + 1;
    if (i < listEnd && (t[i].isWord("DISTINCT") || t[i].isWord("UNIQUE") || t[i].isWord("ALL"))) {
        out.push_back(t[i].isWord("UNIQUE") ? word("DISTINCT") : t[i]);
        ++i;
    }
    // a select reads from something, DUAL when it reads no table
    if (from >= e && i < listEnd)
        throw DatabaseError(923, "FROM keyword not found where expected");
    // an aggregate of aggregates gives one row of the groups: it needs them, and one level only
    const std::size_t he = std::min({order, forUpd, e});
    // The list, HAVING and ORDER BY are measured apart and the deepest counts. SUM(COUNT(*)) gives
    // 2 and needs a GROUP BY; MAX(SUM(COUNT(*))) gives 3 and is refused.
    const int nesting = std::max({aggregateDepth(i, listEnd), having < e ? aggregateDepth(having, he) : 0,
                                  order < e ? aggregateDepth(order, std::min(forUpd, e)) : 0});
    if (nesting > 2)
        throw DatabaseError(935, "group function is nested too deeply");
    if (nesting == 2 && group >= e)
        throw DatabaseError(978, "nested group function without GROUP BY");
    selectList(i, listEnd);
    Tokens limit;
    Ranges conds;
    if (where < e)
        conds = rownumLimit(where, std::min({group, having, order, forUpd, connect, e}), limit);
    std::size_t fe = std::min({where, group, having, order, forUpd, connect, e});
    // The order of the tests matters: derivedRows writes to out when it succeeds, so it must come
    // last. The range given to reduces starts at b + 1, not i, because i is already past the
    // DISTINCT that reduces looks for. If derivedRows declines, the plain FROM below is written
    // instead.
    if (from < e && !limit.empty() && levels.empty() && reduces(b + 1, listEnd, group < e || having < e) &&
        derivedRows(from, fe, i, listEnd, conds, limit)) {
        // ROWNUM counted the rows the aggregate reads, in the sub-query written for them
    } else if (from < e) {
        out.push_back(t[from]);
        if (!levels.empty()) {
            if (!(fe == from + 2 && t[from + 1].isWord("DUAL")))
                throw DatabaseError(1788, "CONNECT BY is supported over DUAL only");
            // a recursive sub-query numbering the rows
            for (const char* w :
                 {"(",   "WITH",   "ZLEVELS", "(", "LEVEL", ")",    "AS",      "(",     "SELECT", "1", "UNION",
                  "ALL", "SELECT", "LEVEL",   "+", "1",     "FROM", "ZLEVELS", "WHERE", "LEVEL",  "<"})
                out.push_back(std::isdigit(static_cast<unsigned char>(w[0]))       ? Token {Tok::Number, w, {}}
                                  : std::isalpha(static_cast<unsigned char>(w[0])) ? word(w)
                                                                                   : op(w));
            expr(0, 0);
            // The bound's tokens are in levels, not in t, so a second Structurer reads them with
            // its own indexes and its output is appended. It starts at depth + 1 to keep counting
            // towards the limit. With the bound (5), the recursion adds 1 while LEVEL < 5 and
            // gives 1 to 5; row 1 comes from the first select whatever the bound.
            Structurer sub {levels, dict, catalog, {}, {}, false, nullptr, {}, 0, {}, depth + 1};
            sub.expr(0, levels.size());
            out.insert(out.end(), sub.out.begin(), sub.out.end());
            for (const char* w : {")", "SELECT", "LEVEL", "FROM", "ZLEVELS", ")"})
                out.push_back(std::isalpha(static_cast<unsigned char>(w[0])) ? word(w) : op(w));
        } else {
            fromClause(from + 1, fe);
        }
        whereClause(conds);
    } else {
        whereClause(conds); // no select list either: SQLite refuses it
    }
    if (group < e) {
        std::size_t ge = std::min({having, order, forUpd, e});
        expr(group, ge);
    }
    if (having < e) {
        std::size_t he = std::min({order, forUpd, e});
        expr(having, he);
    }
    if (order < e) {
        std::size_t oe = std::min(forUpd, e);
        out.push_back(t[order]);
        out.push_back(t[order + 1]);
        orderItems(order + 2, oe);
    }
    // FOR UPDATE: the file lock of a write transaction stands for row locks.
    if (!limit.empty()) {
        // SQLite takes LIMIT only at the end of a whole compound, so a member with its own limit
        // is lifted out of out from outStart on and put back inside SELECT * FROM (... LIMIT n).
        // The tokens must be copied before resize drops them.
        if (inCompound) {
            Tokens inner(out.begin() + static_cast<long>(outStart), out.end());
            out.resize(outStart);
            selectAllFrom();
            out.push_back(op("("));
            out.insert(out.end(), inner.begin(), inner.end());
            out.push_back(word("LIMIT"));
            out.insert(out.end(), limit.begin(), limit.end());
            out.push_back(op(")"));
        } else {
            out.push_back(word("LIMIT"));
            out.insert(out.end(), limit.begin(), limit.end());
        }
    }
}

// An empty result means the items cannot be told apart or read again by name; derivedRows then
// declines. The indexes kept in each item point into t, so the text between two items can be
// copied later from end to the next b.
std::vector<Structurer::FromItem> Structurer::joinedItems(std::size_t b, std::size_t e) const
{
    std::vector<FromItem> items;
    for (std::size_t i = b; i < e;) {
        // a table of the dictionary (or DUAL) has a rowid; a sub-query, a view or a WITH name
        // has its rows numbered
        FromItem item {i, i, i, {}, false};
        if (t[i].isOp("(")) {
            item.source = matchParen(t, i, e) + 1;
            item.numbered = true;
        } else if (isNameTok(t[i])) {
            item.source = chainEnd(t, i, e);
            const std::size_t j = item.source;
            const ObjectDef* o = j == i + 1 ? dict.find(dict.defaultSchema, t[i].text)
                : j == i + 3                ? dict.find(t[i].text, t[i + 2].text)
                                            : nullptr;
            item.numbered = !(o && o->type == 'T') && !t[j - 1].isWord("DUAL");
            item.name = t[j - 1];
        } else {
            return {};
        }
        std::size_t a = item.source < e && t[item.source].isWord("AS") ? item.source + 1 : item.source;
        // A join word after the source is not an alias: in A LEFT JOIN B the first item keeps the
        // name A.
        if (a < e && (t[a].kind == Tok::QIdent || (t[a].kind == Tok::Ident && !isReserved(t[a]) && !joinWord(t[a]))))
            item.name = t[a++];
        item.end = a;
        // a sub-query of no alias is read by its columns alone: a name given here numbers it
        if (item.name.text.empty())
            item.name = qident("ZROWNUM_ITEM_" + std::to_string(items.size()));
        // two of one name: neither can be named again
        for (const auto& other : items)
            if (other.name.kind == item.name.kind && other.name.text == item.name.text)
                return {};
        items.push_back(item);
        // on to the next item: past its join words and ON conditions
        for (i = a; i < e && !t[i].isOp(",") && !t[i].isWord("JOIN"); ++i) {
            if (t[i].isWord("NATURAL") || t[i].isWord("USING"))
                return {}; // columns the join merges: the items' own do not stand for them
            if (t[i].isOp("("))
                i = matchParen(t, i, e);
        }
        // Steps over the comma or JOIN; if nothing follows it, the list is incomplete and no items
        // are given.
        if (i < e && ++i == e)
            return {};
    }
    return items;
}

void Structurer::fromItem(const FromItem& item)
{
    // A source with a rowid is copied with its alias. For the others the range stops at
    // item.source, before the alias, because the name must stand after the added parentheses.
    if (!item.numbered) {
        tableRef(item.b, item.end, true);
        return;
    }
    // (SELECT ROW_NUMBER() OVER () AS ZROWID, * FROM source) name: the source's rows numbered
    // the same each time it is read, as its text and the data are the same
    out.push_back(op("("));
    out.push_back(word("SELECT"));
    for (const char* w : {"ROW_NUMBER", "(", ")", "OVER", "(", ")", "AS"})
        out.push_back(std::isalpha(static_cast<unsigned char>(w[0])) ? word(w) : op(w));
    out.push_back(qident("ZROWID"));
    out.push_back(op(","));
    out.push_back(op("*"));
    out.push_back(word("FROM"));
    tableRef(item.b, item.source, false);
    out.push_back(op(")"));
    out.push_back(item.name);
}

bool Structurer::derivedRows(std::size_t from, std::size_t fe, std::size_t listB, std::size_t listE, Ranges& conds,
                             Tokens& limit)
{
    if (from + 1 >= fe)
        return false;
    // FROM A, B WHERE A.X = B.X AND ROWNUM <= 5 becomes FROM (SELECT A.ROWID AS ZROWNUM_0, B.ROWID
    // AS ZROWNUM_1 FROM A, B WHERE A.X = B.X LIMIT (5)) ZROWNUM, then LEFT JOIN A ON A.ROWID =
    // ZROWNUM.ZROWNUM_0, and the same for B. All reasons to decline are tested before the first
    // token is written.
    if (findTop(t, from + 1, fe, {"JOIN"}) != fe || splitTop(t, from + 1, fe, ",").size() > 1) {
        // Several sources: the joined rows the conditions keep, first n, as each source's rowid or
        // row number; each source is then read again by it, under its own name, for the select.
        const std::vector<FromItem> items = joinedItems(from + 1, fe);
        if (items.empty())
            return false;
        // a select list reading every column would read the row numbers too
        for (std::size_t i = listB; i < listE; ++i) {
            if (t[i].isOp("("))
                i = matchParen(t, i, listE);
            else if (t[i].isOp("*") && (i == listB || t[i - 1].isOp(".") || t[i - 1].isOp(",")))
                return false;
        }
        auto rowidOf = [&](std::size_t k) {
            out.push_back(items[k].name);
            out.push_back(op("."));
            out.push_back(items[k].numbered ? qident("ZROWID") : word("ROWID"));
        };
        auto rowsColumn = [&](std::size_t k) { return qident("ZROWNUM_" + std::to_string(k)); };
        out.push_back(t[from]);
        out.push_back(op("("));
        out.push_back(word("SELECT"));
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k)
                out.push_back(op(","));
            rowidOf(k);
            out.push_back(word("AS"));
            out.push_back(rowsColumn(k));
        }
        out.push_back(word("FROM"));
        for (std::size_t k = 0; k < items.size(); ++k) {
            fromItem(items[k]);
            fromClause(items[k].end, k + 1 < items.size() ? items[k + 1].b : fe, false);
        }
        whereClause(conds);
        out.push_back(word("LIMIT"));
        out.insert(out.end(), limit.begin(), limit.end());
        out.push_back(op(")"));
        out.push_back(qident("ZROWNUM"));
        // a source an outer join left out has no rowid in the row: LEFT JOIN gives its NULLs
        for (std::size_t k = 0; k < items.size(); ++k) {
            out.push_back(word("LEFT"));
            out.push_back(word("JOIN"));
            fromItem(items[k]);
            out.push_back(word("ON"));
            rowidOf(k);
            out.push_back(op("="));
            out.push_back(qident("ZROWNUM"));
            out.push_back(op("."));
            out.push_back(rowsColumn(k));
        }
        // Both now stand inside the sub-query. Left filled, limit would make simpleSelect write a
        // second LIMIT at the end of the select.
        conds.clear();
        limit.clear();
        return true;
    }
    // For one source the last token before the next clause is its alias or its bare name. FROM T E
    // gives (...) E, FROM T gives (...) T, while FROM S.T gets no name, nor does a sub-query
    // without an alias.
    const Token& last = t[fe - 1];
    // the alias, or the bare table name, names the rows for the select list
    bool keepName = isNameTok(last) && !isReserved(last) && !(fe - from > 2 && t[fe - 2].isOp("."));
    out.push_back(t[from]);
    out.push_back(op("("));
    selectAllFrom();
    fromClause(from + 1, fe);
    whereClause(conds);
    out.push_back(word("LIMIT"));
    out.insert(out.end(), limit.begin(), limit.end());
    out.push_back(op(")"));
    if (keepName)
        out.push_back(last);
    conds.clear();
    limit.clear();
    return true;
}

// Each item is cut into expression and alias, then written as expression AS alias. xe marks where
// the expression ends; it equals ie until an alias is found.
void Structurer::selectList(std::size_t b, std::size_t e)
{
    auto items = splitTop(t, b, e, ",");
    bool first = true;
    std::size_t itemNo = 0;
    for (auto [ib, ie] : items) {
        if (!first)
            out.push_back(op(","));
        first = false;
        if (ib >= ie)
            continue;
        std::size_t xe = ie;
        Token alias;
        bool hasAlias = false;
        const Token& last = t[ie - 1];
        // Whether the last name is an alias depends on the token before it. In PRICE * QTY that is
        // an operator, so QTY belongs to the expression; in PRICE P, COUNT(*) N or 1 AS X it is an
        // alias. A reserved word before it rules an alias out, except for those listed, which can
        // end an expression or, like AS, introduce the alias.
        if (ie - ib >= 2 && (last.kind == Tok::QIdent || (last.kind == Tok::Ident && !isReserved(last)))) {
            const Token& prev = t[ie - 2];
            bool prevOk = prev.isWord("AS") || prev.isOp(")") || prev.kind == Tok::String || prev.kind == Tok::Number ||
                prev.kind == Tok::Bind || prev.isWord("END") ||
                ((prev.kind == Tok::Ident || prev.kind == Tok::QIdent) &&
                 !(ie - 3 >= ib && ie >= 3 && t[ie - 3].isOp(".") && false));
            // "a.b" has no alias; "x y" has; "t.c y" has.
            if (prev.isOp("."))
                prevOk = false;
            if (prev.kind == Tok::Ident && isReserved(prev) && !prev.isWord("AS") && !prev.isWord("END") &&
                !prev.isWord("SYSDATE") && !prev.isWord("USER") && !prev.isWord("UID") && !prev.isWord("ROWNUM") &&
                !prev.isWord("NULL") && !prev.isWord("LEVEL"))
                prevOk = false;
            if (prevOk) {
                hasAlias = true;
                alias = last.kind == Tok::QIdent ? last : qident(last.text);
                xe = prev.isWord("AS") ? ie - 2 : ie - 1;
            }
        }
        bool star = t[ie - 1].isOp("*") && (ie - ib == 1 || t[ie - 2].isOp("."));
        // One hint per item, so the order of hints is that of the list. A star item gets one as
        // well, although it can stand for several columns.
        if (topList) {
            ColumnType h;
            if (isDateExpr(t, ib, xe, dict))
                h.kind = ColumnType::Kind::Date;
            else if (xe - ib == 1 && t[ib].kind == Tok::String) {
                h.kind = ColumnType::Kind::Text;
                // Counts characters, not bytes: the continuation bytes of UTF-8 have the top bits
                // 10 and are left out. An accented letter stored as C3 A9 counts once.
                for (unsigned char ch : t[ib].text)
                    if ((ch & 0xC0) != 0x80)
                        ++h.size;
            } else if (isNumberExpr(t, ib, xe, dict))
                h.kind = ColumnType::Kind::Number;
            hints.push_back(h);
        }
        if (star) {
            ++itemNo;
            if (ie - ib == 1) {
                out.push_back(t[ib]);
                continue;
            }
            // t.* : mark a schema-qualified name (it may be the bare table name too)
            expr(ib, ie);
            continue;
        }
        if (!hasAlias) {
            // For a plain name such as T.X the heading is the last part, X. The whole chain is
            // used when the catalog finds it, as written or under the default schema.
            bool chain = isNameTok(t[ib]) && chainEnd(t, ib, ie) == ie;
            std::string name;
            if (chain) {
                std::string full;
                for (std::size_t k = ib; k < ie; ++k)
                    full += t[k].kind == Tok::Op ? "." : t[k].text;
                if (catalog.find(full) || catalog.find(dict.defaultSchema + "." + full))
                    name = full;
                else
                    name = t[ie - 1].text;
            } else {
                name = heading(ib, ie);
            }
            alias = qident(name);
        }
        // Level 0 is the list whose items match insertColumns by position, so itemNo must move on
        // for each item written, stars included. An item past the last column is passed with a
        // null column.
        if (level == 0 && !insertColumns.empty())
            wrapValue(ib, xe, itemNo < insertColumns.size() ? insertColumns[itemNo] : nullptr);
        else
            expr(ib, xe);
        ++itemNo;
        out.push_back(word("AS"));
        out.push_back(alias);
    }
}

std::string Structurer::heading(std::size_t b, std::size_t e) const
{
    // Joins the tokens without blanks, so COUNT( * ) is headed COUNT(*). Strings get their quotes
    // back and binds their colon. For a token whose written flag is set, the call's name is left
    // out: with 2 the inside is used as it is, otherwise the arguments A and B give A||B.
    std::string name;
    for (std::size_t k = b; k < e; ++k) {
        const Token& x = t[k];
        if (x.written && k + 1 < e && t[k + 1].isOp("(")) {
            // a call the concatenation pass wrote: the operands as the statement joined them
            std::size_t m = matchParen(t, k + 1, e);
            if (x.written == 2)
                name += heading(k + 2, m);
            else
                for (auto [ob, oe] : splitTop(t, k + 2, m, ","))
                    name += (ob == k + 2 ? "" : "||") + heading(ob, oe);
            k = m;
        } else if (x.kind == Tok::String)
            name += "'" + x.text + "'";
        else if (x.kind == Tok::Bind)
            name += ":" + x.text;
        else
            name += x.text;
    }
    return name;
}

// Words that can follow a table and would pass for its alias; tested next to isReserved wherever
// an alias is looked for.
bool Structurer::joinWord(const Token& x)
{
    return x.isWord("JOIN") || x.isWord("LEFT") || x.isWord("RIGHT") || x.isWord("INNER") || x.isWord("OUTER") ||
        x.isWord("FULL") || x.isWord("CROSS") || x.isWord("NATURAL") || x.isWord("ON") || x.isWord("USING");
}

std::size_t Structurer::tableRef(std::size_t i, std::size_t e, bool allowAlias)
{
    if (i >= e)
        return i;
    if (t[i].isOp("(")) {
        std::size_t m = matchParen(t, i, e);
        out.push_back(t[i]);
        subQuery(i + 1, m);
        out.push_back(t[m]);
        i = m + 1;
    } else if (isNameTok(t[i])) {
        std::size_t j = chainEnd(t, i, e);
        bool aliased =
            j < e && (t[j].kind == Tok::QIdent || (t[j].kind == Tok::Ident && !isReserved(t[j]) && !joinWord(t[j])));
        if (j < e && t[j].isWord("AS"))
            aliased = true;
        // The name is copied first and the mark is set on its first token in out, since t is
        // const. The mark is 2 for a bare name where an alias would be allowed, else 1.
        std::size_t start = out.size();
        emit(i, j);
        out[start].mark = (aliased || !allowAlias) ? 1 : 2;
        i = j;
    }
    if (i < e && t[i].isWord("AS"))
        ++i; // Oracle has no AS before table aliases
    if (i < e && (t[i].kind == Tok::QIdent || (t[i].kind == Tok::Ident && !isReserved(t[i]) && !joinWord(t[i]))))
        out.push_back(t[i++]);
    return i;
}

void Structurer::fromClause(std::size_t b, std::size_t e, bool expectTable)
{
    std::size_t i = b;
    while (i < e) {
        // expectTable tells a table position from the words between tables. It is cleared even
        // when tableRef takes nothing, so the next turn copies the token and the loop always moves
        // on.
        if (expectTable) {
            i = tableRef(i, e, true);
            expectTable = false;
            continue;
        }
        if (t[i].isOp(",")) {
            out.push_back(t[i++]);
            expectTable = true;
            continue;
        }
        if (t[i].isWord("JOIN")) {
            out.push_back(t[i++]);
            expectTable = true;
            continue;
        }
        if (t[i].isWord("ON")) {
            out.push_back(t[i++]);
            // condition up to the next join keyword or comma at this depth
            std::size_t j = std::min(findTopOp(t, i, e, ","),
                                     findTop(t, i, e, {"JOIN", "LEFT", "RIGHT", "INNER", "FULL", "CROSS", "NATURAL"}));
            // The condition goes through expr so that sub-queries in it are rewritten. The range
            // stops before the next join word, which the loop then copies as it is.
            expr(i, j);
            i = j;
            continue;
        }
        out.push_back(t[i++]);
    }
}

Ranges Structurer::rownumLimit(std::size_t b, std::size_t e, Tokens& limit) const
{
    // BETWEEN joins its bounds with AND, which this split would cut in two, and under OR a ROWNUM
    // test does not bind each row. With either at the top level the whole condition is returned as
    // one range and limit stays empty.
    auto conds = splitTop(t, b + 1, e, "AND");
    if (findTop(t, b + 1, e, {"OR"}) != e || findTop(t, b + 1, e, {"BETWEEN"}) != e)
        return {{b + 1, e}};
    Ranges keep;
    for (auto c : conds) {
        std::size_t n = c.second - c.first;
        // Only a condition of exactly three tokens, with ROWNUM on the left and a number or bind
        // on the right, is taken. ROWNUM < 10 gives (10)-1, a limit of 9; written as 10 > ROWNUM
        // it stays a condition.
        if (n == 3 && t[c.first].isWord("ROWNUM") &&
            (t[c.first + 1].isOp("=") || t[c.first + 1].isOp("<=") || t[c.first + 1].isOp("<")) &&
            (t[c.first + 2].kind == Tok::Number || t[c.first + 2].kind == Tok::Bind)) {
            limit.push_back(op("("));
            limit.push_back(t[c.first + 2]);
            if (t[c.first + 1].isOp("<")) {
                limit.push_back(op("-"));
                limit.push_back(Token {Tok::Number, "1", {}});
            }
            limit.push_back(op(")"));
            continue;
        }
        keep.push_back(c);
    }
    // An empty limit gives back the WHERE as one range. Otherwise the result can be empty, when
    // ROWNUM was the only condition, and whereClause then writes no WHERE.
    if (limit.empty())
        return {{b + 1, e}};
    return keep;
}

void Structurer::whereClause(const Ranges& conds)
{
    if (conds.empty())
        return;
    out.push_back(word("WHERE"));
    for (std::size_t k = 0; k < conds.size(); ++k) {
        if (k)
            out.push_back(word("AND"));
        expr(conds[k].first, conds[k].second);
    }
}

namespace {
// Matches unquoted names only; a quoted identifier spelled COUNT is not taken for the function.
bool aggregateName(const Token& k)
{
    return k.kind == Tok::Ident &&
        (k.text == "COUNT" || k.text == "SUM" || k.text == "AVG" || k.text == "MIN" || k.text == "MAX" ||
         k.text == "LISTAGG" || k.text == "STDDEV" || k.text == "VARIANCE");
}
} // namespace

bool Structurer::reduces(std::size_t listB, std::size_t listE, bool grouped) const
{
    if (grouped || (listB < listE && (t[listB].isWord("DISTINCT") || t[listB].isWord("UNIQUE"))))
        return true;
    // Stops at the first aggregate followed by a parenthesis, as in 1 + SUM(X). One with OVER
    // counts here, unlike in aggregateDepth, so its window reads the limited rows too.
    for (std::size_t i = listB; i + 1 < listE; ++i) {
        if (t[i].isOp("(") && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH"))) {
            i = matchParen(t, i, listE); // a sub-query's aggregates are its own
            continue;
        }
        if (t[i + 1].isOp("(") && aggregateName(t[i]))
            return true;
    }
    return false;
}

// Each parenthesis gives the depth of its inside, plus one when an aggregate's name stands before
// it; the largest among neighbours counts. SUM(COUNT(*)) is 1 for COUNT plus 1 for SUM, while
// SUM(X) + COUNT(Y) is 1. The test i > b keeps the look back inside the range.
int Structurer::aggregateDepth(std::size_t b, std::size_t e) const
{
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (!t[i].isOp("("))
            continue;
        std::size_t m = matchParen(t, i, e);
        if (i + 1 < m && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH"))) {
            i = m; // a sub-query's aggregates are its own
            continue;
        }
        // an aggregate with OVER is a window's, over rows already grouped
        bool aggregate = i > b && aggregateName(t[i - 1]) && !(m + 1 < e && t[m + 1].isWord("OVER"));
        depth = std::max(depth, aggregateDepth(i + 1, m) + (aggregate ? 1 : 0));
        i = m;
    }
    return depth;
}

Structured structureClauses(const Tokens& t, Translation::Kind kind, const Dictionary& dict, const Catalog& catalog)
{
    // The values are given by position, so they must follow the order of the fields in the struct;
    // depth is left out and starts at 0. st holds references to t, dict and catalog, and only its
    // results are moved out. For a kind other than Query t must not be empty, as its first token
    // picks the method.
    Structurer st {t, dict, catalog, {}, {}, true, nullptr, {}, 0, {}};
    if (kind == Translation::Kind::Query)
        st.query(0, t.size());
    else if (t[0].isWord("INSERT"))
        st.insert(0, t.size());
    else if (t[0].isWord("UPDATE"))
        st.update(0, t.size());
    else if (t[0].isWord("DELETE"))
        st.del(0, t.size());
    else
        st.expr(0, t.size());
    return {std::move(st.out), std::move(st.hints), std::move(st.returningInto), st.target};
}

} // namespace platform::db::detail
