// Slaughter slip layout N of a lot with accents, two species, a weighing without its second half,
// a record without a chamber and an occurrence without a discount: the rows and the lot's
// summary over farm-weight cases, the negotiation per purchase unit, the laid-out pages (column
// titles on the first page only, nothing cut), the PDF read back and the preview.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioN.h"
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

namespace rpt = platform::report;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using zepta::purchase_orders::TF_OrdemCompraDetalheRomaneioAbate;

std::string textosN(const rpt::Page& p)
{
    std::string t;
    for (const auto& s : p.texts())
        t += s + "\n";
    return t;
}
bool temN(const std::string& t, const std::string& s) { return t.find(s) != std::string::npos; }

class RomaneioN : public zepta::test::BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        ui::Application().Reset();
        ui::Application().SetDriver(&driver);
        romaneio = ui::TForm::Create<TF_OrdemCompraDetalheRomaneioAbate>(&ui::Application());
        for (const char* sql : {
                 "INSERT INTO ZEPTA_PEC.PARAMETROS (CODIGO_EMPRESA, AGRUPAR_ITENS_VALOR_UNITARIO, "
                 "FUNRURAL_PESSOA_FISICA) VALUES (1, 1, 1.5)",
                 "INSERT INTO ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, UNIDADE_COMPRA) VALUES (1, 'K')",
                 "INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (1, 'Boi gordo')",
                 "INSERT INTO ZEPTA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (2, 'Vaca gorda')",
                 "INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE)"
                 " VALUES (900, 9001, 'Antônio Vendedor', 'F')",
                 "INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE)"
                 " VALUES (901, 77, 'Carlos Assessor', 'F')",
                 "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, SITUACAO,"
                 " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_ENTIDADE_ACESSOR, ID_ENTIDADE_PROPRIETARIO, DATA_ABATE,"
                 " PESO_MORTO) VALUES (500, 'C', 'PE', 1, 1, 901, 900, TO_DATE('15/12/2026', 'DD/MM/YYYY'), 1)",
                 "INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA,"
                 " SEQUENCIA, NUMERO_LOTE, PESO_FAZENDA, PESO_BALANCAO_BRUTO, PESO_BALANCAO_LIQUIDO)"
                 " VALUES (700, 500, 1, TO_DATE('15/12/2026', 'DD/MM/YYYY'), 3, 12, 1000, 980, 960)",
                 "INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, DESCRICAO)"
                 " VALUES (91, 1, 'Até 16 @')",
                 "INSERT INTO ZEPTA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, ID_ESPECIE_GADO, DESCRICAO)"
                 " VALUES (92, 2, 'Até 14 @')",
                 "INSERT INTO ZEPTA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (91, 'NORMAL')",
                 "INSERT INTO ZEPTA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (92, 'REGULAR')",
                 "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA)"
                 " VALUES (101, 'Câmara fria', 0)",
                 "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA)"
                 " VALUES (102, 'Graxaria', 1)",
                 "INSERT INTO ZEPTA_PEC.IDADE (ID_IDADE, CODIGO_IDADE, DESCRICAO) VALUES (1, '2D', '24 a 36 meses')",
                 "INSERT INTO ZEPTA_PEC.TIPIFICACAO_CARCACA (ID_TIPIFICACAO_CARCACA, DESCRICAO) VALUES (1, 'Inteiro')",
                 "INSERT INTO ZEPTA_PEC.TIPIFICACAO_CARCACA (ID_TIPIFICACAO_CARCACA, DESCRICAO) VALUES (2, 'Fêmea')",
                 "INSERT INTO ZEPTA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO) VALUES (1, 5, 'Câmara 5')",
                 "INSERT INTO ZEPTA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_ALMOXARIFADO,"
                 " DESCRICAO, ID_CAMARA) VALUES (1, 1, 'Trilho 1', 1)",
                 "INSERT INTO ZEPTA_PEC.TIPO_OCORRENCIA_QUALIDADE (ID_TIPO_OCORRENCIA_QUALIDADE, DESCRICAO)"
                 " VALUES (1, 'Hematoma')",
                 "INSERT INTO ZEPTA_PEC.TIPO_OCORRENCIA_QUALIDADE (ID_TIPO_OCORRENCIA_QUALIDADE, DESCRICAO)"
                 " VALUES (2, 'Abscesso')",
                 "INSERT INTO ZEPTA_PEC.OCORRENCIA_QUALIDADE (ID_OCORRENCIA_QUALIDADE, CODIGO,"
                 " ID_TIPO_OCORRENCIA_QUALIDADE, DESCONTO_QUILO) VALUES (1, 'H01', 1, 1)",
                 "INSERT INTO ZEPTA_PEC.OCORRENCIA_QUALIDADE (ID_OCORRENCIA_QUALIDADE, CODIGO,"
                 " ID_TIPO_OCORRENCIA_QUALIDADE, DESCONTO_QUILO) VALUES (2, 'A02', 2, 0)",
                 "INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_FUNDESA_CABECA)"
                 " VALUES (1, 500, 0, 2.5)",
                 // the lot prices: two heads of steers, one cow
                 "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO,"
                 " ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_IDADE, QUANTIDADE, PESO,"
                 " DESCONTO_PESO, PESO_LIQUIDO, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA)"
                 " VALUES (1, 700, 'M', 91, 101, 91, 1, 2, 478, 4.5, 473.5, 20, 1)",
                 "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO,"
                 " ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, QUANTIDADE, PESO,"
                 " DESCONTO_PESO, PESO_LIQUIDO, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA)"
                 " VALUES (2, 700, 'M', 92, 102, 92, 1, 190, 0, 190, 18, 2)",
             })
            db().execute(sql);
        // three animals: a steer, a cow (an occurrence without discount), a steer without its
        // second half, to rendering and without a chamber
        animal(1, 1, 91, 120, "118", 101, 91, "'M'", "1");
        animal(2, 2, 92, 100, "99.5", 101, 92, "'F'", "1");
        animal(3, 1, 91, 130, "NULL", 102, 91, "NULL", "NULL");
        db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA,"
                     " ID_REGISTRO_ABATE, ID_OCORRENCIA_QUALIDADE, DESCONTO_QUILOS) VALUES (1, 1, 1, 4.5)");
        db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA,"
                     " ID_REGISTRO_ABATE, ID_OCORRENCIA_QUALIDADE, DESCONTO_QUILOS) VALUES (2, 2, 2, 0)");
    }
    void TearDown() override
    {
        driver.VerifyAllUsed();
        ui::Application().Reset();
        ui::Application().SetDriver(nullptr);
        BancoTest::TearDown();
    }
    void animal(int n, int especie, int classe, double peso1, const char* peso2, int destino, int qualidade,
                const char* sexo, const char* endereco)
    {
        const std::string id = std::to_string(n);
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                     " ID_QUALIDADE_CARCACA) VALUES (" +
                     id + ", 700, " + std::to_string(especie) + ", " + std::to_string(classe) + ", " + id + ", " +
                     std::to_string(peso1) + ", " + id + ", " + peso2 + ", " + std::to_string(destino) + ", " +
                     std::to_string(qualidade) + ")");
        db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, SEQUENCIA_ABATE,"
                     " ID_ESPECIE, ID_QUALIDADE, ID_TIPIFICACAO, ID_IDADE, ID_TIPIFICACAO_CARCACA, SEXO,"
                     " ID_ENDERECO_ALMOXARIFADO) VALUES (" +
                     id + ", " + id + ", " + id + ", " + std::to_string(especie) + ", " + std::to_string(qualidade) +
                     ", " + std::to_string(destino) + ", 1, " + std::to_string(especie) + ", " + sexo + ", " +
                     endereco + ")");
    }
    std::string campo(const char* nome) { return romaneio->QRelatorio.FieldByName(nome).AsString(); }

    ui::ScriptedDriver driver {[](const std::string& w) { ADD_FAILURE() << w; }};
    rpt::FixedMeasurer measurer;
    TF_OrdemCompraDetalheRomaneioAbate* romaneio = nullptr; // made in SetUp, freed with the application
};

TEST_F(RomaneioN, RowsPerAnimalWithTheLotsHeaderAndSummary)
{
    romaneio->Abre(700);
    auto& q = romaneio->QRelatorio;
    ASSERT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(campo("NOME_FORNECEDOR"), "00009001 - Antônio Vendedor");
    EXPECT_EQ(campo("NOME_ASSESSOR"), "00000077 - Carlos Assessor");
    EXPECT_EQ(campo("SEXO"), "MACHO");
    EXPECT_EQ(campo("IDADE"), "2D - 24 a 36 meses");
    EXPECT_EQ(campo("QUALIDADE"), "91 - NORMAL");
    EXPECT_EQ(campo("TIPIFICACAO"), "Inteiro");
    EXPECT_EQ(campo("CLASSIFICACAO_PESAGEM"), "Até 16 @");
    EXPECT_EQ(campo("DESTINO"), "Câmara fria");
    EXPECT_EQ(campo("OCORRENCIA"), "Sim");
    EXPECT_EQ(campo("CAMARA"), "5 - Câmara 5");
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_CARCACA").AsFloat(), 238);
    q.Next();
    EXPECT_EQ(campo("SEXO"), "FÊMEA");
    EXPECT_EQ(campo("OCORRENCIA"), "Sim") << "an occurrence without a discount still counts";
    q.Next();
    EXPECT_EQ(campo("OCORRENCIA"), "Não");
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_CARCACA").AsFloat(), 130) << "the missing half counts as 0";
    // the lot's values on every row
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_CARCACAS").AsFloat(), 567.5);
    EXPECT_EQ(q.FieldByName("CABECAS").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_GRAXARIA").AsFloat(), 130);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_PROPRIEDADE_LIQUIDO").AsFloat(), 995.5) << "less the occurrences' kg";
    EXPECT_DOUBLE_EQ(q.FieldByName("QUEBRA").AsFloat(), 20);
    EXPECT_EQ(campo("RENDIMENTO_FRIGORIFICO"), "45,57 %") << "437.5 kg not to rendering over 960";
    EXPECT_EQ(campo("RENDIMENTO_PROPRIEDADE"), "57,01 %");
    EXPECT_EQ(campo("PERCENTUAL_QUEBRA"), "2 %");
    EXPECT_DOUBLE_EQ(q.FieldByName("MEDIA_PROPRIEDADE").AsFloat(), 331.83);
    EXPECT_DOUBLE_EQ(q.FieldByName("MEDIA_FRIGORIFICO").AsFloat(), 320);
    EXPECT_DOUBLE_EQ(q.FieldByName("MEDIA_ABATE").AsFloat(), 189.17);
    EXPECT_DOUBLE_EQ(q.FieldByName("MEDIA_QUEBRA").AsFloat(), 6.67);
    // only the occurrence that takes weight off is listed
    ASSERT_EQ(romaneio->Q_Ocorrencias.RecordCount(), 1);
    EXPECT_EQ(romaneio->Q_Ocorrencias.FieldByName("CODIGO").AsString(), "H01");
    EXPECT_EQ(romaneio->Q_Ocorrencias.FieldByName("DESCRICAO").AsString(), "Hematoma");
    EXPECT_EQ(romaneio->Q_ResumoAbate.RecordCount(), 2);

    // the lot's own seller, from the receipt in its corral, with its GTA
    for (const char* sql : {"INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO,"
                            " ID_ENTIDADE_PROPRIETARIO) VALUES (1, 500, 901)",
                            "INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO,"
                            " ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1, 1, 1, 3)",
                            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE,"
                            " NUMERO_CURRAL, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1, 700, 4, 1, 3)",
                            "INSERT INTO ZEPTA_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA)"
                            " VALUES (1, 1, 'MS-123456')"})
        db().execute(sql);
    romaneio->Abre(700);
    EXPECT_EQ(campo("NOME_FORNECEDOR"), "00000077 - Carlos Assessor");
    EXPECT_EQ(campo("GTAS"), "MS-123456");
}

TEST_F(RomaneioN, FarmWeightCasesGiveBreakageAndYields)
{
    struct Caso {
        const char* pesoFazenda;
        double bruto, quebra;
        const char *rendimento, *percentual;
    };
    const Caso casos[] = {
        {"NULL", 0, 0, "0 %", "0 %"},
        {"0", 0, 0, "0 %", "0 %"},
        {"1000", 1000, 20, "57,01 %", "2 %"},
        {"4.5", 4.5, -975.5, "0 %", "-21677,78 %"}, // equal to the lot's discount: no division by 0
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pesoFazenda);
        db().execute(std::string("UPDATE ZEPTA_PEC.LOTE_ABATE SET PESO_FAZENDA = ") + c.pesoFazenda +
                     " WHERE ID_LOTE_ABATE = 700");
        romaneio->Abre(700);
        EXPECT_DOUBLE_EQ(romaneio->QRelatorio.FieldByName("PESO_PROPRIEDADE_BRUTO").AsFloat(), c.bruto);
        EXPECT_DOUBLE_EQ(romaneio->QRelatorio.FieldByName("QUEBRA").AsFloat(), c.quebra);
        EXPECT_EQ(campo("RENDIMENTO_PROPRIEDADE"), c.rendimento);
        EXPECT_EQ(campo("PERCENTUAL_QUEBRA"), c.percentual);
    }
}

TEST_F(RomaneioN, NegotiationPerPurchaseUnit)
{
    romaneio->Abre(700);
    auto& n = romaneio->Q_Negociacao;
    ASSERT_EQ(n.RecordCount(), 2);
    EXPECT_EQ(n.FieldByName("DESCRICAO_NEGOCIACAO").AsString(), "Negociação Peso de Carcaça (Morto)");
    EXPECT_EQ(n.FieldByName("DESCRICAO_ESPECIE").AsString(), "Boi gordo");
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_BRUTO").AsFloat(), 9470) << "per kilogram: 20 x 473.5";
    EXPECT_EQ(n.FieldByName("UNIDADE_COMPRA").AsString(), "K");
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_FUNRURAL").AsFloat(), 142.05);
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_FUNDESA").AsFloat(), 5);
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_LIQUIDO").AsFloat(), 9322.95);
    EXPECT_EQ(n.FieldByName("ALIQUOTA_FUNRURAL").AsString(), "1,50%");
    EXPECT_EQ(n.FieldByName("FUNDESA_CABECA").AsString(), "R$ 2,50");

    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UNIDADE_COMPRA = 'A'");
    romaneio->Abre(700);
    EXPECT_NEAR(n.FieldByName("VALOR_BRUTO").AsFloat(), 9470.0 / 15, 1e-9) << "per arroba";
    EXPECT_EQ(n.FieldByName("UNIDADE_COMPRA").AsString(), "@");
    EXPECT_TRUE(temN(textosN(romaneio->Monta(700, measurer).pages.back()), "Valor (@)"));

    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET AGRUPAR_ITENS_VALOR_UNITARIO = 0");
    romaneio->Abre(700);
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_FALSE(temN(textosN(romaneio->Monta(700, measurer).pages.back()), "Total Bruto"));
}

TEST_F(RomaneioN, PagesShowTheListTheSummaryAndTheSections)
{
    const rpt::Document d = romaneio->Monta(700, measurer);
    ASSERT_GE(d.pageCount(), 1);
    std::string t;
    for (const rpt::Page& p : d.pages)
        t += textosN(p);
    for (const char* s : {"Romaneio Abate",
                          "Data Abate",
                          "15/12/2026",
                          "00009001 - Antônio Vendedor",
                          "Município",
                          "Assessor Pecuário",
                          "NF Produtor",
                          "GTA",
                          "Seq.",
                          "Câmara",
                          "FÊMEA",
                          "MACHO",
                          "2D - 24 a 36 meses",
                          "238,00",
                          "567,50",
                          "Resumo",
                          "Peso Balança",
                          "Rendimento/Quebra",
                          "Cabeças",
                          "1.000,00",
                          "995,50",
                          "331,83",
                          "57,01 %",
                          "45,57 %",
                          "2 %",
                          "Ocorrências Abate",
                          "H01",
                          "Hematoma",
                          "4,50",
                          "Resumo do Abate",
                          "Até 14 @",
                          "663,50",
                          "Negociação Peso de Carcaça (Morto)",
                          "Valor (K)",
                          "1,50%",
                          "R$ 2,50",
                          "12.890,00",
                          "QUORVANT Software",
                          "Pag.:",
                          "Emissão:"})
        EXPECT_TRUE(temN(t, s)) << s;
    EXPECT_FALSE(temN(t, "A02")) << "an occurrence without a discount is not in the section";
    // nothing is cut, with these fonts and with the PDF's
    const auto cairo = rpt::makeCairoMeasurer();
    for (const rpt::TextMeasurer* m : std::initializer_list<const rpt::TextMeasurer*> {&measurer, cairo.get()})
        for (const rpt::Page& p : romaneio->Monta(700, *m).pages)
            for (const rpt::DrawOp& op : p.ops)
                if (auto* o = std::get_if<rpt::TextOp>(&op); o && o->w > 0) {
                    EXPECT_LE(m->width(o->font, o->text), o->w + 1e-6) << o->text;
                }
}

TEST_F(RomaneioN, ColumnTitlesOnTheFirstPageOnly)
{
    for (int i = 4; i <= 150; ++i)
        animal(i, 1, 91, 120, "118", 101, 91, "'M'", "1");
    const rpt::Document d = romaneio->Monta(700, measurer);
    ASSERT_GE(d.pageCount(), 2);
    EXPECT_TRUE(temN(textosN(d.pages[0]), "Sexo"));
    EXPECT_FALSE(temN(textosN(d.pages[1]), "Sexo"));
    EXPECT_TRUE(temN(textosN(d.pages[1]), "MACHO"));
    EXPECT_TRUE(temN(textosN(d.pages[1]), "QUORVANT Software"));
}

TEST_F(RomaneioN, PdfReadsBack)
{
    const fs::path dir = fs::temp_directory_path() / ("romaneio-n-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "romaneio.pdf";
    ASSERT_TRUE(romaneio->ExportaPdf(700, pdf.string()));
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    }
    const fs::path txt = dir / "romaneio.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove_all(dir);
    const std::string t = ss.str();
    for (const char* s : {"Romaneio Abate", "Antônio Vendedor", "FÊMEA", "57,01 %", "Hematoma", "12.890,00"})
        EXPECT_TRUE(temN(t, s)) << s;
}

TEST_F(RomaneioN, PreviewOwnedByTheFormWhichIsReleasedAfterwards)
{
    auto* tela = ui::TForm::Create<ui::TForm>(&ui::Application());
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        EXPECT_EQ(p.Owner()->Name(), "F_OrdemCompraDetalheRomaneioAbate");
        EXPECT_GE(p.ppViewer1.pageCount(), 1);
        p.B_Sair->UserClick();
    });
    zepta::purchase_orders::VisualizaRomaneioLayoutN(tela, 700);
    EXPECT_EQ(zepta::forms::F_Preview, nullptr);
    EXPECT_EQ(tela->ComponentCount(), 0);
}

} // namespace
