// The clause pass over INSERT, UPDATE and DELETE: the table written, its values converted to
// the column types, RETURNING ... INTO.
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Structurer.h"
#include <algorithm>

namespace platform::db::detail {

std::size_t Structurer::writeTarget(std::size_t i, std::size_t e)
{
    if (i >= e || !isNameTok(t[i]) || isReserved(t[i]))
        throw invalidTableName();
    std::size_t j = chainEnd(t, i, e);
    if (j - i == 3)
        target = dict.find(t[i].text, t[i + 2].text);
    else if (j - i == 1)
        target = dict.find(dict.defaultSchema, t[i].text);
    std::size_t start = out.size();
    emit(i, j);
    out[start].mark = 1;
    return j;
}

void Structurer::wrapValue(std::size_t b, std::size_t e, const ColumnDef* col)
{
    if (!col || col->type.kind == ColumnType::Kind::Blob || col->type.kind == ColumnType::Kind::Clob ||
        col->type.kind == ColumnType::Kind::Unknown) {
        expr(b, e);
        return;
    }
    out.push_back(word("ZCOL"));
    out.push_back(op("("));
    expr(b, e);
    out.push_back(op(","));
    out.push_back(Token {Tok::Number, std::to_string(col->id), {}});
    out.push_back(op(")"));
}

const ColumnDef* Structurer::column(const std::string& name) const
{
    return target ? dict.column(*target, name) : nullptr;
}

void Structurer::duplicateColumns(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
        throw DatabaseError(957, "duplicate column name");
}

void Structurer::returning(std::size_t b, std::size_t e)
{
    // RETURNING a, b INTO :x, :y
    std::size_t into = findTop(t, b + 1, e, {"INTO"});
    out.push_back(t[b]);
    expr(b + 1, into);
    for (std::size_t i = into + 1; i < e; ++i)
        if (t[i].kind == Tok::Bind)
            returningInto.push_back(t[i].text);
}

void Structurer::insert(std::size_t b, std::size_t e)
{
    // INSERT INTO target [(cols)] VALUES (...) | query
    std::size_t i = b + 1;
    out.push_back(t[b]);
    if (i < e && t[i].isWord("INTO"))
        out.push_back(t[i++]);
    i = writeTarget(i, e);
    if (i < e && isNameTok(t[i]) && !t[i].isWord("VALUES") && !t[i].isWord("SELECT") && !t[i].isWord("WITH"))
        ++i; // alias of the target
    std::vector<std::string> cols;
    if (i < e && t[i].isOp("(") && !(i + 1 < e && (t[i + 1].isWord("SELECT") || t[i + 1].isWord("WITH")))) {
        std::size_t m = matchParen(t, i, e);
        for (auto [cb, ce] : splitTop(t, i + 1, m, ","))
            if (ce > cb)
                cols.push_back(t[ce - 1].text);
        duplicateColumns(cols);
        emit(i, m + 1);
        i = m + 1;
    } else if (target) {
        for (int id : target->columns)
            cols.push_back(dict.columns[static_cast<std::size_t>(id)].name);
    }
    std::size_t ret = findTop(t, i, e, {"RETURNING", "RETURN"});
    if (i < e && t[i].isWord("VALUES") && i + 1 < ret && t[i + 1].isOp("(")) {
        out.push_back(t[i]);
        std::size_t m = matchParen(t, i + 1, ret);
        out.push_back(t[i + 1]);
        auto vals = splitTop(t, i + 2, m, ",");
        for (std::size_t k = 0; k < vals.size(); ++k) {
            if (k)
                out.push_back(op(","));
            wrapValue(vals[k].first, vals[k].second, k < cols.size() ? column(cols[k]) : nullptr);
        }
        out.push_back(t[m]);
        i = m + 1;
        expr(i, ret);
    } else {
        bool saved = topList;
        topList = false;
        for (auto& cn : cols)
            insertColumns.push_back(column(cn));
        query(i, ret);
        insertColumns.clear();
        topList = saved;
    }
    if (ret < e)
        returning(ret, e);
}

void Structurer::update(std::size_t b, std::size_t e)
{
    out.push_back(t[b]);
    std::size_t i = writeTarget(b + 1, e);
    if (i < e && isNameTok(t[i]) && !t[i].isWord("SET")) {
        out.push_back(word("AS"));
        out.push_back(t[i++]);
    }
    std::size_t where = findTop(t, i, e, {"WHERE"});
    std::size_t ret = findTop(t, i, e, {"RETURNING", "RETURN"});
    std::size_t setEnd = std::min(where, ret);
    if (i < e && t[i].isWord("SET")) {
        out.push_back(t[i++]);
        auto items = splitTop(t, i, setEnd, ",");
        std::vector<std::string> set;
        for (auto [ib, ie] : items) {
            std::size_t eq = findTopOp(t, ib, ie, "=");
            if (eq > ib && eq < ie && isNameTok(t[eq - 1]))
                set.push_back(t[eq - 1].text);
        }
        duplicateColumns(set);
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k)
                out.push_back(op(","));
            auto [ib, ie] = items[k];
            std::size_t eq = ib;
            while (eq < ie && !t[eq].isOp("="))
                ++eq;
            if (eq >= ie) {
                expr(ib, ie);
                continue;
            }
            // a qualified column on the left loses its qualifier
            out.push_back(t[eq - 1]);
            out.push_back(t[eq]);
            wrapValue(eq + 1, ie, column(t[eq - 1].text));
        }
    }
    if (where < e)
        expr(where, ret);
    if (ret < e)
        returning(ret, e);
}

void Structurer::del(std::size_t b, std::size_t e)
{
    out.push_back(t[b]);
    std::size_t i = b + 1;
    out.push_back(word("FROM"));
    if (i < e && t[i].isWord("FROM"))
        ++i;
    i = writeTarget(i, e);
    if (i < e && isNameTok(t[i]) && !t[i].isWord("WHERE") && !t[i].isWord("RETURNING")) {
        out.push_back(word("AS"));
        out.push_back(t[i++]);
    }
    std::size_t ret = findTop(t, i, e, {"RETURNING", "RETURN"});
    expr(i, ret);
    if (ret < e)
        returning(ret, e);
}

} // namespace platform::db::detail
