// The payable-title list screen: the search panel over the title dataset, the grid of the titles
// found, the listing through the preview and the cheque request of the selected titles.
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/U_Titulo_Pagar.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar_DataPagamento.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;
namespace sys = platform::sys;

namespace {

// The search fields in combo order. The position is what counts, not the text: leCriterioDaTela
// stores the chosen index in CampoPesquisa and ComboBox1Change asks OperadoresDoCampo for that
// same index, so an entry inserted in the middle shifts the meaning of those after it. Index 0 is
// the title number, which PesquisaNumero relies on.
const std::vector<std::string> kCampos = {"Numero_Titulo",
                                          "Sequencial_Titulo_Pagar",
                                          "Codigo_Especie",
                                          "Numero_Titulo_Banco",
                                          "Favorecido",
                                          "Nome_Fantasia_Fornecedor",
                                          "Data_Emissao",
                                          "Data_Vencimento",
                                          "Data_Baixa",
                                          "Valor",
                                          "Código Fornecedor",
                                          "No. Ordem Venda",
                                          "No. Referência Frigorifico",
                                          "No. Referência Cliente"};

// Used twice: as the starting width in the table below and by DBGrid1MouseUp, which puts the
// column back to it after a drag.
constexpr int kLarguraPagFor = 40;
// The grid's columns, added by criaTela in this order. DBGrid1DrawColumnCell reads values by
// position, so inserting or moving a row here means correcting kColunaVencimento, kColunaPagFor
// and kColunaBaixa: counting from 0, DATA_VENCIMENTO is 6, RETORNO is 10 and DATA_BAIXA is 15.
const ColunaGrade kColunas[] = {
    {"CODIGO_EMPRESA", "Empresa", 60},
    {"SEQUENCIAL_TITULO_PAGAR", "Chave", 60},
    {"CODIGO_ESPECIE", "Espécie", 50},
    {"NUMERO_TITULO", "Número", 90},
    {"CODIGO_FORNECEDOR", "Fornecedor", 76},
    {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido", 220},
    {"DATA_VENCIMENTO", "Vencimento", 80},
    {"CIFRA", "Moeda", 45},
    {"VALOR", "Valor", 90},
    {"SITUACAO", "Situação", 80},
    {"RETORNO", "PagFor", kLarguraPagFor},
    {"VALOR_ATUALIZADO", "Valor Atualizado", 100},
    {"VALOR_PAGO", "Valor Pago", 90},
    {"NUMERO_TITULO_BANCO", "Nº Título Banco", 100},
    {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original", 90},
    {"DATA_BAIXA", "Liquidação", 80},
    {"CODIGO_TIPO_BAIXA", "Tipo Baixa", 70},
    {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento", 140},
    {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento", 100},
    {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento", 110},
    {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento", 150},
    {"DOCUMENTO_PAGAMENTO", "Documento Pagamento", 130},
    {"NUMERO_ORDEM_VENDA", "No. Ordem Venda", 110},
    {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", 150},
    {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente", 140},
};
constexpr int kColunaVencimento = 6;
constexpr int kColunaPagFor = 10;

// The two pictures of the "PagFor" column (16 x 16): a grey ring for a title with nothing pending
// at the bank, a blue clock for one waiting for the return of its electronic payment.
const char* const kFiguraSemRetorno = R"(/* XPM */
static const char *sem_retorno[] = {
"16 16 2 1",
". c None",
"o c #8C8C8C",
"................",
"................",
".....oooooo.....",
"....oo....oo....",
"...oo......oo...",
"...o........o...",
"..oo........oo..",
"..o..........o..",
"..o..........o..",
"..oo........oo..",
"...o........o...",
"...oo......oo...",
"....oo....oo....",
".....oooooo.....",
"................",
"................"};
)";
// The first string is the XPM header: 16 wide, 16 high, 3 colours, 1 character a pixel. An edited
// drawing must keep 16 rows of 16 characters and stay within the three characters declared under
// the header.
const char* const kFiguraAguardaRetorno = R"(/* XPM */
static const char *aguarda_retorno[] = {
"16 16 3 1",
". c None",
"o c #1F4E9C",
"w c #FFFFFF",
"................",
".....oooooo.....",
"...oowwwwwwoo...",
"..owwwwoowwwwo..",
"..owwwwoowwwwo..",
".owwwwwoowwwwwo.",
".owwwwwoowwwwwo.",
".owwwwwoooooowo.",
".owwwwwoooooowo.",
".owwwwwwwwwwwwo.",
".owwwwwwwwwwwwo.",
"..owwwwwwwwwwo..",
"..owwwwwwwwwwo..",
"...oowwwwwwoo...",
".....oooooo.....",
"................"};
)";

// Makes a picture from XPM source held in memory: the text itself, without its ending null,
// becomes the picture's bytes. Nothing is parsed here.
ui::Picture FiguraXpm(const char* xpm)
{
    const std::string texto(xpm);
    return ui::Picture {"", std::vector<unsigned char>(texto.begin(), texto.end())};
}
constexpr int kColunaBaixa = 15;

// The IN-list key of the cheque request's titles.
constexpr int kChaveSolicitacaoCheque = 4043;

// The cheque request: the view's titles of the key's IN-list rows with their late charge to today
// and their discount.
const char* const kSolicitacaoCheque =
    "SELECT /*PRG #4043*/ V_TITULO_PAGAR.*,\n"
    "       NVL(V_TITULO_PAGAR.MORA_DIARIA, 0) * GREATEST(TRUNC(SYSDATE) - TRUNC(V_TITULO_PAGAR.DATA_VENCIMENTO), 0) "
    "VALOR_MORA,\n"
    "       NVL(V_TITULO_PAGAR.VALOR, 0) * NVL(V_TITULO_PAGAR.DESCONTO, 0) / 100 VALOR_DESCONTO\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR\n"
    " WHERE V_TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR IN\n"
    "       (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)\n"
    " ORDER BY V_TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR";
// Marks the titles by the same CLAUSULA_IN key that kSolicitacaoCheque selects by, so the key's
// rows have to stay untouched between the print and this update.
const char* const kMarcaCheque = "UPDATE /*PRG #4043*/ ZEPTA_FIN.TITULO_PAGAR\n"
                                 "   SET PEDIDO_CHEQUE = 1 \n"
                                 " WHERE SEQUENCIAL_TITULO_PAGAR IN\n"
                                 "       (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)";

// Besides shaping the figures, a format on a kListagem column is the sign that it gets a total:
// ListagemTitulos skips the columns whose format is empty when it fills the summary band.
constexpr const char* kFormatoValorLista = "##,##0.00";
// Heading, field, left edge and width of each printed column, with an optional number format. Each
// column starts one unit after the previous one ends: Chave runs from 9 for 13, to 22, and Esp.
// starts at 23; the last ends at 181 + 16 = 197. Widening one means moving those to its right and
// keeping the end within the page body.
const ColunaRelatorio kListagem[] = {
    {"Emp.", "CODIGO_EMPRESA", 0, 8},
    {"Chave", "SEQUENCIAL_TITULO_PAGAR", 9, 13},
    {"Esp.", "CODIGO_ESPECIE", 23, 8},
    {"Número", "NUMERO_TITULO", 32, 18},
    {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 51, 41},
    {"Emissão", "DATA_EMISSAO", 93, 15},
    {"Vencimento", "DATA_VENCIMENTO", 109, 16},
    {"Vr. Original", "VALOR", 126, 17, kFormatoValorLista},
    {"Vr. Aberto", "VALOR_ABERTO", 144, 17, kFormatoValorLista},
    {"Vr. Atualizado", "VALOR_ATUALIZADO", 162, 18, kFormatoValorLista},
    {"Vr.Pago", "VALOR_PAGO", 181, 16, kFormatoValorLista},
};

} // namespace

// The listing of the titles found: the status boxes as check marks, the chosen company, one line
// per title and the totals.
struct ListagemTitulos {
    // Lays out the whole report once; what changes from print to print is left as placeholders
    // that Prepara fills.
    explicit ListagemTitulos(db::DataSet& titulos)
        : linhas(titulos)
    {
        rpt::Report& r = ppRelatorio;
        forms::PaginaBase base =
            forms::MontaPaginaBase(r, "Arial", 30, " Zepta - Contas a Pagar", "ppLine1", "ppLine2");
        r.name = "ppRelatorio";
        r.title = "Listagem de Títulos a Pagar";
        r.page = rpt::PageSetup::a4(6.35);
        // The report points at this object's own member, so a copied or moved listing would leave
        // its report reading the rows of the old one. Build it where it is used, as B_PrintClick
        // does.
        r.source = &linhas;
        logo = base.logo;
        base.titulo->text = "Listagem de Títulos a Pagar";
        // Measured after r.page is set, so that it is the body width of this page setup. The
        // pieces MontaPaginaBase made are then stretched or moved to fit it.
        const double largura = r.page.bodyWidth();
        base.titulo->width = largura;
        base.linhaCabecalho->width = largura;
        base.linhaRodape->width = largura;
        base.numero->width = 12;
        // The number takes the last 12 units of the line and the page label starts 28 from the
        // right edge, which leaves the label 28 - 12 = 16 units before it would run into the
        // number.
        base.numero->left = largura - 12;
        base.pagina->left = largura - 28;
        usuario = &r.pageFooter().addLabel("Usuário: ", rpt::fromPixels(4), rpt::fromPixels(28), 0, 4);
        usuario->name = "ppLabelUsuario";
        r.pageFooter().height = rpt::fromPixels(48);

        rpt::Band& titulo = r.titleBand();
        titulo.name = "ppTitleBand1";
        std::vector<rpt::BandRow> marcas;
        // One mark for each status box. The first opens the row and the others join it, as marcas
        // is empty just for the first. The names, ppCheckAbertos and so on, are the keys by which
        // Prepara finds the labels, so both lists must spell them alike.
        for (const char* m : {"Abertos", "Liquidados", "Vencidos", "PagFor"})
            marcas.push_back({.caption = std::string("[ ] ") + m,
                              .sameLine = !marcas.empty(),
                              .captionName = std::string("ppCheck") + m});
        marcas.push_back({.caption = "Empresa:", .captionName = "ppLabelEmpresa"});
        marcas.push_back({.caption = " ", .sameLine = true, .captionName = "ppLabelNomeEmpresa"});
        titulo.addRows(marcas, {.top = 1, .width = largura});
        // Headings here and cells in the detail band are both made from kListagem, which keeps
        // each heading over its figures.
        std::vector<rpt::BandRow> cabecas = TitulosColunas(kListagem, "ppCab");
        titulo.addRows(cabecas, {.top = 1, .width = largura, .caption = FonteRelatorio(7, true), .gap = 1});

        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        det.addRows(CelulasColunas(kListagem, "ppDB", std::nullopt),
                    {.width = largura, .field = FonteRelatorio(7, false), .gap = 1, .lineHeight = 3.8});

        rpt::Band& sum = r.summary();
        sum.name = "ppSummaryBand1";
        sum.height = 6;
        rpt::Line& linha = sum.add<rpt::Line>("ppLineTotal");
        linha.setBounds(0, 0, largura, 1);
        sum.addLabel("Total", 51, 1, 20, 4).font = FonteRelatorio(7, true);
        for (const ColunaRelatorio& c : kListagem) {
            // Text and date columns carry no format and get no total. Those that pass are VALOR,
            // VALOR_ABERTO, VALOR_ATUALIZADO and VALOR_PAGO, and each sum takes its column's left
            // edge and width so that it stands under the figures it adds.
            if (!*c.formato)
                continue;
            auto& soma = sum.add<rpt::AggregateField>(std::string("ppDBCalc") + c.campo);
            soma.field = c.campo;
            soma.displayFormat = kFormatoValorLista;
            soma.alignment = rpt::Alignment::Right;
            soma.font = FonteRelatorio(7, true);
            soma.setBounds(c.x, 1, c.w, 4);
        }
    }

    // The report's before-print step: the marks and the company of this print, the logo once and
    // the session user.
    void Prepara(const StatusLista& s, const std::string& empresa)
    {
        // Pairs each status with the name the constructor gave its label. With Abertos alone
        // checked the row reads [X] Abertos, [ ] Liquidados, [ ] Vencidos, [ ] PagFor. The whole
        // text is rewritten, so a second call leaves no mark of the first.
        const std::pair<const char*, bool> marcas[] = {
            {"Abertos", s.Abertos}, {"Liquidados", s.Liquidados}, {"Vencidos", s.Vencidos}, {"PagFor", s.PagFor}};
        for (const auto& [nome, marcado] : marcas)
            ppRelatorio.get<rpt::Label>(std::string("ppCheck") + nome).text =
                std::string(marcado ? "[X] " : "[ ] ") + nome;
        ppRelatorio.get<rpt::Label>("ppLabelNomeEmpresa").text = empresa;
        forms::CarregaLogotipo(*logo);
        usuario->text = "Usuário: " + UsuarioBanco();
    }

    // Declared before the report that points at it: members are destroyed in reverse order, so the
    // report goes first.
    TLinhasDataSet linhas;
    rpt::Report ppRelatorio;
    rpt::Image* logo = nullptr;
    // Points into the page footer of ppRelatorio, so it is valid no longer than the report.
    rpt::Label* usuario = nullptr;
};

// The cheque request's page report over the view's rows of the selected titles.
struct RelatorioSolicitacaoCheque {
    // Prepares the query and lays out the page. The caller still has to set CHAVE and open
    // Q_Relatorio before printing, as b_solicitacaoClick does.
    RelatorioSolicitacaoCheque()
        : linhas(Q_Relatorio)
    {
        // The statement works out two amounts per title. With MORA_DIARIA 2.50 and a due date four
        // days ago VALOR_MORA is 10.00; a title due tomorrow has -1 day, raised to 0, and owes
        // none. VALOR 200 with DESCONTO 5 gives VALOR_DESCONTO 10, as DESCONTO is a percentage.
        // Null amounts count as 0, but a null due date leaves VALOR_MORA null.
        PreparaConsulta(Q_Relatorio, "Q_Relatorio", kSolicitacaoCheque);
        rpt::Report& r = ppReport1;
        forms::PaginaBase base =
            forms::MontaPaginaBase(r, "Arial", 30, " Zepta - Contas a Pagar", "ppLineCab", "ppLineRod");
        r.name = "ppReport1";
        r.title = "Solicitação de Cheque";
        r.source = &linhas;
        r.printWhenEmpty = false;
        base.titulo->text = "Solicitação de Cheque";
        const double largura = r.page.bodyWidth();
        // Builds one caption and field pair. mesma keeps the pair on the line of the one before
        // it, and formato stays empty for text and dates.
        auto par = [](const char* rotulo, const char* campo, double w, bool mesma, const char* formato = "") {
            return rpt::BandRow {.caption = rotulo,
                                 .field = campo,
                                 .width = w,
                                 .sameLine = mesma,
                                 .displayFormat = formato,
                                 .fieldName = std::string("ppDB") + campo};
        };
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        // Three lines for each title: key, number and due date; the payee alone; then value, late
        // charge and discount. A false fourth argument is what opens a new line.
        det.addRows({par("Chave:", "SEQUENCIAL_TITULO_PAGAR", 20, false), par("Número:", "NUMERO_TITULO", 30, true),
                     par("Vencimento:", "DATA_VENCIMENTO", 22, true),
                     par("Favorecido:", "RAZAO_SOCIAL_FORNECEDOR", 0, false),
                     par("Valor:", "VALOR", 26, false, kFormatoValorLista),
                     par("Mora:", "VALOR_MORA", 22, true, kFormatoValorLista),
                     par("Desconto:", "VALOR_DESCONTO", 22, true, kFormatoValorLista)},
                    {.top = 1, .width = largura});
        // Set on the last pair just added, Desconto, so that a rule closes each title's lines.
        det.rowBlocks().back().rows.back().ruleBelow = true;
    }
    // Must stay above linhas, which is built from it: members are initialised in declaration
    // order, whatever the order of the initialiser list.
    db::Query Q_Relatorio;
    TLinhasDataSet linhas;
    rpt::Report ppReport1;
};

// Creates the screen from one control table and then sets what depends on the finished controls,
// such as the popup menu, the key handler and the operator list of the first search field.
void TF_Titulo_Pagar::criaTela()
{
    SetClientWidth(1002);
    SetClientHeight(632);
    using namespace ui::table;
    using F = TF_Titulo_Pagar;
    Build(*this,
          {
              Bind("B_Novo", On(&F::B_NovoClick)),
              {New(B_Recibo, forms::BotaoDeBarra),
               "B_Recibo",
               "ToolBar1",
               "&Recibo",
               "Imprime o recibo de pagamento",
               {},
               On(&F::B_ReciboClick)},
              {New(b_solicitacao, forms::BotaoDeBarra),
               "b_solicitacao",
               "ToolBar1",
               "Solicitação de C&heque",
               "",
               {},
               On(&F::b_solicitacaoClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(pnlPesquisa, forms::PainelSemBorda), "pnlPesquisa", "", "", "", Line()},
              {Group(), "grpEmpresa", "pnlPesquisa", "", "", Line()},
              {New(Label_Empresa), "Label_Empresa", "grpEmpresa", "E&mpresa", "", Beside()},
              {New(Combo_Empresa,
                   [this](ui::TDBLookupComboBox& c) {
                       // The combo lists companies by RAZAO_SOCIAL but yields CODIGO_EMPRESA as
                       // its key value, which EmpresaEscolhida reads.
                       c.SetListSource(&DS_Empresa);
                       c.SetKeyField("CODIGO_EMPRESA");
                       c.SetListField("RAZAO_SOCIAL");
                   }),
               "Combo_Empresa", "grpEmpresa", "", "", Beside(50),
               When(&ui::TDBLookupComboBox::OnCloseUp, &F::Combo_EmpresaCloseUp)},
              {Spring(), "", "grpEmpresa", "", "", Beside()},
              {New(GroupBox1), "GroupBox1", "pnlPesquisa", "Pesquisa", "", Line()},
              {Group(), "grpPesquisa", "GroupBox1", "", "", Line()},
              {New(Label_Campo), "Label_Campo", "grpPesquisa", "&Campo", "", Beside()},
              {New(ComboBox1,
                   [](ui::TComboBox& c) {
                       // A pure list without free typing, so the chosen index is a position in
                       // kCampos. The drop-down count of 14 equals the number of entries there.
                       c.SetStyle(ui::TComboBox::Style::DropDownList);
                       c.SetItems(kCampos);
                       c.SetDropDownCount(14);
                   }),
               "ComboBox1", "grpPesquisa", "", "", Beside(26), When(&ui::TComboBox::OnChange, &F::ComboBox1Change)},
              {New(Label_Operador), "Label_Operador", "grpPesquisa", "&Operador", "", Beside()},
              {New(ComboBox2, [](ui::TComboBox& c) { c.SetStyle(ui::TComboBox::Style::DropDownList); }), "ComboBox2",
               "grpPesquisa", "", "", Beside(14)},
              {New(Label_Conteudo), "Label_Conteudo", "grpPesquisa", "Co&nteúdo", "", Beside()},
              {New(Word_Search), "Word_Search", "grpPesquisa", "", "", Beside(28)},
              {New(B_Pesquisa, forms::BotaoDeBarra), "B_Pesquisa", "grpPesquisa", "&Pesquisa", "Pesquisa (F9)",
               Beside(), On(&F::B_PesquisaClick)},
              {Spring(), "", "grpPesquisa", "", "", Beside()},
              {Group(), "grpCaixa", "GroupBox1", "", "", Line()},
              {New(RadioMaiuscula, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RadioMaiuscula", "grpCaixa",
               "&Maiúsculas", "", Beside()},
              {New(RadioMinuscula), "RadioMinuscula", "grpCaixa", "Mi&núsculas", "", Beside()},
              {New(RadioIdentico), "RadioIdentico", "grpCaixa", "&Idêntico", "", Beside()},
              {Spring(), "", "grpCaixa", "", "", Beside()},
              {Group(), "grpStatus", "pnlPesquisa", "", "", Line()},
              {New(CheckBox1, [](ui::TCheckBox& c) { c.SetChecked(true); }), "CheckBox1", "grpStatus", "Abertos", "",
               Beside()},
              {New(CheckBox2), "CheckBox2", "grpStatus", "Liquidados", "", Beside(), On(&F::CheckBox2Click)},
              {New(CheckBox3), "CheckBox3", "grpStatus", "Vencidos", "", Beside()},
              {New(CheckBox4), "CheckBox4", "grpStatus", "PagFor", "", Beside(), On(&F::CheckBox4Click)},
              {Spring(), "", "grpStatus", "", "", Beside()},
              {New(DBGrid1,
                   [this](ui::TDBGrid& g) {
                       g.SetDataSource(&DS_TituloPagar);
                       g.SetReadOnly(true);
                       // Multiple selection feeds ChavesSelecionadas and title clicks reach
                       // DBGrid1TitleClick; editing is masked out, so the grid is for reading and
                       // picking.
                       g.Options = (g.Options | ui::dgMultiSelect | ui::dgTitleClick) & ~ui::dgEditing;
                       for (const ColunaGrade& c : kColunas)
                           g.AddColumn(c.campo, c.titulo).Width = c.largura;
                       // Built once and kept by the form, because DBGrid1DrawColumnCell runs for
                       // each cell painted and merely picks one of the two.
                       Image1 = FiguraXpm(kFiguraSemRetorno);
                       Image2 = FiguraXpm(kFiguraAguardaRetorno);
                       g.Columns(kColunaPagFor).Alignment = ui::Alignment::Center;
                   }),
               "DBGrid1",
               "",
               "",
               "",
               Fill(12, 100),
               {When(&ui::TDBGrid::OnTitleClick, &F::DBGrid1TitleClick),
                When(&ui::TDBGrid::OnDrawColumnCell, &F::DBGrid1DrawColumnCell),
                When(&ui::TDBGrid::OnMouseUp, &F::DBGrid1MouseUp), DblClicks("B_Altera")}},
          },
          Flush());
    b_solicitacao->SetVisible(false);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    DBGrid1->SetPopupMenu(PopupMenu1);
    Grid = DBGrid1;
    OnKeyDown = [this](ui::Component* s, ui::Key& k, ui::ShiftState shift) { FormKeyDown(s, k, shift); };
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
}

// Copies the search criteria from the controls to the members the search uses. It leaves them as
// they are while the controls are not built yet or when v_origem is not "T", so criteria set from
// elsewhere survive.
void TF_Titulo_Pagar::leCriterioDaTela()
{
    if (Word_Search == nullptr || v_origem != "T")
        return;
    TextoPesquisa = Word_Search->Text();
    CampoPesquisa = ComboBox1->ItemIndex();
    // With no operator chosen the index is negative, and equality stands in rather than reading
    // Items at a bad position.
    Operador = OperadorDoTexto(ComboBox2->ItemIndex() >= 0 ? ComboBox2->Items()[ComboBox2->ItemIndex()] : "=");
    // Falls through to upper case when neither of the other two buttons is checked; that is also
    // the button criaTela checks at the start.
    Caixa = RadioMinuscula->Checked() ? CaixaPesquisa::Minusculas
        : RadioIdentico->Checked()    ? CaixaPesquisa::Identico
                                      : CaixaPesquisa::Maiusculas;
}

// Brings the screen to its starting state and runs a first search. The base FormShow comes last,
// when the list is already open.
void TF_Titulo_Pagar::FormShow(ui::Component* Sender)
{
    Q_Empresa.Close();
    Q_Empresa.Open();
    Combo_Empresa->SetKeyValue(Variant(0.0));
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    titulo = 0;
    utiliza_devolucao = 0;
    v_CadastroContrato = 0;
    // Has to precede the search: with another value leCriterioDaTela would ignore the screen and
    // keep the earlier criteria.
    v_origem = "T";
    B_PesquisaClick(B_Pesquisa);
    B_Recibo->SetVisible(Numero(ValorConfiguracao("Recibo_Titulo_Pagar")) == 1);
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormKeyPress(ui::Component* Sender, char32_t& Key)
{
    // Enter in the grid goes to the next column (after the last, to the first).
    if (Key == 13 && ActiveControl() == DBGrid1 && DBGrid1->ColumnCount() > 0) {
        // Cleared to mark the key as handled; the return below keeps the base class from acting on
        // Enter as well.
        Key = 0;
        // The remainder wraps the index: with the 25 columns of kColunas, 23 goes to 24 and 24
        // goes to 25 % 25 = 0. The ColumnCount test above keeps the divisor from being 0.
        DBGrid1->SetSelectedIndex((DBGrid1->SelectedIndex() + 1) % DBGrid1->ColumnCount());
        return;
    }
    TF_EntryGrid2::FormKeyPress(Sender, Key);
}

void TF_Titulo_Pagar::FormKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    if (Key == ui::VK_F9) {
        Key = 0;
        B_Pesquisa->Click();
    }
}

StatusLista TF_Titulo_Pagar::Status() const
{
    // Open, settled, overdue, PagFor: boxes 1 to 4 must keep this order, as MostraStatus writes
    // the same fields back to them.
    return {CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked(), CheckBox4->Checked()};
}

void TF_Titulo_Pagar::MostraStatus(const StatusLista& s)
{
    // Set in code: the boxes run no click step of their own.
    CheckBox1->SetChecked(s.Abertos);
    CheckBox2->SetChecked(s.Liquidados);
    CheckBox3->SetChecked(s.Vencidos);
    CheckBox4->SetChecked(s.PagFor);
}

// A click on one box can change the others: AoClicarPagFor takes the current state and returns the
// whole set to show, which MostraStatus writes to the four boxes. CheckBox2Click works the same
// way with its own rule.
void TF_Titulo_Pagar::CheckBox4Click(ui::Component*) { MostraStatus(AoClicarPagFor(Status())); }

void TF_Titulo_Pagar::CheckBox2Click(ui::Component*) { MostraStatus(AoClicarLiquidados(Status())); }

void TF_Titulo_Pagar::ComboBox1Change(ui::Component*)
{
    // The operators depend on the field, so the list is replaced, and the choice goes back to the
    // first because the old index may not exist or may mean something else in the new list.
    ComboBox2->SetItems(OperadoresDoCampo(ComboBox1->ItemIndex()));
    ComboBox2->SetItemIndex(0);
}

namespace {
const char* SimNao(bool b) { return b ? "S" : "N"; }
// A combo with nothing chosen has a null key, read here as company 0, the same value FormShow and
// PesquisaNumero put in it.
double EmpresaEscolhida(const ui::TDBLookupComboBox& c)
{
    const Variant v = c.KeyValue();
    return v.isNull() ? 0.0 : v.asNumber();
}

// The list's parameters from the chosen company and the status boxes; the search reads the rest
// before the dataset opens.
void VinculaSituacao(db::Query& q, double empresa, const StatusLista& s)
{
    q.ParamByName("EMPRESA").SetAsFloat(empresa);
    q.ParamByName("USUARIO").SetAsString(sys::trim(UsuarioBanco()));
    // Set on each binding, so that a key left from an earlier use of the query does not carry
    // over.
    q.ParamByName("CHAVE").SetAsFloat(0);
    q.ParamByName("ABERTO").SetAsString(SimNao(s.Abertos));
    q.ParamByName("LIQUIDADO").SetAsString(SimNao(s.Liquidados));
    q.ParamByName("VENCIDO").SetAsString(SimNao(s.Vencidos));
}
} // namespace

// Choosing a company refreshes the list at once. The parameters are bound to the statement the
// last search left in the query, so a search must have run first; FormShow does that.
void TF_Titulo_Pagar::Combo_EmpresaCloseUp(ui::Component*)
{
    Q_TituloPagar.Close();
    VinculaSituacao(Q_TituloPagar, EmpresaEscolhida(*Combo_Empresa), Status());
    Q_TituloPagar.Open();
}

void TF_Titulo_Pagar::B_PesquisaClick(ui::Component*)
{
    ui::ScopedCursor cursor(ui::crHourGlass);
    const StatusLista s = Status();
    db::Query& q = Q_TituloPagar;
    q.Close();
    // The text is set on the closed query and before the binding, because the parameters bound
    // next are the ones named in it. RETORNO_PAGFOR takes 1 or 0, unlike the S or N of the other
    // status flags.
    q.SQL().SetText(sql_titulo_pagar);
    VinculaSituacao(q, EmpresaEscolhida(*Combo_Empresa), s);
    q.ParamByName("RETORNO_PAGFOR").SetAsInteger(s.PagFor ? 1 : 0);
    q.Open();
}

// Searches for one title number from code by setting up the screen as a user would: company 0,
// open titles, the title number as field, its first operator and the number as text. The screen
// keeps these choices afterwards; v_origem alone is put back.
void TF_Titulo_Pagar::PesquisaNumero(const std::string& numero)
{
    Q_TituloPagar.Close();
    Q_TituloPagar.ParamByName("CHAVE").SetAsFloat(0);
    Combo_Empresa->SetKeyValue(Variant(0.0));
    MostraStatus({.Abertos = true});
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    Word_Search->SetText(numero);
    const std::string origem = v_origem;
    v_origem = "T"; // the search reads the screen's criteria
    // v_origem is restored on both ways out: a failed search that left "T" behind would make later
    // ones read the screen.
    try {
        B_PesquisaClick(B_Pesquisa);
    } catch (...) {
        v_origem = origem;
        throw;
    }
    v_origem = origem;
}

// Colours the text of a cell by the state of its title and puts a picture in the PagFor column.
// Values are read by grid row, since the row being painted is often not the dataset's current
// record.
void TF_Titulo_Pagar::DBGrid1DrawColumnCell(int Row, ui::TColumn& Column, ui::CellStyle& Style)
{
    db::DataSet& d = Q_TituloPagar;
    if (!d.Active() || Row < 0)
        return;
    // A selected row counts as selected while the grid has the focus; once the focus is elsewhere
    // it shows the colour of its state again.
    const bool selecionada = (Style.selected || Style.focused) && DBGrid1->Focused();
    const db::Variant baixa = DBGrid1->Value(Row, kColunaBaixa);
    const db::Variant vencimento = DBGrid1->Value(Row, kColunaVencimento);
    const CorLinha cor = CorDaLinha(selecionada, !baixa.isNull(), vencimento.isNull() ? 0 : vencimento.asDate(),
                                    sys::dateOf(sys::Clock::now()));
    switch (cor) {
    case CorLinha::Selecionada:
        Style.fontColor = ui::clWhite;
        break;
    case CorLinha::Vencida:
        Style.fontColor = ui::clRed;
        break;
    case CorLinha::AVencer:
        Style.fontColor = ui::clBlue;
        break;
    case CorLinha::Padrao:
        break;
    }
    if (Column.Index() != kColunaPagFor)
        return;
    if (cor != CorLinha::Padrao)
        Style.alignment = ui::Alignment::Center;
    const db::Variant retorno = DBGrid1->Value(Row, kColunaPagFor);
    // Null and 0 both give the grey ring; another number gives the clock. Drawn from 14, the
    // 16-pixel picture ends at 30 in a column 40 wide, so the fixed offset depends on the width
    // that DBGrid1MouseUp restores.
    Style.picture = !retorno.isNull() && retorno.asNumber() != 0 ? Image2 : Image1;
    Style.pictureLeft = 14;
    Style.pictureTop = 2;
}

void TF_Titulo_Pagar::DBGrid1TitleClick(ui::TColumn& Column) { OnCliqueTitulo(Column); }

void TF_Titulo_Pagar::DBGrid1MouseUp()
{
    // A drag of the column border ends with the mouse button going up, so the width is put back
    // here and the grid repainted.
    DBGrid1->Columns(kColunaPagFor).Width = kLarguraPagFor;
    DBGrid1->Invalidate();
}

void TF_Titulo_Pagar::B_NovoClick(ui::Component*)
{
    // The detail dialog is one shared form that must already exist. Its settings are made before
    // NovoRegistro starts the entry.
    TF_Titulo_Pagar_Detalhe& detalhe = *F_Titulo_Pagar_Detalhe;
    detalhe.AtivaOuDesativa = true;
    detalhe.b_parcela->SetEnabled(true);
    detalhe.NovoRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_ExcluiClick(ui::Component* Sender)
{
    if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty())
        return;
    TF_Titulo_Pagar_Detalhe& detalhe = *F_Titulo_Pagar_Detalhe;
    detalhe.AtivaOuDesativa = true;
    // Built before the deletion steps, while the title is still in the list. The base class's step
    // then runs first and the detail's ExcluiRegistro after it; an exception from the first skips
    // the second.
    Log_Zepta = TextoAuditoriaExclusao();
    TF_EntryGrid2::B_ExcluiClick(Sender);
    detalhe.ExcluiRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_PrintClick(ui::Component*)
{
    db::DataSet& d = Q_TituloPagar;
    ListagemTitulos listagem(d);
    const double empresa = EmpresaEscolhida(*Combo_Empresa);
    listagem.Prepara(Status(), DescricaoEmpresa(empresa));
    d.DisableControls();
    // Turns the controls back on when the method is left, also by an exception from the preview;
    // otherwise the grid would stay frozen. They are off because the report walks the same dataset
    // the grid shows.
    struct Reativa {
        db::DataSet& d;
        ~Reativa() { d.EnableControls(); }
    } reativa {d};
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(listagem.ppRelatorio); });
}

// Returns the keys of the selected rows in the order SelectedRows gives them, or nothing when the
// list is closed or has no selection. Reading a key means moving the dataset to its row, so the
// current row is remembered and restored at the end.
std::vector<double> TF_Titulo_Pagar::ChavesSelecionadas()
{
    std::vector<double> chaves;
    db::DataSet& d = Q_TituloPagar;
    if (!d.Active())
        return chaves;
    const db::Bookmark atual = d.GetBookmark();
    for (const db::Bookmark& b : DBGrid1->SelectedRows()) {
        // A bookmark can outlive its row, for instance when the list was searched again after the
        // selection; such rows are skipped.
        if (!d.BookmarkValid(b))
            continue;
        d.GotoBookmark(b);
        chaves.push_back(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat());
    }
    if (d.BookmarkValid(atual))
        d.GotoBookmark(atual);
    return chaves;
}

// Prints the cheque request for the selected titles and then marks them. The titles travel through
// the CLAUSULA_IN rows of one key: filled here, read by the report's query and read again by the
// update.
void TF_Titulo_Pagar::b_solicitacaoClick(ui::Component*)
{
    if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty())
        return;
    auto* dialogo = ui::Make<ui::TPrintDialog>(this, "PrintDialog1");
    // Frees the dialog on each of the exits below, also when an exception leaves the method.
    struct Libera {
        ui::TPrintDialog* d;
        ~Libera() { d->Free(); }
    } libera {dialogo};
    if (!dialogo->Execute())
        return;
    const std::vector<double> chaves = ChavesSelecionadas();
    if (chaves.empty())
        return;
    // Rows left under the key by an earlier request would be printed and marked along with these,
    // so the key is emptied first.
    LimpaClausulaIn(kChaveSolicitacaoCheque);
    for (double c : chaves)
        InsereClausulaIn(kChaveSolicitacaoCheque, db::Value(c));
    RelatorioSolicitacaoCheque relatorio;
    relatorio.Q_Relatorio.ParamByName("CHAVE").SetAsInteger(kChaveSolicitacaoCheque);
    relatorio.Q_Relatorio.Open();
    rpt::PrintJob job;
    job.title = relatorio.ppReport1.title;
    job.printer = dialogo->Printer;
    job.copies = dialogo->Copies;
    // Marked as requested only once the request printed: a failed print marks nothing.
    if (!rpt::printReport(relatorio.ppReport1, job))
        return;
    db::OwnTransaction transacao(BaseDados());
    // Takes the key, not a list of titles, so it covers the rows inserted above. The explicit
    // commit that follows is what makes the marks last.
    ExecutaSQL(kMarcaCheque, {{"CHAVE", Variant(static_cast<double>(kChaveSolicitacaoCheque))}});
    transacao.commit();
}

ui::TForm* TituloPagarListaDemonstracao(ui::Component* owner) { return ui::TForm::Create<TF_Titulo_Pagar>(owner); }

} // namespace zepta::payables
