// The error dialog as the application's exception handler: the suite's text for an error with
// the raw message kept for the copy, the accounting path of a "CTB_ONLINE" error with its
// report of the session's inconsistencies, and a handler that never fails or re-enters.
#include "module/base/U_Datamodule_Library.h"
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "module/frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/engine/Errors.h"
#include "platform/report/Printing.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridView.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace ui = platform::ui;
using platform::db::Value;
using namespace zepta::frame;
using zepta::base::DataModule_Library;

// Throws errors out of a button's click and checks which form the application's exception handler
// opens and what it leaves behind. falhaNumClique runs the whole path in one call, so a test first
// adds its inconsistencies and scripts the form with driver.OnModal, then makes the click fail,
// then checks the results. A message holding "CTB_ONLINE" opens the inconsistency report when the
// session has inconsistencies of its own; otherwise F_Erro opens. F_Erro outlives its closing and
// can be read afterwards, while the report's global pointer is null again.
class Erro : public zepta::test::ModuloTest {
protected:
    // An error escaping a person's click, as every screen's errors arrive.
    void falhaNumClique(std::exception_ptr e)
    {
        auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
        auto* b = ui::Make<ui::TButton>(f, "B");
        b->SetParent(f);
        // Rethrowing the captured pointer keeps the error's own type, so a DatabaseError or a
        // SilentAbort reaches the handler as what it is and not as plain text.
        b->OnClick = [e](ui::Component*) { std::rethrow_exception(e); };
        // The error is dealt with inside the click: the form has been shown and closed when this
        // returns, and the Free below still runs.
        b->UserClick();
        f->Free();
    }
    // For errors known by their message alone; an "ORA-" prefix in it is then just text.
    void falhaNumClique(const std::string& mensagem)
    {
        falhaNumClique(std::make_exception_ptr(std::runtime_error(mensagem)));
    }
    // The row belongs to the session of the connection passed in, which is what lets a test play
    // another workstation.
    void inconsistencia(platform::db::Connection& c, double empresa, const char* especie, const char* descricao)
    {
        c.execute("BEGIN ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(:e, SYSDATE, 10, :s, 'NF 1', "
                  ":d); END;",
                  {{"e", Value(empresa)}, {"s", Value(especie)}, {"d", Value(descricao)}});
    }
    // A table name cannot be bound, so it is joined into the statement; pass literals here.
    double linhas(platform::db::Connection& c, const char* tabela)
    {
        return c.queryValue(std::string("SELECT COUNT(*) FROM ZEPTA_FIS.") + tabela).asNumber();
    }
};

TEST_F(Erro, MostraOTextoDaSuiteEGuardaAMensagemTecnica)
{
    // The DatabaseError below is built from the number 20001 and a text without prefix; its full
    // message is expected to begin with "ORA-20001: ".
    const std::string bruta = "ORA-20001: A ordem já está fechada.\nORA-06512: at \"ZEPTA_PEC.PKG_ORDEM\", line 12";
    std::string copiado;
    driver.OnModal("F_Erro", [&](ui::TForm& f) {
        auto& erro = static_cast<TF_Erro&>(f);
        // The user's text loses both the "ORA-20001: " prefix and the ORA-06512 stack line, which
        // stay in sMensagemTecnica.
        EXPECT_EQ(erro.Memo1->Text(), "A ordem já está fechada.");
        EXPECT_EQ(erro.sMensagemTecnica, bruta);
        erro.CopiarInformacoesTecnicas1->UserClick();
        copiado = ui::Clipboard().AsText();
        erro.B_OK->UserClick();
    });
    falhaNumClique(std::make_exception_ptr(platform::db::DatabaseError(20001,
                                                                       "A ordem já está fechada.\nORA-06512: "
                                                                       "at \"ZEPTA_PEC.PKG_ORDEM\", line 12")));
    ASSERT_EQ(driver.ModalForms().size(), 1u);
    // The sections are joined with CR LF, while the line break inside the raw message stays the
    // bare LF it came with.
    EXPECT_EQ(copiado,
              "****** Mensagem Exibida ******\r\nA ordem já está fechada.\r\n\r\n"
              "****** Mensagem Técnica ******\r\n" +
                  bruta + "\r\n");
}

TEST_F(Erro, CopiaComTextoDeVariasLinhasEntreOsCabecalhos)
{
    driver.OnModal("F_Erro", [&](ui::TForm& f) { f.Close(); });
    falhaNumClique("Primeira linha\r\nSegunda linha");
    // Read after the dialog has closed: the form and its texts are still there.
    EXPECT_EQ(F_Erro->Memo1->Text(), "Primeira linha\r\nSegunda linha");
    // With no Oracle prefix to strip, both sections hold the same two lines, and one blank line
    // parts them.
    EXPECT_EQ(F_Erro->InformacoesTecnicas(),
              "****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n"
              "\r\n****** Mensagem Técnica ******\r\nPrimeira linha\r\nSegunda linha\r\n");
}

// Asks the database function directly, without a dialog, for the text that belongs to a raw
// message.
TEST_F(Erro, TextosDoPacoteDeErros)
{
    struct Caso {
        const char* bruta;
        const char* usuario;
    };
    // An application error is found even in the middle of a stack: ORA-20002 after an ORA-06550
    // line gives "Lote fechado.". ORA-00001 and ORA-02292 get fixed texts, and the last two
    // messages come back unchanged.
    for (Caso c : {Caso {"ORA-20005: Saldo insuficiente", "Saldo insuficiente"},
                   Caso {"ORA-06550: line 1\nORA-20002: Lote fechado.\nORA-06512: at line 3", "Lote fechado."},
                   Caso {"ORA-00001: unique constraint (X) violated",
                         "Registro já cadastrado: já existe um registro com esta chave."},
                   Caso {"ORA-02292: integrity constraint violated - child record found",
                         "O registro não pode ser excluído: existem registros que dependem dele."},
                   Caso {"ORA-00942: table or view does not exist", "ORA-00942: table or view does not exist"},
                   Caso {"Access violation at address 0", "Access violation at address 0"}}) {
        EXPECT_EQ(db().queryValue("select zepta.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", Value(c.bruta)}})
                      .asText(),
                  c.usuario)
            << c.bruta;
    }
}

TEST_F(Erro, ContabilizacaoComInconsistenciasMostraORelatorioELimpa)
{
    inconsistencia(db(), 1, "NFE", "Conta contábil não informada");
    // 300 characters, to overrun the 250 that DESCRICAO holds in the report; DESCRICAO_ERRO is
    // expected to keep them all.
    inconsistencia(db(), 1, "NFS", std::string(300, 'x').c_str());
    int vistas = 0;
    driver.OnModal("F_ProcessarContabilizacaoInconsistencia", [&](ui::TForm& f) {
        auto& r = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
        vistas = r.Q_Inconsistencia->RecordCount();
        EXPECT_EQ(r.cxGrid1DBTableView1->FooterText(*r.cxGrid1DBTableView1->Columns(0)), "Total:2");
        EXPECT_EQ(r.Q_Inconsistencia->FieldByName("ESPECIE").AsString(), "NFE");
        // The query opens on the NFE row; the long description is on the second one.
        r.Q_Inconsistencia->Next();
        EXPECT_EQ(r.Q_Inconsistencia->FieldByName("DESCRICAO").AsString().size(), 250u);
        EXPECT_EQ(r.Q_Inconsistencia->FieldByName("DESCRICAO_ERRO").AsString().size(), 300u);
        // Both rows were added with SYSDATE, so the period starts and ends on the same day. The
        // first ten characters are that day, and the text must repeat it after " a ".
        const std::string dia = r.sPeriodoContabil.substr(0, 10);
        EXPECT_EQ(r.sPeriodoContabil, dia + " a " + dia);
        EXPECT_FALSE(r.sEmpresaContabil.empty());
        f.Close();
    });
    falhaNumClique("ORA-20900: Falha na contabilização (CTB_ONLINE): lançamento sem conta");
    // Still 0 if the report had not opened, in which case the checks inside the callback would
    // have been skipped without a failure.
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(driver.ModalForms().size(), 1u) << "the error dialog itself is not shown";
    EXPECT_EQ(linhas(db(), "INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(linhas(db(), "INCONSISTENCIA_PENDENTE"), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

// A print queue that keeps what it is handed.
struct FilaDeTeste : platform::report::PrintQueue {
    // Filled together by submit, so an index names the same job in both.
    std::vector<std::string> trabalhos, conteudos;
    std::vector<std::string> printers() override { return {"P1"}; }
    std::string defaultPrinter() override { return "P1"; }
    void submit(const std::string& file, const platform::report::PrintJob& job) override
    {
        // The bytes are read during the call, so the checks do not depend on the file still being
        // there afterwards.
        std::ifstream in(file, std::ios::binary);
        trabalhos.push_back(job.title);
        conteudos.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(Erro, RelatorioDeInconsistenciasVaiParaAImpressora)
{
    FilaDeTeste fila;
    // Declared after fila and so destroyed before it: the queue is still alive when the scope
    // ends.
    platform::report::ScopedPrintQueue usa(fila);
    inconsistencia(db(), 1, "NFE", std::string(2000, 'y').c_str());
    driver.OnModal("F_ProcessarContabilizacaoInconsistencia", [&](ui::TForm& f) {
        static_cast<TF_ProcessarContabilizacaoInconsistencia&>(f).B_Imprime->UserClick();
        f.Close();
    });
    // The bare marker, without an ORA number, is enough to lead to the report.
    falhaNumClique("CTB_ONLINE");
    // Has to stop the test on failure, since the next line indexes the first job.
    ASSERT_EQ(fila.trabalhos, std::vector<std::string> {"Relação Inconsistências Contabilização"});
    EXPECT_EQ(fila.conteudos[0].substr(0, 4), "%PDF");
}

TEST_F(Erro, ContabilizacaoSemInconsistenciasMostraOErroComum)
{
    // Another workstation's inconsistencies are neither shown nor cleared here.
    auto outra = openAsDemo();
    inconsistencia(outra, 2, "NFE", "Da outra sessão");
    outra.execute("BEGIN ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");

    driver.OnModal("F_Erro", [&](ui::TForm& f) {
        // The marker alone does not open the report: this session has no inconsistencies, so the
        // common dialog shows the text without its "ORA-20900: " prefix.
        EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), "Falha CTB_ONLINE");
        f.Close();
    });
    falhaNumClique("ORA-20900: Falha CTB_ONLINE");
    EXPECT_EQ(driver.ModalForms().size(), 1u);
    // Counted through the other session's connection: its row is still in both tables.
    EXPECT_EQ(linhas(outra, "INCONSISTENCIA_CONTABILIZACAO"), 1);
    EXPECT_EQ(linhas(outra, "INCONSISTENCIA_PENDENTE"), 1);
}

TEST_F(Erro, SemOTextoDaSuiteMostraAMensagemBrutaUmaVez)
{
    // Without a connection pkg_erro cannot be asked, so the handler has to fall back on the raw
    // message and must not raise a second error over the failed lookup.
    DataModule_Library->Database1.SetHandle(nullptr); // the connection is gone
    driver.OnModal("F_Erro", [&](ui::TForm& f) {
        EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), "ORA-03113: end-of-file on communication channel");
        f.Close();
    });
    falhaNumClique("ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(driver.ModalForms().size(), 1u);
}

TEST_F(Erro, UmSegundoErroDuranteODialogoNaoOReabre)
{
    // The second error comes as a message box, whose answer has to be scripted before the first
    // error opens the dialog.
    driver.Answer(ui::mrOk, "Segundo erro");
    driver.OnModal("F_Erro", [&](ui::TForm& f) {
        ui::Application().HandleException(&f, std::make_exception_ptr(std::runtime_error("Segundo erro")));
        // The open dialog still holds the first error; the nested one has not overwritten it.
        EXPECT_EQ(static_cast<TF_Erro&>(f).sMensagemTecnica, "Primeiro erro");
        f.Close();
    });
    falhaNumClique("Primeiro erro");
    EXPECT_EQ(driver.ModalForms().size(), 1u);
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::string> {"Segundo erro"});

    // A silent abort never shows anything.
    F_Erro->Translate(nullptr, std::make_exception_ptr(platform::sys::SilentAbort()));
    // The count stays at the one dialog of "Primeiro erro".
    falhaNumClique(std::make_exception_ptr(platform::sys::SilentAbort()));
    EXPECT_EQ(driver.ModalForms().size(), 1u);
}

TEST_F(Erro, LibExitLiberaODialogo)
{
    // The dialog exists before any error has happened.
    ASSERT_NE(F_Erro, nullptr);
    LibExit();
    EXPECT_EQ(F_Erro, nullptr);
    // The handler is unhooked along with the dialog, so a later error cannot be sent to a freed
    // form.
    EXPECT_FALSE(ui::Application().OnException);
}

} // namespace
