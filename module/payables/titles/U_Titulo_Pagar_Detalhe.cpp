/*
 * Edits one payable title on the row of the list's own dataset, so the list and this form share
 * state through MainTable and lista_. The tab parts contribute rows to one control table, and a
 * map by control name then lets the lock rules reach the built controls. Those rules start from
 * the controls' present state and facts about the title, and their result is written back to the
 * screen. Showing the form reopens the tabs' data before the rules run. Closing offers to save,
 * makes the last checks and releases the locks.
 */
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/TituloPagarControles.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_GerarParcelasContasPagar.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace {

// Turns a colour of the lock rules into a screen colour. aplica skips Cor::Nenhuma before calling,
// so the final return is just a fallback that gives the function a value on that path.
ui::Color CorDe(Cor c)
{
    switch (c) {
    case Cor::Branca:
        return ui::clWindow;
    case Cor::Face:
        return ui::clBtnFace;
    case Cor::Menu:
        return ui::clMenu;
    case Cor::Nenhuma:
        break;
    }
    return ui::clWindow;
}

} // namespace

// The controls must be built before the origins are filled in, because the radio group is created
// by criaControles. Texts and stored letters come from the same list of pairs, which keeps the two
// in step.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(ui::Component* owner, const ContextoDetalheTitulo& lista)
    : TF_DetailGrid2(owner)
    , lista_(lista)
{
    SetName("F_Titulo_Pagar_Detalhe");
    SetCaption("Título a Pagar");
    F_Titulo_Pagar_Detalhe = this;
    criaControles();
    nao_gravou = false;
    UtilizaAcademico = Numero(ValorConfiguracao("utiliza_academico")) == 1;
    std::vector<std::pair<std::string, std::string>> origens = {{"Notas de Entradas", "M"},
                                                                {"Contratos", "T"},
                                                                {"Adiantamento", "A"},
                                                                {"Outras Despesas", "D"},
                                                                {"Previsões", "P"}};
    // The academic origin goes in the middle, so it moves the ones after it: "Conversão" is at
    // index 5 without it and 6 with it, "Folha Pagamento" at 6 or 7. That is why PosicaoOrigem is
    // given the flag, and why the origin arrays have 8 slots.
    if (UtilizaAcademico)
        origens.emplace_back("Acadêmico", "C");
    origens.emplace_back("Conversão", "O");
    origens.emplace_back("Folha Pagamento", "L");
    std::vector<std::string> valores;
    for (const auto& [texto, valor] : origens) {
        Origem.RG_Origem->AddItem(texto);
        valores.push_back(valor);
    }
    Origem.RG_Origem->SetValues(valores);
    Origem.RG_Origem->SetColumns(4);
    Origem.RG_Origem->SetItemEnabled(PosicaoOrigem('A', UtilizaAcademico), AdiantamentoFornecedorDetalhe);

    // The list's dataset is the detail's row.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && !d->DataField().empty())
            d->SetDataSource(&lista_.FonteTitulos);
    // A pointer into the list's dataset, not a copy: edits made here are edits of the list's
    // current row, and the list must outlive this form.
    MainTable = &lista_.Titulos;
    // Comes after the loop that points each bound control with a field name at the title's source;
    // run earlier, any source set here on such a control would be overwritten.
    Modalidades.ligaModalidades();
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    // The global is cleared just when it still points here, since a later instance may have taken
    // it over in its own constructor.
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

// The callbacks capture this form, so the context must not be used after the form is gone. The
// last one stores the open title first and then checks the apportionment of its costs.
ContextoParcelas TF_Titulo_Pagar_Detalhe::ContextoDasParcelas()
{
    return {lista_.Titulos, lista_.FonteTitulos, [this] { return lista_.ValorContrato(); },
            [this] {
                gravaTituloEmAberto();
                Custos.Verifica_Rateio();
            }};
}

// Saves when three things hold together: the form is in edit mode, the title has no settlement
// date and the dataset is being edited. Otherwise it returns silently, so callers can't take the
// call as proof that a save took place.
void TF_Titulo_Pagar_Detalhe::gravaTituloEmAberto()
{
    db::Query& q = *MainTable;
    if (AtivaOuDesativa && q.FieldByName("DATA_BAIXA").IsNull() && q.InEditMode())
        Grava();
}

// What a tab may ask of the form. The title is handed over as a callback because MainTable can be
// pointed at another dataset by MostraSomenteConsulta; a tab that asks each time gets the current
// one. Grava goes through the form's checks, while GravaNaTransacao goes straight to Gravar and
// skips them.
ContextoAbaTitulo TF_Titulo_Pagar_Detalhe::contextoAba()
{
    return {.Dono = *this,
            .Titulo = [this]() -> db::Query& { return *MainTable; },
            .ModoEdicao = AtivaOuDesativa,
            .Grava = [this] { Grava(); },
            .GravaNaTransacao = [this](db::Query& titulo) { Gravar(titulo); },
            .EditaTitulo =
                [this] {
                    if (!MainTable->InEditMode())
                        MainTable->Edit();
                },
            .AtualizaTitulo = [this] { AtualizaTituloDoBanco(); }};
}

void TF_Titulo_Pagar_Detalhe::registraAuditoria() { lista_.RegistraAuditoria(); }

// Moves the focus on to the fine percentage if the focus is still on DBEdit7 and the target can
// take it; in other cases the focus stays where the user put it.
void TF_Titulo_Pagar_Detalhe::saiDoValor()
{
    if (Documento.DBEdit7->Focused() && Documento.dbMultaPerc->CanFocus())
        Documento.dbMultaPerc->SetFocus();
}

// Gathers the rows of the form and its parts into one table, builds it once and then lets the
// parts finish their setup. The toolbar and page control rows are added before the rows of the
// tabs.
void TF_Titulo_Pagar_Detalhe::criaControles()
{
    using namespace ui::table;
    Table t = {
        {New(ToolButton2, forms::DivisorDeBarra), "ToolButton2", "ToolBar1"},
        {New(b_parcela, forms::BotaoDeBarra),
         "b_parcela",
         "ToolBar1",
         "G&erar Parcelas",
         "Gera as parcelas do Título",
         {},
         On(&TF_Titulo_Pagar_Detalhe::b_parcelaClick)},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},
    };
    // Rows are moved out of the temporary vectors, so a part's list must not be read again after
    // its loop.
    for (Row& r : Join({Partes.linhasPartes(), Documento.linhasCotacao(), Origem.linhasOrigem()}))
        t.push_back(std::move(r));
    t.push_back({New(PageControl1), "PageControl1", "", "", "", Fill(14),
                 When(&ui::TPageControl::OnChange, &TF_Titulo_Pagar_Detalhe::PageControl1Change)});
    for (Row& r : Documento.linhasDocumento())
        t.push_back(std::move(r));
    for (Row& r : Custos.linhasCustos())
        t.push_back(std::move(r));
    for (Row& r : Notas.linhasNotas())
        t.push_back(std::move(r));
    for (Row& r : Favorecido.linhasFavorecido())
        t.push_back(std::move(r));
    for (Row& r : Modalidades.linhasModalidades())
        t.push_back(std::move(r));
    for (Row& r : Pagamentos.linhasPagamentos())
        t.push_back(std::move(r));
    for (Row& r : Ocorrencias.linhasOcorrencias())
        t.push_back(std::move(r));
    for (Row& r : Anexos.linhasAnexos())
        t.push_back(std::move(r));
    for (Row& r : Historicos.linhasHistoricos())
        t.push_back(std::move(r));
    for (Row& r : Conversao.linhasConversao())
        t.push_back(std::move(r));
    Build(*this, t, Flush());
    // These calls follow Build because the controls described by the rows do not exist until then.
    Custos.criaCustos();
    Notas.criaNotas();
    Historicos.criaHistoricos();
    Conversao.criaConversao();
    Pagamentos.criaPagamentos();
    Ocorrencias.criaOcorrencias();
    Anexos.criaAnexos();
    Partes.criaPartes();
    ToolButton1->BringToFront();
    B_Sair->BringToFront();
    // Indexes the built controls by name for aplica, AtivaDesativaControle, liberaControles and
    // FocaCampo. A control created after this loop is invisible to the lock rules until it is
    // added here.
    for (ui::Component* c : ComponentList())
        controles_[c->Name()] = c;
    // The menu items are registered by hand so that the rules can switch them under the same names
    // as the other controls.
    controles_["Novo1"] = Novo1;
    controles_["Adiciona1"] = Adiciona1;
    controles_["Modifica1"] = Modifica1;
    controles_["Exclui1"] = Exclui1;
    FirstTabField = Origem.RG_Origem;
}

// ---- the marks the rules give ----

void TF_Titulo_Pagar_Detalhe::aplica(const Controles& c)
{
    // Writes the marks of the rules to the screen. A name without a control is passed over, so a
    // rule may mention controls this form lacks.
    for (const auto& [nome, m] : c.Mapa) {
        auto it = controles_.find(nome);
        if (it == controles_.end() || it->second == nullptr)
            continue;
        // A menu item takes nothing but the enabled mark; it is no TControl, so the steps below
        // could not handle it.
        if (auto* item = dynamic_cast<ui::TMenuItem*>(it->second)) {
            item->SetEnabled(m.Enabled);
            continue;
        }
        auto* ctl = dynamic_cast<ui::TControl*>(it->second);
        if (ctl == nullptr)
            continue;
        ctl->SetEnabled(m.Enabled);
        // Visibility is applied to B_Novo alone; a Visible mark on another control has no effect
        // here.
        if (nome == "B_Novo")
            ctl->SetVisible(m.Visible);
        if (auto* e = dynamic_cast<ui::TCustomEdit*>(ctl))
            e->SetReadOnly(m.ReadOnly);
        if (auto* g = dynamic_cast<ui::TDBRadioGroup*>(ctl))
            g->SetReadOnly(m.ReadOnly);
        // Cor::Nenhuma means "leave the colour as it is", so a rule can change the enabled state
        // without repainting the control.
        if (m.CorFundo != Cor::Nenhuma)
            ctl->SetColor(CorDe(m.CorFundo));
    }
    // Bounded both by the items really present and by the 8 slots of the array: without the
    // academic origin there are 7 items, and slot 7 is not touched.
    for (int i = 0; i < static_cast<int>(Origem.RG_Origem->Items().size()) && i < 8; ++i)
        Origem.RG_Origem->SetItemEnabled(i, c.Origens[static_cast<std::size_t>(i)]);
    // Kept for the next run, where entradaBloqueios passes it back to the rules as the previous
    // answer.
    altera_distribuicao = c.AlteraDistribuicao;
}

// Collects the facts the lock rules decide on, so the rules themselves need no dataset or control.
// It queries the database several times per call, which matters when adding new calls to
// AtivaDesativaControle.
EntradaBloqueios TF_Titulo_Pagar_Detalhe::entradaBloqueios()
{
    db::Query& q = *MainTable;
    EntradaBloqueios e;
    e.ModoEdicao = AtivaOuDesativa;
    e.Estado = q.State() == db::DataSetState::Insert ? EstadoLinha::Inserindo
        : q.State() == db::DataSetState::Edit        ? EstadoLinha::Editando
                                                     : EstadoLinha::Navegando;
    e.AprovacaoPagamento = Numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) == 1;
    // The approval state as it stands in the row on screen; the stored one is read separately
    // below, and the two can differ while the row has unsaved changes.
    e.Situacao = q.FieldByName("SITUACAO_APROVACAO").AsString();
    e.Origem = q.FieldByName("ORIGEM").AsString();
    e.Replicacao = Numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1;
    e.MetodoC = ValorConfiguracao("CALCULO_FATURAMENTO").asText() == "METODO_C";
    const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    // A title not stored yet finds no record, so the stored state, the record number flag and the
    // days to the due date keep their defaults.
    if (auto r = BuscaRegistro("ZEPTA_FIN.TITULO_PAGAR", "NUMERO_RECNO_DATAFLEX, SITUACAO_APROVACAO",
                               "SEQUENCIAL_TITULO_PAGAR", chave)) {
        e.RecnoDataflex = !r->ParamByName("NUMERO_RECNO_DATAFLEX").AsString().empty();
        e.SituacaoArmazenada = r->ParamByName("SITUACAO_APROVACAO").AsString();
        const Variant original =
            BuscaCampo("ZEPTA_FIN.TITULO_PAGAR", "DATA_VENCIMENTO_ORIGINAL", "SEQUENCIAL_TITULO_PAGAR", chave);
        // Whole days from the server's date to the original due date, negative once it has passed:
        // due on the 10th and today the 12th gives -2. Rounding down also keeps a time of day from
        // shrinking an overdue count: -1.5 becomes -2, where a plain cast would give -1.
        if (!original.isNull())
            e.DiasAteVencimento = static_cast<int>(std::floor(original.asDate() - sys::dateOf(DataHoraServidor())));
    }
    e.TituloDaOrdem = lista_.TituloDaOrdem();
    const Variant flag =
        BuscaCampo("ZEPTA_RH.FUNCIONARIO", "ALTERAR_DISTRIBUICAO", "USERNAME", Variant(sys::trim(UsuarioBanco())));
    // Looks for the employee separately from the flag, because a null flag alone can't tell a user
    // without an employee record from an employee whose flag is empty. Without the record,
    // AlterarDistribuicao keeps its default.
    const bool temFuncionario =
        !BuscaCampo("ZEPTA_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", "USERNAME", Variant(sys::trim(UsuarioBanco())))
             .isNull();
    if (temFuncionario)
        e.AlterarDistribuicao = Numero(flag) != 0;
    e.AlteraDistribuicaoAnterior = altera_distribuicao;
    db::Query& bloqueio = lista_.BloqueiaAlteracaoTitulo;
    // An inactive or empty query counts as no permission, and the test order matters: the first
    // field is read after the query is known to be open with a row.
    e.AlteraTituloPagar = bloqueio.Active() && !bloqueio.IsEmpty() && Numero(bloqueio.Fields(0).AsVariant()) != 0;
    e.HabilitarDataEmissao = lista_.HabilitarDataEmissao(q);
    // Payments as the payment history lists them: invoice settlements and reversals count too.
    e.TemPagamentos = Pagamentos.Q_Baixa.Active() && !Pagamentos.Q_Baixa.IsEmpty();
    // Both marks are required: an integration date without a record number other than zero does
    // not count as an integrated title.
    e.Integracao =
        !q.FieldByName("DATA_INTEGRACAO").IsNull() && Numero(q.FieldByName("NUMERO_RECNO_DATAFLEX").AsVariant()) != 0;
    e.Tributacao = !q.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull();
    e.UtilizaAcademico = UtilizaAcademico;
    e.AdiantamentoFornecedor = AdiantamentoFornecedorDetalhe;
    e.ListaVisivel = lista_.ListaVisivel();
    return e;
}

// The controls as they stand now, read back into the rules' terms.
void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    // The released set supplies the names and defaults; the loop then replaces them with what the
    // controls show. Locks from an earlier run or from other methods are therefore carried into
    // the new one, and liberaControles has to lift them when the form closes. Colours are not read
    // back.
    Controles atual = ControlesLiberados();
    for (auto& [nome, m] : atual.Mapa) {
        auto it = controles_.find(nome);
        if (it == controles_.end() || it->second == nullptr)
            continue;
        if (auto* item = dynamic_cast<ui::TMenuItem*>(it->second))
            m.Enabled = item->Enabled();
        else if (auto* ctl = dynamic_cast<ui::TControl*>(it->second)) {
            m.Enabled = ctl->Enabled();
            m.Visible = ctl->Visible();
            if (auto* e = dynamic_cast<ui::TCustomEdit*>(ctl))
                m.ReadOnly = e->ReadOnly();
            if (auto* g = dynamic_cast<ui::TDBRadioGroup*>(ctl))
                m.ReadOnly = g->ReadOnly();
        }
    }
    for (int i = 0; i < static_cast<int>(Origem.RG_Origem->Items().size()) && i < 8; ++i)
        atual.Origens[static_cast<std::size_t>(i)] = Origem.RG_Origem->ItemEnabled(i);
    // The result is kept in bloqueios_ as well as applied, so the last decision remains available
    // after the controls change.
    bloqueios_ = AplicaBloqueios(entradaBloqueios(), atual);
    aplica(bloqueios_);
}

// Applies the rule for loose titles to the origin items alone, without a full run of the locks. It
// reads the items, lets the rule alter the array and writes back the first n slots; slots beyond
// the items present stay false and are not used.
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso()
{
    std::array<bool, 8> origens {};
    const int n = std::min(static_cast<int>(Origem.RG_Origem->Items().size()), 8);
    for (int i = 0; i < n; ++i)
        origens[static_cast<std::size_t>(i)] = Origem.RG_Origem->ItemEnabled(i);
    DesabilitaOrigemAvulso(origens, MainTable->FieldByName("ORIGEM").AsString(), lista_.ListaVisivel());
    for (int i = 0; i < n; ++i)
        Origem.RG_Origem->SetItemEnabled(i, origens[static_cast<std::size_t>(i)]);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    // Part of the rule sets that AtivaDesativaControle runs in their order.
    AtivaDesativaControle();
}

// Re-enables the input controls before the form closes, since the next run of the rules starts
// from the state it finds. It touches neither read-only marks nor colours.
void TF_Titulo_Pagar_Detalhe::liberaControles()
{
    // Looking up a missing name adds a null entry to the map; the cast of null gives null and
    // skips it, and the other users of the map cope with null entries too.
    for (const char* n : {"DBEdit1",     "DBEdit2",           "DBEdit13",      "DBEdit15",
                          "DBEdit18",    "DBEdit20",          "DBEdit4",       "DBEdit7",
                          "dbMultaPerc", "dbMoraPerc",        "DBEdit12",      "DBEdit8",
                          "DBEdit9",     "DBEdit14",          "DBEdit11",      "DBEdit16",
                          "DBEdit10",    "dbEdtTaxaBoleto",   "dbdtDocumento", "B_Local",
                          "b_Empresa",   "B_Especie",         "b_Fornecedor",  "B_Contrato",
                          "b_Matricula", "B_Moeda",           "B_Banco",       "DBDateEdit2",
                          "DBDateEdit3", "DBDateEdit4",       "edmObservacao", "edmObservacaoPagEletronico",
                          "DBComboBox1", "WimbelDBCalcEdit4", "RG_Origem"})
        if (auto* c = dynamic_cast<ui::TControl*>(controles_[n]))
            c->SetEnabled(true);
}

// ---- show, save, close ----

void TF_Titulo_Pagar_Detalhe::FormShow(ui::Component* Sender)
{
    db::Query& q = *MainTable;
    aprovacao = false;
    Documento.Label_Emissao->SetCaption(ValorConfiguracao("CALCULO_FATURAMENTO").asText() == "METODO_C" ? "Movimento"
                                                                                                        : "Emissão");
    // The first enabled of these three takes the focus order's start, with DBEdit15 as the last
    // resort. The choice rests on the state before this showing's lock rules, which run further
    // down.
    FirstTabField = Origem.RG_Origem->Enabled() ? static_cast<ui::TWinControl*>(Origem.RG_Origem)
        : Partes.DBEdit13->Enabled()            ? static_cast<ui::TWinControl*>(Partes.DBEdit13)
        : Partes.DBEdit20->Enabled()            ? static_cast<ui::TWinControl*>(Partes.DBEdit20)
                                                : static_cast<ui::TWinControl*>(Partes.DBEdit15);
    TF_DetailGrid2::FormShow(Sender);
    plano_contas_unificado = static_cast<int>(Numero(ValorConfiguracao("plano_contas_unificado")));
    PageControl1->SetActivePage(Documento.TS_Documento);
    // The other amounts borrow the format of VALOR, so a change to that field's format reaches
    // them at the next showing.
    const std::string formato = q.FieldByName("VALOR").DisplayFormat();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                          "DESCONTO_DIARIO"})
        q.FieldByName(c).SetDisplayFormat(formato);
    const double indice = Numero(q.FieldByName("CODIGO_INDICE").AsVariant());
    // The day's quotation is shown just for a title in a currency that is neither the national one
    // nor the first foreign one; a title without a currency shows none.
    const bool cotacao = !q.FieldByName("CODIGO_INDICE").IsNull() &&
        indice != Numero(ValorConfiguracao("MOEDA_NACIONAL")) &&
        indice != Numero(ValorConfiguracao("MOEDA_ESTRANGEIRA1"));
    Documento.Label_CotacaoDia->SetVisible(cotacao);
    Documento.DBText_CotacaoDia->SetVisible(cotacao);
    // Gives a row under edit without an origin the first option, "Notas de Entradas". It must come
    // before MostraPorOrigem and the lock rules, which both work from the origin.
    if (q.InEditMode() && q.FieldByName("ORIGEM").AsString().empty())
        q.FieldByName("ORIGEM").SetAsString("M");
    const Variant cheque = BuscaCampo("ZEPTA_FIN.TITULO_PAGAR", "PEDIDO_CHEQUE", "SEQUENCIAL_TITULO_PAGAR",
                                      q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    if (Numero(cheque) == 1)
        ui::MessageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !", ui::MsgDlgType::Information,
                       ui::mbOK);
    // Clears what an earlier showing left behind: the installment mark that FormClose reads and a
    // pending unlinking of notes.
    gerou_parcela = 0;
    Notas.desvinculaNotas = false;
    Custos.ReabreCustos();
    Notas.ReabreNotasEntrada();
    Historicos.ReabreHistoricos();
    Pagamentos.ReabreHistoricoPagamento();
    Ocorrencias.ReabreOcorrencias();
    Anexos.ReabreAnexos();
    Favorecido.rotuloDocumentoFavorecido(q.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").AsString());
    Origem.MostraPorOrigem(q.FieldByName("ORIGEM").AsString());
    Conversao.ReabreConversao();
    Documento.MostraFechamentoCambio();
    const bool unificado = plano_contas_unificado == 1;
    Custos.pnlTabelaRateio->SetVisible(unificado);
    Custos.DBGridCusto->Columns(2).Title.Caption = unificado ? "Conta Contábil" : "Empenho";
    // Runs after the tabs have reopened their data because the rules ask whether the payment query
    // has rows; earlier, they would judge by a closed query or the previous title's.
    AtivaDesativaControle();
    // Contract titles make no new title from here.
    if (q.FieldByName("ORIGEM").AsString() == "T") {
        // Has to follow the lock rules, since aplica sets both the visible and enabled state of
        // B_Novo and would undo this.
        B_Novo->SetVisible(false);
        B_Novo->SetEnabled(false);
        Novo1->SetVisible(false);
        Novo1->SetEnabled(false);
        // Without a shortcut the command can't be reached from the keyboard either.
        Novo1->SetShortCut(0);
    }
}

// Prepares a tab when it is opened. Cost rows are generated on entering their tab in edit mode, so
// a title being looked at gets none from here.
void TF_Titulo_Pagar_Detalhe::PageControl1Change(ui::Component*)
{
    if (PageControl1->ActivePage() == Custos.TS_Custo && AtivaOuDesativa)
        Custos.GeraCustoTituloPagar();
    // Opening the modality rows stores the title's portfolio value: only for a stored title that
    // may change.
    if (PageControl1->ActivePage() == Modalidades.TS_Modalidade && AtivaOuDesativa &&
        MainTable->State() != db::DataSetState::Insert)
        Modalidades.ReabreModalidades();
    if (PageControl1->ActivePage() == Pagamentos.TS_HistoricoPagamento)
        Pagamentos.MostraPaineisMoeda();
    if (PageControl1->ActivePage() == Anexos.TS_Anexos)
        Anexos.MostraAbaAnexos();
    // Repeated whichever tab was opened, as the steps above may have changed the state of the
    // origins.
    desabilita_origem_avulso();
}

// Puts the focus on a control by its name. An unknown name, a control that takes no focus or one
// that can't take it now is ignored, so a caller need not check first.
void TF_Titulo_Pagar_Detalhe::FocaCampo(const std::string& nome)
{
    auto it = controles_.find(nome);
    if (it == controles_.end())
        return;
    if (auto* w = dynamic_cast<ui::TWinControl*>(it->second); w != nullptr && w->CanFocus())
        w->SetFocus();
}

// The flag works in reverse to what a reader may expect: true locks the issue date and greys it,
// false opens it with the window colour.
void TF_Titulo_Pagar_Detalhe::MarcaDataEmissao(bool aceita)
{
    Documento.DBDateEdit1->SetEnabled(!aceita);
    Documento.DBDateEdit1->SetColor(aceita ? ui::clBtnFace : ui::clWindow);
}

// A conversion title has its whole origin group locked. For the others just the conversion and
// payroll items are closed, and the advance item follows AdiantamentoFornecedorDetalhe.
void TF_Titulo_Pagar_Detalhe::OrigensAposGravar()
{
    db::Query& q = *MainTable;
    const std::string origem = q.FieldByName("ORIGEM").AsString();
    if (origem == "O")
        Origem.RG_Origem->SetEnabled(false);
    else
        Origem.RG_Origem->SetItemEnabled(PosicaoOrigem('O', UtilizaAcademico), false);
    Origem.RG_Origem->SetItemEnabled(PosicaoOrigem('L', UtilizaAcademico), false);
    Origem.RG_Origem->SetItemEnabled(PosicaoOrigem('A', UtilizaAcademico), AdiantamentoFornecedorDetalhe);
}

void TF_Titulo_Pagar_Detalhe::AposGravarTitulo()
{
    db::Query& q = *MainTable;
    // With data replication, the company can't be changed once stored with the title; B_NovoClick
    // opens the company field again for the next one.
    if (Numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1 && !q.FieldByName("CODIGO_EMPRESA").IsNull()) {
        Partes.DBEdit20->SetReadOnly(true);
        Partes.DBEdit20->SetColor(ui::clBtnFace);
        Partes.b_Empresa->SetEnabled(false);
    }
    OrigensAposGravar();
    // Inside the save: the unlinking and the generated rows go with the save's transaction.
    Origem.DesvinculaNotasNaGravacao();
    Custos.GeraCustoTituloPagar(true);
}

// Refuses closing when the due date lies too near the issue date. For a minimum of 10 days, issue
// on 1 March and due on 6 March give d = 5, so the check goes on to the refusal; due on 11 March
// gives 10 and passes.
void TF_Titulo_Pagar_Detalhe::verificaPrazoMinimo()
{
    db::Query& q = *MainTable;
    auto r = BuscaRegistro("ZEPTA_FIN.PARAMETROS", "DIAS_MINIMO_VENCIMENTO", "CODIGO_EMPRESA",
                           q.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant());
    int m = r ? static_cast<int>(Numero(r->ParamByName("DIAS_MINIMO_VENCIMENTO").Value())) : 0;
    int d = 0;
    // With no parameter record or a missing date, d stays 0, so a positive term from the
    // commitments below still counts as not met.
    if (r && !q.FieldByName("DATA_EMISSAO").IsNull() && !q.FieldByName("DATA_VENCIMENTO").IsNull())
        d = static_cast<int>(sys::dateOf(q.FieldByName("DATA_VENCIMENTO").AsDateTime()) -
                             sys::dateOf(q.FieldByName("DATA_EMISSAO").AsDateTime()));
    // Only a title whose changes are still in the cache is looked at.
    if (!(q.CachedUpdates() && (q.UpdatesPending() || RegistroAlterado(&q))))
        return;
    // The commitments of the stored cost rows may set a term of their own, which then wins.
    db::Query n;
    // The shortest term among the title's commitments counts: terms of 5 and 15 days give 5. MIN
    // without grouping returns one row even when nothing matches, so the null test below is what
    // detects "no term", passed on as -1.
    PreparaConsulta(n,
                    "SELECT /*PRG #4044*/ MIN(PE.DIAS_MINIMO_VENCIMENTO) DIAS"
                    "  FROM ZEPTA_FIN.PARAMETROS_EMPENHO PE, ZEPTA_FIN.CUSTO_TITULO_PAGAR C"
                    " WHERE PE.CODIGO_EMPENHO = C.CODIGO_EMPENHO"
                    "   AND PE.CODIGO_EMPRESA = :EMPRESA"
                    "   AND C.SEQUENCIAL_TITULO_PAGAR = :CHAVE");
    n.ParamByName("EMPRESA").SetValue(q.FieldByName("CODIGO_EMPRESA").AsVariant());
    n.ParamByName("CHAVE").SetValue(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    n.Open();
    m = LimitePrazoFechamento(m, n.IsEmpty() || n.Fields(0).IsNull() ? -1 : static_cast<int>(n.Fields(0).AsFloat()));
    // A limit of zero or less means no minimum applies, and a due date exactly on the limit is
    // accepted.
    if (m <= 0 || d >= m)
        return;
    // Whether the title came out of a conversion; RecusaPrazoMinimo takes this into account when
    // it decides on a refusal.
    const bool destino = !BuscaCampo("ZEPTA_FIN.ITEM_CONVERSAO_PAGAR", "SEQUENCIAL_CONVERSAO",
                                     "SEQUENCIAL_TITULO_DESTINO", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant())
                              .isNull();
    if (auto recusa = RecusaPrazoMinimo(m, d, destino)) {
        if (q.Modified())
            return;
        // The field the refusal names is on the "Documento" tab.
        PageControl1->SetActivePage(Documento.TS_Documento);
        Recusar(*recusa, this);
    }
}

// Saves the title with the form's own checks ahead of the base save. Committing the focused field
// must come first, or the number and species would be checked against the values before the last
// edit.
void TF_Titulo_Pagar_Detalhe::Grava()
{
    db::Query& q = *MainTable;
    // What the user typed into the focused field counts for the checks below.
    ExecutaOnExit();
    RecusaSe(
        VerificaNumeroEEspecie(q.FieldByName("NUMERO_TITULO").AsString(), q.FieldByName("CODIGO_ESPECIE").AsString()));
    // The base save is entered with the row in edit mode, even when the user has changed nothing
    // since the last save.
    if (!q.InEditMode())
        q.Edit();
    TF_DetailGrid2::Grava();
    // Stored: the unlinking confirmed on a change of origin is done.
    Notas.desvinculaNotas = false;
    Notas.ReabreNotasEntrada();
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick(ui::Component* Sender) { TF_DetailGrid2::B_GravaClick(Sender); }

void TF_Titulo_Pagar_Detalhe::B_NovoClick(ui::Component* Sender)
{
    // The costs of the title on screen are completed and checked before the base class moves on;
    // afterwards MainTable stands on the new row and these calls would work on that one.
    Custos.GeraCustoTituloPagar();
    Custos.Verifica_Rateio();
    if (!MainTable->InEditMode())
        MainTable->Edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    if (B_Novo->Enabled() && Origem.RG_Origem->CanFocus())
        Origem.RG_Origem->SetFocus();
    // Lifts the read-only mark, the grey colour and the lock that saving the previous title may
    // have left on the company field.
    Partes.DBEdit20->SetEnabled(true);
    Partes.DBEdit20->SetReadOnly(false);
    Partes.DBEdit20->SetColor(ui::clWindow);
    for (ui::TControl* c :
         std::initializer_list<ui::TControl*> {Documento.WimbelDBCalcEdit4, Documento.DBDateEdit4,
                                               Documento.edmObservacao, Documento.edmObservacaoPagEletronico})
        c->SetEnabled(true);
}

void TF_Titulo_Pagar_Detalhe::FormClose(ui::Component* Sender, ui::CloseAction& Action)
{
    db::Query& q = *MainTable;
    // Asks about saving when the cache holds changes or the current row differs, unless NO_Update
    // is set. The lambda sets gravou after Grava returns, so a failed save never counts as done.
    if (!NO_Update && q.CachedUpdates() && (q.UpdatesPending() || RegistroAlterado(&q))) {
        bool gravou = false;
        forms::PerguntaAoFechar(
            *this, q, "Dados alterados. Deseja gravar o registro?",
            [&] {
                Grava();
                gravou = true;
            },
            Action);
        // The question ended with the form staying open, so neither the checks nor the release of
        // the controls may run.
        if (Action == ui::CloseAction::None)
            return;
        // Records that the user closed and left the changes unsaved.
        if (!gravou)
            nao_gravou = true;
    }
    (void)Sender;
    // The closing checks apply in edit mode. One that stops with SilentAbort keeps the form open
    // and skips the release and Cancel below, so the user can go on correcting the row.
    if (AtivaOuDesativa) {
        try {
            Custos.Verifica_Rateio();
            // After installments were generated, the list is searched again by the number kept
            // here.
            if (gerou_parcela == 1)
                lista_.PesquisaNumero(numero);
            verificaPrazoMinimo();
        } catch (const sys::SilentAbort&) {
            Action = ui::CloseAction::None;
            return;
        }
    }
    liberaControles();
    // The dataset belongs to the list and lives on after the form, so it must not be left in the
    // middle of an edit.
    if (q.InEditMode())
        q.Cancel();
}

// "G&erar Parcelas": the installment dialog over the stored title.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick(ui::Component*)
{
    db::Query& q = *MainTable;
    if (q.FieldByName("VALOR").IsNull()) {
        Recusar({.Mensagem = "Valor deve ser digitado !", .Tipo = ui::MsgDlgType::Error, .Foco = "DBEdit4"}, this);
    }
    // The costs are generated and an open title saved before the dialog starts, because the
    // installments are made from the stored title.
    Custos.GeraCustoTituloPagar();
    gravaTituloEmAberto();
    double chave = 0;
    ComDialogo(F_GerarParcelasContasPagar, this, std::make_tuple(ContextoDasParcelas()),
               [&](TF_GerarParcelasContasPagar& d) {
                   d.Edit1->SetText("1");
                   d.Label7->SetCaption(sys::formatFloat("##,###,##0.00", q.FieldByName("VALOR").AsFloat()));
                   if (!q.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull())
                       d.cxDateEdit1->SetDate(sys::dateOf(q.FieldByName("DATA_VENCIMENTO_ORIGINAL").AsDateTime()));
                   d.Contrato = false;
                   d.WimbelRadioGroup1->SetItemIndex(2);
                   d.WimbelRadioGroup1Click(d.WimbelRadioGroup1);
                   d.ShowModal();
                   // Read inside the callback while the dialog still exists. A zero means it
                   // reported no new title, and the title already on screen is opened again below.
                   chave = d.v_new_sequencial;
               });
    if (chave == 0)
        chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    lista_.AbreTitulo(chave);
    // An empty result has no row to edit, which happens when the key no longer finds a title.
    if (!q.IsEmpty())
        q.Edit();
    Custos.ReabreCustos();
    PageControl1->SetActivePage(Documento.TS_Documento);
    if (Documento.DBDateEdit2->CanFocus())
        Documento.DBDateEdit2->SetFocus();
    gerou_parcela = 1;
}

// Locks the form for supplier advances. A new advance is put in edit mode with its origin and
// supplier fixed and no further new title; an existing one just loses the command for a new title
// and keeps its origin read-only.
void TF_Titulo_Pagar_Detalhe::TravaParaAdiantamento(bool novo)
{
    if (novo) {
        AtivaOuDesativa = true;
        Origem.RG_Origem->SetReadOnly(true);
        Origem.RG_Origem->SetEnabled(false);
        Partes.DBEdit2->SetEnabled(false);
        Partes.b_Fornecedor->SetEnabled(false);
        B_Novo->SetEnabled(false);
        Novo1->SetEnabled(false);
        Documento.DBEdit7->SetReadOnly(true);
        return;
    }
    B_Novo->SetVisible(false);
    B_Novo->SetCaption("");
    Novo1->SetVisible(false);
    Novo1->SetEnabled(false);
    Origem.RG_Origem->SetReadOnly(true);
}

// Makes the form's code work on the caller's dataset. Only the pointer is kept, so the dataset
// must stay alive as long as the form uses MainTable.
void TF_Titulo_Pagar_Detalhe::MostraSomenteConsulta(db::Query& tabela)
{
    MainTable = &tabela;
    ShowModal();
}

void TF_Titulo_Pagar_Detalhe::Gravar(db::Query& tabela)
{
    forms::GravaNaTransacao(tabela, {});
    // Returns the row to edit mode after the write, so the tab that asked for it can go on
    // changing the title.
    tabela.Edit();
}

// Rereads the title, with its value updated to today, after a tab has changed it in the database.
// The outer join keeps a title without a species; if no row comes back, the values on screen stay
// as they were.
void TF_Titulo_Pagar_Detalhe::AtualizaTituloDoBanco()
{
    db::Query& q = *MainTable;
    const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    try {
        db::Query lido;
        PreparaConsulta(
            lido, "Q_AtualizaTitulo",
            "SELECT /*PRG #4043*/ T.*, E.CODIGO_ESPECIE,"
            " ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_LIQUIDO,"
            " ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO"
            " FROM ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_FIN.ESPECIE_TITULO E"
            " WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO"
            "   AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE");
        lido.ParamByName("CHAVE").SetValue(chave);
        lido.Open();
        if (!lido.IsEmpty()) {
            // The stored values become the row's own: nothing is written back.
            std::vector<std::pair<std::string, Variant>> valores;
            // Copies just the columns that the title's dataset also has, so extra columns in the
            // table do no harm.
            for (int i = 0; i < lido.FieldCount(); ++i)
                if (q.FindField(lido.Fields(i).FieldName()) != nullptr)
                    valores.emplace_back(lido.Fields(i).FieldName(), lido.Fields(i).AsVariant());
            q.TakeStoredValues(valores);
        }
    } catch (...) {
        // The costs and locks are refreshed on failure too, then the error goes on to the caller;
        // otherwise the screen would still offer fields that this step closes.
        aposAtualizarTitulo();
        throw;
    }
    aposAtualizarTitulo();
}

// Shows the costs and notes again and closes the title's main fields, so the values just read
// can't be edited over on this screen. They stay closed until liberaControles or another step
// opens them.
void TF_Titulo_Pagar_Detalhe::aposAtualizarTitulo()
{
    Custos.ReabreCustos();
    Origem.MostraEmissaoENotas(MainTable->FieldByName("ORIGEM").AsString());
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {
             Origem.RG_Origem, Partes.DBEdit20, Partes.b_Empresa, Partes.DBEdit15, Partes.B_Especie, Partes.DBEdit1,
             Documento.DBDateEdit2, Documento.DBDateEdit3, Documento.DBEdit4, Documento.B_Moeda, Documento.DBEdit7,
             Partes.DBEdit2, Partes.b_Fornecedor})
        c->SetEnabled(false);
}

} // namespace zepta::payables
