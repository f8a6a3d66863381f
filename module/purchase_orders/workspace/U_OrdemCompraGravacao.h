#pragma once
// The workspace's save events on its order row: every post of the row, whatever screen posts it,
// checks the header by the save rules (U_OrdemCompraRegras.h) in their fixed order and refuses
// with a message and a silent abort; the delete removes the order's modification rows first.
#include "module/purchase_orders/order/U_EscopoGravacao.h"
#include "platform/db/dataset/Query.h"

#include <functional>

namespace platform::ui {
class Component;
class TForm;
} // namespace platform::ui

namespace zepta::purchase_orders {

class TOrdemCompraServico;

class TGravacaoOrdemCompra {
public:
    struct Contexto {
        platform::ui::Component& Dono; // owner of the registration lookup's dialog
        platform::db::Query& Ordem; // the workspace's order row, whose events these are
        platform::db::Query& ParametroCompra;
        // The latest block-history row of a property (parameter ID_PROPRIEDADE_RURAL).
        platform::db::Query& HistoricoBloqueio;
        TOrdemCompraServico& Servico;
        // The order detail while it is open (a refusal's control is on it), or nullptr.
        std::function<platform::ui::TForm*()> Detalhe;
    };
    // Hangs the events on the order row.
    explicit TGravacaoOrdemCompra(Contexto contexto);
    ~TGravacaoOrdemCompra();

    // The price tables in force for a company (CODIGO_EMPRESA) on a day (DATA), with their items.
    platform::db::Query QPrecoOriginacao;

    // What the screen saving the row tells these events; the detail is given it.
    EscopoGravacao& Escopo() { return escopo_; }

    // Every post of the row: the header's rules in their order; a refusal shows its message and
    // aborts the post silently. Skipped while the detail rewrites the situation.
    void AntesDeGravar(platform::db::DataSet& ds);
    // Removes the order's modification rows (items, terms, then the modifications).
    void AntesDeExcluir(platform::db::DataSet& ds);

private:
    Contexto c_;
    EscopoGravacao escopo_;
};

} // namespace zepta::purchase_orders
