#pragma once
// The order detail on the demo month: the main screen opened as the host opens it, with the
// order details' demo rows, and the detail shown on its current order as Alter opens it, without
// the modal loop.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

namespace zepta::test {

class DetalheTest : public ModuloTest {
protected:
    purchase_orders::TF_OrdemCompra* tela = nullptr;

    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        loadDemoCalendar(folder(), "ordem_compra_detalhe.sql");
        frame::DefineCriacaoOrdemCompra(purchase_orders::CriaOrdemCompra);
    }
    void abre()
    {
        frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(purchase_orders::F_OrdemCompra, nullptr);
        tela = purchase_orders::F_OrdemCompra;
    }
    purchase_orders::TF_OrdemCompraDetalhe* mostra()
    {
        platform::ui::Application().CreateForm(purchase_orders::F_OrdemCompraDetalhe,
                                               purchase_orders::ContextoDaLista(*tela));
        purchase_orders::F_OrdemCompraDetalhe->PreparaAlteracao(tela->MainTable);
        purchase_orders::F_OrdemCompraDetalhe->ShowForm();
        return purchase_orders::F_OrdemCompraDetalhe;
    }
};

} // namespace zepta::test
