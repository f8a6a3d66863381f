// The payment receipts of the list screen on the demo database: the selection rule, the receipt of
// one title (any layout but B to F) and the supplier receipts of layout B with their two copies and
// the paid value in words, rendered to PDF and read back.
#include "module/forms/U_Preview.h"
#include "module/payables/U_Titulo_Pagar_DataPagamento.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include "platform/report/Render.h"

#include <gtest/gtest.h>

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
    for (const char* t : {"NF-10, NF-20", "FR-30", "DECLARO, para os devidos fins de direito, ter recebido da firma",
                          "11.222.333/0001-81", "10 de Janeiro de 20"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

    // A supplier without payments is refused with the current title's number.
    db().execute("DELETE FROM ZEPTA_FIN.PAGAMENTO_TITULO");
    driver.Answer(ui::mrOk, "Não existe pagamento para o título ");
    lista().B_Recibo->Click();
    driver.VerifyAllUsed();
}

} // namespace
