#include "module/purchase_orders/logins/C_Login.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;

TCF_Login::TCF_Login(ui::Component* owner)
    : ui::TForm(owner)
    , Database_Login("Database_Login")
{
    SetName("CF_Login");
    SetCaption("Login");
    SetBorderStyle(ui::BorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::FormPosition::ScreenCenter);
    // Room under the boxes: the billing re-login shows only a strip of the window there.
    SetClientWidth(410);
    SetClientHeight(210);

    using namespace ui::table;
    auto imagem = [](ui::TImage& i) {
        ui::Picture p;
        p.fileName = i.Name();
        i.SetPicture(p);
        i.SetBounds(0, 0, 32, 32);
    };
    // The design texts of the boxes; the dialogs replace them when they are activated.
    auto texto = [](const char* t, char32_t mascara) {
        return [t, mascara](ui::TEdit& e) {
            e.SetPasswordChar(mascara);
            e.SetText(t);
        };
    };
    Build(*this,
          {
              {New(ToolBar1, [](ui::TToolBar& t) { t.SetShowCaptions(true); }),
               "ToolBar1",
               "",
               "",
               "",
               Line(),
               {},
               Flush(Bar())},
              {New(B_Ok, forms::BotaoDeBarra), "B_Ok", "ToolBar1", "&OK", "", {}, On(&TCF_Login::B_OkClick)},
              {New(B_Cancel, forms::BotaoDeBarra),
               "B_Cancel",
               "ToolBar1",
               "&Cancel",
               "",
               {},
               On(&TCF_Login::B_CancelClick)},
              {Gap(1), "", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Line(), {}, Lines()},
              {Gap(2), "", "Corpo", "", "", Line()},
              {New(Image1, imagem), "Image1", "Corpo", "", "", Beside()},
              {Gap(2), "", "Corpo", "", "", Beside()},
              {Group(), "Dados", "Corpo", "", "", Beside(), {}, Lines()},
              {New(Label1), "Label1", "Dados", "Digite o nome e a Senha do Usuário", "", Line()},
              {New(Label2), "Label2", "Dados", "Usuário", "", ui::table::Caption()},
              {New(Edit1, texto("Edit1", 0)), "Edit1", "Dados", "", "", Editor(24)},
              {New(Label3), "Label3", "Dados", "Senha", "", ui::table::Caption()},
              {New(Edit2, texto("edit2", U'*')), "Edit2", "Dados", "", "", Editor(24)},
              {Spring(), "", "Corpo", "", "", Beside()},
              {Spring(), "", "", "", "", Fill()},
          },
          Flush());

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Ok1 = PopupMenu1->AddItem("Ok1", "&Ok", ui::VK_RETURN, [this](ui::Component* s) { Ok1Click(s); });
    Cancel1 = PopupMenu1->AddItem("Cancel1", "&Cancel", ui::VK_ESCAPE, [this](ui::Component* s) { Cancel1Click(s); });
    SetPopupMenu(PopupMenu1);

    Database_Login.Name = "Database_Login";
    Database_Login.SetAliasName("Data_Base");

    OnActivate = [this](ui::Component* s) { FormActivate(s); };
    // However the dialog closes, the typed password goes with it.
    OnClose = [this](ui::Component*, ui::CloseAction&) { EsqueceSenha(); };
}

TCF_Login::~TCF_Login()
{
    EsqueceSenha();
    Database_Login.Close();
}

void TCF_Login::FormActivate(ui::Component*)
{
    Edit1->SetText(UsuarioBanco());
    FocusControl(Edit2);
}

void TCF_Login::B_CancelClick(ui::Component*)
{
    Database_Login.Close();
    Close();
}

void TCF_Login::Ok1Click(ui::Component*) { B_Ok->Click(); }

void TCF_Login::Cancel1Click(ui::Component*) { B_Cancel->Click(); }

void TCF_Login::EsqueceSenha()
{
    Edit2->Clear();
    Database_Login.Params().Clear();
}

bool TCF_Login::ConfereUsuario()
{
    Database_Login.Close();
    Database_Login.Params().Clear();
    Database_Login.Params().SetValues("USERNAME", Edit1->Text());
    Database_Login.Params().SetValues("PASSWORD", Edit2->Text());
    try {
        Database_Login.Open();
    } catch (...) {
        // A refused login and an unreachable database alike leave the component unconnected.
    }
    const bool aceito = Database_Login.Connected();
    Database_Login.Close();
    EsqueceSenha();

    conectou = aceito;
    if (!aceito) {
        current_user.clear();
        return false;
    }
    current_user = Edit1->Text();
    db::Query q;
    NaBaseDados(q);
    q.SQL().Add("SELECT user_id id FROM all_users");
    q.SQL().Add("WHERE  username = :usuario ");
    q.ParamByName("usuario").SetAsString(current_user);
    q.Open();
    codigo_user = q.Eof() ? 0 : q.FieldByName("ID").AsInteger();
    return true;
}

} // namespace zepta::purchase_orders
