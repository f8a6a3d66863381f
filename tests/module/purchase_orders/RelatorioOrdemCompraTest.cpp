// The printed purchase order: its rows (document of the property or the seller, weight and
// freight texts, item values and totals), the laid-out pages with and without advances, the PDF
// read back, and the print button's preview.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/module/common/BancoFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using zepta::purchase_orders::TRelatorioOrdemCompra;

std::string textos(const rpt::Document& d)
{
    std::string t;
    for (const auto& p : d.pages)
        for (const auto& s : p.texts())
            t += s + "\n";
    return t;
}
bool tem(const std::string& t, const std::string& s) { return t.find(s) != std::string::npos; }

class RelatorioOrdemCompra : public zepta::test::BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        ui::Application().Reset();
        ui::Application().SetDriver(&driver);
        exec("UPDATE ZEPTA_FIS.EMPRESA SET ENDERECO = 'Rodovia BR-163', NUMERO = 'km 12', CIDADE = 'Campo Grande',"
             " FONE = '(67) 3333-1000', FAX = '(67) 3333-1001', INSCRICAO_ESTADUAL = '283456789' WHERE CODIGO_EMPRESA "
             "= 1");
        exec("INSERT INTO ZEPTA_PEC.PARAMETROS (CODIGO_EMPRESA, APROVACAO_ORDEM_COMPRA) VALUES (1, 1)");
        exec("INSERT INTO ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, UNIDADE_COMPRA, TERMO_DE_ACEITE)"
             " VALUES (1, 'A', 'Declaro estar de acordo com esta ordem.')");
        exec("INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (1, 'Boi gordo')");
        exec("INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (2, 'Vaca gorda')");
        exec("INSERT INTO ZEPTA_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (90, 90, 'Dourados', 'MS')");
        exec("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, FONE, FAX)"
             " VALUES (900, 9001, 'Antônio Vendedor', '52998224725', 'F', '(67) 9999-0001', '(67) 9999-0002')");
        exec("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE)"
             " VALUES (901, 9002, 'Carlos Assessor', 'F')");
        exec("INSERT INTO ZEPTA_PEC.PECUARISTA (ID_PECUARISTA, ID_ENTIDADE, POSSUI_CNPJ, CNPJ)"
             " VALUES (900, 900, 0, '11444777000161')");
        exec("INSERT INTO ZEPTA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DESCRICAO, ID_CIDADE,"
             " DISTANCIA_TERRA, DISTANCIA_ASFALTO, INSCRICAO_PRODUTOR, CEP) VALUES (900, 900, 'Fazenda Boa Esperança',"
             " 90, 12.5, 80, '28.123.456-7', '79800-000')");
        exec("INSERT INTO ZEPTA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (5, 'Transportes "
             "Rápido Ltda')");
        exec("INSERT INTO ZEPTA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO, ID_ESPECIE_GADO, VALOR_BASE,"
             " VALOR_MARGEM_NEGOCIACAO) VALUES (7, 1, 300, 5)");
        exec("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')");
    }
    void TearDown() override
    {
        driver.VerifyAllUsed();
        ui::Application().Reset();
        ui::Application().SetDriver(nullptr);
        BancoTest::TearDown();
    }
    void exec(const std::string& sql) { db().execute(sql); }

    // Order 500: carcass weight, freight by the buyer, two items; `itens` false leaves it without.
    void ordem(bool itens = true)
    {
        exec("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, SITUACAO, CODIGO_EMPRESA,"
             " ID_LINHA_PRODUCAO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_ACESSOR, ID_ENTIDADE_PROPRIETARIO, DATA_ABATE,"
             " PESO_MORTO, TIPO_FRETE, SEQUENCIAL_TRANSPORTADORA, QUANTIDADE_CAMINHAO, CODIGO_INDICE, "
             "ID_PRECO_ORIGINACAO,"
             " OBSERVACAO, OBSERVACAO_RECEBIMENTO) VALUES (500, 'C', 'PE', 1, 1, 900, 901, 900, TRUNC(SYSDATE), 1, "
             "'C', 5, 2, 1, 7,"
             " 'Embarque pela manhã', 'Curral 3')");
        if (!itens)
            return;
        exec("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
             " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_PAUTA, VALOR_ARROBA) VALUES (1, 500, 1, 10, 18.5, 290, "
             "301.2)");
        exec("INSERT INTO ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
             " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_PAUTA, VALOR_ARROBA) VALUES (2, 500, 2, 1205, 15, 270, "
             "280)");
    }
    void adiantamento(int id, const char* dias, double valor, int banco = 1)
    {
        exec("INSERT INTO ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
             " DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CODIGO_BANCO, AGENCIA, CONTA_CORRENTE) VALUES (" +
             std::to_string(id) + ", 500, TRUNC(SYSDATE) + " + dias + ", " + std::to_string(valor) +
             ", 'COMPRA', 'Antônio Vendedor', " + std::to_string(banco) + ", '1234', '56789-0')");
    }
    ui::ScriptedDriver driver {[](const std::string& w) { ADD_FAILURE() << w; }};
    rpt::FixedMeasurer measurer;
    TRelatorioOrdemCompra relatorio;
};

TEST_F(RelatorioOrdemCompra, RowsCarryItemValuesTotalsAndTheOrderTexts)
{
    ordem();
    relatorio.Abre(500);
    auto& q = relatorio.Q_Relatorio;
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("ESPECIE_GADO").AsString(), "Boi gordo");
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_ITEM").AsFloat(), 18.5 * 301.2 * 10);
    EXPECT_DOUBLE_EQ(q.FieldByName("TOTAL_ORDEM").AsFloat(), 18.5 * 301.2 * 10 + 15 * 280 * 1205);
    EXPECT_EQ(q.FieldByName("TOTAL_CABECAS").AsInteger(), 1215);
    EXPECT_EQ(q.FieldByName("PESO").AsString(), "Morto");
    EXPECT_EQ(q.FieldByName("FRETE").AsString(), "A Cargo do Comprador");
    EXPECT_EQ(q.FieldByName("CNPJ_IE_EMPRESA").AsString(), "11.222.333/0001-81 / 283456789");
    EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA").AsString(), "Transportes Rápido Ltda");
    EXPECT_DOUBLE_EQ(q.FieldByName("KM_TOTAL").AsFloat(), 92.5);
    EXPECT_EQ(q.FieldByName("USUARIO_BANCO").AsString(), "DEMO");
    EXPECT_EQ(q.FieldByName("APROVACAO_ORDEM_COMPRA").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("TERMO_DE_ACEITE").AsString(), "Declaro estar de acordo com esta ordem.");
    // The price table's prices for the item's species; none for a species the table lacks.
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_BASE").AsFloat(), 300);
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_MARGEM_NEGOCIACAO").AsFloat(), 5);
    q.Next();
    EXPECT_EQ(q.FieldByName("ESPECIE_GADO").AsString(), "Vaca gorda");
    EXPECT_TRUE(q.FieldByName("VALOR_BASE").IsNull());
    relatorio.Fecha();
    EXPECT_FALSE(q.Active());

    exec("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0, TIPO_FRETE = 'P' WHERE ID_ORDEM_COMPRA_GADO = 500");
    relatorio.Abre(500);
    EXPECT_EQ(q.FieldByName("PESO").AsString(), "Vivo");
    EXPECT_EQ(q.FieldByName("FRETE").AsString(), "A Cargo do Produtor");
}

TEST_F(RelatorioOrdemCompra, DocumentIsThePropertysCnpjElseTheSellers)
{
    ordem();
    struct Caso {
        const char* cnpjPropriedade;
        const char* tipo;
        int possuiCnpj;
        const char* documento;
        const char* impresso;
    };
    const Caso casos[] = {
        {"99888777000166", "F", 1, "99888777000166", "99.888.777/0001-66"}, // the property's CNPJ first
        {nullptr, "F", 1, "11444777000161", "11.444.777/0001-61"}, // natural person with a CNPJ of his own
        {nullptr, "F", 0, "52998224725", "529.982.247-25"}, // natural person: his document, a CPF
        {nullptr, "J", 1, "52998224725", "529.982.247-25"}, // legal entity: its document
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.possuiCnpj) + (c.cnpjPropriedade ? "+property" : ""));
        db().execute("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET CNPJ_PROPRIEDADE = :c WHERE ID_PROPRIEDADE_RURAL = 900",
                     {{"c", c.cnpjPropriedade ? db::Value(c.cnpjPropriedade) : db::Value()}});
        db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET TIPO_ENTIDADE = :t WHERE ID_ENTIDADE = 900",
                     {{"t", db::Value(c.tipo)}});
        db().execute("UPDATE ZEPTA_PEC.PECUARISTA SET POSSUI_CNPJ = :p WHERE ID_ENTIDADE = 900",
                     {{"p", db::Value(c.possuiCnpj)}});
        relatorio.Abre(500);
        EXPECT_EQ(relatorio.Q_Relatorio.FieldByName("CPF_CNPJ").AsString(), c.documento);
        EXPECT_EQ(relatorio.Q_Relatorio.FieldByName("CPF_CNPJ").DisplayText(), c.impresso);
        relatorio.Fecha();
    }
}

TEST_F(RelatorioOrdemCompra, PagesShowTheOrderItemsTotalsAndAdvances)
{
    ordem();
    adiantamento(2, "3", 2500);
    adiantamento(1, "1", 1000.5, 77); // a bank that is not registered still prints and counts
    const rpt::Document d = relatorio.Monta(500, measurer);
    EXPECT_FALSE(relatorio.Q_Relatorio.Active());
    EXPECT_FALSE(relatorio.Q_RelatorioAdiantamento.Active());
    ASSERT_GE(d.pageCount(), 1);
    const std::string t = textos(d);
    for (const char* s : {"Ordem de Compra 500",
                          "Frigorífico Demonstração Ltda",
                          "CNPJ / I.E.",
                          "Endereço:",
                          "Rodovia BR-163 km 12",
                          "Campo Grande - MS",
                          "(67) 3333-1000 / (67) 3333-1001",
                          "Antônio Vendedor",
                          "Carlos Assessor",
                          "Fazenda Boa Esperança",
                          "Dourados",
                          "28.123.456-7",
                          "529.982.247-25", // the seller's CPF, under "CNPJ:"
                          "(67) 9999-0001",
                          "Transportes Rápido Ltda",
                          "Qtde. Veículos:",
                          "A Cargo do Comprador",
                          "Morto",
                          "92,50",
                          "Observações Gerais",
                          "Embarque pela manhã",
                          "Observações Recebimento",
                          "Curral 3",
                          "Espécie do Gado",
                          "Valor Item",
                          "Boi gordo",
                          "18,50",
                          "301,20",
                          "55.722,00",
                          "1.205,00",
                          "5.061.000,00",
                          "Totais",
                          "1.215,00",
                          "5.116.722,00",
                          "Adiantamentos",
                          "Banco do Brasil",
                          "Total Adiantamento",
                          "3.500,50",
                          "Declaro estar de acordo com esta ordem.",
                          "Zepta - Compra de Gado",
                          "DEMO",
                          "Página:"})
        EXPECT_TRUE(tem(t, s)) << s;
    // Advances by payment date.
    EXPECT_LT(t.find("1.000,50"), t.find("2.500,00"));
    // Nothing is cut: every text drawn in a box fits in it, with these fonts and with the PDF's.
    const auto cairo = rpt::makeCairoMeasurer();
    for (const rpt::TextMeasurer* m : std::initializer_list<const rpt::TextMeasurer*> {&measurer, cairo.get()})
        for (const rpt::Page& p : relatorio.Monta(500, *m).pages)
            for (const rpt::DrawOp& op : p.ops)
                if (auto* o = std::get_if<rpt::TextOp>(&op); o && o->w > 0) {
                    EXPECT_LE(m->width(o->font, o->text), o->w + 1e-6) << o->text;
                }
}

TEST_F(RelatorioOrdemCompra, WithoutAdvancesOrItemsTheirPartsStayOut)
{
    ordem(false);
    const std::string t = textos(relatorio.Monta(500, measurer));
    EXPECT_TRUE(tem(t, "Ordem de Compra 500"));
    EXPECT_TRUE(tem(t, "Totais"));
    EXPECT_FALSE(tem(t, "Adiantamentos"));
    EXPECT_FALSE(tem(t, "Total Adiantamento"));
    EXPECT_FALSE(tem(t, "Boi gordo"));
}

TEST_F(RelatorioOrdemCompra, PdfReadsBack)
{
    ordem();
    adiantamento(1, "0", 750);
    const fs::path dir = fs::temp_directory_path() / ("relatorio-oc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "ordem.pdf";
    ASSERT_TRUE(relatorio.ExportaPdf(500, pdf.string()));
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    }
    const fs::path txt = dir / "ordem.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove_all(dir);
    const std::string t = ss.str();
    EXPECT_TRUE(tem(t, "Ordem de Compra 500"));
    EXPECT_TRUE(tem(t, "Total Adiantamento"));
    EXPECT_TRUE(tem(t, "5.116.722,00"));
}

TEST_F(RelatorioOrdemCompra, PrintShowsThePreviewOwnedByTheScreenAndClosesTheQueries)
{
    ordem();
    auto* tela = ui::TForm::Create<ui::TForm>(&ui::Application());
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        EXPECT_EQ(p.Owner(), tela);
        EXPECT_EQ(zepta::forms::F_Preview, &p);
        EXPECT_TRUE(relatorio.Q_Relatorio.Active());
        EXPECT_GE(p.ppViewer1.pageCount(), 1);
        p.B_Sair->UserClick();
    });
    relatorio.Imprime(500, tela);
    EXPECT_EQ(zepta::forms::F_Preview, nullptr);
    EXPECT_FALSE(relatorio.Q_Relatorio.Active());
    EXPECT_FALSE(relatorio.Q_RelatorioAdiantamento.Active());
    EXPECT_EQ(tela->ComponentCount(), 0);
}

// The demo month with the printed order's demo rows: an approved order prints its advances.
class RelatorioOrdemCompraDemo : public zepta::test::BancoTest {
protected:
    rpt::FixedMeasurer measurer;
    TRelatorioOrdemCompra relatorio;
};

TEST_F(RelatorioOrdemCompraDemo, ApprovedOrderPrintsItsAdvances)
{
    for (const char* arquivo : {"ordem_compra.sql", "relatorio.sql"})
        zepta::test::loadDemoCalendar(folder(), arquivo);
    const double id = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                      " WHERE SITUACAO = 'AP' AND CODIGO_EMPRESA = 1")
                          .asNumber();
    const std::string t = textos(relatorio.Monta(id, measurer));
    EXPECT_TRUE(tem(t, "Ordem de Compra " + std::to_string(static_cast<long long>(id))));
    EXPECT_TRUE(tem(t, "Rodovia BR-163 km 487"));
    EXPECT_TRUE(tem(t, "Total Adiantamento"));
    EXPECT_TRUE(tem(t, "26.850,40"));
}

} // namespace
