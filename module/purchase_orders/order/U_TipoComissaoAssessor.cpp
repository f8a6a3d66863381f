#include "module/purchase_orders/order/U_TipoComissaoAssessor.h"

#include "module/common/U_Consulta.h"
#include "platform/db/dataset/Query.h"

namespace zepta::purchase_orders {

namespace db = platform::db;

bool ComissaoDigitada(const std::string& metodoCalculo) { return metodoCalculo == "F"; }

std::string MetodoCalculoComissao(const db::Variant& idEntidadeAssessor)
{
    db::Query metodo;
    PreparaConsulta(metodo,
                    "SELECT /*PRG# 3362*/ T.METODO_CALCULO FROM ZEPTA_PEC.ASSESSOR_PECUARIO A,"
                    " ZEPTA_PEC.TIPO_COMISSAO T WHERE T.ID_TIPO_COMISSAO = A.ID_TIPO_COMISSAO"
                    " AND A.ID_ENTIDADE = :ID_ENTIDADE");
    metodo.ParamByName("ID_ENTIDADE").SetValue(idEntidadeAssessor);
    metodo.Open();
    return metodo.IsEmpty() ? std::string() : metodo.FieldByName("METODO_CALCULO").AsString();
}

bool AssessorDigitaComissao(const db::Variant& idEntidadeAssessor)
{
    return ComissaoDigitada(MetodoCalculoComissao(idEntidadeAssessor));
}

} // namespace zepta::purchase_orders
