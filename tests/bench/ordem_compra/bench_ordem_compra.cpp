// The main purchase-order screen shown on a copy of the demo database with N orders spread over two
// years around today (two lines, every situation, one item each): FormShow reads the parameters and
// the ±14-day window of the first line. Timed: the show alone (closing and reloading the library
// between shows is not). Counters: the rows shown, the process's resident memory before the first
// show and its peak during the shows (the peak is reset first, so building the database does not
// count).
#include "module/frame/U_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/support/DbFixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

std::filesystem::path banco(int ordens)
{
    auto pasta = zepta::test::copyOfTemplate();
    const auto raiz = std::filesystem::path(ZEPTA_SOURCE_ROOT);
    std::ifstream f(raiz / "suitedb" / "demo_calendario" / "ordem_compra.sql", std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    db::Database::runScript(pasta, texto.str());
    auto c = zepta::test::openAsDemo(pasta);
    db::Transaction t(c);
    auto ins = c.prepare(
        "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, DATA_COMPRA, USUARIO, SITUACAO,"
        " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, DATA_ABATE, CABECA, CODIGO_INDICE)"
        " VALUES (:id, 'C', TRUNC(SYSDATE) + :d, 'DEMO', :s, 1, :l, 1, TRUNC(SYSDATE) + :d, 40, 1)");
    const char* sit[] = {"PE", "FE", "AP", "RE", "AC", "CA"};
    for (int i = 0; i < ordens; ++i) {
        ins.bind("id", db::Value(100000 + i));
        ins.bind("d", db::Value((i * 7919) % 730 - 365));
        ins.bind("s", db::Value(sit[i % 6]));
        ins.bind("l", db::Value(1 + i % 2));
        ins.execute();
    }
    t.commit();
    return pasta;
}

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in megabytes (0 when unreadable).
double memoria(const std::string& chave)
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind(chave, 0) == 0) return std::stod(linha.substr(chave.size())) / 1024.0;
    return 0;
}

// Starts a new peak of resident memory at the current figure.
void reiniciaPico()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

void BM_PrimeiraTela(benchmark::State& state)
{
    const auto pasta = banco(static_cast<int>(state.range(0)));
    auto c = zepta::test::openAsDemo(pasta);
    ui::ScriptedDriver driver{[](const std::string&) {}};
    ui::Application().SetDriver(&driver);
    zepta::frame::CarregaBiblioteca();
    zepta::frame::DefineCriacaoOrdemCompra(zepta::purchase_orders::CriaOrdemCompra);
    zepta::frame::DBSync(&c);
    int linhas = 0;
    const double antes = memoria("VmRSS:");
    reiniciaPico();
    for (auto _ : state) {
        zepta::frame::Ex_F_OrdemCompra(false);
        state.PauseTiming();
        linhas = zepta::purchase_orders::F_OrdemCompra->MainTable.RecordCount();
        zepta::frame::LibExit();
        zepta::frame::CarregaBiblioteca();
        zepta::frame::DBSync(&c);
        state.ResumeTiming();
    }
    state.counters["rows_shown"] = linhas;
    state.counters["rss_before_MB"] = antes;
    state.counters["peak_rss_MB"] = memoria("VmHWM:");
    zepta::frame::LibExit();
    ui::Application().Reset();
    ui::Application().SetDriver(nullptr);
    std::filesystem::remove_all(pasta);
}
BENCHMARK(BM_PrimeiraTela)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
