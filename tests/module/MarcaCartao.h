#pragma once
// A person marks an order's card on the main purchase-order screen's calendar, as what acts on an
// order acts on the card marked in the days in view, or chooses the screen's production line.
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/data/Planner.h"

#include <gtest/gtest.h>

#include <string>

namespace zepta::test {

// A person scrolls the calendar to the order's card and clicks it.
inline void MarcaCartao(purchase_orders::TF_OrdemCompra& tela, double id)
{
    platform::ui::TDBPlanner& calendario = *tela.DBPlanner2;
    for (int i = 0; i < calendario.ItemCount(); ++i)
        if (calendario.Items(i).KeyValue.asNumber() == id) {
            platform::ui::TPlannerItem& cartao = calendario.Items(i);
            calendario.UserScrollColumns(calendario.ColumnOfDate(cartao.ItemStartTime) -
                                         calendario.FirstVisibleColumn());
            calendario.UserSelectItem(&cartao);
            return;
        }
    ADD_FAILURE() << "no card of order " << id << " on the calendar";
}

// A person clicks the first card the calendar shows in the days in view.
inline void MarcaCartaoNaTela(purchase_orders::TF_OrdemCompra& tela)
{
    platform::ui::TDBPlanner& calendario = *tela.DBPlanner2;
    const int primeira = calendario.FirstVisibleColumn();
    for (int i = 0; i < calendario.ItemCount(); ++i) {
        const int coluna = calendario.ColumnOfDate(calendario.Items(i).ItemStartTime);
        if (coluna >= primeira && coluna < primeira + calendario.VisibleColumns()) {
            calendario.UserSelectItem(&calendario.Items(i));
            return;
        }
    }
}

// A person chooses a production line by its name in the main screen's line list (its company
// with it).
inline void EscolheLinha(purchase_orders::TF_OrdemCompra& tela, const std::string& nome)
{
    auto& linhas = *tela.DBLookupComboBox1;
    for (int row = 0; row < linhas.ItemCount(); ++row)
        if (linhas.ItemText(row) == nome) {
            linhas.UserDropDown();
            linhas.UserSelect(row);
            linhas.UserCloseUp();
            return;
        }
    ADD_FAILURE() << "no line " << nome;
}

} // namespace zepta::test
