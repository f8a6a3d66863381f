#pragma once
// The tool bars the module's dialogs share, as rows of their tables of controls: the look of a
// record dialog's bar button and divider, the OK/Cancel bar of the search and filter dialogs and
// the menus of the global-search dialogs.
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"

#include <string>
#include <utility>

namespace platform::ui {
class TMenuItem;
}

namespace zepta::forms {

// A button of a record dialog's tool bar: flat, 70 by 26, bold navy text.
void BotaoDeBarra(platform::ui::TSpeedButton& b);
// The divider between groups of a tool bar's buttons.
void DivisorDeBarra(platform::ui::TToolButton& t);
// A search button beside an edit ("...", flat), and a panel that only groups (no border, no caption).
void BotaoLupa(platform::ui::TSpeedButton& b);
void PainelSemBorda(platform::ui::TPanel& p);
// A data-aware control's settings: bound to the field `nome`; a label of a field that keeps its
// width (no auto size).
inline auto Campo(std::string nome)
{
    return [nome = std::move(nome)](auto& c) { c.SetDataField(nome); };
}
inline auto TextoDe(std::string nome)
{
    return [nome = std::move(nome)](auto& t) {
        t.SetDataField(nome);
        t.SetAutoSize(false);
    };
}

// The OK/Cancel tool bar: `barra` (named ToolBar1, showing captions) placed on the form at
// `lugar`, with B_OK ("&OK") and B_Cancela ("&Cancela") tied to the dialog's handlers. A bar
// without a place is not laid out by the table (an aligned bar arranges its own buttons).
platform::ui::table::Table BarraOKCancela(platform::ui::TToolBar*& barra, platform::ui::TSpeedButton*& ok,
                                          platform::ui::TSpeedButton*& cancela, platform::ui::table::Handler clicaOK,
                                          platform::ui::table::Handler clicaCancela,
                                          platform::ui::table::Place lugar = {});

// A menu entry made by MenusEBarraDePesquisa: its name and caption.
struct ItemDeMenu {
    platform::ui::TMenuItem*& Item;
    const char* Nome;
    const char* Texto;
};
struct MenusDePesquisa {
    platform::ui::TPopupMenu*& Menu; // the dialog's own menu ("PopupMenu1")
    ItemDeMenu F3;
    platform::ui::TMenuItem*& OK; // "OK1", Enter
    platform::ui::TMenuItem*& Cancela; // "Cancela1", Esc
    platform::ui::TPopupMenu*& MenuTexto; // the search text's menu ("PopupMenu2")
    ItemDeMenu Enter;
};
// The menus and bar every global-search dialog has. Makes the dialog's own menu (also the
// dialog's pop-up, so that Esc cancels wherever the focus is) with F3, Enter and Esc, and the
// search text's menu with Enter; returns the rows of the OK/Cancel bar (a line of the dialog) with
// Enter and Esc clicking its B_OK and B_Cancela. The F3 and text-Enter entries the dialog binds.
platform::ui::table::Table MenusEBarraDePesquisa(platform::ui::TForm& dialogo, const MenusDePesquisa& menus,
                                                 platform::ui::TToolBar*& barra, platform::ui::TSpeedButton*& ok,
                                                 platform::ui::TSpeedButton*& cancela,
                                                 platform::ui::table::Handler clicaOK,
                                                 platform::ui::table::Handler clicaCancela);
// The same for a global-search dialog by its members: the older dialogs' entries (F3 "Pesquisar1",
// the text's Enter "Localizar1") or those of the dialogs with a search bar (F3 "Localizar1", the
// text's Enter "Localizar2").
template <class Dialogo>
platform::ui::table::Table MenusEBarraDePesquisa(Dialogo& d, platform::ui::table::Handler clicaOK,
                                                 platform::ui::table::Handler clicaCancela)
{
    using Itens = std::pair<ItemDeMenu, ItemDeMenu>;
    const auto [f3, enter] = [&] {
        if constexpr (requires { d.Pesquisar1; })
            return Itens {{d.Pesquisar1, "Pesquisar1", "&Pesquisar"}, {d.Localizar1, "Localizar1", "&Localizar"}};
        else
            return Itens {{d.Localizar1, "Localizar1", "&Localizar"}, {d.Localizar2, "Localizar2", "Localizar"}};
    }();
    return MenusEBarraDePesquisa(d, {d.PopupMenu1, f3, d.OK1, d.Cancela1, d.PopupMenu2, enter}, d.ToolBar1, d.B_OK,
                                 d.B_Cancela, std::move(clicaOK), std::move(clicaCancela));
}

} // namespace zepta::forms
