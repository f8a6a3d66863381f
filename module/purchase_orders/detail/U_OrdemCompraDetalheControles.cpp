/*
 * Supplies the settings that the detail's table rows apply to controls as they are created. Plain
 * functions such as BotaoDeLista are passed by name, while the ones that need a field name are
 * factories returning a closure. Each closure owns copies of its strings, so it can run after the
 * factory's arguments are gone. No state is shared between them, and the order row is reached only
 * through the data field name set on the control.
 */
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

namespace controles {

std::function<void(ui::TDBCheckBox&)> Marca(std::string nome)
{
    return [nome = std::move(nome)](ui::TDBCheckBox& c) {
        c.SetDataField(nome);
        c.SetValueChecked("1");
        c.SetValueUnchecked("0");
    };
}

std::function<void(ui::TDBRadioGroup&)> Opcoes(std::string nome, std::vector<std::pair<std::string, std::string>> itens,
                                               int colunas)
{
    // Texts and values are filled in the same pass because they pair by position: the second item
    // stores the second value.
    return [nome = std::move(nome), itens = std::move(itens), colunas](ui::TDBRadioGroup& g) {
        std::vector<std::string> valores;
        for (const auto& [texto, valor] : itens) {
            g.AddItem(texto);
            valores.push_back(valor);
        }
        g.SetValues(valores);
        g.SetColumns(colunas);
        g.SetDataField(nome);
    };
}

void BotaoDeLista(ui::TSpeedButton& b) { b.SetFlat(true); }

void SomenteLeitura(ui::TDBGrid& g) { g.SetReadOnly(true); }

void Negrito(ui::TDBText& t) { t.Font().SetStyle(ui::fsBold); }

std::function<void(ui::TDBEdit&)> Calculado(std::string nome)
{
    return [nome = std::move(nome)](ui::TDBEdit& e) {
        e.SetDataField(nome);
        e.SetReadOnly(true);
        e.SetTabStop(false);
        e.SetColor(ui::clMenu);
    };
}

std::function<void(ui::TDBText&)> Nome(std::string campo)
{
    return [campo = std::move(campo)](ui::TDBText& t) {
        t.SetDataField(campo);
        t.SetAutoSize(false);
    };
}

std::function<void(ui::TDBText&)> Total(std::string campo)
{
    return [campo = std::move(campo)](ui::TDBText& t) {
        t.SetDataField(campo);
        t.SetAutoSize(false);
        t.SetAlignment(ui::Alignment::RightJustify);
        t.Font().SetStyle(ui::fsBold);
    };
}

} // namespace controles

} // namespace zepta::purchase_orders
