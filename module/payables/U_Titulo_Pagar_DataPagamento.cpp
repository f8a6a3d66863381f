/*
 * Prints receipts for the payable titles selected in the list, with a small dialog that asks for
 * the payment date when the layout needs it. B_ReciboClick stores the selected keys under key 0 of
 * CLAUSULA_IN, which the three queries read, and takes the layout from the configuration.
 * AbreRecibos must then open the data before Relatorio builds the page report, because the builder
 * reads the layout kept by that call. The report pulls its rows and paid values from the dialog's
 * queries while it prints, so the dialog has to live until the preview is over.
 */
#include "module/payables/U_Titulo_Pagar_DataPagamento.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/payables/TituloPagarSql.h"
#include "module/payables/U_Titulo_Pagar.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/AmountInWords.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <cmath>
#include <cstdio>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;
namespace sys = platform::sys;

// Set by the constructor to the newest dialog and cleared by the destructor of that same one.
TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

// The titles of a receipt run: key 0 of the IN-list.
constexpr int kChaveRecibo = 0;

// Writes a date in Portuguese words, dropping its time: 5 March 2024 gives "05 de Março de 2024".
// The day has two digits and the month number, counted from 1, is lowered by one to index the
// table.
std::string DataPorExtenso(sys::DateTime data)
{
    static const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    const sys::CivilDateTime c = sys::decodeDateTime(sys::dateOf(data));
    char d[4];
    std::snprintf(d, sizeof d, "%02d", c.day);
    return std::string(d) + " de " + meses[c.month - 1] + " de " + std::to_string(c.year);
}

std::string ValorPorExtenso(double valor) { return "(" + sys::amountInWords(valor) + ")"; }

// Accepts dates from 1 January 1970 up to 3650 days after today and returns them without their
// time; anything else becomes empty. With hoje at 45000.6 the last accepted value is 48650.0, as
// the time of day is floored away first.
std::optional<sys::DateTime> DataDoRecibo(std::optional<sys::DateTime> data, sys::DateTime hoje)
{
    if (!data || *data < sys::encodeDate(1970, 1, 1) || *data > std::floor(hoje) + 3650)
        return std::nullopt;
    return sys::dateOf(*data);
}

namespace {

// Chooses between the two report families. Any text not listed, an empty one included, goes to the
// receipt per title. The comparison is exact, so the caller trims and upper-cases the setting
// first.
bool PorFornecedor(const std::string& layout)
{
    return layout == "LAYOUT_B" || layout == "LAYOUT_C" || layout == "LAYOUT_D" || layout == "LAYOUT_E" ||
        layout == "LAYOUT_F";
}

// One receipt row per creditor, company and settlement state of the titles of key 0 (on the
// payment day when the layout prints one day's payments).
const char* const kRecibo =
    "SELECT /*PRG #4043*/ V.CODIGO_EMPRESA, V.CODIGO_CREDOR CODIGO_FORNECEDOR, V.TIPO_PESSOA,\n"
    "       V.RAZAO_SOCIAL_FORNECEDOR, V.ENDERECO_FORNECEDOR, V.UF, V.CIDADE_FORNECEDOR,\n"
    "       DECODE(V.TIPO_PESSOA, 'F', ZEPTA.FORMATA_CPF(V.CNPJ), ZEPTA.FORMATA_CNPJ(V.CNPJ)) CNPJ, V.FONE,\n"
    "       V.CODIGO_BANCO, V.CODIGO_AGENCIA, V.CONTA_CORRENTE_FORNECEDOR,\n"
    "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA, E.CIDADE || ' - ' || E.UF CIDADE_UF,\n"
    "       E.ENDERECO || ' ' || E.NUMERO FILIAL, E.CIDADE || ' ' || E.CEP ENDERECO_EMPRESA,\n"
    "       E.FONE || ' / ' || E.FAX FONE_FAX,\n"
    "       DECODE(LENGTH(E.CGC), 11, ZEPTA.FORMATA_CPF(E.CGC), ZEPTA.FORMATA_CNPJ(E.CGC)) CGC,\n"
    "       ZEPTA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,\n"
    "       SUM(V.VALOR_LIQUIDO) VALOR_LIQUIDO, SUM(V.VALOR) VALOR_TOTAL, SUM(V.VALOR) VALOR_TITULO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(V.CODIGO_CREDOR, :DATA)) NUMERO_TITULO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(V.CODIGO_CREDOR, :DATA)) EMISSAO,\n"
    "       TRIM(ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(V.CODIGO_CREDOR, :DATA)) VENCIMENTO,\n"
    "       ZEPTA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(V.CODIGO_CREDOR, :DATA) OBSERVACAO,\n"
    "       DECODE(V.DATA_BAIXA, NULL, 0, 1) BAIXA_LIQUIDADA, 0 SEQUENCIAL_TITULO_PAGAR\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR V, ZEPTA_FIS.EMPRESA E\n"
    " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND V.CODIGO_EMPRESA IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)\n"
    "   AND E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
    "   AND (:DO_DIA = 0 OR EXISTS (SELECT 1 FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
    "         WHERE P.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA_PAGAMENTO) = "
    "TRUNC(:DATA)))\n"
    " GROUP BY V.CODIGO_EMPRESA, V.CODIGO_CREDOR, V.TIPO_PESSOA, V.RAZAO_SOCIAL_FORNECEDOR, V.ENDERECO_FORNECEDOR,\n"
    "       V.UF, V.CIDADE_FORNECEDOR, V.CNPJ, V.FONE, V.CODIGO_BANCO, V.CODIGO_AGENCIA, V.CONTA_CORRENTE_FORNECEDOR,\n"
    "       E.RAZAO_SOCIAL, E.CIDADE, E.UF, E.ENDERECO, E.NUMERO, E.CEP, E.FONE, E.FAX, E.CGC, E.INSCRICAO_ESTADUAL,\n"
    "       DECODE(V.DATA_BAIXA, NULL, 0, 1)\n"
    " ORDER BY V.CODIGO_EMPRESA, V.RAZAO_SOCIAL_FORNECEDOR, V.CODIGO_CREDOR";

// One row per title of key 0, with its charges and discounts to today.
const char* const kReciboLayoutA =
    "SELECT /*PRG #4043*/ V.*, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, UPPER(E.CIDADE) CIDADE_EMPRESA,\n"
    "       'Recebemos de ' || UPPER(E.RAZAO_SOCIAL) RECEBEMOS_DE,\n"
    "       DECODE(V.TIPO_PESSOA, 'F', ZEPTA.FORMATA_CPF(V.CNPJ), ZEPTA.FORMATA_CNPJ(V.CNPJ)) CGC,\n"
    "       CASE WHEN TRUNC(SYSDATE) > V.DATA_VENCIMENTO_ORIGINAL\n"
    "            THEN NVL(V.MULTA, 0) + NVL(V.MORA_DIARIA, 0) * (TRUNC(SYSDATE) - V.DATA_VENCIMENTO_ORIGINAL)\n"
    "            ELSE 0 END + NVL(V.VALOR_JUROS, 0) ACRESCIMOS,\n"
    "       NVL(V.ABATIMENTO, 0) + CASE WHEN V.DATA_VENCIMENTO_ORIGINAL > TRUNC(SYSDATE)\n"
    "            THEN NVL(V.DESCONTO_DIARIO, 0) * (V.DATA_VENCIMENTO_ORIGINAL - TRUNC(SYSDATE)) ELSE 0 END DESCONTOS\n"
    "  FROM ZEPTA_FIN.V_TITULO_PAGAR V, ZEPTA_FIS.EMPRESA E\n"
    " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND V.CODIGO_EMPRESA IN (SELECT * FROM ZEPTA.EMPRESAS_PERMITIDAS)\n"
    "   AND E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
    " ORDER BY V.SEQUENCIAL_TITULO_PAGAR";

// The paid value of one creditor's titles of key 0: the net values of their payments that were
// not reversed.
const char* const kPagamento =
    "SELECT /*PRG #4043*/ NVL(SUM(P.VALOR_LIQUIDO), 0) VALOR_PAGO\n"
    "  FROM ZEPTA_FIN.PAGAMENTO_TITULO P, ZEPTA_FIN.TITULO_PAGAR T\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
    "   AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET\n"
    "                    WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO)";

// Besides formatting amounts, this text marks the rows of the per-title receipt that get "R$"
// added to their caption, so a row given this format there also gets the sign.
constexpr const char* kFormatoValor = "#,0.00;-#,0.00";
// Printed on both copies of the per-creditor receipt; LAYOUT_F swaps it for a shorter sentence
// when the titles are not settled.
constexpr const char* kQuitacao =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, "
    "nada mais tendo a receber. ";

rpt::Font Fonte(double tamanho, bool negrito) { return FonteRelatorio(tamanho, negrito); }
// A caption without a field. The name matters for the labels filled at print time, as the
// beforePrint handlers find them by it; mesma keeps the row on the line of the one before.
rpt::BandRow Rotulo(std::string texto, std::string nome, bool mesma = false)
{
    return {.caption = std::move(texto), .sameLine = mesma, .captionName = std::move(nome)};
}
// A caption with a field bound to a query column. The field's name is derived from the column, so
// CGC becomes fldCGC. campo is copied and not moved into .field, because it is needed again for
// that name.
rpt::BandRow Par(std::string rotulo, std::string campo, double largura = 0, bool mesma = false,
                 std::string formato = {})
{
    return {.caption = std::move(rotulo),
            .field = campo,
            .width = largura,
            .sameLine = mesma,
            .displayFormat = std::move(formato),
            .fieldName = "fld" + campo};
}

} // namespace

// The page reports of the layouts, built the first time each is asked for.
struct TF_Titulo_Pagar_DataPagamento::Relatorios {
    // Ties one row source to each of the dialog's two receipt queries; the reports hold pointers
    // to these sources and read the queries' current row through them.
    explicit Relatorios(TF_Titulo_Pagar_DataPagamento& d)
        : dialogo(d)
        , recibos(d.Q_Recibo)
        , titulos(d.Q_Recibo_layoutA)
    {
    }
    TF_Titulo_Pagar_DataPagamento& dialogo;
    TLinhasDataSet recibos;
    TLinhasDataSet titulos;
    // Set by AbreRecibos and read by porFornecedor to choose the rows that differ between layouts.
    std::string layout;
    // The checked payment date, empty when none was asked for or when DataDoRecibo turned it down.
    std::optional<sys::DateTime> data;
    // Declared after the row sources it points to, so it is destroyed before them.
    std::unique_ptr<rpt::Report> relatorio;

    // Falls back on today's date, which is what the layouts that ask for no date print beside the
    // city.
    std::string dataDoRecibo() const { return DataPorExtenso(data.value_or(sys::dateOf(sys::Clock::now()))); }

    // Layouts B, E and F: one page per creditor with two copies of the receipt.
    void porFornecedor()
    {
        rpt::Report& r = *relatorio;
        r.page = rpt::PageSetup::a4(10);
        r.source = &recibos;
        // With no rows the report prints nothing instead of a blank receipt.
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();
        rpt::Group& g = r.addGroup("ppGroupRecibo");
        // Joins company, creditor and settlement state, for example "1|250|0", which are the
        // values that set the rows of kRecibo apart. The separator keeps 1 and 250 from reading
        // like 12 and 50.
        g.breakExpression = [](const rpt::RowSource& s) {
            return s.value("CODIGO_EMPRESA").asText() + "|" + s.value("CODIGO_FORNECEDOR").asText() + "|" +
                s.value("BAIXA_LIQUIDADA").asText();
        };
        g.newPage = true;
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        // LAYOUT_E adds the due dates, and LAYOUT_F has its own company block and adds the
        // remarks. B, C and D share the plain form.
        const bool vencimentos = layout == "LAYOUT_E";
        const bool f = layout == "LAYOUT_F";
        // Both copies are laid out in one detail band. The copy number ends each label name, which
        // lets the print handler fill the two with the same values.
        for (int via = 1; via <= 2; ++via) {
            const std::string n = std::to_string(via);
            std::vector<rpt::BandRow> linhas;
            rpt::BandRow titulo = Rotulo("  Recibo", "lblRecibo" + n);
            titulo.font = Fonte(14, true);
            linhas.push_back(titulo);
            linhas.push_back(Rotulo(via == 1 ? "1ª Via" : "2ª Via", "lblVia" + n, true));
            linhas.push_back(Rotulo("Valor Recebido", "lblValorRecebido" + n));
            linhas.push_back(Rotulo("R$", "lblRS" + n, true));
            // The blank text is a placeholder: the paid value is known only when the receipt is
            // printed. The other captions of a single space wait for the same handler.
            linhas.push_back(Rotulo(" ", "lblValorPago" + n, true));
            if (f) {
                linhas.push_back(Par("Empresa", "RAZAO_SOCIAL_EMPRESA"));
                linhas.push_back(Par("Inscrição Estadual", "INSCRICAO_ESTADUAL", 40));
                linhas.push_back(Par("CNPJ", "CGC", 0, true));
                linhas.push_back(
                    Rotulo("DECLARO, para os devidos fins de direito, ter recebido da empresa ", "lblDeclaro" + n));
            } else {
                linhas.push_back(Par("Empresa", "RAZAO_SOCIAL_EMPRESA"));
                linhas.push_back(Par("Filial", "FILIAL"));
                linhas.push_back(Par("Endereço", "ENDERECO_EMPRESA"));
                linhas.push_back(Par("Fone/Fax", "FONE_FAX", 50));
                linhas.push_back(Par("Inscr. Est.", "INSCRICAO_ESTADUAL", 40, true));
                linhas.push_back(Par("CNPJ", "CGC", 0, true));
                linhas.push_back(
                    Rotulo("DECLARO, para os devidos fins de direito, ter recebido da firma", "lblDeclaro" + n));
            }
            linhas.push_back(Par("", "RAZAO_SOCIAL_EMPRESA", 0, true));
            linhas.push_back(Rotulo("a importância líquida de R$", "lblImportancia" + n));
            linhas.push_back(Rotulo(" ", "lblValor" + n, true));
            rpt::BandRow extenso = Rotulo(" ", "lblExtenso" + n);
            linhas.push_back(extenso);
            linhas.push_back(Rotulo("referente ao pagamento do(s):", "lblReferente" + n));
            linhas.push_back(Par("Título(s):", "NUMERO_TITULO"));
            linhas.push_back(Par(f ? "Data de Emissão:" : "Emissão(ões):", "EMISSAO"));
            if (vencimentos)
                linhas.push_back(Par("Vencimento(s):", "VENCIMENTO"));
            if (f)
                linhas.push_back(Par("Observação:", "OBSERVACAO"));
            rpt::BandRow quitacao = Rotulo(kQuitacao, "lblQuitacao" + n);
            linhas.push_back(quitacao);
            linhas.push_back(Par("", "CIDADE_EMPRESA", 35));
            linhas.push_back(Rotulo(" ", "lblCidadeData" + n, true));
            linhas.push_back(Rotulo("Assinatura", "lblAssinatura" + n));
            linhas.push_back(Rotulo("______________________________________________", "lblLinha" + n, true));
            linhas.push_back(Par("Nome", "RAZAO_SOCIAL_FORNECEDOR"));
            linhas.push_back(Par("Endereço", "ENDERECO_FORNECEDOR"));
            linhas.push_back(Par("Cidade", "CIDADE_FORNECEDOR"));
            linhas.push_back(Par("CPF/CNPJ:", "CNPJ"));
            // Field names get the copy number as well, so fldCGC becomes fldCGC1 and fldCGC2. Rows
            // without a field have no name to extend.
            for (rpt::BandRow& l : linhas)
                if (!l.field.empty())
                    l.fieldName += n;
            det.addRows(
                linhas,
                {.top = via == 1 ? 0.0 : 8.0, .width = largura, .caption = Fonte(9, true), .field = Fonte(9, false)});
        }
        // Runs as each receipt is about to print, with the queries standing on its row. It
        // captures this object, so the report must not outlive it.
        det.beforePrint = [this, f](rpt::Band& b) {
            // The paid value of this receipt's creditor, read for each receipt.
            const double pago = dialogo.ValorPago();
            const std::string valor = sys::formatFloat(kFormatoValor, pago);
            // The query yields 0 for titles with no settlement date and 1 for the others, and the
            // state is part of the grouping, so one receipt never mixes the two.
            const bool liquidada = recibos.value("BAIXA_LIQUIDADA").asText() != "0";
            for (const char* n : {"1", "2"}) {
                // The found label is written to directly, so each name used here must match one
                // given to Rotulo above, without its copy number.
                auto label = [&](const std::string& nome) -> rpt::Label& {
                    return *dynamic_cast<rpt::Label*>(b.find(nome + n));
                };
                label("lblValorPago").text = valor;
                label("lblValor").text = valor;
                label("lblExtenso").text = ValorPorExtenso(pago);
                label("lblCidadeData").text = ", " + dataDoRecibo();
                // Only LAYOUT_F depends on settlement. The text is set in both cases because the
                // same label serves every receipt of the run, and a shortened one would otherwise
                // carry over to the next.
                if (f)
                    label("lblQuitacao").text = liquidada ? kQuitacao : "Por ser verdade, firmo o presente recibo. ";
            }
        };
    }

    // Any other layout: one receipt per title.
    void porTitulo()
    {
        rpt::Report& r = *relatorio;
        r.page = rpt::PageSetup::a4(10);
        // This form reads Q_Recibo_layoutA, which AbreRecibos opens only for layouts outside the
        // per-creditor group.
        r.source = &titulos;
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();
        // Each title key opens a new group, and with it a new page.
        rpt::Group& g = r.addGroup("ppGroupTitulo", "SEQUENCIAL_TITULO_PAGAR");
        g.newPage = true;
        rpt::Band& det = r.detail();
        det.name = "ppDetailBand1";
        rpt::BandRow titulo = Rotulo("R E C I B O", "lblRecibo");
        titulo.font = Fonte(16, true);
        titulo.alignment = rpt::Alignment::Center;
        // The four amounts share kFormatoValor, which the loop below uses to recognise them. The
        // blank labels lblExtenso and lblVencimento are filled for each title when it prints.
        det.addRows({titulo, Par("VALOR .....................", "VALOR", 40, false, kFormatoValor),
                     Par("ACRÉSCIMOS..........", "ACRESCIMOS", 40, false, kFormatoValor),
                     Par("DESCONTOS...........", "DESCONTOS", 40, false, kFormatoValor),
                     Par("LÍQUIDO...................", "VALOR_LIQUIDO", 40, false, kFormatoValor),
                     Par("", "RECEBEMOS_DE"), Rotulo("A Importância de :", "lblImportancia"),
                     Rotulo(" ", "lblExtenso", true), Par("Referente a:", "NUMERO_TITULO"),
                     Par("BANCO", "CODIGO_BANCO", 20), Par("AGENCIA", "CODIGO_AGENCIA", 24, true),
                     Par("C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR", 0, true), Par("", "RAZAO_SOCIAL_FORNECEDOR"),
                     Par("", "ENDERECO_FORNECEDOR"), Par("", "CIDADE_FORNECEDOR", 60), Par("", "UF", 10, true),
                     Par("CNPJ/CPF:", "CGC", 60), Par("FONE:", "FONE", 0, true), Rotulo(" ", "lblVencimento")},
                    {.width = largura, .caption = Fonte(10, true), .field = Fonte(10, false)});
        // "R$" before each amount.
        for (rpt::Band::RowBlock& bloco : det.rowBlocks())
            for (std::size_t i = 0; i < bloco.rows.size(); ++i)
                if (bloco.rows[i].displayFormat == kFormatoValor)
                    bloco.cells[i].caption->text += " R$";
        det.beforePrint = [this](rpt::Band& b) {
            // The amount in words is taken from VALOR, with a null counted as 0 so that a text can
            // still be formed.
            const rpt::Value valor = titulos.value("VALOR");
            dynamic_cast<rpt::Label*>(b.find("lblExtenso"))->text =
                ValorPorExtenso(valor.isNull() ? 0 : valor.asNumber());
            // A title without a due date prints the city and the comma with nothing after them.
            const rpt::Value vencimento = titulos.value("DATA_VENCIMENTO");
            dynamic_cast<rpt::Label*>(b.find("lblVencimento"))->text = titulos.value("CIDADE_EMPRESA").asText() + ", " +
                (vencimento.isNull() ? std::string() : DataPorExtenso(vencimento.asNumber()));
        };
    }
};

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(ui::Component* owner)
    : TFilter(owner)
    , relatorios_(std::make_unique<Relatorios>(*this))
{
    SetName("F_Titulo_Pagar_DataPagamento");
    SetCaption("Informe a data");
    SetClientWidth(347);
    SetClientHeight(174);
    // The newest dialog takes over the global pointer, even if an earlier one still exists.
    F_Titulo_Pagar_DataPagamento = this;
    // Each query gets its name and SQL here, before AbreRecibos or ValorPago can set parameters
    // and open it.
    PreparaConsulta(Q_Recibo, "Q_Recibo", kRecibo);
    PreparaConsulta(Q_Recibo_layoutA, "Q_Recibo_layoutA", kReciboLayoutA);
    PreparaConsulta(Q_Pagamento, "Q_Pagamento", kPagamento);
    using namespace ui::table;
    // The toolbar comes from TFilter and is only placed, while the label and the date editor are
    // created here inside Corpo.
    Build(*this,
          {
              {Existing(), "ToolBar1", "", "", "", Line(), {}, Bar()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label1), "Label1", "Corpo", "Data Pagamento", "", ui::table::Caption()},
              {New(data_pagamento), "data_pagamento", "Corpo", "", "", Editor(12)},
          },
          Flush());
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento()
{
    // The test protects a dialog created later: destroying an older one must not clear the pointer
    // to the newer.
    if (F_Titulo_Pagar_DataPagamento == this)
        F_Titulo_Pagar_DataPagamento = nullptr;
}

// Checks for an empty date before the base handler sees the click. The Foco text is the name that
// Build gives the editor, so the two change together. The range is not checked here but in
// DataDoRecibo.
void TF_Titulo_Pagar_DataPagamento::B_OKClick(ui::Component* Sender)
{
    if (data_pagamento->Empty())
        Recusar({.Mensagem = "Informe uma data válida !", .Tipo = ui::MsgDlgType::Error, .Foco = "data_pagamento"},
                this);
    TFilter::B_OKClick(Sender);
}

// Keeps the layout and date for the report and opens the query that feeds it. The titles must
// already be in CLAUSULA_IN under key 0, since both queries select by that list.
void TF_Titulo_Pagar_DataPagamento::AbreRecibos(const std::string& layout, std::optional<sys::DateTime> data)
{
    relatorios_->layout = layout;
    relatorios_->data = DataDoRecibo(data, sys::Clock::now());
    // Drops a report built for an earlier layout; Relatorio makes the next one.
    relatorios_->relatorio.reset();
    // The per-title query has no parameters. Closing it before opening makes it read the current
    // key list again.
    if (!PorFornecedor(layout)) {
        Q_Recibo_layoutA.Close();
        Q_Recibo_layoutA.Open();
        return;
    }
    Q_Recibo.Close();
    // These two layouts print one day's payments, so DO_DIA is 1 and a title needs a payment on
    // DATA to appear. With 0 that condition passes for every title.
    const bool doDia = layout == "LAYOUT_C" || layout == "LAYOUT_D";
    // A refused date is sent as null. Under LAYOUT_C or LAYOUT_D no payment day equals null, so
    // the query returns no rows and B_ReciboClick reports that there is no payment.
    if (relatorios_->data)
        Q_Recibo.ParamByName("DATA").SetAsDateTime(*relatorios_->data);
    else
        Q_Recibo.ParamByName("DATA").Clear();
    Q_Recibo.ParamByName("DO_DIA").SetAsInteger(doDia ? 1 : 0);
    Q_Recibo.Open();
}

// Sums the payments of the creditor on Q_Recibo's current row, so that query must be open and on a
// row. It runs again for each receipt printed, as the creditor changes from one to the next.
double TF_Titulo_Pagar_DataPagamento::ValorPago()
{
    Q_Pagamento.Close();
    Q_Pagamento.ParamByName("CODIGO_FORNECEDOR").SetValue(Q_Recibo.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    Q_Pagamento.Open();
    // The query is a plain SUM without grouping, so it gives exactly one row, and NVL makes that 0
    // when the creditor has no payments that count.
    return Q_Pagamento.FieldByName("VALOR_PAGO").AsFloat();
}

// Builds a new report on each call and replaces the one before, so a reference returned earlier is
// no longer valid. Pass the layout given to AbreRecibos: the branch here goes by the argument,
// while porFornecedor goes by the stored one.
rpt::Report& TF_Titulo_Pagar_DataPagamento::Relatorio(const std::string& layout)
{
    Relatorios& r = *relatorios_;
    r.relatorio = std::make_unique<rpt::Report>();
    r.relatorio->title = "Recibo";
    if (PorFornecedor(layout)) {
        // LAYOUT_F and LAYOUT_E have names of their own; B, C and D share ppReport1.
        r.relatorio->name = layout == "LAYOUT_F" ? "ppRLayout_F" : layout == "LAYOUT_E" ? "ppReport5" : "ppReport1";
        r.porFornecedor();
    } else {
        r.relatorio->name = "ppReport4";
        r.porTitulo();
    }
    return *r.relatorio;
}

// ---- the list's "&Recibo" ----

void TF_Titulo_Pagar::B_ReciboClick(ui::Component* Sender)
{
    db::Query& q = Q_TituloPagar;
    if (!q.Active() || q.IsEmpty())
        return;
    // The current row has to be among the selected ones. Rows marked elsewhere are not enough, and
    // the user gets the same message as with no selection.
    const db::Bookmark atual = q.GetBookmark();
    bool atualSelecionada = false;
    for (const db::Bookmark& b : DBGrid1->SelectedRows())
        atualSelecionada = atualSelecionada || b == atual;
    if (!atualSelecionada) {
        ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", ui::MsgDlgType::Information, ui::mbOK);
        if (DBGrid1->CanFocus())
            DBGrid1->SetFocus();
        sys::Abort();
    }
    // Empties key 0 before filling it, or titles of an earlier run would be printed too. The SQL
    // texts have the 0 written out, so kChaveRecibo cannot change without them.
    LimpaClausulaIn(kChaveRecibo);
    for (double chave : ChavesSelecionadas())
        InsereClausulaIn(kChaveRecibo, db::Value(chave));

    // Puts the setting in the form PorFornecedor compares with: " layout_b " becomes "LAYOUT_B".
    const std::string layout = sys::upperCase(sys::trim(ValorConfiguracao("IMPRIME_RECIBO_PAGAR").asText()));
    auto* dialogo = ui::TForm::Create<TF_Titulo_Pagar_DataPagamento>(this);
    // Frees the dialog on every way out, whether by a return, an abort or an exception from a
    // query or the preview.
    struct Libera {
        TF_Titulo_Pagar_DataPagamento* d;
        ~Libera() { d->Free(); }
    } libera {dialogo};
    // Stays empty for the layouts that ask for no date.
    std::optional<sys::DateTime> data;
    if (layout == "LAYOUT_C" || layout == "LAYOUT_D") {
        // Looks up the last payment of the current title to suggest as the date. MAX without
        // grouping returns one row, null when the title was never paid.
        const Variant ultimo = ValorSQL("SELECT MAX(P.DATA_PAGAMENTO) FROM ZEPTA_FIN.PAGAMENTO_TITULO P"
                                        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                        {{"CHAVE", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
        if (ultimo.isNull()) {
            ui::MessageDlg("Não existe Pagamento nesta data!", ui::MsgDlgType::Warning, ui::mbOK);
            sys::Abort();
        }
        dialogo->data_pagamento->SetDate(sys::dateOf(ultimo.asDate()));
        // Cancelling prints nothing. The keys stay in CLAUSULA_IN until the next run clears them.
        if (dialogo->ShowModal() != ui::mrOk)
            return;
        data = dialogo->data_pagamento->Date();
    }
    dialogo->AbreRecibos(layout, data);
    // The order of the tests counts: ValorPago reads the current row of Q_Recibo, so emptiness is
    // checked first. Per-title layouts skip this check and can print a receipt for an unpaid
    // title.
    if (PorFornecedor(layout) && (dialogo->Q_Recibo.IsEmpty() || dialogo->ValorPago() <= 0)) {
        ui::MessageDlg("Não existe pagamento para o título " + q.FieldByName("NUMERO_TITULO").AsString() + "!",
                       ui::MsgDlgType::Warning, ui::mbOK);
        sys::Abort();
    }
    // Comes after AbreRecibos, which stores the layout and discards any report already built.
    rpt::Report& relatorio = dialogo->Relatorio(layout);
    (void)Sender;
    // The report belongs to the dialog and calls its ValorPago while printing; libera frees the
    // dialog only after this call has returned.
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(relatorio); });
}

} // namespace zepta::payables
