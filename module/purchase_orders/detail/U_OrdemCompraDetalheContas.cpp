// The order detail's payee bank accounts of the settlement: the links of the order to registered
// accounts of the seller ("Contas Bancárias"), a new link entered in the payee-account dialog and
// the delete of a link (the registered account stays).
#include "module/purchase_orders/detail/U_OrdemCompraDetalheContas.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// Every link of the order with its account, the account's bank and entity. A link whose account
// row is gone still shows, so that it can be deleted.
const char* const kContasBancarias[] = {
    "select /*PRG# 3362*/ a.id_acerto_conta_bancaria, a.id_ordem_compra_gado, a.id_conta_corrente_entidade,",
    "       c.codigo_banco, b.nome descricao, c.agencia, c.digito_agencia, c.conta, c.digito_conta,",
    "       decode(c.tipo_conta, 1, 'Corrente', 'Poupança') tipo_conta, c.tipo, c.tipo_pessoa_favorecido,",
    "       c.cnpj_cpf_favorecido, e.nome favorecido",
    "  from zepta_pec.acerto_conta_bancaria a, zepta_fin.conta_corrente_entidade c, zepta_fin.banco b,",
    "       zepta_ven.entidade e",
    " where c.id_conta_corrente_entidade(+) = a.id_conta_corrente_entidade",
    "   and b.codigo_banco(+) = c.codigo_banco",
    "   and e.id_entidade(+) = c.id_entidade",
    "   and a.id_ordem_compra_gado = :id_ordem_compra_gado",
    " order by a.id_acerto_conta_bancaria",
};
// Only these three columns are stored. The bank, branch and payee fields of the select come from
// the joined tables, so whatever a new row holds in them never reaches the link table.
const char* const kContaInsert[] = {
    "insert into zepta_pec.acerto_conta_bancaria (id_acerto_conta_bancaria, id_ordem_compra_gado,",
    "  id_conta_corrente_entidade)",
    "values (:id_acerto_conta_bancaria, :id_ordem_compra_gado, :id_conta_corrente_entidade)",
};
// The :old_ parameter carries the key the row had when it was read, so the row is still found if
// the key field itself was changed.
const char* const kContaModify[] = {
    "update zepta_pec.acerto_conta_bancaria set id_acerto_conta_bancaria = :id_acerto_conta_bancaria,",
    "  id_ordem_compra_gado = :id_ordem_compra_gado, id_conta_corrente_entidade = :id_conta_corrente_entidade",
    " where id_acerto_conta_bancaria = :old_id_acerto_conta_bancaria",
};
// The link is removed by its own key alone, which leaves the other links of the order and the
// registered account untouched.
const char* const kContaDelete[] = {
    "delete from zepta_pec.acerto_conta_bancaria",
    " where id_acerto_conta_bancaria = :old_id_acerto_conta_bancaria",
};

} // namespace

using Contas = OrdemCompraDetalheContas;

// The context carries a reference to the dialog's owner and callbacks into the detail, so this
// object must not outlive the detail.
Contas::OrdemCompraDetalheContas(ContextoAbaContas contexto)
    : contexto_(std::move(contexto))
{
}

// Each New entry is handed a pointer of c_ to fill, and the handlers are bound to this object. The
// table therefore has to be built before liga, abre or a click handler dereferences those
// pointers, and the object must stay where it is afterwards.
ui::table::Table Contas::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {Group(), "grpBotoesConta", "tabContaBancaria", "", "", Line()},
        {New(c_.btn_NovoContaBancaria, BotaoDeLista), "btn_NovoContaBancaria", "grpBotoesConta", "Adicionar",
         "Inclui Conta Bancária na Ordem de Compra", Beside(), On(*this, &Contas::btn_NovoContaBancariaClick)},
        {New(c_.btn_ExcluiContaBancaria, BotaoDeLista), "btn_ExcluiContaBancaria", "grpBotoesConta", "Excluir",
         "Exclui Conta Bancária da Ordem de Compra", Beside(), On(*this, &Contas::btn_ExcluiContaBancariaClick)},
        {Spring(), "", "grpBotoesConta", "", "", Beside()},
        {New(c_.DBGridContaBancaria, SomenteLeitura), "DBGridContaBancaria", "tabContaBancaria", "", "", Fill(8, 80)},
    };
}

// Runs once the controls exist, since the grid pointer is used without a check, and before abre,
// which needs the select prepared here.
void Contas::liga()
{
    PreparaConsulta(Q_AcertoContasBancarias, "Q_AcertoContasBancarias", kContasBancarias);
    // With cached updates a posted row stays in the dataset until it is applied, and is then
    // written with the three statements of the update object. The joined select could not be
    // updated directly.
    Q_AcertoContasBancarias.SetCachedUpdates(true);
    UpdAcertoContasBancarias.Name = "UpdAcertoContasBancarias";
    UpdAcertoContasBancarias.InsertSQL().SetLines(kContaInsert);
    UpdAcertoContasBancarias.ModifySQL().SetLines(kContaModify);
    UpdAcertoContasBancarias.DeleteSQL().SetLines(kContaDelete);
    Q_AcertoContasBancarias.SetUpdateObject(&UpdAcertoContasBancarias);
    Q_AcertoContasBancarias.OnNewRecord = [this](db::DataSet& d) { Q_AcertoContasBancariasNewRecord(d); };
    DS_AcertoContasBancarias.SetDataSet(&Q_AcertoContasBancarias);
    c_.DBGridContaBancaria->SetDataSource(&DS_AcertoContasBancarias);

    // Field name, column heading and width in pixels of a grid column.
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // Only the first entry names the type: that is what lets the compiler deduce a list of Coluna
    // and read the remaining braces as the same struct.
    for (const Coluna& c : {Coluna {"CODIGO_BANCO", "Banco", 50},
                            {"DESCRICAO", "Descrição", 160},
                            {"AGENCIA", "Agência", 60},
                            {"DIGITO_AGENCIA", "DV", 30},
                            {"CONTA", "Conta", 100},
                            {"TIPO_CONTA", "Tipo", 70},
                            {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF", 120},
                            {"FAVORECIDO", "Favorecido", 200}})
        c_.DBGridContaBancaria->AddColumn(c.campo, c.titulo).Width = c.largura;
}

// Call it again whenever the detail moves to another order: the number is bound to the one
// parameter of the select and the links are read afresh.
void Contas::abre(double idOrdem)
{
    reabre(Q_AcertoContasBancarias, "ID_ORDEM_COMPRA_GADO", db::Variant(idOrdem));
    HabilitaContasBancarias();
}

// Both buttons go on whatever the list holds. An empty list is dealt with in the delete handler,
// not by switching the button off.
void Contas::HabilitaContasBancarias()
{
    c_.btn_NovoContaBancaria->SetEnabled(true);
    c_.btn_ExcluiContaBancaria->SetEnabled(true);
}

// Called by the dataset while Append starts a row. It sets the link's key and order number but not
// ID_CONTA_CORRENTE_ENTIDADE, the third stored column, which must be filled before the row is
// written.
void Contas::Q_AcertoContasBancariasNewRecord(db::DataSet& d)
{
    d.FieldByName("ID_ACERTO_CONTA_BANCARIA").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_acerto_conta_bancaria"));
    d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    // The seller's name and tax number are only a starting value for the dialog: neither is a
    // column of the insert.
    d.FieldByName("FAVORECIDO").SetValue(contexto_.Ordem().FieldByName("Pecuarista").Value());
    d.FieldByName("CNPJ_CPF_FAVORECIDO")
        .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "CPF_CNPJ", "CODIGO_ENTIDADE",
                             contexto_.Ordem().FieldByName("Código Pecuarista").Value()));
    // "1" is the account type code that the select's decode turns into 'Corrente'. Rows read from
    // the database carry the word, a new row the code.
    d.FieldByName("TIPO_CONTA").SetAsString("1");
    d.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("J");
}

void Contas::btn_NovoContaBancariaClick(ui::Component*)
{
    // The handler can also be called directly, so the button's state is tested here as well.
    if (!c_.btn_NovoContaBancaria->Enabled())
        return;
    // Read once, so that the list is opened and reread for the same order whichever way the dialog
    // ends.
    const db::Variant id(contexto_.IdOrdem());
    try {
        // Append needs an open dataset, so a list not yet opened is opened first.
        if (!Q_AcertoContasBancarias.Active())
            reabre(Q_AcertoContasBancarias, "ID_ORDEM_COMPRA_GADO", id);
        // A row already being inserted or edited is taken up again. A second Append would post it
        // and start another with a new key.
        if (!Q_AcertoContasBancarias.InEditMode())
            Q_AcertoContasBancarias.Append();
        // The dialog is given this same query and data source, so it works directly on the row
        // begun above.
        DialogoTemporario<TF_OrdemCompraContaFavorecido> dialogo(
            &contexto_.Dono, &F_OrdemCompraContaFavorecido,
            ContextoContaFavorecido {Q_AcertoContasBancarias, DS_AcertoContasBancarias, contexto_.Ordem()});
        dialogo->ShowModal();
    } catch (...) {
        // Rereading drops the unfinished row before the error goes on to the caller. Otherwise the
        // grid would keep a link that was never stored.
        reabre(Q_AcertoContasBancarias, "ID_ORDEM_COMPRA_GADO", id);
        throw;
    }
    // Reread after a confirmed and a cancelled dialog alike: a stored link gets its bank and payee
    // from the joins, and an abandoned row disappears.
    reabre(Q_AcertoContasBancarias, "ID_ORDEM_COMPRA_GADO", id);
}

void Contas::btn_ExcluiContaBancariaClick(ui::Component*)
{
    // IsEmpty matters because the button stays enabled on an empty list, where there is no current
    // row to delete.
    if (!c_.btn_ExcluiContaBancaria->Enabled() || !Q_AcertoContasBancarias.Active() ||
        Q_AcertoContasBancarias.IsEmpty())
        return;
    // Any answer but Yes, including closing the box, keeps the link.
    if (ui::MessageDlg("Deseja reamlmente excluir a conta bancária do favorecido selecionada?",
                       ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    forms::ExcluiNaTransacao(Q_AcertoContasBancarias, {});
}

} // namespace zepta::purchase_orders
