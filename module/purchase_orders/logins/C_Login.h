#pragma once
// The class form of the re-login dialogs: a picture, the prompt, the user name and password boxes,
// an OK/Cancel bar, the pop-up menu that ties Enter to OK and Escape to Cancel, and a second
// database component, "Database_Login" over the alias "Data_Base", used only to test a user name
// and password. The password is passed exactly as typed, and neither the box nor the component
// keeps it once a test has run or the dialog closes.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <cstdint>
#include <string>

namespace zepta::purchase_orders {

class TCF_Login : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TCF_Login, platform::ui::TForm)
    explicit TCF_Login(platform::ui::Component* owner);
    ~TCF_Login() override;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_Ok;
    platform::ui::TSpeedButton* B_Cancel;
    platform::ui::TImage* Image1;
    platform::ui::TLabel* Label1;
    platform::ui::TLabel* Label2;
    platform::ui::TEdit* Edit1;
    platform::ui::TLabel* Label3;
    platform::ui::TEdit* Edit2;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Ok1;
    platform::ui::TMenuItem* Cancel1;
    platform::db::DatabaseComponent Database_Login;

    // The credentials were accepted (false until a test succeeds).
    bool conectou = false;
    // The user name that was accepted, as typed.
    std::string current_user;
    // That user's user_id in all_users; 0 when not found.
    std::int64_t codigo_user = 0;

    virtual void FormActivate(platform::ui::Component* Sender);
    virtual void B_OkClick(platform::ui::Component* Sender) = 0;
    virtual void B_CancelClick(platform::ui::Component* Sender);
    void Ok1Click(platform::ui::Component* Sender);
    void Cancel1Click(platform::ui::Component* Sender);

protected:
    // Tests Edit1 and Edit2 on Database_Login: sets conectou, current_user and codigo_user. Any
    // connection error counts as refused and is not shown. Whatever the outcome, the password
    // box and the component's parameters are cleared and the test connection is closed again.
    bool ConfereUsuario();
    // Drops the password from the box and the component's parameters.
    void EsqueceSenha();
};

} // namespace zepta::purchase_orders
