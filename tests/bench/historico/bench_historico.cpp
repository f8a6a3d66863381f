// Four screens that read tables growing with the plant's history, each on the demo database with
// N rows stored beside what it shows (payments and modalities of other titles, settlements and
// their lots of other orders), N = 5,000 and 500,000 side by side: the payable title's detail
// opened and saved, its modality rows, the settlement report laid out and the order detail's
// lots tab. Timed: the open (and the save) alone; the report: made, its data read and laid out. The session's
// first round is not among the timed ones: it translates and prepares every statement and reads cold pages,
// several times a later round's work at either N, and a mean of few rounds follows it rather than N. Its CPU
// time is the counter first_ms. Counters: the statements the session ran for one round (the engine's own
// count), which must not change with N. The tests' fixtures make the databases; a step that fails is an
// error, not a figure. Compare CPU times: on a loaded machine the wall time holds other processes' turns.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/report/Layout.h"
#include "tests/module/payables/TituloPagarFixture.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

namespace {

// Rows of other titles and orders, in one transaction.
void historico(db::Connection& c, std::int64_t n, bool titulos)
{
    db::Transaction t(c);
    if (titulos) {
        auto pagamento =
            c.prepare("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                      " DATA_PAGAMENTO, ID_TITULO_PAGAR_MODALIDADE, VALOR_BRUTO)"
                      " VALUES (:id, :t, TO_DATE('02/01/2024', 'DD/MM/YYYY'), :m, 10)");
        auto modalidade =
            c.prepare("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                      " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO) VALUES (:id, :t, 10, '01')");
        for (std::int64_t i = 0; i < n; ++i) {
            const db::Value id(50000000 + i), titulo(50000000 + i / 4);
            pagamento.bind("id", id);
            pagamento.bind("t", titulo);
            pagamento.bind("m", id);
            pagamento.execute();
            modalidade.bind("id", id);
            modalidade.bind("t", titulo);
            modalidade.execute();
        }
    } else {
        // settlements of orders outside the workspace's window, two per order, each order of a
        // farm of its own (the demo's farms keep their own few orders)
        auto ordem = c.prepare(
            "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, DATA_COMPRA, USUARIO,"
            " SITUACAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, DATA_ABATE, CABECA, CODIGO_INDICE)"
            " VALUES (:id, 'C', TRUNC(SYSDATE) - 2000, 'DEMO', 'FE', 1, 1, :id, TRUNC(SYSDATE) - 2000, 40, 1)");
        auto acerto = c.prepare("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, SITUACAO, CANCELADO)"
                                " VALUES (:id, :o, 'A', 0)");
        auto lote = c.prepare("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (:id, :l)");
        for (std::int64_t i = 0; i < n; ++i) {
            const db::Value id(50000000 + i), deOrdem(50000000 + i / 2);
            if (i % 2 == 0) {
                ordem.bind("id", deOrdem);
                ordem.execute();
            }
            acerto.bind("id", id);
            acerto.bind("o", deOrdem);
            acerto.execute();
            lote.bind("id", id);
            lote.bind("l", id);
            lote.execute();
        }
    }
    t.commit();
}

// The tests' fixtures, set up and torn down by hand.
struct Titulos : zepta::test::TituloPagarTeste {
    void TestBody() override { }
    void sobe(std::int64_t n)
    {
        SetUp();
        driver.AllowUnscripted(ui::MsgDlgType::Information);
        historico(db(), n, true);
        chave = novaChave();
        tituloGravado(chave, "D", 1000);
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
            " VALOR, MODALIDADE_PAGAMENTO) VALUES (1, :t, 1000, '01')",
            {{"t", db::Value(chave)}});
    }
    void desce() { TearDown(); }
    double chave = 0;
    using TituloPagarTeste::abreTitulo;
    using TituloPagarTeste::db;
    using TituloPagarTeste::detalhe;
    using TituloPagarTeste::fechaDetalhe;
};

struct Ordens : zepta::test::DetalheTest {
    void TestBody() override { }
    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
        zepta::test::loadDemoCalendar(folder(), "relatorio_acerto.sql");
    }
    void sobe(std::int64_t n)
    {
        SetUp();
        driver.AllowUnscripted(ui::MsgDlgType::Information);
        historico(db(), n, false);
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        ordem = db().queryValue("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(lote)}})
                    .asNumber();
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, SITUACAO, CANCELADO,"
                     " VALOR_ADIANTAMENTO) VALUES (901, :o, 'A', 0, 10000)",
                     {{"o", db::Value(ordem)}});
        db().execute("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (901, :l)",
                     {{"l", db::Value(lote)}});
        abre();
    }
    void desce() { TearDown(); }
    double ordem = 0, lote = 0;
    using DetalheTest::db;
    using DetalheTest::tela;
};

void contadores(benchmark::State& state, const char* nome, std::uint64_t n)
{
    state.counters[nome] = static_cast<double>(n);
}

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a round leaves out of the timing: inside the loop the benchmark's pauses; in the first round,
// outside the loop, the CPU time between them is added up by hand.
struct Pausas {
    benchmark::State& state;
    bool noLaco = false;
    double desde = 0, medido = 0;
    void pausa()
    {
        if (noLaco)
            state.PauseTiming();
        else
            medido += cpuMs() - desde;
    }
    void segue()
    {
        if (noLaco)
            state.ResumeTiming();
        else
            desde = cpuMs();
    }
};

// The first round untimed (first_ms), then the timed ones.
template <typename Rodada> void rodadas(benchmark::State& state, Rodada rodada)
{
    Pausas p {state};
    p.segue();
    rodada(p);
    p.pausa();
    state.counters["first_ms"] = p.medido;
    p.noLaco = true;
    for (auto _ : state)
        rodada(p);
}

void BM_TituloAbreEGrava(benchmark::State& state)
{
    Titulos f;
    f.sobe(state.range(0));
    std::uint64_t abrir = 0, gravar = 0;
    rodadas(state, [&](Pausas& p) {
        const auto antes = f.db().statementCount();
        f.abreTitulo(f.chave);
        const auto aberto = f.db().statementCount();
        f.detalhe().B_GravaClick(nullptr);
        abrir = aberto - antes;
        gravar = f.db().statementCount() - aberto;
        p.pausa();
        f.fechaDetalhe();
        p.segue();
    });
    contadores(state, "statements_open", abrir);
    contadores(state, "statements_save", gravar);
    f.desce();
}

void BM_TituloModalidades(benchmark::State& state)
{
    Titulos f;
    f.sobe(state.range(0));
    f.abreTitulo(f.chave);
    std::uint64_t n = 0;
    rodadas(state, [&](Pausas&) {
        const auto antes = f.db().statementCount();
        f.detalhe().Modalidades.ReabreModalidades();
        n = f.db().statementCount() - antes;
    });
    contadores(state, "statements", n);
    f.fechaDetalhe();
    f.desce();
}

void BM_RelatorioAcerto(benchmark::State& state)
{
    Ordens f;
    f.sobe(state.range(0));
    platform::report::FixedMeasurer medidor;
    std::uint64_t n = 0;
    std::size_t paginas = 0;
    rodadas(state, [&](Pausas& p) {
        const auto antes = f.db().statementCount();
        auto* r = ui::TForm::Create<po::TF_OrdemCompraDetalheRelAdiantamento>(&ui::Application());
        r->vORDEM_COMPRA = f.ordem;
        r->vFILTRA_LOTE_ABATE = 0;
        r->vALIQUOTA_FUNRURAL = 1.5;
        r->ShowForm();
        paginas = r->PreparaRelatorio() ? r->Monta(medidor).pages.size() : 0;
        n = f.db().statementCount() - antes;
        p.pausa();
        r->Free();
        p.segue();
    });
    if (paginas == 0)
        state.SkipWithError("the settlement report laid out no page");
    contadores(state, "statements", n);
    f.desce();
}

void BM_AbaLotes(benchmark::State& state)
{
    Ordens f;
    f.sobe(state.range(0));
    if (!f.tela->MainTable.Locate("Número Ordem Compra", db::Variant(f.ordem))) {
        state.SkipWithError("the settlement's order is not on the workspace");
        f.desce();
        return;
    }
    std::uint64_t n = 0;
    rodadas(state, [&](Pausas& p) {
        p.pausa();
        ui::Application().CreateForm(po::F_OrdemCompraDetalhe, po::ContextoDaLista(*f.tela));
        auto* d = po::F_OrdemCompraDetalhe;
        d->PreparaAlteracao(f.tela->MainTable);
        d->ShowForm();
        p.segue();
        const auto antes = f.db().statementCount();
        d->PageControl2->SetActivePage(d->TabSheet12);
        d->PageControl2Change(d->PageControl2);
        n = f.db().statementCount() - antes;
        p.pausa();
        d->Free();
        p.segue();
    });
    contadores(state, "statements", n);
    f.desce();
}

#define TAMANHOS ->Arg(5000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(30)
BENCHMARK(BM_TituloAbreEGrava) TAMANHOS;
BENCHMARK(BM_TituloModalidades) TAMANHOS;
BENCHMARK(BM_RelatorioAcerto) TAMANHOS;
BENCHMARK(BM_AbaLotes) TAMANHOS;

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
