// The title detail's payment history on the demo database: payments, reversals and invoice
// settlements in the grid, the payments no modality carries, the settled totals per currency in
// the panels, and the printed history.
#include "module/forms/U_Preview.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/TituloPagarHistoricoRegras.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_TituloPagarHistoricoRelatorio.h"
#include "platform/report/Render.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace fs = std::filesystem;
using platform::db::Value;
using namespace zepta::payables;

// Adds payment rows to the base fixture's titles. A test stores the title, the account and the
// payments before it calls abreTitulo, so that the history opened with the title already finds
// them.
class TituloHistorico : public zepta::test::TituloPagarTeste {
protected:
    // abreTitulo leaves the list's dataset in edit, so fechaDetalhe hides the detail and cancels
    // that edit before the base TearDown frees the list form.
    void TearDown() override
    {
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    // A payment of `bruto` on day `dia` of January 2025 through movement `movimento` of the
    // company's account, in currency `moeda`, with or without a modality row.
    void pagamento(double id, double chave, int dia, double bruto, double movimento, int moeda = 1,
                   Value modalidade = Value())
    {
        // The movement goes in before the payment that names it. Its document is D plus the
        // movement number (11 gives D11), and CONCILIADO is the day modulo 2: a payment on day 3
        // is reconciled and shows an asterisk, those on days 2 and 4 are not.
        db().execute("INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE,"
                     " ESPECIE, DOCUMENTO, CONCILIADO, CODIGO_INDICE) VALUES (:m, 1, 'CH', :d, :c, :i)",
                     {{"m", Value(movimento)},
                      {"d", Value("D" + std::to_string(static_cast<int>(movimento)))},
                      {"c", Value(dia % 2)},
                      {"i", Value(moeda)}});
        // The charges are fixed: fine 2 and interest 1 add 3, discount 0.5 and rebate 0.5 take off
        // 1, so VALOR_LIQUIDO is the gross plus 2. A payment of 300 settles 302, and the expected
        // totals depend on this.
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                     " DATA_PAGAMENTO, CODIGO_TIPO_BAIXA, ID_MOVIMENTO_BANCARIO, ID_TITULO_PAGAR_MODALIDADE,"
                     " CODIGO_INDICE, VALOR_BRUTO, MULTA, JUROS, DESCONTO, ABATIMENTO, VALOR_LIQUIDO, USUARIO,"
                     " DATA_CRIACAO) VALUES (:id, :k, TO_DATE(:dia || '/01/2025', 'DD/MM/YYYY'), 1, :m, :mod, :i,"
                     " :b, 2, 1, 0.5, 0.5, :b + 2, 'DEMO', TO_DATE(:dia || '/01/2025', 'DD/MM/YYYY'))",
                     {{"id", Value(id)},
                      {"k", Value(chave)},
                      {"dia", Value(dia)},
                      {"m", Value(movimento)},
                      {"mod", modalidade},
                      {"i", Value(moeda)},
                      {"b", Value(bruto)}});
    }
    void conta()
    {
        db().execute("INSERT INTO ZEPTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA)"
                     " VALUES (1, 237, '1234')");
        db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA,"
                     " NUMERO_CONTA) VALUES (1, 1, '5555')");
    }
    // Needs an open query. It reads the column from the first row to the last and then goes back
    // to the first, so a FieldByName after the call reads the first row.
    std::vector<std::string> coluna(db::Query& q, const char* campo)
    {
        std::vector<std::string> v;
        for (q.First(); !q.Eof(); q.Next())
            v.push_back(q.FieldByName(campo).AsString());
        q.First();
        return v;
    }
};

// A title of 1000: a payment of 300, one of 100 carried by a modality row, one of 200 reversed on
// the 8th, an invoice settlement of 50 (from a return's rebate title) and one of 20 awaiting
// approval.
TEST_F(TituloHistorico, EstornoApareceDuasVezesEOPagoSemModalidadeOAnula)
{
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    tituloGravado(chave + 1, "D", 50);
    conta();
    pagamento(1, chave, 2, 300, 11);
    pagamento(2, chave, 3, 100, 12, 1, Value(77));
    pagamento(3, chave, 4, 200, 13);
    db().execute("INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE,"
                 " ESPECIE, DOCUMENTO) VALUES (14, 1, 'EST', 'E13')");
    // Movement 14 undoes movement 13, the one of payment 3, and the next insert ties reversal 1 to
    // that payment. The grid therefore lists the 200 twice: on the 4th under D13 and on the 8th
    // under E13.
    db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA_ESTORNO,"
                 " ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, USUARIO) VALUES (1, TO_DATE('08/01/2025',"
                 " 'DD/MM/YYYY'), 13, 14, 'DEMO')");
    db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO VALUES (1, 3)");
    // The return's number 4321 reaches the grid through the rebate title: the settlements name
    // chave + 1, and these two inserts link that title to return 5. Both settlements then show
    // (DEV-NF: 4321).
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_DEVOLUCAO VALUES (5, 4321)");
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_DEVOLUCAO_ABATIMENTO VALUES (5, :f)", {{"f", Value(chave + 1)}});
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR,"
                 " SEQUENCIAL_TITULO_FATURA, DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO, DATA_CRIACAO) VALUES"
                 " (1, :k, :f, TO_DATE('06/01/2025', 'DD/MM/YYYY'), 50, 50, TO_DATE('06/01/2025', 'DD/MM/YYYY'))",
                 {{"k", Value(chave)}, {"f", Value(chave + 1)}});
    db().execute("INSERT INTO ZEPTA_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR,"
                 " SEQUENCIAL_TITULO_FATURA, DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO, SITUACAO) VALUES"
                 " (1, :k, :f, TO_DATE('07/01/2025', 'DD/MM/YYYY'), 20, 20, 'P')",
                 {{"k", Value(chave)}, {"f", Value(chave + 1)}});
    // This 999 must stay out of the history: it has SITUACAO A and no invoice title, and the 7th
    // appears once, for the 20 awaiting approval.
    db().execute("INSERT INTO ZEPTA_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR,"
                 " DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO, SITUACAO) VALUES"
                 " (2, :k, TO_DATE('07/01/2025', 'DD/MM/YYYY'), 999, 999, 'A')",
                 {{"k", Value(chave)}});
    abreTitulo(chave);
    auto& d = detalhe();
    db::Query& b = d.Pagamentos.Q_Baixa;
    EXPECT_EQ(coluna(b, "DATA"),
              (std::vector<std::string> {"02/01/2025", "03/01/2025", "04/01/2025", "06/01/2025", "07/01/2025",
                                         "08/01/2025"}));
    EXPECT_EQ(coluna(b, "ESTORNO"), (std::vector<std::string> {"0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(coluna(b, "DOCUMENTO"),
              (std::vector<std::string> {"(CH) D11", "(CH) D12", "(CH) D13", "(DEV-NF: 4321)", "(DEV-NF: 4321)",
                                         "(EST) E13"}));
    EXPECT_EQ(coluna(b, "SITUACAO")[4], "Aguardando Aprovação");
    EXPECT_EQ(coluna(b, "CONCILIADO"), (std::vector<std::string> {"", "*", "", "", "", ""}));
    EXPECT_EQ(coluna(b, "NUMERO_CONTA")[0], "5555");
    // coluna left the dataset on its first row, the payment of 300: fine 2 plus interest 1 here,
    // discount 0.5 plus rebate 0.5 in the next check.
    EXPECT_EQ(b.FieldByName("ACRESCIMOS").AsFloat(), 3);
    EXPECT_EQ(b.FieldByName("DESCONTOS").AsFloat(), 1);
    // The reversal is red, the others black.
    ASSERT_EQ(d.Pagamentos.DBGridBaixa->RowCount(), 6);
    // Rows count from 0, so row 5 is the reversal of the 8th. Row 2 is the payment it undoes,
    // which keeps its black text.
    EXPECT_EQ(d.Pagamentos.DBGridBaixa->CellStyleAt(5, 1).fontColor, ui::clRed);
    EXPECT_EQ(d.Pagamentos.DBGridBaixa->CellStyleAt(2, 1).fontColor, ui::clBlack);
    // Settled: the approved rows, the reversal taking its payment back.
    EXPECT_EQ(b.FieldByName("VALOR_LIQUIDADO").DisplayText(), "454,00");
    // The open amount goes by gross values: 1000 less 300 and 100, with the reversed 200 given
    // back, is 600. The settlements of 50 and 20 do not lower it.
    EXPECT_EQ(b.FieldByName("VALOR_ABERTO").AsFloat(), 600);
    // The settled total goes by net values: 302 + 102 + 202 - 202 for the payments and the
    // reversal, plus the approved settlement of 50, is 454.
    EXPECT_EQ(d.Pagamentos.lblLiquidadoN->Caption(), "454,00");
    EXPECT_EQ(d.Pagamentos.lblEmAberto->Caption(), "600,00");
    // +300 for the payment without modality, +200 − 200 for the reversed one, and the invoice
    // settlements (50 approved, 20 awaiting): the modality row's 100 stays out.
    EXPECT_EQ(d.Pagamentos.TotalPagoSemModalidade(), 370);
    EXPECT_EQ(d.Modalidades.Linhas().TotalPagoSemModalidade(), 370);
    EXPECT_EQ(b.RecordCount(), 6) << "the history keeps its rows";
    // A national title shows neither the quote nor the foreign panel.
    EXPECT_FALSE(d.Pagamentos.GB_Cotacao->Visible());
    EXPECT_FALSE(d.Pagamentos.GB_MoedaEstrangeira->Visible());
    EXPECT_EQ(d.Pagamentos.GB_MoedaNacional->Caption(), "Moeda Nacional (R$) ");
    EXPECT_FALSE(d.Pagamentos.Label_Liquidado1->Visible());
}

// A dollar title paid 100 in dollars (movement 21) and 40 in euros (movement 22), the
// configuration's first foreign currency being the euro.
TEST_F(TituloHistorico, LiquidadoPorMoedaSegueContaMoedaInternacional)
{
    db().execute("INSERT INTO ZEPTA_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (3, 'Euro', ',0.00',"
                 " 'EUR')");
    // The configured currency (euro) differs from the title's (index 2, dollar), so the two
    // possible sources of the first settled line give different figures.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET MOEDA_ESTRANGEIRA1 = 3");
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000, 2);
    conta();
    pagamento(1, chave, 2, 100, 21, 2);
    pagamento(2, chave, 3, 40, 22, 3);
    struct Caso {
        int flag;
        const char* liquidado1;
        const char* liquidado2;
    };
    // With flag 0 the first line shows the configured currency's 42 (40 + 2), with flag 1 the
    // dollar payment's 102 (100 + 2). The second line shows 42 either way.
    for (const Caso& c : {Caso {0, "42,00", "42,00"}, Caso {1, "102,00", "42,00"}}) {
        SCOPED_TRACE(c.flag);
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET CONTA_MOEDA_INTERNACIONAL = :f", {{"f", Value(c.flag)}});
        abreTitulo(chave);
        auto& d = detalhe();
        d.PageControl1->SetActivePage(d.Pagamentos.TS_HistoricoPagamento);
        EXPECT_TRUE(d.Pagamentos.GB_Cotacao->Visible());
        EXPECT_TRUE(d.Pagamentos.GB_MoedaEstrangeira->Visible());
        EXPECT_EQ(d.Pagamentos.GB_MoedaEstrangeira->Caption(), "US$ (US$) ");
        EXPECT_EQ(d.Pagamentos.Label_Liquidado1->Caption(), "Liquidado (US$) ");
        EXPECT_EQ(d.Pagamentos.Label_Liquidado2->Caption(), "Liquidado (EUR) ");
        EXPECT_EQ(d.Pagamentos.lblLiquidado1->Caption(), c.liquidado1);
        EXPECT_EQ(d.Pagamentos.lblLiquidado2->Caption(), c.liquidado2);
        EXPECT_EQ(d.Pagamentos.lblLiquidadoN->Caption(), "0,00");
        fechaDetalhe();
    }
}

// LayoutPaineisMoeda works on currency symbols and flags, without a database. The first foreign
// line takes its currency from the payments when there are foreign ones, otherwise from the
// configuration, unless ContaMoedaInternacional is 1, which then hides it. In these rows "Em
// Aberto" sits below the foreign lines exactly when the first of them is shown.
TEST(PaineisMoeda, LayoutPorConfiguracaoEPagamentos)
{
    struct Caso {
        EntradaPaineisMoeda e;
        bool l1, l2, abaixo;
        const char *c1, *estrangeiro;
    };
    const Caso casos[] = {
        // Nothing foreign anywhere: both foreign rows hidden.
        {{.CifraNacional = "R$", .CifraTitulo = "R$"}, false, false, false, "Liquidado", "R$"},
        // The configuration's foreign currency, no foreign payment.
        {{.CifraNacional = "R$", .CifraEstrangeira1 = "US$", .CifraTitulo = "R$"},
         true,
         false,
         true,
         "Liquidado (US$) ",
         "R$"},
        // Flag 1 without foreign payments: no foreign row, "Em Aberto" under the national one.
        {{.CifraNacional = "R$", .CifraEstrangeira1 = "US$", .CifraTitulo = "US$", .ContaMoedaInternacional = 1},
         false,
         false,
         false,
         "Liquidado",
         "US$"},
        // One foreign payment currency.
        {{.MoedaEstrangeira = true, .CifraNacional = "R$", .CifraTitulo = "US$", .CifraPagamento1 = "US$"},
         true,
         false,
         true,
         "Liquidado (US$) ",
         "US$ (US$) "},
    };
    for (const Caso& c : casos) {
        const PaineisMoeda p = LayoutPaineisMoeda(c.e);
        EXPECT_EQ(p.Liquidado1Visivel, c.l1) << c.c1;
        EXPECT_EQ(p.Liquidado2Visivel, c.l2) << c.c1;
        EXPECT_EQ(p.EmAbertoAbaixoDosEstrangeiros, c.abaixo) << c.c1;
        EXPECT_EQ(p.CaptionLiquidado1, c.c1);
        EXPECT_EQ(p.CaptionEstrangeiro, c.estrangeiro);
        EXPECT_EQ(p.CaptionNacional, "Moeda Nacional (R$) ");
        // The quote and the foreign panel follow MoedaEstrangeira, not the configured currency:
        // the second row has CifraEstrangeira1 and still hides them.
        EXPECT_EQ(p.MostraCotacaoEEstrangeiro, c.e.MoedaEstrangeira);
    }
    EXPECT_FALSE(LayoutPaineisMoeda({.TemLinha = false}).Liquidado1Visivel);
    // The arguments are the flag, the configured currency's amount and the payment currency's.
    // Flag 0 takes the configured 40 and falls back to 100 when that amount is 0; flag 1 takes the
    // 100 although 40 is there.
    EXPECT_EQ(LiquidadoEstrangeiro(0, 40, 100), 40);
    EXPECT_EQ(LiquidadoEstrangeiro(0, 0, 100), 100);
    EXPECT_EQ(LiquidadoEstrangeiro(1, 40, 100), 100);
}

TEST_F(TituloHistorico, ImpressaoSemLinhasAvisaEComLinhasMostraAPreviaEOPdf)
{
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    abreTitulo(chave);
    // The answer has to be in place before the click that raises the message. VerifyAllUsed then
    // confirms that the message came up and was answered.
    driver.Answer(ui::mrOk, "Não há Dados para Imprimir! ");
    detalhe().Pagamentos.B_ImprimeHistorico->UserClick();
    driver.VerifyAllUsed();
    fechaDetalhe();

    conta();
    pagamento(1, chave, 2, 300, 11);
    abreTitulo(chave);
    int previas = 0;
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        ++previas;
        f.Close();
    });
    detalhe().Pagamentos.B_ImprimeHistorico->UserClick();
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(zepta::forms::F_Preview, nullptr) << "released after the call";

    // National title: the foreign "Liquidado" line stays out and the national one keeps its caption.
    const DadosHistoricoPagamento dados = detalhe().Pagamentos.DadosRelatorioHistorico();
    // Built from the same query and data as the detail holds, without the preview, so that the
    // summary band and the exported PDF can be examined.
    THistoricoPagamentoRelatorio relatorio(detalhe().Pagamentos.Q_Baixa, dados);
    const platform::report::Band& resumo = relatorio.ppReport1.summary();
    EXPECT_EQ(resumo.find("ppLabelLiquidadoEstrangeiro"), nullptr);
    EXPECT_NE(resumo.find("ppLabelEmAberto"), nullptr);
    // The process number in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("historico-pagamento-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "historico.pdf";
    ASSERT_TRUE(platform::report::exportPdf(relatorio.ppReport1, pdf.string()));
    // A non-zero status means the tool did not run. The band and the export are already checked by
    // then, so only the reading back of the texts is skipped; the directory goes first because
    // GTEST_SKIP leaves the test.
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    }
    const fs::path txt = dir / "historico.txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove_all(dir);
    const std::string t = ss.str();
    // 302,00 is the payment's net value (300 + 2), 300,00 its gross and 700,00 the open amount,
    // 1000 less the gross. A failure prints the whole extracted text, since the files are already
    // removed.
    for (const char* esperado : {"Histórico Pagamento", "N° Título:", "T-1", "Fornecedor:", "(CH) D11", "302,00",
                                 "300,00", "Em Aberto", "700,00", "Emissão :"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
}

} // namespace
