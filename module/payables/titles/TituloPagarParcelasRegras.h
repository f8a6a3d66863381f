#pragma once
// The rules of installment generation, as functions over what the dialog and the source title
// hold: the parts of a title number, the number and the due date of each installment, the value of
// the last one and the cost rows copied for it. The dialog reads the fields and writes the rows.
#include "module/common/U_Recusa.h"
#include "platform/sys/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// A title number split at its separators ("-" or "/"): what comes before the first, the text
// between the first and the second (the installment part) and what comes after the second.
struct NumeroDividido {
    std::string Prefixo;
    std::string Parcela;
    std::string Sufixo;
    bool operator==(const NumeroDividido&) const = default;
};
NumeroDividido DivideNumeroTitulo(const std::string& numero);

// The numbers of `quantidade` installments made from a title number: prefix "-" n, then "/"
// suffix when there is one; n follows the installment part. A number without a separator is
// the installment part itself, with an empty prefix ("123" gives "-124", "-125"); a part that is
// not a whole number starts at 1 (2 in contract mode).
std::vector<std::string> NumerosDasParcelas(const std::string& numero, int quantidade, bool contrato = false);

enum class ModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };
// The due date of installment i (1-based) from the base date: the base itself ("Data Fixa"), the
// base plus i calendar months by the month-end rule ("Dia Fixo") or i × `prazo` days later
// ("Projeção Dias").
platform::sys::DateTime VencimentoDaParcela(ModoVencimento modo, platform::sys::DateTime base, int prazo, int i);

// The cost rows' values for an installment of value `total`: the rows as they are, the last one
// taking the difference so that they add up to the total.
std::vector<double> CustosDaParcela(std::vector<double> valores, double total);

// What the generation checks before it writes anything.
struct EntradaParcelas {
    std::string Quantidade; // the "Parcelas" text
    bool Previsao = false;
    std::string Local; // the "Local" text, "Previsão" only
    bool LocalPermitido = true; // the typed local is a company the session may use
    bool EmissaoVazia = true;
};
// The number of installments of the "Parcelas" text: 0 when empty; a text that is not a whole
// number fails with the conversion error.
int QuantidadeParcelas(const std::string& quantidade);
// The refusal of the generation: no installment, then (a forecast) no local, a local the session
// may not use, no emission date; none when it may go on.
std::optional<Recusa> RecusaParcelas(const EntradaParcelas& e);

} // namespace zepta::payables
