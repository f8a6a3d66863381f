#pragma once
// A person marks an order's card on the main purchase-order screen's calendar, as what acts on an
// order acts on the card marked in the days in view.
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/data/Planner.h"

#include <gtest/gtest.h>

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

} // namespace zepta::test
