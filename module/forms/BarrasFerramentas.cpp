#include "module/forms/BarrasFerramentas.h"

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

} // namespace zepta::forms
