#pragma once
// The service-type choices of the modality screen's credit and boleto pages and the controls a
// form of payment opens, closes, shows or hides on a bank's tab, kept as data: the choices with
// their items, one table of (bank, layout, control or item, codes) rules read by one routine, and
// the purpose values the HSBC list writes.
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zepta::payables {

struct ItemServico {
    const char* Valor;
    const char* Titulo;
};

// A choice bound to a column, on a page of a bank's tab (inside a panel of its own where it has
// one), with its items in order.
struct EscolhaServico {
    const char* Nome;
    const char* Pagina;
    const char* Painel; // nullptr: placed on the page itself
    const char* Coluna;
    const char* Titulo;
    int Colunas;
    std::vector<ItemServico> Itens;
};
const std::vector<EscolhaServico>& EscolhasServico();
// The choices of one page, in the order the page shows them.
std::vector<const EscolhaServico*> EscolhasDaPagina(const std::string& Pagina);
std::vector<std::string> TitulosServico(const EscolhaServico& e);
std::vector<std::string> ValoresServico(const EscolhaServico& e);

// The state a rule sets on a control (or on one item of a choice).
enum class EstadoServico { Habilitado, Visivel, SomenteLeitura };

// What the page set-up leaves on one control: Item is the item's position (-1: the control).
// ComFavorecido: the state holds only while the title has no payee of its own (a search button
// that must not reopen what the payee locks).
struct EstadoDaForma {
    std::string Controle;
    int Item = -1;
    EstadoServico Estado = EstadoServico::Habilitado;
    bool Valor = true;
    bool SemFavorecido = false;
    bool operator==(const EstadoDaForma&) const = default;
};

// The states the form of payment `Codigo` sets on the tab of bank `Banco` (and layout). A code
// belongs to a rule's list when it is one of the listed codes; controls and items no rule names
// are left as they are.
std::vector<EstadoDaForma> EstadosDaForma(int Banco, bool Cnab240, const std::string& Codigo);

// The values a choice in a fixed form-of-payment list writes into the row's service type (HSBC:
// the social-security purpose for the federal taxes, "1" for its boleto forms).
std::vector<EscritaForma> FinalidadeDaForma(const std::string& Lista, const std::string& Codigo);

} // namespace zepta::payables
