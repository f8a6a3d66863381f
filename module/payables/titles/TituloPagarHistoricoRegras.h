#pragma once
// The rules of the title's payment history as pure functions: the captions and rows of the
// currency panels under the history grid, which settled total in a foreign currency a panel row
// shows, the lines of the printed history's summary, and the compensation of an advance.
#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// What the currency panels are laid out from (the title, the configuration and the title's
// payments).
struct EntradaPaineisMoeda {
    bool TemLinha = true; // the title's currency row was read
    bool MoedaEstrangeira = false; // the title's index differs from the national currency
    std::string CifraNacional = {}; // symbol of the configuration's national currency
    std::string CifraEstrangeira1 = {}; // symbol of the configuration's MOEDA_ESTRANGEIRA1
    std::string CifraTitulo = {}; // symbol of the title's own index
    int ContaMoedaInternacional = 0; // conta_moeda_internacional
    std::string CifraPagamento1 = {}; // first foreign currency the title was paid in
    std::string CifraPagamento2 = {}; // second one
};

struct PaineisMoeda {
    std::string CaptionNacional = "Moeda Nacional";
    std::string CaptionEstrangeiro = {};
    bool MostraCotacaoEEstrangeiro = false;
    bool Liquidado1Visivel = false;
    bool Liquidado2Visivel = false;
    std::string CaptionLiquidado1 = "Liquidado";
    std::string CaptionLiquidado2 = "Liquidado";
    // "Em Aberto" under the foreign rows (true) or straight under the national one.
    bool EmAbertoAbaixoDosEstrangeiros = false;
};

PaineisMoeda LayoutPaineisMoeda(const EntradaPaineisMoeda& e);

// A foreign "Liquidado" row: with conta_moeda_internacional 0 the payments in the
// configuration's currency, or, when they sum to 0, those in the title's payment currency;
// otherwise always the latter.
double LiquidadoEstrangeiro(int contaMoedaInternacional, double naMoedaDaConfiguracao, double naMoedaDoPagamento);

// The summary lines of the printed history, from the rows the screen shows.
struct ResumoRelatorio {
    bool LinhaNacional = true;
    std::string CaptionNacional = "Liquidado";
    bool LinhaEstrangeira = true;
    std::string CaptionEstrangeira = "Liquidado";
};
ResumoRelatorio LinhasResumoRelatorio(bool nacionalVisivel, const std::string& captionNacional, bool estrangeiroVisivel,
                                      const std::string& captionEstrangeiro);

// The compensation of an advance ("Compensação"): what was refunded through receivable titles,
// what invoices and payments compensated, and what is left.
struct EntradaCompensacao {
    double ValorAdiantamento = 0;
    double Resarcido = 0;
    double CompensadoPorVencimentos = 0; // the invoices' due dates paid with the advance
    bool TemOcorrenciaAdiantamento = false;
    std::optional<double> TotalNotaUnica; // an invoice linked to the advance without due dates
    double CompensadoPorPagamentos = 0; // titles paid with the advance
    bool AdiantamentoValido = true; // origin "A", not "R", with a commitment, no travel advance
};
struct Compensacao {
    double Valor = 0, Compensado = 0, Resarcido = 0, Saldo = 0;
};
Compensacao CalculaCompensacao(const EntradaCompensacao& e);

} // namespace zepta::payables
