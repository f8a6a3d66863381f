// Opening and walking 100,000 rows of ten columns: through the engine alone, reading every value
// in place without copying its text, and through a query of the dataset layer. The counter "rows_MB" is the heap the
// open query holds, "faults" the minor page faults of one round.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/engine/Connection.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace db = platform::db;

namespace {

// Both the number of rows loaded and the number each round must read back, so the load, the check
// and the items-per-second figure change together.
constexpr int kRows = 100000;
// The column order matters: the engine walk reads by position, so VALOR must stay at index 3 and
// the list must keep ten columns for the loops up to 10.
const char* kSelect = "SELECT ID, CODIGO, QUANTIDADE, VALOR, PESO, NOME, SITUACAO, OBSERVACAO, DATA_COMPRA, DATA_ABATE "
                      "FROM ZEPTA.BENCH_LINHA ORDER BY ID";

// Owns a database folder on disk, filled in the constructor and deleted in the destructor. The
// process id in its name keeps simultaneous runs apart, and a leftover folder of the same name is
// removed before creation.
struct Bench {
    std::filesystem::path folder;
    Bench()
    {
        folder = std::filesystem::temp_directory_path() / ("zepta_bench_dataset_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        db::Database::create(folder);
        db::Database::runScript(
            folder,
            "CREATE TABLE ZEPTA.BENCH_LINHA (ID NUMBER(10), CODIGO NUMBER(10), QUANTIDADE NUMBER(10), VALOR "
            "NUMBER(15,2),\n"
            " PESO NUMBER(15,3), NOME VARCHAR2(60), SITUACAO VARCHAR2(2), OBSERVACAO VARCHAR2(200), DATA_COMPRA DATE,\n"
            " DATA_ABATE DATE)\n/\n");
        db::Database::setUser(folder, "BENCH", "bench");
        auto c = db::Connection::open(folder, "BENCH", "bench");
        db::Transaction t(c);
        db::Statement st = c.prepare("INSERT INTO ZEPTA.BENCH_LINHA VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)");
        for (int i = 1; i <= kRows; ++i) {
            // The one prepared statement serves all rows, so it is reset before its parameters are
            // bound again.
            st.reset();
            st.bind("1", db::Value(i));
            st.bind("2", db::Value(i % 977));
            st.bind("3", db::Value(i % 50));
            st.bind("4", db::Value(i * 1.25));
            st.bind("5", db::Value(i * 0.375));
            st.bind("6", db::Value("Pecuarista número " + std::to_string(i)));
            st.bind("7", db::Value(i % 2 ? "PE" : "AP"));
            st.bind("8", db::Value(i % 3 ? std::string() : "observação curta"));
            // Only row numbers divisible by three get a remark, so the text column mixes filled
            // and empty values.
            st.bind("9", db::Value::date(45000 + i % 400));
            // Dates repeat every 400 rows: row 1 and row 401 both get 45001. The second date is
            // always 10.5 days later, 45011.5 for row 1, so it also has a time part.
            st.bind("10", db::Value::date(45010.5 + i % 400));
            st.execute();
        }
        t.commit();
    }
    ~Bench() { std::filesystem::remove_all(folder); }
};

// The count runs from the start of the process, so callers take the difference of two readings.
long minorFaults()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The database is built on the first call and shared by both benchmarks. Each calls this before
// its timed loop, which keeps the load out of the times and fault counts.
Bench& bench()
{
    static Bench b;
    return b;
}

void EngineWalk(benchmark::State& state)
{
    auto c = db::Connection::open(bench().folder, "BENCH", "bench");
    long faults = minorFaults();
    for (auto _ : state) {
        // Preparing inside the loop makes each round pay for the whole query, not just for the
        // walk.
        db::Statement st = c.prepare(kSelect);
        int rows = 0;
        double sum = 0;
        while (st.step()) {
            for (int i = 0; i < 10; ++i) {
                db::ValueView v = st.view(i);
                benchmark::DoNotOptimize(v);
            }
            const db::ValueView valor = st.view(3);
            // A numeric view holds its figure in a different member depending on its kind, so the
            // kind is tested before reading.
            sum += valor.kind == db::Value::Kind::Integer ? static_cast<double>(valor.integer) : valor.number;
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minorFaults() - faults), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void QueryOpenWalk(benchmark::State& state)
{
    auto c = db::Connection::open(bench().folder, "BENCH", "bench");
    db::DatabaseComponent data("Bench_Base");
    data.SetHandle(&c);
    double heapMb = 0;
    {
        // Heap use is read before the query exists and again while it is open. The block then
        // destroys the query, so its rows are gone before the timed rounds.
        size_t before = mallinfo2().uordblks;
        db::Query q(&data);
        q.SQL().SetText(kSelect);
        q.Open();
        heapMb = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    }
    long faults = minorFaults();
    for (auto _ : state) {
        db::Query q(&data);
        q.SQL().SetText(kSelect);
        q.Open();
        // The field is looked up by name once per round; the same reference then gives the current
        // row's value as the query advances.
        db::Field& valor = q.FieldByName("VALOR");
        int rows = 0;
        double sum = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            for (int i = 0; i < 10; ++i)
                benchmark::DoNotOptimize(q.Fields(i).Value());
            sum += valor.AsFloat();
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minorFaults() - faults), benchmark::Counter::kAvgIterations);
    state.counters["rows_MB"] = heapMb;
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// The warm-up second is run first and left out of the reported figures.
BENCHMARK(EngineWalk)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(QueryOpenWalk)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

BENCHMARK_MAIN();
