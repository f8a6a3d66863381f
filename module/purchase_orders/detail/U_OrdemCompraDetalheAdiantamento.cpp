// The order detail's "Adiantamentos" tab object: its datasets and totals, the add, change and
// delete of an advance through the advance dialog, the defaults, save rules and delete guard of an
// advance, the registering of its payee account, the payable title of an advance (made or opened
// through the title's own service), and the check that refuses accounts registered as inactive.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAdiantamento.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_Recusa.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/banks/ContaFornecedor.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/titles/TituloPagarAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/advances/U_RAdiantamentoRecibo.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Documents.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The column aliases are the field names that the grid, the totals and the event handlers use, so
// renaming one here breaks them. The join to banco is an inner one: an advance whose bank code has
// no row there is not listed. The links to empenho and empresa may be missing without hiding the
// advance. "Deduzir" is worked out from the flag, where 1 gives Sim and another value or null
// gives Não.
const char* const kAdiantamento[] = {
    "select /*PRG# 3362*/ a.id_adiantamento_compra_gado, a.id_ordem_compra_gado, a.data_pagamento \"Data Pagamento\",",
    "       a.valor \"Valor\", a.tipo \"Tipo\", a.favorecido \"Favorecido\", a.cnpj_cpf_favorecido,",
    "       a.tipo_pessoa_favorecido, a.codigo_banco \"Banco\", b.nome \"Nome Banco\", a.agencia \"Agência\",",
    "       a.digito_agencia, a.conta_corrente \"Conta Corrente\", a.digito_conta_corrente, a.tipo_conta,",
    "       a.deduz_acerto_final, decode(a.deduz_acerto_final, 1, 'Sim', 'Não') \"Deduzir\",",
    "       a.sequencial_especie_titulo, a.codigo_empenho, e.descricao descricao_empenho, a.codigo_empresa_local,",
    "       emp.razao_social razao_social_empresa, a.sequencial_titulo_pagar",
    "  from zepta_pec.adiantamento_compra_gado a",
    "  join zepta_fin.banco b on b.codigo_banco = a.codigo_banco",
    "  left join zepta_ger.empenho e on e.codigo_empenho = a.codigo_empenho",
    "  left join zepta_fis.empresa emp on emp.codigo_empresa = a.codigo_empresa_local",
    " where a.id_ordem_compra_gado = :id_ordem_compra_gado",
    "/* Clausula ORDER BY */",
    " order by a.data_pagamento, a.id_adiantamento_compra_gado",
};
// The parameters carry the names of the dataset's fields, quoted where the alias has a space or an
// accent. The title key is left out because it is stored later, through the update, when the title
// is made. "Deduzir" and the joined descriptions are not stored either.
const char* const kAdiantamentoInsert[] = {
    "insert into zepta_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado,",
    "  data_pagamento, valor, tipo, favorecido, cnpj_cpf_favorecido, tipo_pessoa_favorecido, codigo_banco, agencia,",
    "  digito_agencia, conta_corrente, digito_conta_corrente, tipo_conta, deduz_acerto_final,",
    "  sequencial_especie_titulo, codigo_empenho, codigo_empresa_local)",
    "values (:id_adiantamento_compra_gado, :id_ordem_compra_gado, :\"Data Pagamento\", :\"Valor\", :\"Tipo\",",
    "  :\"Favorecido\", :cnpj_cpf_favorecido, :tipo_pessoa_favorecido, :\"Banco\", :\"Agência\", :digito_agencia,",
    "  :\"Conta Corrente\", :digito_conta_corrente, :tipo_conta, :deduz_acerto_final, :sequencial_especie_titulo,",
    "  :codigo_empenho, :codigo_empresa_local)",
};
// The row is found by the key it had when it was read (old_). The order id is not changed here,
// and this is the statement that stores sequencial_titulo_pagar once geraTituloAdiantamento has a
// title.
const char* const kAdiantamentoModify[] = {
    "update zepta_pec.adiantamento_compra_gado set data_pagamento = :\"Data Pagamento\", valor = :\"Valor\",",
    "  tipo = :\"Tipo\", favorecido = :\"Favorecido\", cnpj_cpf_favorecido = :cnpj_cpf_favorecido,",
    "  tipo_pessoa_favorecido = :tipo_pessoa_favorecido, codigo_banco = :\"Banco\", agencia = :\"Agência\",",
    "  digito_agencia = :digito_agencia, conta_corrente = :\"Conta Corrente\",",
    "  digito_conta_corrente = :digito_conta_corrente, tipo_conta = :tipo_conta,",
    "  deduz_acerto_final = :deduz_acerto_final, sequencial_especie_titulo = :sequencial_especie_titulo,",
    "  codigo_empenho = :codigo_empenho, codigo_empresa_local = :codigo_empresa_local,",
    "  sequencial_titulo_pagar = :sequencial_titulo_pagar",
    " where id_adiantamento_compra_gado = :old_id_adiantamento_compra_gado",
};
const char* const kAdiantamentoDelete[] = {
    "delete from zepta_pec.adiantamento_compra_gado",
    " where id_adiantamento_compra_gado = :old_id_adiantamento_compra_gado",
};
const char* const kEmpresa[] = {
    "select /*PRG# 3362*/ e.codigo_empresa, e.razao_social, e.uf, e.endereco || ' ' || e.numero \"Filial\",",
    "       e.cidade || '-' || e.cep \"Endereço\", e.cidade, e.fone fax, e.cgc, e.inscricao_estadual, e.id_pais",
    "  from zepta_fis.empresa e",
    " where e.codigo_empresa = :codigo_empresa",
};
// With advances of 1000 (flag 1) and 500 (flag 0), "Valor Total" is 1500 and "TOTAL SIM" is 1000.
// An order without advances gives 0 in both rather than null, because of the outer nvl.
const char* const kTotalAdiantamento[] = {
    "select /*PRG# 3362*/ nvl(sum(a.valor), 0) \"Valor Total\",",
    "       nvl(sum(decode(a.deduz_acerto_final, 1, a.valor, 0)), 0) \"TOTAL SIM\"",
    "  from zepta_pec.adiantamento_compra_gado a",
    " where a.id_ordem_compra_gado = :id_ordem_compra_gado",
};

std::string texto(const db::DataSet& d, const char* campo) { return d.FieldByName(campo).AsString(); }

// Keeps an empty field apart from a stored zero, which AsFloat alone would not do for the callers
// that test for a bank, an empenho or a title key.
std::optional<double> numero(const db::Field& f)
{
    if (CampoVazio(f))
        return std::nullopt;
    return f.AsFloat();
}

// A missing bank is looked up as code 0, so the query still runs with a value and the answer
// depends on whether such a row exists.
bool bancoExiste(const std::optional<double>& banco)
{
    return Consulta("select /*PRG# 3362*/ 1 from zepta_fin.banco where codigo_banco = :b")
        .num("B", banco.value_or(0))
        .temLinha();
}

} // namespace

using Adiantamentos = OrdemCompraDetalheAdiantamento;

Adiantamentos::OrdemCompraDetalheAdiantamento(ContextoAbaAdiantamento contexto)
    : contexto_(std::move(contexto))
{
}

// ---- set-up ----

ui::table::Table Adiantamentos::linhas()
{
    using namespace ui::table;
    using namespace controles;
    using F = forms::TF_DetailGrid5;
    const auto rotuloNegrito = [](ui::TLabel& l) { l.Font().SetStyle(ui::fsBold); };
    // One handler serves the three buttons, the three menu items and the grid's double click;
    // AdiantamentoClick tells them apart by Sender.
    const Handler clique = On(*this, &Adiantamentos::AdiantamentoClick);
    // The grid's menu: add, change and delete as the buttons, and its detail.
    const auto grade = [this](ui::TDBGrid& g) {
        SomenteLeitura(g);
        // The menu and its items are made while the grid is being set up, so they exist by the
        // time the Bind rows below the grid's row attach the handler to them by name.
        c_.PopupMenu5 = ui::Make<ui::TPopupMenu>(&contexto_.Dono, "PopupMenu5");
        c_.Adiciona4 = c_.PopupMenu5->AddItem("Adiciona4", "&Adiciona", ui::VK_INSERT);
        c_.Modifica4 = c_.PopupMenu5->AddItem("Modifica4", "&Modifica", ui::VK_RETURN);
        c_.Exclui4 = c_.PopupMenu5->AddItem("Exclui4", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
        c_.MenuItem7 = c_.PopupMenu5->AddItem("MenuItem7", "&Detalhe");
        g.SetPopupMenu(c_.PopupMenu5);
    };
    return {
        {Group(), "grpBotoesAdiantamento", "TabSheet5", "", "", Line()},
        {New(c_.SpeedButton18, BotaoDeLista), "SpeedButton18", "grpBotoesAdiantamento", "&Adicionar",
         "Inclui Adiantamento na Ordem de Compra", Beside(), clique},
        {New(c_.SpeedButton19, BotaoDeLista), "SpeedButton19", "grpBotoesAdiantamento", "A&lterar",
         "Altera Adiantamento da Ordem de Compra", Beside(), clique},
        {New(c_.SpeedButton20, BotaoDeLista), "SpeedButton20", "grpBotoesAdiantamento", "&Excluir",
         "Exclui Adiantamento da Ordem de Compra", Beside(), clique},
        {New(c_.SpeedButton7, BotaoDeLista), "SpeedButton7", "grpBotoesAdiantamento", "Gera Título", "Gera Título",
         Beside(), On(*this, &Adiantamentos::SpeedButton7Click)},
        {New(c_.SpeedButton8, BotaoDeLista), "SpeedButton8", "grpBotoesAdiantamento", "Imprimir Recibo",
         "Imprimir Recibo", Beside(), On(*this, &Adiantamentos::SpeedButton8Click)},
        {Spring(), "", "grpBotoesAdiantamento", "", "", Beside()},
        {New(c_.DBGridAdiantamento, grade),
         "DBGridAdiantamento",
         "TabSheet5",
         "",
         "",
         Fill(8, 80),
         {DblClick(*this, &Adiantamentos::AdiantamentoClick), When(&ui::TDBGrid::OnTitleClick, &F::CliqueTitulo)}},
        Bind("Adiciona4", clique),
        Bind("Modifica4", clique),
        Bind("Exclui4", clique),
        {Group(), "grpTotaisAdiantamento", "TabSheet5", "", "", Line()},
        {Spring(), "", "grpTotaisAdiantamento", "", "", Beside()},
        {New(c_.lblTotalAdiantamento, rotuloNegrito), "lblTotalAdiantamento", "grpTotaisAdiantamento", "Valor Total",
         "", Beside()},
        {New(c_.DBTextTotalAdiantamento, Total("Valor Total")), "DBTextTotalAdiantamento", "grpTotaisAdiantamento", "",
         "", Beside(14)},
        {New(c_.lblTotalDeducao, rotuloNegrito), "lblTotalDeducao", "grpTotaisAdiantamento", "Dedução no Acerto", "",
         Beside()},
        {New(c_.DBTextTotalDeducao, Total("TOTAL SIM")), "DBTextTotalDeducao", "grpTotaisAdiantamento", "", "",
         Beside(14)},
    };
}

// Needs the controls already made from linhas(), because it uses the grid and the two total texts
// without a null test. It opens no query: the rows come with AtualizaAdiantamentos.
void Adiantamentos::liga()
{
    PreparaConsulta(Q_Adiantamento, "Q_Adiantamento", kAdiantamento);
    // With cached updates, Post keeps the change in the dataset, and the statements of
    // UpdAdiantamento run when the updates are applied. Until then CancelUpdates can still drop
    // it.
    Q_Adiantamento.SetCachedUpdates(true);
    UpdAdiantamento.Name = "UpdAdiantamento";
    UpdAdiantamento.InsertSQL().SetLines(kAdiantamentoInsert);
    UpdAdiantamento.ModifySQL().SetLines(kAdiantamentoModify);
    UpdAdiantamento.DeleteSQL().SetLines(kAdiantamentoDelete);
    Q_Adiantamento.SetUpdateObject(&UpdAdiantamento);
    Q_Adiantamento.AfterOpen = [](db::DataSet& d) { d.FieldByName("Valor").SetDisplayFormat("##,###,##0.00"); };
    // These events belong to the dataset and not to the dialog, so they also run when code posts
    // the row, as geraTituloAdiantamento does to store the title key.
    Q_Adiantamento.OnNewRecord = [this](db::DataSet& d) { Q_AdiantamentoNewRecord(d); };
    Q_Adiantamento.BeforePost = [this](db::DataSet& d) { Q_AdiantamentoBeforePost(d); };
    Q_Adiantamento.AfterPost = [this](db::DataSet& d) { Q_AdiantamentoAfterPost(d); };
    Q_Adiantamento.BeforeDelete = [this](db::DataSet& d) { Q_AdiantamentoBeforeDelete(d); };
    Q_Adiantamento.AfterScroll = [this](db::DataSet&) { dicaTitulo(); };
    DS_Adiantamento.SetDataSet(&Q_Adiantamento);
    c_.DBGridAdiantamento->SetDataSource(&DS_Adiantamento);

    PreparaConsulta(Q_Total_Adiantamento, "Q_Total_Adiantamento", kTotalAdiantamento);
    Q_Total_Adiantamento.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("Valor Total").SetDisplayFormat("##,###,##0.00");
        d.FieldByName("TOTAL SIM").SetDisplayFormat("##,###,##0.00");
    };
    DS_Total_Adiantamento.SetDataSet(&Q_Total_Adiantamento);
    PreparaConsulta(Q_Empresa, "Q_Empresa", kEmpresa);
    c_.DBTextTotalAdiantamento->SetDataSource(&DS_Total_Adiantamento);
    c_.DBTextTotalDeducao->SetDataSource(&DS_Total_Adiantamento);

    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // The columns appear in this order, and each campo has to be a field of kAdiantamento. "Chave"
    // shows the payable title's key and stays blank while the advance has no title.
    for (const Coluna& c : {Coluna {"Data Pagamento", "Data", 80},
                            {"Tipo", "Tipo", 100},
                            {"Favorecido", "Favorecido", 200},
                            {"Banco", "Banco", 50},
                            {"Agência", "Agência", 60},
                            {"Conta Corrente", "Conta Corrente", 100},
                            {"Valor", "Valor", 100},
                            {"Deduzir", "Deduzir", 60},
                            {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70}}) {
        ui::TColumn& col = c_.DBGridAdiantamento->AddColumn(c.campo, c.titulo);
        col.Width = c.largura;
        if (std::string(c.campo) == "Valor") {
            col.Font.Style = ui::fsBold;
            col.Color = ui::clInfoBk;
            col.Alignment = ui::Alignment::RightJustify;
        }
    }
}

// The dialog edits the tab's own dataset, so what it posts passes through the events set in
// liga(). It has to exist before AdiantamentoClick is used, which calls it without a null test.
void Adiantamentos::criaDialogo()
{
    dialogo_ = ui::TForm::Create<TF_OrdemCompraAdiantamento>(
        &contexto_.Dono,
        ContextoAdiantamento {Q_Adiantamento, DS_Adiantamento, contexto_.Ordem.Linha(), contexto_.IdOrdem});
    F_OrdemCompraAdiantamento = dialogo_;
}

// Clearing the pointer lets this be called twice, and makes the save rules, which test it, go on
// as having no dialog.
void Adiantamentos::liberaDialogo()
{
    if (dialogo_ != nullptr) {
        dialogo_->Free();
        dialogo_ = nullptr;
    }
}

// ---- the tab ----

bool Adiantamentos::aprovacaoOrdemCompra()
{
    // Parameters that are closed or have no row count as approval not in use, so the field is not
    // read from an empty dataset.
    db::Query& p = contexto_.Parametros();
    return p.Active() && !p.IsEmpty() && p.FieldByName("APROVACAO_ORDEM_COMPRA").AsInteger() == 1;
}

// Rereads the advances and their totals for the edited order and then sets the buttons again.
// Every path that changes an advance ends here, since the totals are summed by the database and do
// not follow the rows in the grid.
void Adiantamentos::AtualizaAdiantamentos()
{
    const db::Variant id(contexto_.IdOrdem());
    reabre(Q_Adiantamento, "ID_ORDEM_COMPRA_GADO", id);
    reabre(Q_Total_Adiantamento, "ID_ORDEM_COMPRA_GADO", id);
    // With the order's row closed the situation is passed as empty text, and
    // AdiantamentosEditaveis decides on that.
    const std::string situacao =
        contexto_.Ordem.Aberta() && contexto_.Ordem().Active() ? texto(contexto_.Ordem(), "Situação") : "";
    const bool editaveis = AdiantamentosEditaveis(situacao, aprovacaoOrdemCompra());
    // The three buttons are locked and released together, which is why AdiantamentoClick may test
    // just one of them.
    for (ui::TSpeedButton* b : {c_.SpeedButton18, c_.SpeedButton19, c_.SpeedButton20})
        b->SetEnabled(editaveis);
    // The title and the receipt work on the current advance, so they need a row but do not depend
    // on whether the advances may be edited.
    const bool tem = !Q_Adiantamento.IsEmpty();
    c_.SpeedButton7->SetEnabled(tem);
    c_.SpeedButton8->SetEnabled(tem);
    dicaTitulo();
}

// Tells the user beforehand which way SpeedButton7Click will go, by the same field: a title key
// present means the title is opened, none means one is made. It follows the grid through
// AfterScroll.
void Adiantamentos::dicaTitulo()
{
    const bool titulo = Q_Adiantamento.Active() && !Q_Adiantamento.IsEmpty() &&
        !Q_Adiantamento.FieldByName("SEQUENCIAL_TITULO_PAGAR").IsNull();
    c_.SpeedButton7->SetHint(titulo ? "Modifica Título" : "Gera Título");
}

void Adiantamentos::AdiantamentoClick(ui::Component* Sender)
{
    // The order's situation is checked at the moment of the click, because the state of the
    // buttons dates from the last refresh.
    RecusaSe(contexto_.Servico.RecusaSituacao(false));
    // The menu items and the double click reach this method without passing through a button, so
    // the lock on the Add button is applied to them here, for change and delete as well.
    if (!c_.SpeedButton18->Enabled())
        return;
    if (!Q_Adiantamento.Active())
        AtualizaAdiantamentos();
    // An advance points to its order by id, so a new order is stored before its first advance. The
    // order then goes back into edit, so the user can go on with it, and the lists are reread
    // under the stored id.
    if (contexto_.Ordem().State() == db::DataSetState::Insert) {
        contexto_.Grava();
        contexto_.Ordem().Edit();
        AtualizaAdiantamentos();
    }
    // Whatever is neither an add nor a delete is a change, which covers the Alter button, its menu
    // item and the double click on the grid.
    const bool novo = Sender == c_.SpeedButton18 || Sender == c_.Adiciona4;
    const bool exclui = Sender == c_.SpeedButton20 || Sender == c_.Exclui4;
    try {
        // Adding works on an empty list, while change and delete need a current row and do nothing
        // without one.
        if (novo)
            dialogo_->NovoRegistro(Q_Adiantamento);
        else if (!Q_Adiantamento.IsEmpty()) {
            if (exclui)
                dialogo_->ExcluiRegistro(Q_Adiantamento, true, 0);
            else
                dialogo_->AlteraRegistro(Q_Adiantamento);
        }
    } catch (...) {
        // After a failure the list is read again, so the grid and totals show what is stored and
        // not a half-made change; the error then goes on to the caller.
        AtualizaAdiantamentos();
        throw;
    }
    AtualizaAdiantamentos();
}

void Adiantamentos::SpeedButton8Click(ui::Component*)
{
    if (!c_.SpeedButton8->Enabled())
        return;
    MostraReciboAdiantamento(&contexto_.Dono, Q_Adiantamento, Q_Empresa, contexto_.Ordem());
}

// ---- the advance row ----

void Adiantamentos::Q_AdiantamentoNewRecord(db::DataSet& d)
{
    // The defaults come from the order being edited. The seller is taken as the payee, so in the
    // common case the user has little more than the value and the account to fill in.
    db::DataSet& o = contexto_.Ordem();
    d.FieldByName("ID_ADIANTAMENTO_COMPRA_GADO").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO"));
    d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    // The date is stored without the time of day.
    d.FieldByName("Data Pagamento").SetAsDateTime(sys::dateOf(sys::Clock::now()));
    d.FieldByName("DEDUZ_ACERTO_FINAL").SetAsInteger(1);
    // The select works this text out only when rows are read, so on a new row it is set by hand
    // along with the flag. The company name below is filled in for the same reason, as it comes
    // from a join.
    d.FieldByName("Deduzir").SetAsString("Sim");
    const db::Variant empresa = o.FieldByName("Empresa").Value();
    d.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(empresa);
    d.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", empresa));
    d.FieldByName("Favorecido").SetValue(o.FieldByName("Pecuarista").Value());
    const db::Variant documento =
        BuscaCampo("ZEPTA_VEN.ENTIDADE", "CPF_CNPJ", "CODIGO_ENTIDADE", o.FieldByName("Código Pecuarista").Value());
    d.FieldByName("CNPJ_CPF_FAVORECIDO").SetValue(documento);
    d.FieldByName("TIPO_CONTA").SetAsInteger(1);
    // A legal person, unless the seller's document is a CPF (its mask and check then fit it).
    const bool cpf = !documento.isNull() && sys::isValidCpf(documento.asText());
    // A null document is not tested as a CPF and gives J, just as one that fails the test does.
    d.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(cpf ? "F" : "J");
}

// Looks at the order's settlements as a whole, not at one advance: a settlement not cancelled with
// an advance value above zero is enough. Both the save rule and the delete guard receive the
// answer.
bool Adiantamentos::acertoComAdiantamento()
{
    return Consulta("select /*PRG# 3362*/ 1 from zepta_pec.acerto where id_ordem_compra_gado = :id"
                    " and valor_adiantamento > 0 and cancelado = 0")
        .num("ID", contexto_.IdOrdem())
        .temLinha();
}

// The fields are first brought to the form in which they are stored, and then the rule judges
// them, so it sees the final values. A refusal at the end stops the Post and nothing reaches the
// cached updates.
void Adiantamentos::Q_AdiantamentoBeforePost(db::DataSet& d)
{
    // The species chosen in the dialog while it is shown; otherwise the advance keeps its own.
    if (dialogo_ != nullptr && dialogo_->Visible()) {
        const db::Variant especie = dialogo_->EspecieEscolhida();
        // With no species chosen the field is left as it is, so a post cannot blank a stored one.
        if (!especie.isNull())
            d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especie);
    }
    // The flag is reduced to 1 or 0, so null or another number is stored as 0 and shown as Não.
    const bool deduz = d.FieldByName("DEDUZ_ACERTO_FINAL").AsInteger() == 1;
    d.FieldByName("DEDUZ_ACERTO_FINAL").SetAsInteger(deduz ? 1 : 0);
    d.FieldByName("Deduzir").SetAsString(deduz ? "Sim" : "Não");
    // A document field holding nothing but its mask characters is stored as null, so later tests
    // for a missing document recognise it.
    if (DocumentoSemMarcas(texto(d, "CNPJ_CPF_FAVORECIDO")).empty())
        d.FieldByName("CNPJ_CPF_FAVORECIDO").Clear();
    // The payee's edit is upper case: what the seller's name or a picked account filled in is
    // stored as the edit shows it.
    if (!d.FieldByName("Favorecido").IsNull())
        d.FieldByName("Favorecido").SetAsString(sys::upperCase(texto(d, "Favorecido")));

    EntradaGravaAdiantamento e;
    e.AcertoComAdiantamento = acertoComAdiantamento();
    e.Tipo = texto(d, "Tipo");
    e.Favorecido = {texto(d, "Favorecido"), numero(d.FieldByName("Banco")), false, texto(d, "Agência"),
                    texto(d, "Conta Corrente")};
    // Filled in after the payee is built because the test needs the bank code just read; until
    // then it stands as false.
    e.Favorecido.BancoExiste = bancoExiste(e.Favorecido.Banco);
    // The unified chart of accounts flag is kept by the dialog, so without a dialog it counts as
    // off and the ledger account check below is skipped.
    e.PlanoContasUnificado = dialogo_ != nullptr && dialogo_->plano_contas_unificado == 1;
    e.TemEmpenho = numero(d.FieldByName("CODIGO_EMPENHO")).has_value();
    if (e.PlanoContasUnificado && e.TemEmpenho) {
        // The empenho must be active, of financial type 1, and match a ledger account with no
        // accounts under it. That account may belong to the order's company or to a company that
        // has the order's company registered as a branch. The query runs only when both conditions
        // hold, and the rule receives those two flags as well.
        e.ContaContabilValida =
            Consulta("select /*PRG# 3362*/ 1 from zepta_ger.empenho e, zepta_fis.conta_contabil cc"
                     " where e.codigo_empenho = :c and e.ativo = 1 and e.tipo_empenho_financeiro = 1"
                     "   and e.codigo_empenho = cc.conta"
                     "   and (cc.codigo_empresa = :emp or cc.codigo_empresa in (select f.codigo_empresa"
                     "        from zepta_fis.filial f where f.codigo_empresa_filial = :emp))"
                     "   and zepta_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0")
                .valor("C", d.FieldByName("CODIGO_EMPENHO").Value())
                .valor("EMP", contexto_.Ordem().FieldByName("Empresa").Value())
                .temLinha();
    }
    e.TipoPessoa = texto(d, "TIPO_PESSOA_FAVORECIDO");
    e.Documento = texto(d, "CNPJ_CPF_FAVORECIDO");
    RecusaSe(RegraGravaAdiantamento(e));
}

void Adiantamentos::Q_AdiantamentoAfterPost(db::DataSet& d)
{
    // The payee's account in the seller's registry: its document updated inside the save's
    // transaction; a new account offered once the save commits.
    const db::Variant vendedor = contexto_.Ordem().FieldByName("ID_ENTIDADE_PROPRIETARIO").Value();
    // The account is matched by bank, number, agency and seller together, and the lowest id is
    // taken when several match. A null agency or number matches nothing in SQL, so such an advance
    // follows the path of a new account.
    Consulta conta("select /*PRG# 3362*/ id_conta_corrente_entidade from zepta_fin.conta_corrente_entidade"
                   " where codigo_banco = :b and conta = :c and agencia = :a and id_entidade = :e"
                   " order by id_conta_corrente_entidade");
    db::Query& q = conta.valor("B", d.FieldByName("Banco").Value())
                       .valor("C", d.FieldByName("Conta Corrente").Value())
                       .valor("A", d.FieldByName("Agência").Value())
                       .valor("E", vendedor)
                       .abre();
    const db::Variant documento = d.FieldByName("CNPJ_CPF_FAVORECIDO").Value();
    if (!q.IsEmpty()) {
        // A blank document does not overwrite the one already registered for the account.
        if (!documento.isNull() && !sys::trim(documento.asText()).empty()) {
            db::Query u;
            PreparaConsulta(u,
                            "update /*PRG# 3362*/ zepta_fin.conta_corrente_entidade"
                            " set cnpj_cpf_favorecido = :doc where id_conta_corrente_entidade = :id");
            u.ParamByName("DOC").SetValue(documento);
            u.ParamByName("ID").SetValue(q.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Value());
            u.ExecSQL();
        }
        // The account is already registered, so there is nothing to ask.
        return;
    }
    // The question waits for the save to commit, so that no lock is held while it is on screen;
    // a save rolled back asks nothing. The account then goes in on its own.
    std::vector<std::pair<std::string, db::Variant>> nova;
    // The values are copied now, because by the time of the commit the dataset may have been
    // reread or stand on another row. The first name of each pair is a parameter of the insert
    // below, the second a field of the advance.
    for (const auto& [parametro, campo] :
         std::initializer_list<std::pair<const char*, const char*>> {{"B", "Banco"},
                                                                     {"C", "Conta Corrente"},
                                                                     {"A", "Agência"},
                                                                     {"NOME", "Favorecido"},
                                                                     {"TIPO", "Tipo"},
                                                                     {"PESSOA", "TIPO_PESSOA_FAVORECIDO"},
                                                                     {"DA", "DIGITO_AGENCIA"},
                                                                     {"DC", "DIGITO_CONTA_CORRENTE"},
                                                                     {"TC", "TIPO_CONTA"}})
        nova.emplace_back(parametro, d.FieldByName(campo).Value());
    nova.emplace_back("E", vendedor);
    nova.emplace_back("DOC", documento);
    // The list is captured by value since this method has returned when the callback runs.
    // Answering anything but Yes leaves the registry as it is.
    BaseDados().AfterCommit([nova] {
        if (ui::MessageDlg("Deseja incluir no cadastro de contas correntes?", ui::MsgDlgType::Confirmation,
                           ui::mbYesNo) != ui::mrYes)
            return;
        db::Query i;
        PreparaConsulta(i,
                        "insert /*PRG# 3362*/ into zepta_fin.conta_corrente_entidade (id_conta_corrente_entidade,"
                        " codigo_banco, id_entidade, conta, agencia, nome, ativa, tipo, cnpj_cpf_favorecido,"
                        " tipo_pessoa_favorecido, digito_agencia, digito_conta, tipo_conta)"
                        " values (:id, :b, :e, :c, :a, :nome, 1, :tipo, :doc, :pessoa, :da, :dc, :tc)");
        // The key is taken after the user's Yes, so a refused question uses no number.
        i.ParamByName("ID").SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_CONTA_CORRENTE_ENTIDADE"));
        for (const auto& [parametro, valor] : nova)
            i.ParamByName(parametro).SetValue(valor);
        i.ExecSQL();
    });
}

// Gathers the facts for the delete rule, which refuses by raising before the row is removed from
// the dataset.
void Adiantamentos::Q_AdiantamentoBeforeDelete(db::DataSet& d)
{
    EntradaExcluiAdiantamento e;
    e.Titulo = numero(d.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
    if (e.Titulo) {
        Consulta titulo("select /*PRG# 3362*/ data_baixa from zepta_fin.titulo_pagar"
                        " where sequencial_titulo_pagar = :k");
        db::Query& t = titulo.num("K", *e.Titulo).abre();
        // The key may point to a title that is gone, so existence and settlement are told apart. A
        // title found with a null DATA_BAIXA gives exists true and settled false; a title not
        // found gives false for both, without reading the field.
        e.TituloExiste = !t.IsEmpty();
        e.TituloBaixado = e.TituloExiste && !t.FieldByName("DATA_BAIXA").IsNull();
    }
    e.AcertoComAdiantamento = acertoComAdiantamento();
    RecusaSe(RegraExcluiAdiantamento(e));
}

// ---- the payable title of an advance ----

void Adiantamentos::SpeedButton7Click(ui::Component*)
{
    RecusaSe(contexto_.Servico.RecusaSituacao(false));
    if (!Q_Adiantamento.Active() || Q_Adiantamento.IsEmpty())
        return;
    const std::optional<double> chave = numero(Q_Adiantamento.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
    if (chave)
        payables::AbreTituloAdiantamento(&contexto_.Dono, *chave);
    else
        geraTituloAdiantamento();
}

// Runs in stages: check the user's right to the species, have the title made, store its key in the
// advance, reread the list, and tie the title to its supplier advance. The later stages depend on
// the key the second returns.
void Adiantamentos::geraTituloAdiantamento()
{
    db::DataSet& o = contexto_.Ordem();
    db::Query& a = Q_Adiantamento;
    const db::Variant fornecedorLido = BuscaCampo("ZEPTA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR", "ID_ENTIDADE",
                                                  o.FieldByName("ID_ENTIDADE_PROPRIETARIO").Value());
    // A seller with no supplier record goes on to the title with supplier 0.
    const double fornecedor = fornecedorLido.isNull() ? 0 : fornecedorLido.asNumber();
    const std::string usuario = sys::upperCase(sys::trim(UsuarioBanco()));
    // The permission is kept by user and title species. An advance without a species matches no
    // row, since SQL equality with null is not true, and is refused like one not allowed.
    if (!Consulta("select /*PRG# 3362*/ 1 from zepta_fin.especie_titulo_usuario"
                  " where usuario = :u and id_especie_titulo = :e")
             .valor("U", db::Variant(usuario))
             .valor("E", a.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value())
             .temLinha())
        Recusar("Espécie de Título não permitida para o usuário! Por favor, verifique!");

    payables::DadosTituloAdiantamento dados;
    dados.Empresa = o.FieldByName("Empresa").Value();
    dados.EmpresaLocal = a.FieldByName("CODIGO_EMPRESA_LOCAL").Value();
    dados.Fornecedor = fornecedor;
    dados.DataPagamento = a.FieldByName("Data Pagamento").Value();
    dados.Valor = a.FieldByName("Valor").Value();
    // The order id is a double, and to_string on it directly would give "12345.000000"; through
    // the integer it gives "12345".
    dados.Numero = std::to_string(static_cast<long long>(contexto_.IdOrdem()));
    dados.Empenho = numero(a.FieldByName("CODIGO_EMPENHO")).value_or(0);
    dados.Especie = a.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value();
    dados.OrdemAprovada = aprovacaoOrdemCompra();
    const std::optional<double> gravado = payables::CriaTituloAdiantamento(&contexto_.Dono, dados);
    // No key returned means no title to link, so the advance is left untouched.
    if (!gravado)
        return;
    // Kept because the reread below loses the current row, and the user should be back on the same
    // advance.
    const double ordemAdiantamento = a.FieldByName("ID_ADIANTAMENTO_COMPRA_GADO").AsFloat();
    {
        // The link is stored in a transaction of its own, with the commit reached only after both
        // the Post and the apply have worked.
        db::OwnTransaction transacao(BaseDados());
        a.Edit();
        a.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(*gravado);
        try {
            // This Post passes through BeforePost and AfterPost like one from the dialog, so the
            // save rule can refuse it here, and a payee account not yet registered is offered
            // after the commit.
            a.Post();
            forms::AplicaNaTransacao(a);
        } catch (...) {
            // A refused Post leaves the row in edit, while a failed apply leaves it posted but
            // still cached. Cancel undoes the first case and CancelUpdates the second, so the
            // title key does not stay in the list unstored.
            if (a.InEditMode())
                a.Cancel();
            a.CancelUpdates();
            throw;
        }
        transacao.commit();
    }
    AtualizaAdiantamentos();
    Q_Adiantamento.Locate("ID_ADIANTAMENTO_COMPRA_GADO", db::Variant(ordemAdiantamento));
    // The finance schema's supplier advance of this title, when there is one.
    const db::Variant fornecedorAdiantamento =
        BuscaCampo("ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR", "ID_ADIANTAMENTO_FORNECEDOR", "SEQUENCIAL_TITULO_PAGAR",
                   db::Variant(*gravado));
    // The supplier advance is found by the title's key, and its id is written back into the title
    // so that the two point to each other. This comes after the advance's own link has been
    // committed.
    if (!fornecedorAdiantamento.isNull()) {
        db::Query b;
        PreparaConsulta(b,
                        "Begin\n"
                        "UPDATE zepta_fin.titulo_pagar \n"
                        "   SET id_adiantamento_fornecedor = :id_adiantamento_fornecedor \n"
                        " WHERE sequencial_titulo_pagar = :sequencial_titulo_pagar; \n"
                        "End;");
        b.ParamByName("ID_ADIANTAMENTO_FORNECEDOR").SetValue(fornecedorAdiantamento);
        b.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(*gravado);
        b.ExecSQL();
    }
}

void OrdemCompraDetalheAdiantamento::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    // Locks the menu once the settlement is closed. It only switches items off, and the buttons
    // follow AtualizaAdiantamentos instead.
    if (e.AcertoEncerrado)
        Habilita(false, c_.Adiciona4, c_.Modifica4, c_.Exclui4, c_.MenuItem7);
}

} // namespace zepta::purchase_orders
