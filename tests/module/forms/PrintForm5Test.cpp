// The print-parameter form base: the click guard, Enter, and the exports read back (the
// spreadsheet's XML with leading zeros and empty cells, the PDF file), the overwrite question
// and the export dialog.
#include "module/forms/C_Print_Form5.h"
#include "module/forms/U_RelatorioExportar.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/Report.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/ui/Application.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/Unzip.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
namespace rpt = platform::report;
using namespace zepta::forms;

// A print form as the screens derive it: their own handlers bound to the two buttons.
class TelaImpressao : public TF_Print_Form5 {
public:
    explicit TelaImpressao(ui::Component* owner)
        : TF_Print_Form5(owner)
    {
        // The count goes up on entry, before the nested click or the throw, so impressoes tells
        // how often the handler was entered even when it fails.
        B_Imprime->OnClick = [this](ui::Component* s) {
            ++impressoes;
            if (repete)
                B_Imprime->Click(); // a second click while the first runs
            if (falha)
                throw std::runtime_error("impressora desligada");
        };
        B_Visualiza->OnClick = [this](ui::Component*) { ++visualizacoes; };
    }
    int impressoes = 0, visualizacoes = 0;
    bool repete = false, falha = false;
};

class PrintForm5 : public ui::testing::UiFixture {
protected:
    PrintForm5()
    {
        pasta = sys::createTempDirectory("zepta-print-");
        // Errors that leave a handler end up here. A SilentAbort is dropped and the text of other
        // standard exceptions goes into erros, so a test can compare the list with exactly what it
        // expects.
        ui::Application().OnException = [this](ui::Component*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const sys::SilentAbort&) {
            } catch (const std::exception& x) {
                erros.emplace_back(x.what());
            }
        };
        // The fields are declared before CreateDataSet, and their order sets the sheet's columns:
        // CODIGO is A, NOME B, VALOR C, CABECAS D and ABATE E.
        dados.AddFieldDef("CODIGO", db::FieldType::String, 10);
        dados.AddFieldDef("NOME", db::FieldType::String, 30);
        dados.AddFieldDef("VALOR", db::FieldType::Float);
        dados.AddFieldDef("CABECAS", db::FieldType::Integer);
        dados.AddFieldDef("ABATE", db::FieldType::DateTime);
        dados.CreateDataSet();
        // One full row and one with gaps. Under the header they become sheet rows 2 and 3, which
        // is where the cell references in the spreadsheet test come from.
        linha("00123", "03/04", 1234.5, 12, sys::encodeDate(2026, 3, 7));
        linha("079800", "", std::nullopt, std::nullopt, std::nullopt);
        dados.Fields(0).SetDisplayLabel("Código");
    }
    ~PrintForm5() override { std::filesystem::remove_all(pasta); }
    void linha(const char* codigo, const char* nome, std::optional<double> valor, std::optional<int> cabecas,
               std::optional<double> abate)
    {
        dados.Append();
        dados.FieldByName("CODIGO").SetAsString(codigo);
        dados.FieldByName("NOME").SetAsString(nome);
        // An absent optional leaves the field unassigned, so it stays null instead of becoming 0
        // or the zero date. NOME, by contrast, is assigned even when it is an empty string.
        if (valor)
            dados.FieldByName("VALOR").SetAsFloat(*valor);
        if (cabecas)
            dados.FieldByName("CABECAS").SetAsInteger(*cabecas);
        if (abate)
            dados.FieldByName("ABATE").SetAsDateTime(*abate);
        dados.Post();
    }
    std::string pasta;
    std::vector<std::string> erros, abertos;
    db::MemoryDataSet dados;
};

TEST_F(PrintForm5, OGuardaRodaOManipuladorUmaVez)
{
    auto* f = ui::TForm::Create<TelaImpressao>(&ui::Application());
    EXPECT_EQ(f->Caption(), "Relatorio");
    EXPECT_FALSE(f->B_Exportar->Visible());
    EXPECT_FALSE(f->B_Envia->Visible());
    f->repete = true;
    // The handler calls Click on its own button while it is still running. The guard has to drop
    // that inner call, otherwise repete, which stays true, would make the handler call itself
    // without end.
    f->B_Imprime->UserClick();
    EXPECT_EQ(f->impressoes, 1) << "the second click is ignored";
    EXPECT_FALSE(f->BotaoClicado);
    f->falha = true;
    f->repete = false;
    f->B_Imprime->UserClick();
    EXPECT_EQ(f->impressoes, 2);
    EXPECT_FALSE(f->BotaoClicado) << "cleared after the handler raised";
    EXPECT_EQ(erros, std::vector<std::string> {"impressora desligada"});
    f->B_Visualiza->UserClick();
    EXPECT_EQ(f->visualizacoes, 1);
    f->Free();
}

TEST_F(PrintForm5, PlanilhaPorTipoComZerosACEsquerdaECelulasVazias)
{
    auto* f = ui::TForm::Create<TF_Print_Form5>(&ui::Application());
    const std::string arquivo = pasta + "/dados.xlsx";
    // The hook records the path and lives to the end of the test, so the later exports are covered
    // too: the final size of 1 means that only the first call opened a file.
    sys::ScopedOpenFileHook abre([&](const std::string& p) { abertos.push_back(p); });
    driver.Answer(ui::mrYes, "Deseja visualizar a planilha?");
    f->exportar_excel2(dados, arquivo);
    ASSERT_EQ(abertos, std::vector<std::string> {arquivo});
    const auto partes = zepta::test::unzip(sys::readFile(arquivo));
    EXPECT_NE(partes.at("xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
    // Text cells keep their characters in the shared string table. Finding ">00123<" there shows
    // that the code was written as text; as a number it would have become 123.
    const std::string& textos = partes.at("xl/sharedStrings.xml");
    for (const char* t : {"Código", "NOME", "00123", "079800", "03/04"})
        EXPECT_NE(textos.find(std::string(">") + t + "<"), std::string::npos) << t;
    const std::string& celulas = partes.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(celulas.find("<c r=\"C2\"><v>1234.5</v></c>"), std::string::npos) << celulas;
    EXPECT_NE(celulas.find("<c r=\"D2\"><v>12</v></c>"), std::string::npos);
    // Dates are stored as day serials: 1 January 2026 is 46023, 1 March is 59 days later at 46082,
    // and six more days give 46088.
    EXPECT_NE(celulas.find("<v>46088</v>"), std::string::npos); // 07/03/2026
    // An empty value has no cell at all, so even its reference is absent. B3 comes from an empty
    // string, the other three from nulls.
    for (const char* vazia : {"r=\"B3\"", "r=\"C3\"", "r=\"D3\"", "r=\"E3\""})
        EXPECT_EQ(celulas.find(vazia), std::string::npos) << vazia;
    EXPECT_EQ(driver.Messages().back().request.title, ".:: Processo Concluído ::.");

    // The other export: the first columns only, and No to the overwrite question keeps the file.
    const std::string antes = sys::readFile(arquivo);
    driver.Answer(ui::mrNo, "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
    f->exportar_excel(dados, arquivo, 2);
    EXPECT_EQ(sys::readFile(arquivo), antes);
    driver.Answer(ui::mrYes, "Deseja sobrescrever");
    driver.Answer(ui::mrOk, "Relatório exportado com sucesso");
    // The last argument limits the columns, counted from the left: with 2, CODIGO and NOME are
    // written and VALOR, column C, is not.
    f->exportar_excel(dados, arquivo, 2);
    const auto duas = zepta::test::unzip(sys::readFile(arquivo));
    const std::string& c2 = duas.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(c2.find("r=\"B2\""), std::string::npos);
    EXPECT_EQ(c2.find("r=\"C2\""), std::string::npos) << "two columns only";
    EXPECT_NE(duas.at("xl/sharedStrings.xml").find(">079800<"), std::string::npos);

    // A file that cannot be written: the message, nothing opened.
    driver.Answer(ui::mrOk, "Erro ao Gerar Arquivo!");
    f->exportar_excel2(dados, pasta + "/nao/existe.xlsx");
    EXPECT_EQ(abertos.size(), 1u);
    f->Free();
}

TEST_F(PrintForm5, PdfPeloDialogoDeExportacao)
{
    rpt::Report relatorio;
    relatorio.title = "Teste";
    relatorio.detail().height = 12;
    relatorio.detail().addLabel("Ordem de compra", 0, 0, 60, 6);
    auto* f = ui::TForm::Create<TF_Print_Form5>(&ui::Application());
    // The step is registered first and runs while exportar_relatorio is showing the dialog, so
    // what it captures by reference is still alive.
    driver.OnModal("F_RelatorioExportar", [&](ui::TForm& t) {
        auto& d = static_cast<TF_RelatorioExportar&>(t);
        EXPECT_EQ(d.cxComboFormaExportar->Text(), "Excel");
        EXPECT_FALSE(d.b_detalhe->Visible());
        EXPECT_EQ(d.B_Localiza->Caption(), "&Salvar");
        driver.Answer(ui::mrOk, "Não foi informado o caminho para salvar o arquivo.");
        d.B_Localiza->UserClick();
        EXPECT_EQ(d.ActiveControl(), d.caminho);
        d.cxComboFormaExportar->SetItemIndex(1);
        driver.AnswerFile(pasta + "/ordem.pdf");
        d.b_arquivo->UserClick();
        EXPECT_EQ(driver.FileDialogs().back().defaultExt, "pdf");
        driver.Answer(ui::mrOk, "Relatório exportado com sucesso");
        d.B_Localiza->UserClick();
        EXPECT_EQ(d.GetModalResult(), ui::mrNone) << "the dialog stays open";
        // A path without an extension gets ".pdf" added, so "ordem2" becomes ordem2.pdf, while
        // "ordem.pdf" above is kept as it is.
        d.caminho->SetText(pasta + "/ordem2");
        driver.Answer(ui::mrOk, "Relatório exportado com sucesso");
        d.B_Localiza->UserClick();
        d.B_Sair->UserClick();
    });
    f->exportar_relatorio(dados, relatorio, 0);
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    for (const char* nome : {"/ordem.pdf", "/ordem2.pdf"}) {
        ASSERT_TRUE(sys::fileExists(pasta + nome)) << nome;
        // rfind with position 0 can only match at the start, so this tests that the file begins
        // with the PDF signature.
        EXPECT_EQ(sys::readFile(pasta + nome).rfind("%PDF-", 0), 0u) << nome;
    }
    EXPECT_FALSE(sys::fileExists(pasta + "/ordem.pdf.pdf"));
    f->Free();
}

} // namespace
