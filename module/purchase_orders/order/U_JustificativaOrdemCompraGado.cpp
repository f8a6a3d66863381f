#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"

#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;

TF_JustificativaOrdemCompraGado* F_JustificativaOrdemCompraGado = nullptr;

namespace {

const char* const kCampoJustificativa = "JUSTIFICATIVA_CANCELAMENTO";

} // namespace

TF_JustificativaOrdemCompraGado::TF_JustificativaOrdemCompraGado(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_JustificativaOrdemCompraGado");
    SetCaption("Justificativa Ordem de Compra Gado");
    B_Sair->SetCaption("&Gravar");
    // Esc leaves without storing: the base would press the bar's button, which stores here.
    ui::table::Build(*this, {ui::table::Bind("Sair1", ui::table::On([this](ui::Component*) { Close(); }))});

    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(DBMemo1,
                   [](ui::TDBMemo& m) {
                       m.SetDataField(kCampoJustificativa);
                       m.SetScrollBars(ui::TMemo::ScrollBars::Vertical);
                   }),
               "DBMemo1", "Corpo", "", "", Fill(6, 60)},
          },
          Flush());
    OnClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
}

TF_JustificativaOrdemCompraGado::~TF_JustificativaOrdemCompraGado()
{
    DBMemo1->SetDataSource(nullptr);
    if (F_JustificativaOrdemCompraGado == this)
        F_JustificativaOrdemCompraGado = nullptr;
}

void TF_JustificativaOrdemCompraGado::LigaAoPedido(db::Query& pedido, db::DataSource& fonte)
{
    pedido_ = &pedido;
    DBMemo1->SetDataSource(&fonte);
}

void TF_JustificativaOrdemCompraGado::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    vJustificativaGravada = false;
    db::Query* pedido = pedido_;
    estavaEmEdicao_ = pedido != nullptr && pedido->State() == db::DataSetState::Edit;
    justificativaAnterior_ =
        pedido != nullptr && pedido->Active() ? pedido->FieldByName(kCampoJustificativa).AsString() : "";
}

void TF_JustificativaOrdemCompraGado::B_SairClick(ui::Component* Sender)
{
    // The dialog closes first; its close step must not put the text back meanwhile.
    gravando_ = true;
    forms::TF_Single_Form5::B_SairClick(Sender);
    db::Query* pedido = pedido_;
    try {
        if (pedido != nullptr) {
            // Posting runs the screen's save rules; a refusal reaches the caller's error dialog
            // and nothing is stored.
            forms::GravaNaTransacao(*pedido, nullptr);
            pedido->Edit();
            vJustificativaGravada = true;
        }
    } catch (...) {
        gravando_ = false;
        RestauraPedido();
        throw;
    }
    gravando_ = false;
}

void TF_JustificativaOrdemCompraGado::FormClose(ui::Component*, ui::CloseAction&)
{
    if (!vJustificativaGravada && !gravando_)
        RestauraPedido();
}

void TF_JustificativaOrdemCompraGado::RestauraPedido()
{
    db::Query* pedido = pedido_;
    if (pedido == nullptr || !pedido->Active())
        return;
    // Nothing stored: the text typed goes, and the row holds what it held before.
    DBMemo1->Link().Reset();
    if (!estavaEmEdicao_ && pedido->State() == db::DataSetState::Edit)
        pedido->Cancel();
    db::Field& campo = pedido->FieldByName(kCampoJustificativa);
    if (campo.AsString() != justificativaAnterior_) {
        if (pedido->State() == db::DataSetState::Browse)
            pedido->Edit();
        campo.SetAsString(justificativaAnterior_);
    }
}

} // namespace zepta::purchase_orders
