#pragma once
// An older global search dialog, opened like the global search dialog without an order field: a
// pick list over a caller's SELECT with a search bar (field, operator, case mode). Its operator
// list has an order of its own, and a search never confirms a row by itself.
#include "module/forms/U_PesquisaGlobal5.h"

namespace zepta::forms {

class TF_PesquisaGlobal2 : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_PesquisaGlobal2, platform::ui::TForm)
    explicit TF_PesquisaGlobal2(platform::ui::Component* owner);
    ~TF_PesquisaGlobal2() override;

    // Shows the dialog modally over `SQL`; column `ResultField` (1-based) of the confirmed row,
    // Null on cancel or an empty list. `DefaultOperator` indexes this dialog's operator list.
    platform::db::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                               pgStyle Style);

    platform::db::Query Query;
    platform::db::DataSource DataSource1;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TPanel* Panel1;
    platform::ui::TSpeedButton* B_Pesquisar;
    platform::ui::TComboBox* ComboBox1;
    platform::ui::TComboBox* ComboBox2;
    platform::ui::TEdit* Word_Search;
    platform::ui::TRadioButton* RB_Minusculas;
    platform::ui::TRadioButton* RB_Maiusculas;
    platform::ui::TRadioButton* RB_Identico;
    platform::ui::TDBGrid* DBGrid1;
    // The dialog's and the grid's menu.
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
    void Word_SearchKeyPress(platform::ui::Component* Sender, char32_t& Key);
    void DBGrid1KeyPress(char32_t& Key);
    void DBGrid1TitleClick(platform::ui::TColumn& Column);
    ModoCaixa Modo() const;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace zepta::forms
