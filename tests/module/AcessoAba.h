#pragma once
// The controls and state of a detail's tab are private to the tab: tests reach them through this
// fixture, `ControlesDe(d->Lotes).SpeedButton39`.
namespace zepta::purchase_orders {

struct AcessoAba {
    template <class Aba> static typename Aba::Controles& De(Aba& aba) { return aba.c_; }
    template <class Aba> static typename Aba::Estado& EstadoDe(Aba& aba) { return aba.estado_; }
    template <class Aba> static typename Aba::Consultas& ConsultasDe(Aba& aba) { return aba.q_; }
    template <class Aba> static typename Aba::Partes& PartesDe(Aba& aba) { return aba.partes_; }
};

template <class Aba> typename Aba::Controles& ControlesDe(Aba& aba) { return AcessoAba::De(aba); }
// The same for a tab's state (`EstadoDe(d->Lotes).liberado_faturamento`).
template <class Aba> typename Aba::Estado& EstadoDe(Aba& aba) { return AcessoAba::EstadoDe(aba); }
// The same for a tab's own lists (`ConsultasDe(d->Lotes).Q_LoteAbate`) and for the parts it holds
// (`ControlesDe(PartesDe(d->Lotes).Precos).SpeedButton1`).
template <class Aba> typename Aba::Consultas& ConsultasDe(Aba& aba) { return AcessoAba::ConsultasDe(aba); }
template <class Aba> typename Aba::Partes& PartesDe(Aba& aba) { return AcessoAba::PartesDe(aba); }

} // namespace zepta::purchase_orders
