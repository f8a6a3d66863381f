// The older record edit dialog: its overridable save is the one the buttons and the close step
// call, its save hands the focused data-aware edit's text over itself, its questions are fixed.
#include "module/forms/C_DetailGrid2.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/data/DBControls.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::forms;

// Runs the older edit dialog over the fixture's query and counts how often the overridden Grava is
// reached. NovoRegistro and ConsultaRegistro return only once the modal callback has closed the
// dialog, so the checks after them see the final database and button states. The dialog names
// itself F_Dialogo2 because the driver finds its callback by that name.
struct Dialogo : TF_DetailGrid2 {
    int gravacoes = 0;
    explicit Dialogo(ui::Component* owner)
        : TF_DetailGrid2(owner)
    {
        SetName("F_Dialogo2");
    }
    void Grava() override
    {
        ++gravacoes;
        TF_DetailGrid2::Grava();
    }
};

class DetailGrid2 : public zepta::test::RegistroTest { };

// Grava is reached twice: once from B_Novo, storing row 3, and once from the close step after the
// Yes, storing row 4.
TEST_F(DetailGrid2, BotoesEFechamentoChamamOGravaDoDescendente)
{
    db::Query& q = lista();
    db::DataSource ds(&q);
    auto* f = ui::TForm::Create<Dialogo>(&ui::Application());
    auto* nome = ui::Make<ui::TDBEdit>(f, "DBEdit1");
    nome->SetParent(f);
    nome->SetDataSource(&ds);
    nome->SetDataField("NOME");
    int saidas = 0;
    nome->OnExit = [&](ui::Component*) { ++saidas; };
    driver.OnModal("F_Dialogo2", [&](ui::TForm&) {
        q.FieldByName("ID").SetAsInteger(3);
        f->FocusControl(nome);
        f->TypeText("C");
        f->B_Novo->UserClick(); // saves row 3 (the typed text handed over) and starts another
        EXPECT_EQ(f->gravacoes, 1);
        // The save leaves the edit exactly once to collect its text, then gives the focus back.
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(f->ActiveControl(), nome);
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        q.FieldByName("ID").SetAsInteger(4);
        q.FieldByName("NOME").SetAsString("D");
        // The answer is queued before UserClose, since the question is asked inside that call.
        driver.Answer(ui::mrYes, "Dados alterados. Deseja gravar o registro?");
        f->UserClose();
    });
    f->NovoRegistro(q);
    EXPECT_EQ(f->gravacoes, 2);
    EXPECT_EQ(nomeNoBanco(3), "C");
    EXPECT_EQ(nomeNoBanco(4), "D");
    EXPECT_TRUE(erros.empty());
}

TEST_F(DetailGrid2, ExclusaoSemprePerguntaEConsultaReligaOsBotoes)
{
    db::Query& q = lista();
    auto* f = ui::TForm::Create<Dialogo>(&ui::Application());
    driver.Answer(ui::mrNo, "Deseja excluir registro?");
    f->ExcluiRegistro(q);
    EXPECT_EQ(contaLinhas(), 2);
    driver.Answer(ui::mrYes, "Deseja excluir registro?");
    f->ExcluiRegistro(q);
    EXPECT_EQ(contaLinhas(), 1);

    // Consulting switches B_Novo on afterwards even though it was off before; the earlier state is
    // not restored.
    f->B_Novo->SetEnabled(false);
    driver.OnModal("F_Dialogo2", [&](ui::TForm&) {
        EXPECT_FALSE(f->B_Grava->Enabled());
        EXPECT_FALSE(f->Grava1->Enabled());
        f->B_Sair->UserClick();
    });
    f->ConsultaRegistro(q);
    EXPECT_TRUE(f->B_Novo->Enabled());
    EXPECT_TRUE(f->Novo1->Enabled());
}

TEST_F(DetailGrid2, MostrarSemPrimeiroCampoNaoFalha)
{
    db::Query& q = lista();
    auto* f = ui::TForm::Create<Dialogo>(&ui::Application());
    auto* campo = ui::Make<ui::TEdit>(f, "Edit1");
    campo->SetParent(f);
    // A disabled control cannot take the focus, so FirstTabField points at something the show step
    // has to pass over without raising an error.
    campo->SetEnabled(false);
    f->FirstTabField = campo;
    driver.OnModal("F_Dialogo2", [&](ui::TForm&) {
        EXPECT_NE(f->ActiveControl(), campo);
        f->B_Sair->UserClick();
    });
    f->ConsultaRegistro(q);
    EXPECT_TRUE(erros.empty());
}

} // namespace
