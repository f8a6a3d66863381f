#pragma once
// The oldest global search dialog: the caller writes the statement of its query (comparing the
// searched column with LIKE against the parameter :WordSearch) and sets ResultField and
// WordSearch; Open returns one column of the confirmed row and keeps every column in Results. A
// title click sorts by that column, ascending and descending in turn.
#include "module/forms/U_PesquisaGlobal5.h"

namespace zepta::forms {

class TF_PesquisaGlobal : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_PesquisaGlobal, platform::ui::TForm)
    explicit TF_PesquisaGlobal(platform::ui::Component* owner);
    ~TF_PesquisaGlobal() override;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<platform::db::Variant> Results;

    // Shows the dialog modally; column ResultField (1-based) of the confirmed row, Null on cancel
    // or an empty list. The query is closed afterwards.
    platform::db::Variant Open();
    // Column `index` (1-based) of the last confirmed row; Null outside Results.
    platform::db::Variant GetResults(int index) const;

    platform::db::Query Query;
    platform::db::DataSource DataSource1;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TPanel* Panel1;
    platform::ui::TSpeedButton* B_Pesquisar;
    platform::ui::TLabel* Label1;
    platform::ui::TEdit* Word_Search;
    platform::ui::TRadioButton* RB_Conteudo;
    platform::ui::TRadioButton* RB_Iniciado;
    platform::ui::TRadioButton* RB_Finalizado;
    platform::ui::TDBGrid* DBGrid1;
    // The grid's menu.
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Pesquisar1;
    platform::ui::TMenuItem* OK1;
    platform::ui::TMenuItem* Cancela1;
    // The search bar's menu.
    platform::ui::TPopupMenu* PopupMenu2;
    platform::ui::TMenuItem* Localizar1;

    void B_PesquisarClick(platform::ui::Component* Sender);
    void Localizar1Click(platform::ui::Component* Sender);
    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);

private:
    void FormShow(platform::ui::Component* Sender);
    void DefineParametro();
    void DBGrid1TitleClick(platform::ui::TColumn& Column);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// The older dialog's title sort on a statement's text: the text before "where" (or before "order
// by"), the condition kept, the old sort dropped, and an ORDER BY of the quoted column ascending,
// or descending when the text already sorts by that column ascending.
std::string OrdenaTextoPesquisa(const std::string& texto, const std::string& campo);

} // namespace zepta::forms
