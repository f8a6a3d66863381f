// The payment receipts of the list screen on the demo database: the selection rule, the receipt of
// one title (any layout but B to F) and the supplier receipts of layout B with their two copies and
// the paid value in words, rendered to PDF and read back.
#include "module/common/U_FuncoesSQL.h"
#include "module/forms/U_Preview.h"
#include "module/payables/titles/U_Titulo_Pagar_DataPagamento.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include "platform/report/Layout.h"
#include "platform/report/Printing.h"
#include "platform/report/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
namespace rpt = platform::report;
namespace fs = std::filesystem;
using platform::db::Value;
using zepta::payables::DataDoRecibo;
using zepta::payables::DataPorExtenso;
using zepta::payables::ListasDosPagamentos;
using zepta::payables::PagamentoDoDia;
using zepta::payables::ReferenteDoDia;
using zepta::payables::ValorPorExtenso;

TEST(ReciboRegras, ExtensoDatasEDataDoRecibo)
{
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{1, "(um real)"},
                 {2.5, "(dois reais e cinquenta centavos)"},
                 {0.01, "(um centavo)"},
                 {101, "(cento e um reais)"},
                 {1000000, "(um milhão de reais)"}};
    for (const auto& c : casos)
        EXPECT_EQ(ValorPorExtenso(c.valor), c.texto) << c.valor;
    EXPECT_EQ(DataPorExtenso(sys::encodeDate(2025, 1, 5) + 0.7), "05 de Janeiro de 2025");
    const double hoje = sys::encodeDate(2025, 1, 10) + 0.4;
    EXPECT_EQ(DataDoRecibo(sys::encodeDate(2025, 1, 8), hoje), sys::encodeDate(2025, 1, 8));
    EXPECT_FALSE(DataDoRecibo(sys::encodeDate(1969, 12, 31), hoje));
    EXPECT_FALSE(DataDoRecibo(sys::encodeDate(2025, 1, 10) + 3651, hoje));
    EXPECT_FALSE(DataDoRecibo(std::nullopt, hoje));
}

TEST(ReciboRegras, ReferenteEListasDoDia)
{
    const double dia = sys::encodeDate(2025, 1, 9) + 0.5, outro = sys::encodeDate(2025, 1, 8);
    const struct {
        int baixas;
        std::optional<double> baixa;
        const char* texto;
    } casos[] = {{1, sys::encodeDate(2025, 1, 9), "referente ao pagamento total do(s):"},
                 {1, outro, "referente ao pagamento parcial do(s):"},
                 {1, std::nullopt, "referente ao pagamento parcial do(s):"},
                 {3, sys::encodeDate(2025, 1, 9), "referente ao pagamento final do(s):"},
                 {3, std::nullopt, "referente ao pagamento parcial do(s):"},
                 {0, std::nullopt, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(ReferenteDoDia(c.baixas, c.baixa, dia), c.texto) << c.baixas;

    // Five payments of two titles: four forms; the observations after their title's number line,
    // the title's later ones after a blank one.
    const std::vector<PagamentoDoDia> pagamentos = {
        {1, "Título No. A: ", "f1", "o1", 1}, {1, "Título No. A: ", "f2", "", 1},
        {1, "Título No. A: ", "f3", "o3", 1}, {2, "Título No. B: ", "f4", "o4", 1},
        {2, "Título No. B: ", "f5", "o5", 1}, {2, "Título No. B: ", "f6", "o6", 1}};
    const auto c = ListasDosPagamentos(pagamentos, false);
    EXPECT_EQ(c.Formas, (std::vector<std::string> {"f1", "f2", "f3", "f4"}));
    EXPECT_EQ(c.Observacoes, (std::vector<std::string> {"Título No. A: o1", "o3", "Título No. B: o4", "o5"}));
    const auto d = ListasDosPagamentos(pagamentos, true);
    EXPECT_EQ(d.Formas.size(), 6u);
    EXPECT_TRUE(d.Observacoes.empty());
}

class Recibos : public zepta::test::TituloPagarTeste {
protected:
    void SetUp() override
    {
        TituloPagarTeste::SetUp();
        db().execute("INSERT INTO ZEPTA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, TIPO_PESSOA, SITUACAO)"
                     " VALUES (1077, 'Transportes Rio Verde', '11222333000181', 'J', 'A')");
        titulo(7001, 1001, "NF-10", 100, 100);
        titulo(7002, 1001, "NF-20", 200, 200);
        titulo(7003, 1077, "FR-30", 300, 50);
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET RECIBO_TITULO_PAGAR = 1");
        lista().ShowForm();
        EXPECT_TRUE(lista().B_Recibo->Visible());
        for (ui::TCheckBox* c : {lista().CheckBox2, lista().CheckBox3})
            c->SetChecked(true);
        lista().B_Pesquisa->Click();
    }
    void TearDown() override
    {
        if (lista().Visible())
            lista().SetVisible(false);
        TituloPagarTeste::TearDown();
    }
    void titulo(double chave, double fornecedor, const char* numero, double valor, double pago)
    {
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                     " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                     " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                     " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                     " DESCONTO) VALUES (:k, 1, 1, :f, 10, 'D', :n, '.', TO_DATE('02/01/2025', 'DD/MM/YYYY'),"
                     " TO_DATE('20/01/2025', 'DD/MM/YYYY'), TO_DATE('20/01/2025', 'DD/MM/YYYY'), :v, 1, 'N', 'DEMO',"
                     " '00', 'P', 0)",
                     {{"k", Value(chave)}, {"f", Value(fornecedor)}, {"n", Value(numero)}, {"v", Value(valor)}});
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                     " DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (:k, :k, TO_DATE('08/01/2025',"
                     " 'DD/MM/YYYY'), :p, :p)",
                     {{"k", Value(chave)}, {"p", Value(pago)}});
    }
    void seleciona(std::initializer_list<int> linhas)
    {
        for (int l : linhas)
            lista().DBGrid1->UserClickCell(l, 1, ui::ssCtrl);
    }
    // The texts of the receipt run, from its PDF when pdftotext is there, else from the pages.
    std::string recibos(int& paginas)
    {
        std::string texto;
        driver.OnModal("F_Preview", [&](ui::TForm& f) {
            auto& p = static_cast<zepta::forms::TF_Preview&>(f);
            paginas = p.ppViewer1.pageCount();
            // Nothing is cut: every text drawn in a box fits in it with the PDF's fonts.
            const auto cairo = rpt::makeCairoMeasurer();
            for (const rpt::Page& pagina : p.ppViewer1.document().pages)
                for (const rpt::DrawOp& op : pagina.ops)
                    if (auto* o = std::get_if<rpt::TextOp>(&op); o && o->w > 0) {
                        EXPECT_LE(cairo->width(o->font, o->text), o->w + 1e-6) << o->text;
                    }
            const fs::path pdf = fs::temp_directory_path() / ("recibo-" + std::to_string(::getpid()) + ".pdf");
            rpt::writePdf(p.ppViewer1.document(), pdf.string());
            const fs::path txt = fs::path(pdf).replace_extension(".txt");
            if (std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null").c_str()) ==
                0) {
                std::ifstream in(txt);
                std::stringstream ss;
                ss << in.rdbuf();
                texto = ss.str();
            } else {
                for (const auto& pagina : p.ppViewer1.document().pages)
                    for (const std::string& t : pagina.texts())
                        texto += t + "\n";
            }
            fs::remove(pdf);
            fs::remove(txt);
            p.B_Sair->UserClick();
        });
        lista().B_Recibo->Click();
        driver.VerifyAllUsed();
        return texto;
    }
    static int conta(const std::string& texto, const std::string& parte)
    {
        int n = 0;
        for (std::size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1))
            ++n;
        return n;
    }
};

TEST_F(Recibos, SemALinhaAtualSelecionadaRecusa)
{
    driver.Answer(ui::mrOk, "ATENÇÃO: É necessário selecionar o(s) Título(s) !");
    lista().B_Recibo->Click();
    driver.VerifyAllUsed();
    seleciona({1});
    titulos().First(); // the current row is not one of the selected
    driver.Answer(ui::mrOk, "ATENÇÃO: É necessário selecionar o(s) Título(s) !");
    lista().B_Recibo->Click();
    driver.VerifyAllUsed();
}

TEST_F(Recibos, ReciboDeUmTituloPorTituloSelecionado)
{
    seleciona({0, 2});
    int paginas = 0;
    const std::string texto = recibos(paginas);
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(texto.find("RECIBO") != std::string::npos || texto.find("R E C I B O") != std::string::npos);
    for (const char* t : {"Recebemos de FRIGORÍFICO DEMONSTRAÇÃO LTDA", "(cem reais)", "(trezentos reais)", "NF-10",
                          "FR-30", "Transportes Rio Verde", "20 de Janeiro de 2025"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(texto.find("NF-20"), std::string::npos);
}

TEST_F(Recibos, LayoutBUmReciboPorFornecedorEmDuasVias)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_B'");
    seleciona({0, 1, 2});
    int paginas = 0;
    const std::string texto = recibos(paginas);
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(conta(texto, "1ª Via"), 2);
    EXPECT_EQ(conta(texto, "2ª Via"), 2);
    // Each receipt's paid value, for its own supplier, in figures and in words.
    EXPECT_EQ(conta(texto, "(trezentos reais)"), 2);
    EXPECT_EQ(conta(texto, "(cinquenta reais)"), 2);
    // An invoice settlement counts as paid.
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR,"
                 " DATA_PAGAMENTO, VALOR_LIQUIDO) VALUES (1, 7003, TO_DATE('09/01/2025', 'DD/MM/YYYY'), 20)");
    EXPECT_EQ(conta(recibos(paginas), "(setenta reais)"), 2);
    for (const char* t : {"NF-10, NF-20", "FR-30", "DECLARO, para os devidos fins de direito, ter recebido da firma",
                          "11.222.333/0001-81", ", 10 de Janeiro de 2025"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

    // A supplier without payments is refused with the current title's number.
    db().execute("DELETE FROM ZEPTA_FIN.PAGAMENTO_TITULO");
    db().execute("DELETE FROM ZEPTA_FIN.PAGAMENTO_FATURA");
    driver.Answer(ui::mrOk, "Não existe pagamento para o título ");
    lista().B_Recibo->Click();
    driver.VerifyAllUsed();
}

TEST_F(Recibos, LayoutEComOsVencimentosNasDuasVias)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_E'");
    seleciona({0, 1, 2});
    int paginas = 0;
    const std::string texto = recibos(paginas);
    EXPECT_EQ(paginas, 2);
    // Two receipts of two copies.
    EXPECT_EQ(conta(texto, "Vencimento(s):"), 4);
    EXPECT_EQ(conta(texto, "2ª Via"), 2);
    // The supplier's two titles' due dates, as the package joins them, in both copies.
    EXPECT_EQ(conta(texto, "20/01/2025, 20/01/2025"), 2) << texto;
    EXPECT_EQ(conta(texto, "(trezentos reais)"), 2);
}

// The day's payments of title NF-10: a bank payment on the 8th, and on the 9th a bank payment with
// an observation and an invoice settlement; an uncounted kind on the 9th; a rebate occurrence.
class RecibosDoDia : public Recibos {
protected:
    void SetUp() override
    {
        Recibos::SetUp();
        for (const char* sql : {
                 "INSERT INTO ZEPTA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (1, 'Pagamento',"
                 " 1, 'B')",
                 "INSERT INTO ZEPTA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (2, "
                 "'Compensação',"
                 " 0, 'B')",
                 "INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')",
                 "INSERT INTO ZEPTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA) VALUES (1, 1, "
                 "'0001')",
                 "INSERT INTO ZEPTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA)"
                 " VALUES (1, 1, '123')",
                 "INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA,"
                 " ESPECIE, DOCUMENTO) VALUES (1, 1, TO_DATE('08/01/2025', 'DD/MM/YYYY'), 'CH', '000555')",
                 "INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA,"
                 " ESPECIE, DOCUMENTO) VALUES (2, 1, TO_DATE('09/01/2025', 'DD/MM/YYYY'), 'TED', '000777')",
                 "INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO,"
                 " CODIGO_TIPO_BAIXA, ID_MOVIMENTO_BANCARIO, VALOR_LIQUIDO) VALUES (8001, 7001,"
                 " TO_DATE('08/01/2025', 'DD/MM/YYYY'), 1, 1, 40)",
                 "INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO,"
                 " CODIGO_TIPO_BAIXA, ID_MOVIMENTO_BANCARIO, VALOR_LIQUIDO, OBSERVACAO) VALUES (8002, 7001,"
                 " TO_DATE('09/01/2025', 'DD/MM/YYYY'), 1, 2, 60, 'Saldo pago por TED')",
                 "INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO,"
                 " CODIGO_TIPO_BAIXA, VALOR_LIQUIDO) VALUES (8003, 7001, TO_DATE('09/01/2025', 'DD/MM/YYYY'), 2, 7)",
                 "INSERT INTO ZEPTA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR,"
                 " SEQUENCIAL_TITULO_FATURA, DATA_PAGAMENTO, CODIGO_TIPO_BAIXA, VALOR_LIQUIDO) VALUES (1, 7001, 7003,"
                 " TO_DATE('09/01/2025', 'DD/MM/YYYY'), 1, 25)",
                 "INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO,"
                 " CAMPO_MODIFICACAO, COMPLEMENTO, ATUALIZA_TITULO) VALUES (90, 'Abatimento', 'N', 'A', 1, 1)",
                 "INSERT INTO ZEPTA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR,"
                 " ID_OCORRENCIA_PAGAR, COMPLEMENTO, DATA) VALUES (1, 7001, 90, '15', TO_DATE('07/01/2025',"
                 " 'DD/MM/YYYY'))",
             })
            db().execute(sql);
        seleciona({0});
    }
    // The receipt of the layout on the date the dialog proposes, which must be `proposta`.
    std::string reciboDoDia(const char* layout, double proposta, int& paginas)
    {
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET IMPRIME_RECIBO_PAGAR = :l", {{"l", Value(layout)}});
        driver.OnModal("F_Titulo_Pagar_DataPagamento", [&](ui::TForm& f) {
            auto& d = static_cast<zepta::payables::TF_Titulo_Pagar_DataPagamento&>(f);
            EXPECT_EQ(d.data_pagamento->Date(), proposta);
            d.B_OK->UserClick();
        });
        return recibos(paginas);
    }
};

TEST_F(RecibosDoDia, LayoutCListaOsPagamentosDoDiaEmDuasVias)
{
    int paginas = 0;
    std::string texto = reciboDoDia("LAYOUT_C", sys::encodeDate(2025, 1, 9), paginas);
    EXPECT_EQ(paginas, 1);
    // The day's counting payments only: 60 by TED and 25 by the invoice; not the 8th's, not the
    // uncounted kind. Each text in both copies.
    for (const char* t : {"1ª Via", "2ª Via"})
        EXPECT_EQ(conta(texto, t), 1) << t;
    for (const char* t :
         {"(oitenta e cinco reais)", "referente ao pagamento parcial do(s):", "Através das formas de pagamento:",
          "Pagamento Nº 000777 do Banco 1 - Banco do Brasil no valor de R$60,00",
          "Pagamento Nº FR-30 no valor de R$25,00", "Título No. NF-10: Saldo pago por TED"})
        EXPECT_EQ(conta(texto, t), 2) << t << "\n" << texto;
    EXPECT_EQ(texto.find("000555"), std::string::npos);
    EXPECT_EQ(texto.find("Compensação"), std::string::npos);
    EXPECT_NE(texto.find(", 09 de Janeiro de 2025"), std::string::npos);

    // Settled on the day: the final payment.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('09/01/2025', 'DD/MM/YYYY')"
                 " WHERE SEQUENCIAL_TITULO_PAGAR = 7001");
    texto = reciboDoDia("LAYOUT_C", sys::encodeDate(2025, 1, 9), paginas);
    EXPECT_EQ(conta(texto, "referente ao pagamento final do(s):"), 2) << texto;
}

TEST_F(RecibosDoDia, LayoutDUmaViaComTodasAsFormas)
{
    int paginas = 0;
    const std::string texto = reciboDoDia("LAYOUT_D", sys::encodeDate(2025, 1, 9), paginas);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(conta(texto, "2ª Via"), 0);
    EXPECT_EQ(conta(texto, "(oitenta e cinco reais)"), 1) << texto;
    EXPECT_EQ(conta(texto, "Pagamento Nº 000777 do Banco 1 - Banco do Brasil no valor de R$60,00"), 1);
    EXPECT_EQ(conta(texto, "Pagamento Nº FR-30 no valor de R$25,00"), 1);
    EXPECT_EQ(texto.find("Observações:"), std::string::npos);

    // Without a counting payment no date is proposed.
    db().execute("DELETE FROM ZEPTA_FIN.PAGAMENTO_FATURA");
    db().execute("DELETE FROM ZEPTA_FIN.PAGAMENTO_TITULO WHERE CODIGO_TIPO_BAIXA = 1");
    driver.Answer(ui::mrOk, "Não existe Pagamento nesta data!");
    lista().B_Recibo->Click();
    driver.VerifyAllUsed();
}

TEST_F(RecibosDoDia, LayoutFFormasDePagamentoDeCadaMovimento)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_F'");
    int paginas = 0;
    const std::string texto = recibos(paginas);
    EXPECT_EQ(paginas, 1);
    // Every movement: 100 + 40 + 60 + 7 paid, 25 by the invoice, 15 of the rebate.
    for (const char* t : {"1ª Via", "2ª Via"})
        EXPECT_EQ(conta(texto, t), 1) << t;
    EXPECT_EQ(conta(texto, "Data: 09/01/2025"), 6);
    EXPECT_EQ(texto.find("()"), std::string::npos);
    for (const char* t : {"(duzentos e quarenta e sete reais)", "Através das formas de Pagamento:",
                          "Documento: (TED) 000777", "Valor : 60,00", "Documento: (DUP) FR-30", "Documento: (OCOR.)",
                          "Valor : 15,00", "Por ser verdade, firmo o presente recibo."})
        EXPECT_EQ(conta(texto, t), 2) << t << "\n" << texto;
    EXPECT_EQ(texto.find("quitação"), std::string::npos);
}

// A reversed payment: listed as it was paid and as its reversal, which takes its value back.
TEST_F(Recibos, LayoutFListaOPagamentoEstornadoESeuEstorno)
{
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_F'");
    for (const char* sql : {
             "INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, DATA, ESPECIE, DOCUMENTO)"
             " VALUES (31, TO_DATE('08/01/2025', 'DD/MM/YYYY'), 'CH', '000900')",
             "INSERT INTO ZEPTA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, DATA, ESPECIE, DOCUMENTO)"
             " VALUES (32, TO_DATE('09/01/2025', 'DD/MM/YYYY'), 'EST', '000901')",
             "UPDATE ZEPTA_FIN.PAGAMENTO_TITULO SET ID_MOVIMENTO_BANCARIO = 31 WHERE ID_PAGAMENTO_TITULO = 7001",
             "INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA_ESTORNO, ID_MOVIMENTO_ESTORNADO,"
             " ID_MOVIMENTO_GERADO) VALUES (1, TO_DATE('09/01/2025', 'DD/MM/YYYY'), 31, 32)",
             "INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, ID_PAGAMENTO_TITULO) VALUES (1, "
             "7001)",
         })
        db().execute(sql);
    seleciona({0, 1});
    int paginas = 0;
    const std::string texto = recibos(paginas);
    EXPECT_EQ(paginas, 1);
    // Both lines of the reversed payment in both copies; the paid value is what stays paid.
    for (const char* t : {"Documento: (CH) 000900", "Data: 08/01/2025", "Valor : 100,00", "Documento: (EST) 000901",
                          "Data: 09/01/2025", "Valor : -100,00"})
        EXPECT_GE(conta(texto, t), 2) << t << "\n" << texto;
    EXPECT_NE(texto.find("200,00"), std::string::npos) << texto;
}

// Layout A: the fine and the title's discount count the days from the due date for a title not
// fully net; the late charge the days after the original due date.
TEST_F(Recibos, LayoutAAcrescimosEDescontosDoTitulo)
{
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = TO_DATE('05/01/2025', 'DD/MM/YYYY'),"
                 " DATA_VENCIMENTO_ORIGINAL = TO_DATE('05/01/2025', 'DD/MM/YYYY'), MULTA = 2, MORA_DIARIA = 1,"
                 " VALOR_JUROS = 3, DESCONTO = 0.5, ABATIMENTO = 4 WHERE SEQUENCIAL_TITULO_PAGAR = 7002");
    auto& d = *zepta::payables::F_Titulo_Pagar_DataPagamento;
    zepta::InsereClausulaIn(0, Value(7002.0));
    d.AbreRecibos("", std::nullopt);
    ASSERT_FALSE(d.Q_Recibo_layoutA.IsEmpty());
    const bool liquido =
        d.Q_Recibo_layoutA.FieldByName("VALOR").AsFloat() == d.Q_Recibo_layoutA.FieldByName("VALOR_LIQUIDO").AsFloat();
    // Today 10/01/2025, five days after the due date.
    EXPECT_DOUBLE_EQ(d.Q_Recibo_layoutA.FieldByName("ACRESCIMOS").AsFloat(), (liquido ? 0 : 5 * 2) + 5 * 1 + 3);
    EXPECT_DOUBLE_EQ(d.Q_Recibo_layoutA.FieldByName("DESCONTOS").AsFloat(), (liquido ? 0 : 5 * 0.5) + 4);
}

// Reached from anywhere but its button, the receipt goes to the printer, not to the screen.
TEST_F(Recibos, ForaDoBotaoOReciboVaiParaAImpressora)
{
    rpt::MemoryPrintQueue fila({"Laser"}, "Laser");
    rpt::ScopedPrintQueue usa(fila);
    seleciona({0});
    lista().B_ReciboClick(nullptr);
    EXPECT_EQ(fila.sent.size(), 1u);
    EXPECT_TRUE(driver.ModalForms().empty() ||
                std::find(driver.ModalForms().begin(), driver.ModalForms().end(), "F_Preview") ==
                    driver.ModalForms().end());
}

} // namespace
