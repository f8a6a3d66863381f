#include "tests/support/DbFixture.h"
#include "platform/sys/Clock.h"
#include "suitedb/SuiteDb.h"
#include "tests/support/CaminhosTeste.h"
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

// A closed folder's files by name, with their bytes; nothing while a session has it open
// (SQLite's WAL and shared-memory files, or a rollback journal, are there meanwhile).
using Files = std::map<std::string, std::string>;
std::optional<Files> closedFiles(const fs::path& folder)
{
    Files files;
    for (auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        for (const char* end : {"-wal", "-shm", "-journal"})
            if (name.size() > std::strlen(end) &&
                name.compare(name.size() - std::strlen(end), std::string::npos, end) == 0)
                return std::nullopt;
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes(fs::file_size(e.path()), '\0');
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return std::nullopt;
        files.emplace(name, std::move(bytes));
    }
    return files;
}

void writeFiles(const Files& files, const fs::path& folder)
{
    for (auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

// The demo scripts a test loads on its copy of the template run once per binary: the files a
// script leaves are kept, and a folder that holds exactly the state it ran on (the template, or a
// kept result), byte for byte, takes them. The scripts' dates are relative to SYSDATE: the key
// holds the day on the system clock, the very time under a clock a test installed, and the
// script's text.
struct Scripted {
    std::vector<Files> states; // [0] the template
    std::map<std::tuple<std::size_t, std::string, double>, std::size_t> after;
    std::optional<std::size_t> stateOf(const Files& files) const
    {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == files)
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
    static Scripted scripted {{closedFiles(templateDatabase()).value()}, {}};
    const auto before = closedFiles(folder);
    const auto from = before ? scripted.stateOf(*before) : std::nullopt;
    using platform::sys::Clock;
    const auto key = std::make_tuple(from.value_or(0), text.str(),
                                     Clock::replaced() ? Clock::now() : platform::sys::dateOf(Clock::now()));
    if (from) {
        if (auto kept = scripted.after.find(key); kept != scripted.after.end()) {
            writeFiles(scripted.states[kept->second], folder);
            return;
        }
    }
    platform::db::Database::runScript(folder, text.str());
    if (!from)
        return;
    if (auto after = closedFiles(folder)) {
        scripted.states.push_back(std::move(*after));
        scripted.after[key] = scripted.states.size() - 1;
    }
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
