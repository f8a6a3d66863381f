// The single-form and parameter-dialog bases: the Enter key through their fields, the exit
// button and Esc, and how OK and Cancel end a modal show.
#include "module/forms/C_Filter.h"
#include "module/forms/C_Filter5.h"
#include "module/forms/C_Form.h"
#include "module/forms/C_Form5.h"
#include "module/forms/C_Pesquisa5.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using namespace zepta::forms;

// Drives the form bases with simulated keys and clicks under a scripted driver, and checks focus,
// text, visibility and modal results. The fixture installs the driver before each test. A dialog
// shown with ShowModal is steered by the callback registered beforehand with OnModal, which runs
// while the dialog is up. ComCampos adds the same three fields to whichever base is under test and
// mostra shows the result focused on the first, so one key sequence can be compared across bases.
class Bases : public ::testing::Test {
protected:
    // A complaint from the driver becomes a non-fatal failure, so the rest of the test still runs.
    ui::ScriptedDriver driver {[](const std::string& what) { ADD_FAILURE() << what; }};
    void SetUp() override { ui::Application().SetDriver(&driver); }
    void TearDown() override
    {
        // Reset runs while the driver is still installed. The driver is a fixture member and
        // outlives this step, so the application is never left pointing at a destroyed one.
        ui::Application().Reset();
        ui::Application().SetDriver(nullptr);
    }
};

// A form of each base with an edit, a memo and another edit in tab order.
template <class Base> struct ComCampos : Base {
    ui::TEdit* edit1;
    ui::TMemo* memo;
    ui::TEdit* edit2;
    std::vector<std::string> passos;
    explicit ComCampos(ui::Component* owner)
        : Base(owner)
    {
        // No tab order is assigned explicitly, so the order of these three calls decides where
        // Enter lands.
        edit1 = campo<ui::TEdit>("edit1");
        memo = campo<ui::TMemo>("memo");
        edit2 = campo<ui::TEdit>("edit2");
    }
    template <class T> T* campo(const char* nome)
    {
        T* c = ui::Make<T>(this, nome);
        c->SetParent(this);
        c->SetTabStop(true);
        return c;
    }
};

// Focus is set after the show, so each test starts on edit1 whatever control the show itself
// picked. The application owns the form; a caller that wants it gone earlier has to free it.
template <class Base> ComCampos<Base>* mostra()
{
    auto* f = ui::TForm::Create<ComCampos<Base>>(&ui::Application());
    f->ShowForm();
    f->FocusControl(f->edit1);
    return f;
}

// Sends the same two Enters to each base. TF_Single_Form5 and TFilter keep the second one in the
// memo as a line break, while TF_Single_Form and TFilter5 move on to edit2 and leave the memo
// empty or unentered.
TEST_F(Bases, EnterMudaDeCampoEmCadaBase)
{
    // Enter in an edit moves on and types nothing; in a memo the newer bases keep the key.
    {
        auto* f = mostra<TF_Single_Form5>();
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->memo);
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->memo) << "the memo keeps Enter";
        EXPECT_EQ(f->memo->Text(), "\r\n");
        EXPECT_EQ(f->edit1->Text(), "");
    }
    {
        auto* f = mostra<TF_Single_Form>();
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->memo);
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->edit2) << "the older base leaves the memo too";
        EXPECT_EQ(f->memo->Text(), "");
    }
    {
        auto* f = mostra<TFilter>();
        f->PressKey(ui::VK_RETURN);
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->memo);
        EXPECT_EQ(f->memo->Text(), "\r\n");
    }
    {
        auto* f = mostra<TFilter5>();
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->memo);
        f->PressKey(ui::VK_RETURN);
        EXPECT_EQ(f->ActiveControl(), f->edit2);
    }
}

// Enter inside a grid moves between columns and keeps the focus in the grid. Three columns
// starting at index 0 give 1, 2 and then 0 again.
TEST_F(Bases, EnterNumaGradeAvancaAColunaEVoltaAPrimeira)
{
    auto* f = ui::TForm::Create<TF_Single_Form5>(&ui::Application());
    auto* grade = ui::Make<ui::TDBGrid>(f, "DBGrid1");
    grade->SetParent(f);
    grade->SetTabStop(true);
    for (const char* c : {"A", "B", "C"})
        grade->AddColumn(c);
    auto* cx = ui::Make<ui::TcxGrid>(f, "cxGrid1");
    cx->SetParent(f);
    cx->SetTabStop(true);
    auto* view = ui::Make<ui::TcxGridDBTableView>(f, "cxGrid1DBTableView1");
    cx->SetActiveView(view);
    auto* c1 = view->CreateColumn("c1");
    auto* oculta = view->CreateColumn("oculta");
    // The hidden column sits between the two visible ones, so a step that merely took the next
    // column would land here instead of on c2.
    oculta->SetVisible(false);
    auto* c2 = view->CreateColumn("c2");
    f->ShowForm();

    f->FocusControl(grade);
    std::vector<int> colunas;
    for (int i = 0; i < 3; ++i) {
        f->PressKey(ui::VK_RETURN);
        colunas.push_back(grade->SelectedIndex());
    }
    EXPECT_EQ(colunas, (std::vector<int> {1, 2, 0}));
    EXPECT_EQ(f->ActiveControl(), grade);

    f->FocusControl(cx);
    view->SetFocusedColumn(c1);
    f->PressKey(ui::VK_RETURN);
    EXPECT_EQ(view->FocusedColumn(), c2) << "hidden columns are passed over";
    f->PressKey(ui::VK_RETURN);
    EXPECT_EQ(view->FocusedColumn(), c1);
    EXPECT_EQ(f->ActiveControl(), cx);
}

TEST_F(Bases, EnterDoFilter5NaoSaiDeUmCampoQueRecusaASaida)
{
    auto* f = mostra<TFilter5>();
    // An exit handler that throws vetoes the move: focus has to stay on edit1 and the Enter must
    // not be typed into it.
    f->edit1->OnExit = [](ui::Component*) { throw std::runtime_error("valor inválido"); };
    bool tratado = false;
    ui::Application().OnException = [&](ui::Component*, std::exception_ptr) { tratado = true; };
    f->PressKey(ui::VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->edit1);
    EXPECT_TRUE(tratado) << "the refusal reaches the handler, the key goes nowhere";
    EXPECT_EQ(f->edit1->Text(), "");

    // The refusing handler is removed first, otherwise clearing the active control could be vetoed
    // as well.
    f->edit1->OnExit = nullptr;
    f->SetActiveControl(nullptr);
    f->PressKey(ui::VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), nullptr) << "no active control: nothing happens";
}

TEST_F(Bases, OkECancelaDosDialogosDeParametros)
{
    struct Caso {
        const char* botao;
        ui::ModalResult esperado;
    };
    // TFilter5: the focused edit hands its text over before the dialog ends.
    for (Caso c : {Caso {"B_OK", ui::mrOk}, Caso {"B_Cancela", ui::mrCancel}}) {
        auto* f = ui::TForm::Create<ComCampos<TFilter5>>(&ui::Application());
        std::string entregue;
        // Only the exit event fills entregue, so a match proves that edit1 was left before
        // ShowModal returned, on Cancel as well as on OK.
        f->edit1->OnExit = [&](ui::Component*) { entregue = f->edit1->Text(); };
        driver.OnModal("TFilter5", [&](ui::TForm&) {
            f->FocusControl(f->edit1);
            f->TypeText("15/03/2026");
            f->template FindComponent<ui::TSpeedButton>(c.botao)->UserClick();
        });
        EXPECT_EQ(f->ShowModal(), c.esperado) << c.botao;
        EXPECT_EQ(entregue, "15/03/2026") << c.botao;
        f->Free();
    }
    // TFilter: OK ends with OK, Cancel with Cancel.
    for (Caso c : {Caso {"B_OK", ui::mrOk}, Caso {"B_Cancela", ui::mrCancel}}) {
        auto* f = ui::TForm::Create<TFilter>(&ui::Application());
        driver.OnModal("TFilter", [&](ui::TForm&) { f->FindComponent<ui::TSpeedButton>(c.botao)->UserClick(); });
        EXPECT_EQ(f->ShowModal(), c.esperado) << c.botao;
        f->Free();
    }
}

// Covers both ways out: Esc ends a modal show with mrCancel, and the exit button hides a form
// shown without a modal loop. Closing only hides the form, which is why f5 can still be read at
// the end.
TEST_F(Bases, SairEEscFecham)
{
    auto* f5 = ui::TForm::Create<TF_Single_Form5>(&ui::Application());
    driver.OnModal("TF_Single_Form5", [&](ui::TForm& f) { f.PressKey(ui::VK_ESCAPE); });
    EXPECT_EQ(f5->ShowModal(), ui::mrCancel);
    EXPECT_FALSE(f5->Visible());

    auto* f = ui::TForm::Create<TF_Single_Form>(&ui::Application());
    f->ShowForm();
    f->B_Sair->UserClick();
    EXPECT_FALSE(f->Visible());
    // The expected texts differ by base: Spanish on the older form, Portuguese on the newer one.
    EXPECT_EQ(f->Sair1->Caption(), "&Salir");
    EXPECT_EQ(f->B_Sair->Hint(), "Cerra la pantalla");
    EXPECT_EQ(f5->B_Sair->Hint(), "Fechar a tela");
}

TEST_F(Bases, DescendenteChamaOPassoDaBasePrimeiro)
{
    struct Dialogo : TF_Single_Form5 {
        using TF_Single_Form5::TF_Single_Form5;
        std::vector<std::string> passos;
        void FormKeyPress(ui::Component* s, char32_t& k) override
        {
            // The base marks a key as consumed by setting it to 0, so a descendant must call it
            // first and then look at k. Enter arrives here as 0, while the letter a passes through
            // unchanged and is typed.
            TF_Single_Form5::FormKeyPress(s, k);
            passos.push_back(k == 0 ? "base tratou" : "seguiu");
        }
    };
    auto* f = ui::TForm::Create<Dialogo>(&ui::Application());
    auto* e = ui::Make<ui::TEdit>(f, "e");
    e->SetParent(f);
    e->SetTabStop(true);
    f->ShowForm();
    f->FocusControl(e);
    f->PressKey(ui::VK_RETURN);
    f->TypeText("a");
    EXPECT_EQ(f->passos, (std::vector<std::string> {"base tratou", "seguiu"}));
    EXPECT_EQ(e->Text(), "a");
}

// These properties come from construction alone; the form is never shown.
TEST_F(Bases, PesquisaFicaPorCima)
{
    auto* f = ui::TForm::Create<TF_Pesquisa5>(&ui::Application());
    EXPECT_EQ(f->GetFormStyle(), ui::FormStyle::StayOnTop);
    EXPECT_EQ(f->GetBorderStyle(), ui::BorderStyle::ToolWindow);
    EXPECT_EQ(f->Localizar1->GetShortCut(), ui::VK_F9);
}

} // namespace
