/*
 * Implements a browse list that owns its query, along with the title sorting, report and popup
 * menu helpers that other list forms can share. Opening, posting or deleting in MainTable leads
 * back to Ativa_Desativa_Botoes, which derives the buttons from permissions and rows and then the
 * menu items from the buttons. Filter criteria live in a second query that is copied into the
 * filter dialog and back. Title clicks rebuild the statement's lines around the WHERE and ORDER BY
 * markers and reopen the query. The constructor must finish creating buttons and menu before
 * MainTable opens, because the table's events use them.
 */
#include "module/forms/C_EntryGrid5.h"
#include "module/common/U_Dialogo.h"
#include "module/forms/BarrasFerramentas.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/TeclaEnter.h"
#include "module/forms/U_FiltroGlobal2.h"
#include "module/forms/U_Listagem5.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

namespace {

// Searches from the end, so the last matching line wins, and returns -1 when there is none. The
// size is cast to int before subtracting, so an empty list starts at -1 and skips the loop.
int ultimaLinhaCom(const std::vector<std::string>& linhas, const char* marcador)
{
    for (int i = static_cast<int>(linhas.size()) - 1; i >= 0; --i)
        if (linhas[static_cast<size_t>(i)].find(marcador) != std::string::npos)
            return i;
    return -1;
}

std::vector<std::string> linhasDe(const db::StringList& sql)
{
    std::vector<std::string> r;
    for (int i = 0; i < sql.Count(); ++i)
        r.push_back(sql[i]);
    return r;
}

} // namespace

// Everything from the last ORDER BY marker on is replaced. With five lines, the WHERE marker at
// index 2, the ORDER BY marker at 3 and the old clause at 4, the list is cut to three lines and
// gets a marker and a new clause, five again. Two plain lines without markers also become five,
// since the WHERE marker is added first. The suffix is appended as it is and must bring its own
// leading space.
std::vector<std::string> OrdenacaoPorCampo(const std::vector<std::string>& linhas, const std::string& campo,
                                           MarcadorWhere modo, const std::string& sufixo)
{
    std::vector<std::string> r = linhas;
    const bool temWhere = ultimaLinhaCom(r, kMarcaWhere) >= 0;
    const int orderBy = ultimaLinhaCom(r, kMarcaOrderBy);
    if (orderBy >= 0)
        r.resize(static_cast<size_t>(orderBy));
    // QuandoAusente adds the WHERE marker if the text had none; the other mode looks only at
    // whether an ORDER BY marker was there. The WHERE marker has to precede the ORDER BY one, so
    // it is added first.
    const bool poeWhere = modo == MarcadorWhere::QuandoAusente ? !temWhere : orderBy < 0;
    if (poeWhere)
        r.emplace_back(kMarcaWhere);
    r.emplace_back(kMarcaOrderBy);
    r.push_back("ORDER BY " + NomeEntreAspas(campo) + sufixo);
    return r;
}

// The new text is worked out while the query is still open; the query is then closed, given the
// text and reopened, so the rows are fetched again in the new order.
void OrdenaPorTitulo(db::Query& query, const std::string& campo, MarcadorWhere modo, const std::string& sufixo)
{
    ui::ScopedCursor cursor(ui::crHourGlass);
    const std::vector<std::string> novas = OrdenacaoPorCampo(linhasDe(query.SQL()), campo, modo, sufixo);
    std::string texto;
    for (const std::string& l : novas)
        texto += l + "\n";
    query.Close();
    query.SQL().SetText(texto);
    query.Open();
}

// The first source that is not null wins, in the order grid, table view, banded view. With none of
// them it returns false and leaves the report untouched.
bool MontaListagem5(TF_Listagem5& listagem, ui::TDBGrid* grid, ui::TcxGridDBTableView* tabela,
                    ui::TcxGridDBBandedTableView* bandas, const std::string& titulo)
{
    if (grid == nullptr && tabela == nullptr && bandas == nullptr)
        return false;
    if (grid != nullptr)
        listagem.CriaRelatorio(grid);
    else if (tabela != nullptr)
        listagem.CriaRelatorio(tabela);
    else
        listagem.CriaRelatorio(bandas);
    listagem.QRLabel1->text = titulo;
    return true;
}

bool MostraListagem5(ui::TDBGrid* grid, ui::TcxGridDBTableView* tabela, ui::TcxGridDBBandedTableView* bandas,
                     const std::string& titulo)
{
    // Tested before the dialog is started, so no report is opened with nothing to list; it also
    // means MontaListagem5 cannot return false below.
    if (grid == nullptr && tabela == nullptr && bandas == nullptr)
        return false;
    ComDialogo<TF_Listagem5>(&ui::Application(), [&](TF_Listagem5& listagem) {
        MontaListagem5(listagem, grid, tabela, bandas, titulo);
        listagem.Preview();
    });
    return true;
}

// Each action item clicks the matching button, so menu, shortcut and toolbar share one handler.
// The button pointers are read at click time, so they must be set by then, not when the menu is
// built. Enabled states are not linked here; the forms copy them from the buttons themselves.
void TEntryGridComum::MontaMenuDaLista(ui::TForm& form)
{
    PopupMenu1 = ui::Make<ui::TPopupMenu>(&form, "PopupMenu1");
    Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", ui::VK_INSERT, [this](ui::Component*) { B_Novo->Click(); });
    Altera1 = PopupMenu1->AddItem("Altera1", "&Altera", ui::TextToShortCut("Alt+Enter"),
                                  [this](ui::Component*) { B_Altera->Click(); });
    Exclui1 = PopupMenu1->AddItem("Exclui1", "&Exclui", ui::TextToShortCut("Ctrl+Del"),
                                  [this](ui::Component*) { B_Exclui->Click(); });
    N1 = PopupMenu1->AddItem("N1", "-");
    Filtro1 = PopupMenu1->AddItem("Filtro1", "&Filtro", ui::TextToShortCut("Ctrl+F"),
                                  [this](ui::Component*) { B_Filtro->Click(); });
    Imprime1 = PopupMenu1->AddItem("Imprime1", "&Imprime", ui::TextToShortCut("Ctrl+P"),
                                   [this](ui::Component*) { B_Print->Click(); });
    N2 = PopupMenu1->AddItem("N2", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", ui::TextToShortCut("Alt+F4"),
                                [this](ui::Component*) { B_Sair->Click(); });
    form.SetPopupMenu(PopupMenu1);
}

TF_EntryGrid5::TF_EntryGrid5(ui::Component* owner)
    : TF_Global_Form5(owner)
    , DS_MainTable(&MainTable)
{
    NaBaseDados(MainTable);
    MainTable.SetCachedUpdates(true);
    MainTable.SetUpdateObject(&UPD_MainTable);
    // These events reach the buttons and menu items, which are created further down, so the table
    // must not be opened inside this constructor before they exist.
    MainTable.AfterOpen = [this](db::DataSet&) { Ativa_Desativa_Botoes(); };
    MainTable.AfterPost = [this](db::DataSet&) { Ativa_Desativa_Botoes(); };
    MainTable.AfterDelete = [this](db::DataSet&) { Ativa_Desativa_Botoes(); };

    NaBaseDados(Q_Criterio_Filtro2);
    // The condition 1 = 0 yields no rows, only columns; the blank literals set their widths to 2,
    // 30, 15, 40 and 40 characters. The result is an empty table for holding filter criteria.
    Q_Criterio_Filtro2.SQL().Add("SELECT '" + std::string(2, ' ') + "' CONECTOR, '" + std::string(30, ' ') +
                                 "' CAMPO, '" + std::string(15, ' ') + "' OPERADOR, '" + std::string(40, ' ') +
                                 "' VALOR1, '" + std::string(40, ' ') + "' VALOR2");
    Q_Criterio_Filtro2.SQL().Add("FROM DUAL where 1 = 0");
    Q_Criterio_Filtro2.SetCachedUpdates(true);
    // The update statements hold nothing but an SQL comment: they let the criteria rows be edited
    // in the cache without naming any table to write to.
    Upd_Criterio.ModifySQL().Add("/* inserido para permitir alterar */");
    Upd_Criterio.InsertSQL().Add("/* inserido para permitir inserir */");
    Upd_Criterio.DeleteSQL().Add("/* inserido para permitir excluir */");
    Q_Criterio_Filtro2.SetUpdateObject(&Upd_Criterio);

    using namespace ui::table;
    using F = TF_EntryGrid5;
    Build(*this,
          {
              {New(B_Novo, BotaoDeBarra), "B_Novo", "ToolBar1", "&Novo", "Cria um novo registro"},
              {New(B_Altera, BotaoDeBarra),
               "B_Altera",
               "ToolBar1",
               "&Altera",
               "Altera o registro corrente",
               {},
               On(&F::B_AlteraClick)},
              {New(B_Exclui, BotaoDeBarra),
               "B_Exclui",
               "ToolBar1",
               "&Exclui",
               "Exclui o registro corrente",
               {},
               On(&F::B_ExcluiClick)},
              {New(ToolButton1, DivisorDeBarra), "ToolButton1", "ToolBar1"},
              {New(B_Localiza, BotaoDeBarra),
               "B_Localiza",
               "ToolBar1",
               "&Localiza",
               "Localiza um registro",
               {},
               On(&F::B_LocalizaClick)},
              {New(B_Pesquisa_Principal, BotaoDeBarra), "B_Pesquisa_Principal", "ToolBar1", "&Pesquisa",
               "Localiza um registro"},
              {New(B_Filtro, BotaoDeBarra),
               "B_Filtro",
               "ToolBar1",
               "&Filtro",
               "Filtra os dados",
               {},
               On(&F::B_FiltroClick)},
              {New(B_Print, BotaoDeBarra),
               "B_Print",
               "ToolBar1",
               "&Imprime",
               "Imprime relatório de conferência",
               {},
               On(&F::B_PrintClick)},
              {New(ToolButton2, DivisorDeBarra), "ToolButton2", "ToolBar1"},
              {New(B_Sair, BotaoDeBarra), "B_Sair", "ToolBar1", "&Sair", "Fechar a janela", {}, On(&F::B_SairClick)},
          });
    // Hidden and without a click handler here, so a form that shows it has to supply the action
    // too.
    B_Pesquisa_Principal->SetVisible(false);

    MontaMenuDaLista(*this);

    siLang_TF_EntryGrid5 = ui::Make<ui::TTranslator>(this, "siLang_TF_EntryGrid5");
    siLang_TF_EntryGrid5->AddMessage("IDS_0", {"Listagem ", "Listado", "Report"});
    // The data module may not exist when the form is built; the translator is then left without a
    // dispatcher.
    if (zepta::base::DataModule_Library != nullptr)
        siLang_TF_EntryGrid5->SetDispatcher(zepta::base::DataModule_Library->siLangDispatcher_Main);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The handlers capture this form. Members are destroyed after this body, and an event fired
    // during that time would reach a form already being taken apart.
    MainTable.AfterOpen = nullptr;
    MainTable.AfterPost = nullptr;
    MainTable.AfterDelete = nullptr;
}

void TF_EntryGrid5::FormCreate(ui::Component*) { EntryGridCriado = true; }

void TF_EntryGrid5::FormShow(ui::Component*)
{
    Q_Criterio_Filtro2.Open();
    ui::Application().ProcessMessages();
    // The flags must be set before MainTable opens, because AfterOpen already uses them to set the
    // buttons. The direct call at the end sets the buttons even if that event did not run.
    const Permissoes p = LePermissoesDoFormulario(Name());
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable.Open();
    Ativa_Desativa_Botoes();
}

// Insertion depends on permission alone, so it works on an empty list, while the other actions
// also need a row. For example, with three rows and NO_Delete set, visible B_Altera and B_Print
// are on and B_Exclui is off. NO_Update is not consulted here.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->SetEnabled(!NO_Insert);
    const bool linhas = MainTable.Active() && !MainTable.IsEmpty();
    if (linhas) {
        if (B_Altera->Visible())
            B_Altera->SetEnabled(true);
        if (B_Print->Visible())
            B_Print->SetEnabled(true);
        // Missing delete permission disables the button even while it is hidden, so showing it
        // later does not offer deletion.
        if (B_Exclui->Visible())
            B_Exclui->SetEnabled(!NO_Delete);
        else if (NO_Delete)
            B_Exclui->SetEnabled(false);
    } else {
        for (ui::TSpeedButton* b : {B_Altera, B_Exclui, B_Print})
            if (b->Visible())
                b->SetEnabled(false);
    }
    // A hidden button keeps its own state, but its menu item (and shortcut) is off.
    auto segue = [](ui::TMenuItem* m, ui::TSpeedButton* b) { m->SetEnabled(b->Visible() && b->Enabled()); };
    // Runs last because the items mirror the button states settled above.
    segue(Novo1, B_Novo);
    segue(Altera1, B_Altera);
    segue(Exclui1, B_Exclui);
    segue(Imprime1, B_Print);
}

// Reopening is what empties the destination, which relies on its statement returning no rows, as
// that of Q_Criterio_Filtro2 does. Values are matched by position up to the shorter field count,
// so both sides need the same column order. The source is left at its end.
void TF_EntryGrid5::CopiaCriterios(db::DataSet& origem, db::DataSet& destino)
{
    destino.Close();
    destino.Open();
    origem.First();
    while (!origem.Eof()) {
        destino.Append();
        for (int i = 0; i < origem.FieldCount() && i < destino.FieldCount(); ++i)
            destino.Fields(i).SetValue(origem.Fields(i).Value());
        destino.Post();
        origem.Next();
    }
}

// The criteria exist only as unsaved rows of this query, so closing the form forgets them and the
// next FormShow starts with none.
void TF_EntryGrid5::FormClose(ui::Component*, ui::CloseAction&) { Q_Criterio_Filtro2.Close(); }

void TF_EntryGrid5::FormDestroy(ui::Component*) { MainTable.Close(); }

void TF_EntryGrid5::FormKeyPress(ui::Component*, char32_t& Key) { EnterNoFormulario(*this, Key, false); }

void TF_EntryGrid5::B_AlteraClick(ui::Component*) { }

void TF_EntryGrid5::B_ExcluiClick(ui::Component*) { }

void TF_EntryGrid5::B_LocalizaClick(ui::Component*)
{
    // An in-place edit hands its text over as the focus leaves it; the keyboard then stands on
    // the list, where the person goes on, rather than on no control.
    SetActiveControl(nullptr);
    FocaSePuder(ListaDaTela());
}

// Uses the same preference as the report, grid first and banded view last, and returns null when
// the form has no list.
ui::TWinControl* TF_EntryGrid5::ListaDaTela() const
{
    if (Grid != nullptr)
        return Grid;
    if (cxGridTV != nullptr)
        return cxGridTV->Control();
    return cxGridBandTV != nullptr ? cxGridBandTV->Control() : nullptr;
}

void TF_EntryGrid5::B_FiltroClick(ui::Component*)
{
    // The remembered criteria go in before the dialog runs and come back only when it ends with
    // OK, so cancelling keeps the earlier ones.
    ComDialogo(F_FiltroGlobal2, this, [&](TF_FiltroGlobal2& dialogo) {
        CopiaCriterios(Q_Criterio_Filtro2, dialogo.Q_Criterio);
        dialogo.Filtro(MainTable);
        if (dialogo.OK)
            CopiaCriterios(dialogo.Q_Criterio, Q_Criterio_Filtro2);
    });
}

void TF_EntryGrid5::B_PrintClick(ui::Component*)
{
    MostraListagem5(Grid, cxGridTV, cxGridBandTV, siLang_TF_EntryGrid5->GetText("IDS_0") + Caption());
}

void TF_EntryGrid5::B_SairClick(ui::Component*) { Close(); }

void TF_EntryGrid5::CliqueTitulo(ui::TColumn& Column)
{
    auto* q = dynamic_cast<db::Query*>(Column.Grid().DataSet());
    if (q == nullptr)
        return;
    // The column may go with the query's close: keep the name.
    const std::string campo = Column.FieldName;
    OrdenaPorTitulo(*q, campo, MarcadorWhere::QuandoAusente);
}

} // namespace zepta::forms

namespace zepta::forms {

void TF_EntryGrid5::CliqueTituloCxGrid(ui::TcxGridDBTableView& Sender, ui::TcxGridDBColumn& AColumn)
{
    // A view of the same name found on this form takes precedence; the sender itself is used only
    // when there is none.
    ui::TcxGridDBTableView* view = FindComponent<ui::TcxGridDBTableView>(Sender.Name());
    if (view == nullptr)
        view = &Sender;
    auto* q = dynamic_cast<db::Query*>(view->DataSet());
    if (q == nullptr)
        return;
    const std::string campo = AColumn.DataBinding.FieldName;
    // Any order other than ascending, including an unsorted column, gives DESC.
    const char* sufixo = AColumn.GetSortOrder() == ui::SortOrder::Ascending ? " ASC" : " DESC";
    OrdenaPorTitulo(*q, campo, MarcadorWhere::QuandoAusente, sufixo);
}

} // namespace zepta::forms
