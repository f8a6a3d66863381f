// The slip button of the lots tab on the demo lot for layouts G, I, J, K, L and N (the text slips
// through the print dialog, cancelled or without a printer sending nothing), layout G's and I's text
// file written for the settlement e-mail: a weighing without a slaughter record listed last,
// the lot's own seller in the file's header.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/slips/U_OrdemCompraArquivosRomaneio.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/report/Printing.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class DetalheRomaneio : public zepta::test::DetalheTest {
protected:
    TF_OrdemCompraDetalhe* d = nullptr;

    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    double lote() { return db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber(); }
    void abreLotes()
    {
        abre();
        d = static_cast<TF_OrdemCompraDetalhe*>(DetalheDemonstracao(&ui::Application()));
        d->ShowForm();
        d->PageControl2->SetActivePage(d->TabSheet12);
        d->PageControl2Change(d->PageControl2);
    }
    // Two weighings of the lot; only the second has a slaughter record.
    void pesagens()
    {
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                     " ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO_PESO) VALUES"
                     " (1, :l, 1, 1, 1, 120, 2, 118, 101, 1, 2)",
                     {{"l", db::Value(lote())}});
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                     " ID_QUALIDADE_CARCACA) VALUES (2, :l, 1, 1, 3, 100.5, 4, 99.5, 101, 1)",
                     {{"l", db::Value(lote())}});
    }
    // The lot's slip as the text-file writer of the layout writes it (empty without a writer).
    std::string arquivoDoLayout(LayoutRomaneio com)
    {
        const auto escritor = ArquivoRomaneioDoLayout(com);
        EXPECT_TRUE(escritor);
        if (!escritor)
            return {};
        const std::string arquivo = (std::filesystem::path(folder()) / "romaneio.txt").string();
        escritor(lote(), arquivo);
        std::ifstream in(arquivo, std::ios::binary);
        std::stringstream texto;
        texto << in.rdbuf();
        return texto.str();
    }
    void layout(const char* valor)
    {
        db().execute(std::string("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = '") + valor + "'");
    }
};

TEST_F(DetalheRomaneio, LayoutsIJKAndLPrintFromTheButtonThroughThePrintDialog)
{
    abreLotes();
    platform::report::MemoryPrintQueue fila({"Laser", "Matricial"}, "Laser");
    platform::report::ScopedPrintQueue usa(fila);
    pesagens();

    // layout I lists only recorded weighings: none yet
    layout("layout_i");
    driver.Answer(ui::mrOk, "Não há dados para impressão do relatório!");
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    EXPECT_TRUE(fila.sent.empty());
    EXPECT_TRUE(driver.PrintDialogs().empty());

    db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, SEQUENCIA_ABATE)"
                 " VALUES (1, 2, 7)");
    // the dialog offers the system's printers with the default proposed; the slip goes raw to
    // the printer and copies chosen
    driver.AnswerPrint(true, [](ui::PrintDialogRequest& r) {
        r.printer = "Matricial";
        r.copies = 2;
    });
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    ASSERT_EQ(driver.PrintDialogs().size(), 1u);
    EXPECT_EQ(driver.PrintDialogs()[0].printers, (std::vector<std::string> {"Laser", "Matricial"}));
    EXPECT_EQ(driver.PrintDialogs()[0].printer, "Laser");
    EXPECT_EQ(driver.PrintDialogs()[0].maxPage, 0) << "a text slip offers no page range";
    ASSERT_EQ(fila.sent.size(), 1u);
    EXPECT_EQ(fila.sent[0].job.printer, "Matricial");
    EXPECT_EQ(fila.sent[0].job.copies, 2);
    EXPECT_TRUE(fila.sent[0].job.raw);
    EXPECT_NE(fila.sent[0].bytes.find("ROMANEIO DE ABATE"), std::string::npos);

    layout("LAYOUT_J");
    driver.AnswerPrint(true);
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    ASSERT_EQ(fila.sent.size(), 2u);
    EXPECT_EQ(fila.sent[1].job.printer, "Laser");
    EXPECT_EQ(fila.sent[1].job.copies, 1);
    const std::string& j = fila.sent[1].bytes;
    const size_t gravado = j.find("007 ");
    const size_t semRegistro = j.find("000 ");
    ASSERT_NE(gravado, std::string::npos);
    ASSERT_NE(semRegistro, std::string::npos);
    EXPECT_LT(gravado, semRegistro) << "a weighing without a slaughter record comes last";
    EXPECT_NE(j.find("233,24"), std::string::npos) << "the discounted weight";

    layout("LAYOUT_K");
    driver.AnswerPrint(true);
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    ASSERT_EQ(fila.sent.size(), 3u);
    EXPECT_EQ(fila.sent[2].bytes.find("SEQUENCIA:"), std::string::npos);
    EXPECT_NE(fila.sent[2].bytes.find("PECUARISTA:"), std::string::npos);

    layout("LAYOUT_L");
    driver.AnswerPrint(true);
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    ASSERT_EQ(fila.sent.size(), 4u);
    EXPECT_NE(fila.sent[3].bytes.find("Total(KG)"), std::string::npos);
    EXPECT_NE(fila.sent[3].bytes.find("15,87 @"), std::string::npos) << "238 kg in arrobas";

    // cancelled, every text-printer layout sends nothing
    for (const char* valor : {"", "LAYOUT_K", "LAYOUT_L", "LAYOUT_G", "LAYOUT_I", "LAYOUT_J"}) {
        SCOPED_TRACE(valor);
        layout(valor);
        driver.AnswerPrint(false);
        ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(fila.sent.size(), 4u);
    }

    // no printer configured: the message, no dialog and nothing sent
    fila.names.clear();
    fila.fallback.clear();
    const size_t dialogos = driver.PrintDialogs().size();
    for (const char* valor : {"", "LAYOUT_G", "LAYOUT_J"}) {
        SCOPED_TRACE(valor);
        layout(valor);
        driver.Answer(ui::mrOk, "Nenhuma impressora está configurada neste computador.");
        ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
        driver.VerifyAllUsed();
    }
    EXPECT_EQ(driver.PrintDialogs().size(), dialogos);
    EXPECT_EQ(fila.sent.size(), 4u);
}

TEST_F(DetalheRomaneio, LayoutGPrintsALotNotYetStartedAndWritesItsTextFile)
{
    abreLotes();
    platform::report::MemoryPrintQueue fila({"Matricial"}, "Matricial");
    platform::report::ScopedPrintQueue usa(fila);
    pesagens();
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_INICIO = NULL, DATA_FIM = NULL WHERE ID_LOTE_ABATE = :l",
                 {{"l", db::Value(lote())}});
    layout("layout_g");
    driver.AnswerPrint(true);
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    ASSERT_EQ(fila.sent.size(), 1u);
    const std::string& g = fila.sent[0].bytes;
    EXPECT_NE(g.find("RELATORIO DE PESAGENS"), std::string::npos);
    EXPECT_NE(g.find("INICIO.:"), std::string::npos) << "blank start time, no error";
    EXPECT_EQ(g.find("TERMINO:"), std::string::npos);
    EXPECT_NE(g.find("0002,0"), std::string::npos) << "the count of the printed summary";

    const std::string s = arquivoDoLayout(LayoutRomaneio::G);
    EXPECT_NE(s.find("RELATORIO DE PESAGENS\r\n"), std::string::npos);
    EXPECT_NE(s.find("TOTAL GERAL:            0002 "), std::string::npos) << s;
}

TEST_F(DetalheRomaneio, LayoutNPreviewsTheSlaughterSlipAndReleasesItsForm)
{
    abreLotes();
    pesagens();
    layout("LAYOUT_N");
    const int antes = d->ComponentCount();
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        EXPECT_EQ(p.Owner()->Name(), "F_OrdemCompraDetalheRomaneioAbate");
        EXPECT_GE(p.ppViewer1.pageCount(), 1);
        p.B_Sair->UserClick();
    });
    ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
    EXPECT_EQ(d->ComponentCount(), antes) << "the slip's form is released";
}

TEST_F(DetalheRomaneio, LayoutITextFileNamesTheLotItIsWrittenFor)
{
    abreLotes();
    pesagens();
    const std::string s = arquivoDoLayout(LayoutRomaneio::I);
    EXPECT_NE(s.find("ROMANEIO DE ABATE\r\n"), std::string::npos) << "CR LF lines";
    const std::string pecuarista =
        db().queryValue("SELECT NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE), E.NOME)"
                        "  FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_VEN.ENTIDADE E"
                        " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                        "   AND E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO AND L.ID_LOTE_ABATE = :l",
                        {{"l", db::Value(lote())}})
            .asText();
    ASSERT_FALSE(pecuarista.empty());
    EXPECT_NE(s.find("PECUARISTA: " + pecuarista.substr(0, 20)), std::string::npos);
    EXPECT_NE(s.find("000 "), std::string::npos) << "the text file lists every weighing";
}

} // namespace
