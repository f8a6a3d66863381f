/*
 * Runs the older record dialog on top of the functions it shares with the newer one. An entry call
 * stores the caller's query in MainTable, puts its row into insert or edit and shows the form
 * modally; the buttons then save through Grava or close. When the user may not update,
 * AlteraRegistro raises SaveObjectsNow and the first activation turns the form view-only.
 */
#include "module/forms/C_DetailGrid2.h"
#include "module/forms/BarrasFerramentas.h"

#include "platform/db/dataset/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

TF_DetailGrid2::TF_DetailGrid2(ui::Component* owner)
    : TF_Global_Form(owner)
{
    MontaDialogoDeRegistro(
        *this, *this,
        {"Grava e insere um novo registro", "Grava e fecha a tela", "Fechar a tela", ui::TextToShortCut("Alt+Enter")},
        [this](ui::Component* s) { B_NovoClick(s); }, [this](ui::Component* s) { B_GravaClick(s); },
        [this](ui::Component* s) { B_SairClick(s); });

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnActivate = [this](ui::Component* s) { FormActivate(s); };
    OnClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_DetailGrid2::FormCreate(ui::Component*)
{
    // Empty callbacks to start with. A caller's own OnCommit must be assigned after this event has
    // run, or it is overwritten here.
    OnCommit = [](int) {};
    OnCancel = [] {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(ui::Component*)
{
    try {
        // FirstTabField is not set in this class; while it stays null the form's own choice of
        // focus stands.
        if (FirstTabField != nullptr && FirstTabField->Enabled() && FirstTabField->CanFocus())
            FirstTabField->SetFocus();
    } catch (...) {
        // A field that cannot take the focus leaves it where it is.
    }
}

void TF_DetailGrid2::FormKeyPress(ui::Component*, char32_t& Key) { EnterDoDialogo(*this, Key); }

void TF_DetailGrid2::FormActivate(ui::Component*)
{
    if (!SaveObjectsNow)
        return;
    // Cleared before the switch, so another activation during the same opening does not repeat it.
    SaveObjectsNow = false;
    EntraSomenteLeitura(*this, SavedObjects, SavedObjectsCount, B_Sair, Sair1);
}

void TF_DetailGrid2::NovoRegistro(db::Query& MTable)
{
    // The rights come first because Novo tests NO_Insert and aborts before the form is shown.
    LeDireitos();
    RestauraSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    SaveObjectsNow = false;
    MainTable = &MTable;
    Novo();
    MostraCancelandoEdicao(*this, MainTable);
}

void TF_DetailGrid2::AlteraRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LeDireitos();
    if (!NO_Update) {
        RestauraSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    } else if (!OnShow && SavedObjectsCount > 0) {
        // An earlier view-only opening moved the show handler into entry 0; it is put back so that
        // this opening runs it too.
        OnShow = SavedObjects[0].OnShow;
    }
    SaveObjectsNow = NO_Update;
    Altera();
    MostraCancelandoEdicao(*this, MainTable);
}

void TF_DetailGrid2::ExcluiRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LeDireitos();
    if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    if (NO_Delete)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_EXCLUIR);
    ExcluiNaTransacao(*MainTable, OnCommit);
}

void TF_DetailGrid2::ConsultaRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    for (ui::TSpeedButton* b : {B_Grava, B_Novo})
        b->SetEnabled(false);
    for (ui::TMenuItem* m : {Grava1, Novo1})
        m->SetEnabled(false);
    auto liga = [&] {
        for (ui::TSpeedButton* b : {B_Grava, B_Novo})
            b->SetEnabled(true);
        for (ui::TMenuItem* m : {Grava1, Novo1})
            m->SetEnabled(true);
    };
    try {
        ShowModal();
    } catch (...) {
        // A failed show must not leave the buttons disabled for the next opening.
        liga();
        throw;
    }
    liga();
}

void TF_DetailGrid2::Novo()
{
    if (NO_Insert)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_INSERIR);
    MainTable->Insert();
}

void TF_DetailGrid2::Altera() { MainTable->Edit(); }

void TF_DetailGrid2::Grava()
{
    // The focused edit hands over its text before the row is checked and posted; otherwise the
    // last value typed would miss the save.
    ExecutaOnExit();
    RecusaGravacaoSemPermissao(*MainTable, NO_Insert, NO_Update);
    GravaNaTransacao(*MainTable, OnCommit);
}

void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::ExecutaOnExit() { ExecutaSaidaPendente(*this, true); }

void TF_DetailGrid2::B_NovoClick(ui::Component*)
{
    // Tested before Grava, so a user without the insert right is stopped before the current row is
    // saved.
    if (NO_Insert)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_INSERIR);
    Grava();
    Novo();
    // The form stays open, so its show handler is called by hand to prepare the new row.
    if (OnShow)
        OnShow(this);
}

void TF_DetailGrid2::B_GravaClick(ui::Component*)
{
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(ui::Component*) { Close(); }

void TF_DetailGrid2::FormClose(ui::Component*, ui::CloseAction& Action)
{
    if (MainTable == nullptr || NO_Update)
        return;
    // No list of values written by the dialog is passed, so the shared function gets an empty one.
    PerguntaAoFechar(
        *this, *MainTable, "Dados alterados. Deseja gravar o registro?", [this] { Grava(); }, Action);
}

} // namespace zepta::forms
