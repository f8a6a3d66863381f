// ZEPTA_MAT.PKG_INTEGRACAO_LOG: the integration log written by the outside-service clients that
// run on the shared connection. The log table commits on its own, so a row stays when the
// caller's transaction rolls back.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerIntegracaoLogRoutines()
{
    Catalog& c = Catalog::global();
    // One row: the resource (0: none), identifier, key, situation, the documents sent and
    // received, the message; the key from the log's sequence and the server's time.
    c.addProcedure("ZEPTA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG",
                   {"P_ID_INTEGRACAO_RECURSO", "P_IDENTIFICADOR", "P_CHAVE", "P_SITUACAO", "P_JSONENVIO",
                    "P_JSONRETORNO", "P_MENSAGEMRETORNO", "P_RESOLVE_PENDENCIA", "P_ID_QUORVANTAPI_CONTINGENCIA"},
                   [](RoutineCall& call) {
                       const Value& recurso = call.arg(0);
                       const bool semRecurso = recurso.isNull() || recurso.asNumber() == 0;
                       call.connection.execute(
                           "INSERT INTO ZEPTA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO,"
                           " TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO,"
                           " MENSAGEM_RETORNO, RESOLVE_INTEGRACAO) VALUES (ZEPTA_MAT.SQ_INTEGRACAO_LOG.NEXTVAL,"
                           " :recurso, SYSDATE, :identificador, :chave, :situacao, :envio, :retorno, :mensagem,"
                           " NVL(:resolve, 0))",
                           {{"recurso", semRecurso ? Value() : recurso},
                            {"identificador", call.arg(1)},
                            {"chave", call.arg(2)},
                            {"situacao", call.arg(3)},
                            {"envio", call.arg(4)},
                            {"retorno", call.arg(5)},
                            {"mensagem", call.arg(6)},
                            {"resolve", call.arg(7)}});
                       return Value();
                   });
}

} // namespace suitedb
