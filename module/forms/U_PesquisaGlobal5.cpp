#include "module/forms/U_PesquisaGlobal5.h"

#include "module/common/U_Consulta.h"
#include "module/forms/BarrasFerramentas.h"

#include "platform/sys/Text.h"
#include "platform/ui/Application.h"

#include <stdexcept>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

int LinhaDaMarca(const db::StringList& sql, const char* marca)
{
    const int i = sql.LastIndexOfContaining(marca);
    return i > 0 ? i : 0;
}

CondicaoPesquisa MontaCondicao(const std::string& campo, const std::string& operador, ModoCaixa modo,
                               const std::string& texto)
{
    std::string coluna = NomeEntreAspas(campo);
    std::string valor = sys::trim(texto);
    switch (modo) {
    case ModoCaixa::Maiusculas:
        coluna = "Upper(" + coluna + ")";
        valor = sys::upperCase(valor);
        break;
    case ModoCaixa::Minusculas:
        coluna = "Lower(" + coluna + ")";
        valor = sys::lowerCase(valor);
        break;
    case ModoCaixa::Identico:
        break;
    }
    const std::string param = std::string(":") + kParametroPesquisa;
    std::string predicado;
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") {
        predicado = "LIKE " + param;
        valor = PadraoLike(valor,
                           operador == "Contendo"       ? PosicaoLike::Contendo
                               : operador == "Iniciado" ? PosicaoLike::Iniciado
                                                        : PosicaoLike::Finalizado);
    } else if (operador == "=" || operador == "<" || operador == "<=" || operador == ">" || operador == ">=" ||
               operador == "<>") {
        predicado = operador + " " + param;
    } else {
        throw std::invalid_argument("operador de pesquisa desconhecido: " + operador);
    }
    return {"WHERE " + coluna + " " + predicado, valor};
}

void SubstituiFiltro(db::StringList& sql, const std::string& linhaWhere)
{
    const int where = LinhaDaMarca(sql, kMarcaWhere);
    const int order = LinhaDaMarca(sql, kMarcaOrderBy);
    std::vector<std::string> linhas = sql.Lines();
    auto pos = linhas.end();
    if (where > 0) {
        const int fim = order > where ? order : sql.Count();
        pos = linhas.erase(linhas.begin() + where, linhas.begin() + fim);
    } else if (order > 0) {
        // No WHERE marker: the filter part goes before the sort part.
        pos = linhas.begin() + order;
    }
    linhas.insert(pos, {kMarcaWhere, linhaWhere});
    sql.SetLines(std::move(linhas));
}

void SubstituiOrdem(db::StringList& sql, const std::string& campo)
{
    const int order = LinhaDaMarca(sql, kMarcaOrderBy);
    std::vector<std::string> linhas = sql.Lines();
    if (order > 0)
        linhas.resize(static_cast<std::size_t>(order));
    linhas.emplace_back(kMarcaOrderBy);
    linhas.push_back("ORDER BY " + NomeEntreAspas(campo));
    sql.SetLines(std::move(linhas));
}

void ConfiguraListaPesquisa(ui::TDBGrid& lista, db::DataSource& fonte, ui::TPopupMenu* menu)
{
    lista.SetDataSource(&fonte);
    lista.SetReadOnly(true);
    lista.Options = ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines | ui::dgTabs |
        ui::dgTitleClick | ui::dgTitleHotTrack;
    lista.SetPopupMenu(menu);
}

void ListaDaBarra(ui::TComboBox& lista)
{
    lista.SetStyle(ui::TComboBox::Style::DropDownList);
    lista.SetTabStop(true);
}

bool PesquisaDaBarra(db::Query& lista, const ui::TComboBox& campo, const ui::TComboBox& operador, ModoCaixa modo,
                     const std::string& texto)
{
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    const int c = campo.ItemIndex();
    const int op = operador.ItemIndex();
    if (c < 0 || op < 0)
        return false;
    const CondicaoPesquisa condicao = MontaCondicao(campo.Items()[c], operador.Items()[op], modo, texto);
    lista.Close();
    SubstituiFiltro(lista.SQL(), condicao.linha);
    lista.ParamByName(kParametroPesquisa).SetAsString(condicao.valor);
    lista.Open();
    return true;
}

void OrdenaListaPorTitulo(db::Query& lista, const ui::TColumn& coluna)
{
    const std::string campo = coluna.FieldName; // a copy: closing the query drops the grid's columns
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    lista.Close();
    SubstituiOrdem(lista.SQL(), campo);
    lista.Open();
}

db::Variant EscolhaDaLista(ui::TForm& dialogo, db::Query& lista, int coluna, LinhaDaLista* linha)
{
    if (linha != nullptr)
        linha->clear();
    if (dialogo.ShowModal() != ui::mrOk || !lista.Active() || lista.IsEmpty())
        return db::Variant();
    const int col = coluna - 1;
    if (col < 0 || col >= lista.FieldCount())
        return db::Variant();
    if (linha != nullptr)
        for (int i = 0; i < lista.FieldCount(); ++i)
            (*linha)[lista.Fields(i).FieldName()] = lista.Fields(i).Value();
    return lista.Fields(col).Value();
}

// ---- TF_PesquisaGlobal5 ------------------------------------------------------------------------

TF_PesquisaGlobal5::TF_PesquisaGlobal5(ui::Component* owner)
    : ui::TForm(owner)
    , DataSource1(&Query)
{
    SetName("F_PesquisaGlobal5");
    SetCaption("Pesquisa ");
    SetClientWidth(540);
    SetClientHeight(438);
    Query.Name = "Query";
    NaBaseDados(Query);

    using namespace ui::table;
    using F = TF_PesquisaGlobal5;
    const Table barra = MenusEBarraDePesquisa(*this, On(&F::B_OKClick), On(&F::B_CancelaClick));
    Build(*this,
          Join({barra,
                {
                    {New(B_Localizar, [](ui::TSpeedButton& b) { b.SetEnabled(false); }),
                     "B_Localizar",
                     "ToolBar1",
                     "&Localizar",
                     "Localiza um registro",
                     {},
                     On(&F::B_LocalizarClick)},
                    {New(Panel1), "Panel1", "", "", "", Line()},
                    {New(ComboBox1, ListaDaBarra), "ComboBox1", "Panel1", "", "", Beside(20)},
                    {New(ComboBox2, ListaDaBarra), "ComboBox2", "Panel1", "", "", Beside(14)},
                    {New(Word_Search),
                     "Word_Search",
                     "Panel1",
                     "",
                     "",
                     Beside(12).Stretched(),
                     {When(&ui::TEdit::OnChange, &F::Word_SearchChange),
                      When(&ui::TWinControl::OnKeyPress, &F::Word_SearchKeyPress)}},
                    {New(RB_Maiusculas, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RB_Maiusculas", "Panel1",
                     "&Maiúsculas", "", Beside()},
                    {New(RB_Minusculas), "RB_Minusculas", "Panel1", "Mi&núsculas", "", Beside()},
                    {New(RB_Identico), "RB_Identico", "Panel1", "&Idêntico", "", Beside()},
                    {New(DBGrid1),
                     "DBGrid1",
                     "",
                     "",
                     "",
                     Fill(),
                     {DblClicks("B_OK"), When(&ui::TDBGrid::OnTitleClick, &F::DBGrid1TitleClick)}},
                    // F3 searches even while the bar's button is off.
                    Bind("Localizar1", On(&F::B_LocalizarClick)),
                    Bind("Localizar2", On(&F::Localizar2Click)),
                }}),
          Flush());
    ComboBox2->SetItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search->SetTabStop(true);
    Word_Search->SetPopupMenu(PopupMenu2);
    ConfiguraListaPesquisa(*DBGrid1, DataSource1, PopupMenu1);

    Query.AfterOpen = [this](db::DataSet&) { OcultaRowId(); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    if (F_PesquisaGlobal5 == this)
        F_PesquisaGlobal5 = nullptr;
}

ModoCaixa ModoDaBarra(const ui::TRadioButton& minusculas, const ui::TRadioButton& identico)
{
    if (minusculas.Checked())
        return ModoCaixa::Minusculas;
    if (identico.Checked())
        return ModoCaixa::Identico;
    return ModoCaixa::Maiusculas;
}

ModoCaixa TF_PesquisaGlobal5::Modo() const { return ModoDaBarra(*RB_Minusculas, *RB_Identico); }

void TF_PesquisaGlobal5::OcultaRowId()
{
    for (int i = 0; i < Query.FieldCount(); ++i)
        if (sys::upperCase(Query.Fields(i).FieldName()) == "ROWID")
            Query.Fields(i).SetVisible(false);
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (sys::upperCase(DBGrid1->Columns(i).FieldName) == "ROWID")
            DBGrid1->Columns(i).SetVisible(false);
}

db::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, const ParametrosSQL& Parametros, int ResultField,
                                     int DefaultField, int DefaultOperator, pgStyle Style,
                                     const std::string& OrderField, LinhaDaLista* Linha)
{
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha {Query};

    Query.Close();
    listado_.clear(); // a new caller's list: nothing of it was searched yet
    std::vector<std::string> linhas {"SELECT * FROM (", SQL, ")", kMarcaWhere, kMarcaOrderBy};
    if (const std::string ordem = sys::trim(OrderField); !ordem.empty())
        linhas.push_back("ORDER BY " + NomeEntreAspas(ordem));
    // No value of an earlier caller's parameter stays bound.
    Query.GetParams().Clear();
    Query.SQL().SetLines(std::move(linhas));
    for (const auto& [nome, valor] : Parametros)
        Query.ParamByName(nome).SetValue(valor);
    Query.Open();

    if (Style == pgWordSearch) {
        B_Localizar->SetVisible(true);
        Panel1->SetVisible(true);
        Localizar1->SetEnabled(true);
        std::vector<std::string> campos;
        int rowId = -1;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            campos.push_back(Query.Fields(i).FieldName());
            if (sys::upperCase(campos.back()) == "ROWID")
                rowId = i;
        }
        int escolhido = DefaultField - 1;
        if (rowId >= 0) {
            campos.erase(campos.begin() + rowId);
            if (escolhido == rowId)
                escolhido = -1;
            else if (escolhido > rowId)
                --escolhido;
        }
        ComboBox1->SetItems(campos);
        ComboBox1->SetItemIndex(escolhido >= 0 && escolhido < int(campos.size()) ? escolhido : -1);
        const int op = DefaultOperator - 1;
        ComboBox2->SetItemIndex(op >= 0 && op < ComboBox2->ItemCount() ? op : -1);
        SetTag(1);
    } else {
        B_Localizar->SetVisible(false);
        Panel1->SetVisible(false);
        Localizar1->SetEnabled(false);
        ComboBox1->ClearItems();
        ComboBox2->SetItemIndex(-1);
        SetTag(0);
    }

    return EscolhaDaLista(*this, Query, ResultField, Linha);
}

db::Variant PesquisaGlobal(const std::string& SQL, const ParametrosSQL& Parametros, int ResultField, int DefaultField,
                           int DefaultOperator, pgStyle Style, const std::string& OrderField, LinhaDaLista* Linha)
{
    if (F_PesquisaGlobal5 == nullptr)
        ui::Application().CreateForm(F_PesquisaGlobal5);
    return F_PesquisaGlobal5->Open(SQL, Parametros, ResultField, DefaultField, DefaultOperator, Style, OrderField,
                                   Linha);
}

void TF_PesquisaGlobal5::FormShow(ui::Component*)
{
    if (Tag() == 1) {
        FocusControl(Word_Search);
        Word_Search->SelectAll();
    } else {
        FocusControl(DBGrid1);
    }
}

// Enter in the search text: the search, then the list takes the keyboard.
void TF_PesquisaGlobal5::Localizar2Click(ui::Component* Sender)
{
    EnterNaPesquisa(Sender);
    if (Showing() && DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::B_LocalizarClick(ui::Component*)
{
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    if (ComboBox1->ItemIndex() < 0 || ComboBox2->ItemIndex() < 0)
        return;
    listado_.clear();
    PesquisaDaBarra(Query, *ComboBox1, *ComboBox2, Modo(), Word_Search->Text());
    listado_ = Criterio();

    if (Query.IsEmpty())
        return;
    // Two rows at most are looked at: a second one keeps the dialog open on the first.
    Query.First();
    Query.Next();
    if (!Query.Eof()) {
        Query.First();
        return;
    }
    Query.First();
    B_OK->Click();
}

// The search button follows the typed word; Enter searches even without one.
void TF_PesquisaGlobal5::Word_SearchChange() { B_Localizar->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::Word_SearchKeyPress(ui::Component* Sender, char32_t& Key)
{
    if (Key == 13) {
        Key = 0;
        EnterNaPesquisa(Sender);
    }
}

std::string TF_PesquisaGlobal5::Criterio() const
{
    return std::to_string(ComboBox1->ItemIndex()) + '|' + std::to_string(ComboBox2->ItemIndex()) + '|' +
        std::to_string(static_cast<int>(Modo())) + '|' + Word_Search->Text();
}

void TF_PesquisaGlobal5::EnterNaPesquisa(ui::Component* Sender)
{
    if (!listado_.empty() && listado_ == Criterio() && Query.Active() && !Query.IsEmpty()) {
        B_OK->Click();
        return;
    }
    B_LocalizarClick(Sender);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::TColumn& Column) { OrdenaListaPorTitulo(Query, Column); }

void TF_PesquisaGlobal5::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal5::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
