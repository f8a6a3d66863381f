// The terms of the order detail's header: the dates, currency and destination, the main
// property's monitoring number, the kinds of slaughter and negotiation and the order's flags, the
// transport page's freight payer and carrier, and the integration origin.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheTermos.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "module/purchase_orders/order/U_TipoComissaoAssessor.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// Keeps the terms part of an order's header in step with the order row. Leaving a code field looks
// the code up and writes the description or flags beside it, and the search buttons offer codes to
// choose from for those same fields. The radio groups pass their choice on to the parties, the
// live weight display and the carrier's lock. linhas() describes the controls and fills the
// pointers in c_, so every other method needs the table built first. The remaining methods let the
// detail show, lock or caption those controls from its state and parameters. The exit handlers do
// nothing unless the order is being edited.
const char* const kMoedas = "SELECT I.CODIGO_INDICE \"Código\", I.DESCRICAO \"Descrição\"\n"
                            "  FROM ZEPTA_FIN.INDICE I, ZEPTA.CONFIG_ZEPTA C\n"
                            " WHERE I.CODIGO_INDICE IN (C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1, C.MOEDA_ESTRANGEIRA2)";
// Offers the same rows that DBEdt_ProcedenciaExit accepts: type 'P' and active, where a null ATIVO
// counts as 1. Change both filters together, or the search will offer a code that the exit then
// turns down.
const char* const kPesquisaDestino = "SELECT D.SIGLA \"Sigla\", D.DESCRICAO \"Descrição\"\n"
                                     "  FROM ZEPTA_PEC.DESTINO_ABATE D\n"
                                     " WHERE D.TIPO_DESTINO = 'P'\n"
                                     "   AND NVL(D.ATIVO, 1) = 1";
// Reads the table and key that DBEdit6Exit uses to find the name, so a code picked here resolves
// there.
const char* const kPesquisaTransportadora =
    "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL \"Razão Social\"\n"
    "  FROM ZEPTA_VEN.TRANSPORTADORA T";

} // namespace

using Termos = OrdemCompraDetalheTermos;

// campos and the context inside it are kept as references and must outlive this object. Only
// partes is owned; it is moved in with its callbacks.
Termos::OrdemCompraDetalheTermos(CamposCabecalho& campos, PartesDosTermos partes)
    : campos_(campos)
    , ctx_(campos.Ctx)
    , partes_(std::move(partes))
{
}

// Carries a change of slaughter type to the row, then to the parties, and last checks that the
// order may be for a third party. Outside edit mode it returns at once, so scrolling or showing a
// stored order changes nothing.
void Termos::cxDBRadioGroup1Click(ui::Component*)
{
    if (!ctx_.Ordem().InEditMode())
        return;
    // Item 1 is "Terceiros"; any other index, including no selection, counts as own slaughter. The
    // field is written only when it differs, so a click that changes nothing leaves it untouched.
    const std::string tipo = c_.cxDBRadioGroup1->ItemIndex() == 1 ? "T" : "P";
    if (campos_.Campo("TIPO_ABATE").AsString() != tipo)
        campos_.Campo("TIPO_ABATE").SetAsString(tipo);
    // The second argument is true only while the row is being inserted, which tells the parties
    // that the order is new.
    partes_.TipoAbate(tipo, ctx_.Ordem().State() == db::DataSetState::Insert);
    // The check comes after the type is written, so a refusal is raised with the new type already
    // in the row. The message names the seller by the code and name held in that row.
    if (!ctx_.Servico().validarOCTerceiro())
        Recusar("É Necessário Cadastrar um Almoxarifado do Tipo \"Estoque de Terceiro\" para o Pecuarista " +
                campos_.Campo("Código Pecuarista").AsString() + " - " + campos_.Campo("Pecuarista").AsString());
}

// Has no edit mode test because it only changes what is shown, so it also suits an order that is
// merely displayed.
void Termos::cxDBRadioGroupNegociacaoClick(ui::Component*)
{
    // Item 1 is "Peso Vivo", which the field "Peso Morto" stores as "0". The index and the stored
    // value therefore run opposite ways: index 0 stores "1" and index 1 stores "0".
    ctx_.MostraPesoVivo(c_.cxDBRadioGroupNegociacao->ItemIndex() == 1);
}

// Opens the carrier's field and search only when the buyer pays the freight. The locks and colour
// are set in any state, while the row is touched only under the condition below.
// AplicaPagadorFrete also calls this to apply the lock again.
void Termos::WimbelDBRadioGroup1Click(ui::Component*)
{
    // Item 0 is "Comprador". With the producer or no selection, the carrier is locked.
    const bool comprador = c_.WimbelDBRadioGroup1->ItemIndex() == 0;
    c_.DBEdit6->SetReadOnly(!comprador);
    c_.DBEdit6->SetColor(comprador ? ui::clWindow : ui::clBtnFace);
    // The button must follow the field's lock, since a search could otherwise fill a carrier into
    // a read-only field.
    c_.b_transportadora->SetEnabled(comprador);
    // The row is written only while it is edited (a detail opened to delete shows it as stored).
    if (!comprador && ctx_.Ordem.Aberta() && ctx_.Ordem().InEditMode()) {
        // Code and name go together: the name is filled by DBEdit6Exit, which does not run for a
        // change made here, so clearing the code alone would leave the old name showing.
        campos_.Campo("Código Transportadora").Clear();
        campos_.Campo("Razão Social Transportadora").Clear();
    }
}

// Finds the description of the typed currency through the same query as the search, so only the
// national currency and the two foreign ones in the configuration resolve.
void Termos::DBEdit4Exit(ui::Component*)
{
    if (!ctx_.Ordem().InEditMode())
        return;
    // kMoedas is wrapped as a subquery and filtered by its quoted alias "Código". Renaming that
    // alias, or the "Descrição" one, breaks this statement, as Oracle matches quoted names
    // exactly.
    Consulta c(std::string("SELECT \"Descrição\" FROM (") + kMoedas + ") WHERE \"Código\" = :CODIGO_INDICE");
    db::Query& m = c.valor("CODIGO_INDICE", campos_.Campo("Código Moeda").Value()).abre();
    // A code that finds no row gives a null description, so the text of the previous currency does
    // not stay beside the new code.
    campos_.Campo("Descrição Moeda").SetValue(m.IsEmpty() ? db::Variant() : m.Fields(0).Value());
}

// The ordering is added here and not kept in kMoedas, which DBEdit4Exit places inside another
// SELECT.
void Termos::b_moedaClick(ui::Component*)
{
    campos_.Pesquisa(c_.b_moeda, c_.DBEdit4, "Código Moeda", std::string(kMoedas) + " ORDER BY I.CODIGO_INDICE", {});
}

// Turns the typed origin code into the destination's id, description and flags on the order row.
// There are three outcomes: a code found copies its data, an unknown or inactive one warns and
// returns the focus, and an empty one clears the destination. All three end by refreshing the
// signature card.
void Termos::DBEdt_ProcedenciaExit(ui::Component*)
{
    if (!ctx_.Ordem().InEditMode())
        return;
    // The text is read from the control and trimmed, so a code made only of spaces is handled as
    // empty.
    const std::string sigla = sys::trim(c_.DBEdt_Procedencia->Text());
    if (!sigla.empty()) {
        // A null ATIVO is read as 1, so a destination never marked is still accepted, while one
        // with ATIVO 0 gives no row and is reported like an unknown code.
        Consulta c("SELECT ID_DESTINO_ABATE, DESCRICAO, RASTREADO, EXIGE_CONFERENCIA_ASSINATURA"
                   "  FROM ZEPTA_PEC.DESTINO_ABATE WHERE SIGLA = :SIGLA AND TIPO_DESTINO = 'P' AND NVL(ATIVO, 1) = 1");
        db::Query& d = c.valor("SIGLA", db::Variant(sigla)).abre();
        if (!d.IsEmpty()) {
            // These three columns have the same name in the destination table and in the order
            // row, so one loop can copy them. DESCRICAO is named differently in the order and is
            // copied on its own.
            for (const char* f : {"RASTREADO", "ID_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
                campos_.Campo(f).SetValue(d.FieldByName(f).Value());
            campos_.Campo("DESCRICAO_DESTINO_ABATE").SetValue(d.FieldByName("DESCRICAO").Value());
        } else {
            campos_.Campo("DESCRICAO_DESTINO_ABATE").Clear();
            ui::MessageDlg("Sigla não cadastrada ou inativa!!", ui::MsgDlgType::Warning, ui::mbOK);
            FocaSePuder(c_.DBEdt_Procedencia);
            campos_.Campo("SIGLA").Clear();
            // Zero means that no signature check is asked for, as there is no valid destination to
            // require one.
            campos_.Campo("EXIGE_CONFERENCIA_ASSINATURA").SetAsFloat(0);
        }
    } else {
        for (const char* f : {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
            campos_.Campo(f).Clear();
    }
    // Runs after every outcome, because each of them may have changed
    // EXIGE_CONFERENCIA_ASSINATURA.
    ctx_.ExibeCartaoAssinatura();
}

void Termos::b_destino_abateClick(ui::Component*)
{
    campos_.Pesquisa(c_.b_destino_abate, c_.DBEdt_Procedencia, "SIGLA", kPesquisaDestino, {});
}

// Reads the carrier's name by the code now in the row. The name is stored in the order row's own
// field, so it has to be rewritten whenever the code changes.
void Termos::DBEdit6Exit(ui::Component*)
{
    if (!ctx_.Ordem().InEditMode())
        return;
    campos_.Campo("Razão Social Transportadora")
        .SetValue(BuscaCampo("ZEPTA_VEN.TRANSPORTADORA", "RAZAO_SOCIAL", "SEQUENCIAL_TRANSPORTADORA",
                             campos_.Campo("Código Transportadora").Value()));
}

void Termos::b_transportadoraClick(ui::Component*)
{
    campos_.Pesquisa(c_.b_transportadora, c_.DBEdit6, "Código Transportadora", kPesquisaTransportadora, {});
}

// The dates and terms beside the parties, the kinds and flags under them, the transport page and
// the integration origin (which edits as the property's field does); F3 in a field clicks its
// search button.
ui::table::Table Termos::linhas()
{
    using namespace ui::table;
    using namespace controles;
    const ui::Key f3 = ui::VK_F3;
    // The integration origin gets the handlers the parties supplied, so editing it behaves as
    // editing the property does.
    const Handlers& propriedade = partes_.Propriedade;
    // Each row gives a control, its name, its parent's name, caption, hint and place. Parents such
    // as "grpGeral" and "tabTransporte" are not made here and are found by name, as are the
    // buttons in the F3 rows. The order of the options matters: the click handlers test ItemIndex,
    // so swapping "Comprador" and "Produtor" would lock the carrier for the wrong payer.
    return {
        {Group(), "grpTermos", "grpGeral", "", "", Line()},
        {New(c_.lblData), "lblData", "grpTermos", "Data", "", ui::table::Caption()},
        {New(c_.DBDateData, forms::Campo("Data")), "DBDateData", "grpTermos", "", "", Editor(14)},
        {New(c_.lblEmbarque), "lblEmbarque", "grpTermos", "Embarque", "", ui::table::Caption()},
        {New(c_.WimbelDBDateTimeEdit1, forms::Campo("Data Embarque")), "WimbelDBDateTimeEdit1", "grpTermos", "", "",
         Editor(14)},
        {New(c_.lblAbate), "lblAbate", "grpTermos", "Abate", "", ui::table::Caption()},
        {New(c_.WimbelDBDateTimeEdit2, forms::Campo("Data Abate")), "WimbelDBDateTimeEdit2", "grpTermos", "", "",
         Editor(14)},
        {Group(), "grpTermos2", "grpGeral", "", "", Line()},
        {New(c_.lblMoeda), "lblMoeda", "grpTermos2", "Moeda", "", ui::table::Caption()},
        {Group(), "grpMoeda", "grpTermos2", "", "", Editor()},
        {New(c_.DBEdit4, forms::Campo("Código Moeda")), "DBEdit4", "grpMoeda", "", "", Beside(5),
         Exit(*this, &Termos::DBEdit4Exit)},
        {New(c_.b_moeda, forms::BotaoLupa), "b_moeda", "grpMoeda", "", "Pesquisa Moedas", Beside(),
         On(*this, &Termos::b_moedaClick)},
        {New(c_.DBText12, Nome("Descrição Moeda")), "DBText12", "grpMoeda", "", "", Beside(18)},
        {New(c_.lblProcedencia), "lblProcedencia", "grpTermos2", "Procedência", "", ui::table::Caption()},
        {Group(), "grpProcedencia", "grpTermos2", "", "", Editor()},
        {New(c_.DBEdt_Procedencia, forms::Campo("SIGLA")), "DBEdt_Procedencia", "grpProcedencia", "", "", Beside(5),
         Exit(*this, &Termos::DBEdt_ProcedenciaExit)},
        {New(c_.b_destino_abate, forms::BotaoLupa), "b_destino_abate", "grpProcedencia", "", "Pesquisa Procedências",
         Beside(), On(*this, &Termos::b_destino_abateClick)},
        {New(c_.DBTProcedencia, Nome("DESCRICAO_DESTINO_ABATE")), "DBTProcedencia", "grpProcedencia", "", "",
         Beside(18)},
        // The main property's monitoring: its TAC number and the request button.
        {New(c_.lblNumeroTAC), "lblNumeroTAC", "grpTermos2", "Nº Monitoramento TAC", "", ui::table::Caption()},
        {New(c_.pnlNumeroMonitoramentoTac, forms::PainelSemBorda), "pnlNumeroMonitoramentoTac", "grpTermos2", "", "",
         Editor()},
        {New(c_.DBEdtNumeroTAC, forms::Campo("NUMERO_MONITORAMENTO_TAC")), "DBEdtNumeroTAC",
         "pnlNumeroMonitoramentoTac", "", "", Beside(8)},
        {New(c_.btnIntegracaoNicePlanet, BotaoDeLista), "btnIntegracaoNicePlanet", "pnlNumeroMonitoramentoTac",
         "Solicitar Monitoramento", "Solicitar o monitoramento socioambiental da propriedade rural", Beside(),
         On([this](ui::Component*) { ctx_.SolicitaMonitoramento(false); })},

        // The property's route beside them.
        {New(c_.gbRoteiro), "gbRoteiro", "grpGeral", "Roteiro", "", Line().Stretched()},
        {New(c_.cxDBRoteiro,
             [](ui::TDBMemo& m) {
                 // Only the field name is set here. The data source comes later through
                 // MostraRoteiroDe, because the route belongs to the property and not to the order
                 // row.
                 m.SetDataField("ROTEIRO");
                 m.SetReadOnly(true);
                 m.SetWordWrap(true);
             }),
         "cxDBRoteiro", "gbRoteiro", "", "", Fill(2, 20)},

        // Kinds of slaughter and negotiation, the order's flags and the property's route.
        {Group(), "grpOpcoes", "TabGeral", "", "", Line()},
        {New(c_.pnlTipoAbate, forms::PainelSemBorda), "pnlTipoAbate", "grpOpcoes", "", "", Beside()},
        {New(c_.cxDBRadioGroup1, Opcoes("TIPO_ABATE", {{"Próprio", "P"}, {"Terceiros", "T"}}, 1)), "cxDBRadioGroup1",
         "pnlTipoAbate", "Tipo Abate", "", Line(), On(*this, &Termos::cxDBRadioGroup1Click)},
        {New(c_.cxDBRadioGroupNegociacao,
             Opcoes("Peso Morto", {{"Peso de Carcaça (Morto)", "1"}, {"Peso Vivo", "0"}}, 1)),
         "cxDBRadioGroupNegociacao", "grpOpcoes", "Negociação", "", Beside(),
         On(*this, &Termos::cxDBRadioGroupNegociacaoClick)},
        {Group(), "grpMarcas", "grpOpcoes", "", "", Beside(), {}, Across()},
        {New(c_.DBCheckBox2, Marca("Pesar Balança")), "DBCheckBox2", "grpMarcas", "Pesar no Balanção", "", Line()},
        {New(c_.DBCheckBox4, Marca("Funrural")), "DBCheckBox4", "grpMarcas", "Funrural Livre", "", Beside()},
        {New(c_.DBCheckRastreado,
             [](ui::TDBCheckBox& c) {
                 // Marca sets up the flag as for the others, then the box is locked: its value
                 // comes from the destination in DBEdt_ProcedenciaExit, not from the user.
                 Marca("RASTREADO")(c);
                 c.SetReadOnly(true);
             }),
         "DBCheckRastreado", "grpMarcas", "Rastreado", "Preenchido automaticamente conforme Procedência", Beside()},
        {New(c_.DBCheckBox1, Marca("COMPRA_TRANSFERENCIA")), "DBCheckBox1", "grpMarcas", "Compra/Transferência", "",
         Line()},
        {New(c_.DBCheckBox5, Marca("PARTICIPA_PROGRAMA_BONUS")), "DBCheckBox5", "grpMarcas",
         "Participa Programa Bônus Fidelidade/Qualidade", "", Beside()},
        {New(c_.DBCheckDesconsideraDespesaAcessoria, Marca("DESCONSIDERA_DESPESA_ACESSORIA")),
         "DBCheckDesconsideraDespesaAcessoria", "grpMarcas", "Desconsidera Despesas Acessórias",
         "Utilizado para considerar ou não o ICMS e ICMS de Frete como despesas acessórias.", Beside()},
        {New(c_.gbNegociacaoMercadoFuturo), "gbNegociacaoMercadoFuturo", "grpOpcoes", "Mercado Futuro", "", Beside()},
        {New(c_.ckbNegociacaoMercadoFuturo, Marca("NEGOCIACAO_MERCADO_FUTURO")), "ckbNegociacaoMercadoFuturo",
         "gbNegociacaoMercadoFuturo", "Negociação Mercado Futuro", "", Line()},
        {New(c_.txtDescricaoSituacaoMercadoFuturo, Nome("DESCR_SIT_NEGOCIACAO_M_FUTURO")),
         "txtDescricaoSituacaoMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Line(26)},
        {New(c_.edtJustificativaMercadoFuturo,
             [](ui::TDBMemo& m) {
                 m.SetDataField("JUSTIFICA_RECUSA_NEGOCIACAO");
                 m.SetReadOnly(true);
             }),
         "edtJustificativaMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Fill(1, 26)},
        {Spring(), "", "grpOpcoes", "", "", Beside()},
        {New(c_.WimbelDBRadioGroup1, Opcoes("Tipo Frete", {{"Comprador", "C"}, {"Produtor", "P"}}, 2)),
         "WimbelDBRadioGroup1", "tabTransporte", "Frete a Cargo", "", Line(),
         On(*this, &Termos::WimbelDBRadioGroup1Click)},
        {New(c_.lblTransportadora), "lblTransportadora", "tabTransporte", "Transportadora", "", ui::table::Caption()},
        {Group(), "grpTransportadora", "tabTransporte", "", "", Editor()},
        {New(c_.DBEdit6, forms::Campo("Código Transportadora")), "DBEdit6", "grpTransportadora", "", "", Beside(8),
         Exit(*this, &Termos::DBEdit6Exit)},
        {New(c_.b_transportadora, forms::BotaoLupa), "b_transportadora", "grpTransportadora", "",
         "Pesquisa Transportadoras", Beside(), On(*this, &Termos::b_transportadoraClick)},
        {New(c_.DBText13, Nome("Razão Social Transportadora")), "DBText13", "grpTransportadora", "", "", Beside(36)},
        {New(c_.lblCaminhoes), "lblCaminhoes", "tabTransporte", "Caminhões", "", ui::table::Caption()},
        {New(c_.DBEditCaminhoes, forms::Campo("Quantidade Caminhão")), "DBEditCaminhoes", "tabTransporte", "", "",
         Editor(8)},
        {New(c_.lblKmFrete), "lblKmFrete", "tabTransporte", "Km Frete", "", ui::table::Caption()},
        {New(c_.DBEditKmFrete, forms::Campo("KM_FRETE")), "DBEditKmFrete", "tabTransporte", "", "", Editor(10)},
        {New(c_.lblValorFrete), "lblValorFrete", "tabTransporte", "Valor Total Frete", "", ui::table::Caption()},
        {New(c_.DBEditValorFrete, forms::Campo("VALOR_TOTAL_FRETE")), "DBEditValorFrete", "tabTransporte", "", "",
         Editor(14)},

        // ---- API Integração ----
        {New(c_.lblOrdemCompraOrigem), "lblOrdemCompraOrigem", "tabApiIntegracao", "Ordem Compra Origem", "",
         ui::table::Caption()},
        {New(c_.edtIdOrdemCompraIntegracao, forms::Campo("ID_ORDEM_COMPRA_INTEGRACAO")), "edtIdOrdemCompraIntegracao",
         "tabApiIntegracao", "", "", Editor(16), propriedade},
        {Spring(), "", "tabApiIntegracao", "", "", Fill()},
        Bind("edtIdOrdemCompraIntegracao", KeyClicks(f3, "SpeedButton10")),
        Bind("DBEdit4", KeyClicks(f3, "b_moeda")),
        Bind("DBEdt_Procedencia", KeyClicks(f3, "b_destino_abate")),
        Bind("DBEdit6", KeyClicks(f3, "b_transportadora")),
    };
}

// Applies the detail's state in layers: first the general permissions by group, then the narrower
// locks that must win over them, and the colours at the end. Moving a later step up would let a
// general permission undo it.
void Termos::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.MercadoFuturo, c_.ckbNegociacaoMercadoFuturo);
    HabilitaSe(e.Prazos, c_.WimbelDBDateTimeEdit1, c_.WimbelDBDateTimeEdit2);
    HabilitaSe(e.Negociacao, c_.cxDBRadioGroup1, c_.DBCheckBox2, c_.cxDBRadioGroupNegociacao, c_.DBEdit4, c_.b_moeda);
    HabilitaSe(e.Destino, c_.DBEdt_Procedencia, c_.b_destino_abate, c_.DBCheckBox4, c_.DBCheckBox1);
    HabilitaSe(e.Transporte, c_.WimbelDBRadioGroup1, c_.b_transportadora);
    // A closed settlement overrides the groups above. With both Negociacao and AcertoEncerrado
    // true, the weighing flag and the negotiation kind end up disabled, while the currency keeps
    // what Negociacao gave it.
    if (e.AcertoEncerrado)
        Habilita(false, c_.DBCheckBox2, c_.cxDBRadioGroupNegociacao, c_.DBCheckBox4);
    // The carrier's field is locked by read-only and not by being disabled. It is only locked
    // here; opening it again is left to the freight payer's handler, since it also depends on who
    // pays.
    if (e.Transporte == false)
        c_.DBEdit6->SetReadOnly(true);
    // Colours are chosen last, once the enabled state of both fields is settled.
    if (e.Colore)
        ColorePorHabilitacao(c_.DBEdit4, c_.DBEdt_Procedencia);
}

// The optional colour doubles as the visibility switch: without one, both controls are hidden and
// nothing else is changed.
void Termos::MostraMercadoFuturo(std::optional<ui::Color> cor)
{
    c_.txtDescricaoSituacaoMercadoFuturo->SetVisible(cor.has_value());
    c_.edtJustificativaMercadoFuturo->SetVisible(cor.has_value());
    if (!cor)
        return;
    c_.edtJustificativaMercadoFuturo->SetReadOnly(true);
    c_.txtDescricaoSituacaoMercadoFuturo->SetColor(*cor);
}

// Reads the check box itself, so the answer is what the screen shows at that moment.
bool Termos::MercadoFuturoMarcado() const { return c_.ckbNegociacaoMercadoFuturo->Checked(); }

// Runs the payer's click handler again so that the carrier's lock matches the selected payer.
// While the payer is disabled nothing is done, which keeps the lock set by AplicaEstado. On a row
// being edited with the producer as payer, this also clears the carrier.
void Termos::AplicaPagadorFrete()
{
    if (c_.WimbelDBRadioGroup1->Enabled())
        WimbelDBRadioGroup1Click(c_.WimbelDBRadioGroup1);
}

// Enables the choice alone; the carrier's lock stays as it was until AplicaPagadorFrete or a click
// on the group.
void Termos::HabilitaPagadorFrete() { c_.WimbelDBRadioGroup1->SetEnabled(true); }

void Termos::MostraFunrural(bool mostra) { c_.DBCheckBox4->SetVisible(mostra); }

void Termos::MostraCompraTransferencia(bool mostra) { c_.DBCheckBox1->SetVisible(mostra); }

// The same check box serves both meanings: only its caption changes, and it stays bound to the
// "Funrural" field.
void Termos::MostraOpcoesDesconto(bool aliquotaFunrural, bool despesasAcessorias)
{
    c_.DBCheckBox4->SetCaption(aliquotaFunrural ? "Funrural Livre" : "Desconto Livre");
    c_.DBCheckDesconsideraDespesaAcessoria->SetVisible(despesasAcessorias);
}

void Termos::MostraBonus(bool mostra) { c_.DBCheckBox5->SetVisible(mostra); }

// Hides the whole group, so the flag, the situation and the justification inside it disappear
// together.
void Termos::MostraNegociacaoFutura(bool mostra) { c_.gbNegociacaoMercadoFuturo->SetVisible(mostra); }

void Termos::HabilitaDespesaAcessoria(bool habilita) { c_.DBCheckDesconsideraDespesaAcessoria->SetEnabled(habilita); }

void Termos::TravaRastreado() { c_.DBCheckRastreado->SetReadOnly(true); }

// Works on the panel around the slaughter type and leaves the negotiation kind, which sits outside
// it, alone.
void Termos::HabilitaTipoAbate(bool habilita) { HabilitaControles(c_.pnlTipoAbate, habilita); }

// The label is outside the panel and must be hidden separately, while the number and the request
// button go with the panel. `pendente` only decides whether the number can be typed.
void Termos::MostraMonitoramento(bool ligada, bool pendente)
{
    c_.pnlNumeroMonitoramentoTac->SetVisible(ligada);
    c_.lblNumeroTAC->SetVisible(ligada);
    c_.DBEdtNumeroTAC->SetEnabled(pendente);
}

void Termos::LegendaSolicitacao(const std::string& legenda) { c_.btnIntegracaoNicePlanet->SetCaption(legenda); }

// Enables the three searches whatever the state or the payer. AplicaEstado and the payer's handler
// set these same buttons, so the last call decides.
void Termos::HabilitaPesquisas() { Habilita(true, c_.b_moeda, c_.b_destino_abate, c_.b_transportadora); }

// The memo is given the address of this source, so the source must live as long as the memo shows
// it.
void Termos::MostraRoteiroDe(db::DataSource& propriedade) { c_.cxDBRoteiro->SetDataSource(&propriedade); }

} // namespace zepta::purchase_orders
