// The order detail's item actions: add, change and delete an item through the items dialog, the
// item row's defaults and save rule, and the audit rows of those actions.
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/U_OrdemCompraServico.h"
#include "module/purchase_orders/U_OrdemCompraItens.h"
#include "platform/sys/Text.h"
#include "platform/sys/Errors.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <stdexcept>
#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// True when the query over one bound value finds a row.
bool existe(const char* sql, const char* parametro, const db::Variant& valor)
{
    // The value is bound as a variant, so the same helper takes a race code or a numeric id. The
    // statement must have the one named parameter and no other.
    db::Query q;
    PreparaConsulta(q, sql);
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
    return !q.IsEmpty();
}

// Creates the items dialog of the detail for one action and frees it afterwards, also on error.
template <class Acao> void comDialogo(TF_OrdemCompraDetalhe* detalhe, Acao acao)
{
    // CreateForm fills the global F_OrdemCompraItens, which the item's BeforePost reads while the
    // dialog is open. The local pointer keeps hold of this form for the Free calls below.
    ui::Application().CreateForm(F_OrdemCompraItens, *detalhe);
    TF_OrdemCompraItens* dialogo = F_OrdemCompraItens;
    try {
        acao(*dialogo);
    } catch (...) {
        // Freed before rethrowing, so a refusal raised while the dialog works reaches the caller
        // without leaving the form behind.
        dialogo->Free();
        throw;
    }
    dialogo->Free();
}

} // namespace

void TF_OrdemCompraDetalhe::ligaItensDialogo()
{
    // Prepared once here; BeforePost binds the state and the species and reopens it for each row.
    PreparaConsulta(Q_AtualizaPauta, "Q_AtualizaPauta",
                    "select /*PRG# 3362*/ distinct p.valor from zepta_pec.pauta_compra_gado p, zepta_mat.estado e"
                    " where p.uf = e.uf and p.uf = :uf and p.id_especie_gado = :id_especie_gado");
    SpeedButton6->SetHint("Inclui Item na Ordem de Compra");
    SpeedButton11->SetHint("Altera Item da Ordem de Compra");
    SpeedButton13->SetHint("Exclui Item da Ordem de Compra");
    {
        // The grid's menu items run the buttons' handlers.
        using namespace ui::table;
        using F = TF_OrdemCompraDetalhe;
        Build(*this,
              {
                  Bind("SpeedButton6", On(&F::SpeedButton6Click)),
                  Bind("SpeedButton11", On(&F::SpeedButton11Click)),
                  Bind("SpeedButton13", On(&F::SpeedButton13Click)),
                  Bind("Adiciona1", On(&F::SpeedButton6Click)),
                  Bind("Modifica1", On(&F::SpeedButton11Click)),
                  Bind("Exclui1", On(&F::SpeedButton13Click)),
              });
    }
    // Attached to the dataset and not to the dialog, so the defaults and the save rule also apply
    // to rows posted elsewhere, such as by AtualizaComissaoItens.
    Q_Item_Ordem_Compra_Gado.AfterInsert = [this](db::DataSet& d) { Q_Item_Ordem_Compra_GadoAfterInsert(d); };
    Q_Item_Ordem_Compra_Gado.BeforePost = [this](db::DataSet& d) { Q_Item_Ordem_Compra_GadoBeforePost(d); };
}

// Describes the row the dataset stands on, so callers must take the text before a change or delete
// alters that row.
std::string TF_OrdemCompraDetalhe::textoAuditoriaItem()
{
    db::Query& i = Q_Item_Ordem_Compra_Gado;
    return "Espécie: " + i.FieldByName("Espécie do Gado").AsString() +
        " - Quantidade: " + i.FieldByName("Quantidade").AsString() +
        " - Peso: " + i.FieldByName("Média de Peso").AsString() +
        " - Valor: " + i.FieldByName("Valor Arroba").AsString();
}

// Stores an order still being edited before its items are touched. The totals query joins the
// items to the stored order, so items of an unsaved order would add up to nothing. An order that
// is not being inserted or edited is left alone.
void TF_OrdemCompraDetalhe::gravaOrdemAntesDoItem(bool reabreFormas)
{
    const db::DataSetState estado = MainTable->State();
    if (estado != db::DataSetState::Insert && estado != db::DataSetState::Edit)
        return;
    Grava();
    // Saving ends the edit, so it is opened again for the user to go on and for the totals written
    // afterwards.
    MainTable->Edit();
    if (reabreFormas)
        reabre(Q_Forma_Pagamento, "ID_ORDEM_COMPRA_GADO", db::Variant(IdOrdem()));
}

void TF_OrdemCompraDetalhe::SpeedButton6Click(ui::Component*)
{
    if (!contexto_.Servico.VerificaSituacao(true))
        return;
    // The menu entries run this same handler, so the button's Enabled state has to be tested here
    // and not left to the button.
    if (!SpeedButton6->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    gravaOrdemAntesDoItem(true);
    // Cleared before the dialog opens, so that nothing left from an earlier item action is picked
    // up by VinculaDescontoDoItem afterwards.
    descontoPendente_.reset();
    comDialogo(this, [this](TF_OrdemCompraItens& d) { d.NovoRegistro(Q_Item_Ordem_Compra_Gado); });
    // These three steps run however the dialog was closed. The totals come last and are read again
    // from the database.
    VinculaDescontoDoItem();
    AtualizaAdiantamentos();
    CalculaTotais();
}

// The audit row of a change is written once the action is allowed, as the action done.
void TF_OrdemCompraDetalhe::SpeedButton11Click(ui::Component*)
{
    if (!SpeedButton11->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    if (!Q_Item_Ordem_Compra_Gado.Active() || Q_Item_Ordem_Compra_Gado.IsEmpty())
        return;
    gravaOrdemAntesDoItem(true);
    descontoPendente_.reset();
    comDialogo(this, [this](TF_OrdemCompraItens& d) {
        // Authorization is skipped only when the add button is enabled and habilitaBotaoInclui()
        // is false. A denial leaves just this lambda, so the dialog is freed and the steps after
        // it still run.
        if ((!SpeedButton6->Enabled() || habilitaBotaoInclui()) && !AutorizaAlteracaoNegociacao())
            return;
        // Taken before AlteraRegistro, so the audit row shows the species, quantity, weight and
        // price as they were before the change.
        std::string log = textoAuditoriaItem();
        RegistraLogAuditoria(log, "update", "F_OrdemCompraItens");
        d.AlteraRegistro(Q_Item_Ordem_Compra_Gado);
    });
    VinculaDescontoDoItem();
    AtualizaAdiantamentos();
    CalculaTotais();
}

void TF_OrdemCompraDetalhe::SpeedButton13Click(ui::Component*)
{
    if (!contexto_.Servico.VerificaSituacao(true))
        return;
    if (!SpeedButton13->Enabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    if (!Q_Item_Ordem_Compra_Gado.Active() || Q_Item_Ordem_Compra_Gado.IsEmpty())
        return;
    gravaOrdemAntesDoItem(false);
    // Text, key and species are read now because after the delete the dataset no longer stands on
    // this item. The key then tells, by a query on the table, whether the row is really gone.
    const std::string texto = textoAuditoriaItem();
    const double chave = Q_Item_Ordem_Compra_Gado.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat();
    const double especie = Q_Item_Ordem_Compra_Gado.FieldByName("Código").AsFloat();
    comDialogo(this, [this](TF_OrdemCompraItens& d) { d.ExcluiRegistro(Q_Item_Ordem_Compra_Gado, true, 0); });
    // A declined delete changes nothing: the totals stay as stored and nothing waits to be saved.
    if (existe("select 1 from zepta_pec.item_ordem_compra_gado where id_item_ordem_compra_gado = :id", "ID",
               db::Variant(chave)))
        return;
    // Written only after the query found the row missing, so a declined delete leaves no audit
    // row.
    std::string log = texto;
    RegistraLogAuditoria(log, "delete", "F_OrdemCompraItens");
    // The species' discount rows go with its last item, once that item is deleted.
    if (ControleDesconto())
        RemoveTabelaDescontoEspecie(MainTable->FieldByName("Empresa").AsFloat(), especie, IdOrdem(), chave);
    AtualizaAdiantamentos();
    CalculaTotais();
}

void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoAfterInsert(db::DataSet& d)
{
    // The key is drawn when the row is created, not when it is saved, so BeforePost can already
    // use it to leave the item itself out of the duplicate search. An abandoned insert leaves a
    // gap in the sequence.
    d.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO"));
    d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdem());
    d.FieldByName("FORMA_PAGAMENTO").SetAsString("VI");
    d.FieldByName("USUARIO_CRIACAO").SetAsString(UsuarioBanco());
    d.FieldByName("DATA_CRIACAO").SetAsDateTime(DataHoraServidor());
    d.FieldByName("SITUACAO").SetAsString("O");
}

// Runs before each item row is posted, and a refusal keeps the row from being saved. Steps 2 to 5
// check what was typed, 6 to 9 fill in values derived from it, and 10 to 12 deal with the
// justification, the weighing classification and the commission. The derived values rely on the
// species and race having been checked first.
void TF_OrdemCompraDetalhe::Q_Item_Ordem_Compra_GadoBeforePost(db::DataSet& d)
{
    db::Query& ordem = *MainTable;
    const TComissaoEspecie c = ComissaoEspecie(ordem.FieldByName("Código Assessor").AsString()); // 1
    static const std::pair<const char*, const char*> obrigatorios[] = {
        // 2
        {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
        {"Código", "ATENÇÃO: Espécie não informada! "},
        {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
        {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
        {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
    };
    // Only blank text is refused, in the order listed, so the user sees one message at a time. A
    // quantity of 0 reads as "0" and passes this test.
    for (const auto& [campo, mensagem] : obrigatorios)
        if (platform::sys::trim(d.FieldByName(campo).AsString()).empty())
            Recusar(mensagem);
    const db::Variant raca = d.FieldByName("CODIGO_RACA").Value();
    if (!existe("select 1 from zepta_pec.raca where codigo_raca = :codigo", "CODIGO", raca)) // 3
        Recusar("Atenção: Raça não cadastrada!");
    const db::Variant especie = d.FieldByName("Código").Value();
    if (!existe("select 1 from zepta_pec.especie_gado where id_especie_gado = :id", "ID", especie)) // 4
        Recusar("Atenção: Espécie não cadastrada!");
    const bool insere = d.State() == db::DataSetState::Insert;
    db::Field& fEspecie = d.FieldByName("Código");
    // A change that keeps the species skips the search. Going from species 3 to 5 looks for
    // another item of the order with species 5, leaving out this item by its own key.
    if (insere || !(fEspecie.OldValue() == fEspecie.Value())) { // 5
        db::Query q;
        PreparaConsulta(q,
                        "select 1 from zepta_pec.item_ordem_compra_gado where id_ordem_compra_gado = :ordem"
                        " and id_especie_gado = :especie and id_item_ordem_compra_gado <> :item");
        q.ParamByName("ORDEM").SetAsFloat(IdOrdem());
        q.ParamByName("ESPECIE").SetValue(especie);
        q.ParamByName("ITEM").SetAsFloat(d.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat());
        q.Open();
        if (!q.IsEmpty())
            Recusar("Atenção: A espécie informada já foi cadastrada para esta ordem de compra.", ui::MsgDlgType::Error);
    }
    // The user gives the race's code, but the insert and update statements store its id.
    d.FieldByName("ID_RACA").SetValue(BuscaCampo("ZEPTA_PEC.RACA", "ID_RACA", "CODIGO_RACA", raca)); // 6
    Q_AtualizaPauta.Close(); // 7
    Q_AtualizaPauta.ParamByName("UF").SetValue(ordem.FieldByName("UF").Value());
    Q_AtualizaPauta.ParamByName("ID_ESPECIE_GADO").SetValue(especie);
    Q_AtualizaPauta.Open();
    // The table's value replaces the one in the row; when the state has none for the species, the
    // row keeps its own. The totals query follows the same preference.
    if (!Q_AtualizaPauta.IsEmpty())
        d.FieldByName("Valor Pauta").SetValue(Q_AtualizaPauta.FieldByName("VALOR").Value());
    StatusPrecoItem(d); // 8
    AnotaDescontoDoItem(d); // 9
    // The null test comes first because rows are also posted with no items dialog open, and then
    // no justification is asked for.
    if (F_OrdemCompraItens != nullptr && F_OrdemCompraItens->Visible() && !vLiberandoFaturamento && // 10
        F_OrdemCompraItens->MostraJustificativa() &&
        platform::sys::trim(d.FieldByName("JUSTIFICATIVA").AsString()).empty())
        Recusar("É necessário informar uma Justificativa para a inclusão do item!");
    db::Query cl; // 11
    PreparaConsulta(cl,
                    "select 1 from zepta_pec.classificacao_pesagem where id_especie_gado = :especie"
                    " and codigo_empresa = :empresa");
    cl.ParamByName("ESPECIE").SetValue(especie);
    cl.ParamByName("EMPRESA").SetValue(ordem.FieldByName("Empresa").Value());
    cl.Open();
    if (cl.IsEmpty())
        Recusar("Atenção! Não existe classificação pesagem para a Espécie Informada!");
    // Only a null rate is filled in, so a typed one, an explicit 0 or one set by
    // AtualizaComissaoItens is kept. A species without a registered rate raises here and stops the
    // save.
    if (c.utiliza == 1 && d.FieldByName("ALIQUOTA_COMISSAO").IsNull()) // 12
        d.FieldByName("ALIQUOTA_COMISSAO")
            .SetAsFloat(aliquotaComissaoEspecie(c.idEspecieComissao, int(fEspecie.AsInteger())));
}

} // namespace zepta::purchase_orders
