#include "tests/support/DbFixture.h"
#include "suitedb/SuiteDb.h"
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <random>
#include <unistd.h>
#include "tests/support/CaminhosTeste.h"

namespace zepta::test {

namespace fs = std::filesystem;

namespace {

fs::path uniqueFolder(const char* what)
{
    static std::atomic<int> n {0};
    static const unsigned salt = std::random_device {}();
    return fs::temp_directory_path() /
        ("zepta-" + std::string(what) + "-" + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
         std::to_string(n++));
}

struct Template {
    fs::path folder;
    Template()
    {
        folder = uniqueFolder("template");
        suitedb::createDatabase(folder, true);
    }
    ~Template()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

} // namespace

const fs::path& templateDatabase()
{
    static Template t;
    return t.folder;
}

fs::path copyOfTemplate()
{
    const fs::path& from = templateDatabase();
    fs::path to = uniqueFolder("db");
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to / e.path().filename());
    return to;
}

platform::db::Connection openAsDemo(const fs::path& folder)
{
    suitedb::registerRoutines();
    return platform::db::Connection::open(folder, kDemoUser, kDemoPassword);
}

platform::db::Connection openAsAdmin(const fs::path& folder)
{
    suitedb::registerRoutines();
    platform::db::Database::setUser(folder, kAdminUser, kAdminPassword, true);
    return platform::db::Connection::open(folder, kAdminUser, kAdminPassword);
}

int errorOf(platform::db::Connection& c, const std::string& sql)
{
    try {
        platform::db::Statement st = c.prepare(sql);
        while (st.step()) { }
        return 0;
    } catch (const platform::db::DatabaseError& e) {
        return e.code();
    }
}

void loadDemoCalendar(const fs::path& folder, const std::string& file)
{
    const fs::path script = fs::path(ZEPTA_SOURCE_ROOT) / "suitedb" / "demo_calendario" / file;
    std::ifstream in(script, std::ios::binary);
    if (!in)
        throw std::runtime_error("no demo script " + script.string());
    std::stringstream text;
    text << in.rdbuf();
    platform::db::Database::runScript(folder, text.str());
}

void DbTest::SetUp() { folder_ = copyOfTemplate(); }

void DbTest::TearDown()
{
    db_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

platform::db::Connection& DbTest::db()
{
    if (!db_)
        db_.emplace(zepta::test::openAsDemo(folder_));
    return *db_;
}

platform::db::Connection DbTest::openAsDemo() const { return zepta::test::openAsDemo(folder_); }

} // namespace zepta::test
