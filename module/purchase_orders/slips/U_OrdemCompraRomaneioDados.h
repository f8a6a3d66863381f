#pragma once
// The data of a lot's weighing slip read from the database: the lot's header, its carcass
// weighings in weighing order, its sanitary slaughters and its prices per classification.
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "platform/db/dataset/Params.h"

#include <vector>

namespace zepta::purchase_orders {

CabecalhoRomaneio CabecalhoDoLote(const platform::db::Variant& lote);
std::vector<CarcacaRomaneio> CarcacasDoLote(const platform::db::Variant& lote);
std::vector<SanitarioRomaneio> SanitariosDoLote(const platform::db::Variant& lote);
std::vector<PrecoClassificacaoRomaneio> PrecosDoLote(const platform::db::Variant& lote);
// Header, weighings and sanitary slaughters (no prices).
DadosRomaneio LeDadosRomaneio(const platform::db::Variant& lote);

} // namespace zepta::purchase_orders
