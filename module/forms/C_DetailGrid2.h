#pragma once
// The older record edit dialog: the same caller's protocol as the newer one, with overridable
// new-record and save steps; its save makes the focused data-aware edit hand its text over
// itself, and its questions are not translated.
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/C_Global_Form.h"

namespace zepta::forms {

class TF_DetailGrid2 : public TF_Global_Form, public TDetailGridComum {
public:
    ZEPTA_UI_CLASS(TF_DetailGrid2, TF_Global_Form)
    explicit TF_DetailGrid2(platform::ui::Component* owner);

    platform::ui::TWinControl* CurrentComponent = nullptr;

    void NovoRegistro(platform::db::Query& MTable);
    void AlteraRegistro(platform::db::Query& MTable);
    void ExcluiRegistro(platform::db::Query& MTable);
    void ConsultaRegistro(platform::db::Query& MTable);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormActivate(platform::ui::Component* Sender);
    virtual void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_NovoClick(platform::ui::Component* Sender);
    virtual void B_GravaClick(platform::ui::Component* Sender);
    virtual void B_SairClick(platform::ui::Component* Sender);
};

} // namespace zepta::forms
