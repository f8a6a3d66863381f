/*
 * Builds the detail form of a cattle purchase order: its controls, grid views and popup menus,
 * with no data access or event handling of its own. The constructor sets the window, then
 * criaControles creates the controls from one table, then criaMenus hangs menus on the grids just
 * created, so the order of the two calls is fixed. The functions in controles prepare a control's
 * field, values and look, and the table attaches them to its rows. The pointers kept in the form's
 * members are the shared state through which the later steps reach what the table made.
 */
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Menus.h"

#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace ui = platform::ui;

namespace controles {

// Returns the setup of a check box bound to the field nome, which holds the texts 1 and 0. The
// caller gets a function rather than a finished control because the box does not exist yet when
// the table row is written.
std::function<void(ui::TDBCheckBox&)> Marca(std::string nome)
{
    // The closure keeps its own name, moved in from the by-value parameter, so it stays good after
    // this call has returned.
    return [nome = std::move(nome)](ui::TDBCheckBox& c) {
        c.SetDataField(nome);
        c.SetValueChecked("1");
        c.SetValueUnchecked("0");
    };
}

// Returns the setup of a radio group. Each pair of itens is the text shown and the value stored,
// in that order: for TIPO_ABATE, {"Próprio", "P"} shows Próprio and stores P. A value has meaning
// within its own field: P is Próprio in TIPO_ABATE but Produtor in Tipo Frete. colunas spreads the
// buttons: 1 stacks them, 2 puts the two freight choices side by side.
std::function<void(ui::TDBRadioGroup&)> Opcoes(std::string nome, std::vector<std::pair<std::string, std::string>> itens,
                                               int colunas)
{
    return [nome = std::move(nome), itens = std::move(itens), colunas](ui::TDBRadioGroup& g) {
        std::vector<std::string> valores;
        // Texts and values are added in step, so that item 0 pairs with value 0. For Peso Morto,
        // item 0 is the carcass choice with value 1 and item 1 the live-weight choice with value
        // 0: position and stored value differ. Pairs may be reordered as long as text and value
        // move together, but changing a value changes what existing records show.
        for (const auto& [texto, valor] : itens) {
            g.AddItem(texto);
            valores.push_back(valor);
        }
        // Handed over once, after the loop, when valores has one entry for each item added; a
        // shorter list would leave buttons without a value.
        g.SetValues(valores);
        g.SetColumns(colunas);
        g.SetDataField(nome);
    };
}

// Unlike Marca or Opcoes, which return a setup, this function is the setup itself, so the table
// passes its name without calling it. SomenteLeitura and Negrito are used the same way.
void BotaoDeLista(ui::TSpeedButton& b) { b.SetFlat(true); }

// Used for the receipt, received-cattle and ICMS guide grids, which show rows but take no typing
// in their cells.
void SomenteLeitura(ui::TDBGrid& g) { g.SetReadOnly(true); }

// Sets the style alone. It binds no field and leaves automatic sizing as it is, unlike Nome and
// Total.
void Negrito(ui::TDBText& t) { t.Font().SetStyle(ui::fsBold); }

// Returns the setup of an edit box for a figure that is shown, not entered: read-only, skipped by
// the Tab key, and in the menu colour so that it does not look like an input.
std::function<void(ui::TDBEdit&)> Calculado(std::string nome)
{
    return [nome = std::move(nome)](ui::TDBEdit& e) {
        e.SetDataField(nome);
        e.SetReadOnly(true);
        e.SetTabStop(false);
        e.SetColor(ui::clMenu);
    };
}

// Returns the setup of a field shown as plain text, mostly the description beside a code.
// Automatic sizing is off so that the box keeps the width the layout gives it; otherwise it would
// follow the text, and long or empty names would change its size from record to record.
std::function<void(ui::TDBText&)> Nome(std::string campo)
{
    return [campo = std::move(campo)](ui::TDBText& t) {
        t.SetDataField(campo);
        t.SetAutoSize(false);
    };
}

// Like Nome, but bold and aligned to the right, so that figures stacked in a column line up at
// their last digit. The fixed size matters here as well: right alignment shows no effect in a box
// that shrinks to its text.
std::function<void(ui::TDBText&)> Total(std::string campo)
{
    return [campo = std::move(campo)](ui::TDBText& t) {
        t.SetDataField(campo);
        t.SetAutoSize(false);
        t.SetAlignment(ui::Alignment::RightJustify);
        t.Font().SetStyle(ui::fsBold);
    };
}

} // namespace controles

namespace {
using namespace controles;
// the short names the table below uses
const auto marca = Marca;
const auto opcoes = Opcoes;
// A pointer to a finished setup, given to New as it stands, whereas marca and opcoes are first
// called with a field name and give New the function they return.
const auto botaoDeLista = BotaoDeLista;
const auto somenteLeitura = SomenteLeitura;
const auto negrito = Negrito;
const auto calculado = Calculado;
} // namespace

// The base constructor runs first, so the tool bar, its buttons and PopupMenu2, which the steps
// below extend or reorder, have to exist by the time the body starts.
TCF_OrdemCompraDetalhe::TCF_OrdemCompraDetalhe(ui::Component* owner)
    : TF_DetailGrid5(owner)
{
    SetName("CF_OrdemCompraDetalhe");
    SetCaption("Detalhe das Ordens de Compra de Gado");
    // The user can resize the window, so the client size set below is just where it starts.
    SetBorderStyle(ui::BorderStyle::Sizeable);
    SetClientWidth(1180);
    SetClientHeight(740);
    // Must come before criaMenus, which attaches menus to DBGridGadoRecebido and cxGrid2; both
    // pointers are filled in here.
    criaControles();
    criaMenus();
}

// Describes the form as one table and hands it to Build at the end. A row gives the member to fill
// with its setup, then the control's name, its parent's name, the caption, the hint and the place.
// Parents are given by name, so renaming a control means changing the rows that hang from it too,
// and each parent made here has its row before its children's. Captions do not identify a control:
// two tabs of PageControl1 both read Peso Vivo, so tell them apart by member or name.
void TCF_OrdemCompraDetalhe::criaControles()
{
    using namespace ui::table;
    using forms::BotaoDeBarra;
    // Used for the four bonus texts of Panel3: it keeps the width given by the layout and, unlike
    // Nome, binds no field.
    const auto texto = [](ui::TDBText& t) { t.SetAutoSize(false); };
    // Called with a field for the descriptions beside the codes, such as Pecuarista next to Código
    // Pecuarista. Field names come in two styles, with accents and spaces or in upper case with
    // underscores; they are lookup keys, not captions, so they cannot be tidied here alone.
    const auto nome = Nome;

    Table t = {
        // The order's own actions after the base's New, Save and Leave.
        {New(bVisualizarCartaoAssinatura, BotaoDeBarra), "bVisualizarCartaoAssinatura", "ToolBar1",
         "&Cartão Assinatura", "Visualizar Cartão de Assinatura"},
        {New(SpeedButton25, BotaoDeBarra), "SpeedButton25", "ToolBar1", "&Fechar", "Fechar a ordem de compra"},
        {New(SpeedButton38, BotaoDeBarra), "SpeedButton38", "ToolBar1", "A&provar", "Aprovar a ordem de compra"},
        {New(SpeedButton28, BotaoDeBarra), "SpeedButton28", "ToolBar1", "&Cancelar", "Cancelar a ordem de compra"},
        {New(btnModificar, BotaoDeBarra), "btnModificar", "ToolBar1", "&Modificar",
         "Modificar a ordem de compra aprovada"},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},

        // Order number, situation and validity.
        {New(pnlCabecalho, forms::PainelSemBorda), "pnlCabecalho", "", "", "", Line()},
        {New(lblNumero), "lblNumero", "pnlCabecalho", "Ordem de Compra", "", Beside()},
        {New(DBTextNumero,
             [](ui::TDBText& t) {
                 // Written out because the number needs both a field and bold: nome would bind
                 // without bold, and negrito would set bold without a field.
                 t.SetDataField("Número Ordem Compra");
                 t.Font().SetStyle(ui::fsBold);
             }),
         "DBTextNumero", "pnlCabecalho", "", "", Beside(10)},
        {Gap(2), "", "pnlCabecalho", "", "", Beside()},
        {New(lblSituacao), "lblSituacao", "pnlCabecalho", "Situação", "", Beside()},
        {New(DBTextSituacao,
             [](ui::TDBText& t) {
                 // The same combination as the order number. The bound field is the description of
                 // the situation, so the text is for the reader and not a code to test.
                 t.SetDataField("Descrição Situação");
                 t.Font().SetStyle(ui::fsBold);
             }),
         "DBTextSituacao", "pnlCabecalho", "", "", Beside(12)},
        {Gap(2), "", "pnlCabecalho", "", "", Beside()},
        {New(lblValidadeOc), "lblValidadeOc", "pnlCabecalho", "Validade", "", Beside()},
        {New(DBTextValidade, nome("DATA_VALIDADE")), "DBTextValidade", "pnlCabecalho", "", "", Beside(10)},
        {Spring(), "", "pnlCabecalho", "", "", Beside()},

        {New(PageControl2), "PageControl2", "", "", "", Fill(20)},
        {New(TabSheet2), "TabSheet2", "PageControl2", "Negociação"},
        {New(TabSheet5), "TabSheet5", "PageControl2", "Adiantamentos"},
        {New(TabSheet12), "TabSheet12", "PageControl2", "Lotes Abate"},
        {New(TabSheet9), "TabSheet9", "PageControl2", "Recebimento"},
        {New(tabContaBancaria), "tabContaBancaria", "PageControl2", "Contas Bancárias"},
        {New(tabApiIntegracao), "tabApiIntegracao", "PageControl2", "API Integração"},
        {New(TabSheet3), "TabSheet3", "PageControl2", "Observação"},
        {New(tabMonitoramento), "tabMonitoramento", "PageControl2", "Monitoramento"},
        {New(TbS_GuiaRecolhimentoICMS), "TbS_GuiaRecolhimentoICMS", "PageControl2", "Guia Recolhimento ICMS"},

        // ---- Negociação: the header's sub-tabs over the order's lists and totals ----
        {New(PageControl1), "PageControl1", "TabSheet2", "", "", Line()},
        {New(TabGeral), "TabGeral", "PageControl1", "Geral"},
        {New(TabPesoVivo), "TabPesoVivo", "PageControl1", "Peso Vivo"},
        {New(tbPropriedadeRecebimento), "tbPropriedadeRecebimento", "PageControl1", "Propriedade Recebimento"},
        {New(TabPesoVivoLote), "TabPesoVivoLote", "PageControl1", "Peso Vivo"},

        // The buyer first (the detail opens on it), then the responsible for a third party's slaughter:
        // the buyer keeps its place whether or not the responsible shows.
        {Group(), "grpPessoas", "TabGeral", "", "", Line()},
        {New(Panel5, forms::PainelSemBorda), "Panel5", "grpPessoas", "", "", Beside()},
        {New(lblComprador), "lblComprador", "Panel5", "Comprador", "", ui::table::Caption()},
        {Group(), "grpComprador", "Panel5", "", "", Editor()},
        {New(DBEdit7, forms::Campo("Código Funcionário")), "DBEdit7", "grpComprador", "", "", Beside(8)},
        {New(SpeedButton14, forms::BotaoLupa), "SpeedButton14", "grpComprador", "", "Pesquisa Acessores", Beside()},
        {New(DBText26, nome("Comprador Ordem Compra")), "DBText26", "grpComprador", "", "", Beside(28).Stretched()},

        {New(PNL_ResponsavelAbate, forms::PainelSemBorda), "PNL_ResponsavelAbate", "grpPessoas", "", "", Beside()},
        {New(lblResponsavelAbate), "lblResponsavelAbate", "PNL_ResponsavelAbate", "Responsável Abate", "",
         ui::table::Caption()},
        {Group(), "grpResponsavel", "PNL_ResponsavelAbate", "", "", Editor()},
        {New(DBEDT_ResponsavelAbate, forms::Campo("CODIGO_RESPONSAVEL_ABATE")), "DBEDT_ResponsavelAbate",
         "grpResponsavel", "", "", Beside(8)},
        {New(BTN_ResponsavelAbate, forms::BotaoLupa), "BTN_ResponsavelAbate", "grpResponsavel", "",
         "Pesquisa Propriedades Rurais", Beside()},
        {New(DBTXT_ResponsavelAbate, nome("RESPONSAVEL_ABATE")), "DBTXT_ResponsavelAbate", "grpResponsavel", "", "",
         Beside(28).Stretched()},
        {New(pnlCartaoAssinatura, forms::PainelSemBorda), "pnlCartaoAssinatura", "grpPessoas", "", "", Line()},
        {New(lblCartaoAssinatura), "lblCartaoAssinatura", "pnlCartaoAssinatura",
         "Cartão de Assinatura não anexado ao Cadastro de Pecuarista", "", Line()},
        {New(pnlOrdemRecebimento, forms::PainelSemBorda), "pnlOrdemRecebimento", "grpPessoas", "", "", Beside()},
        {New(lblOrdemRecebimento), "lblOrdemRecebimento", "pnlOrdemRecebimento", "Ordem Recebimento", "", Beside()},
        {New(DBEditOrdemRecebimento, forms::Campo("ID_ORDEM_RECEBIMENTO")), "DBEditOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(8)},
        {New(bPesquisaOrdemRecebimento, forms::BotaoLupa), "bPesquisaOrdemRecebimento", "pnlOrdemRecebimento", "",
         "Pesquisa Ordens de Recebimento", Beside()},
        {New(DBTextOrdemRecebimento, nome("PROCEDENCIA_ORDEM_RECEBIMENTO")), "DBTextOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(20)},
        {New(b_vincularOrdemRecebimento, botaoDeLista), "b_vincularOrdemRecebimento", "pnlOrdemRecebimento", "Vincular",
         "Vincular a ordem de recebimento", Beside()},
        {Spring(), "", "grpPessoas", "", "", Beside()},

        // Geral: the parties on the left, dates and terms on the right.
        {Group(), "grpGeral", "TabGeral", "", "", Line(), {}, Across()},
        {Group(), "grpPartes", "grpGeral", "", "", Line().Stretched()},
        {New(lblAssessor), "lblAssessor", "grpPartes", "Assessor Pecuário", "", ui::table::Caption()},
        {Group(), "grpAssessor", "grpPartes", "", "", Editor()},
        {New(DBEdit1, forms::Campo("Código Assessor")), "DBEdit1", "grpAssessor", "", "", Beside(8)},
        {New(SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpAssessor", "", "Pesquisa Acessores", Beside()},
        {New(DBText3, nome("Assessor Pecuário")), "DBText3", "grpAssessor", "", "", Beside(28).Stretched()},
        {New(lblPecuarista), "lblPecuarista", "grpPartes", "Pecuarista", "", ui::table::Caption()},
        {Group(), "grpPecuarista", "grpPartes", "", "", Editor()},
        {New(DBEdit2, forms::Campo("Código Pecuarista")), "DBEdit2", "grpPecuarista", "", "", Beside(8)},
        {New(SpeedButton9, forms::BotaoLupa), "SpeedButton9", "grpPecuarista", "", "Pesquisa Proprietários", Beside()},
        {New(DBText4, nome("Pecuarista")), "DBText4", "grpPecuarista", "", "", Beside(28).Stretched()},
        {New(lblPropriedade), "lblPropriedade", "grpPartes", "Propriedade Rural", "", ui::table::Caption()},
        {Group(), "grpPropriedade", "grpPartes", "", "", Editor()},
        {New(DBEdit3, forms::Campo("ID_PROPRIEDADE_RURAL")), "DBEdit3", "grpPropriedade", "", "", Beside(8)},
        {New(SpeedButton10, forms::BotaoLupa), "SpeedButton10", "grpPropriedade", "", "Pesquisa Propriedades Rurais",
         Beside()},
        {New(DBText5, nome("Propriedade Rural")), "DBText5", "grpPropriedade", "", "", Beside(28).Stretched()},
        {New(LbCar), "LbCar", "grpPartes", "CAR", "", ui::table::Caption()},
        {New(DBCar, nome("NUMERO_CAR")), "DBCar", "grpPartes", "", "", Editor(40)},
        {Group(), "grpTermos", "grpGeral", "", "", Line()},
        {New(lblData), "lblData", "grpTermos", "Data", "", ui::table::Caption()},
        {New(DBDateData, forms::Campo("Data")), "DBDateData", "grpTermos", "", "", Editor(14)},
        {New(lblEmbarque), "lblEmbarque", "grpTermos", "Embarque", "", ui::table::Caption()},
        {New(WimbelDBDateTimeEdit1, forms::Campo("Data Embarque")), "WimbelDBDateTimeEdit1", "grpTermos", "", "",
         Editor(14)},
        {New(lblAbate), "lblAbate", "grpTermos", "Abate", "", ui::table::Caption()},
        {New(WimbelDBDateTimeEdit2, forms::Campo("Data Abate")), "WimbelDBDateTimeEdit2", "grpTermos", "", "",
         Editor(14)},
        {Group(), "grpTermos2", "grpGeral", "", "", Line()},
        {New(lblMoeda), "lblMoeda", "grpTermos2", "Moeda", "", ui::table::Caption()},
        {Group(), "grpMoeda", "grpTermos2", "", "", Editor()},
        {New(DBEdit4, forms::Campo("Código Moeda")), "DBEdit4", "grpMoeda", "", "", Beside(5)},
        {New(b_moeda, forms::BotaoLupa), "b_moeda", "grpMoeda", "", "Pesquisa Moedas", Beside()},
        {New(DBText12, nome("Descrição Moeda")), "DBText12", "grpMoeda", "", "", Beside(18)},
        {New(lblProcedencia), "lblProcedencia", "grpTermos2", "Procedência", "", ui::table::Caption()},
        {Group(), "grpProcedencia", "grpTermos2", "", "", Editor()},
        {New(DBEdt_Procedencia, forms::Campo("SIGLA")), "DBEdt_Procedencia", "grpProcedencia", "", "", Beside(5)},
        {New(b_destino_abate, forms::BotaoLupa), "b_destino_abate", "grpProcedencia", "", "Pesquisa Procedências",
         Beside()},
        {New(DBTProcedencia, nome("DESCRICAO_DESTINO_ABATE")), "DBTProcedencia", "grpProcedencia", "", "", Beside(18)},
        // The main property's monitoring: its TAC number and the request button.
        {New(lblNumeroTAC), "lblNumeroTAC", "grpTermos2", "Nº Monitoramento TAC", "", ui::table::Caption()},
        {New(pnlNumeroMonitoramentoTac, forms::PainelSemBorda), "pnlNumeroMonitoramentoTac", "grpTermos2", "", "",
         Editor()},
        {New(DBEdtNumeroTAC, forms::Campo("NUMERO_MONITORAMENTO_TAC")), "DBEdtNumeroTAC", "pnlNumeroMonitoramentoTac",
         "", "", Beside(8)},
        {New(btnIntegracaoNicePlanet, botaoDeLista), "btnIntegracaoNicePlanet", "pnlNumeroMonitoramentoTac",
         "Solicitar Monitoramento", "Solicitar o monitoramento socioambiental da propriedade rural", Beside()},

        // The property's route beside them.
        {New(gbRoteiro), "gbRoteiro", "grpGeral", "Roteiro", "", Line().Stretched()},
        {New(cxDBRoteiro,
             [](ui::TDBMemo& m) {
                 // The route is shown, not entered. Long lines wrap to the box, so the directions
                 // can be read without scrolling sideways.
                 m.SetDataField("ROTEIRO");
                 m.SetReadOnly(true);
                 m.SetWordWrap(true);
             }),
         "cxDBRoteiro", "gbRoteiro", "", "", Fill(2, 20)},

        // Kinds of slaughter and negotiation, the order's flags and the property's route.
        {Group(), "grpOpcoes", "TabGeral", "", "", Line()},
        {New(pnlTipoAbate, forms::PainelSemBorda), "pnlTipoAbate", "grpOpcoes", "", "", Beside()},
        {New(cxDBRadioGroup1, opcoes("TIPO_ABATE", {{"Próprio", "P"}, {"Terceiros", "T"}}, 1)), "cxDBRadioGroup1",
         "pnlTipoAbate", "Tipo Abate", "", Line()},
        {New(cxDBRadioGroupNegociacao, opcoes("Peso Morto", {{"Peso de Carcaça (Morto)", "1"}, {"Peso Vivo", "0"}}, 1)),
         "cxDBRadioGroupNegociacao", "grpOpcoes", "Negociação", "", Beside()},
        {Group(), "grpMarcas", "grpOpcoes", "", "", Beside(), {}, Across()},
        {New(DBCheckBox2, marca("Pesar Balança")), "DBCheckBox2", "grpMarcas", "Pesar no Balanção", "", Line()},
        {New(DBCheckBox4, marca("Funrural")), "DBCheckBox4", "grpMarcas", "Funrural Livre", "", Beside()},
        {New(DBCheckRastreado,
             [](ui::TDBCheckBox& c) {
                 // Calls the maker and applies its result at once, which lets the row add a step
                 // to the usual check-box setup. The box is still bound to RASTREADO with the
                 // values 1 and 0.
                 marca("RASTREADO")(c);
                 // The user cannot tick it: as the hint of this row says, it is filled in from the
                 // Procedência.
                 c.SetReadOnly(true);
             }),
         "DBCheckRastreado", "grpMarcas", "Rastreado", "Preenchido automaticamente conforme Procedência", Beside()},
        {New(DBCheckBox1, marca("COMPRA_TRANSFERENCIA")), "DBCheckBox1", "grpMarcas", "Compra/Transferência", "",
         Line()},
        {New(DBCheckBox5, marca("PARTICIPA_PROGRAMA_BONUS")), "DBCheckBox5", "grpMarcas",
         "Participa Programa Bônus Fidelidade/Qualidade", "", Beside()},
        {New(DBCheckDesconsideraDespesaAcessoria, marca("DESCONSIDERA_DESPESA_ACESSORIA")),
         "DBCheckDesconsideraDespesaAcessoria", "grpMarcas", "Desconsidera Despesas Acessórias",
         "Utilizado para considerar ou não o ICMS e ICMS de Frete como despesas acessórias.", Beside()},
        {New(gbNegociacaoMercadoFuturo), "gbNegociacaoMercadoFuturo", "grpOpcoes", "Mercado Futuro", "", Beside()},
        {New(ckbNegociacaoMercadoFuturo, marca("NEGOCIACAO_MERCADO_FUTURO")), "ckbNegociacaoMercadoFuturo",
         "gbNegociacaoMercadoFuturo", "Negociação Mercado Futuro", "", Line()},
        {New(txtDescricaoSituacaoMercadoFuturo, nome("DESCR_SIT_NEGOCIACAO_M_FUTURO")),
         "txtDescricaoSituacaoMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Line(26)},
        {New(edtJustificativaMercadoFuturo,
             [](ui::TDBMemo& m) {
                 // Shows the reason given for refusing a futures negotiation. The memo is
                 // read-only, so the reason can be read on this form but not typed or corrected
                 // here.
                 m.SetDataField("JUSTIFICA_RECUSA_NEGOCIACAO");
                 m.SetReadOnly(true);
             }),
         "edtJustificativaMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Fill(1, 26)},
        {Spring(), "", "grpOpcoes", "", "", Beside()},

        // Live-weight negotiation of the order and of its lots: the negotiation's own rows
        // (U_OrdemCompraDetalheNegociacao).

        // The receipt's own seller and property.
        {New(lblPecuaristaReceb), "lblPecuaristaReceb", "tbPropriedadeRecebimento", "Pecuarista", "",
         ui::table::Caption()},
        {Group(), "grpPecuaristaReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(DBEditPecuaristaReceb, forms::Campo("CODIGO_ENTIDADE_RECEB")), "DBEditPecuaristaReceb",
         "grpPecuaristaReceb", "", "", Beside(8)},
        {New(btnPecuaristaReceb, forms::BotaoLupa), "btnPecuaristaReceb", "grpPecuaristaReceb", "",
         "Pesquisa Proprietários", Beside()},
        {New(DBTextPecuaristaReceb, nome("NOME_ENTIDADE_RECEB")), "DBTextPecuaristaReceb", "grpPecuaristaReceb", "", "",
         Beside(30)},
        {New(lblPropriedadeReceb), "lblPropriedadeReceb", "tbPropriedadeRecebimento", "Propriedade Rural", "",
         ui::table::Caption()},
        {Group(), "grpPropriedadeReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(DBEditPropriedadeReceb, forms::Campo("ID_PROPRIEDADE_RURAL_RECEB")), "DBEditPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(8)},
        {New(btnPropriedadeReceb, forms::BotaoLupa), "btnPropriedadeReceb", "grpPropriedadeReceb", "",
         "Pesquisa Propriedades Rurais", Beside()},
        {New(DBTextPropriedadeReceb, nome("DESC_PROPRIEDADE_RECEBIMENTO")), "DBTextPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(30)},
        {New(lblMonitTacReceb), "lblMonitTacReceb", "tbPropriedadeRecebimento", "Nº Monitoramento TAC", "",
         ui::table::Caption()},
        {Group(), "grpMonitTacReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(edtMonitTacReceb, forms::Campo("NUMERO_MONIT_TAC_RECEB")), "edtMonitTacReceb", "grpMonitTacReceb", "", "",
         Beside(14)},
        {New(btnSolicitacaoReceb, botaoDeLista), "btnSolicitacaoReceb", "grpMonitTacReceb", "Solicitar Monitoramento",
         "Solicitar o monitoramento socioambiental da propriedade de recebimento", Beside()},

        // The order's lists under the header, and its totals.
        {New(pageControlItens), "pageControlItens", "TabSheet2", "", "", Fill(7)},
        {New(tabItens), "tabItens", "pageControlItens", "&Itens"},
        {New(tabFormaPagamento), "tabFormaPagamento", "pageControlItens", "Forma de Pagamento"},
        {New(tabTransporte), "tabTransporte", "pageControlItens", "Transporte"},
        {New(tabTabelaDesconto), "tabTabelaDesconto", "pageControlItens", "&Tabela de Descontos"},

        // Itens: the items tab's own rows (U_OrdemCompraDetalheItens).
        // Forma de Pagamento: the payment tab's own rows (U_OrdemCompraDetalhePagamento).

        {New(WimbelDBRadioGroup1, opcoes("Tipo Frete", {{"Comprador", "C"}, {"Produtor", "P"}}, 2)),
         "WimbelDBRadioGroup1", "tabTransporte", "Frete a Cargo", "", Line()},
        {New(lblTransportadora), "lblTransportadora", "tabTransporte", "Transportadora", "", ui::table::Caption()},
        {Group(), "grpTransportadora", "tabTransporte", "", "", Editor()},
        {New(DBEdit6, forms::Campo("Código Transportadora")), "DBEdit6", "grpTransportadora", "", "", Beside(8)},
        {New(b_transportadora, forms::BotaoLupa), "b_transportadora", "grpTransportadora", "",
         "Pesquisa Transportadoras", Beside()},
        {New(DBText13, nome("Razão Social Transportadora")), "DBText13", "grpTransportadora", "", "", Beside(36)},
        {New(lblCaminhoes), "lblCaminhoes", "tabTransporte", "Caminhões", "", ui::table::Caption()},
        {New(DBEditCaminhoes, forms::Campo("Quantidade Caminhão")), "DBEditCaminhoes", "tabTransporte", "", "",
         Editor(8)},
        {New(lblKmFrete), "lblKmFrete", "tabTransporte", "Km Frete", "", ui::table::Caption()},
        {New(DBEditKmFrete, forms::Campo("KM_FRETE")), "DBEditKmFrete", "tabTransporte", "", "", Editor(10)},
        {New(lblValorFrete), "lblValorFrete", "tabTransporte", "Valor Total Frete", "", ui::table::Caption()},
        {New(DBEditValorFrete, forms::Campo("VALOR_TOTAL_FRETE")), "DBEditValorFrete", "tabTransporte", "", "",
         Editor(14)},

        // Tabela de Descontos: the discount tab's own rows (U_OrdemCompraDetalheTabelaDesconto).

        {New(pnlTotais, forms::PainelSemBorda), "pnlTotais", "TabSheet2", "", "", Line()},
        {Group(), "grpTotais", "pnlTotais", "", "", Line()},
        {New(Label75), "Label75", "grpTotais", "Valor Total", "", Beside()},
        {New(DBText18, negrito), "DBText18", "grpTotais", "", "", Beside(12)},
        {New(Label26), "Label26", "grpTotais", "Valor Líquido", "", Beside()},
        {New(DBText19, negrito), "DBText19", "grpTotais", "", "", Beside(12)},
        {New(lblCabecas), "lblCabecas", "grpTotais", "Cabeças", "", Beside()},
        {New(DBText23, negrito), "DBText23", "grpTotais", "", "", Beside(6)},
        {New(Label27), "Label27", "grpTotais", "Desconto", "", Beside()},
        {New(lblFunrural), "lblFunrural", "grpTotais", "2.3", "", Beside()},
        {New(Label31), "Label31", "grpTotais", "%", "", Beside()},
        {New(DBText20, negrito), "DBText20", "grpTotais", "", "", Beside(10)},
        {New(lb_Comissao), "lb_Comissao", "grpTotais", "Valor Comissão", "", Beside()},
        {New(DBE_Comissao, forms::Campo("VALOR_COMISSAO")), "DBE_Comissao", "grpTotais", "", "", Beside(10)},
        {Spring(), "", "grpTotais", "", "", Beside()},
        {New(Panel3, forms::PainelSemBorda), "Panel3", "pnlTotais", "", "", Line()},
        {New(Label21), "Label21", "Panel3", "Bônus Fidelidade", "", Beside()},
        {New(DBText21, texto), "DBText21", "Panel3", "", "", Beside(8)},
        {New(Label28), "Label28", "Panel3", "%", "", Beside()},
        {New(DBText16, texto), "DBText16", "Panel3", "", "", Beside(10)},
        {Gap(2), "", "Panel3", "", "", Beside()},
        {New(Label24), "Label24", "Panel3", "Bônus U.E.", "", Beside()},
        {New(DBText22, texto), "DBText22", "Panel3", "", "", Beside(8)},
        {New(Label29), "Label29", "Panel3", "%", "", Beside()},
        {New(DBText17, texto), "DBText17", "Panel3", "", "", Beside(10)},
        {Spring(), "", "Panel3", "", "", Beside()},

        // Adiantamentos: the advances tab's own rows (U_OrdemCompraDetalheAdiantamento).

        // ---- Lotes Abate: the lots over their prices ----
        {Group(), "grpBotoesLote", "TabSheet12", "", "", Line()},
        {New(SpeedButton39, botaoDeLista), "SpeedButton39", "grpBotoesLote", "Cadastrar Escala de Abate",
         "Cadastrar Escala de Abate", Beside()},
        {New(btnCancelaLote, botaoDeLista), "btnCancelaLote", "grpBotoesLote", "Cancelar Lote", "Cancelar o lote",
         Beside()},
        {New(btnRetornaLote, botaoDeLista), "btnRetornaLote", "grpBotoesLote", "Retornar Lote", "Retornar o lote",
         Beside()},
        {New(b_LiberaFaturamento, botaoDeLista), "b_LiberaFaturamento", "grpBotoesLote", "Liberar Faturamento",
         "Liberar os lotes para faturamento", Beside()},
        {New(btnAcerto, botaoDeLista), "btnAcerto", "grpBotoesLote", "Acerto", "Acerto", Beside()},
        {New(SpeedButton5, botaoDeLista), "SpeedButton5", "grpBotoesLote", "Imprimir Acerto", "Imprimir Acerto",
         Beside()},
        {New(chkReciboUnico), "chkReciboUnico", "grpBotoesLote", "Imprimir recibo único", "", Beside()},
        {Spring(), "", "grpBotoesLote", "", "", Beside()},
        {New(cxGrid2), "cxGrid2", "TabSheet12", "", "", Fill(4, 80)},
        {New(gbObsAcerto), "gbObsAcerto", "TabSheet12", "Observação para o Acerto", "", Line()},
        {New(DBMemoObsAcerto, [](ui::TDBMemo& m) { m.SetDataField("OBSERVACOES_ACERTO"); }), "DBMemoObsAcerto",
         "gbObsAcerto", "", "", Fill(1, 80)},
        {Group(), "grpBotoesPreco", "TabSheet12", "", "", Line()},
        {New(SpeedButton1, botaoDeLista), "SpeedButton1", "grpBotoesPreco", "Altera Preços do Lote ",
         "Altera Preços do Lote ", Beside()},
        {New(SpeedButton2, botaoDeLista), "SpeedButton2", "grpBotoesPreco", "Gera Pesagem das Carcaças",
         "Gera Pesagem das Carcaças", Beside()},
        {New(SpeedButton4, botaoDeLista), "SpeedButton4", "grpBotoesPreco", "Alterar Classificação",
         "Alterar Classificação", Beside()},
        {New(SpeedButton3, botaoDeLista), "SpeedButton3", "grpBotoesPreco", "Imprime Romaneio de Abate",
         "Imprime Romaneio de Abate", Beside()},
        {Spring(), "", "grpBotoesPreco", "", "", Beside()},
        {New(PageControlPrecosLote), "PageControlPrecosLote", "TabSheet12", "", "", Fill(5)},
        {New(TabSheetPesoMorto), "TabSheetPesoMorto", "PageControlPrecosLote", "Carcaças Abatidas"},
        {New(TabSheetPesoVivo), "TabSheetPesoVivo", "PageControlPrecosLote", "Peso Vivo"},
        {New(cxGrid1), "cxGrid1", "TabSheetPesoMorto", "", "", Fill(5, 80)},

        // ---- Recebimento ----
        {New(gbRecebimentoProcedencia), "gbRecebimentoProcedencia", "TabSheet9", "Recebimento / Procedência", "",
         Fill(5)},
        {New(DBGridRecebimento, somenteLeitura), "DBGridRecebimento", "gbRecebimentoProcedencia", "", "", Fill(5, 80)},
        {New(gbGadoRecebido), "gbGadoRecebido", "TabSheet9", "Gado Recebido", "", Fill(4)},
        {New(DBGridGadoRecebido, somenteLeitura), "DBGridGadoRecebido", "gbGadoRecebido", "", "", Fill(4, 80)},

        // Contas Bancárias: the accounts tab's own rows (U_OrdemCompraDetalheContas).

        // ---- API Integração ----
        {New(lblOrdemCompraOrigem), "lblOrdemCompraOrigem", "tabApiIntegracao", "Ordem Compra Origem", "",
         ui::table::Caption()},
        {New(edtIdOrdemCompraIntegracao, forms::Campo("ID_ORDEM_COMPRA_INTEGRACAO")), "edtIdOrdemCompraIntegracao",
         "tabApiIntegracao", "", "", Editor(16)},
        {Spring(), "", "tabApiIntegracao", "", "", Fill()},

        // ---- Observação ----
        {New(gbObsRecebimento), "gbObsRecebimento", "TabSheet3", "Recebimento", "", Fill()},
        {New(DBMemoRecebimento, forms::Campo("Observação Recebimento")), "DBMemoRecebimento", "gbObsRecebimento", "",
         "", Fill(3, 80)},
        {New(gbObsGeral), "gbObsGeral", "TabSheet3", "Geral", "", Fill()},
        {New(DBMemoGeral, forms::Campo("Observação")), "DBMemoGeral", "gbObsGeral", "", "", Fill(3, 80)},
        {New(gbObsTransporte), "gbObsTransporte", "TabSheet3", "Transporte", "", Fill()},
        {New(DBMemoTransporte, forms::Campo("OBSERVACAO_TRANSPORTE")), "DBMemoTransporte", "gbObsTransporte", "", "",
         Fill(3, 80)},

        // Monitoramento: the monitoring tab's own rows (U_OrdemCompraDetalheMonitoramento).

        // ---- Guia Recolhimento ICMS ----
        {New(DBGridGuiaRecolhimento, somenteLeitura), "DBGridGuiaRecolhimento", "TbS_GuiaRecolhimentoICMS", "", "",
         Fill(8, 80)},
    };
    // Creates the controls and fills the member pointers that the New rows name. The grid views,
    // the button order and the menus all work through those pointers, so they come after this
    // call; code that uses a control of the table must not be moved above it.
    Build(*this, t, Flush());

    // A grid of this kind shows its rows through a view, which is a component of its own and not a
    // row of the table. It is made here with the form as owner and kept in a member, so that
    // columns and data can be set on the view rather than on the grid.
    cxGrid2DBTableView1 = ui::Make<ui::TcxGridDBTableView>(this, "cxGrid2DBTableView1");
    // Creating the view does not display it; this call ties it to the lots grid.
    cxGrid2->SetActiveView(cxGrid2DBTableView1);
    // The grid of the Carcaças Abatidas tab takes a banded view instead of a plain table, which
    // allows columns to be grouped under shared headings. Code that adds columns to it therefore
    // deals with a different class than for the lots grid.
    cxGrid1DBBandedTableView1 = ui::Make<ui::TcxGridDBBandedTableView>(this, "cxGrid1DBBandedTableView1");
    cxGrid1->SetActiveView(cxGrid1DBBandedTableView1);

    // The tool bar shows the base's buttons, then the order's actions, then Leave.
    ToolButton1->BringToFront();
    // Moved after ToolButton1, so that Leave ends up last; swapping the two calls would put
    // ToolButton1 behind it. A new button added to ToolBar1 in the table needs no call here, since
    // these two are moved past it anyway.
    B_Sair->BringToFront();
}

// Fills the popup menus and ties two of them to their grids. The menus repeat the same captions
// within one form, where a component name can be used once, so the item names carry numbers:
// Adiciona2, Adiciona3 and Adiciona5 are the same action in three menus. Each item is kept in a
// member of the same name.
void TCF_OrdemCompraDetalhe::criaMenus()
{
    // PopupMenu2 is not created in this method and must already exist; the item is added to
    // whatever it holds.
    Detalhe1 = PopupMenu2->AddItem("Detalhe1", "&Detalhe");

    PopupMenu3 = ui::Make<ui::TPopupMenu>(this, "PopupMenu3");
    // Insert adds, Enter modifies and Ctrl+Del deletes, and PopupMenu4 repeats the three. The
    // ampersand marks the letter that picks an item while the menu is open: A, M, E and D here,
    // with no letter used twice.
    Adiciona2 = PopupMenu3->AddItem("Adiciona2", "&Adiciona", ui::VK_INSERT);
    Modifica2 = PopupMenu3->AddItem("Modifica2", "&Modifica", ui::VK_RETURN);
    // This shortcut is parsed from text because it combines two keys, while Insert and Enter are
    // given as plain key codes. Ctrl has to be held, so a stray Del does not trigger the item.
    Exclui2 = PopupMenu3->AddItem("Exclui2", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
    Detalhe2 = PopupMenu3->AddItem("Detalhe2", "&Detalhe");

    // The same three actions as PopupMenu3, without a detail item.
    PopupMenu4 = ui::Make<ui::TPopupMenu>(this, "PopupMenu4");
    Adiciona3 = PopupMenu4->AddItem("Adiciona3", "&Adiciona", ui::VK_INSERT);
    Modifica3 = PopupMenu4->AddItem("Modifica3", "&Modifica", ui::VK_RETURN);
    Exclui3 = PopupMenu4->AddItem("Exclui3", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
    // The received-cattle grid is read-only, so its rows are added, changed and deleted through
    // this menu rather than by typing in a cell. The grid must have been created by Build before
    // this line runs.
    DBGridGadoRecebido->SetPopupMenu(PopupMenu4);

    // The menu of the lots grid. It offers no modify item, so Enter has no shortcut in it. Insert
    // and Ctrl+Del keep the meaning they have in the other menus, and the last three items have no
    // shortcut key.
    PopupMenu6 = ui::Make<ui::TPopupMenu>(this, "PopupMenu6");
    Adiciona5 = PopupMenu6->AddItem("Adiciona5", "&Adiciona", ui::VK_INSERT);
    Exclui5 = PopupMenu6->AddItem("Exclui5", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
    Detalhes1 = PopupMenu6->AddItem("Detalhes1", "&Detalhes");
    // The weighings item: its member name says nothing of its action, so go by the caption. Its
    // letter P does not clash with the A, E and D of the items above it.
    MenuItem12 = PopupMenu6->AddItem("MenuItem12", "&Pesagens");
    Visualizar1 = PopupMenu6->AddItem("Visualizar1", "Visualizar Tudo");
    // Attached to the grid itself, not to the view made in criaControles, so giving the grid
    // another active view does not mean setting the menu again on that view.
    cxGrid2->SetPopupMenu(PopupMenu6);
}

} // namespace zepta::purchase_orders
