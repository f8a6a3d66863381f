#pragma once
// The slaughter forecast of a production line on a day, closed or reopened: the main screen opens
// the dialog on its current order's line and slaughter date, with the caption and hint of its own
// forecast button, which decide the action. Closing needs every order of the day settled;
// reopening is refused once a lot of the day is closed.
#include "module/common/U_Recusa.h"
#include "module/forms/C_Form5.h"
#include "platform/sys/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class TDateEdit;
}

namespace zepta::purchase_orders {

// The checks after the question: the day's orders (their situations) and, for a reopening,
// whether a lot of the day is closed.
struct EntradaPrevisaoEscala {
    bool Fechar = true;
    std::vector<std::string> Situacoes;
    bool LoteFechado = false;
};
std::optional<Recusa> RecusaPrevisaoEscala(const EntradaPrevisaoEscala& e);

class TF_OrdemCompraFecharPrevisaoEscala : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraFecharPrevisaoEscala, forms::TF_Single_Form5)
    explicit TF_OrdemCompraFecharPrevisaoEscala(platform::ui::Component* owner);
    ~TF_OrdemCompraFecharPrevisaoEscala() override;

    double vIdLinhaProducao = 0;
    platform::sys::DateTime vDataAbate = 0;

    platform::ui::TSpeedButton* btnFechar;
    platform::ui::TLabel* lblDataAbate;
    platform::ui::TDateEdit* edtDataAbate;

    // Opens the dialog modally on an order's slaughter day and production line, its button with
    // the caption and hint of the forecast button that opened it.
    struct Abertura {
        platform::sys::DateTime DataAbate = 0;
        double IdLinhaProducao = 0;
        std::string Legenda, Dica;
    };
    static void Executa(platform::ui::Component* owner, const Abertura& abertura);

    void FormShow(platform::ui::Component* Sender) override;
    void btnFecharClick(platform::ui::Component* Sender);
};

extern TF_OrdemCompraFecharPrevisaoEscala* F_OrdemCompraFecharPrevisaoEscala;

// The registry's sample: the dialog on the first order of the demo month.
platform::ui::TForm* FecharPrevisaoEscalaDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
