// The main purchase-order screen shown on a copy of the demo database with N stored orders, of
// which a fixed set falls in the window the screen shows (the ±14 days of the first line around
// today) and the rest lie outside it, over both lines and years before and after: the time should
// follow the orders shown, not those stored. FormShow reads the parameters and the window. Timed:
// the show alone (closing and reloading the library between shows is not). Counters: the rows
// shown, the process's resident memory before the first show and its peak during the shows (the
// peak is reset first, so building the database does not count). A database without the demo
// data set or a screen that shows nothing is an error, not a figure.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/bench/PeakMemory.h"
#include "tests/support/DbFixture.h"

#include "tests/support/CaminhosTeste.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// Orders of the first line inside the window shown; the others are kept out of it.
constexpr int kNaJanela = 70;

// A copy of the template with the demo data set and `ordens` orders; nullopt when the demo data
// set could not be read.
std::optional<std::filesystem::path> banco(int ordens)
{
    std::ifstream f(std::filesystem::path(ZEPTA_SOURCE_ROOT) / "suitedb" / "demo_calendario" / "ordem_compra.sql",
                    std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    if (texto.str().find("ORDEM_COMPRA_GADO") == std::string::npos)
        return std::nullopt;
    auto pasta = zepta::test::copyOfTemplate();
    db::Database::runScript(pasta, texto.str());
    auto c = zepta::test::openAsDemo(pasta);
    db::Transaction t(c);
    auto ins = c.prepare(
        "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, DATA_COMPRA, USUARIO, SITUACAO,"
        " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, DATA_ABATE, CABECA, CODIGO_INDICE)"
        " VALUES (:id, 'C', TRUNC(SYSDATE) + :d, 'DEMO', :s, 1, :l, 1, TRUNC(SYSDATE) + :d, 40, 1)");
    const char* sit[] = {"PE", "FE", "AP", "RE", "AC", "CA"};
    for (std::int64_t i = 0; i < ordens; ++i) {
        // Inside: one line, spread over the 29 days. Outside: 15 to 1,514 days before or after.
        const bool dentro = i < kNaJanela;
        const std::int64_t fora = 15 + (i * 7919) % 1500;
        ins.bind("id", db::Value(100000 + i));
        ins.bind("d", db::Value(dentro ? i % 29 - 14 : (i % 2 ? fora : -fora)));
        ins.bind("s", db::Value(sit[i % 6]));
        ins.bind("l", db::Value(dentro ? 1 : 1 + (i / 2) % 2));
        ins.execute();
    }
    t.commit();
    return pasta;
}

void BM_PrimeiraTela(benchmark::State& state)
{
    const auto pasta = banco(static_cast<int>(state.range(0)));
    if (!pasta) {
        state.SkipWithError("the demo data set suitedb/demo_calendario/ordem_compra.sql was not read");
        return;
    }
    auto c = zepta::test::openAsDemo(*pasta);
    ui::ScriptedDriver driver {[](const std::string&) {}};
    ui::Application().SetDriver(&driver);
    zepta::frame::CarregaBiblioteca();
    zepta::frame::DefineCriacaoOrdemCompra(zepta::purchase_orders::CriaOrdemCompra);
    zepta::frame::DBSync(&c);
    int linhas = 0;
    const double antes = zepta::bench::residentKb() / 1024.0;
    zepta::bench::resetPeak();
    for (auto _ : state) {
        zepta::frame::Ex_F_OrdemCompra(false);
        state.PauseTiming();
        linhas = zepta::purchase_orders::F_OrdemCompra->MainTable.RecordCount();
        zepta::frame::LibExit();
        zepta::frame::CarregaBiblioteca();
        zepta::frame::DBSync(&c);
        state.ResumeTiming();
    }
    if (linhas == 0)
        state.SkipWithError("the screen showed no order");
    state.counters["rows_shown"] = linhas;
    state.counters["rss_before_MB"] = antes;
    state.counters["peak_rss_MB"] = zepta::bench::peakResidentKb() / 1024.0;
    zepta::frame::LibExit();
    ui::Application().Reset();
    ui::Application().SetDriver(nullptr);
    std::filesystem::remove_all(*pasta);
}
BENCHMARK(BM_PrimeiraTela)->Arg(5000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
