// One order's detail opened and saved on a copy of the demo database with N stored orders beside
// the demo month's: by its number (as the host's --order and the registry of forms open it) and
// from the workspace (as Alter opens the list's current order). Timed: the open (the detail made,
// its order read, shown) and the save ("Grava"), each with its reload of the list; the detail's
// release is not. Counters: the statements the session ran for one open and for one save (the
// engine's own count), which must not change with N. A database without the demo month or an
// order that does not open is an error, not a figure.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/support/DbFixture.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

namespace {

// A copy of the template with the demo month and `ordens` more orders, over years before and
// after today and both lines (outside the workspace's window); made once per size.
std::map<int, std::filesystem::path> feitos;

const std::filesystem::path& banco(int ordens)
{
    auto& pasta = feitos[ordens];
    if (!pasta.empty())
        return pasta;
    pasta = zepta::test::copyOfTemplate();
    zepta::test::loadDemoCalendar(pasta);
    zepta::test::loadDemoCalendar(pasta, "ordem_compra_detalhe.sql");
    auto c = zepta::test::openAsDemo(pasta);
    db::Transaction t(c);
    auto ins = c.prepare(
        "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, DATA_COMPRA, USUARIO, SITUACAO,"
        " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, DATA_ABATE, CABECA, CODIGO_INDICE)"
        " VALUES (:id, 'C', TRUNC(SYSDATE) + :d, 'DEMO', :s, 1, :l, 1, TRUNC(SYSDATE) + :d, 40, 1)");
    const char* sit[] = {"PE", "FE", "AP", "RE", "AC", "CA"};
    for (std::int64_t i = 0; i < ordens; ++i) {
        const std::int64_t fora = 15 + (i * 7919) % 1500;
        ins.bind("id", db::Value(1000000 + i));
        ins.bind("d", db::Value(i % 2 ? fora : -fora));
        ins.bind("s", db::Value(sit[i % 6]));
        ins.bind("l", db::Value(1 + (i / 2) % 2));
        ins.execute();
    }
    t.commit();
    return pasta;
}

enum class Caminho { PorNumero, DaLista };

void medeDetalhe(benchmark::State& state, Caminho caminho)
{
    const auto& pasta = banco(static_cast<int>(state.range(0)));
    auto c = zepta::test::openAsDemo(pasta);
    const double id = c.queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                   " WHERE CODIGO_EMPRESA = 1 AND SITUACAO = 'PE' AND ID_ORDEM_COMPRA_GADO < 1000000")
                          .asNumber();
    if (id == 0) {
        state.SkipWithError("the demo month has no pending order");
        return;
    }
    ui::ScriptedDriver driver {[](const std::string&) {}};
    ui::Application().SetDriver(&driver);
    zepta::frame::CarregaBiblioteca();
    zepta::frame::DefineCriacaoOrdemCompra(po::CriaOrdemCompra);
    zepta::frame::DBSync(&c);
    zepta::frame::Ex_F_OrdemCompra(false);
    po::TF_OrdemCompra* lista = po::F_OrdemCompra;
    std::uint64_t abrir = 0, gravar = 0;
    bool abriu = lista != nullptr;
    for (auto _ : state) {
        if (!abriu)
            break;
        const std::uint64_t antes = c.statementCount();
        if (caminho == Caminho::PorNumero) {
            abriu = po::MostraDetalheDaOrdem(id);
        } else {
            abriu = lista->MainTable.Locate("Número Ordem Compra", db::Variant(id));
            if (abriu) {
                ui::Application().CreateForm(po::F_OrdemCompraDetalhe, po::ContextoDaLista(*lista));
                po::F_OrdemCompraDetalhe->PreparaAlteracao(lista->MainTable);
                po::F_OrdemCompraDetalhe->ShowForm();
            }
        }
        const std::uint64_t aberto = c.statementCount();
        if (abriu)
            po::F_OrdemCompraDetalhe->B_GravaClick(nullptr);
        abrir = aberto - antes;
        gravar = c.statementCount() - aberto;
        state.PauseTiming();
        if (po::F_OrdemCompraDetalhe != nullptr)
            po::F_OrdemCompraDetalhe->Free();
        if (caminho == Caminho::PorNumero)
            lista->B_LocalizaClick(nullptr); // the workspace's list back, as the next open finds it
        state.ResumeTiming();
    }
    if (!abriu)
        state.SkipWithError("the order's detail did not open");
    state.counters["statements_open"] = static_cast<double>(abrir);
    state.counters["statements_save"] = static_cast<double>(gravar);
    zepta::frame::LibExit();
    ui::Application().Reset();
    ui::Application().SetDriver(nullptr);
}

void BM_DetalhePorNumero(benchmark::State& state) { medeDetalhe(state, Caminho::PorNumero); }
void BM_DetalheDaLista(benchmark::State& state) { medeDetalhe(state, Caminho::DaLista); }

BENCHMARK(BM_DetalhePorNumero)->Arg(5000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DetalheDaLista)->Arg(5000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // the databases made for the sizes
    for (const auto& [n, pasta] : feitos)
        std::filesystem::remove_all(pasta);
    return 0;
}
