#include "suitedb/SuiteDb.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "platform/db/engine/Connection.h"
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
// order's totals and instalments by the order's totals step, then every day of the daily purchase
// authority as its routine recomputes it from those instalments, and the totals step once more for
// the cash the instalments' days now have. So a later reprocess of any day, or an order saved
// again, changes nothing.
void storeComputedFigures(const std::filesystem::path& folder)
{
    db::Connection c = db::Connection::open(folder, "DEMO", "demo");
    db::Transaction t(c);
    std::vector<std::pair<db::Value, db::Value>> ordens; // the order and its company
    for (auto st = c.prepare("SELECT ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA FROM ZEPTA_PEC.ORDEM_COMPRA_GADO");
         st.step();)
        ordens.emplace_back(st.value(0), st.value(1));
    const auto gravaTotais = [&] {
        for (const auto& [ordem, empresa] : ordens)
            zepta::purchase_orders::GravaTotaisOrdemCompra(c, ordem, empresa);
    };
    gravaTotais();
    std::vector<std::pair<db::Value, db::Value>> dias;
    for (auto st = c.prepare("SELECT CODIGO_EMPRESA, DATA FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA"); st.step();)
        dias.emplace_back(st.value(0), st.value(1));
    for (const auto& [empresa, dia] : dias)
        ajustaSaldoNaData(c, empresa, dia);
    gravaTotais();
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
