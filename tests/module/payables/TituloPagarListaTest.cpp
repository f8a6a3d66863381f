// The payable-title list screen on the demo database: the search from the panel's controls (field,
// operator, case, status boxes, company), F9, the grid's colours, the listing through the preview
// and the cheque request of the selected titles.
#include "module/forms/U_Preview.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include "platform/report/Printing.h"

#include "platform/ui/StandardPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
namespace rpt = platform::report;
using platform::db::Value;

// Fixture of the list screen. It stores three titles directly in the database and then works
// through the screen's own controls, reading the result from the dataset behind the grid.
class ListaTitulos : public zepta::test::TituloPagarTeste {
protected:
    // Joins a page's texts so that a failed expectation on the listing can show what was really
    // printed.
    static std::string textos(const rpt::Page& p)
    {
        std::string r;
        for (const std::string& t : p.texts())
            r += t + " | ";
        return r;
    }
    void SetUp() override
    {
        // The base class goes first, since titulo() writes through its database.
        TituloPagarTeste::SetUp();
        // Today is 10/01/2025: 7001 open and overdue, 7002 open and due later, 7003 settled.
        titulo(7001, "NF-10", "05/01/2025", 100, "NULL");
        titulo(7002, "NF-20", "20/01/2025", 200, "NULL");
        titulo(7003, "REC-30", "02/01/2025", 300, "TO_DATE('03/01/2025', 'DD/MM/YYYY')");
    }
    void titulo(double chave, const char* numero, const char* vencimento, double valor, const char* baixa)
    {
        // "baixa" is glued into the statement because it is an SQL expression, either NULL or a
        // TO_DATE call, which a bound value could not carry. The remaining values are bound; ":v"
        // appears twice, so the original and the current due date are equal.
        db().execute(std::string("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                                 " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM,"
                                 " NUMERO_TITULO, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,"
                                 " DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO,"
                                 " MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO, DATA_BAIXA) VALUES (:k, 1, 1, 1001,"
                                 " 10, 'D', :n, '.', TO_DATE('01/01/2025', 'DD/MM/YYYY'), TO_DATE(:v, 'DD/MM/YYYY'),"
                                 " TO_DATE(:v, 'DD/MM/YYYY'), :valor, 1, 'N', 'DEMO', '00', 'P', 0, ") +
                         baixa + ")",
                     {{"k", Value(chave)}, {"n", Value(numero)}, {"v", Value(vencimento)}, {"valor", Value(valor)}});
    }
    void mostra()
    {
        lista().ShowForm();
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_TRUE(titulos().Active());
    }
    std::vector<double> chaves()
    {
        // The keys come in the order of the dataset, so comparing the vector also checks the order
        // of the rows.
        std::vector<double> r;
        for (titulos().First(); !titulos().Eof(); titulos().Next())
            r.push_back(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat());
        // Puts the cursor back on the first row, so reading the keys does not leave the dataset at
        // its end for the steps that follow.
        titulos().First();
        return r;
    }
    void pesquisa(int campoPesquisa, const std::string& operador, const std::string& texto)
    {
        // The field comes first: choosing it refills the operator combo and selects the first
        // entry, which would discard an operator set earlier.
        lista().ComboBox1->UserSelect(campoPesquisa);
        // The operator is looked up by its text in the current list, so it has to be one that the
        // chosen field offers.
        lista().ComboBox2->SetItemIndex(lista().ComboBox2->IndexOf(operador));
        lista().Word_Search->SetText(texto);
        lista().B_Pesquisa->Click();
    }
    void TearDown() override
    {
        // A test may end with the list still on screen, also after a failed ASSERT, so it is
        // hidden before the base class takes its environment down.
        if (lista().Visible())
            lista().SetVisible(false);
        TituloPagarTeste::TearDown();
    }
};

TEST_F(ListaTitulos, MostrarPesquisaOsAbertosEOsOperadoresSeguemOCampo)
{
    mostra();
    EXPECT_EQ(lista().Caption(), "Título a Pagar");
    // "Abertos" alone: the open titles not yet due.
    EXPECT_EQ(chaves(), (std::vector<double> {7002}));
    // The operators are already filled when the screen opens, before any field is chosen by hand.
    EXPECT_EQ(lista().ComboBox2->Items().front(), "Contendo");
    lista().ComboBox1->UserSelect(7);
    EXPECT_EQ(lista().ComboBox2->Items(), (std::vector<std::string> {"=", "<", "<=", ">", ">=", "<>"}));
    // The new list comes with its first operator selected, so a search right after changing the
    // field has a valid one.
    EXPECT_EQ(lista().ComboBox2->ItemIndex(), 0);
    // Going back to a text field has to replace the six comparisons, not add to them: the count is
    // nine again.
    lista().ComboBox1->UserSelect(4);
    EXPECT_EQ(lista().ComboBox2->Items().size(), 9u);
    EXPECT_EQ(lista().ComboBox2->Text(), "Contendo");
}

TEST_F(ListaTitulos, CriteriosDaPesquisa)
{
    mostra();
    // Every status: the three titles.
    lista().CheckBox2->SetChecked(true);
    lista().CheckBox3->SetChecked(true);
    // The expected keys are in the order of the result: 7001, due on 05/01, comes before 7003, due
    // on 02/01, so the rows are not sorted by due date. ">=" with 200 includes 7002, whose value
    // is exactly 200.
    const struct {
        int campo;
        const char* operador;
        const char* texto;
        bool identico;
        std::vector<double> achados;
    } casos[] = {
        {0, "Contendo", "nf", false, {7001, 7002}}, // upper case: NF
        {0, "Contendo", "nf", true, {}}, // identical: no "nf"
        {0, "Iniciado", "REC", false, {7003}},
        {0, "Finalizado", "-20", false, {7002}},
        {7, "<", "10/01/2025", false, {7001, 7003}}, // due before today
        {9, ">=", "200", false, {7002, 7003}},
        {1, "=", "7002", false, {7002}},
    };
    // The SQL check after the loop reads the statement left by the last case, the search by key
    // with "=". That case has to stay last in the table.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.operador) + " " + c.texto);
        (c.identico ? lista().RadioIdentico : lista().RadioMaiuscula)->SetChecked(true);
        pesquisa(c.campo, c.operador, c.texto);
        EXPECT_EQ(chaves(), c.achados);
    }
    // The operator goes into the statement only from the fixed list.
    EXPECT_NE(titulos().SQL().Text().find("AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"), std::string::npos);
}

TEST_F(ListaTitulos, CaixasDeSituacaoPagForEF9)
{
    mostra();
    // UserClick acts as the user does and lets the boxes influence each other. "Liquidados" is
    // checked first so that the click on "PagFor" has something to clear.
    lista().CheckBox2->UserClick();
    lista().CheckBox4->UserClick();
    EXPECT_TRUE(lista().CheckBox1->Checked());
    EXPECT_FALSE(lista().CheckBox2->Checked());
    EXPECT_TRUE(lista().CheckBox3->Checked());
    EXPECT_TRUE(lista().CheckBox4->Checked());
    // "Liquidados" was cleared by "PagFor", so this click checks it again and clears "PagFor" in
    // turn. All three status boxes are now checked, and unchecking the first and third leaves the
    // settled titles alone.
    lista().CheckBox2->UserClick();
    EXPECT_FALSE(lista().CheckBox4->Checked());

    // Only the settled titles, searched with F9 from the search text.
    lista().CheckBox1->SetChecked(false);
    lista().CheckBox3->SetChecked(false);
    lista().Word_Search->SetFocus();
    // The search button is not clicked here: the key alone has to run the search.
    lista().PressKey(ui::VK_F9);
    EXPECT_EQ(chaves(), (std::vector<double> {7003}));
}

TEST_F(ListaTitulos, CoresDaGrade)
{
    // 7002 waits for the bank's return of its electronic payment.
    db().execute("INSERT INTO ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO,"
                 " SEQUENCIAL_TITULO_PAGAR) VALUES (1, 7002)");
    // The list opens after the electronic payment row is stored, so its query already finds it.
    mostra();
    lista().CheckBox2->SetChecked(true);
    lista().CheckBox3->SetChecked(true);
    lista().B_Pesquisa->Click();
    // The row numbers used below rest on this order: row 0 is 7001, row 1 is 7002 and row 2 is
    // 7003. Hence ASSERT: with other rows the colours would say nothing.
    ASSERT_EQ(chaves(), (std::vector<double> {7001, 7002, 7003}));
    // Red for the overdue title, blue for the one due later and the normal text colour for the
    // settled one.
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(0, 3).fontColor, ui::clRed);
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(1, 3).fontColor, ui::clBlue);
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(2, 3).fontColor, ui::clWindowText);
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(1, 10).alignment, ui::Alignment::Center);
    // The "PagFor" column's pictures: Image2 for the title at the bank, Image1 for the others;
    // two pictures of the form's own, both drawn.
    const ui::CellStyle pagfor = lista().DBGrid1->CellStyleAt(1, 10);
    EXPECT_EQ(pagfor.picture, lista().Image2);
    EXPECT_EQ(pagfor.pictureLeft, 14);
    EXPECT_EQ(pagfor.pictureTop, 2);
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(0, 10).picture, lista().Image1);
    EXPECT_EQ(lista().DBGrid1->CellStyleAt(2, 10).picture, lista().Image1);
    EXPECT_FALSE(lista().Image1.data.empty());
    EXPECT_FALSE(lista().Image2.data.empty());
    EXPECT_NE(lista().Image1, lista().Image2);
    // A widened column goes back to its width when the mouse is released on the grid.
    lista().DBGrid1->Columns(10).Width = 160;
    lista().DBGrid1->UserMouseUp(ui::MouseButton::Left, 0, 5, 5);
    EXPECT_EQ(lista().DBGrid1->Columns(10).Width, 40);
    // The neighbouring column gets no picture, even on the row of the title at the bank.
    EXPECT_TRUE(lista().DBGrid1->CellStyleAt(1, 9).picture.Empty());
}

TEST_F(ListaTitulos, ListagemPelaPrevia)
{
    mostra();
    // Every open title.
    lista().CheckBox3->SetChecked(true);
    lista().B_Pesquisa->Click();
    // Set as the handler's last check passes. An ASSERT that fails inside the lambda leaves only
    // the lambda, so the flag shows that the preview was examined to the end.
    bool mostrou = false;
    // Registered before the click on print, because the preview is modal and is handled while that
    // click is still running.
    driver.OnModal("F_Preview", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_Preview&>(f);
        // Guards the access to the first page below.
        ASSERT_GE(p.ppViewer1.pageCount(), 1);
        const auto& pagina = p.ppViewer1.document().pages[0];
        // The total is 100 + 200 = 300,00 for the two open titles. The settled title is also worth
        // 300, so the check that REC-30 is absent is needed to tell the two apart. The box marks
        // repeat the state of the status boxes.
        for (const char* t : {"Listagem de Títulos a Pagar", "[X] Abertos", "[ ] Liquidados", "[X] Vencidos", "<Todas>",
                              "NF-10", "NF-20", "Vr. Atualizado", "Total", "300,00", "Usuário: DEMO"})
            EXPECT_TRUE(pagina.hasText(t)) << t << "\n" << textos(pagina);
        EXPECT_FALSE(pagina.hasText("REC-30"));
        mostrou = true;
        // Closing the preview is what lets the click on print return.
        p.B_Sair->UserClick();
    });
    lista().B_Print->Click();
    driver.VerifyAllUsed();
    EXPECT_TRUE(mostrou);
    // Printing the listing leaves the screen's dataset open.
    EXPECT_TRUE(titulos().Active());
}

TEST_F(ListaTitulos, SolicitacaoDeChequeSoDosSelecionadosEDepoisDeImpressa)
{
    // The queue keeps the print jobs in memory, so the test can count them. It is declared before
    // the scoped object that uses it and so outlives it.
    rpt::MemoryPrintQueue fila({"Laser"}, "Laser");
    rpt::ScopedPrintQueue usa(fila);
    mostra();
    // Sums the keys instead of counting rows, so the result names the marked title: 7002 means
    // that one and no other. NVL turns the sum over no rows into 0.
    const auto pedidos = [&] {
        return db()
            .queryValue("SELECT NVL(SUM(SEQUENCIAL_TITULO_PAGAR), 0) FROM ZEPTA_FIN.TITULO_PAGAR"
                        " WHERE PEDIDO_CHEQUE = 1")
            .asNumber();
    };
    // No row selected: nothing printed, nothing marked.
    driver.AnswerPrint(true);
    lista().b_solicitacao->Click();
    EXPECT_TRUE(fila.sent.empty());
    EXPECT_EQ(pedidos(), 0);
    // The printer dialog cancelled: nothing either.
    ASSERT_EQ(chaves(), (std::vector<double> {7002}));
    // The default search shows 7002 alone, so row 0 is that title. The selection made here is not
    // repeated: it has to survive the cancelled dialog and serve the later clicks as well.
    lista().DBGrid1->UserClickCell(0, 1, ui::ssCtrl);
    driver.AnswerPrint(false);
    lista().b_solicitacao->Click();
    EXPECT_TRUE(fila.sent.empty());
    // The second title selected: printed, then marked.
    driver.AnswerPrint(true);
    lista().b_solicitacao->Click();
    driver.VerifyAllUsed();
    ASSERT_EQ(fila.sent.size(), 1u);
    EXPECT_EQ(fila.sent[0].pages, 1);
    // The mark is on the selected title and on no other.
    EXPECT_EQ(pedidos(), 7002);
    // A print that fails marks nothing.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 0");
    // A queue without printers takes over from the first one until the end of the test. The mark
    // was reset just before, so a mark found at the end could come only from the failed print.
    rpt::MemoryPrintQueue semImpressora;
    rpt::ScopedPrintQueue usaOutra(semImpressora);
    driver.AnswerPrint(true);
    // The failure reaches the user as the error dialog, which has to be closed for the click to
    // return.
    driver.OnModal("F_Erro", [](ui::TForm& f) { f.Close(); });
    lista().b_solicitacao->Click();
    driver.VerifyAllUsed();
    EXPECT_EQ(pedidos(), 0);
}

} // namespace
