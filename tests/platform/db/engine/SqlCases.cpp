// Runs the dialect's case files (tests/data/sql/*.test), each on a fresh database in one session:
//   statement ok | statement error <text the message contains>
//   query [error <text>]   the statement, then "----", the header of column names and the rows,
//                          fields separated by a tab, NULL written as NULL.
//   errors                 a table of statements each refused: per line the text its message
//                          contains, a tab, the statement.
// Records end at a blank line; lines starting with '#' are comments. SYSDATE is 2024-03-15 10:30:00.
#include "TestRoutines.h"
#include "platform/sys/Clock.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/DbFixture.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

struct Case {
    int line = 0;
    std::string kind; // statement | query
    std::string error; // expected error text, empty for success
    std::string sql;
    std::vector<std::string> expected;
};

std::vector<Case> readCases(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<Case> out;
    std::string line;
    int n = 0;
    Case cur;
    enum { Idle, Sql, Result } state = Idle;
    auto flush = [&] {
        if (state != Idle && cur.kind != "errors")
            out.push_back(cur);
        cur = Case {};
        state = Idle;
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (state == Idle) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream hs(line);
            hs >> cur.kind;
            std::string w;
            if (hs >> w && w == "error") {
                std::getline(hs, cur.error);
                cur.error.erase(0, cur.error.find_first_not_of(' '));
                if (cur.error.empty())
                    cur.error = "ORA-";
            }
            cur.line = n;
            state = Sql;
            continue;
        }
        if (line.empty()) {
            flush();
            continue;
        }
        if (state == Sql && cur.kind == "errors") {
            auto tab = line.find('\t');
            out.push_back(
                Case {n, "statement", line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1), {}});
            continue;
        }
        if (state == Sql && line == "----") {
            state = Result;
            continue;
        }
        if (state == Sql)
            cur.sql += (cur.sql.empty() ? "" : "\n") + line;
        else
            cur.expected.push_back(line);
    }
    flush();
    return out;
}

std::string text(const db::Value& v) { return v.isNull() ? "NULL" : v.asText(); }

class SqlCases : public zepta::test::DbTest, public ::testing::WithParamInterface<std::string> { };

TEST_P(SqlCases, File)
{
    zepta::test::registerEngineTestRoutines();
    platform::sys::ScopedClock clock(platform::sys::encodeDateTime({2024, 3, 15, 10, 30, 0, 0}));
    fs::path file = fs::path(ZEPTA_SQL_CASES) / GetParam();
    auto cases = readCases(file);
    ASSERT_FALSE(cases.empty()) << file;
    // the case files make and change tables of their own: the demo user is an administrator here
    db::Database::setUser(folder(), zepta::test::kDemoUser, zepta::test::kDemoPassword, true);
    db::Connection& c = db();
    for (auto& k : cases) {
        SCOPED_TRACE(GetParam() + ":" + std::to_string(k.line) + ": " + k.sql);
        std::vector<std::string> got;
        try {
            db::Statement st = c.prepare(k.sql);
            if (k.kind == "query") {
                std::string h;
                for (int i = 0; i < st.columnCount(); ++i)
                    h += (i ? "\t" : "") + st.columnName(i);
                got.push_back(h);
                while (st.step()) {
                    std::string r;
                    for (int i = 0; i < st.columnCount(); ++i)
                        r += (i ? "\t" : "") + text(st.value(i));
                    got.push_back(r);
                }
            } else {
                st.execute();
            }
        } catch (const std::exception& e) {
            if (k.error.empty())
                ADD_FAILURE() << "unexpected error: " << e.what();
            else
                EXPECT_NE(std::string(e.what()).find(k.error), std::string::npos) << "error was: " << e.what();
            continue;
        }
        if (!k.error.empty()) {
            ADD_FAILURE() << "expected error " << k.error;
            continue;
        }
        if (k.kind == "query") {
            EXPECT_EQ(got, k.expected);
        }
    }
}

std::vector<std::string> caseFiles()
{
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(ZEPTA_SQL_CASES))
        if (e.path().extension() == ".test")
            r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

INSTANTIATE_TEST_SUITE_P(Dialect, SqlCases, ::testing::ValuesIn(caseFiles()), [](const auto& info) {
    std::string n = info.param.substr(0, info.param.find('.'));
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

} // namespace
