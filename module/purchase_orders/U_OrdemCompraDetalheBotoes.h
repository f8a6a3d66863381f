#pragma once
// The order detail's action buttons by the order's situation and the user's rights, kept as data:
// the life-cycle buttons (state, glyph, hint), the item, payment-form, discount-table and futures
// controls. The detail's AtivaBotoes applies what this table decides.
#include "module/common/U_ArquivoSeguro.h"
#include "module/purchase_orders/U_OrdemCompra.h"

#include <optional>
#include <string>

namespace zepta::purchase_orders {

// What decides the detail's buttons. idModificaOc: the pending modification of the order (empty
// when none is recorded).
struct EntradaBotoesDetalhe {
    std::string Situacao;
    std::optional<double> IdModificaOc;
    bool DireitoCancelar = false; // the staff row may cancel orders
    bool Aprovador = false; // approval is required and the user approves for the company
    bool DireitoDesconto = false; // the staff row may change discount tables
    bool IncluiSupervisionado = false; // items may still be added under supervision
};

// A control a situation leaves as it was has no value.
struct EstadoBotoesDetalhe {
    bool Alterou = false; // false: the situation matches no case, nothing changes
    EstadoBotao Fechar, Cancelar, Aprovar; // Desfazer: shows the undo glyph
    std::optional<bool> Modificar;
    std::optional<bool> ItemInclui, ItemAltera; // ItemAltera: change and delete
    std::optional<bool> PagamentoBotoes, PagamentoGrade; // add and delete; the grid's editing
    std::optional<bool> TabelaDesconto; // both discount-table buttons
    std::optional<bool> MercadoFuturo;
};
EstadoBotoesDetalhe EstadoBotoesDetalhePorSituacao(const EntradaBotoesDetalhe& e);

// The stored card's name and type are judged as every stored file's (module/common/U_ArquivoSeguro.h).
using zepta::NomeArquivoSeguro;
using zepta::TipoCartaoPermitido;

} // namespace zepta::purchase_orders
