/*
 * Implements the newer record dialog and the free functions that both generations use for rights,
 * saving, closing and view-only mode. An entry call keeps the caller's query in MainTable, reads
 * the rights, opens the row and shows the form modally. A save runs the pending exit handler,
 * checks the rights, then posts and applies inside one transaction; closing asks about whatever is
 * still unsaved. View-only mode takes two steps: AlteraRegistro raises SaveObjectsNow, and the
 * next activation disables the controls and records their states until a later call restores them.
 */
#include "module/forms/C_DetailGrid5.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/TeclaEnter.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

const char* const MSG_SEM_PERMISSAO_INSERIR = "Usuário sem permissão para incluir registros nesta tela!";
const char* const MSG_SEM_PERMISSAO_ALTERAR = "Usuário sem permissão para alterar registros nesta tela!";
const char* const MSG_SEM_PERMISSAO_EXCLUIR = "Usuário sem permissão para excluir registros nesta tela!";

// The package functions take no form name, so the form must have been set in the session
// beforehand, as LePermissoesDoFormulario does.
Permissoes LePermissoes()
{
    db::Query q;
    NaBaseDados(q);
    q.SQL().Add("SELECT NVL(zepta.pkg_zepta.get_NO_INSERT,0) NO_INSERT, NVL(zepta.pkg_zepta.get_NO_UPDATE,0) "
                "NO_UPDATE, NVL(zepta.pkg_zepta.get_NO_DELETE,0) NO_DELETE from DUAL");
    q.Open();
    Permissoes p;
    p.NO_Insert = q.FieldByName("NO_INSERT").AsInteger() == 1;
    p.NO_Update = q.FieldByName("NO_UPDATE").AsInteger() == 1;
    p.NO_Delete = q.FieldByName("NO_DELETE").AsInteger() == 1;
    q.Close();
    return p;
}

void RecusaSemPermissao(const std::string& texto) { Recusar(texto); }

void RecusaGravacaoSemPermissao(const db::DataSet& tabela, bool noInsert, bool noUpdate)
{
    // Each right is tested against its own state: with noUpdate set and noInsert clear, a row in
    // Insert passes and a row in Edit is refused. In any other state neither test applies.
    if (tabela.State() == db::DataSetState::Insert && noInsert)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_INSERIR);
    if (tabela.State() == db::DataSetState::Edit && noUpdate)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_ALTERAR);
}

namespace {

bool emEdicao(const db::Query* q) { return q != nullptr && q->InEditMode(); }

} // namespace

Permissoes LePermissoesDoFormulario(const std::string& formulario)
{
    db::Query nome;
    NaBaseDados(nome);
    nome.SQL().Add("BEGIN ZEPTA.PKG_ZEPTA.SET_FORMULARIO(:nome); END;");
    nome.ParamByName("nome").SetAsString(formulario);
    nome.ExecSQL();
    return LePermissoes();
}

Permissoes DireitosDoFormulario(const std::string& formulario)
{
    db::Query q;
    NaBaseDados(q);
    q.SQL().Add("SELECT ZEPTA.PKG_ZEPTA.GET_FORMULARIO FORMULARIO FROM DUAL");
    q.Open();
    // The current form's name is copied before the close, because the next call replaces it in the
    // session and the block further down has to set it back.
    const std::string anterior = q.Fields(0).AsString();
    q.Close();
    const Permissoes p = LePermissoesDoFormulario(formulario);
    // Add appends to the statement, so the earlier SELECT has to go first.
    q.SQL().Clear();
    q.SQL().Add("BEGIN ZEPTA.PKG_ZEPTA.SET_FORMULARIO(:nome); END;");
    q.ParamByName("nome").SetAsString(anterior);
    q.ExecSQL();
    return p;
}

void EnterDoDialogo(ui::TForm& form, char32_t& Key) { EnterNoFormulario(form, Key, true); }

void ExecutaSaidaPendente(ui::TForm& form, bool soEditDeDados)
{
    ui::TWinControl* ativo = form.ActiveControl();
    const bool dbEdit = ativo != nullptr && ativo->InheritsFrom("TDBEdit");
    if (soEditDeDados && !dbEdit)
        return;
    ui::NotifyEvent saida;
    // Clearing the focus would run the edit's own exit handler, and the call by hand further down
    // would run it a second time. It is therefore detached here and kept in saida. Other controls
    // keep their handler, which runs as they lose the focus.
    if (dbEdit) {
        saida = ativo->OnExit;
        ativo->OnExit = nullptr;
    }
    // Used on both the normal and the error path, so the handler is never lost. CanFocus is asked
    // again because an exit handler may have disabled or hidden the control.
    auto devolve = [&] {
        if (dbEdit)
            ativo->OnExit = saida;
        if (ativo != nullptr && ativo->CanFocus())
            form.SetActiveControl(ativo);
    };
    try {
        form.SetActiveControl(nullptr);
        // The field refused what it holds (its message shown): the focus stays in it and the
        // step that asked (a close, a save) goes no further.
        if (ativo != nullptr && form.ActiveControl() == ativo)
            platform::sys::Abort();
        // Called after the focus has moved, when the field already holds the typed text, so the
        // handler works on the new value.
        if (saida)
            saida(ativo);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

void MostraCancelandoEdicao(ui::TForm& form, db::Query* tabela)
{
    try {
        form.ShowModal();
    } catch (...) {
        // The row must not stay open in the caller's query after a failed show. A null query is
        // accepted and skipped.
        if (emEdicao(tabela))
            tabela->Cancel();
        throw;
    }
    // A saved row is already posted and is left alone. One case that does cancel is the view-only
    // opening, where AlteraRegistro calls Edit although nothing may be saved.
    if (emEdicao(tabela))
        tabela->Cancel();
}

bool EntregaSemRecusa(ui::TForm& form)
{
    // With no active control, or one not bound to data, there is nothing to hand over and so
    // nothing to refuse.
    auto* ligado = dynamic_cast<ui::DataBound*>(form.ActiveControl());
    if (ligado == nullptr)
        return true;
    // The two exception types caught here count as a refusal by the field; any other error goes on
    // to the caller.
    try {
        ligado->Link().UpdateRecord();
    } catch (const ui::FieldValueError&) {
        return false;
    } catch (const platform::sys::ConvertError&) {
        return false;
    }
    return true;
}

void PerguntaAoFechar(ui::TForm& form, db::Query& tabela, const std::string& pergunta,
                      const std::function<void()>& grava, ui::CloseAction& Action, const EscritasDaTela& daTela,
                      bool recusado)
{
    // Three things count as unsaved: a refused value still in its control, rows posted to the
    // cache but not applied, and an open row whose fields differ from what the dialog wrote
    // itself. A query without cached updates closes without a question.
    if (!tabela.CachedUpdates() || !(recusado || tabela.UpdatesPending() || RegistroAlterado(&tabela, daTela)))
        return;
    const ui::ModalResult r = ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation, ui::mbYesNoCancel);
    if (r == ui::mrYes) {
        try {
            grava();
        } catch (...) {
            // The error is reported here instead of leaving the close event, and the form stays
            // open so the user can correct the row.
            Action = ui::CloseAction::None;
            ui::Application().HandleException(&form, std::current_exception());
        }
    } else if (r == ui::mrNo) {
        tabela.CancelUpdates();
        // the refused text goes with the row's changes
        if (auto* ligado = dynamic_cast<ui::DataBound*>(form.ActiveControl()))
            ligado->Link().Reset();
    } else {
        // Reached by Cancel and by any other answer that is neither Yes nor No.
        Action = ui::CloseAction::None;
    }
}

namespace {

// Runs a change of the query and applies its cached updates in the caller's own transaction
// (begun here unless one is open), then onCommit(codigo); on an error `desfaz` runs after the
// rollback and the error goes on. After success the applied updates are cleared.
void aplicaNaTransacao(db::Query& tabela, const std::function<void()>& altera, const std::function<void(int)>& onCommit,
                       int codigo, const std::function<void()>& desfaz)
{
    try {
        // Declared inside the try so that its destructor has already run when the catch block
        // starts: an uncommitted transaction begun here is rolled back before desfaz touches the
        // query.
        db::OwnTransaction transacao(*tabela.GetDatabase());
        altera();
        tabela.ApplyUpdates();
        // Runs before the commit, so an exception from the callback also undoes the updates just
        // applied when the transaction was begun here.
        if (onCommit)
            onCommit(codigo);
        // With a transaction opened by the caller, the real commit comes later. The callback
        // registered after this block holds a reference to tabela, so the query must still exist
        // at that moment.
        transacao.commit();
    } catch (...) {
        desfaz();
        throw;
    }
    // Inside a caller's transaction the updates stay pending until it commits: rolled back,
    // they are applied again by the next save.
    tabela.GetDatabase()->AfterCommit([&tabela] { tabela.CommitUpdates(); });
}

} // namespace

void GravaNaTransacao(db::Query& tabela, const std::function<void(int)>& onCommit)
{
    aplicaNaTransacao(
        tabela,
        [&] {
            // A row posted by an earlier attempt is no longer in edit; then the Post is skipped
            // and its cached updates are applied as they are.
            if (emEdicao(&tabela))
                tabela.Post();
        },
        onCommit, 0,
        [&] {
            try {
                tabela.Edit();
            } catch (...) {
                // The save's own error is the one to report.
            }
        });
}

void AplicaNaTransacao(db::Query& tabela, const std::function<void(int)>& onCommit)
{
    aplicaNaTransacao(
        tabela, [] {}, onCommit, 0, [] {});
}

void GravaSeEmEdicao(db::Query& tabela)
{
    // An open row is required: updates merely pending in the cache do not start a save here,
    // unlike in GravaPendentesNaTransacao.
    if (!tabela.Active() || !tabela.InEditMode())
        return;
    tabela.Post();
    AplicaNaTransacao(tabela);
}

void GravaPendentesNaTransacao(db::Query& tabela)
{
    if (!tabela.Active() || !(tabela.InEditMode() || tabela.UpdatesPending()))
        return;
    tabela.Post();
    AplicaNaTransacao(tabela);
}

void PostaNaTransacao(db::Query& tabela)
{
    tabela.Post();
    // Without cached updates there is nothing to apply after the Post, and no transaction is
    // opened.
    if (tabela.CachedUpdates() && tabela.UpdatesPending())
        AplicaNaTransacao(tabela);
}

bool NaoGravados(const db::Query& tabela)
{
    return tabela.Active() && tabela.CachedUpdates() && tabela.UpdatesPending();
}

void ExcluiNaTransacao(db::Query& tabela, const std::function<void(int)>& onCommit)
{
    // A delete that fails leaves the row in place and current, not the one after it.
    const db::Bookmark linha = tabela.GetBookmark();
    aplicaNaTransacao(
        tabela, [&] { tabela.Delete(); }, onCommit, 1,
        [&] {
            // The order matters: cancelling brings the deleted row back, and only then can the
            // bookmark taken before the delete find it.
            tabela.CancelUpdates();
            if (tabela.BookmarkValid(linha))
                tabela.GotoBookmark(linha);
        });
}

// Overwrites the three flags together. The new, alter and delete calls use it each time;
// ConsultaRegistro does not, so there the flags keep the values of an earlier call or their
// defaults.
void TDetailGridComum::LeDireitos()
{
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void MontaDialogoDeRegistro(ui::TForm& form, TDetailGridComum& c, const TextosDaBarraDeRegistro& textos,
                            ui::NotifyEvent novo, ui::NotifyEvent grava, ui::NotifyEvent sair)
{
    form.SetBorderStyle(ui::BorderStyle::Single);
    form.SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    form.SetPosition(ui::FormPosition::ScreenCenter);
    // The form must see the keys before the focused control does, or its OnKeyPress could not turn
    // Enter into a move to the next control.
    form.SetKeyPreview(true);

    using namespace ui::table;
    Build(
        form,
        {
            {New(c.B_Novo, BotaoDeBarra), "B_Novo", "ToolBar1", "&Novo", textos.dicaNovo, {}, On(std::move(novo))},
            {New(c.B_Grava, BotaoDeBarra), "B_Grava", "ToolBar1", "&Grava", textos.dicaGrava, {}, On(std::move(grava))},
            {New(c.ToolButton1, DivisorDeBarra), "ToolButton1", "ToolBar1"},
            {New(c.B_Sair, BotaoDeBarra), "B_Sair", "ToolBar1", "&Sair", textos.dicaSair, {}, On(std::move(sair))},
        });

    c.PopupMenu1 = ui::Make<ui::TPopupMenu>(&form, "PopupMenu1");
    // The menu handlers hold a reference to c and read its button when clicked, so c has to live
    // as long as the form. Both dialogs pass themselves for both arguments.
    c.Novo1 = c.PopupMenu1->AddItem("Novo1", "&Novo", ui::VK_INSERT, [&c](ui::Component*) { c.B_Novo->Click(); });
    c.Grava1 = c.PopupMenu1->AddItem("Grava1", "&Grava", ui::TextToShortCut("Ctrl+S"),
                                     [&c](ui::Component*) { c.B_Grava->Click(); });
    c.N1 = c.PopupMenu1->AddItem("N1", "-");
    c.Sair1 = c.PopupMenu1->AddItem("Sair1", "&Sair", ui::VK_ESCAPE, [&c](ui::Component*) { c.B_Sair->Click(); });
    form.SetPopupMenu(c.PopupMenu1);

    // The items of this menu get no action, and the menu is not attached to anything here; a
    // screen with a grid does both.
    c.PopupMenu2 = ui::Make<ui::TPopupMenu>(&form, "PopupMenu2");
    c.Adiciona1 = c.PopupMenu2->AddItem("Adiciona1", "&Adiciona", ui::VK_INSERT);
    c.Modifica1 = c.PopupMenu2->AddItem("Modifica1", "&Modifica", textos.modifica);
    c.Exclui1 = c.PopupMenu2->AddItem("Exclui1", "&Exclui", ui::TextToShortCut("Ctrl+Del"));
}

TF_DetailGrid5::TF_DetailGrid5(ui::Component* owner)
    : TF_Global_Form5(owner)
{
    MontaDialogoDeRegistro(
        *this, *this, {"Gravar e inserir um registro", "Gravar e fechar a tela", "Fechar a janela", ui::VK_RETURN},
        [this](ui::Component* s) { B_NovoClick(s); }, [this](ui::Component* s) { B_GravaClick(s); },
        [this](ui::Component* s) { B_SairClick(s); });

    siLang_TF_DetailGrid5 = ui::Make<ui::TTranslator>(this, "siLang_TF_DetailGrid5");
    // The texts come in the order Portuguese, Spanish, English.
    siLang_TF_DetailGrid5->AddMessage(
        "IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang_TF_DetailGrid5->AddMessage(
        "IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});
    // The library data module may not exist yet; the translator then stays without a dispatcher.
    if (zepta::base::DataModule_Library != nullptr)
        siLang_TF_DetailGrid5->SetDispatcher(zepta::base::DataModule_Library->siLangDispatcher_Main);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    // The row's texts around the show tell what the screen wrote by itself from a person's change.
    OnShow = [this](ui::Component* s) {
        // A row shown by ConsultaRegistro is not put into edit, so no texts are taken for it.
        // B_NovoClick calls this handler again, which gives the new row its own starting point.
        const bool editando = emEdicao(MainTable);
        const std::vector<std::string> antes = editando ? TextosDoRegistro(*MainTable) : std::vector<std::string> {};
        // Emptied before FormShow, so what an earlier show wrote is not held against this row.
        EscritasAoMostrar.clear();
        FormShow(s);
        // Asked again because an override of FormShow may have posted or cancelled the row.
        if (editando && emEdicao(MainTable))
            EscritasAoMostrar = EscritasDesde(antes, *MainTable);
    };
    OnActivate = [this](ui::Component* s) { FormActivate(s); };
    OnClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_DetailGrid5::FormCreate(ui::Component*)
{
    OnCommit = [](int) {};
    OnCancel = [] {};
    // The control active at creation becomes the one that FormShow focuses at each opening.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(ui::Component*)
{
    if (FirstTabField != nullptr && FirstTabField->CanFocus())
        FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormKeyPress(ui::Component*, char32_t& Key) { EnterDoDialogo(*this, Key); }

void RestauraSomenteLeitura(ui::TForm& form, TSavedObjects& salvos, int& quantos)
{
    for (int i = 0; i < quantos; ++i) {
        TSavedObject& s = salvos[static_cast<size_t>(i)];
        // Entry 0 holds no component, just the form's show handler. An empty one is not copied
        // back, so a handler assigned in the meantime survives.
        if (i == 0) {
            if (s.OnShow)
                form.OnShow = s.OnShow;
            s = TSavedObject {};
            continue;
        }
        if (s.SavedObject == nullptr)
            continue;
        // The class decides which saved value counts: ReadOnly for a grid, Enabled for a menu item
        // or button. The order matches no particular priority, since a component is of one of
        // these kinds.
        if (s.SavedObject->InheritsFrom("TDBGrid"))
            static_cast<ui::TDBGrid*>(s.SavedObject)->SetReadOnly(s.ReadOnly);
        else if (s.SavedObject->InheritsFrom("TMenuItem"))
            static_cast<ui::TMenuItem*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedObject->InheritsFrom("TSpeedButton"))
            static_cast<ui::TControl*>(s.SavedObject)->SetEnabled(s.Enabled);
        s = TSavedObject {};
    }
    // A count of zero lets the next view-only opening record the states afresh.
    quantos = 0;
}

void EntraSomenteLeitura(ui::TForm& form, TSavedObjects& salvos, int& quantos, const ui::Component* sairBotao,
                         const ui::Component* sairItem)
{
    if (quantos > 0) {
        // Still held by an earlier view-only opening: the states recorded then stay the ones to
        // give back.
        if (form.OnShow) {
            // AlteraRegistro put the handler back on the form for this opening; it now returns to
            // entry 0, while the controls are still disabled from before.
            salvos[0].OnShow = form.OnShow;
            form.OnShow = nullptr;
        }
        return;
    }
    salvos[0] = TSavedObject {};
    salvos[0].OnShow = form.OnShow;
    form.OnShow = nullptr;
    // Entry 0 is taken by the handler, so components start at index 1.
    quantos = 1;
    for (ui::Component* c : form.ComponentList()) {
        // The table has 513 entries, which leaves 512 for components; once it is full the loop
        // ends and the remaining components keep their state.
        if (quantos >= static_cast<int>(salvos.size()))
            break;
        TSavedObject s;
        // The exit button stays enabled, as does the exit item below, so the user can still leave
        // a view-only dialog.
        if (c->InheritsFrom("TSpeedButton") && c != sairBotao) {
            auto* b = static_cast<ui::TControl*>(c);
            s.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (c->InheritsFrom("TMenuItem") && c != sairItem) {
            auto* m = static_cast<ui::TMenuItem*>(c);
            s.Enabled = m->Enabled();
            m->SetEnabled(false);
        } else if (c->InheritsFrom("TDBGrid")) {
            auto* g = static_cast<ui::TDBGrid*>(c);
            s.ReadOnly = g->ReadOnly();
            g->SetReadOnly(true);
        } else {
            // Other kinds, such as text edits, are neither changed nor recorded; for a row in
            // edit, Grava's rights check still refuses the save.
            continue;
        }
        s.SavedObject = c;
        s.SavedClass = c->ClassName();
        salvos[static_cast<size_t>(quantos++)] = std::move(s);
    }
}

void TF_DetailGrid5::restauraSalvos()
{
    RestauraSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    // Also drops a request for view-only mode that no activation has picked up.
    SaveObjectsNow = false;
}

void TF_DetailGrid5::entraSomenteLeitura()
{
    SaveObjectsNow = false;
    EntraSomenteLeitura(*this, SavedObjects, SavedObjectsCount, B_Sair, Sair1);
}

void TF_DetailGrid5::FormActivate(ui::Component*)
{
    // Activation can happen several times in one opening; entraSomenteLeitura lowers the flag, so
    // the switch is made once.
    if (SaveObjectsNow)
        entraSomenteLeitura();
}

void TF_DetailGrid5::NovoRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    // Must come before Novo, which tests the NO_Insert read here and aborts without showing the
    // form.
    LeDireitos();
    restauraSalvos();
    Novo();
    MostraCancelandoEdicao(*this, MainTable);
}

void TF_DetailGrid5::AlteraRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LeDireitos();
    // Traced for a user who may not update: the first opening runs OnShow, then activation moves
    // it to entry 0. At the second opening OnShow is empty and the count is above 0, so the
    // handler is copied back, runs, and is moved away again.
    if (!NO_Update)
        restauraSalvos();
    else if (!OnShow && SavedObjectsCount > 0)
        OnShow = SavedObjects[0].OnShow;
    // Set after restauraSalvos, which clears it, and before the show, whose activation reads it.
    SaveObjectsNow = NO_Update;
    Altera();
    MostraCancelandoEdicao(*this, MainTable);
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    MainTable = &MTable;
    LeDireitos();
    if (Pergunta)
        Retorno = ui::MessageDlg(siLang_TF_DetailGrid5->GetText("IDS_0"), ui::MsgDlgType::Confirmation, ui::mbYesNo);
    // With Pergunta false the caller's Retorno decides: 6 goes on without a question, any other
    // value leaves the row alone.
    if (Retorno != ui::mrYes)
        return;
    if (NO_Delete)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_EXCLUIR);
    ExcluiNaTransacao(*MainTable, OnCommit);
}

void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    // The states are recorded because a view-only opening may have left these controls disabled;
    // enabling them blindly afterwards would undo part of that mode.
    const bool grava = B_Grava->Enabled(), novo = B_Novo->Enabled();
    const bool grava1 = Grava1->Enabled(), novo1 = Novo1->Enabled();
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->SetEnabled(false);
    Novo1->SetEnabled(false);
    auto devolve = [&] {
        B_Grava->SetEnabled(grava);
        B_Novo->SetEnabled(novo);
        Grava1->SetEnabled(grava1);
        Novo1->SetEnabled(novo1);
    };
    try {
        ShowModal();
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

void TF_DetailGrid5::Novo()
{
    if (NO_Insert)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_INSERIR);
    MainTable->Insert();
}

void TF_DetailGrid5::Altera() { MainTable->Edit(); }

void TF_DetailGrid5::Grava()
{
    // Checked before the transaction begins, so a refusal leaves the row open and the database
    // untouched.
    RecusaGravacaoSemPermissao(*MainTable, NO_Insert, NO_Update);
    GravaNaTransacao(*MainTable, OnCommit);
}

void TF_DetailGrid5::Cancela() { MainTable->CancelUpdates(); }

// With false, any focused control is made to leave, while the older dialog does this just for a
// TDBEdit.
void TF_DetailGrid5::ExecutaOnExit() { ExecutaSaidaPendente(*this, false); }

void TF_DetailGrid5::B_NovoClick(ui::Component*)
{
    // Tested first, so a user who may not insert is stopped before the current row is saved.
    if (NO_Insert)
        RecusaSemPermissao(MSG_SEM_PERMISSAO_INSERIR);
    // Grava does not collect the focused control's text itself, so this has to come before it.
    ExecutaOnExit();
    Grava();
    Novo();
    // The form is not shown again for the new row; calling the handler resets the focus and the
    // record of what the screen wrote.
    if (OnShow)
        OnShow(this);
}

void TF_DetailGrid5::B_GravaClick(ui::Component*)
{
    // Each step stops the following ones by throwing: a refused value prevents the save, and a
    // failed save keeps the dialog open.
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::B_SairClick(ui::Component*) { Close(); }

void TF_DetailGrid5::FormClose(ui::Component*, ui::CloseAction& Action)
{
    if (MainTable == nullptr || NO_Update)
        return;
    // A value its field refuses is not refused again: the question says whether to keep trying.
    const bool recusado = emEdicao(MainTable) && !EntregaSemRecusa(*this);
    // The value has been accepted, but its exit handler has not run yet and may still change the
    // row, so it runs before the row is compared. After a refusal it is skipped, since it would
    // raise the same refusal again.
    if (emEdicao(MainTable) && !recusado)
        ExecutaOnExit();
    // Yes runs Grava alone, without Close, because the form is already closing.
    PerguntaAoFechar(
        *this, *MainTable, siLang_TF_DetailGrid5->GetText("IDS_1"), [this] { Grava(); }, Action, EscritasAoMostrar,
        recusado);
}

void TF_DetailGrid5::CliqueTitulo(ui::TColumn& Column)
{
    // A grid that has no dataset, or one that is not a Query, ignores the click.
    auto* q = dynamic_cast<db::Query*>(Column.Grid().DataSet());
    if (q == nullptr)
        return;
    // The column may go with the query's close: keep the name.
    const std::string campo = Column.FieldName;
    OrdenaPorTitulo(*q, campo, MarcadorWhere::QuandoSemOrderBy);
}

} // namespace zepta::forms
