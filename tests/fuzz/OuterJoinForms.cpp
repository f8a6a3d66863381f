#include "tests/fuzz/OuterJoinForms.h"
#include "platform/db/engine/Connection.h"
#include "tests/fuzz/FuzzEntry.h"
#include <algorithm>
#include <exception>
#include <vector>

namespace db = platform::db;

namespace zepta::fuzz {

namespace {

// The next choice among n, from the input's bytes (0 once they run out).
struct Choices {
    std::string_view bytes;
    std::size_t at = 0;
    int pick(int n) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) % n : 0; }
    template <class T> void shuffle(std::vector<T>& v)
    {
        for (std::size_t k = v.size(); k > 1; --k)
            std::swap(v[k - 1], v[static_cast<std::size_t>(pick(static_cast<int>(k)))]);
    }
};

std::string alias(int j) { return "T" + std::to_string(j + 1); }

// The column of table j that no other table has: a condition may name it without its table.
std::string own(int j) { return "U" + std::to_string(j + 1); }

// Table j: up to three rows (K, V, and V again as its own column), NULLs among the values, now
// and then none.
std::string table(Choices& in, int j)
{
    const int rows = in.pick(8) == 0 ? 0 : 1 + in.pick(3);
    if (rows == 0)
        return "(SELECT 1 K, 1 V, 1 " + own(j) + " FROM DUAL WHERE 1 = 0)";
    std::string s = "(";
    for (int r = 0; r < rows; ++r) {
        const int v = in.pick(3);
        const std::string value = v ? std::to_string(v) : "NULL";
        s += (r ? " UNION ALL SELECT " : "SELECT ") + std::to_string(1 + in.pick(2)) + (r ? ", " : " K, ") + value +
            (r ? ", " : " V, ") + value + (r ? "" : " " + own(j)) + " FROM DUAL";
    }
    return s + ")";
}

// A condition of an outer-joined table j on an earlier one (or on a constant), "{+}" where its
// marks go.
std::string joinCondition(Choices& in, int j)
{
    const std::string t = alias(j), other = alias(in.pick(j)), c = std::to_string(1 + in.pick(2));
    switch (in.pick(7)) {
    case 0:
        return t + ".K{+} = " + other + ".V";
    case 1:
        return other + ".K = " + t + ".V{+}";
    case 2:
        return t + ".K{+} > " + other + ".K";
    case 3:
        return t + ".V{+} = " + c;
    case 4:
        return "NVL(" + t + ".V{+}, 0) = " + other + ".K";
    case 5:
        return own(j) + "{+} = " + other + ".K"; // named without its table
    default:
        return t + ".V{+} IS NULL";
    }
}

// A condition on the joined rows, with no marks: a comparison, an OR, a test for the NULLs of an
// outer-joined table's missing row.
std::string filter(Choices& in, int n, const std::vector<int>& optional)
{
    const std::string a = alias(in.pick(n)), b = alias(in.pick(n)), c = std::to_string(1 + in.pick(2));
    switch (in.pick(4)) {
    case 0:
        return a + ".V = " + c;
    case 1:
        return alias(optional[static_cast<std::size_t>(in.pick(static_cast<int>(optional.size())))]) + ".K IS NULL";
    case 2:
        return "(" + a + ".K = " + c + " OR " + b + ".V IS NULL)";
    default:
        return "NVL(" + a + ".V, 0) + NVL(" + b + ".K, 0) > " + c;
    }
}

std::string marked(std::string s, bool marks)
{
    for (std::size_t p; (p = s.find("{+}")) != std::string::npos;)
        s.replace(p, 3, marks ? " (+)" : "");
    return s;
}

std::string joined(const std::vector<std::string>& parts, const std::string& sep)
{
    std::string s;
    for (const auto& p : parts)
        s += (s.empty() ? "" : sep) + p;
    return s;
}

// The rows a statement answers, sorted, or the error it answered.
std::vector<std::string> rowsOf(const std::string& sql)
{
    std::vector<std::string> rows;
    try {
        db::Statement st = demoSession().prepare(sql);
        while (st.step()) {
            std::string r;
            for (int k = 0; k < st.columnCount(); ++k) {
                const db::Value v = st.value(k);
                r += (k ? " " : "") + (v.isNull() ? std::string("NULL") : v.asText());
            }
            rows.push_back(r);
        }
    } catch (const std::exception& e) {
        return {std::string("error: ") + e.what()};
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

std::string compareOuterJoinForms(std::string_view choices)
{
    Choices in {choices};
    const int n = 2 + in.pick(3);
    std::vector<std::string> views, items, conds, columns;
    std::string ansi;
    std::vector<int> optional;
    for (int j = 0; j < n; ++j) {
        views.push_back(table(in, j) + " " + alias(j));
        columns.push_back(alias(j) + ".K K" + std::to_string(j + 1) + ", " + alias(j) + ".V V" + std::to_string(j + 1));
        int kind = j == 0 ? 0 : std::min(in.pick(4), 2); // 0 inner, 1 cross, 2 outer
        if (j == n - 1 && optional.empty())
            kind = 2; // one table at least outer-joined
        if (j == 0) {
            ansi = views[0];
        } else if (kind == 2) {
            std::vector<std::string> on;
            for (int k = 1 + in.pick(2); k > 0; --k)
                on.push_back(joinCondition(in, j));
            ansi += " LEFT JOIN " + views[j] + " ON " + marked(joined(on, " AND "), false);
            for (const auto& c : on)
                conds.push_back(marked(c, true));
            optional.push_back(j);
        } else if (kind == 0) {
            const std::string c = alias(j) + ".K = " + alias(in.pick(j)) + ".K";
            ansi += " JOIN " + views[j] + " ON " + c;
            conds.push_back(c);
        } else {
            ansi += " CROSS JOIN " + views[j];
        }
    }
    std::vector<std::string> filters;
    for (int k = (in.pick(6) + 1) / 3; k > 0; --k) // none, one or two

        filters.push_back(filter(in, n, optional));
    conds.insert(conds.end(), filters.begin(), filters.end());
    const std::string select = "SELECT " + joined(columns, ", ") + " FROM ";
    ansi = select + ansi + (filters.empty() ? "" : " WHERE " + joined(filters, " AND "));

    items = views;
    in.shuffle(items);
    in.shuffle(conds);
    std::vector<std::string> reversed(items.rbegin(), items.rend());
    // a run of the conditions grouped in parentheses of its own, inside the WHERE's
    std::vector<std::string> grouped = conds;
    const std::size_t from = static_cast<std::size_t>(in.pick(static_cast<int>(conds.size())));
    const std::size_t to = from + 1 + static_cast<std::size_t>(in.pick(static_cast<int>(conds.size() - from)));
    grouped[from] = "(" + grouped[from];
    grouped[to - 1] += ")";
    const std::string where = " WHERE " + joined(conds, " AND ");
    const std::pair<const char*, std::string> forms[] = {
        {"marks", select + joined(items, ", ") + where},
        {"parentheses", select + joined(items, ", ") + " WHERE (" + joined(grouped, " AND ") + ")"},
        {"FROM reversed", select + joined(reversed, ", ") + where},
    };
    const auto expected = rowsOf(ansi);
    std::string report;
    for (const auto& [name, sql] : forms)
        if (auto got = rowsOf(sql); got != expected)
            report += std::string(name) + ": " + sql + "\n  answered: " + joined(got, " | ") + "\n";
    if (!report.empty() || (!expected.empty() && expected[0].rfind("error: ", 0) == 0))
        report += "ANSI: " + ansi + "\n  answered: " + joined(expected, " | ") + "\n";
    return report;
}

} // namespace zepta::fuzz
