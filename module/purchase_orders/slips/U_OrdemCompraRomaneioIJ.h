#pragma once
// Weighing slip layouts I and J ("ROMANEIO DE ABATE" at 12 characters per inch): a header
// repeated on every page, the lot's weighings in slaughter order and a summary per species and
// weight class. Layout J adds the weights after each weighing's discount. Each routine reads
// the lot it is given and either prints the slip or writes it as a text file (the settlement
// e-mail's attachment).
#include "platform/report/TextPrinter.h"

#include <optional>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

struct CabecalhoRomaneioIJ {
    std::string Empresa, DataAbate, DataImpressa; // dates "DD/MM/YYYY"
    double Lote = 0;
    std::string Pecuarista, Usuario, Fazenda, Cidade, Comprador, Contrato;
};
struct PesagemRomaneioIJ {
    std::optional<double> SequenciaAbate; // none without a slaughter record
    std::string Especie;
    double Peso1 = 0, Peso2 = 0, PercentualDesconto = 0;
    std::string Tipificacao, FaixaPeso;
};
struct DadosRomaneioIJ {
    CabecalhoRomaneioIJ Cabecalho;
    std::vector<PesagemRomaneioIJ> Pesagens; // in slaughter order, missing sequences last
};

enum class LayoutIJ { I, J };

// Composes the slip on `documento` (66 lines by 90 columns at 12 cpi), which it opens and
// closes, also on failure.
void CompoeRomaneioLayoutIJ(platform::report::TextDocument& documento, const DadosRomaneioIJ& dados, LayoutIJ layout);

// Reads the lot: layout J's header takes the order's seller, farm and city, layout I's the lot's
// own (its settlement's or receipt's seller and property).
DadosRomaneioIJ LeRomaneioLayoutIJ(double idLoteAbate, LayoutIJ layout);

// The slip of one lot: printed when `imprime`, else written to `arquivo`.
void ImprimeRomaneioLayoutI(platform::report::TextDocument& documento, bool imprime, const std::string& arquivo,
                            double idLoteAbate);
void ImprimeRomaneioLayoutJ(platform::report::TextDocument& documento, bool imprime, const std::string& arquivo,
                            double idLoteAbate);

} // namespace zepta::purchase_orders
