// Fetching 100,000 rows of a ten-column table through the engine against the same query through
// plain sqlite3 calls on the same file, in one run: both handles in the same threading mode (no
// mutex, as the engine opens its own), both copying every text, both checked to have read every
// row and every column (a checksum of what was read against what was written). The memory counter is the growth of
// resident memory over one fetch alone (its peak is started afresh before each), the largest of the iterations. And a
// cached translation, and writes (one transaction, a transaction each, autocommit) with and without the look at the
// folder's files, compared fairly: repeated in random order by medians, and in alternate blocks on one connection.
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Session.h"
#include "tests/bench/PeakMemory.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;

// What a fetch read: its rows and a checksum of every column, numbers and dates as they are,
// texts by their length and first byte, NULL as 0. Every partial sum is a multiple of 0.25 well
// within a double's exact range, so the order of the additions does not matter.
struct Read {
    std::int64_t rows = 0;
    double sum = 0;
};

inline double textSum(std::string_view s) { return static_cast<double>(s.size() + static_cast<unsigned char>(s[0])); }

struct Fixture {
    fs::path folder;
    double expected = 0; // the checksum of the rows written
    Fixture()
    {
        folder = fs::temp_directory_path() / ("zepta-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        db::Database::create(folder);
        db::Database::runScript(
            folder,
            "CREATE TABLE ZEPTA.BENCH_DEZ (ID NUMBER(10) PRIMARY KEY, CODIGO NUMBER(6), NOME VARCHAR2(60), "
            "DESCRICAO VARCHAR2(100), VALOR NUMBER(15,2), PESO NUMBER(12,3), DATA DATE, SITUACAO CHAR(2), "
            "QUANTIDADE NUMBER(8), OBSERVACAO VARCHAR2(200));"
            "CREATE TABLE ZEPTA.BENCH_ESCRITA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), VALOR NUMBER(15,2));");
        db::Database::setUser(folder, "BENCH", "bench");
        db::Connection c = db::Connection::open(folder, "BENCH", "bench");
        db::Statement ins = c.prepare(
            "INSERT INTO ZEPTA.BENCH_DEZ (ID, CODIGO, NOME, DESCRICAO, VALOR, PESO, DATA, SITUACAO, QUANTIDADE, "
            "OBSERVACAO) "
            "VALUES (:id, :codigo, :nome, :descricao, :valor, :peso, :data, :situacao, :quantidade, :observacao)");
        db::Transaction t(c);
        for (int i = 1; i <= kRows; ++i) {
            const std::string nome = "Pecuarista " + std::to_string(i);
            const std::string descricao = "Ordem de compra de gado número " + std::to_string(i);
            const char* observacao = "Observação da ordem";
            ins.bind("id", db::Value(i));
            ins.bind("codigo", db::Value(i % 1000));
            ins.bind("nome", db::Value(nome));
            ins.bind("descricao", db::Value(descricao));
            ins.bind("valor", db::Value(i * 1.25));
            ins.bind("peso", db::Value(450.5 + i % 100));
            ins.bind("data", db::Value::date(45000 + i % 365));
            ins.bind("situacao", db::Value("PE"));
            ins.bind("quantidade", db::Value(i % 50));
            ins.bind("observacao", i % 3 ? db::Value(observacao) : db::Value());
            ins.execute();
            expected += i + i % 1000 + textSum(nome) + textSum(descricao) + i * 1.25 + (450.5 + i % 100) +
                (45000 + i % 365) + textSum("PE") + i % 50 + (i % 3 ? textSum(observacao) : 0);
        }
        t.commit();
    }
    ~Fixture() { fs::remove_all(folder); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Runs one fetch outside the timing's pauses: the peak of resident memory starts at the current
// figure first, and the fetch's growth over it is kept when it is the largest so far.
template <typename Fetch> std::int64_t measuredFetch(benchmark::State& state, double& growthKb, Fetch fetch)
{
    state.PauseTiming();
    zepta::bench::resetPeak();
    const double before = zepta::bench::residentKb();
    state.ResumeTiming();
    const Read read = fetch();
    state.PauseTiming();
    growthKb = std::max(growthKb, zepta::bench::peakResidentKb() - before);
    if (read.rows != kRows)
        state.SkipWithError("the fetch did not read every row");
    else if (read.sum != fixture().expected)
        state.SkipWithError("the fetch read other values than were written");
    state.ResumeTiming();
    return read.rows;
}

void counters(benchmark::State& state, std::int64_t rows, double growthKb)
{
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["fetch_rss_growth_kb"] = growthKb;
}

const char* kQuery =
    "SELECT ID, CODIGO, NOME, DESCRICAO, VALOR, PESO, DATA, SITUACAO, QUANTIDADE, OBSERVACAO FROM ZEPTA.BENCH_DEZ";

// The two fetches, each a function of its own so that its instructions can be counted apart
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*engineFetch*').
[[gnu::noinline]] Read engineFetch(db::Connection& c)
{
    Read r;
    db::Statement st = c.prepare(kQuery);
    while (st.step()) {
        for (int i = 0; i < 10; ++i) {
            db::Value v = st.value(i);
            benchmark::DoNotOptimize(v);
            switch (v.kind()) {
            case db::Value::Kind::Integer:
                r.sum += static_cast<double>(v.asInteger());
                break;
            case db::Value::Kind::Number:
            case db::Value::Kind::Date:
                r.sum += v.asNumber();
                break;
            case db::Value::Kind::Text:
                r.sum += textSum(v.asTextRef());
                break;
            default:
                break;
            }
        }
        ++r.rows;
    }
    return r;
}

// The fetch as the datasets fill their rows: each column seen in place (no Value made), its text
// copied as plain sqlite3's caller copies it.
[[gnu::noinline]] Read engineViewFetch(db::Connection& c)
{
    Read r;
    db::Statement st = c.prepare(kQuery);
    while (st.step()) {
        for (int i = 0; i < 10; ++i) {
            const db::ValueView v = st.view(i);
            switch (v.kind) {
            case db::Value::Kind::Integer:
                r.sum += static_cast<double>(v.integer);
                break;
            case db::Value::Kind::Number:
            case db::Value::Kind::Date:
                r.sum += v.number;
                break;
            case db::Value::Kind::Text: {
                std::string s(v.bytes);
                benchmark::DoNotOptimize(s);
                r.sum += textSum(s);
                break;
            }
            default:
                break;
            }
        }
        ++r.rows;
    }
    return r;
}

[[gnu::noinline]] Read plainFetch(sqlite3* h)
{
    Read r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT ID, CODIGO, NOME, DESCRICAO, VALOR, PESO, DATA, SITUACAO, QUANTIDADE, OBSERVACAO "
                       "FROM ZEPTA__BENCH_DEZ",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 10; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                r.sum += static_cast<double>(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                r.sum += sqlite3_column_double(st, i);
                break;
            case SQLITE_TEXT: {
                std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                              static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                benchmark::DoNotOptimize(s);
                r.sum += textSum(s);
                break;
            }
            default:
                break;
            }
        }
        ++r.rows;
    }
    sqlite3_finalize(st);
    return r;
}

void BM_EngineFetch(benchmark::State& state)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    std::int64_t rows = 0;
    double growthKb = 0;
    for (auto _ : state) {
        rows += measuredFetch(state, growthKb, [&] { return engineFetch(c); });
    }
    counters(state, rows, growthKb);
}
BENCHMARK(BM_EngineFetch)->Unit(benchmark::kMillisecond);

void BM_EngineViewFetch(benchmark::State& state)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    std::int64_t rows = 0;
    double growthKb = 0;
    for (auto _ : state)
        rows += measuredFetch(state, growthKb, [&] { return engineViewFetch(c); });
    counters(state, rows, growthKb);
}
BENCHMARK(BM_EngineViewFetch)->Unit(benchmark::kMillisecond);

void BM_PlainSqliteFetch(benchmark::State& state)
{
    fixture();
    sqlite3* h = nullptr;
    sqlite3_open_v2((fixture().folder / "schemas.db").string().c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    std::int64_t rows = 0;
    double growthKb = 0;
    for (auto _ : state) {
        rows += measuredFetch(state, growthKb, [&] { return plainFetch(h); });
    }
    sqlite3_close(h);
    counters(state, rows, growthKb);
}
BENCHMARK(BM_PlainSqliteFetch)->Unit(benchmark::kMillisecond);

// What a write inside a transaction and a commit pay to see that the folder's files are still
// the ones the session opened (a stat of each file).
void BM_FilesGoneCheck(benchmark::State& state)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(c.impl().filesGone());
}
BENCHMARK(BM_FilesGoneCheck);

// 10,000 INSERTs in one transaction, each in a transaction of its own (begin, insert, commit) and
// each committing as it runs; beside each, the same with the look at the folder's files turned
// off (as a folder opened for reading skips it): the look is paid once per transaction and commit,
// not per write. Every run writes the same rows into the emptied table on a connection of its
// own, and is checked to have stored them all; the emptying is outside the timing. Each pair is
// compared by its medians over repetitions run in random order among the others (the main below
// turns that on), so that a change of the machine's load falls on both sides alike:
//   bench_engine --benchmark_filter=inserts
constexpr int kWrites = 10000;
constexpr int kWriteRepetitions = 15;

enum class Writes { OneTransaction, TransactionEach, Autocommit };

void inserts(benchmark::State& state, Writes how, bool look)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    c.impl().readOnlyMedia = !look;
    db::Statement ins = c.prepare("INSERT INTO ZEPTA.BENCH_ESCRITA (ID, NOME, VALOR) VALUES (:id, :nome, :valor)");
    const std::string nome = "Pecuarista da escrita";
    c.execute("DELETE FROM ZEPTA.BENCH_ESCRITA");
    std::uint64_t looks = 0, asked = 0;
    std::int64_t stored = 0;
    for (auto _ : state) {
        const std::uint64_t looksBefore = c.impl().filesChecks, askedBefore = c.impl().filesAsked;
        if (how == Writes::OneTransaction)
            c.begin();
        for (int i = 1; i <= kWrites; ++i) {
            if (how == Writes::TransactionEach)
                c.begin();
            ins.bind("id", db::Value(i));
            ins.bind("nome", db::Value(nome));
            ins.bind("valor", db::Value(i * 1.25));
            ins.execute();
            if (how == Writes::TransactionEach)
                c.commit();
        }
        if (how == Writes::OneTransaction)
            c.commit();
        state.PauseTiming();
        looks += c.impl().filesChecks - looksBefore;
        asked += c.impl().filesAsked - askedBefore;
        const std::int64_t rows = c.queryValue("SELECT COUNT(*) FROM ZEPTA.BENCH_ESCRITA").asInteger();
        if (rows != kWrites)
            state.SkipWithError("the writes did not store every row");
        stored += rows;
        c.execute("DELETE FROM ZEPTA.BENCH_ESCRITA");
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
    // the looks taken per row written (2 for a transaction each, 1 for autocommit, ~0 for one
    // transaction; 0 without the look): the pair differs by the look and nothing else; and those
    // that asked the file system (~0 with the folder watched)
    const double perRow = 1.0 / static_cast<double>(std::max<std::int64_t>(stored, 1));
    state.counters["looks_per_row"] = static_cast<double>(looks) * perRow;
    state.counters["asked_per_row"] = static_cast<double>(asked) * perRow;
}
#define ZEPTA_INSERTS(name, how, look)                                                                                 \
    BENCHMARK_CAPTURE(inserts, name, how, look)                                                                        \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Repetitions(kWriteRepetitions)                                                                               \
        ->ReportAggregatesOnly(true)
ZEPTA_INSERTS(OneTransaction, Writes::OneTransaction, true);
ZEPTA_INSERTS(OneTransactionNoLook, Writes::OneTransaction, false);
ZEPTA_INSERTS(TransactionEach, Writes::TransactionEach, true);
ZEPTA_INSERTS(TransactionEachNoLook, Writes::TransactionEach, false);
ZEPTA_INSERTS(Autocommit, Writes::Autocommit, true);
ZEPTA_INSERTS(AutocommitNoLook, Writes::Autocommit, false);

// The same two loops with the look on and off in alternate blocks of rows on one connection
// (on, off, off, on, ...), each side timed apart: a change of the machine's load within a run falls
// on both sides alike. Each run writes the same 10,000 rows (half of them looked at); the counters
// are the medians over the runs of the look's side against the other, wall and thread CPU time.
constexpr int kPairedBlock = 250;
constexpr int kPairedRuns = 9;

double threadCpuSeconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void insertsPaired(benchmark::State& state, Writes how)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    db::Statement ins = c.prepare("INSERT INTO ZEPTA.BENCH_ESCRITA (ID, NOME, VALOR) VALUES (:id, :nome, :valor)");
    const std::string nome = "Pecuarista da escrita";
    c.execute("DELETE FROM ZEPTA.BENCH_ESCRITA");
    std::vector<double> wall, cpu;
    std::uint64_t looks = 0;
    std::int64_t stored = 0;
    for (auto _ : state) {
        double wallOf[2] = {0, 0}, cpuOf[2] = {0, 0};
        for (int block = 0; block < kWrites / kPairedBlock; ++block) {
            const int look = block % 4 == 0 || block % 4 == 3 ? 1 : 0;
            c.impl().readOnlyMedia = look == 0;
            const std::uint64_t looksBefore = c.impl().filesChecks;
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            for (int i = block * kPairedBlock + 1; i <= (block + 1) * kPairedBlock; ++i) {
                if (how == Writes::TransactionEach)
                    c.begin();
                ins.bind("id", db::Value(i));
                ins.bind("nome", db::Value(nome));
                ins.bind("valor", db::Value(i * 1.25));
                ins.execute();
                if (how == Writes::TransactionEach)
                    c.commit();
            }
            cpuOf[look] += threadCpuSeconds() - cpuStart;
            wallOf[look] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            looks += c.impl().filesChecks - looksBefore;
        }
        wall.push_back(wallOf[1] / wallOf[0]);
        cpu.push_back(cpuOf[1] / cpuOf[0]);
        state.PauseTiming();
        c.impl().readOnlyMedia = false;
        const std::int64_t rows = c.queryValue("SELECT COUNT(*) FROM ZEPTA.BENCH_ESCRITA").asInteger();
        if (rows != kWrites)
            state.SkipWithError("the writes did not store every row");
        stored += rows;
        c.execute("DELETE FROM ZEPTA.BENCH_ESCRITA");
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
    state.counters["looks_per_looked_row"] =
        static_cast<double>(looks) / static_cast<double>(std::max<std::int64_t>(stored / 2, 1));
    state.counters["look_vs_none_wall"] = median(wall);
    state.counters["look_vs_none_cpu"] = median(cpu);
}
BENCHMARK_CAPTURE(insertsPaired, TransactionEach, Writes::TransactionEach)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPairedRuns);
BENCHMARK_CAPTURE(insertsPaired, Autocommit, Writes::Autocommit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPairedRuns);

const char* kDialect =
    "select /*PRG #4044*/ e.codigo_entidade \"Entidade\", e.nome \"Nome\", NVL(e.ativa, 0) ativa, "
    "trunc(sysdate) || ' - ' || e.cpf_cnpj texto from zepta_ven.entidade e, zepta_fis.empresa f "
    "where e.codigo_entidade = :codigo and f.codigo_empresa = ZEPTA.PKG_ZEPTA.GET_EMPRESA and rownum = 1 order by 2";

void BM_CachedTranslation(benchmark::State& state)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    db::Catalog::global().addFunction("ZEPTA.PKG_ZEPTA.GET_EMPRESA", {}, [](db::RoutineCall&) { return db::Value(1); });
    c.impl().translation(kDialect);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.impl().translation(kDialect));
}
BENCHMARK(BM_CachedTranslation);

void BM_Translation(benchmark::State& state)
{
    db::Connection c = db::Connection::open(fixture().folder, "BENCH", "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(db::detail::translate(kDialect, c.impl().dict, db::Catalog::global()));
}
BENCHMARK(BM_Translation);

} // namespace

// The benchmarks' repetitions run in random order among each other unless the command line says
// otherwise: a pair compared by its medians then shares the machine's changes of load.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.insert(args.begin() + 1, interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
