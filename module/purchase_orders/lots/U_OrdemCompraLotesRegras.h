#pragma once
// The rules of the order's slaughter lots and lot prices, as pure functions over small inputs:
// the values a lot-price row computes (calculated unit value, net weight, total, Funrural
// discount), the refusals of its save, the columns the supervised price-edit mode opens, the lot
// buttons a focused lot leaves usable, and the checks of the release for billing. The detail
// fills the inputs from its lists and queries (U_OrdemCompraDetalheLotes.cpp).
#include "module/common/U_Recusa.h"
#include "platform/ui/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

// ---- values of a lot-price row ----

// The negotiated value less its discount percentage (at cents) plus the bonus (at cents): the
// bonus is `valorBonus` itself for type "V", else that percentage of the negotiated value.
double UnitarioCalculado(double original, double descontoPercentual, const std::string& tipoBonus, double valorBonus);

// The net weight of a live-weight row: the gross weight less the applied discount (the typing's
// discount when none is applied), at the row's yield, less the weight discount in kg. No value
// when the yield is empty: such a row cannot be weighed.
struct PesoVivo {
    double Peso = 0;
    double DescontoEfetuado = 0;
    double DescontoTipificacao = 0;
    std::optional<double> Aproveitamento {};
    double DescontoPeso = 0;
};
std::optional<double> PesoLiquidoVivo(const PesoVivo& p);

// The row's total: net weight times the unit value, per arroba of 15 kg when the company buys by
// arroba, rounded to cents (ties to even).
double TotalLotePreco(double pesoLiquido, double valorUnitario, bool porArroba);

// The Funrural discount of a row after a cell change: the row's total at the order's rate (2.3 %
// when the order has none) when the company types it on the order and the order is not free of
// Funrural; otherwise the row keeps its discount.
struct FunruralLinha {
    double Aliquota = 0; // percent
    bool DigitaFunrural = false;
    bool FunruralLivre = false;
    double Total = 0;
    double Atual = 0;
};
double DescontoFunrural(const FunruralLinha& f);

// The values a lot-price row stores that follow from its inputs, computed together from them
// whenever the row is stored, whatever changed it: a live-weight row's net weight from its gross
// weight, applied discount, yield and weight discount (a carcass row keeps the net weight its
// weighings gave), the total from that net weight and the unit value, the Funrural discount from
// that total. No value for a live-weight row without a yield.
struct EntradaDerivadosLotePreco {
    bool PesoMorto = false;
    PesoVivo Vivo {}; // a live-weight row's inputs
    double PesoLiquido = 0; // the net weight the row holds
    double ValorUnitario = 0;
    bool PorArroba = false;
    FunruralLinha Funrural {}; // its Total is the one computed here
};
struct DerivadosLotePreco {
    double PesoLiquido = 0;
    double Total = 0;
    double Funrural = 0;
    bool operator==(const DerivadosLotePreco&) const = default;
};
std::optional<DerivadosLotePreco> CalculaDerivadosLotePreco(const EntradaDerivadosLotePreco& e);

// ---- the lot's "Valor Total" panel ----

struct LinhaValorLote {
    int EspecieNota = 0; // species of the producer's invoice (0 when empty)
    double PesoLiquido = 0;
    double ValorUnitario = 0;
    double QuantidadeAcerto = 0;
};
struct EntradaValorLote {
    std::vector<LinhaValorLote> Linhas {};
    bool PorArroba = false;
    double Aliquota = 0; // Funrural rate, percent
    bool FunruralLivre = false;
    double FunruralAcertos = 0; // the lot's share of its settlements' Funrural (0 when none counts)
    bool ProgramaBonus = false; // the company runs the bonus programme
    bool ParticipaBonus = false; // the order takes part in it
    bool HabilitadoUE = false; // the lot is enabled for the EU
    double PercentualFidelidade = 0, PercentualUE = 0, PercentualQualidade = 0;
};
struct ValorLote {
    double TotalCabecas = 0;
    double TotalGeral = 0; // gross value
    double ValorFunrural = 0;
    double BonusFidelidade = 0, BonusUE = 0, BonusQualidade = 0;
    double ValorLiquido = 0;
    bool operator==(const ValorLote&) const = default;
};
// The gross value per invoice species (rounded to cents, as the database rounds), the Funrural
// (the settlements' when any, else each row's share at the rate), the three bonuses over the
// value net of Funrural, and the net value.
ValorLote CalculaValorLote(const EntradaValorLote& e);

// ---- tolerance reclassification ----

struct CarcacaPeso {
    double Id = 0;
    double Peso = 0; // both halves
};
// The weighings that move to the other class: the `quantidade` heaviest (all when there are
// fewer), heaviest first; equal weights keep their order.
std::vector<double> CarcacasDaTolerancia(std::vector<CarcacaPeso> carcacas, int quantidade);

// ---- save of a lot-price row ----

inline const char* const kLoteLiberado = "Atenção! Não é possivel alterar as informações pois o lote ja foi liberado "
                                         "para o Faturamento. Por favor, verifique.";
inline const char* const kQuantidadeMaior = "Quantidade maior que a permitida! ";
inline const char* const kJustificativaObrigatoria =
    "Para alterar o Valor unitário, é necessário informar a Justificativa! ";
inline const char* const kAproveitamentoVazio =
    "Percentual de aproveitamento não informado para esta classificação. Informe-o antes de gravar.";

struct GravaLotePreco {
    bool LoteLiberado = false;
    bool Alterada = false;
    int ValidarCotaOC = 0;
    double QuantidadeAcerto = 0; // the row's settled heads as edited
    double AcertadasNoLote = 0; // the lot's settled heads as stored
    double QuantidadeAnterior = 0; // the row's settled heads before the edit
    double QuantidadeInicial = 0; // the lot's heads
};
// The refusals of the save, in their order: a released lot, then (for a changed row outside the
// price-table control) more settled heads than the lot holds.
std::optional<Recusa> RegraGravaLotePreco(const GravaLotePreco& g);

// The repricing, quota and justification steps run only for a changed row outside the
// price-table control.
inline bool RegrasDePrecoAplicam(bool alterada, int validarCotaOC) { return alterada && validarCotaOC != 2; }

// The items wait for a price release when the lot price is above its calculated value under the
// quota control with releases (or the "F" method) and has no release of its own.
struct QuotaLotePreco {
    int ValidarCotaOC = 0;
    bool UtilizaLiberacaoPreco = false;
    std::string ValidarCotaMetodo {};
    double ValorUnitario = 0;
    double UnitarioCalculado = 0;
    bool TemLiberacao = false;
};
bool ItensAguardamLiberacao(const QuotaLotePreco& q);

// A changed unit value of a carcass-weight order must be justified when the company records
// reclassification reasons.
inline bool PedeJustificativa(bool pesoMorto, bool utilizaMotivo, bool unitarioMudou)
{
    return pesoMorto && utilizaMotivo && unitarioMudou;
}

// ---- the supervised price-edit mode ----

struct ColunasPreco {
    bool PesoMorto = false; // the order is bought by carcass weight
    bool LinhaVivo = false; // the row's weight type is live ("V")
    bool Condenacao = false; // the row stands for condemned carcasses
    bool ControleDesconto = false; // the company controls discounts by table
    bool LoteLiberado = false; // the lot is released for billing
    int ValidarCotaOC = 0; // 1 quota, 2 price table
    bool UtilizaLiberacaoPreco = false;
    bool PermiteAlterarPrecos = false; // the supervisor may change carcass unit values
    int PesagemItemRecebimento = 0; // the production line weighs the received items
    bool SegmentarAcertoVivo = false; // live settlements segmented by destination
    bool Inicio = false; // the mode starts (rather than a move to another row)
};
// A column's state in the mode: editable, and able to take the focus.
struct EstadoColuna {
    bool Editavel = false;
    bool Focavel = false;
    bool operator==(const EstadoColuna&) const = default;
};
// The state of the lot-price column bound to `campo` under the mode's rules.
EstadoColuna ColunaPrecoEditavel(const std::string& campo, const ColunasPreco& c);
// The columns those rules cover, by field.
const std::vector<std::string>& CamposRegraPreco();

// ---- the lot buttons of a focused lot ----

enum class Mantem { Nao, Sim }; // "unchanged": the button keeps its state
struct LoteFocado {
    bool TemLote = false;
    bool ExisteAcerto = false; // the lot has a closed settlement not cancelled
    bool AcertoNaoCancelado = false; // the lot has a settlement not cancelled, open or closed
    bool Encerrado = false; // closed at slaughter
    bool PesoMorto = false;
    bool Liberado = false; // released for billing
};
struct BotoesLote {
    bool AlteraPrecos = false;
    bool Liberacao = false;
    std::optional<bool> Libera {}; // the release button releases (true) or undoes (false)
    bool Comissao = false; // the commission value editable
    std::optional<bool> Negociacao {}; // the negotiation data editable
    bool Pesagem = false; // carcass-weighing generation
    bool Romaneio = false; // weighing slip
    std::optional<bool> Reclassificacao {}; // only ever disabled
    std::optional<bool> RelatorioAcerto {}; // only ever enabled
    bool operator==(const BotoesLote&) const = default;
};
BotoesLote EstadoBotoesLote(const LoteFocado& l);
// The release button's pictures: forward while it releases, back while it undoes.
platform::ui::Picture FiguraLiberacao(bool libera);

// ---- release for billing ----

struct DescontoSemTabela {
    std::string Especie, Classificacao, Tipificacao, Qualidade;
};
struct PrecoLiberacao {
    int EspeciePauta = 0; // price-table species (0 when empty)
    int EspecieAbatida = 0; // weighed species
    std::string Tipificacao {}; // typing description, empty when none
};
struct CabecasEspecie {
    std::string Descricao;
    double Vivo = 0, Morto = 0;
};
// The checks that run before the confirmation.
struct LiberacaoAntes {
    std::vector<std::string> CurraisNaoAlocados {}; // "12 - ( NOVILLOS )"
    bool Encerrado = false;
};
std::optional<Recusa> RegraLiberacaoAntesDaConfirmacao(const LiberacaoAntes& l);
// The checks after it, in their order.
struct LiberacaoDepois {
    bool ControleDesconto = false;
    std::optional<DescontoSemTabela> SemTabela {};
    int ValorUnNull = 0, EspecieNotaNull = 0, EspeciePautaNull = 0, DescontoNull = 0, PesoLiquidoNull = 0;
    std::string SituacaoLote {}; // "A" or "C"
    std::vector<PrecoLiberacao> Precos {};
    bool PesoMorto = false;
    std::vector<CabecasEspecie> Cabecas {}; // in description order
    bool ComissaoVisivel = false;
    bool ComissaoVazia = false;
};
std::optional<Recusa> RegraLiberacaoDepoisDaConfirmacao(const LiberacaoDepois& l);

} // namespace zepta::purchase_orders
