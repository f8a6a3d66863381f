#include "suitedb/SuiteDb.h"
#include "platform/db/engine/Connection.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "suitedb/Scripts.h"
#include "suitedb/routines/Rotinas.h"

#include <string>
#include <utility>
#include <vector>

namespace suitedb {

void registerZeptaRoutines();
void registerPkgZeptaRoutines();
void registerTituloPagarRoutines();
void registerDiasUteisRoutines();
void registerInconsistenciaContabilRoutines();
void registerOrdemCompraRoutines();
void registerLoteAbateRoutines();
void registerAlcadaRoutines();
void registerIntegracaoLogRoutines();
void registerEscalaRoutines();
void registerRplRoutines();
void registerCustoTituloPagarRoutines();
void registerCarcacaPesagemRoutines();

void registerRoutines()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerZeptaRoutines();
    registerPkgZeptaRoutines();
    registerTituloPagarRoutines();
    registerDiasUteisRoutines();
    registerInconsistenciaContabilRoutines();
    registerOrdemCompraRoutines();
    registerLoteAbateRoutines();
    registerAlcadaRoutines();
    registerIntegracaoLogRoutines();
    registerEscalaRoutines();
    registerRplRoutines();
    registerCustoTituloPagarRoutines();
    registerCarcacaPesagemRoutines();
}

void createDatabase(const std::filesystem::path& folder, bool demo)
{
    namespace db = platform::db;
    registerRoutines();
    // the demo's passwords are known to everyone: its logins need not pay the key derivation
    db::Database::CreateOptions options;
    options.cheapPasswords = demo;
    db::Database::create(folder, options);
    for (const Script* s = schemaScripts; s->name; ++s)
        db::Database::runScript(folder, s->text);
    for (const Script* s = seedScripts; s->name; ++s)
        db::Database::runScript(folder, s->text);
    if (demo) {
        for (const Script* s = demoScripts; s->name; ++s)
            db::Database::runScript(folder, s->text);
        db::Database::setUser(folder, "DEMO", "demo");
    }
}

namespace {

namespace db = platform::db;

// The demo's stored figures as its own steps compute them, once every calendar file has run: each
// order's totals as the order detail's totals step writes them, its instalments by the detail's
// instalment step, then every day of the daily purchase authority as its routine recomputes it
// from those instalments, and the instalments' step once more for the cash their days now have. So
// a later reprocess of any day, or an order saved again, changes nothing.
void storeComputedFigures(const std::filesystem::path& folder)
{
    db::Connection c = db::Connection::open(folder, "DEMO", "demo");
    db::Transaction t(c);
    std::string totais;
    for (const char* linha : zepta::purchase_orders::kTotaisOrdemCompra)
        totais += std::string(linha) + "\n";
    std::vector<std::pair<db::Value, db::Value>> ordens; // the order and its company
    for (auto st = c.prepare("SELECT ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA FROM ZEPTA_PEC.ORDEM_COMPRA_GADO");
         st.step();)
        ordens.emplace_back(st.value(0), st.value(1));
    std::vector<zepta::purchase_orders::ParcelaOrdemCompra> parcelas;
    for (const auto& [ordem, empresa] : ordens) {
        auto st = c.prepare(totais);
        st.bind("id_ordem_compra_gado", ordem);
        if (!st.step())
            continue;
        c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ALIQUOTA_FUNRURAL = 0, VALOR_FUNRURAL = :funrural,"
                  " ALIQUOTA_ICMS = 0, REDUCAO_ICMS = 0, VALOR_ICMS = :icms, VALOR_TOTAL = :total,"
                  " CABECA = :cabecas, TOTAL_PAUTA = :pauta WHERE ID_ORDEM_COMPRA_GADO = :id",
                  {{"funrural", st.value(4)},
                   {"icms", st.value(3)},
                   {"total", st.value(0)},
                   {"cabecas", st.value(2)},
                   {"pauta", st.value(1)},
                   {"id", ordem}});
        auto f = c.prepare("SELECT ID_FORMA_PAGAMEN_ORDEM_COMPRA FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                           " WHERE ID_ORDEM_COMPRA_GADO = :id");
        f.bind("id", ordem);
        while (f.step())
            parcelas.push_back(
                {.Id = f.value(0), .Ordem = ordem, .Empresa = empresa, .ValorTotal = st.value(0).asNumber()});
    }
    const auto gravaParcelas = [&] {
        for (const auto& p : parcelas)
            zepta::purchase_orders::GravaParcelaOrdemCompra(c, p);
    };
    gravaParcelas();
    std::vector<std::pair<db::Value, db::Value>> dias;
    for (auto st = c.prepare("SELECT CODIGO_EMPRESA, DATA FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA"); st.step();)
        dias.emplace_back(st.value(0), st.value(1));
    for (const auto& [empresa, dia] : dias)
        ajustaSaldoNaData(c, empresa, dia);
    gravaParcelas();
    t.commit();
}

} // namespace

void addDemoCalendar(const std::filesystem::path& folder)
{
    for (const Script* s = demo_calendarioScripts; s->name; ++s)
        platform::db::Database::runScript(folder, s->text);
    storeComputedFigures(folder);
}

void createDemoDatabase(const std::filesystem::path& folder)
{
    createDatabase(folder, true);
    addDemoCalendar(folder);
}

} // namespace suitedb
