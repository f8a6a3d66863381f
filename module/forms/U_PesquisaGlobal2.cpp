#include "module/forms/U_PesquisaGlobal2.h"

#include "module/common/U_Consulta.h"
#include "module/forms/BarrasFerramentas.h"

#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(ui::Component* owner)
    : ui::TForm(owner)
    , DataSource1(&Query)
{
    SetName("F_PesquisaGlobal2");
    SetCaption("Pesquisa ");
    SetClientWidth(705);
    SetClientHeight(440);
    SetKeyPreview(true);
    Query.Name = "Query";
    NaBaseDados(Query);

    using namespace ui::table;
    using F = TF_PesquisaGlobal2;
    const Table barra = MenusEBarraDePesquisa(*this, On(&F::B_OKClick), On(&F::B_CancelaClick));
    Build(*this,
          Join({barra,
                {
                    {New(Panel1, [this](ui::TPanel& p) { p.SetPopupMenu(PopupMenu2); }), "Panel1", "", "", "", Line()},
                    {New(B_Pesquisar), "B_Pesquisar", "Panel1", "&Pesquisar", "", Beside(), On(&F::B_PesquisarClick)},
                    {New(ComboBox1, ListaDaBarra), "ComboBox1", "Panel1", "", "", Beside(20)},
                    {New(ComboBox2, ListaDaBarra), "ComboBox2", "Panel1", "", "", Beside(14)},
                    {New(Word_Search, [](ui::TEdit& e) { e.SetTabStop(true); }), "Word_Search", "Panel1", "", "",
                     Beside(12).Stretched(), When(&ui::TWinControl::OnKeyPress, &F::Word_SearchKeyPress)},
                    {New(RB_Minusculas), "RB_Minusculas", "Panel1", "Mi&núsculas", "", Beside()},
                    {New(RB_Maiusculas, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RB_Maiusculas", "Panel1",
                     "&Maiúsculas", "", Beside()},
                    {New(RB_Identico), "RB_Identico", "Panel1", "&Idêntico", "", Beside()},
                    {New(DBGrid1),
                     "DBGrid1",
                     "",
                     "",
                     "",
                     Fill(),
                     {DblClicks("B_OK"), When(&ui::TDBGrid::OnTitleClick, &F::DBGrid1TitleClick),
                      When(&ui::TWinControl::OnKeyPress, &F::DBGrid1KeyPress)}},
                    Bind("Pesquisar1", Clicks("B_Pesquisar")),
                    Bind("Localizar1", On(&F::Localizar1Click)),
                }}),
          Flush());
    ComboBox2->SetItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    ConfiguraListaPesquisa(*DBGrid1, DataSource1, PopupMenu1);
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    if (F_PesquisaGlobal2 == this)
        F_PesquisaGlobal2 = nullptr;
}

ModoCaixa TF_PesquisaGlobal2::Modo() const { return ModoDaBarra(*RB_Minusculas, *RB_Identico); }

db::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style)
{
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha {Query};

    Query.Close();
    Query.SQL().SetLines({"SELECT * FROM (", SQL, ")", kMarcaWhere, kMarcaOrderBy});
    Query.Open();

    if (Style == pgWordSearch) {
        Panel1->SetVisible(true);
        B_Pesquisar->SetVisible(true);
        Pesquisar1->SetEnabled(true);
        ComboBox1->SetItems(Query.FieldNames());
        const int campo = DefaultField - 1;
        ComboBox1->SetItemIndex(campo >= 0 && campo < ComboBox1->ItemCount() ? campo : -1);
        const int op = DefaultOperator - 1;
        ComboBox2->SetItemIndex(op >= 0 && op < ComboBox2->ItemCount() ? op : -1);
        SetTag(1);
    } else {
        Panel1->SetVisible(false);
        B_Pesquisar->SetVisible(false);
        Pesquisar1->SetEnabled(false);
        ComboBox1->ClearItems();
        ComboBox2->SetItemIndex(-1);
        SetTag(0);
    }

    return EscolhaDaLista(*this, Query, ResultField);
}

void TF_PesquisaGlobal2::FormShow(ui::Component*)
{
    if (Tag() == 1 && Word_Search->CanFocus())
        FocusControl(Word_Search);
}

// Enter in the search bar: the search, then the list takes the keyboard.
void TF_PesquisaGlobal2::Localizar1Click(ui::Component* Sender)
{
    B_PesquisarClick(Sender);
    if (Showing() && DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TF_PesquisaGlobal2::B_PesquisarClick(ui::Component*)
{
    PesquisaDaBarra(Query, *ComboBox1, *ComboBox2, Modo(), Word_Search->Text());
}

// Enter in the search box searches; in the list it picks the row.
void TF_PesquisaGlobal2::Word_SearchKeyPress(ui::Component* Sender, char32_t& Key)
{
    if (Key == 13) {
        Key = 0;
        B_PesquisarClick(Sender);
    }
}

void TF_PesquisaGlobal2::DBGrid1KeyPress(char32_t& Key)
{
    if (Key == 13) {
        Key = 0;
        B_OK->Click();
    }
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::TColumn& Column) { OrdenaListaPorTitulo(Query, Column); }

void TF_PesquisaGlobal2::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal2::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
