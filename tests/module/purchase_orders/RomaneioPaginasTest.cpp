// The slaughter slips of layouts H and M on the demo lot: their rows and totals, layout H's
// summary with half heads per side, both written as PDF and read back, nothing cut, and the
// slip button previewing them or refusing a lot without weighings.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioHM.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Render.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"
#include "tests/module/purchase_orders/PdfLido.h"

#include <gtest/gtest.h>

#include <map>

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace romaneio_paginas_test {

bool contem(const std::string& t, const std::string& s) { return t.find(s) != std::string::npos; }

// Joins the texts of the pages, one per line, so a previewed slip can be searched with contem
// straight from its drawing operations, without writing a PDF or needing pdftotext.
std::string textosDocumento(const rpt::Document& d)
{
    std::string t;
    for (const auto& p : d.pages)
        for (const auto& s : p.texts())
            t += s + "\n";
    return t;
}

class RomaneioPaginas : public zepta::test::DetalheTest {
protected:
    // The base step runs first and the demo calendar script is loaded after it, before the
    // synchronisation that gives this hook its name.
    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
    }
    void SetUp() override
    {
        DetalheTest::SetUp();
        // The tests share this lot, the one with the lowest id. The extra typing 103 inserted next
        // has CONDENACAO set to 1; layout M's second case hangs its condemned carcass on it.
        lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        db().execute("INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, SIGLA, DESCONTO,"
                     " GRAXARIA, CONDENACAO, ATIVO) VALUES (103, 'CONDENADO', 'CD', 0, 1, 1, 1)");
    }
    // Two carcasses of 238 and 200 kg; the first one's side B typed "CONSERVA".
    void pesagens()
    {
        // Side A sums to 120 + 100.5 = 220.5 and side B to 118 + 99.5 = 217.5, so the lot weighs
        // 438 kg, 219 a head. The expected figures in these tests derive from these four weights,
        // and changing one means recalculating them all.
        pesagem(1, 1, 120, 2, 118, 101, "102");
        pesagem(2, 3, 100.5, 4, 99.5, 101, "NULL");
    }
    // The typing of side B is spliced into the statement as SQL text, so a caller can pass "NULL"
    // for a side without its own typing; the other values are bound. The id is the caller's and
    // must be new to the table.
    void pesagem(int id, int c1, double p1, int c2, double p2, int tipificacao, const char* tipificacaoB)
    {
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO,"
                     " ID_TIPIFICACAO_GADO_B, ID_QUALIDADE_CARCACA) VALUES (:id, :l, 1, 1, :c1, :p1, :c2, :p2, :t, " +
                         std::string(tipificacaoB) + ", 1)",
                     {{"id", db::Value(id)},
                      {"l", db::Value(lote)},
                      {"c1", db::Value(c1)},
                      {"p1", db::Value(p1)},
                      {"c2", db::Value(c2)},
                      {"p2", db::Value(p2)},
                      {"t", db::Value(tipificacao)}});
    }
    // Stores the value exactly as given, upper or lower case, since the slip button is tried with
    // both spellings.
    void layout(const char* valor)
    {
        db().execute(std::string("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = '") + valor + "'");
    }
    std::string pdfLido(rpt::Report& r) { return zepta::test::TextoDoPdf(r); }
    // Every text drawn in a box fits in it, with the fixed fonts and with the PDF's.
    template <class R> void nadaCortado(R& romaneio)
    {
        // The Cairo measurer is owned here and lent to the loop below as a raw pointer, so it has
        // to outlive both rounds. The slip is laid out again for each measurer, because box
        // fitting depends on the font widths used.
        const auto cairo = rpt::makeCairoMeasurer();
        for (const rpt::TextMeasurer* m : std::initializer_list<const rpt::TextMeasurer*> {&measurer, cairo.get()})
            for (const rpt::Page& p : romaneio.Monta(*m).pages)
                for (const rpt::DrawOp& op : p.ops)
                    if (auto* o = std::get_if<rpt::TextOp>(&op); o && o->w > 0) {
                        // The small tolerance absorbs floating-point rounding when a text fills
                        // its box exactly. Texts with no box width are filtered out above, as they
                        // have nothing to be compared with.
                        EXPECT_LE(m->width(o->font, o->text), o->w + 1e-6) << o->text;
                    }
    }
    rpt::FixedMeasurer measurer;
    double lote = 0;
};

TEST_F(RomaneioPaginas, LayoutHPrintsBothSidesTheirTotalsAndTheSummaries)
{
    pesagens();
    TRomaneioAbateH h;
    ASSERT_TRUE(h.AbreLote(lote));
    db::Query& q = h.Q_RomaneioAbate;
    EXPECT_EQ(q.FieldByName("QUANTIDADE_CABECA").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_TOTAL1").AsFloat(), 220.5);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_TOTAL2").AsFloat(), 217.5);
    EXPECT_DOUBLE_EQ(q.FieldByName("TOTAL_GERAL").AsFloat(), 438);
    q.Last();
    EXPECT_EQ(q.FieldByName("NUMERO_CARCACA").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("SEQBANDA1").AsString(), " 0003") << "a sign position, then four digits";
    EXPECT_EQ(q.FieldByName("SEQBANDA2").AsString(), " 0004");
    EXPECT_EQ(q.FieldByName("ESPÉCIE").AsString().size(), 20u) << "padded to 20";
    // Last moved the cursor to the second carcass for the checks above; it goes back to the first
    // row before the slip is laid out.
    q.First();
    nadaCortado(h);
    const std::string t = pdfLido(h.rbRelatorioRomaneioAbate);
    if (t.empty())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    for (const char* texto : {"Romaneio de Abate", "Pecuarista:", "Banda Um", "Banda Dois", "0001", "0004", "120,00",
                              "99,50", "TOTAL", "220,50", "217,50", "438,00", "Classificação Kg",
                              "Quantidade de Animais", "219,00", "Usuário: ", "QUORVANT Software"})
        EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
}

TEST_F(RomaneioPaginas, LayoutHSummaryCountsHalfHeadsPerTypingWhenSidesAreGradedApart)
{
    pesagens();
    struct Caso {
        int banda;
        std::map<std::string, std::pair<double, double>> porTipificacao; // heads, kg
    };
    // With the parameter at 0 both carcasses count whole under side A's typing. With 1 each side
    // is half a head: CONSERVA gets side B of the first, 0.5 and 118 kg, and TRÊS DENTES the rest,
    // 1.5 heads and 120 + 100.5 + 99.5 = 320 kg.
    const Caso casos[] = {
        {0, {{"TRÊS DENTES", {2, 438}}}},
        {1, {{"TRÊS DENTES", {1.5, 320}}, {"CONSERVA", {0.5, 118}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banda);
        // The parameter is written before AbreLote, and a new slip is created in each round, so
        // its queries are opened under the value being tried.
        db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = :b WHERE CODIGO_EMPRESA = 1",
                     {{"b", db::Value(c.banda)}});
        TRomaneioAbateH h;
        ASSERT_TRUE(h.AbreLote(lote));
        std::map<std::string, std::pair<double, double>> obtido;
        for (db::Query& r = h.Q_ResumoRomaneioAbate; !r.Eof(); r.Next()) {
            // A typing seen for the first time starts at zero heads and zero kg, and further rows
            // of the same typing add up, so the check does not depend on how many rows the summary
            // splits it into.
            auto& [cabecas, kg] = obtido[r.FieldByName("TIPIFICACAO").AsString()];
            cabecas += r.FieldByName("QUANTIDADE").AsFloat();
            kg += r.FieldByName("PESO").AsFloat();
        }
        // Exact comparison works here because the halves and these weights have exact binary
        // forms.
        EXPECT_EQ(obtido, c.porTipificacao);
        h.Q_ResumoRomaneioAbate.First();
        EXPECT_DOUBLE_EQ(h.Q_ResumoRomaneioAbate.FieldByName("QTD_TOTAL").AsFloat(), 2);
        EXPECT_DOUBLE_EQ(h.Q_ResumoRomaneioAbate2.FieldByName("QUANTIDADE").AsFloat(), 2) << "whole carcasses";
        EXPECT_DOUBLE_EQ(h.Q_ResumoRomaneioAbate2.FieldByName("MEDIA").AsFloat(), 219);
    }
}

TEST_F(RomaneioPaginas, LayoutMPrintsTheLotPerSpeciesWithArrobasAndTheCondemnedTotals)
{
    pesagens();
    struct Caso {
        const char* nome;
        bool condenado;
        std::vector<const char*> textos;
    };
    // An arroba is 15 kg: 438 / 15 = 29,200 for the lot and 14,600 a head. The condemned carcass
    // adds 75 + 75 = 150 kg, which makes 588 kg and 39,200 arrobas.
    const Caso casos[] = {
        {"no condemned carcass", false, {"Total Condenados:", "0,0", "438,00", "29,200", "14,600", "219,00"}},
        {"one condemned carcass", true, {"Total Condenados:", "1,0", "150,00", "588,00", "39,200"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The third carcass stays in the database for the rest of the test, so the case without
        // condemned carcasses has to come first. It also counts in the head quantity checked
        // below, which goes from 2 to 3.
        if (c.condenado)
            pesagem(3, 5, 75, 6, 75, 103, "NULL");
        TRomaneioAbateM m;
        ASSERT_TRUE(m.Abre(lote));
        EXPECT_EQ(m.Q_Condenados.IsEmpty(), !c.condenado);
        EXPECT_EQ(m.Q_LayoutM.FieldByName("PRIMEIRA_CABECA").AsInteger(), 1);
        EXPECT_EQ(m.Q_LayoutM.FieldByName("QUANTIDADE_CABECA").AsString(), c.condenado ? " 0003.0" : " 0002.0");
        nadaCortado(m);
        const std::string t = pdfLido(m.ppLayout_M);
        if (t.empty())
            GTEST_SKIP() << "pdftotext not installed: texts not read back";
        for (const char* texto : c.textos)
            EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
        for (const char* texto : {"Romaneio de Abate", "Peso Liquído", "Qtd. de Animais:", "Classificação",
                                  "Tipificação", "Qualidade", "Total Geral:", "Total Romaneio", "Nome Usuário:"})
            EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
    }
}

TEST_F(RomaneioPaginas, TheSlipButtonPreviewsLayoutsHAndMAndRefusesALotWithoutWeighings)
{
    abre();
    const double ordem =
        db().queryValue("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                        {{"l", db::Value(lote)}})
            .asNumber();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(ordem)));
    auto* d = mostra();
    d->PageControl2->SetActivePage(d->TabSheet12);
    // The page's change handler is called explicitly after the page is set, before the lot is
    // looked up in the tab's query.
    d->PageControl2Change(d->PageControl2);
    ASSERT_TRUE(ConsultasDe(d->Lotes).Q_LoteAbate.Locate("ID_LOTE_ABATE", db::Variant(lote)));
    for (const char* valor : {"layout_h", "LAYOUT_M"}) {
        SCOPED_TRACE(valor);
        layout(valor);
        // Clearing the weighings gives the refusal its condition and, in the second round, also
        // removes the ones pesagens inserted in the first, whose ids 1 and 2 are about to be used
        // again.
        db().execute("DELETE FROM ZEPTA_PEC.CARCACA_PESAGEM");
        // The answer is queued before the click, and VerifyAllUsed then proves that the message
        // was really shown.
        driver.Answer(ui::mrOk, "Não há dados para impressão do relatório!");
        ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(zepta::forms::F_Preview, nullptr);

        pesagens();
        std::string t;
        // The handler runs while the preview is open. The texts are copied out there because the
        // form is gone once the click returns, and the exit button is pressed to end the modal
        // loop.
        driver.OnModal("F_Preview", [&](ui::TForm& f) {
            auto& p = static_cast<zepta::forms::TF_Preview&>(f);
            EXPECT_EQ(p.Owner(), d);
            t = textosDocumento(p.ppViewer1.document());
            p.B_Sair->UserClick();
        });
        ControlesDe(PartesDe(d->Lotes).Romaneio).SpeedButton3->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(zepta::forms::F_Preview, nullptr) << "released after the preview";
        EXPECT_TRUE(contem(t, "Romaneio de Abate")) << t;
        EXPECT_TRUE(contem(t, "438,00")) << t;
    }
}

} // namespace romaneio_paginas_test
