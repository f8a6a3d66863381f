// The title detail's other tabs on the demo database: the favoured party chosen among the
// supplier's accounts, and the modality buttons opening the modality screen through the detail's
// named places, a new title stored first.
#include "module/forms/U_PesquisaGlobal5.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::TF_Titulo_Pagar_Detalhe;

class TituloAbas : public zepta::test::TituloPagarTeste {
protected:
    // The detail is closed before the base teardown runs, so nothing of the form is still open
    // when the fixture it was built on goes away.
    void TearDown() override
    {
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    // This two-argument form hides the base method of the same name, so the call inside has to be
    // qualified. It fixes DBEdit1 as the control passed for leaving the field, and the result
    // tells whether the typed value was accepted: true for 1001 and false for 1002 in the test
    // below.
    bool digitaESai(ui::TCustomEdit* edit, const std::string& texto)
    {
        return TituloPagarTeste::digitaESai(edit, texto, detalhe().Partes.DBEdit1);
    }
};

// Code 1001 is accepted first and fills the party's fields, so the refusal of 1002 afterwards has
// something to empty. With the fields blank from the start, the null checks at the end would prove
// nothing.
TEST_F(TituloAbas, FavorecidoSoEntreAsContasDoFornecedor)
{
    novoTitulo();
    detalhe().PageControl1->SetActivePage(detalhe().Favorecido.TS_Favorecido);
    EXPECT_TRUE(digitaESai(detalhe().Favorecido.DBEdit_Favorecido, "1001"));
    EXPECT_EQ(campo("RAZAO_FAVORECIDO").AsString(), "João da Silva Pecuária");
    EXPECT_EQ(campo("CONTA_CORRENTE_FAV").AsString(), "98765-0");
    EXPECT_EQ(campo("CODIGO_AGENCIA_FAV").AsString(), "1234-5");
    // The agency is kept in two forms: with "1234-5" in CODIGO_AGENCIA_FAV, this field holds only
    // "1234", the part before the hyphen.
    EXPECT_EQ(campo("AGENCIA_FAVORECIDO_CCE").AsString(), "1234");
    EXPECT_EQ(detalhe().Favorecido.Label_CnpjFavorecido->Caption(), "CPF");

    // Another supplier, not favoured by any account of this one: refused and emptied.
    driver.Answer(ui::mrOk, "Favorecido inválido, ou não ativo no Sistema!");
    // The answer to the message has to be queued before the typing, because the message comes up
    // while the field is being left, inside this call.
    EXPECT_FALSE(digitaESai(detalhe().Favorecido.DBEdit_Favorecido, "1002"));
    driver.VerifyAllUsed();
    for (const char* c :
         {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
        EXPECT_TRUE(campo(c).IsNull()) << c;
}

TEST_F(TituloAbas, PesquisaDeFavorecidoPedeOFornecedorEOfereceSoOsDeSuasContas)
{
    novoTitulo();
    detalhe().PageControl1->SetActivePage(detalhe().Favorecido.TS_Favorecido);
    // Filled by the handler below, which captures it by reference, and compared once the search
    // screen has closed.
    std::vector<double> oferecidos;
    // The search screen is modal, so its handler is registered before the key press that opens it
    // and runs before that key press returns.
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
        // The cast is unchecked. It is right only as long as the form name given to OnModal
        // belongs to this class.
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
            oferecidos.push_back(p.Query.FieldByName("Código").AsFloat());
        // The loop has moved the cursor through the rows. With the single expected row, the party
        // confirmed here is still 1001, which the name checked below confirms.
        p.B_OK->UserClick();
    });
    // The key goes to the focused control, so the field must have the focus before F3 is pressed.
    detalhe().Favorecido.DBEdit_Favorecido->SetFocus();
    detalhe().PressKey(ui::VK_F3);
    driver.VerifyAllUsed();
    EXPECT_EQ(oferecidos, (std::vector<double> {1001}));
    EXPECT_EQ(campo("RAZAO_FAVORECIDO").AsString(), "João da Silva Pecuária");

    // Without a supplier there are no accounts to search in, so the button gives the message
    // instead of opening the search. This also covers the button as a second way in beside F3.
    campo("CODIGO_FORNECEDOR").Clear();
    driver.Answer(ui::mrOk, "Informe o Fornecedor!");
    detalhe().Favorecido.B_Favorecido->UserClick();
    driver.VerifyAllUsed();
}

TEST_F(TituloAbas, BotoesDeModalidadeGravamOTituloNovoEAbremATelaNumaLinhaNova)
{
    novoTitulo();
    // The new title has its key while it is still being inserted. It is read here so the database
    // can be asked for the same row after the click.
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    std::vector<db::DataSetState> abertos;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm& f) {
        // The state is taken while the modality screen is open and checked after the click has
        // returned.
        abertos.push_back(detalhe().Modalidades.Linhas().Q_Titulo_Modalidade.State());
        f.SetModalResult(ui::mrCancel);
    });
    // Answering No does not keep the title out of the database: the query further down still finds
    // its value of 1000.
    driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
    detalhe().PageControl1->SetActivePage(detalhe().Modalidades.TS_Modalidade);
    EXPECT_EQ(titulos().State(), db::DataSetState::Insert) << "showing a new title stores nothing";
    ASSERT_TRUE(detalhe().Modalidades.B_AdicionaModalidade->Enabled());
    detalhe().Modalidades.B_AdicionaModalidade->UserClick();
    // The value is asked of the table and not of the form's dataset, so a title that is only
    // pending on the screen would not pass.
    EXPECT_EQ(db().queryValue("SELECT VALOR FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asNumber(),
              1000)
        << "the title is stored before its first modality";
    // Comparing the whole vector checks two things at once: the screen opened exactly once, and
    // its row was in Insert.
    EXPECT_EQ(abertos, (std::vector<db::DataSetState> {db::DataSetState::Insert})) << "the screen on a new row";
    EXPECT_EQ(titulos().State(), db::DataSetState::Edit);
    // No row yet: altering and deleting open nothing.
    detalhe().Modalidades.B_ModificaModalidade->UserClick();
    detalhe().Modalidades.B_ExcluiModalidade->UserClick();
    // The count is still the one opening made by the add button.
    EXPECT_EQ(abertos.size(), 1u);
    EXPECT_EQ(titulos().State(), db::DataSetState::Edit);
}

// Same path as the test above, but here the click must not throw and the question about altered
// data must really have been asked, which VerifyAllUsed checks.
TEST_F(TituloAbas, PrimeiraModalidadeDeUmTituloNovoAbreATela)
{
    novoTitulo();
    detalhe().PageControl1->SetActivePage(detalhe().Modalidades.TS_Modalidade);
    bool abriu = false;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm& f) {
        abriu = true;
        f.SetModalResult(ui::mrCancel);
    });
    driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
    EXPECT_NO_THROW(detalhe().Modalidades.B_AdicionaModalidade->UserClick());
    driver.VerifyAllUsed();
    EXPECT_TRUE(abriu) << "the modality screen opens over the title just stored";
}

// The cost rows' menu item "Adiciona" presses the tab's button: while the button is enabled it
// adds, here as a user without the distribution right, so refused; while the button is disabled
// nothing happens, not even the refusal.
TEST_F(TituloAbas, ItemDeMenuAdicionaCustoSegueOBotaoDaAba)
{
    // Each pass starts from a new title and closes the detail at its end, so the second pass does
    // not inherit the button state set by the first.
    for (const bool botao : {false, true}) {
        SCOPED_TRACE(botao ? "button enabled" : "button disabled");
        novoTitulo();
        detalhe().PageControl1->SetActivePage(detalhe().Custos.TS_Custo);
        // An answer is queued only for the enabled pass, since the disabled one must show no
        // message.
        if (botao)
            driver.Answer(ui::mrOk, "Usuário não possui permissão para adicionar a Distribuição Financeira !");
        // Set after the tab is shown, so this is the last value given to the button before the
        // menu item is clicked.
        detalhe().Custos.B_AdicionaCusto->SetEnabled(botao);
        // The menu item is enabled in both passes, so the difference in outcome comes from the
        // button alone.
        ASSERT_TRUE(detalhe().Adiciona1->Enabled());
        detalhe().Adiciona1->UserClick();
        driver.VerifyAllUsed();
        fechaDetalhe();
    }
}

TEST_F(TituloAbas, AdiantamentosUsadosECancelamentosDoTitulo)
{
    const double chave = novaChave();
    // One title of origin D and two of origin A, which serve as the advances used to pay it. The
    // keys follow each other from chave.
    for (const auto& [k, origem, valor] : {std::tuple {chave, "D", 1000}, {chave + 1, "A", 300}, {chave + 2, "A", 500}})
        tituloGravado(k, origem, valor);
    // The first value is the advance and the second the title it pays. The insert names no
    // columns, so this order must match the table's.
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES (:a, :k, 300)",
                 {{"a", Value(chave + 1)}, {"k", Value(chave)}});
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES (:a, :k, 200.5)",
                 {{"a", Value(chave + 2)}, {"k", Value(chave)}});
    // Another title's rows stay out.
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES (:a, :k, 99)",
                 {{"a", Value(chave + 2)}, {"k", Value(chave + 1)}});
    // The older date is inserted first, so the order of insertion cannot pass for the newest-first
    // order checked below.
    for (const char* d : {"01/01/2025", "03/01/2025"})
        db().execute("INSERT INTO ZEPTA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA VALUES ('P', :k, TO_DATE(:d, 'DD/MM/YYYY'),"
                     " TO_DATE(:d, 'DD/MM/YYYY'), 'DEMO', 1000)",
                     {{"k", Value(chave)}, {"d", Value(d)}});
    // An R row for the same key, which must stay out: the count expected below is 2, not 3.
    db().execute("INSERT INTO ZEPTA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA VALUES ('R', :k, SYSDATE, SYSDATE, 'DEMO', 5)",
                 {{"k", Value(chave)}});
    db().execute(
        "INSERT INTO ZEPTA_FIN.HISTORICO_CANCELAMENTO_PAGFOR VALUES (:k, 77, SYSDATE, 'Crédito Conta Corrente',"
        " 'R', NULL, 'DEMO', SYSDATE)",
        {{"k", Value(chave)}});
    // The detail is opened only after all the rows are in place, so its queries find them.
    abreTitulo(chave);
    auto& d = detalhe();
    EXPECT_EQ(d.Historicos.Q_TitulosAdiantamento.RecordCount(), 2);
    // 300 + 200.5 = 500.5, shown with two decimals and a decimal comma. The 99 belongs to title
    // chave + 1; counted in, it would give 599,50.
    EXPECT_EQ(d.Historicos.lblTotalPagoAdiantamento->Caption(), "500,50");
    ASSERT_EQ(d.Historicos.Q_HistoricoCancelamento.RecordCount(), 2) << "settlements of payable titles only";
    EXPECT_EQ(d.Historicos.Q_HistoricoCancelamento.FieldByName("VALOR").DisplayText(), "1.000,00");
    EXPECT_EQ(d.Historicos.Q_HistoricoCancelamento.FieldByName("DATA").AsDateTime(), sys::encodeDate(2025, 1, 3))
        << "newest first";
    ASSERT_EQ(d.Historicos.Q_HistoricoCancelamentoPagFor.RecordCount(), 1);
    // The row was stored with the code 'R'; the query gives it back as a readable word.
    EXPECT_EQ(d.Historicos.Q_HistoricoCancelamentoPagFor.FieldByName("RETORNO").AsString(), "Rejeitado");
}

} // namespace
