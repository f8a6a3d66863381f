#pragma once
// A small form that uses most control kinds of the form layer. The model tests drive it and
// the Qt front end's tests render it.
#include "platform/ui/UI.h"
#include <string>
#include <vector>

namespace sample {

using namespace platform::ui;

class TSampleForm : public TForm {
public:
    ZEPTA_UI_CLASS(TSampleForm, TForm)
    explicit TSampleForm(Component* owner);

    // Tool bar and menus.
    TPanel* Panel_ToolBar;
    TBevel* Bevel_Panel;
    TToolBar* ToolBar1;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TToolButton* ToolButton1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Grava1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPopupMenu* PopupBusca;
    TMenuItem* Localizar1;

    // Search bar.
    TPanel* Panel_Busca;
    TLabel* Label_Busca;
    TEdit* edtBusca;

    // Pages.
    TPageControl* PageControl1;
    TTabSheet* tabDados;
    TTabSheet* tabOutros;
    TLabel* Label1;
    TEdit* edtNome;
    TEdit* edtSenha;
    TMaskEdit* edtData;
    TMemo* Memo1;
    TCheckBox* CheckBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioGroup* RadioGroup1;
    TComboBox* ComboBox1;
    TListBox* ListBox1;
    TSpinEdit* SpinEdit1;
    TDateEdit* DateEdit1;
    TDateTimeEdit* DateTimeEdit1;
    TGroupBox* GroupBox1;
    TButton* B_OK;
    TBitBtn* B_Cancela;
    TImage* Image1;
    TProgressBar* ProgressBar1;
    TTimer* Timer1;
    TTranslator* Translator1;

    // What the handlers did, in order (the tests read it).
    std::vector<std::string> Log;

    void FormCreate(Component* Sender);
    void FormShow(Component* Sender);
    void FormKeyPress(Component* Sender, char32_t& Key);
    void B_LocalizaClick(Component* Sender);
    void B_GravaClick(Component* Sender);
    void B_SairClick(Component* Sender);
    void edtNomeExit(Component* Sender);
};

// The dispatcher the sample's translator is bound to.
TTranslationDispatcher* SampleDispatcher();

} // namespace sample
