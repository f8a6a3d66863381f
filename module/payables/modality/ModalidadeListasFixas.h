#pragma once
// What the older Bradesco list and the HSBC list do around the page of the chosen form of payment,
// kept as data: per code the value edit's state, the payee agency and account opened or locked,
// the controls shown or hidden, the values written, the page's bank defaulted and its exit run.
// One routine reads the table for a choice in the list or for the first set-up when the screen
// is shown (which writes nothing to a stored row).
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zepta::payables {

struct AjusteListaFixa {
    bool Conhecida = false; // false: the list or the code has no table row, nothing to do
    // The page to show alone (its position on the tab) and its caption; none: the page set-up's.
    std::optional<std::size_t> Pagina;
    std::string Titulo;
    std::optional<bool> ValorEditavel; // none: the value edit is left as it is
    std::optional<bool> AgenciaAberta, ContaAberta; // none: left as they are
    std::vector<std::pair<std::string, bool>> Visiveis; // controls shown (true) or hidden
    std::vector<EscritaForma> Escritas; // in order
    // The page whose payee-bank edit gets BancoPadrao while empty, then whose bank exit runs;
    // SaidaSoComBanco: the exit only while the row's payee bank is above 0.
    std::optional<std::size_t> PaginaSaida;
    std::string BancoPadrao;
    bool SaidaSoComBanco = false;
};

// The effects of code `Codigo` of the fixed list `Lista` ("DBComboBox1", "DBComboBox2"): chosen
// by the user (Escolha, on a new row when Inserindo) or set up as the screen shows the row, whose
// payee bank is BancoFornecedor.
AjusteListaFixa AjustaListaFixa(const std::string& Lista, const std::string& Codigo, bool Escolha, bool Inserindo,
                                const std::string& BancoFornecedor = "");

} // namespace zepta::payables
