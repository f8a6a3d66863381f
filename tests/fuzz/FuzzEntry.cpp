#include "tests/fuzz/FuzzEntry.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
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

// What escaped a run: "" when it ended or was refused with one of the errors its layer gives.
template <class... Refusals, class Run> std::string escaped(Run&& run)
{
    try {
        run();
    } catch (const std::exception& e) {
        // ORA-00600 is a fault of the engine itself, never an answer to a statement
        if (const auto* d = dynamic_cast<const db::DatabaseError*>(&e); d && d->code() == 600)
            return e.what();
        if ((dynamic_cast<const Refusals*>(&e) || ...))
            return {};
        return std::string(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
    return {};
}

} // namespace

db::Connection& demoSession()
{
    static Session s;
    return s.c;
}

std::string runStatement(std::string_view text)
{
    db::Connection& c = demoSession();
    return escaped<db::DatabaseError>([&] {
        bool run = !translateOnly(text);
        db::Statement st = c.prepare(text);
        for (const auto& name : st.parameterNames())
            st.bind(name, db::Value(std::int64_t {1}));
        if (!run)
            return;
        db::Transaction tx(c);
        if (st.isQuery()) {
            for (int row = 0; row < 5 && st.step(); ++row)
                for (int k = 0; k < st.columnCount(); ++k)
                    (void)st.value(k).asText();
        } else {
            st.execute();
        }
    });
}

namespace {

// "FIELD=value" as the field (the first without "=") and the value.
db::Field& fieldOf(db::Query& q, const std::string& line, std::string& value)
{
    const auto eq = line.find('=');
    value = eq == std::string::npos ? line : line.substr(eq + 1);
    return eq == std::string::npos ? q.Fields(0) : q.FieldByName(line.substr(0, eq));
}

} // namespace

std::string runDataSet(std::string_view input)
{
    std::vector<std::string> lines;
    for (std::size_t from = 0; lines.size() < 5;) {
        const std::size_t nl = input.find('\n', from);
        lines.emplace_back(input.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos)
            break;
        from = nl + 1;
    }
    lines.resize(5);
    db::Connection& c = demoSession();
    db::DatabaseComponent data {"Fuzz_Base"};
    data.SetHandle(&c);
    const auto step = [](auto&& run) { return escaped<db::DataSetError, db::DatabaseError, db::ConversionError>(run); };
    db::UpdateSQL upd;
    db::Query q(&data);
    std::string fault = step([&] {
        if (translateOnly(lines[0]) || translateOnly(lines[4]))
            return;
        q.SQL().SetText(lines[0]);
        for (int i = 0; i < q.ParamCount(); ++i)
            q.GetParams()[i].SetValue(db::Value(std::int64_t {1}));
        q.Open();
    });
    if (!fault.empty() || !q.Active())
        return fault;
    if (!lines[1].empty())
        fault = step([&] {
            q.SetFilter(lines[1]);
            q.SetFiltered(true);
            for (q.First(); !q.Eof(); q.Next()) { }
        });
    if (fault.empty() && !lines[2].empty() && q.FieldCount() > 0)
        fault = step([&] {
            std::string value;
            db::Field& f = fieldOf(q, lines[2], value);
            (void)q.Locate(f.FieldName(), db::Variant(db::Value(value)));
        });
    if (fault.empty() && !lines[3].empty() && q.FieldCount() > 0)
        fault = step([&] {
            q.SetCachedUpdates(true);
            upd.ModifySQL().SetText(lines[4]);
            q.SetUpdateObject(&upd);
            q.SetFiltered(false);
            q.First();
            if (q.Eof())
                return;
            std::string value;
            db::Field& f = fieldOf(q, lines[3], value);
            q.Edit();
            f.SetAsString(value);
            q.Post();
            db::Transaction tx(c);
            q.ApplyUpdates();
        });
    const std::string closing = step([&] {
        q.Cancel();
        q.CancelUpdates();
        q.Close();
    });
    return fault.empty() ? closing : fault;
}

} // namespace zepta::fuzz
