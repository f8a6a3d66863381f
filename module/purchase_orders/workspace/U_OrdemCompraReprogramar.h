#pragma once
// An order moved to a new slaughter and embark date: its payment forms' due dates follow by their
// days (on working days under the daily purchase authority, which must have the cash of each new
// due date), and the authority's balances of the days left and taken are recomputed. The main
// screen opens the dialog on its current order.
#include "module/common/U_Recusa.h"
#include "module/forms/C_Form5.h"
#include "platform/sys/DateTime.h"

#include <optional>
#include <string>

namespace platform::ui {
class TDateEdit;
}

namespace zepta::purchase_orders {

struct EntradaReprogramacao {
    std::optional<platform::sys::DateTime> NovaDataAbate;
    std::optional<platform::sys::DateTime> DataEmbarque;
    platform::sys::DateTime Hoje = 0;
    bool AbateIniciado = false;
    bool AceiteNegociacaoFutura = false; // the company's parameter
    bool NegociacaoMercadoFuturo = false; // the order's flag
    std::string SituacaoNegociacao = "P"; // "A" accepted by the producer
};
// The checks before the question, in their order (error boxes).
std::optional<Recusa> RecusaReprogramacao(const EntradaReprogramacao& e);

// The instalment does not fit its new due date's available cash (none: no authority row).
std::optional<Recusa> RecusaCaixaDisponivel(double valorParcela, std::optional<double> caixaDisponivel,
                                            platform::sys::DateTime novaData);

class TF_OrdemCompraReprogramar : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraReprogramar, forms::TF_Single_Form5)
    TF_OrdemCompraReprogramar(platform::ui::Component* owner, double IdOrdemCompraGado);
    explicit TF_OrdemCompraReprogramar(platform::ui::Component* owner)
        : TF_OrdemCompraReprogramar(owner, 0)
    {
    }
    ~TF_OrdemCompraReprogramar() override;

    double FIDOrdemCompraGado = 0;

    platform::ui::TSpeedButton* btnReprogramar;
    platform::ui::TLabel* lblDataAbate;
    platform::ui::TDateEdit* edtDataAbate;
    platform::ui::TLabel* lblDataEmbarque;
    platform::ui::TDateEdit* edtDataEmbarque;

    // Opens the dialog on an order, modally.
    static void Executa(platform::ui::Component* owner, double IdOrdemCompraGado);

    void FormShow(platform::ui::Component* Sender) override;
    void btnReprogramarClick(platform::ui::Component* Sender);

private:
    void move(platform::sys::DateTime abate, platform::sys::DateTime embarque, double empresa, bool alcada);
};

// The registry's sample: the dialog on the first order of the demo month.
platform::ui::TForm* ReprogramarDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
