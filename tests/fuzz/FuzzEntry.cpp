#include "tests/fuzz/FuzzEntry.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"
#include "platform/db/engine/Tokenizer.h"
#include "suitedb/SuiteDb.h"
#include <filesystem>
#include <initializer_list>
#include <typeinfo>
#include <unistd.h>

namespace fs = std::filesystem;
namespace db = platform::db;

namespace zepta::fuzz {

namespace {

struct Session {
    fs::path folder;
    db::Connection c;
    static fs::path made() {
        fs::path f = fs::temp_directory_path() / ("zepta-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(f);
        suitedb::createDatabase(f, true);
        suitedb::registerRoutines();
        return f;
    }
    Session() : folder(made()), c(db::Connection::open(folder, "DEMO", "demo")) {}
    ~Session() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

db::Connection& session() {
    static Session s;
    return s.c;
}

// Statements that are translated but not run: loops and recursive queries may run as long as
// they were written to, and what commits or changes the schema would outlive the rollback.
bool translateOnly(std::string_view text) {
    for (const auto& k : platform::db::detail::tokenize(text))
        for (auto w : {"LOOP", "WHILE", "CONNECT", "WITH", "COMMIT", "ROLLBACK", "SAVEPOINT", "CREATE", "DROP", "ALTER",
                       "TRUNCATE"})
            if (k.isWord(w)) return true;
    return false;
}

} // namespace

std::string runStatement(std::string_view text) {
    db::Connection& c = session();
    try {
        bool run = !translateOnly(text);
        db::Statement st = c.prepare(text);
        for (const auto& name : st.parameterNames()) st.bind(name, db::Value(std::int64_t{1}));
        if (!run) return {};
        db::Transaction tx(c);
        if (st.isQuery()) {
            for (int row = 0; row < 5 && st.step(); ++row)
                for (int k = 0; k < st.columnCount(); ++k) (void)st.value(k).asText();
        } else {
            st.execute();
        }
    } catch (const db::DatabaseError&) {
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
    return {};
}

} // namespace zepta::fuzz
