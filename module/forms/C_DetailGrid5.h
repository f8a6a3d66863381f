#pragma once
// The record edit dialog: a modal form that edits one row of its caller's query (cached updates
// with an update object). New, alter, delete and consult calls; the save posts the row and
// applies the cached updates in a transaction. Without the right to update, the alter call opens
// the dialog in a view-only mode that disables its buttons and menu items and makes its grids
// read-only until the next new-record call.
#include "module/forms/C_Global_Form5.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Translation.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
class Query;
}
namespace platform::ui {
class TColumn;
}

namespace zepta::forms {

// The state of one component kept while the view-only mode holds it.
struct TSavedObject {
    platform::ui::Component* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    platform::ui::NotifyEvent OnShow; // entry 0: the dialog's own show handler
    platform::ui::NotifyEvent OnEnter;
    platform::ui::NotifyEvent OnExit;
    platform::ui::KeyEvent OnKeyDown;
};
using TSavedObjects = std::array<TSavedObject, 513>;

// The user's prohibitions for the current form (1 = forbidden, NULL read as allowed), read on
// "Data_Base".
struct Permissoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Permissoes LePermissoes();

// The refusals of an action the user may not run: a warning, then a silent abort.
[[noreturn]] void RecusaSemPermissao(const std::string& texto);
extern const char* const MSG_SEM_PERMISSAO_INSERIR;
extern const char* const MSG_SEM_PERMISSAO_ALTERAR;
extern const char* const MSG_SEM_PERMISSAO_EXCLUIR;
// Refuses saving the row being inserted or edited when the user may not insert or change.
void RecusaGravacaoSemPermissao(const platform::db::DataSet& tabela, bool noInsert, bool noUpdate);

// Rights of the named form: makes it the package's current form, then reads them.
Permissoes LePermissoesDoFormulario(const std::string& formulario);
// The same rights, read without changing the session's current form (a screen asking for
// another form's right keeps its own).
Permissoes DireitosDoFormulario(const std::string& formulario);

// Enter in a dialog: a grid moves its selected column, a memo keeps the key, elsewhere the focus
// moves to the next control.
void EnterDoDialogo(platform::ui::TForm& form, char32_t& Key);

// Makes the focused control hand its text to its field, running its exit handler exactly once,
// and gives it the focus back. soEditDeDados: only when it is a data-aware edit.
void ExecutaSaidaPendente(platform::ui::TForm& form, bool soEditDeDados);

// Shows the dialog modally; afterwards cancels an insert or edit of the query left open.
void MostraCancelandoEdicao(platform::ui::TForm& form, platform::db::Query* tabela);

// The close step of an edit dialog: with unsaved changes asks the question (Yes, No, Cancel):
// Yes saves (an error keeps the dialog open and reaches the error dialog), No cancels the
// cached updates, Cancel keeps the dialog open.
// A field that still holds what the dialog wrote while showing it (daTela, see RegistroAlterado)
// is no change; a value typed that its field refused (recusado) is one, and No drops it.
void PerguntaAoFechar(platform::ui::TForm& form, platform::db::Query& tabela, const std::string& pergunta,
                      const std::function<void()>& grava, platform::ui::CloseAction& Action,
                      const std::vector<std::optional<std::string>>& daTela = {}, bool recusado = false);

// Hands the focused data-aware control's typed value to its field without showing a refusal:
// false when the field refuses it (the value stays in the control, unwritten). A dialog being
// closed asks about it rather than repeating the refusal.
bool EntregaSemRecusa(platform::ui::TForm& form);

// The save of an edit dialog: post the row and apply the query's cached updates, then call
// onCommit(0); in the caller's own transaction (platform::db::OwnTransaction: begun here unless
// one is open, which is then left to its owner). On an error the row goes back into edit and the
// error goes on. After success the applied updates are cleared.
void GravaNaTransacao(platform::db::Query& tabela, const std::function<void(int)>& onCommit);
// The same for rows already posted (a grid that stores each change as it is made): apply the
// query's cached updates, then onCommit(0), in the caller's own transaction; on an error the
// updates stay pending and the error goes on.
void AplicaNaTransacao(platform::db::Query& tabela, const std::function<void(int)>& onCommit = {});
// A row left in edit (a grid's cell typed and not left) posted and applied as above.
void GravaSeEmEdicao(platform::db::Query& tabela);
// A row left in edit or updates still pending (the whole screen's save) posted and applied as above.
void GravaPendentesNaTransacao(platform::db::Query& tabela);
// The row posted and, for a query of cached updates with updates pending, applied as above.
void PostaNaTransacao(platform::db::Query& tabela);
// Changes posted into the query's cache that no committed save has stored (a save that failed
// left them there).
bool NaoGravados(const platform::db::Query& tabela);
// The delete: delete the current row, apply, onCommit(1), with the same transaction rule; on an
// error every cached update of the query is cancelled and the error goes on.
void ExcluiNaTransacao(platform::db::Query& tabela, const std::function<void(int)>& onCommit);

// The view-only mode of a dialog: every speed button and menu item (of those kinds or derived
// from them) but the exit button and item disabled, every data grid read-only, the show handler
// detached; their former states kept in the table. A table still holding states keeps them.
void EntraSomenteLeitura(platform::ui::TForm& form, TSavedObjects& salvos, int& quantos,
                         const platform::ui::Component* sairBotao, const platform::ui::Component* sairItem);
// Gives every kept component its former state and the form its show handler back; empties the table.
void RestauraSomenteLeitura(platform::ui::TForm& form, TSavedObjects& salvos, int& quantos);

// What both generations of the record edit dialog hold: the bar's buttons (new, save, exit), the
// dialog's and the grid's menus, and the state of the caller's protocol.
struct TDetailGridComum {
    platform::ui::TSpeedButton* B_Novo;
    platform::ui::TSpeedButton* B_Grava;
    platform::ui::TToolButton* ToolButton1;
    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Novo1;
    platform::ui::TMenuItem* Grava1;
    platform::ui::TMenuItem* N1;
    platform::ui::TMenuItem* Sair1;
    platform::ui::TPopupMenu* PopupMenu2;
    platform::ui::TMenuItem* Adiciona1;
    platform::ui::TMenuItem* Modifica1;
    platform::ui::TMenuItem* Exclui1;

    std::string LogZepta;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    platform::db::Query* MainTable = nullptr;
    platform::ui::ModalResult ButtonResult = platform::ui::mrNone;
    platform::ui::TWinControl* FirstTabField = nullptr;
    std::function<void(int)> OnCommit; // 0 after a save's apply, 1 after a delete's
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The user's rights for the current form, read again.
    void LeDireitos();
};

// The texts and the one shortcut in which the two generations' bars differ.
struct TextosDaBarraDeRegistro {
    const char* dicaNovo;
    const char* dicaGrava;
    const char* dicaSair;
    platform::ui::ShortCut modifica; // of the grid menu's "&Modifica"
};
// Builds the record dialog's frame (a fixed border, centred, keys previewed), its bar with the
// click handlers given, and its two menus; the dialog's menu runs the bar's buttons.
void MontaDialogoDeRegistro(platform::ui::TForm& form, TDetailGridComum& c, const TextosDaBarraDeRegistro& textos,
                            platform::ui::NotifyEvent novo, platform::ui::NotifyEvent grava,
                            platform::ui::NotifyEvent sair);

class TF_DetailGrid5 : public TF_Global_Form5, public TDetailGridComum {
public:
    ZEPTA_UI_CLASS(TF_DetailGrid5, TF_Global_Form5)
    explicit TF_DetailGrid5(platform::ui::Component* owner);

    platform::ui::TTranslator* siLang_TF_DetailGrid5;
    // What the last show wrote into MainTable's row by itself (zepta::EscritasDaTela): the close
    // does not ask about it.
    std::vector<std::optional<std::string>> EscritasAoMostrar;

    // The caller's protocol. The query stays the caller's.
    void NovoRegistro(platform::db::Query& MTable);
    void AlteraRegistro(platform::db::Query& MTable);
    // Deletes the current row, asking first when Pergunta; otherwise Retorno is the answer
    // (mrYes = 6 deletes).
    void ExcluiRegistro(platform::db::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(platform::db::Query& MTable);

    void Novo();
    void Altera();
    // Posts the row and applies the cached updates in a transaction. A transaction the caller
    // opened is left to the caller (neither committed nor rolled back here). A screen that must
    // ask something before the save's transaction begins does so here and calls this one.
    virtual void Grava();
    void Cancela();
    // Makes the focused control hand its text to its field and runs its exit handler once.
    void ExecutaOnExit();

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormActivate(platform::ui::Component* Sender);
    virtual void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_NovoClick(platform::ui::Component* Sender);
    virtual void B_GravaClick(platform::ui::Component* Sender);
    virtual void B_SairClick(platform::ui::Component* Sender);
    // A title click on a grid: sorts the grid's query by the column.
    void CliqueTitulo(platform::ui::TColumn& Column);

private:
    void restauraSalvos();
    void entraSomenteLeitura();
};

} // namespace zepta::forms
