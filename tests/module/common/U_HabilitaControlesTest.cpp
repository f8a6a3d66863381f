// Switching areas of a screen between editable and read-only by the kind of each control, and
// the tool bar layout by tags.
#include "module/common/U_HabilitaControles.h"
#include "module/common/NumEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/GridView.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using namespace zepta;

// Gives each test a fresh form created under the global application object, which is reset
// afterwards so that no form carries over.
class Habilita : public ::testing::Test {
protected:
    ui::TForm* form = nullptr;
    void SetUp() override { form = ui::TForm::Create<ui::TForm>(&ui::Application()); }
    void TearDown() override { ui::Application().Reset(); }

    // Every control is made with the form as first argument, while its place in the nesting comes
    // from SetParent alone. That lets a test build any depth of containers with one call per
    // control.
    template <class T> T* poe(ui::TWinControl* pai, const std::string& nome)
    {
        T* c = ui::Make<T>(form, nome);
        c->SetParent(pai);
        return c;
    }
};

// One call on the form must reach edits at every depth, and what it does to a control depends on
// the control's kind.
TEST_F(Habilita, EdicaoDesceEmTodoContainerETrataCadaEditPorTipo)
{
    // A panel holding a single edit, and a panel with two levels of nesting.
    auto* p1 = poe<ui::TPanel>(form, "p1");
    auto* sozinho = poe<ui::TEdit>(p1, "sozinho");
    auto* p2 = poe<ui::TPanel>(form, "p2");
    auto* p3 = poe<ui::TGroupBox>(p2, "p3");
    auto* edit = poe<ui::TEdit>(p3, "edit");
    auto* memo = poe<ui::TMemo>(p3, "memo");
    auto* num = poe<TNumEdit>(p3, "num");
    auto* mascara = poe<ui::TMaskEdit>(p2, "mascara");
    auto* data = poe<ui::TDateEdit>(p2, "data");
    auto* botao = poe<ui::TButton>(p2, "botao");
    auto* check = poe<ui::TCheckBox>(p2, "check");
    auto* radio = poe<ui::TRadioGroup>(p2, "radio");
    auto* rotulo = poe<ui::TLabel>(p2, "rotulo");
    auto* combo = poe<ui::TComboBox>(p2, "combo");
    // Set beforehand so that a false found after the call can only come from HabilitaEdicao.
    for (ui::TWinControl* w : std::vector<ui::TWinControl*> {sozinho, edit, memo, num, mascara, data})
        w->SetTabStop(true);

    HabilitaEdicao(form, false);
    struct Caso {
        ui::TCustomEdit* e;
        bool tabStop;
    };
    // All editors become read-only and take the menu colour, but only the memo keeps its tab stop.
    for (Caso c : {Caso {sozinho, false}, Caso {edit, false}, Caso {memo, true}, Caso {num, false},
                   Caso {mascara, false}, Caso {data, false}}) {
        SCOPED_TRACE(c.e->Name());
        EXPECT_TRUE(c.e->ReadOnly());
        EXPECT_TRUE(c.e->Enabled()) << "read-only, never disabled";
        EXPECT_EQ(c.e->TabStop(), c.tabStop);
        EXPECT_EQ(c.e->GetColor(), ui::clMenu);
    }
    // Controls without a read-only state to use are disabled instead, while labels, plain combo
    // boxes and the panels themselves are left as they are.
    EXPECT_FALSE(botao->Enabled());
    EXPECT_FALSE(check->Enabled());
    EXPECT_FALSE(radio->Enabled());
    EXPECT_TRUE(rotulo->Enabled());
    EXPECT_TRUE(combo->Enabled()) << "a plain combo box is none of the kinds";
    EXPECT_TRUE(p1->Enabled());

    HabilitaEdicao(form, true);
    // The way back undoes all three changes, with white as the editable colour, and the memo is
    // handled like the others.
    for (ui::TCustomEdit* e : std::vector<ui::TCustomEdit*> {sozinho, edit, memo, num, mascara, data}) {
        SCOPED_TRACE(e->Name());
        EXPECT_FALSE(e->ReadOnly());
        EXPECT_TRUE(e->TabStop());
        EXPECT_EQ(e->GetColor(), ui::clWhite);
    }
    EXPECT_TRUE(botao->Enabled());
    EXPECT_TRUE(radio->Enabled());
}

TEST_F(Habilita, EdicaoControleDeUmCampo)
{
    auto* memo = poe<ui::TMemo>(form, "memo");
    auto* edit = poe<ui::TEdit>(form, "edit");
    auto* check = poe<ui::TCheckBox>(form, "check");
    // Starts disabled to show that making a field editable also lifts a disabled state, not just
    // the read-only one.
    edit->SetEnabled(false);
    memo->SetTabStop(true);

    HabilitaEdicaoCampo(memo, false);
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_TRUE(memo->TabStop()) << "a memo stays in the tab order to be scrolled";

    HabilitaEdicaoCampo(edit, true);
    EXPECT_TRUE(edit->Enabled()) << "made editable, a disabled edit is enabled again";
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(edit->TabStop());

    // The single-control call acts on editors only. HabilitaEdicao on a whole form would have
    // disabled this check box.
    HabilitaEdicaoControle(check, false);
    EXPECT_TRUE(check->Enabled()) << "not an editor: left alone";
    EXPECT_EQ(check->GetColor(), ui::clBtnFace);
}

// HabilitaControles divides the kinds differently from HabilitaEdicao: a plain edit turns
// read-only and stays enabled, while memos, number edits, buttons and check boxes are disabled.
TEST_F(Habilita, ControlesTrocaSomenteLeituraDeEditsEHabilitaOsDemais)
{
    auto* p = poe<ui::TPanel>(form, "p");
    auto* interno = poe<ui::TPanel>(p, "interno");
    auto* edit = poe<ui::TEdit>(interno, "edit");
    auto* memo = poe<ui::TMemo>(interno, "memo");
    auto* num = poe<TNumEdit>(p, "num");
    auto* botao = poe<ui::TBitBtn>(p, "botao");
    auto* speed = poe<ui::TSpeedButton>(p, "speed");
    auto* check = poe<ui::TCheckBox>(interno, "check");
    auto* rotulo = poe<ui::TLabel>(p, "rotulo");

    HabilitaControles(form, false);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->Enabled());
    EXPECT_FALSE(memo->Enabled());
    // A memo is switched through Enabled alone here, so its read-only flag must stay untouched.
    EXPECT_FALSE(memo->ReadOnly());
    // TNumEdit does not get the plain edit's treatment: it is disabled, although HabilitaEdicao
    // makes it read-only.
    EXPECT_FALSE(num->Enabled());
    EXPECT_FALSE(botao->Enabled());
    EXPECT_FALSE(speed->Enabled());
    EXPECT_FALSE(check->Enabled());
    EXPECT_TRUE(rotulo->Enabled());
    EXPECT_TRUE(p->Enabled()) << "containers stay enabled";
    EXPECT_TRUE(interno->Enabled());

    HabilitaControles(form, true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(memo->Enabled());
    EXPECT_TRUE(check->Enabled());
}

// Runs both functions over the same data-bound controls, since the two treat lookups, memos and
// grids differently.
TEST_F(Habilita, ControlesLigadosADadosEGrades)
{
    auto* p = poe<ui::TPanel>(form, "p");
    auto* dbedit = poe<ui::TDBEdit>(p, "dbedit");
    auto* dbmemo = poe<ui::TDBMemo>(p, "dbmemo");
    auto* lookup = poe<ui::TDBLookupComboBox>(p, "lookup");
    auto* combo = poe<ui::TDBComboBox>(p, "combo");
    auto* dbcheck = poe<ui::TDBCheckBox>(p, "dbcheck");
    auto* grade = poe<ui::TcxGrid>(form, "grade");
    for (ui::TWinControl* w : std::vector<ui::TWinControl*> {dbedit, dbmemo, lookup, combo})
        w->SetTabStop(true);

    HabilitaEdicao(form, false);
    EXPECT_TRUE(dbedit->ReadOnly());
    EXPECT_FALSE(dbedit->TabStop());
    EXPECT_TRUE(dbmemo->ReadOnly());
    EXPECT_TRUE(dbmemo->TabStop());
    // Unlike the plain TComboBox, which HabilitaEdicao skips, the data-bound ones are locked as
    // editors are: read-only, out of the tab order and in the menu colour, yet still enabled.
    for (ui::TWinControl* w : std::vector<ui::TWinControl*> {lookup, combo}) {
        SCOPED_TRACE(w->Name());
        EXPECT_TRUE(w->Enabled());
        EXPECT_FALSE(w->TabStop());
        EXPECT_EQ(w->GetColor(), ui::clMenu);
    }
    EXPECT_TRUE(lookup->ReadOnly());
    EXPECT_TRUE(combo->ReadOnly());
    EXPECT_FALSE(dbcheck->Enabled());
    EXPECT_TRUE(grade->Enabled()) << "HabilitaEdicao leaves a grid alone";

    HabilitaEdicao(form, true);
    EXPECT_FALSE(lookup->ReadOnly());
    EXPECT_TRUE(combo->TabStop());

    // Everything was made editable again just above, so the states checked next come from this
    // call. The grid and the lookup are now disabled, and of the two text controls only the edit
    // stays enabled as read-only.
    HabilitaControles(form, false);
    EXPECT_FALSE(grade->Enabled());
    EXPECT_FALSE(lookup->Enabled());
    EXPECT_TRUE(dbedit->ReadOnly());
    EXPECT_FALSE(dbmemo->Enabled());
}

// Visible buttons are placed side by side in the order of their tags, starting at 0, each one
// beginning where the previous one ends.
TEST_F(Habilita, BarraDeFerramentasPorTag)
{
    auto* barra = poe<ui::TToolBar>(form, "barra");
    auto botao = [&](const char* nome, long tag, int largura) {
        auto* b = poe<ui::TSpeedButton>(barra, nome);
        b->SetTag(tag);
        // All buttons start at 500, a position the layout never produces here, so a button still
        // at 500 was not moved.
        b->SetBounds(500, 0, largura, 26);
        return b;
    };
    // Created before the button with tag 0, so ordering by creation instead of by tag would fail
    // the test.
    auto* b2 = botao("b2", 2, 30);
    auto* b0 = botao("b0", 0, 70);
    auto* b1 = botao("b1", 1, 50);
    auto* repetido = botao("repetido", 0, 40);
    auto* fora = botao("fora", 9, 40);
    // Tag 1 is hidden. If its width of 50 were counted, b2 would land at 120 instead of 70.
    b1->SetVisible(false);

    OrganizaBarraFerramentas(barra);
    EXPECT_EQ(b0->Left(), 0);
    EXPECT_EQ(b2->Left(), 70) << "the hidden button takes no room";
    EXPECT_EQ(b1->Left(), 500);
    // A second button with a tag already taken is not placed, and neither is the one with tag 9,
    // far from the tags 0 to 2 in use. Both keep their old position.
    EXPECT_EQ(repetido->Left(), 500);
    EXPECT_EQ(fora->Left(), 500);
}

} // namespace
