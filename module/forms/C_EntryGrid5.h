#pragma once
// The browse list of the newer screens: one query, MainTable, shown in a grid, with New, Alter,
// Delete, Filter, Print and Exit enabled from the user's rights and from whether the list has
// rows; a title click sorts the list through the statement's marker lines.
//
// The sort part follows the statement's marker lines (module/common/U_TextoSQL.h); here a marker
// counts on any line containing it, the first line included; the last one counts.
#include "module/common/U_TextoSQL.h"
#include "module/forms/C_Global_Form5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Translation.h"

#include <functional>
#include <string>

namespace platform::ui {
class TColumn;
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
class TcxGridDBColumn;
} // namespace platform::ui

namespace zepta::forms {

class TF_FiltroGlobal2;

// When the WHERE marker line is added in front of a new sort part.
enum class MarcadorWhere {
    QuandoAusente, // only when the statement has no WHERE marker anywhere (browse lists)
    QuandoSemOrderBy // whenever no ORDER BY marker line was found (edit dialogs, consult forms)
};
// The statement's lines with the sort part replaced by "ORDER BY <quoted campo><sufixo>".
std::vector<std::string> OrdenacaoPorCampo(const std::vector<std::string>& linhas, const std::string& campo,
                                           MarcadorWhere modo, const std::string& sufixo = {});
// Rewrites the query's statement so (hourglass meanwhile) and opens it.
void OrdenaPorTitulo(platform::db::Query& query, const std::string& campo, MarcadorWhere modo,
                     const std::string& sufixo = {});

class TF_Listagem5;
// Builds the newer listing of the first of the three that is set, titled so; false (nothing
// built) when none is set.
bool MontaListagem5(TF_Listagem5& listagem, platform::ui::TDBGrid* grid, platform::ui::TcxGridDBTableView* tabela,
                    platform::ui::TcxGridDBBandedTableView* bandas, const std::string& titulo);
// Shows the newer listing of the first of the three that is set, titled so, and frees it;
// false (nothing shown) when none is set.
bool MostraListagem5(platform::ui::TDBGrid* grid, platform::ui::TcxGridDBTableView* tabela,
                     platform::ui::TcxGridDBBandedTableView* bandas, const std::string& titulo);

// What both generations of the list screen hold: the bar's buttons that both have, the list's
// menu, the user's rights and the list's grid or table view.
struct TEntryGridComum {
    platform::ui::TSpeedButton* B_Novo;
    platform::ui::TSpeedButton* B_Altera;
    platform::ui::TSpeedButton* B_Exclui;
    platform::ui::TToolButton* ToolButton1;
    platform::ui::TSpeedButton* B_Filtro;
    platform::ui::TSpeedButton* B_Print;
    platform::ui::TToolButton* ToolButton2;
    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Novo1;
    platform::ui::TMenuItem* Altera1;
    platform::ui::TMenuItem* Exclui1;
    platform::ui::TMenuItem* N1;
    platform::ui::TMenuItem* Filtro1;
    platform::ui::TMenuItem* Imprime1;
    platform::ui::TMenuItem* N2;
    platform::ui::TMenuItem* Sair1;

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    platform::ui::TDBGrid* Grid = nullptr;
    platform::ui::TcxGridDBTableView* cxGridTV = nullptr;
    platform::ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    std::string Log_Zepta;

    // The list's menu (PopupMenu1 of `form`): each entry runs its bar button.
    void MontaMenuDaLista(platform::ui::TForm& form);
};

class TF_EntryGrid5 : public TF_Global_Form5, public TEntryGridComum {
public:
    ZEPTA_UI_CLASS(TF_EntryGrid5, TF_Global_Form5)
    explicit TF_EntryGrid5(platform::ui::Component* owner);
    ~TF_EntryGrid5() override;

    platform::db::Query MainTable;
    platform::db::DataSource DS_MainTable;
    platform::db::UpdateSQL UPD_MainTable;
    platform::db::Query Q_Criterio_Filtro2;
    platform::db::UpdateSQL Upd_Criterio;

    platform::ui::TSpeedButton* B_Localiza;
    platform::ui::TSpeedButton* B_Pesquisa_Principal;
    platform::ui::TTranslator* siLang_TF_EntryGrid5;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;

    void Ativa_Desativa_Botoes();
    // Empties the target and appends a copy of each of the source's rows, columns by position.
    static void CopiaCriterios(platform::db::DataSet& origem, platform::db::DataSet& destino);

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action);
    virtual void FormDestroy(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_AlteraClick(platform::ui::Component* Sender);
    virtual void B_ExcluiClick(platform::ui::Component* Sender);
    virtual void B_LocalizaClick(platform::ui::Component* Sender);
    // The control that shows the list (the grid of `Grid` or of the table view; a screen that
    // shows it otherwise names its own), where the keyboard goes after "&Localiza"; or nullptr.
    virtual platform::ui::TWinControl* ListaDaTela() const;
    virtual void B_FiltroClick(platform::ui::Component* Sender);
    virtual void B_PrintClick(platform::ui::Component* Sender);
    virtual void B_SairClick(platform::ui::Component* Sender);
    void CliqueTitulo(platform::ui::TColumn& Column);
    // A column-header click of a table view: sorts the view's query by the clicked column in
    // the column's sort order (ascending, else descending).
    void CliqueTituloCxGrid(platform::ui::TcxGridDBTableView& Sender, platform::ui::TcxGridDBColumn& AColumn);
};

} // namespace zepta::forms
