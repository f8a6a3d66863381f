// ZEPTA_PEC.PKG_CARCACA_PESAGEM: what the closing of a lot's weighing recomputes from its
// carcasses. ATUALIZA_BONUS_TIPIFICACAO(lot, company) gives every carcass lot price of the lot
// the bonus its company pays on the row's typing (ZEPTA_PEC.BONUS_TIPIFICACAO); a row whose
// typing earns none is left without a bonus. No commit of its own.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "suitedb/routines/Rotinas.h"

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

void registerCarcacaPesagemRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addProcedure(
        "ZEPTA_PEC.PKG_CARCACA_PESAGEM.ATUALIZA_BONUS_TIPIFICACAO", {"P_ID_LOTE_ABATE", "P_CODIGO_EMPRESA"},
        [](RoutineCall& call) {
            if (call.arg(0).isNull() || call.arg(1).isNull())
                refuse("Lote de abate e empresa são obrigatórios para atualizar o bônus de tipificação.");
            const char* const bonus = " FROM ZEPTA_PEC.BONUS_TIPIFICACAO B WHERE B.CODIGO_EMPRESA = :empresa"
                                      " AND B.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO)";
            call.connection.execute(std::string("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO P SET TIPO_BONUS = (SELECT"
                                                " B.TIPO_BONUS") +
                                        bonus + ", VALOR_BONUS = (SELECT B.VALOR_BONUS" + bonus +
                                        " WHERE P.ID_LOTE_ABATE = :lote AND P.TIPO_PESO = 'M'",
                                    {{"lote", call.arg(0)}, {"empresa", call.arg(1)}});
            return Value();
        });
}

} // namespace suitedb
