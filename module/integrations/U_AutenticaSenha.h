#pragma once
// The e-mail password prompt: the buyer's address (shown, not editable), the mailbox password and
// whether to remember it. A remembered password is never shown back: the prompt says there is
// one, and confirming with the box left empty sends with it.
#include "module/forms/C_Form5.h"

namespace zepta::integrations {

class TF_AutenticaSenha : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_AutenticaSenha, forms::TF_Single_Form5)
    explicit TF_AutenticaSenha(platform::ui::Component* owner);
    ~TF_AutenticaSenha() override;

    // The password was confirmed (typed, or the remembered one kept).
    bool Autenticou = false;
    // Set by the caller: a remembered password exists, and an empty box confirms it.
    bool SenhaLembrada = false;

    platform::ui::TSpeedButton* B_Confirma;
    platform::ui::TPanel* Panel1;
    platform::ui::TLabel* Label1;
    platform::ui::TEdit* edtEmail;
    platform::ui::TLabel* Label2;
    platform::ui::TEdit* edtSenha;
    platform::ui::TCheckBox* cbGravaSenha;
    platform::ui::TLabel* LSenhaLembrada;

    void FormShow(platform::ui::Component* Sender) override;
    void B_ConfirmaClick(platform::ui::Component* Sender);
    // "C&ancelar".
    void B_SairClick(platform::ui::Component* Sender) override;
    // Whether the remembered password is the one to send (confirmed with the box empty).
    bool UsaSenhaLembrada() const;
};

extern TF_AutenticaSenha* F_AutenticaSenha;

} // namespace zepta::integrations
