// The occurrences of a title on the demo database: the complement each kind asks for, the
// permissions of the staff member and of the kind, the order in which title-updating occurrences
// are deleted, the logistics and fixed-day refusals, and the rebate an occurrence gives the title.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarOcorrenciaRegras.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using namespace zepta::payables;

TEST(ComplementoOcorrencia, PorTipoECampo)
{
    // "texto" and "valor" are optional so that a row can tell "nothing to put in the field" from a
    // value to put there.
    struct Caso {
        TipoOcorrencia t;
        bool habilitado;
        CorComplemento cor;
        std::string mascara;
        std::optional<std::string> texto, valor;
    };
    // The two numbers differ, so the rows for "U" and "R" show which of them was taken as the
    // starting text.
    const auto tipo = [](const char* k, const char* campo, bool com) {
        return TipoOcorrencia {.TipoComplemento = k,
                               .CampoModificacao = campo,
                               .TemComplemento = com,
                               .NumeroTitulo = "T-9",
                               .NumeroTituloBanco = "B-77"};
    };
    // In the "C" rows the modified field decides: "U" starts with the title's number, "R" with the
    // bank's, "G" disables the entry and puts "." in the text, and "X" leaves it open and empty.
    // "V" is disabled with "." as its value. The last row repeats the first without a complement:
    // that flag wins over the type, so the date mask goes and the entry is disabled.
    const Caso casos[] = {
        {tipo("D", "V", true), true, CorComplemento::Janela, "!99/99/0000;0;", {}, {}},
        {tipo("C", "U", true), true, CorComplemento::Janela, "", "T-9", {}},
        {tipo("C", "R", true), true, CorComplemento::Janela, "", "B-77", {}},
        {tipo("C", "G", true), false, CorComplemento::Botao, "", ".", {}},
        {tipo("C", "X", true), true, CorComplemento::Janela, "", {}, {}},
        {tipo("V", "U", true), false, CorComplemento::Janela, "", {}, "."},
        {tipo("N", "A", true), true, CorComplemento::Janela, "", {}, {}},
        {tipo("D", "V", false), false, CorComplemento::Menu, "", {}, "."},
    };
    for (const Caso& c : casos) {
        // The trace joins type, field and flag, so the first and last rows read "DV1" and "DV0".
        SCOPED_TRACE(c.t.TipoComplemento + c.t.CampoModificacao + (c.t.TemComplemento ? "1" : "0"));
        const Complemento r = ComplementoDoTipo(c.t);
        EXPECT_EQ(r.Habilitado, c.habilitado);
        EXPECT_EQ(r.Cor, c.cor);
        EXPECT_EQ(r.Mascara, c.mascara);
        EXPECT_EQ(r.Texto, c.texto);
        EXPECT_EQ(r.Valor, c.valor);
    }
}

// Fixture of a title's occurrences. Entries go in through the modal dialog or directly into the
// history table, deletions go through the tab's button, and the outcome is read from the tab's
// query or from the database.
class TituloOcorrencias : public zepta::test::TituloPagarTeste {
protected:
    void SetUp() override
    {
        TituloPagarTeste::SetUp();
        // Kinds: 1 a rebate (number, updates the title), 2 a new title number (text of "U"),
        // 3 without complement, 4 an extension (date, updates the title), 5 only for another user.
        for (const char* linha : {"1, 'Abatimento', 'N', 'A', 'A', 1, 1", "2, 'Novo Número', 'C', 'U', NULL, 1, 0",
                                  "3, 'Protesto', 'N', 'P', NULL, 0, 0", "4, 'Prorrogação', 'D', 'V', 'V', 1, 1",
                                  "5, 'Restrita', 'C', 'X', NULL, 1, 0"})
            db().execute(std::string("INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO,"
                                     " TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, COMPLEMENTO,"
                                     " ATUALIZA_TITULO) VALUES (") +
                         linha + ")");
        // Ties kind 5 to another user, which closes it to DEMO. Kinds 1 to 4 have no row here and
        // stay open to DEMO.
        db().execute("INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR_USUARIO VALUES (5, 'OUTRO')");
        // DEMO may delete occurrences by default, so the deletion tests get past this permission
        // and reach the other rules. The refusal test withdraws it.
        db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1 WHERE USERNAME = 'DEMO'");
    }
    void TearDown() override
    {
        // The detail screen is closed before the base class takes its environment down.
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    // The entry dialog, filled by `preenche` and saved with "&Grava".
    void adiciona(std::function<void(TF_Titulo_Pagar_Detalhe_Ocorrencia&)> preenche)
    {
        // The handler is registered before the click that opens the dialog, since the dialog runs
        // inside that click. It keeps its own copy of the function it calls.
        driver.OnModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [preenche](ui::TForm& f) {
            auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia&>(f);
            preenche(d);
            // Meant for entries that the save accepts. A refused save leaves the dialog open, so
            // the tests of refusals register their own handler and close it themselves.
            d.B_Grava->UserClick();
        });
        detalhe().Ocorrencias.B_AdicionaOcorrencia->UserClick();
    }
    // Types the kind into "Ocorrência" and leaves it for the complement.
    static void tipo(TF_Titulo_Pagar_Detalhe_Ocorrencia& d, const char* id)
    {
        d.DBEdit1->SetFocus();
        d.DBEdit1->UserSetText(id);
        // Leaving the kind is what brings its description and prepares the complement. The focus
        // goes to the memo because the complement is disabled for kinds such as 3.
        d.DBMemo1->SetFocus();
    }
    void ocorrencia(double id, double chave, int kind, const char* criada, const char* complemento = "10")
    {
        // Writes the row without the dialog, so none of its checks run. DATA is the same for all
        // rows and the creation time varies, because the order of deletion follows the creation.
        db().execute("INSERT INTO ZEPTA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR,"
                     " ID_OCORRENCIA_PAGAR, COMPLEMENTO, DATA, USUARIO, DATA_CRIACAO) VALUES (:id, :k, :t, :c,"
                     " TO_DATE('09/01/2025', 'DD/MM/YYYY'), 'DEMO', TO_DATE(:d, 'DD/MM/YYYY HH24:MI'))",
                     {{"id", Value(id)},
                      {"k", Value(chave)},
                      {"t", Value(kind)},
                      {"c", Value(complemento)},
                      {"d", Value(criada)}});
    }
    bool existe(double id)
    {
        // The question goes to the database, not to the tab's query, so it shows what is really
        // stored.
        return db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :i",
                               {{"i", Value(id)}})
                   .asNumber() == 1;
    }
    // Deletes the occurrence `id` from the tab, confirming the question when it comes, and reading
    // the refusal that follows it.
    void exclui(double id, bool pergunta = true, const std::string& recusa = "")
    {
        // The button acts on the tab's current row, so the occurrence has to be located first. If
        // it is not there, the ASSERT ends the helper before anything is clicked.
        ASSERT_TRUE(detalhe().Ocorrencias.Q_HistoricoOcorrencia.Locate("ID_HISTORICO_OCORRENCIA", Value(id)));
        // The answers are queued in the order of the messages: first the question, then the
        // refusal. A refusal that comes before the question is tested with "pergunta" false, and
        // the caller queues its text.
        if (pergunta)
            driver.Answer(ui::mrYes, "Deseja excluir registro?");
        if (!recusa.empty())
            driver.Answer(ui::mrOk, recusa);
        detalhe().Ocorrencias.B_ExcluiOcorrencia->UserClick();
    }
};

TEST_F(TituloOcorrencias, AdicionarNumTituloNovoGravaOTituloEOAbatimentoValeNaProximaGravacao)
{
    novoTitulo();
    // The new title has its key before it is stored, so the occurrence can refer to it and the
    // test can look it up afterwards.
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    detalhe().PageControl1->SetActivePage(detalhe().Ocorrencias.TS_Ocorrencias);
    adiciona([](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
        // The user cannot change the date; the row gets the current day, checked below as
        // 10/01/2025.
        EXPECT_FALSE(d.DBDateEdit1->Enabled());
        tipo(d, "1");
        EXPECT_EQ(d.DBText_Descricao->Caption(), "Abatimento");
        d.WimbelMaskEdit1->UserSetText("50");
        d.DBMemo1->UserSetText("Desconto negociado com o fornecedor.");
    });
    driver.VerifyAllUsed();
    EXPECT_EQ(db().queryValue("SELECT VALOR FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asNumber(),
              1000)
        << "the new title is stored before its occurrence";
    // A reference, not a copy: the checks below read the tab's own query as the dialog left it.
    db::Query& o = detalhe().Ocorrencias.Q_HistoricoOcorrencia;
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(o.FieldByName("COMPLEMENTO").AsString(), "50");
    EXPECT_EQ(o.FieldByName("USUARIO").AsString(), "DEMO");
    EXPECT_EQ(o.FieldByName("DATA").AsDateTime(), sys::encodeDate(2025, 1, 10));
    EXPECT_EQ(o.FieldByName("DESCRICAO_OCORRENCIA").AsString(), "Abatimento");
    // Storing the title for the sake of the occurrence does not end its editing: the title is in
    // edit state again.
    EXPECT_EQ(titulos().State(), db::DataSetState::Edit);
    // The rebate occurrence gives the title its rebate on the next save.
    detalhe().Grava();
    EXPECT_EQ(db().queryValue("SELECT ABATIMENTO FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                              {{"k", Value(chave)}})
                  .asNumber(),
              50);
    // The database package works out the open amount from the stored rebate: 1000 - 50 = 950.
    EXPECT_EQ(
        db().queryValue("SELECT ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:k, SYSDATE) FROM DUAL", {{"k", Value(chave)}})
            .asNumber(),
        950);
}

TEST_F(TituloOcorrencias, ComplementoPorTipoNoDialogo)
{
    novoTitulo();
    adiciona([](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
        // Kind 2 modifies "U", so the complement opens with the new title's number and the user
        // can change it to "T-9A".
        tipo(d, "2");
        EXPECT_EQ(d.WimbelMaskEdit1->Text(), "T-9") << "starts with the title number";
        EXPECT_TRUE(d.WimbelMaskEdit1->Enabled());
        d.WimbelMaskEdit1->UserSetText("T-9A");
    });
    adiciona([](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
        tipo(d, "3");
        // Nothing can be typed for a kind without complement, yet the row is saved: it gets "." as
        // its complement, as the list at the end shows.
        EXPECT_FALSE(d.WimbelMaskEdit1->Enabled());
    });
    adiciona([](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
        tipo(d, "4");
        EXPECT_EQ(d.WimbelMaskEdit1->EditMask(), "!99/99/0000;0;");
        // The date is typed as digits alone and stored the same way, without the separators of the
        // mask.
        d.WimbelMaskEdit1->UserSetText("15022025");
    });
    driver.VerifyAllUsed();
    db::Query& o = detalhe().Ocorrencias.Q_HistoricoOcorrencia;
    std::vector<std::string> complementos;
    for (o.First(); !o.Eof(); o.Next())
        complementos.push_back(o.FieldByName("COMPLEMENTO").AsString());
    // One row for each dialog, in the order of entry.
    EXPECT_EQ(complementos, (std::vector<std::string> {"T-9A", ".", "15022025"}));
}

// The kind's search offers only the kinds the user may use; the one chosen starts its text
// complement with the title's number.
TEST_F(TituloOcorrencias, PesquisaDeTipoOfereceSoOsDoUsuario)
{
    novoTitulo();
    std::vector<double> oferecidos;
    adiciona([&](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
        // Registered from inside the entry dialog's handler because the search opens on top of it,
        // during the click on the button below.
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
            // All the offered codes are read before one is chosen, since OK ends the search.
            for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                oferecidos.push_back(p.Query.FieldByName("Código").AsFloat());
            ASSERT_TRUE(p.Query.Locate("Código", Value(2.0)));
            p.B_OK->UserClick();
        });
        d.b_ocorrencia->UserClick();
        EXPECT_EQ(d.DBText_Descricao->Caption(), "Novo Número");
        // Choosing in the search prepares the complement just as typing the kind does, without
        // moving the focus by hand.
        EXPECT_EQ(d.WimbelMaskEdit1->Text(), "T-9");
    });
    driver.VerifyAllUsed();
    // Sorted because the test is about which kinds are offered, not about their order in the
    // search.
    std::sort(oferecidos.begin(), oferecidos.end());
    // Kind 5 is missing: it is registered for the user OUTRO.
    EXPECT_EQ(oferecidos, (std::vector<double> {1, 2, 3, 4}));
    db::Query& o = detalhe().Ocorrencias.Q_HistoricoOcorrencia;
    ASSERT_EQ(o.RecordCount(), 1);
    // The dialog is saved with the suggested number untouched, and the row carries the kind picked
    // in the search.
    EXPECT_EQ(o.FieldByName("ID_OCORRENCIA_PAGAR").AsInteger(), 2);
}

TEST_F(TituloOcorrencias, TipoSemPermissaoEComplementoVazioSaoRecusados)
{
    novoTitulo();
    const std::string semPermissao = "Operação não permitida! Usuário: \"DEMO\", não tem permissão na oocorrencia a "
                                     "pagar: \"Restrita\".  Por favor, verifique!";
    // Uses its own handler instead of adiciona(), because the dialog has to stay open through
    // several refused saves.
    driver.OnModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia&>(f);
        // Queued before the kind is typed: the message comes up while the focus is leaving the
        // field.
        driver.Answer(ui::mrOk, semPermissao);
        tipo(d, "5");
        EXPECT_TRUE(d.DBEdit1->Focused()) << "the focus stays on the kind";
        // Stored as typed anyway: the save refuses it too.
        driver.Answer(ui::mrOk, semPermissao);
        d.B_Grava->UserClick();
        // A kind that is not registered, or none, is refused on the save.
        for (const char* desconhecido : {"99", ""}) {
            tipo(d, desconhecido);
            // Queued after the kind was typed and left, so leaving the field with an unknown or
            // empty kind brings no message; the refusal belongs to the save.
            driver.Answer(ui::mrOk, "Ocorrência não cadastrada! Informe uma Ocorrência cadastrada.");
            d.B_Grava->UserClick();
        }
        // Kind 1 is allowed and registered, so with the complement left empty the save gets as far
        // as asking for it.
        d.DBEdit1->UserSetText("1");
        d.DBMemo1->SetFocus();
        driver.Answer(ui::mrOk, "Por Favor informe o Complemento!");
        d.B_Grava->UserClick();
        EXPECT_TRUE(d.Visible()) << "the row stays in the dialog";
        // Drops the pending row before closing, so that nothing is left to store; the count of 0
        // after the dialog confirms it.
        d.MainTable->Cancel();
        d.Close();
    });
    detalhe().Ocorrencias.B_AdicionaOcorrencia->UserClick();
    driver.VerifyAllUsed();
    EXPECT_EQ(detalhe().Ocorrencias.Q_HistoricoOcorrencia.RecordCount(), 0);
}

// The complement holds what its kind says: leaving it, and saving the row, refuse a number kind's
// letters and a date kind's impossible date, naming "Complemento"; nothing is stored and the
// title saves on.
TEST_F(TituloOcorrencias, OComplementoSoGuardaONumeroOuADataDoSeuTipo)
{
    novoTitulo();
    // Both dates have eight digits and fit the mask, so they are refused as dates: January has no
    // day 32, and 2027 is not a leap year, so 29/02 does not exist. 28/02/2027 is accepted further
    // down.
    const struct {
        const char *tipo, *texto, *recusa;
    } casos[] = {
        {"1", "5x0", "Número inválido: 5x0 (campo \"Complemento\")"},
        {"4", "32012027", "Data inválida: 32012027 (campo \"Complemento\")"},
        {"4", "29022027", "Data inválida: 29022027 (campo \"Complemento\")"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        driver.OnModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::TForm& f) {
            auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia&>(f);
            tipo(d, c.tipo);
            d.WimbelMaskEdit1->SetFocus();
            d.WimbelMaskEdit1->UserSetText(c.texto);
            // The same error is expected twice: once on leaving the complement and again on
            // saving, because the refused text stays in the field. Each is registered just before
            // the step that raises it.
            driver.EsperaErro(c.recusa);
            d.DBMemo1->SetFocus();
            driver.EsperaErro(c.recusa);
            d.B_Grava->UserClick();
            EXPECT_TRUE(d.Visible()) << "the row stays in the dialog";
            d.MainTable->Cancel();
            d.Close();
        });
        detalhe().Ocorrencias.B_AdicionaOcorrencia->UserClick();
        // Checked in every round, so an error that did not come up is reported under its own case
        // and is not carried into the next.
        driver.VerifyAllUsed();
    }
    // Counts the whole history table, so a row stored under another title would show up too.
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.HISTORICO_OCORRENCIA").asNumber(), 0);
    // A real number and a real date are taken.
    for (const auto& [k, texto] : {std::pair {"1", "5"}, std::pair {"4", "28022027"}})
        adiciona([k, texto](TF_Titulo_Pagar_Detalhe_Ocorrencia& d) {
            tipo(d, k);
            d.WimbelMaskEdit1->SetFocus();
            d.WimbelMaskEdit1->UserSetText(texto);
            d.DBMemo1->SetFocus();
        });
    driver.VerifyAllUsed();
    // One row for each accepted complement.
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.HISTORICO_OCORRENCIA").asNumber(), 2);
}

TEST_F(TituloOcorrencias, TiposQueAtualizamOTituloSaemDaUltimaParaAPrimeira)
{
    // Occurrences 1 and 2 are of kinds that update the title, created at 10:00 and 11:00.
    // Occurrence 3 is the oldest, from 09:00, but its kind does not update the title, so it stands
    // outside the rule.
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    ocorrencia(1, chave, 1, "09/01/2025 10:00");
    ocorrencia(2, chave, 4, "09/01/2025 11:00");
    ocorrencia(3, chave, 2, "09/01/2025 09:00");
    // The title is opened after the rows are inserted, so that the tab's query holds them when
    // exclui() looks for them.
    abreTitulo(chave);
    const std::string ordem = "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                              "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
                              "criada deverá ser a primeira a ser excluída.";
    // Occurrence 2 is newer and updates the title as well, so 1 has to wait. The refusal comes
    // after the user has confirmed the deletion.
    exclui(1, true, ordem);
    driver.VerifyAllUsed();
    EXPECT_TRUE(existe(1));
    exclui(3); // not title-updating: any order
    // With 2 gone, 1 is the last title-updating occurrence, and the deletion refused before now
    // goes through.
    exclui(2);
    exclui(1);
    driver.VerifyAllUsed();
    for (double id : {1, 2, 3})
        EXPECT_FALSE(existe(id)) << id;
}

TEST_F(TituloOcorrencias, ExclusaoRecusadaPorPermissaoLogisticaERegraDeDiasFixos)
{
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    // None of the three rows has a kind that updates the title, so the rule on the order of
    // deletion plays no part in these refusals.
    ocorrencia(1, chave, 2, "09/01/2025 10:00");
    ocorrencia(2, chave, 2, "09/01/2025 10:05");
    ocorrencia(3, chave, 5, "09/01/2025 10:10");
    // Links occurrence 1 to logistics occurrence 88, the number that the refusal has to quote.
    db().execute("INSERT INTO ZEPTA_FIN.OCORRENCIA_LOGISTICA VALUES (88, 1)");
    // Gives occurrence 2 an entry invoice, an origin and the "(CVF)" mark in its note, the traits
    // of a row generated by the fixed-day rule.
    db().execute("UPDATE ZEPTA_FIN.HISTORICO_OCORRENCIA SET SEQUENCIAL_NOTA_ENTRADA = 7, ORIGEM = 'A',"
                 " OBSERVACAO = '(CVF) vencimento fixo' WHERE ID_HISTORICO_OCORRENCIA = 2");
    abreTitulo(chave);
    // This refusal comes in place of the question, so no confirmation is queued. The fixed-day
    // refusal below comes after the user has said yes.
    driver.Answer(ui::mrOk,
                  "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (88). Por favor, "
                  "efetue a exclusão pela tela de Ocorrência de Logística.");
    exclui(1, false);
    exclui(2, true,
           "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias "
           "Fixo. Por favor verifique.");
    // DEMO may delete occurrences in general, but kind 5 belongs to another user, and that is
    // enough to refuse.
    driver.Answer(ui::mrOk,
                  "Operação não permitida! Usuário: \"DEMO\", não tem permissão na Ocorrência à pagar.  Por "
                  "favor, verifique!");
    exclui(3, false);
    // The permission is withdrawn while the title is open and already counts for the next
    // deletion. Occurrence 1 is still tied to logistics, yet the message is now about the staff
    // member, so that check comes first.
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 0 WHERE USERNAME = 'DEMO'");
    driver.Answer(ui::mrOk, "Usuário não possui permissão para excluir a Ocorrência !");
    exclui(1, false);
    driver.VerifyAllUsed();
    // Not one of the refusals, before or after the question, removed a row.
    for (double id : {1, 2, 3})
        EXPECT_TRUE(existe(id)) << id;
}

TEST_F(TituloOcorrencias, CliqueNaDescricaoMostraAObservacao)
{
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    ocorrencia(1, chave, 2, "09/01/2025 10:00");
    // No WHERE is needed, as the table holds just the row inserted above. The note is set before
    // the title is opened, so the tab loads it.
    db().execute("UPDATE ZEPTA_FIN.HISTORICO_OCORRENCIA SET OBSERVACAO = 'Boleto reenviado.'");
    abreTitulo(chave);
    std::string mostrado;
    driver.OnModal("F_Titulo_Pagar_Ocorrencia", [&](ui::TForm& f) {
        // The text is copied out while the window exists; the comparison is made after it has
        // closed.
        mostrado = static_cast<TF_Titulo_Pagar_Ocorrencia&>(f).Memo1->Text();
        EXPECT_EQ(f.Caption(), "Observação");
        f.Close();
    });
    detalhe().PageControl1->SetActivePage(detalhe().Ocorrencias.TS_Ocorrencias);
    // Column 4 of the first row is the description. The click on the cell opens the modal window,
    // so the handler has to be registered already.
    detalhe().Ocorrencias.DBGridOcorrencia->UserClickCell(0, 4);
    driver.VerifyAllUsed();
    EXPECT_EQ(mostrado, "Boleto reenviado.");
}

} // namespace
