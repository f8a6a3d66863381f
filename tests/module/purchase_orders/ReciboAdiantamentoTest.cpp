// The advance receipt opened from the order detail's advances tab: the amount in words, both
// copies with the order company's data and town, no logo without an error, the preview of the
// button and the PDF read back.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/advances/U_RAdiantamentoRecibo.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/report/Layout.h"
#include "platform/sys/Files.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace db = platform::db;
namespace ui = platform::ui;
namespace rpt = platform::report;
namespace fs = std::filesystem;
using namespace zepta::purchase_orders;

namespace {

TEST(ReciboAdiantamentoExtenso, UpperCaseInBrackets)
{
    const struct {
        double valor;
        const char* texto;
    } casos[] = {
        {1.50, "(UM REAL E CINQUENTA CENTAVOS)"},
        {1.00, "(UM REAL)"},
        {0.01, "(UM CENTAVO)"},
        {2, "(DOIS REAIS)"},
        {1000, "(MIL REAIS)"},
        {1000000.00, "(UM MILHÃO DE REAIS)"},
        {21.21, "(VINTE E UM REAIS E VINTE E UM CENTAVOS)"},
        {303.30, "(TREZENTOS E TRÊS REAIS E TRINTA CENTAVOS)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TF_RAdiantamentoRecibo::ValorPorExtenso(c.valor), c.texto) << c.valor;
}

class ReciboAdiantamento : public zepta::test::DetalheTest {
protected:
    TF_OrdemCompraDetalhe* d = nullptr;
    double id = 0;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "titulo_pagar.sql");
        zepta::test::loadDemoCalendar(folder(), "relatorio.sql");
    }
    void TearDown() override
    {
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    // The detail of a pending order with one advance of `valor`, on its advances tab.
    void abreComAdiantamento(double valor)
    {
        db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = NULL");
        id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                             " WHERE SITUACAO = 'PE' AND CODIGO_EMPRESA = 1")
                 .asNumber();
        db().execute(
            "INSERT INTO ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
            " DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CODIGO_BANCO, AGENCIA,"
            " CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA_LOCAL)"
            " VALUES (ZEPTA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO.NEXTVAL, :id, TO_DATE('20/01/2025', 'DD/MM/YYYY'), :v,"
            " 'FRETE', 'TRANSPORTES X', 'J', 1, '0001', '1234', 1, 1, 10, 1)",
            {{"id", db::Value(id)}, {"v", db::Value(valor)}});
        abre();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(id)));
        d = mostra();
        d->PageControl2->SetActivePage(d->TabSheet5);
        d->Adiantamentos.AtualizaAdiantamentos();
        ASSERT_FALSE(d->Adiantamentos.Q_Adiantamento.IsEmpty());
    }
    std::string campo(const char* nome) const { return tela->MainTable.FieldByName(nome).AsString(); }
    static std::string textos(const rpt::Document& doc)
    {
        std::string t;
        for (const auto& p : doc.pages)
            for (const auto& s : p.texts())
                t += s + "\n";
        return t;
    }
    static int vezes(const std::string& t, const std::string& s)
    {
        int n = 0;
        for (auto p = t.find(s); p != std::string::npos; p = t.find(s, p + 1))
            ++n;
        return n;
    }
};

// The button previews one page with both copies: the order company's data and town, the value and
// its words in each, the seller's block, and no picture when the company has no logo.
TEST_F(ReciboAdiantamento, ButtonPreviewsBothCopiesOfTheOrderCompany)
{
    // The company's own town, whatever it is.
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET CIDADE = 'Ponta Porã', CEP = '79900-000' WHERE CODIGO_EMPRESA = 1");
    abreComAdiantamento(1.5);
    ASSERT_TRUE(ControlesDe(d->Adiantamentos).SpeedButton8->Enabled());
    std::string t;
    int paginas = 0;
    bool semFigura = true;
    std::vector<std::string> cortados;
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        EXPECT_EQ(p.Owner(), d);
        const rpt::Document& doc = p.ppViewer1.document();
        paginas = doc.pageCount();
        t = textos(doc);
        for (const auto& pg : doc.pages)
            for (const rpt::DrawOp& op : pg.ops)
                semFigura = semFigura && !std::holds_alternative<rpt::ImageOp>(op);
        p.B_Sair->UserClick();
    });
    ControlesDe(d->Adiantamentos).SpeedButton8->UserClick();
    EXPECT_EQ(zepta::forms::F_Preview, nullptr);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(semFigura);
    EXPECT_EQ(d->Adiantamentos.Q_Empresa.FieldByName("CODIGO_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(d->Adiantamentos.Q_Empresa.FieldByName("ID_PAIS").AsInteger(), 55);
    for (const std::string& s :
         {std::string("Recibo"), std::string("Valor Recebido"), std::string("1,50"),
          std::string("Frigorífico Demonstração Ltda"), std::string("Rodovia BR-163 km 487"),
          std::string("Ponta Porã-79900-000"), std::string("283001234"), std::string("(67) 3321-4000"),
          std::string("11222333000181"), std::string("(UM REAL E CINQUENTA CENTAVOS)"),
          std::string("adiantamento para compras futuras"), std::string("Ponta Porã, " + campo("Emissão")),
          campo("Pecuarista"), campo("Propriedade Rural"), std::string("Assinatura")})
        EXPECT_GE(vezes(t, s), 2) << s << "\n" << t;
    for (const char* s : {"1ª Via", "2ª Via", "Cópia"})
        EXPECT_EQ(vezes(t, s), 1) << s;
    EXPECT_EQ(vezes(t, "Campo Grande"), 0) << t;
}

// The receipt as a PDF, read back: both copies and the amount in words.
TEST_F(ReciboAdiantamento, PdfReadsBack)
{
    abreComAdiantamento(2500.75);
    d->Adiantamentos.Q_Empresa.ParamByName("CODIGO_EMPRESA").SetAsInteger(1);
    d->Adiantamentos.Q_Empresa.Open();
    TF_RAdiantamentoRecibo recibo(d->Adiantamentos.Q_Adiantamento, d->Adiantamentos.Q_Empresa, *d->MainTable);
    const std::string dir = platform::sys::createTempDirectory("recibo-adiantamento");
    const fs::path pdf = fs::path(dir) / "recibo.pdf";
    ASSERT_TRUE(recibo.ExportaPdf(pdf.string()));
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    }
    const fs::path txt = fs::path(dir) / "recibo.txt";
    ASSERT_EQ(std::system(("pdftotext -raw '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    const std::string t = platform::sys::readFile(txt.string());
    fs::remove_all(dir);
    EXPECT_EQ(vezes(t, "2.500,75"), 4) << t;
    EXPECT_EQ(vezes(t, "(DOIS MIL E QUINHENTOS REAIS E SETENTA E CINCO CENTAVOS)"), 2) << t;
    EXPECT_EQ(vezes(t, "Campo Grande, "), 2) << t;
    for (const char* s : {"1ª Via", "2ª Via", "Cópia", "Frigorífico Demonstração Ltda"})
        EXPECT_GE(vezes(t, s), 1) << s << "\n" << t;
}

} // namespace
