#pragma once
// The rules of the title detail's header and "Documento" fields as functions over the values they
// read: the number's character replacements, the charges derived from their percentages, the
// amounts of a new title in its currency, and the net value of a title on a day. The detail's exit
// handlers read the fields, call these and write the results back.
#include "platform/sys/DateTime.h"

#include <optional>
#include <string>

namespace zepta::payables {

// The title number with "$@^`~ªº´" turned into "." and the accented vowels of Latin-1 (grave,
// acute, circumflex, tilde, diaeresis) into their plain letters; every other character stays.
std::string LimpaNumeroTitulo(const std::string& numero);

// The charges of a title while its row is edited.
struct Encargos {
    double Valor = 0;
    double JurosMulta = 0, Multa = 0; // fine in per cent of the value, and its amount
    double JurosMora = 0, MoraDiaria = 0; // late charge in per cent per day, and its amount
    double ValorJuros = 0; // fixed interest
};
// Leaving the fine per cent: a positive per cent gives the fine.
Encargos AplicaMultaPercentual(Encargos e);
// Leaving the late-charge per cent: a positive per cent gives the daily charge, which then clears
// a fixed interest.
Encargos AplicaMoraPercentual(Encargos e);
// Leaving the interest: a fixed interest clears the daily late charge and its per cent.
Encargos AplicaJuros(Encargos e);

// The amounts of a new title from its value and the index's value today (R).
struct ValoresMoeda {
    double ValorTotal = 0, ValorTitulo = 0, ValorAtualizado = 0, ValorAberto = 0;
};
// Index 1 (the national currency) keeps VALOR_TITULO = VALOR; another index converts it.
ValoresMoeda ValoresDoTituloNovo(double valor, double codigoIndice, double indiceHoje);
// The index's value today; a missing quote (NULL) counts as 1, so that a title never gets a
// converted value of 0.
double IndiceHojeOuUm(const std::optional<double>& cotacao);

// What the net value reads of the row; dates are empty when not set.
struct EntradaValorLiquido {
    bool Liquidado = false; // DATA_BAIXA set
    double Valor = 0, Abatimento = 0;
    std::optional<platform::sys::DateTime> VencimentoOriginal {};
    double Multa = 0, MoraDiaria = 0, ValorJuros = 0;
    std::optional<platform::sys::DateTime> DataDesconto {};
    double Desconto = 0;
    std::string TipoDesconto {}; // "%" or "$"
    double DescontoDiario = 0;
    double TaxaBoleto = 0;
    platform::sys::DateTime Hoje = 0; // the workstation's date
};
// The net value of the title today: 0 once settled; the value less the rebate, with the fine, the
// late charge and the interest after the due day (a Saturday or Sunday due day moves to the
// Monday when today is that Monday), less the discount up to its date or, before the due day, the
// daily discount (only one of them with a rebate), plus the slip fee.
double ValorLiquidoCalculado(const EntradaValorLiquido& e);

} // namespace zepta::payables
