#pragma once
// The justification of an order's cancellation, typed straight into JUSTIFICATIVA_CANCELAMENTO of
// the order row its caller gives (LigaAoPedido). "&Gravar" closes the dialog, posts the row (through the
// screen's save rules), applies it and puts it back into edit; vJustificativaGravada then tells the
// caller that the justification is stored and the cancellation may go on. Closing the dialog any
// other way (Esc, the window's button) stores nothing and puts back the text the row held, and a
// refused save is reported and leaves vJustificativaGravada false. An empty text is accepted.
#include "module/forms/C_Form5.h"
#include "platform/ui/data/DBControls.h"

#include <string>

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace zepta::purchase_orders {

class TF_JustificativaOrdemCompraGado : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_JustificativaOrdemCompraGado, forms::TF_Single_Form5)
    explicit TF_JustificativaOrdemCompraGado(platform::ui::Component* owner);
    ~TF_JustificativaOrdemCompraGado() override;

    platform::ui::TDBMemo* DBMemo1;

    // "&Gravar" closed the dialog and the justification was stored on the order row.
    bool vJustificativaGravada = false;

    // The order row the memo edits, and the data source that shows it; the dialog edits nothing
    // until it is given one.
    void LigaAoPedido(platform::db::Query& pedido, platform::db::DataSource& fonte);

    void FormShow(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override;
    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action);

private:
    // Puts back what the row held when the dialog was shown, dropping the typed text.
    void RestauraPedido();
    // What the row held when the dialog was shown, to put back when nothing is stored.
    std::string justificativaAnterior_;
    bool estavaEmEdicao_ = false;
    bool gravando_ = false;
    platform::db::Query* pedido_ = nullptr;
};

extern TF_JustificativaOrdemCompraGado* F_JustificativaOrdemCompraGado;

} // namespace zepta::purchase_orders
