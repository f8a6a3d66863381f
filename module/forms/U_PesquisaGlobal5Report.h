#pragma once
// The multi-selection search dialog for report parameters: the rows of a caller's statement in a
// grid with the search bar of the global search dialog, an optional filter by an active-flag
// column (active, inactive or both, inactive rows in red) and, when asked, a tick per row; it
// returns the chosen key values as a list of texts. The library keeps one for the life of the
// host.
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/data/GridView.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zepta::forms {

// The parameters of one call; reset to these values around every call.
struct TParametrosPesquisa {
    std::string Sql;
    int ResultField = 1; // the returned column (see Open)
    int DefaultField = 2; // 1-based in the field list
    int DefaultOperator = 3; // 1-based in the operator list ("Iniciado" first)
    std::string nomeCampoAtivo; // the active-flag column (1 active, 0 inactive); empty: none
    pgStyle Style = pgWordSearch; // the search bar is always shown
    bool utilizaMultiplasSelecao = false;
};

// The tick column a statement for multiple selection starts with.
inline constexpr const char* kColunaSelecao = "SEL";

class TF_PesquisaGlobal5Report : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_PesquisaGlobal5Report, platform::ui::TForm)
    explicit TF_PesquisaGlobal5Report(platform::ui::Component* owner);
    ~TF_PesquisaGlobal5Report() override;

    // Shows the rows of parametrosPesquisa.Sql; nothing when cancelled. Single selection: the
    // chosen row's column ResultField (1-based). Multiple selection (the statement's first
    // column "SEL", 0 or 1): column ResultField counted from SEL as 0 of every ticked row, in row
    // order; a result of one row gives that row ticked or not. Errors reach the caller (the
    // parameters are reset first).
    std::optional<std::vector<std::string>> Open();
    // The steps of Open before the dialog shows: the statement opened, the active-flag panel, the
    // grid's columns and the search bar's lists set for parametrosPesquisa.
    void Prepara();

    TParametrosPesquisa parametrosPesquisa;

    platform::db::Query Query;
    platform::db::UpdateSQL UpdateSQL1;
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
    platform::ui::TPanel* pnlAtivo;
    platform::ui::TCheckBox* ckAtivos;
    platform::ui::TCheckBox* ckInativos;
    platform::ui::TcxGrid* cxGrid1;
    platform::ui::TcxGridDBTableView* cxGrid1DBTableView1;
    platform::ui::TcxGridDBColumn* grdColunSelecionado;
    std::array<platform::ui::TcxGridDBColumn*, 9> grdColunas {};
    platform::ui::TcxGridDBColumn* grdAtivo;
    platform::ui::TPanel* pnlMultiplasSelecao;
    platform::ui::TSpeedButton* btnSelecionarTodos;
    platform::ui::TSpeedButton* btnDesmarcarTodos;
    platform::ui::TSpeedButton* btnInverterSelecao;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Localizar1;
    platform::ui::TMenuItem* OK1;
    platform::ui::TMenuItem* Cancela1;
    platform::ui::TPopupMenu* PopupMenu2;
    platform::ui::TMenuItem* Localizar2;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
    // The search (button, F3, Enter in the search box, a click on "Ativos" or "Inativos").
    void B_LocalizarClick(platform::ui::Component* Sender);
    void ckAtivosClick(platform::ui::Component* Sender);
    void btnSelecionarTodosClick(platform::ui::Component* Sender);
    void btnDesmarcarTodosClick(platform::ui::Component* Sender);
    void btnInverterSelecaoClick(platform::ui::Component* Sender);
    void Word_SearchChange(platform::ui::Component* Sender);

private:
    void FormShow(platform::ui::Component* Sender);
    void Pesquisa(bool confirmaUmaLinha);
    void AbreComando(const std::string& linhaWhere);
    void MarcaTodas(int modo);
    void LinhaDuploClique();
    void cxGrid1DBTableView1CustomDrawCell(platform::ui::TcxGridDBTableView& View, int Linha,
                                           platform::ui::TcxGridDBColumn& Column, platform::ui::CellStyle& Estilo);
    std::vector<std::string> Resultado();
    ModoCaixa Modo() const;

    std::string campoAtivo_;
};

// The instance of the library's load step; it stays with the application object.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace zepta::forms
