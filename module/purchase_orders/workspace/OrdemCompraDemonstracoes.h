#pragma once
// The registry's demos of the order detail and of the dialogs its tabs open: each made on the
// demo data, not yet shown.
namespace platform::ui {
class Component;
class TForm;
} // namespace platform::ui

namespace zepta::purchase_orders {

// The detail of the first pending order of the demo company, as Alter opens it.
platform::ui::TForm* DetalheDemonstracao(platform::ui::Component* owner);
// The payee-account dialog on a new link of the demo detail.
platform::ui::TForm* ContaFavorecidoDemonstracao(platform::ui::Component* owner);
// The advance dialog on the advances of the demo detail.
platform::ui::TForm* AdiantamentoDemonstracao(platform::ui::Component* owner);
// The items dialog on the first item of the demo detail.
platform::ui::TForm* ItensDemonstracao(platform::ui::Component* owner);
// The discount-table insertion dialog of the demo detail's order.
platform::ui::TForm* InsereTabelaDescontoDemonstracao(platform::ui::Component* owner);
// The discount-table row dialog on the linked rows of the demo month's order.
platform::ui::TForm* TabelaDescontoDetalheDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
