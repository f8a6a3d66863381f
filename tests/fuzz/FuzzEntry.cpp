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

constexpr int kStatementTimeoutMs = 250;

struct Session {
    fs::path folder;
    db::Connection c;
    static fs::path made()
    {
        fs::path f = fs::temp_directory_path() / ("zepta-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(f);
        suitedb::createDatabase(f, true);
        suitedb::registerRoutines();
        return f;
    }
    static db::Connection::Options options()
    {
        db::Connection::Options o;
        o.statementTimeoutMs = kStatementTimeoutMs;
        return o;
    }
    Session()
        : folder(made())
        , c(db::Connection::open(folder, "DEMO", "demo", options()))
    {
    }
    ~Session()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

db::Connection& session()
{
    static Session s;
    return s.c;
}

// Statements that are translated but not run: what commits would outlive the rollback. Loops,
// recursive queries and CONNECT BY run, under the engine's time and size limits (the time limit
// short here, so that an endless one is a refusal well before the fuzzer calls it a hang); the
// demo user may change no schema, so DDL runs too and is refused.
bool translateOnly(std::string_view text)
{
    for (const auto& k : platform::db::detail::tokenize(text))
        for (auto w : {"COMMIT", "ROLLBACK", "SAVEPOINT"})
            if (k.isWord(w))
                return true;
    return false;
}

} // namespace

std::string runStatement(std::string_view text)
{
    db::Connection& c = session();
    try {
        bool run = !translateOnly(text);
        db::Statement st = c.prepare(text);
        for (const auto& name : st.parameterNames())
            st.bind(name, db::Value(std::int64_t {1}));
        if (!run)
            return {};
        db::Transaction tx(c);
        if (st.isQuery()) {
            for (int row = 0; row < 5 && st.step(); ++row)
                for (int k = 0; k < st.columnCount(); ++k)
                    (void)st.value(k).asText();
        } else {
            st.execute();
        }
    } catch (const db::DatabaseError& e) {
        // ORA-00600 is a fault of the engine itself, never an answer to a statement
        if (e.code() == 600)
            return e.what();
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
    return {};
}

} // namespace zepta::fuzz
