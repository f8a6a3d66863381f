#pragma once
// The order's save: the step the order detail saves the order row by, and the events it hangs on
// the row of the screen that holds it (the workspace's list): every post of the row, whatever
// screen posts it, checks the header by the save rules (U_OrdemCompraRegras.h) in their fixed order
// and refuses with a message and a silent abort; the delete removes the order's modification rows
// first.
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

    // What the screen saving the row tells these events.
    EscopoGravacao& Escopo() { return escopo_; }
    const EscopoGravacao& Escopo() const { return escopo_; }

    // The order's save: what its checks would ask inside the transaction (the receipts and
    // invoices following a new seller or property of `ordem`) is asked first, unless the save
    // with lists running it asked already; then `posta` stores the row, the answer standing for
    // that save alone.
    void Grava(platform::db::DataSet& ordem, const std::function<void()>& posta);
    // The order's save with the rows a screen's lists hold: the question asked first, then one
    // transaction around `grava` (the row stored through Grava, and the lists' pending rows); on
    // an error nothing is stored and the row goes back to editing, its changes still pending.
    void GravaComListas(platform::db::Query& ordem, const std::function<void()>& grava);
    // For the length of the returned scope a screen writes the situation it has just re-read into
    // the row: the save rules skip their checks.
    [[nodiscard]] platform::sys::ScopedFlag GravaSituacao() { return escopo_.GravaSituacao(); }
    bool GravandoSituacao() const { return escopo_.GravandoSituacao(); }

    // Every post of the row: the header's rules in their order; a refusal shows its message and
    // aborts the post silently. Skipped while the detail rewrites the situation.
    void AntesDeGravar(platform::db::DataSet& ds);
    // Removes the order's modification rows (items, terms, then the modifications).
    void AntesDeExcluir(platform::db::DataSet& ds);

private:
    // The question of the save's checks, asked before a save's transaction begins; No ends the
    // save silently.
    void perguntaAntesDeGravar(platform::db::DataSet& ordem);
    Contexto c_;
    EscopoGravacao escopo_;
    bool perguntou_ = false; // a save with lists is running: its question was asked before its transaction
};

} // namespace zepta::purchase_orders
