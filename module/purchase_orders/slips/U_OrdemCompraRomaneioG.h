#pragma once
// Weighing slip layout G ("RELATORIO DE PESAGENS", 66 lines by 80 columns): a short header
// repeated on every page, the lot's carcass weighings in two columns sorted by quality and
// condemnation, and a summary per species and class of the ordinary and of the condemned
// (sequestered) weighings with group and grand totals. The right column of the list starts one
// blank after the full width of a left row. The same slip is written as a text file for the
// settlement e-mail, where the animal counts have no decimal.
#include "platform/report/TextPrinter.h"

#include <string>
#include <vector>

namespace zepta::purchase_orders {

struct CabecalhoRomaneioG {
    std::string DataAbate; // "DD/MM/YYYY"
    double Lote = 0;
    std::string Assessor, Pecuarista;
    std::string HoraInicio, HoraFim; // "HH:MM"; empty when not set
};
// One carcass weighing as classified: species, weight class, quality and typing.
struct PesagemRomaneioG {
    std::string Especie, Classificacao, Qualidade, Tipificacao;
    double Condenacao = 0, Desconto = 0, Graxaria = 0; // the typing's flags
    double Peso1 = 0, Peso2 = 0; // a missing half weighs 0
    double Total() const { return Peso1 + Peso2; }
};
struct DadosRomaneioG {
    CabecalhoRomaneioG Cabecalho;
    std::vector<PesagemRomaneioG> Pesagens; // in weighing order
};

// A row of the carcass list: numbered 1..n in the list's order.
struct LinhaListaG {
    int Numero = 0;
    std::string Produto; // 20 characters
    double Peso1 = 0, Peso2 = 0, Total = 0;
    int Ordenacao = 0;
};
// A row of the summary with its group's and the slip's totals.
struct LinhaResumoG {
    std::string Especie, Tipificacao;
    bool Condenado = false;
    int Ordenacao = 0;
    double Peso = 0, Quantidade = 0, Media = 0, Graxaria = 0;
    int TotalLinha = 0; // rows of its group
    double PesoGrupo = 0, QuantidadeGrupo = 0, MediaGrupo = 0;
    double PesoTotal = 0, QuantidadeTotal = 0, MediaTotal = 0;
};

// The list's sort key: 0 NORMAL, 1 REGULAR, 2 FRACO (not condemned), 3 TF and 4 CONSERVA
// (condemned with a discount), 5 anything else.
int OrdenacaoRomaneioG(const PesagemRomaneioG& p);
// The carcass list sorted by key, product text and total (heaviest first), numbered.
std::vector<LinhaListaG> ListaRomaneioG(const std::vector<PesagemRomaneioG>& pesagens);
// The summary rows ordered by condemned, key and species; a weighing whose typing is neither
// ordinary nor condemned with a discount is left out.
std::vector<LinhaResumoG> ResumoRomaneioG(const std::vector<PesagemRomaneioG>& pesagens);

// The row of the carcass list where the list turns to the right column of the last page.
int IndiceColunaDireitaG(int linhas);

// Composes the slip on `documento` (66 by 80), which it opens and closes, also on failure.
// `arquivo`: the text file's counts without a decimal.
void CompoeRomaneioLayoutG(platform::report::TextDocument& documento, const DadosRomaneioG& dados, bool arquivo);

// Reads the lot's header, its weighings and the lot's own seller.
DadosRomaneioG LeRomaneioLayoutG(double idLoteAbate);

// Prints the slip of the lot.
void ImprimeRomaneioLayoutG(platform::report::TextDocument& documento, double idLoteAbate);
// The slip as the settlement e-mail's text file: printed when `imprime`, else written to `arquivo`.
void GeraArquivoRomaneioLayoutG(platform::report::TextDocument& documento, bool imprime, const std::string& arquivo,
                                double idLoteAbate);

} // namespace zepta::purchase_orders
