#pragma once
// The fixed form-of-payment lists of the modality screen's bank tabs, kept as data: each item's
// caption and code and the values choosing it writes into the row, and per list the steps that
// run around the item (new-row values, the payment code emptied, the PIX key rules). One routine
// turns a choice into the ordered writes the screen then applies.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zepta::payables {

// One write into the modality row: a value, an emptied column (no value), or, with
// DoFornecedor, the supplier's column taken while the row's column is empty. SoSeVazio: the
// value is written only while the column is empty.
struct EscritaForma {
    std::string Coluna;
    std::optional<std::string> Valor {};
    const char* DoFornecedor = nullptr;
    bool SoSeVazio = false;
    bool operator==(const EscritaForma&) const = default;
};

// The row the choice is made on.
struct LinhaForma {
    bool Inserindo = false;
    bool Editando = false; // edited or inserted
    std::function<std::string(const std::string&)> Valor; // a column's current text
    bool TituloTemObservacao = false; // the title's OBSERVACAO_PAGFOR is not empty
};

struct EscolhaForma {
    bool Conhecida = false; // false: the list is not one of these, nothing to do
    std::string Codigo; // empty: no item chosen, the code stays
    std::vector<EscritaForma> Escritas; // in order
    // Santander: the payee's own bank read again before the writes.
    bool RestauraBancoFavorecido = false;
    // A message shown, the change going on: text, box title (empty: a warning dialog).
    std::string Mensagem, TituloMensagem;
};

// The choice of position Posicao (-1: none) in the list named Lista.
EscolhaForma EscolheFormaLancamento(const std::string& Lista, int Posicao, const LinhaForma& Linha);

// The values a new row (Linha.Inserindo; none otherwise) of the list's bank takes whatever its
// form of payment, as a choice in the list gives them: the payee's person type and the list's
// defaults (a supplier payment, "20", on Banco do Brasil, Itaú, Banco Real and Santander).
std::vector<EscritaForma> ValoresNovaLinhaDaLista(const std::string& Lista, const LinhaForma& Linha);

// The forms of payment of a fixed list whose choice always empties columns of the row: each code
// with the columns it empties.
std::map<std::string, std::set<std::string>> ColunasEsvaziadasPelaForma(const std::string& Lista);

// Whether a row of the modality bank (with its layout name) and form of payment pays no account
// in the payee-account column: the PIX forms ("45", "47") and the forms whose choice empties it.
// Such a row shows the column as it stores it, and no default fills it.
bool FormaSemConta(std::optional<int> Banco, const std::string& Leiaute, const std::string& Codigo,
                   const std::string& Coluna);

// The person type a page gives the payee (a new row, a form of payment chosen, the payee's name
// or document left): a company ("J") for a CNPJ of 14 characters, else a person ("F").
const char* TipoPessoaDoDocumento(const std::string& Documento);

// The captions of a fixed list, in order (empty for a list that is not fixed).
std::vector<std::string> ItensFormaLancamento(const std::string& Lista);

// The caption of a fixed list's item of the form of payment Codigo (empty when none names it).
std::string TituloDaFormaLancamento(const std::string& Lista, const std::string& Codigo);

extern const char* const MsgSomenteSantander;
extern const char* const TituloSomenteSantander;
extern const char* const MsgObservacaoSantander;

} // namespace zepta::payables
