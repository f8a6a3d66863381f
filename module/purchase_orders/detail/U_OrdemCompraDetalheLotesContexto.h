#pragma once
// What the lots tab is given by the detail, and what it gives its parts (the prices, the release
// for billing, the weighings, the weighing slip, the settlements).
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/Query.h"

#include <functional>
#include <optional>

namespace platform::ui {
class TForm;
class TSpeedButton;
class TcxGridDBTableView;
}

namespace zepta::purchase_orders {

// The detail's rows and steps the lots read and run: the owner of the tab's controls and dialogs,
// the order row it edits and its number, the company and its parameters, the staff row of the
// database user, the items' situation update, and the steps of the detail and its other tabs.
struct ContextoAbaLotes {
    platform::ui::TForm& Dono;
    OrdemEditada Ordem;
    std::function<double()> IdOrdem;
    std::function<platform::db::Query&()> Empresa;
    std::function<platform::db::Query&()> ParametroCompra;
    platform::db::Query& Parametros;
    platform::db::Query& Funcionario;
    platform::db::Query& AtualizaItem;
    // The Funrural rate of the order's items.
    std::function<double()> AliquotaFunrural;
    // The order row saved, as the detail saves it.
    std::function<void()> Grava;
    std::function<bool()> ExisteAcertoAtivo;
    // Set while a release for billing runs.
    bool& LiberandoFaturamento;
    // The order's commission field shows.
    std::function<bool()> ComissaoVisivel;
    std::function<void(bool)> LiberaDadosNegociacao;
    std::function<void(bool)> HabilitaValorComissao;
    std::function<void()> DigitaValorComissao;
    // The price control's check of the lot prices (the focused lot's) before a release: stamps
    // the items in the caller's transaction and returns its refusal, shown after it.
    std::function<std::optional<Recusa>(platform::db::Query& precos)> ValidaPrecoLotesLiberacao;
    std::function<void()> AtivaVinculoRecebimento;
};

// What the lots tab gives its prices: the detail's context and the lot list, whose focused lot the
// prices are of.
struct ContextoPrecosLote {
    const ContextoAbaLotes& Detalhe;
    platform::db::Query& Lotes;
};

// What the lots tab gives the objects of its buttons: the detail's context, the lot list (its
// focused lot is the one a button acts on) with its view and the focused lot's prices, the tab's
// state they read or change, and its steps.
struct ContextoBotoesLote {
    const ContextoAbaLotes& Detalhe;
    platform::db::Query& Lotes;
    platform::db::Query& Precos;
    platform::ui::TcxGridDBTableView* const& GradeLotes;
    // The price-edit mode's button.
    platform::ui::TSpeedButton* const& AlteraPrecos;
    // The release button releases (rather than undoes).
    bool& Liberar;
    bool& LoginAlteracaoPrecos;
    // The lot last clicked alone.
    const double& LoteClicado;
    // The lot list reread, back on the focused lot, its buttons following it.
    std::function<void()> ReleLotes;
    std::function<void()> ReprocessaAlcada;
    std::function<bool()> AgruparPorIdade;
    // The lot-price grid locked after a release.
    std::function<void()> BloqueiaGradeCarcaca;
    // After the weighings of the focused lot were generated (`temLote`): the lot list reread, the
    // lot's prices and buttons following what is stored, its slip usable.
    std::function<void(bool temLote)> PesagensGeradas;
};

} // namespace zepta::purchase_orders
