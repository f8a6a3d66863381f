#pragma once
// The global search dialog: a pick list over a caller's SELECT statement that returns one column
// of the row the user confirms. In word-search style a search bar filters the list by one column
// with an operator and a case mode; a search leaving exactly one row confirms it at once. A title
// click sorts by that column.
//
// Also the statement helpers the search and filter dialogs share: the marker lines' places, the
// search condition, whose value is always a bound parameter, and the rewrites of the filter and
// sort parts, each setting the statement once.
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_TextoSQL.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <map>
#include <string>
#include <vector>

namespace zepta::forms {

// Search style of the global search dialogs.
enum pgStyle { pgSingle, pgWordSearch };

// The parameter the search condition binds the typed value to.
inline constexpr const char* kParametroPesquisa = "VALOR_PESQUISA";

// The last line that contains the marker; 0 when none does (a marker on the first line counts as
// absent).
int LinhaDaMarca(const platform::db::StringList& sql, const char* marca);

// Case modes of the search bars.
enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// The WHERE line of a search and the text bound to kParametroPesquisa.
struct CondicaoPesquisa {
    std::string linha;
    std::string valor;
};
// `operador` is one of "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>";
// any other text is refused (std::invalid_argument). The value is trimmed and converted to the
// case mode; the column name is quoted.
CondicaoPesquisa MontaCondicao(const std::string& campo, const std::string& operador, ModoCaixa modo,
                               const std::string& texto);

// Replaces the filter part (from the WHERE marker up to the ORDER BY marker) by the marker and
// `linhaWhere`; the sort part stays.
void SubstituiFiltro(platform::db::StringList& sql, const std::string& linhaWhere);
// Replaces the sort part (the ORDER BY marker and what follows) by the marker and an ascending
// ORDER BY of the quoted column.
void SubstituiOrdem(platform::db::StringList& sql, const std::string& campo);

// The search dialogs' list: read-only over `fonte`, sorted by a title click, `menu` its pop-up.
void ConfiguraListaPesquisa(platform::ui::TDBGrid& lista, platform::db::DataSource& fonte,
                            platform::ui::TPopupMenu* menu);
// The case mode the search bar's radio buttons choose (capitals when neither other is checked).
ModoCaixa ModoDaBarra(const platform::ui::TRadioButton& minusculas, const platform::ui::TRadioButton& identico);
// A drop-down list of a search bar (the column, the operator): a tab stop.
void ListaDaBarra(platform::ui::TComboBox& lista);
// The search bar's search over the dialog's list: the condition of the chosen column and
// operator in the case mode, the typed text bound; false (nothing done) when the bar has no
// column or no operator chosen.
bool PesquisaDaBarra(platform::db::Query& lista, const platform::ui::TComboBox& campo,
                     const platform::ui::TComboBox& operador, ModoCaixa modo, const std::string& texto);
// A title click: the list sorted by that column.
void OrdenaListaPorTitulo(platform::db::Query& lista, const platform::ui::TColumn& coluna);
// The fields of a confirmed row by name, as the list showed them.
using LinhaDaLista = std::map<std::string, platform::db::Variant>;
// Shows the search dialog and returns column `coluna` (1-based) of the confirmed row; Null on
// cancel, an empty list or a column out of range. `linha`, when given, receives the whole row
// (empty when none is returned).
platform::db::Variant EscolhaDaLista(platform::ui::TForm& dialogo, platform::db::Query& lista, int coluna,
                                     LinhaDaLista* linha = nullptr);

class TF_PesquisaGlobal5 : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_PesquisaGlobal5, platform::ui::TForm)
    explicit TF_PesquisaGlobal5(platform::ui::Component* owner);
    ~TF_PesquisaGlobal5() override;

    // Shows the dialog modally over `SQL`, its named parameters bound to `Parametros` (a value
    // never enters the statement's text), and returns column `ResultField` (1-based, a ROWID
    // column counted) of the confirmed row; Null on cancel or an empty list. Every named parameter
    // of the statement takes its value from `Parametros` (one it lacks fails the open). `Linha`,
    // when given, receives the confirmed row's fields.
    platform::db::Variant Open(const std::string& SQL, const ParametrosSQL& Parametros, int ResultField,
                               int DefaultField, int DefaultOperator, pgStyle Style, const std::string& OrderField,
                               LinhaDaLista* Linha = nullptr);

    platform::db::Query Query;
    platform::db::DataSource DataSource1;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TSpeedButton* B_Localizar;
    platform::ui::TPanel* Panel1;
    platform::ui::TComboBox* ComboBox1;
    platform::ui::TComboBox* ComboBox2;
    platform::ui::TEdit* Word_Search;
    platform::ui::TRadioButton* RB_Maiusculas;
    platform::ui::TRadioButton* RB_Minusculas;
    platform::ui::TRadioButton* RB_Identico;
    platform::ui::TDBGrid* DBGrid1;
    // The dialog's and the grid's menu.
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Localizar1;
    platform::ui::TMenuItem* OK1;
    platform::ui::TMenuItem* Cancela1;
    // The search box's menu.
    platform::ui::TPopupMenu* PopupMenu2;
    platform::ui::TMenuItem* Localizar2;

    // The search of the search bar (the "&Localizar" button, F3, Enter in the search box).
    void B_LocalizarClick(platform::ui::Component* Sender);
    void Localizar2Click(platform::ui::Component* Sender);
    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);

private:
    void FormShow(platform::ui::Component* Sender);
    void OcultaRowId();
    void Word_SearchChange();
    void Word_SearchKeyPress(platform::ui::Component* Sender, char32_t& Key);
    void DBGrid1TitleClick(platform::ui::TColumn& Column);
    ModoCaixa Modo() const;
    // Enter in the search box: the current row when the list shows what the box asks already,
    // else the search.
    void EnterNaPesquisa(platform::ui::Component* Sender);
    // What the list shows: the field, the operator, the mode and the text of the last search.
    std::string Criterio() const;
    std::string listado_;
};

// The instance every screen uses, created by the library's load step.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// A search's default operator by its place in the bar's list (counted from 1): "Finalizado" and
// "Contendo", the default of most searches.
constexpr int OperadorFinalizado = 2;
constexpr int OperadorContendo = 3;

// The one way a screen opens the global search: the library's instance (made when it is missing),
// opened as TF_PesquisaGlobal5::Open opens it.
platform::db::Variant PesquisaGlobal(const std::string& SQL, const ParametrosSQL& Parametros, int ResultField,
                                     int DefaultField, int DefaultOperator, pgStyle Style,
                                     const std::string& OrderField = "", LinhaDaLista* Linha = nullptr);

} // namespace zepta::forms
