// The steps the header's parts share on the order row's fields.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalhoCampos.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/Data.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// Gives the header's parts one route to the order row and to the entity lookups. Field access goes
// through the row that Ctx.Ordem() yields at each call, so an order must be open first. Q_Entidade
// holds one entity at a time: AtivaEntidade loads it, IdEntidadeAtiva reads it, and the next
// activation replaces it. A search result is written to the field and then passed through the
// edit's own OnExit, as if the user had left the field.
const char* const kEntidade =
    "SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE";

} // namespace

const char* const kPesquisaPecuarista =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
    "  FROM ZEPTA_VEN.V_ENTIDADE E, ZEPTA_VEN.RELACIONAMENTO_ENTIDADE R, ZEPTA_PEC.PECUARISTA P\n"
    " WHERE R.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND P.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE";
// A property is left out when its latest history row has TIPO 'B'. One with no history stays in,
// and if two rows share the latest date, a single 'B' is enough to exclude it.
const char* const kPesquisaPropriedade =
    "SELECT P.ID_PROPRIEDADE_RURAL \"Propriedade Rural\", P.DESCRICAO \"Descrição\", P.CEP \"Cep\",\n"
    "       P.ENDERECO || ' ' || P.NUMERO \"Endereço\", P.TELEFONE \"Telefone\"\n"
    "  FROM ZEPTA_PEC.PROPRIEDADE_RURAL P\n"
    " WHERE P.ID_ENTIDADE = :ID_ENTIDADE\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
    "                    WHERE H.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL\n"
    "                      AND H.TIPO = 'B'\n"
    "                      AND H.DATA = (SELECT MAX(U.DATA) FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
    "                                     WHERE U.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL))";

bool vazioOuZero(const db::Field& f) { return f.IsNull() || f.AsFloat() == 0; }

CamposCabecalho::CamposCabecalho(ContextoCabecalho contexto)
    : Ctx(std::move(contexto))
{
}

db::Field& CamposCabecalho::Campo(const char* nome) { return Ctx.Ordem().FieldByName(nome); }

void CamposCabecalho::Edita()
{
    if (!Ctx.Ordem().InEditMode())
        Ctx.Ordem().Edit();
}

void CamposCabecalho::abreTiposEntidade()
{
    if (!Ctx.TiposEntidade.Active())
        Ctx.TiposEntidade.Open();
}

// `tipo` names a column of TiposEntidade, and that column's value is the type id compared. The
// leading negation covers the whole chain, so one matching row gives true.
bool CamposCabecalho::TemRelacionamento(double idEntidade, const char* tipo)
{
    abreTiposEntidade();
    Consulta c("SELECT 1 FROM ZEPTA_VEN.RELACIONAMENTO_ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE"
               " AND ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE");
    return !c.valor("ID_ENTIDADE", db::Variant(idEntidade))
                .valor("ID_TIPO_ENTIDADE", Ctx.TiposEntidade.FieldByName(tipo).Value())
                .abre()
                .IsEmpty();
}

db::Variant CamposCabecalho::TipoEntidade(const char* nome)
{
    abreTiposEntidade();
    return db::Variant(Ctx.TiposEntidade.FieldByName(nome).AsFloat());
}

void CamposCabecalho::AtivaEntidade(const db::Variant& codigo)
{
    Q_Entidade.Close();
    // The statement is set up on first use only; later calls just bind a new code and reopen.
    if (Q_Entidade.SQL().Count() == 0) {
        PreparaConsulta(Q_Entidade, "Q_Entidade", kEntidade);
    }
    Q_Entidade.ParamByName("CODIGO_ENTIDADE").SetValue(codigo);
    Q_Entidade.Open();
}

double CamposCabecalho::IdEntidadeAtiva()
{
    // 0 means no entity: either the query is not open or the last code matched no row.
    return Q_Entidade.Active() && !Q_Entidade.IsEmpty() ? Q_Entidade.FieldByName("ID_ENTIDADE").AsFloat() : 0;
}

void CamposCabecalho::Pesquisa(ui::TSpeedButton* botao, ui::TDBEdit* edit, const char* campo, const std::string& sql,
                               const ParametrosSQL& valores)
{
    FocaSePuder(edit);
    const db::Variant r = forms::PesquisaGlobal(sql, valores, 1, 2, 3, forms::pgWordSearch);
    // Leaving before Edita keeps the row out of edit mode when nothing was chosen.
    if (r.isNull())
        return;
    Edita();
    // The value must be stored before OnExit runs, so that the handler finds the new one in the
    // field.
    Campo(campo).SetValue(r);
    if (edit->OnExit)
        edit->OnExit(botao);
}

} // namespace zepta::purchase_orders
