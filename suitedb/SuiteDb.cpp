#include "suitedb/SuiteDb.h"
#include "platform/db/engine/Connection.h"
#include "suitedb/Scripts.h"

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

void createDemoDatabase(const std::filesystem::path& folder)
{
    createDatabase(folder, true);
    for (const Script* s = demo_calendarioScripts; s->name; ++s)
        platform::db::Database::runScript(folder, s->text);
}

} // namespace suitedb
