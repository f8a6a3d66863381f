#pragma once
// The weighing slips of a slaughter lot on a text printer: the layout the installation chose,
// the page frame (66 lines, the page check) and the default slip in its variants. The slip is
// composed from plain data (the lot header, its carcass weighings and sanitary slaughters), so
// that it is tested without a database; the order detail reads that data (SpeedButton3).
#include "platform/report/TextPrinter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

// The slip layouts of LAYOUT_ROMANEIO_ORDEM_COMPRA (read upper-cased); anything else is the
// default slip.
enum class LayoutRomaneio { Padrao, G, H, I, J, K, L, M, N };
LayoutRomaneio LayoutDoRomaneio(const std::string& valor);
// The variants of layout_pesagem_carcaca, compared exactly as stored.
enum class VarianteRomaneio { Simples, A, B, C, D };
VarianteRomaneio VarianteDoRomaneio(const std::string& valor);

// The lot header of the slip, as the lot's texts read.
struct CabecalhoRomaneio {
    std::string Empresa; // the company's name (variant A)
    std::string Pecuarista, Propriedade, Cidade, Cabecas, Especie, Destino, Observacoes, Uf;
    std::string NumeroLote, Sequencia, OrdemCompra;
    std::string DataInicio, HoraInicio; // "DD/MM/YYYY", "HH:MM"; empty when the lot has not started
    std::string DataAbate; // "DD/MM/YYYY"
};
// One carcass weighing: its two halves (side B may be missing), what it was classified as.
struct CarcacaRomaneio {
    int IdEspecie = 0;
    std::string Especie;
    bool PesagemUnica = false; // one weighing per animal
    int IdClassificacao = 0;
    double Carcaca1 = 0, Peso1 = 0;
    std::optional<double> Carcaca2, Peso2;
    std::string Sigla; // the typing's abbreviation
    double SequenciaAbate = 0;
    std::string Classificacao, Tipificacao, TipificacaoB, Qualidade, QualidadeB; // B empty: as side A
    double Total() const { return Peso1 + Peso2.value_or(0); }
};
// An animal of the lot slaughtered for health reasons: one head of its average weight.
struct SanitarioRomaneio {
    int IdEspecie = 0;
    std::string Especie;
    double PesoMedio = 0;
    std::string Tipificacao, Qualidade;
};
// A price row of the lot: the price per arroba of one weight classification (layout L).
struct PrecoClassificacaoRomaneio {
    int IdClassificacao = 0;
    double ValorArroba = 0;
};
struct DadosRomaneio {
    CabecalhoRomaneio Cabecalho;
    std::vector<CarcacaRomaneio> Carcacas; // in weighing order
    std::vector<SanitarioRomaneio> Sanitarios;
    std::vector<PrecoClassificacaoRomaneio> Precos;
};

// The page frame of a slip: texts at a line and column of the current page, the current line
// and the page check that starts a new page at line 64.
class PaginaRomaneio {
public:
    explicit PaginaRomaneio(platform::report::TextDocument& documento)
        : doc_(documento)
    {
    }
    int Linha = 1;
    void Imp(int coluna, const std::string& texto) { doc_.print(Linha, coluna, texto); }
    void ProximaLinha(int n = 1) { Linha += n; }
    // From line 64 on: a new page whose first line holds the empty text, the next text on line 2.
    void VerificaQuebraPagina();

private:
    platform::report::TextDocument& doc_;
};

// Sets the page frame (66 lines by `colunas`), opens the document, composes with `compoe`, and
// closes the document in every case.
void ComPaginaRomaneio(platform::report::TextDocument& documento, int colunas,
                       const std::function<void(PaginaRomaneio&)>& compoe);

// The default slip of one lot.
void ImprimeRomaneioPadrao(PaginaRomaneio& pagina, const DadosRomaneio& dados, VarianteRomaneio variante);
// Layout K: the default slip with a compact header (the lot's own start date and time, blank
// when it has not started), no slaughter sequence and no thousands separators.
void ImprimeRomaneioLayoutK(PaginaRomaneio& pagina, const DadosRomaneio& dados, VarianteRomaneio variante);
// Layout L: the company on top, a headed list with the arroba weight of each carcass, arroba
// totals per species and the classification table priced from the lot's prices.
void ImprimeRomaneioLayoutL(PaginaRomaneio& pagina, const DadosRomaneio& dados);
// The default slip as the settlement e-mail's text file: the compact header of layout L (no
// sequence, the date on the quantity line), the typing at column 69 without the slaughter
// sequence, whole heads in the totals and tables, and typing and quality counted per whole
// weighing under side A's.
void CompoeArquivoRomaneioPadrao(PaginaRomaneio& pagina, const DadosRomaneio& dados, VarianteRomaneio variante);

} // namespace zepta::purchase_orders
