#include "tests/support/DbFixture.h"
#include "platform/sys/Clock.h"
#include "suitedb/SuiteDb.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <unistd.h>
#include <vector>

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

// The run's template when CTest made one (ZEPTA_TEST_TEMPLATE), else one of this binary's own.
struct Template {
    fs::path folder;
    bool own = false;
    Template()
    {
        const char* shared = std::getenv("ZEPTA_TEST_TEMPLATE");
        if (shared && *shared && fs::exists(fs::path(shared) / "schemas.db")) {
            folder = shared;
            suitedb::registerRoutines();
            return;
        }
        folder = uniqueFolder("template");
        own = true;
        suitedb::createDatabase(folder, true);
    }
    ~Template()
    {
        std::error_code ec;
        if (own)
            fs::remove_all(folder, ec);
    }
};

void copyFiles(const fs::path& from, const fs::path& to)
{
    for (auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a folder by name, sorted.
std::vector<fs::path> filesOf(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder))
        files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// A folder no session has open: SQLite's WAL and shared-memory files (or a rollback journal)
// are there while one has.
bool closedFolder(const fs::path& folder)
{
    for (auto& f : filesOf(folder)) {
        const std::string name = f.string();
        for (const char* end : {"-wal", "-shm", "-journal"})
            if (name.size() > std::strlen(end) &&
                name.compare(name.size() - std::strlen(end), std::string::npos, end) == 0)
                return false;
    }
    return true;
}

// Two folders holding the same files, byte for byte.
bool sameFolder(const fs::path& a, const fs::path& b)
{
    const auto files = filesOf(a);
    if (files != filesOf(b))
        return false;
    for (auto& f : files)
        if (fs::file_size(a / f) != fs::file_size(b / f) || contents(a / f) != contents(b / f))
            return false;
    return true;
}

// The demo scripts a test loads on its copy of the template run once per binary: the folder a
// script leaves is kept, and a folder that holds exactly the state it ran on (the template, or a
// kept result) takes a copy of it. The scripts' dates are relative to SYSDATE: the key holds the
// day on the system clock, the very time under a clock a test installed, and the script's text.
struct Scripted {
    std::vector<fs::path> states; // closed folders; [0] the template
    std::map<std::tuple<std::size_t, std::string, double>, std::size_t> after;
    ~Scripted()
    {
        std::error_code ec;
        for (std::size_t i = 1; i < states.size(); ++i)
            fs::remove_all(states[i], ec);
    }
    std::optional<std::size_t> stateOf(const fs::path& folder) const
    {
        if (!closedFolder(folder))
            return std::nullopt;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (sameFolder(folder, states[i]))
                return i;
        return std::nullopt;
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
    copyFiles(from, to);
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
    static Scripted scripted {{templateDatabase()}, {}};
    const auto from = scripted.stateOf(folder);
    using platform::sys::Clock;
    const auto key = std::make_tuple(from.value_or(0), text.str(),
                                     Clock::replaced() ? Clock::now() : platform::sys::dateOf(Clock::now()));
    if (from) {
        if (auto kept = scripted.after.find(key); kept != scripted.after.end()) {
            copyFiles(scripted.states[kept->second], folder);
            return;
        }
    }
    platform::db::Database::runScript(folder, text.str());
    if (!from || !closedFolder(folder))
        return;
    fs::path kept = uniqueFolder("scripted");
    fs::create_directories(kept);
    copyFiles(folder, kept);
    scripted.states.push_back(kept);
    scripted.after[key] = scripted.states.size() - 1;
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
