// The record edit dialog: saving in a transaction (own or the caller's), the delete protocol,
// the close step's question, the rights enforced where the actions run and the view-only mode.
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/data/DBGrid.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;

// Exercises the edit dialog against the fixture's database, from the entry points NovoRegistro,
// AlteraRegistro, ConsultaRegistro and ExcluiRegistro down to the transaction and the cached
// updates. Work inside a shown dialog happens in the OnModal callback, and answers to its
// questions are queued before the action that asks them. Each test then compares the query's
// state, the open transaction and the stored rows. The derived button and grid classes let the
// view-only test include controls whose class is not exactly the library one.
class TSpeedButtonDerivado : public ui::TSpeedButton {
public:
    ZEPTA_UI_CLASS(TSpeedButtonDerivado, ui::TSpeedButton)
    using ui::TSpeedButton::TSpeedButton;
};
class TDBGridDerivado : public ui::TDBGrid {
public:
    ZEPTA_UI_CLASS(TDBGridDerivado, ui::TDBGrid)
    using ui::TDBGrid::TDBGrid;
};

// The name is what ties the dialog to the callbacks registered for F_Dialogo.
struct Dialogo5 : TF_DetailGrid5 {
    explicit Dialogo5(ui::Component* owner)
        : TF_DetailGrid5(owner)
    {
        SetName("F_Dialogo");
    }
};

class DetailGrid5 : public zepta::test::RegistroTest {
protected:
    Dialogo5* dialogo()
    {
        auto* f = ui::TForm::Create<Dialogo5>(&ui::Application());
        return f;
    }
};

TEST_F(DetailGrid5, GravaNovoRegistroConfirmaEDeixaSemPendencias)
{
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    std::vector<std::pair<int, bool>> commits;
    // Records the kind of commit together with whether the transaction is still open. A save is
    // expected to report kind 0 exactly once, from inside the transaction, so work done in this
    // hook still belongs to it.
    f->OnCommit = [&](int k) { commits.emplace_back(k, base->InTransaction()); };
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        q.FieldByName("ID").SetAsInteger(3);
        q.FieldByName("NOME").SetAsString("C");
        f->B_Grava->UserClick();
    });
    f->NovoRegistro(q);
    EXPECT_EQ(commits, (std::vector<std::pair<int, bool>> {{0, true}}));
    EXPECT_FALSE(base->InTransaction());
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.State(), db::DataSetState::Browse);
    EXPECT_EQ(nomeNoBanco(3), "C");
}

TEST_F(DetailGrid5, RecusaAntesDoPostMantemDialogoAbertoSemTransacao)
{
    db::Query& q = lista();
    // Abort raises a silent exception, so the refusal stops the save without adding to erros. The
    // record stays in Insert with no transaction open, and the same dialog can save once NOME is
    // filled.
    q.BeforePost = [](db::DataSet& d) {
        if (d.FieldByName("NOME").IsNull())
            platform::sys::Abort();
    };
    Dialogo5* f = dialogo();
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        q.FieldByName("ID").SetAsInteger(3);
        f->B_Grava->UserClick();
        EXPECT_EQ(f->GetModalResult(), ui::mrNone);
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        EXPECT_FALSE(base->InTransaction());
        q.FieldByName("NOME").SetAsString("C");
        f->B_Grava->UserClick();
    });
    f->NovoRegistro(q);
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(nomeNoBanco(3), "C");
}

TEST_F(DetailGrid5, FalhaAoAplicarDesfazEDeixaGravarDeNovo)
{
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        // The clash shows up only when the row is applied to the database, after the post has
        // succeeded. That is why the query comes back in Edit here, whereas a refusal before the
        // post leaves it in Insert.
        q.FieldByName("ID").SetAsInteger(1); // key already taken
        q.FieldByName("NOME").SetAsString("X");
        f->B_Grava->UserClick();
        ASSERT_EQ(erros.size(), 1u);
        EXPECT_EQ(f->GetModalResult(), ui::mrNone);
        EXPECT_EQ(q.State(), db::DataSetState::Edit);
        EXPECT_FALSE(base->InTransaction());
        q.FieldByName("ID").SetAsInteger(3);
        f->B_Grava->UserClick();
    });
    f->NovoRegistro(q);
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_EQ(nomeNoBanco(1), "A");
    EXPECT_EQ(nomeNoBanco(3), "X");
    // The two original rows plus row 3: the failed attempt left nothing behind and the retry
    // inserted once.
    EXPECT_EQ(contaLinhas(), 3);
}

// With a transaction already open, Grava writes into it but neither commits nor rolls back.
// Another session still counts 2 rows after the first save.
TEST_F(DetailGrid5, DentroDaTransacaoDoChamadorDeixaOCommitAEle)
{
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    f->MainTable = &q;
    base->StartTransaction();
    f->Novo();
    q.FieldByName("ID").SetAsInteger(3);
    q.FieldByName("NOME").SetAsString("C");
    f->Grava();
    EXPECT_TRUE(base->InTransaction());
    EXPECT_EQ(contaLinhasDeOutraSessao(), 2); // not committed yet
    // A failing save inside the caller's transaction leaves it open for the caller to undo.
    f->Novo();
    q.FieldByName("ID").SetAsInteger(1);
    q.FieldByName("NOME").SetAsString("Y");
    // Grava is called directly here and not through a button, so the database error reaches the
    // caller instead of the application's handler.
    EXPECT_THROW(f->Grava(), platform::db::DatabaseError);
    EXPECT_TRUE(base->InTransaction());
    EXPECT_EQ(q.State(), db::DataSetState::Edit);
    // The caller's rollback also removes row 3, whose save had succeeded, which brings the count
    // back to 2.
    base->Rollback();
    EXPECT_EQ(contaLinhas(), 2);
}

TEST_F(DetailGrid5, ProtocoloDeExclusao)
{
    struct Caso {
        bool pergunta;
        ui::ModalResult resposta; // answer to the question when asked
        int retorno;
        bool exclui;
    };
    // When the question is asked, its answer decides and retorno is ignored: No with 6 deletes
    // nothing. When it is not asked, retorno stands in for the answer, so 6 deletes and 7 does
    // not.
    const Caso casos[] = {
        {true, ui::mrYes, 0, true},
        {true, ui::mrNo, 6, false},
        {false, 0, 6, true},
        {false, 0, 7, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.pergunta << " " << c.resposta << " " << c.retorno);
        // Each case counts from two rows, so the data is set up again after a round that may have
        // deleted one.
        reinicia();
        db::Query& q = lista();
        Dialogo5* f = dialogo();
        int commits = 0;
        // Deletes report commit kind 1, saves report 0; only the former are counted.
        f->OnCommit = [&](int k) { commits += k == 1; };
        if (c.pergunta)
            driver.Answer(c.resposta, "Deseja excluir registro?");
        f->ExcluiRegistro(q, c.pergunta, c.retorno);
        EXPECT_EQ(contaLinhas(), c.exclui ? 1 : 2);
        EXPECT_EQ(commits, c.exclui ? 1 : 0);
        EXPECT_FALSE(base->InTransaction());
        f->Free();
    }
}

TEST_F(DetailGrid5, ExclusaoQueFalhaDesfazECancelaOCache)
{
    db::Query& q = lista();
    // Leaves a posted but unapplied change in the cache, so that the failing delete has something
    // besides itself to discard.
    q.Edit();
    q.FieldByName("NOME").SetAsString("mudado");
    q.Post();
    atualizacao.DeleteSQL().Clear();
    // The missing table makes the delete fail at the database, after the row has already gone from
    // the cached set.
    atualizacao.DeleteSQL().Add("DELETE FROM ZEPTA.TABELA_QUE_NAO_EXISTE WHERE ID = :OLD_ID");
    const auto atual = q.FieldByName("ID").AsInteger();
    Dialogo5* f = dialogo();
    EXPECT_THROW(f->ExcluiRegistro(q, false, 6), platform::db::DatabaseError);
    EXPECT_FALSE(base->InTransaction());
    // Both the pending rename and the delete are dropped: two rows are back in the query and the
    // database still holds A.
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(nomeNoBanco(1), "A");
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), atual) << "the row it tried to delete is current again";
}

TEST_F(DetailGrid5, PerguntaAoFechar)
{
    enum Mudanca { Nada, Muda };
    struct Caso {
        Mudanca mudanca;
        bool semAlterar; // NO_UPDATE for the user
        ui::ModalResult resposta; // 0: no question expected
        bool fecha;
        const char* nome; // row 1's name in the database afterwards
    };
    // Only a changed record raises the question. Yes stores novo, No discards it and closes,
    // Cancel keeps the dialog open. Without the right to alter, the dialog closes with no question
    // and the name stays A.
    const Caso casos[] = {
        {Nada, false, 0, true, "A"},        {Muda, false, ui::mrYes, true, "novo"},
        {Muda, false, ui::mrNo, true, "A"}, {Muda, false, ui::mrCancel, false, "A"},
        {Muda, true, 0, true, "A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.mudanca << " " << c.semAlterar << " " << c.resposta);
        reinicia();
        if (c.semAlterar)
            proibe(0, 1, 0);
        db::Query& q = lista();
        Dialogo5* f = dialogo();
        bool ficouAberto = false;
        driver.OnModal("F_Dialogo", [&](ui::TForm&) {
            if (c.mudanca == Muda)
                q.FieldByName("NOME").SetAsString("novo");
            if (c.resposta != 0)
                driver.Answer(c.resposta, "Dados alterados. Deseja gravar o registro?");
            f->UserClose();
            ficouAberto = f->GetModalResult() == ui::mrNone;
            // After a Cancel the callback has to end the dialog itself. Dropping first the edit
            // and then the cached updates leaves nothing changed, so the second close asks
            // nothing.
            if (ficouAberto) {
                q.Cancel();
                q.CancelUpdates();
                f->UserClose();
            }
        });
        f->AlteraRegistro(q);
        EXPECT_EQ(ficouAberto, !c.fecha);
        EXPECT_EQ(nomeNoBanco(1), c.nome);
        EXPECT_FALSE(base->InTransaction());
        f->Free();
    }
}

TEST_F(DetailGrid5, DireitosRecusadosOndeAAcaoRoda)
{
    // The arguments refuse insert, alter and delete in that order, so here only altering is
    // allowed.
    proibe(1, 0, 1);
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    driver.Answer(ui::mrOk, "incluir");
    EXPECT_THROW(f->NovoRegistro(q), platform::sys::SilentAbort);
    // The insert is refused before any dialog is shown.
    EXPECT_TRUE(driver.ModalForms().empty());
    // The confirmation comes first and the refusal after it, so a Yes is queued ahead of the
    // message's OK.
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    driver.Answer(ui::mrOk, "excluir");
    EXPECT_THROW(f->ExcluiRegistro(q, true, 0), platform::sys::SilentAbort);
    EXPECT_EQ(contaLinhas(), 2);
    // In an alter dialog "&Novo" (save and insert another) refuses before saving.
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        q.FieldByName("NOME").SetAsString("novo");
        driver.Answer(ui::mrOk, "incluir");
        f->B_Novo->UserClick();
        // Still in Edit, so B_Novo neither saved nor moved on, and the change is intact for the
        // B_Grava that follows.
        EXPECT_EQ(q.State(), db::DataSetState::Edit);
        f->B_Grava->UserClick();
    });
    f->AlteraRegistro(q);
    EXPECT_EQ(nomeNoBanco(1), "novo");
    EXPECT_EQ(contaLinhas(), 2);
}

TEST_F(DetailGrid5, SomenteLeituraDesligaBotoesMenusEGradesEDevolveNaProximaInclusao)
{
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    auto* derivado = ui::Make<TSpeedButtonDerivado>(f, "B_Derivado");
    derivado->SetParent(f->ToolBar1);
    auto* desligado = ui::Make<ui::TSpeedButton>(f, "B_Desligado");
    desligado->SetParent(f->ToolBar1);
    // This button, like the derived grid set read-only below, is already off before the view-only
    // mode starts. Giving the states back must leave both as they were and not switch everything
    // on.
    desligado->SetEnabled(false);
    auto* grade = ui::Make<ui::TDBGrid>(f, "Grade");
    grade->SetParent(f);
    auto* gradeDerivada = ui::Make<TDBGridDerivado>(f, "GradeDerivada");
    gradeDerivada->SetParent(f);
    gradeDerivada->SetReadOnly(true);
    auto* edit = ui::Make<ui::TEdit>(f, "Edit");
    edit->SetParent(f);

    proibe(0, 1, 0);
    int mostras = 0;
    // The existing show handler is wrapped and still called, because the dialog's own show work
    // hangs on it. The counter reveals whether the handler survives the view-only show.
    auto mostraOriginal = f->OnShow;
    f->OnShow = [&](ui::Component* s) {
        ++mostras;
        mostraOriginal(s);
    };
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        for (ui::Component* c : {static_cast<ui::Component*>(f->B_Novo), static_cast<ui::Component*>(f->B_Grava),
                                 static_cast<ui::Component*>(derivado), static_cast<ui::Component*>(desligado)})
            EXPECT_FALSE(static_cast<ui::TControl*>(c)->Enabled()) << c->Name();
        for (ui::TMenuItem* m : {f->Novo1, f->Grava1, f->Adiciona1, f->Modifica1, f->Exclui1})
            EXPECT_FALSE(m->Enabled()) << m->Name();
        EXPECT_TRUE(f->B_Sair->Enabled());
        EXPECT_TRUE(f->Sair1->Enabled());
        EXPECT_TRUE(grade->ReadOnly());
        EXPECT_TRUE(gradeDerivada->ReadOnly());
        EXPECT_TRUE(edit->Enabled());
        f->B_Sair->UserClick();
    });
    f->AlteraRegistro(q);
    EXPECT_EQ(mostras, 1);
    EXPECT_EQ(q.State(), db::DataSetState::Browse);

    // The same dialog object is reused with the rights restored; inserting has to undo what the
    // view-only show switched off.
    semProibicoes();
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        EXPECT_TRUE(f->B_Novo->Enabled());
        EXPECT_TRUE(f->B_Grava->Enabled());
        EXPECT_TRUE(derivado->Enabled());
        EXPECT_FALSE(desligado->Enabled());
        EXPECT_TRUE(f->Grava1->Enabled());
        EXPECT_TRUE(f->Exclui1->Enabled());
        EXPECT_FALSE(grade->ReadOnly());
        EXPECT_TRUE(gradeDerivada->ReadOnly());
        f->B_Sair->UserClick();
    });
    f->NovoRegistro(q);
    EXPECT_EQ(mostras, 2); // the show handler is back
    // The list of saved states must end empty, or a later show could bring back outdated ones.
    EXPECT_EQ(f->SavedObjectsCount, 0);
}

TEST_F(DetailGrid5, ConsultaDesligaGravarENovoEDevolveOsEstados)
{
    db::Query& q = lista();
    Dialogo5* f = dialogo();
    // Switched off beforehand to prove that consulting restores each earlier state: the other
    // three come back enabled, this one stays disabled.
    f->Novo1->SetEnabled(false);
    driver.OnModal("F_Dialogo", [&](ui::TForm&) {
        EXPECT_FALSE(f->B_Grava->Enabled());
        EXPECT_FALSE(f->B_Novo->Enabled());
        EXPECT_FALSE(f->Grava1->Enabled());
        EXPECT_FALSE(f->Novo1->Enabled());
        EXPECT_EQ(q.State(), db::DataSetState::Browse);
        f->B_Sair->UserClick();
    });
    f->ConsultaRegistro(q);
    EXPECT_TRUE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->B_Novo->Enabled());
    EXPECT_TRUE(f->Grava1->Enabled());
    EXPECT_FALSE(f->Novo1->Enabled());
}

} // namespace
