#include "module/forms/U_PesquisaGlobal2.h"

#include "platform/ui/Application.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(ui::Component* owner) : ui::TForm(owner), DataSource1(&Query)
{
    SetName("F_PesquisaGlobal2");
    SetCaption("Pesquisa ");
    SetClientWidth(705);
    SetClientHeight(440);
    SetKeyPreview(true);
    Query.Name = "Query";
    Query.SetDatabaseName("Data_Base");

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Pesquisar1 = PopupMenu1->AddItem("Pesquisar1", "&Pesquisar", ui::MakeShortCut(ui::VK_F3, 0),
                                     [this](ui::Component* s) { B_PesquisarClick(s); });
    OK1 = PopupMenu1->AddItem("OK1", "OK", ui::MakeShortCut(ui::VK_RETURN, 0),
                              [this](ui::Component*) { B_OK->Click(); });
    Cancela1 = PopupMenu1->AddItem("Cancela1", "Cancela", ui::MakeShortCut(ui::VK_ESCAPE, 0),
                                   [this](ui::Component*) { B_Cancela->Click(); });
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = ui::Make<ui::TPopupMenu>(this, "PopupMenu2");
    Localizar1 = PopupMenu2->AddItem("Localizar1", "&Localizar", ui::MakeShortCut(ui::VK_RETURN, 0),
                                     [this](ui::Component* s) {
                                         B_PesquisarClick(s);
                                         if (Showing() && DBGrid1->CanFocus())
                                             DBGrid1->SetFocus();
                                     });

    ToolBar1 = ui::Make<ui::TToolBar>(this, "ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetShowCaptions(true);
    B_OK = ui::Make<ui::TSpeedButton>(this, "B_OK");
    B_OK->SetParent(ToolBar1);
    B_OK->SetCaption("&OK");
    B_OK->OnClick = [this](ui::Component* s) { B_OKClick(s); };
    B_Cancela = ui::Make<ui::TSpeedButton>(this, "B_Cancela");
    B_Cancela->SetParent(ToolBar1);
    B_Cancela->SetCaption("&Cancela");
    B_Cancela->OnClick = [this](ui::Component* s) { B_CancelaClick(s); };

    Panel1 = ui::Make<ui::TPanel>(this, "Panel1");
    Panel1->SetParent(this);
    Panel1->SetPopupMenu(PopupMenu2);
    B_Pesquisar = ui::Make<ui::TSpeedButton>(this, "B_Pesquisar");
    B_Pesquisar->SetParent(Panel1);
    B_Pesquisar->SetCaption("&Pesquisar");
    B_Pesquisar->OnClick = [this](ui::Component* s) { B_PesquisarClick(s); };
    ComboBox1 = ui::Make<ui::TComboBox>(this, "ComboBox1");
    ComboBox1->SetParent(Panel1);
    ComboBox1->SetStyle(ui::TComboBox::Style::DropDownList);
    ComboBox1->SetTabStop(true);
    ComboBox2 = ui::Make<ui::TComboBox>(this, "ComboBox2");
    ComboBox2->SetParent(Panel1);
    ComboBox2->SetStyle(ui::TComboBox::Style::DropDownList);
    ComboBox2->SetTabStop(true);
    ComboBox2->SetItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = ui::Make<ui::TEdit>(this, "Word_Search");
    Word_Search->SetParent(Panel1);
    Word_Search->SetTabStop(true);
    Word_Search->OnKeyPress = [this](ui::Component* s, char32_t& k) {
        if (k == 13) {
            k = 0;
            B_PesquisarClick(s);
        }
    };
    RB_Minusculas = ui::Make<ui::TRadioButton>(this, "RB_Minusculas");
    RB_Minusculas->SetParent(Panel1);
    RB_Minusculas->SetCaption("Mi&núsculas");
    RB_Maiusculas = ui::Make<ui::TRadioButton>(this, "RB_Maiusculas");
    RB_Maiusculas->SetParent(Panel1);
    RB_Maiusculas->SetCaption("&Maiúsculas");
    RB_Maiusculas->SetChecked(true);
    RB_Identico = ui::Make<ui::TRadioButton>(this, "RB_Identico");
    RB_Identico->SetParent(Panel1);
    RB_Identico->SetCaption("&Idêntico");

    DBGrid1 = ui::Make<ui::TDBGrid>(this, "DBGrid1");
    DBGrid1->SetParent(this);
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->Options = ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                       ui::dgTabs | ui::dgTitleClick | ui::dgTitleHotTrack;
    DBGrid1->SetPopupMenu(PopupMenu1);
    DBGrid1->OnDblClick = [this](ui::Component*) { B_OK->Click(); };
    DBGrid1->OnTitleClick = [this](ui::TDBGrid&, ui::TColumn& c) { Ordena(c.FieldName); };
    DBGrid1->OnKeyPress = [this](ui::Component*, char32_t& k) {
        if (k == 13) {
            k = 0;
            B_OK->Click();
        }
    };

    namespace lay = ui::layout;
    DispoePesquisa(*this, *ToolBar1, *Panel1, lay::Row({B_Pesquisar, lay::Item(ComboBox1, 20), lay::Item(ComboBox2, 14),
                                         lay::Stretched(lay::Item(Word_Search, 12)), RB_Minusculas, RB_Maiusculas,
                                         RB_Identico}), *DBGrid1);
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    if (F_PesquisaGlobal2 == this)
        F_PesquisaGlobal2 = nullptr;
}

ModoCaixa TF_PesquisaGlobal2::Modo() const
{
    if (RB_Minusculas->Checked())
        return ModoCaixa::Minusculas;
    if (RB_Identico->Checked())
        return ModoCaixa::Identico;
    return ModoCaixa::Maiusculas;
}

db::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style)
{
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{Query};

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

    if (ShowModal() != ui::mrOk || !Query.Active() || Query.IsEmpty())
        return db::Variant();
    const int col = ResultField - 1;
    if (col < 0 || col >= Query.FieldCount())
        return db::Variant();
    return Query.Fields(col).Value();
}

void TF_PesquisaGlobal2::FormShow(ui::Component*)
{
    if (Tag() == 1 && Word_Search->CanFocus())
        FocusControl(Word_Search);
}

void TF_PesquisaGlobal2::B_PesquisarClick(ui::Component*)
{
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    const int campo = ComboBox1->ItemIndex();
    const int op = ComboBox2->ItemIndex();
    if (campo < 0 || op < 0)
        return;
    const CondicaoPesquisa c =
        MontaCondicao(ComboBox1->Items()[campo], ComboBox2->Items()[op], Modo(), Word_Search->Text());
    Query.Close();
    SubstituiFiltro(Query.SQL(), c.linha);
    Query.ParamByName(kParametroPesquisa).SetAsString(c.valor);
    Query.Open();
}

void TF_PesquisaGlobal2::Ordena(const std::string& campo)
{
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    Query.Close();
    SubstituiOrdem(Query.SQL(), campo);
    Query.Open();
}

void TF_PesquisaGlobal2::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal2::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
