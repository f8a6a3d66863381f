#include "module/forms/BarrasFerramentas.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

namespace zepta::forms {

namespace ui = platform::ui;

void BotaoDeBarra(ui::TSpeedButton& b)
{
    b.SetFlat(true);
    b.SetBounds(0, 0, 70, 26);
    b.Font().SetColor(ui::clNavy);
    b.Font().SetStyle(ui::fsBold);
}

void DivisorDeBarra(ui::TToolButton& t) { t.SetStyle(ui::TToolButton::Style::Divider); }

void BotaoLupa(ui::TSpeedButton& b)
{
    b.SetCaption("...");
    b.SetFlat(true);
}

void PainelSemBorda(ui::TPanel& p)
{
    p.SetBevelOuter(ui::TPanel::Bevel::None);
    p.SetCaption("");
}

ui::table::Table BarraOKCancela(ui::TToolBar*& barra, ui::TSpeedButton*& ok, ui::TSpeedButton*& cancela,
                                ui::table::Handler clicaOK, ui::table::Handler clicaCancela, ui::table::Place lugar)
{
    using namespace ui::table;
    // A bar placed on a laid-out form is laid out as a bar; one left unplaced (aligned on top of
    // a dialog without a layout) keeps the tool bar's own row of buttons.
    const Arrangement arranjo = lugar.at == Place::At::None ? Arrangement {} : Bar();
    return {
        {New(barra, [](ui::TToolBar& t) { t.SetShowCaptions(true); }), "ToolBar1", "", "", "", lugar, {}, arranjo},
        {New(ok), "B_OK", "ToolBar1", "&OK", "", {}, std::move(clicaOK)},
        {New(cancela), "B_Cancela", "ToolBar1", "&Cancela", "", {}, std::move(clicaCancela)},
    };
}

ui::table::Table MenusEBarraDePesquisa(ui::TForm& dialogo, const MenusDePesquisa& m, ui::TToolBar*& barra,
                                       ui::TSpeedButton*& ok, ui::TSpeedButton*& cancela, ui::table::Handler clicaOK,
                                       ui::table::Handler clicaCancela)
{
    using namespace ui::table;
    m.Menu = ui::Make<ui::TPopupMenu>(&dialogo, "PopupMenu1");
    m.F3.Item = m.Menu->AddItem(m.F3.Nome, m.F3.Texto, ui::MakeShortCut(ui::VK_F3, 0));
    m.OK = m.Menu->AddItem("OK1", "OK", ui::MakeShortCut(ui::VK_RETURN, 0));
    m.Cancela = m.Menu->AddItem("Cancela1", "Cancela", ui::MakeShortCut(ui::VK_ESCAPE, 0));
    dialogo.SetPopupMenu(m.Menu);
    m.MenuTexto = ui::Make<ui::TPopupMenu>(&dialogo, "PopupMenu2");
    m.Enter.Item = m.MenuTexto->AddItem(m.Enter.Nome, m.Enter.Texto, ui::MakeShortCut(ui::VK_RETURN, 0));
    return Join({BarraOKCancela(barra, ok, cancela, std::move(clicaOK), std::move(clicaCancela), Line()),
                 {Bind("OK1", Clicks("B_OK")), Bind("Cancela1", Clicks("B_Cancela"))}});
}

} // namespace zepta::forms
