#include "tests/platform/ui/SampleForm.h"
#include "platform/sys/Errors.h"

namespace sample {

TTranslationDispatcher* SampleDispatcher()
{
    static TTranslationDispatcher* d = nullptr;
    if (!d)
        d = new TTranslationDispatcher(nullptr);
    return d;
}

TSampleForm::TSampleForm(Component* owner)
    : TForm(owner)
{
    SetName("F_Sample");
    SetCaption("Amostra");
    SetBounds(0, 0, 602, 420);
    SetBorderStyle(BorderStyle::Single);
    SetPosition(FormPosition::ScreenCenter);
    SetKeyPreview(true);

    Panel_ToolBar = Make<TPanel>(this, "Panel_ToolBar");
    Panel_ToolBar->SetParent(this);
    Panel_ToolBar->SetAlign(Align::Top);
    Panel_ToolBar->SetHeight(30);
    Panel_ToolBar->SetColor(clWhite);
    Bevel_Panel = Make<TBevel>(this, "Bevel_Panel");
    Bevel_Panel->SetParent(Panel_ToolBar);
    Bevel_Panel->SetShape(TBevel::Shape::BottomLine);
    Bevel_Panel->SetAlign(Align::Bottom);
    ToolBar1 = Make<TToolBar>(this, "ToolBar1");
    ToolBar1->SetParent(Panel_ToolBar);
    ToolBar1->SetButtonWidth(70);
    ToolBar1->SetButtonHeight(26);
    ToolBar1->SetColor(clWhite);

    auto button = [&](TSpeedButton*& b, const char* name, const char* caption, const char* hint, int left) {
        b = Make<TSpeedButton>(this, name);
        b->SetParent(ToolBar1);
        b->SetBounds(left, 0, 70, 26);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetShowHint(true);
        b->Font().SetColor(clNavy);
        b->Font().SetStyle(fsBold);
    };
    button(B_Localiza, "B_Localiza", "&Localiza", "Localizar", 0);
    button(B_Grava, "B_Grava", "&Grava", "Gravar e fechar a tela", 70);
    ToolButton1 = Make<TToolButton>(this, "ToolButton1");
    ToolButton1->SetParent(ToolBar1);
    ToolButton1->SetStyle(TToolButton::Style::Divider);
    ToolButton1->SetBounds(140, 0, 8, 26);
    button(B_Sair, "B_Sair", "&Sair", "Fechar a tela", 148);
    B_Localiza->OnClick = [this](Component* s) { B_LocalizaClick(s); };
    B_Grava->OnClick = [this](Component* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](Component* s) { B_SairClick(s); };

    PopupMenu1 = Make<TPopupMenu>(this, "PopupMenu1");
    Grava1 =
        PopupMenu1->AddItem("Grava1", "&Grava", TextToShortCut("Ctrl+S"), [this](Component*) { B_Grava->Click(); });
    N1 = PopupMenu1->AddItem("N1", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", TextToShortCut("Esc"), [this](Component*) { B_Sair->Click(); });
    SetPopupMenu(PopupMenu1);

    Panel_Busca = Make<TPanel>(this, "Panel_Busca");
    Panel_Busca->SetParent(this);
    Panel_Busca->SetAlign(Align::Top);
    Panel_Busca->SetHeight(32);
    Label_Busca = Make<TLabel>(this, "Label_Busca");
    Label_Busca->SetParent(Panel_Busca);
    Label_Busca->SetCaption("&Busca");
    Label_Busca->SetBounds(8, 8, 40, 13);
    edtBusca = Make<TEdit>(this, "edtBusca");
    edtBusca->SetParent(Panel_Busca);
    edtBusca->SetBounds(56, 4, 300, 21);
    Label_Busca->SetFocusControl(edtBusca);
    PopupBusca = Make<TPopupMenu>(this, "PopupBusca");
    Localizar1 = PopupBusca->AddItem("Localizar1", "Localizar", VK_RETURN, [this](Component*) { B_Localiza->Click(); });
    edtBusca->SetPopupMenu(PopupBusca);

    PageControl1 = Make<TPageControl>(this, "PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(Align::Client);
    tabDados = Make<TTabSheet>(this, "tabDados");
    tabDados->SetPageControl(PageControl1);
    tabDados->SetCaption("Dados");
    tabOutros = Make<TTabSheet>(this, "tabOutros");
    tabOutros->SetPageControl(PageControl1);
    tabOutros->SetCaption("Outros");
    PageControl1->SetActivePage(tabDados);

    Label1 = Make<TLabel>(this, "Label1");
    Label1->SetParent(tabDados);
    Label1->SetCaption("Nome");
    Label1->SetBounds(8, 8, 40, 13);
    edtNome = Make<TEdit>(this, "edtNome");
    edtNome->SetParent(tabDados);
    edtNome->SetBounds(8, 24, 200, 21);
    edtNome->SetCharCase(CharCase::UpperCase);
    edtNome->SetMaxLength(10);
    edtNome->OnExit = [this](Component* s) { edtNomeExit(s); };
    edtSenha = Make<TEdit>(this, "edtSenha");
    edtSenha->SetParent(tabDados);
    edtSenha->SetBounds(216, 24, 120, 21);
    edtSenha->SetPasswordChar(U'*');
    edtData = Make<TMaskEdit>(this, "edtData");
    edtData->SetParent(tabDados);
    edtData->SetBounds(344, 24, 80, 21);
    edtData->SetEditMask("!99/99/0000;0;_");
    Memo1 = Make<TMemo>(this, "Memo1");
    Memo1->SetParent(tabDados);
    Memo1->SetBounds(8, 52, 416, 60);
    Memo1->SetMaxLength(250);
    CheckBox1 = Make<TCheckBox>(this, "CheckBox1");
    CheckBox1->SetParent(tabDados);
    CheckBox1->SetCaption("Ativos");
    CheckBox1->SetBounds(8, 120, 80, 17);
    CheckBox1->SetChecked(true);
    RadioButton1 = Make<TRadioButton>(this, "RadioButton1");
    RadioButton1->SetParent(tabDados);
    RadioButton1->SetCaption("Maiúsculas");
    RadioButton1->SetBounds(96, 120, 90, 17);
    RadioButton1->SetChecked(true);
    RadioButton2 = Make<TRadioButton>(this, "RadioButton2");
    RadioButton2->SetParent(tabDados);
    RadioButton2->SetCaption("Minúsculas");
    RadioButton2->SetBounds(192, 120, 90, 17);
    RadioGroup1 = Make<TRadioGroup>(this, "RadioGroup1");
    RadioGroup1->SetParent(tabDados);
    RadioGroup1->SetCaption(" Prioridade ");
    RadioGroup1->SetBounds(8, 144, 200, 80);
    RadioGroup1->SetItems({"Baixa", "Média", "Alta"});
    RadioGroup1->SetItemIndex(0);
    ComboBox1 = Make<TComboBox>(this, "ComboBox1");
    ComboBox1->SetParent(tabDados);
    ComboBox1->SetStyle(TComboBox::Style::DropDownList);
    ComboBox1->SetBounds(216, 144, 120, 21);
    ComboBox1->SetItems({"Excel", "PDF"});
    ComboBox1->SetItemIndex(0);
    ListBox1 = Make<TListBox>(this, "ListBox1");
    ListBox1->SetParent(tabDados);
    ListBox1->SetBounds(216, 172, 120, 52);
    ListBox1->SetItems({"CODIGO", "NOME", "CIDADE"});
    SpinEdit1 = Make<TSpinEdit>(this, "SpinEdit1");
    SpinEdit1->SetParent(tabDados);
    SpinEdit1->SetBounds(344, 144, 80, 21);
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(31);
    SpinEdit1->SetValue(1);
    DateEdit1 = Make<TDateEdit>(this, "DateEdit1");
    DateEdit1->SetParent(tabDados);
    DateEdit1->SetBounds(344, 172, 90, 21);
    DateTimeEdit1 = Make<TDateTimeEdit>(this, "DateTimeEdit1");
    DateTimeEdit1->SetParent(tabDados);
    DateTimeEdit1->SetBounds(344, 200, 130, 21);

    GroupBox1 = Make<TGroupBox>(this, "GroupBox1");
    GroupBox1->SetParent(tabOutros);
    GroupBox1->SetCaption("Confirmação");
    GroupBox1->SetBounds(8, 8, 300, 100);
    B_OK = Make<TButton>(this, "B_OK");
    B_OK->SetParent(GroupBox1);
    B_OK->SetCaption("&OK");
    B_OK->SetBounds(8, 20, 75, 25);
    B_OK->SetModalResult(mrOk);
    B_Cancela = Make<TBitBtn>(this, "B_Cancela");
    B_Cancela->SetParent(GroupBox1);
    B_Cancela->SetCaption("&Cancela");
    B_Cancela->SetBounds(92, 20, 75, 25);
    B_Cancela->SetModalResult(mrCancel);
    Image1 = Make<TImage>(this, "Image1");
    Image1->SetParent(tabOutros);
    Image1->SetBounds(316, 8, 32, 32);
    Image1->SetVisible(false);
    ProgressBar1 = Make<TProgressBar>(this, "ProgressBar1");
    ProgressBar1->SetParent(tabOutros);
    ProgressBar1->SetBounds(8, 116, 300, 16);

    Timer1 = Make<TTimer>(this, "Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(500);
    Timer1->OnTimer = [this](Component*) { Log.push_back("timer"); };

    Translator1 = Make<TTranslator>(this, "Translator1");
    Translator1->AddMessage("IDS_0",
                            {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    Translator1->AddCaption("", {"Amostra", "Muestra", "Sample"});
    Translator1->AddCaption("B_Sair", {"&Sair", "&Salir", "&Exit"});
    Translator1->AddProperty("B_Sair", "Hint", {"Fechar a tela", "Cerra la pantalla", "Close the screen"});
    Translator1->AddCaption("tabDados", {"Dados", "Datos", "Data"});
    Translator1->SetDispatcher(SampleDispatcher());

    OnCreate = [this](Component* s) { FormCreate(s); };
    OnShow = [this](Component* s) { FormShow(s); };
    OnKeyPress = [this](Component* s, char32_t& k) { FormKeyPress(s, k); };
    SetActiveControl(edtNome);
}

void TSampleForm::FormCreate(Component*) { Log.push_back("create"); }

void TSampleForm::FormShow(Component*) { Log.push_back("show"); }

// Enter moves to the next control, except in a memo, which takes the line break.
void TSampleForm::FormKeyPress(Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    if (ActiveControl() && ActiveControl()->InheritsFrom("TMemo"))
        return;
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TSampleForm::B_LocalizaClick(Component*) { Log.push_back("search:" + edtBusca->Text()); }

void TSampleForm::B_GravaClick(Component*)
{
    Log.push_back("save");
    Close();
}

void TSampleForm::B_SairClick(Component*) { Close(); }

// A name must not start with a digit: the focus stays in the edit.
void TSampleForm::edtNomeExit(Component*)
{
    std::string t = edtNome->Text();
    Log.push_back("exit:" + t);
    if (!t.empty() && t[0] >= '0' && t[0] <= '9') {
        MessageDlg("Nome inválido!", MsgDlgType::Error, mbOK);
        edtNome->SetFocus();
        platform::sys::Abort();
    }
}

} // namespace sample
