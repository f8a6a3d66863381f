#pragma once
// The rules of an order's advances and of the payee accounts, as pure functions over what the
// screens read: the save rules of an advance in their order, the delete guard, the advance
// buttons by the order's situation, the checks of a payee whose bank data go to the supplier,
// the payee document by person type and its edit mask.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>

namespace zepta::purchase_orders {

inline constexpr const char* kTiposAdiantamento[] = {"COMPRA", "ICMS COMPRA", "FRETE", "ICMS FRETE",
                                                     "TAXA",   "GTA",         "OUTROS"};
inline constexpr const char* kAdiantamentoIcmsCompra = "ICMS COMPRA";

// The payee's bank data as the row holds them (empty texts for NULL).
struct DadosFavorecido {
    std::string Favorecido;
    std::optional<double> Banco; // none when the code is empty
    bool BancoExiste = false; // the code (0 when empty) is in ZEPTA_FIN.BANCO
    std::string Agencia;
    std::string Conta;
};

// The bank rules shared by an advance and a settlement's payee account: bank registered, payee
// named, branch and account given.
std::optional<Recusa> RegraContaFavorecido(const DadosFavorecido& f);

struct EntradaGravaAdiantamento {
    bool AcertoComAdiantamento = false; // a settlement of the order, not cancelled, deducted an advance
    std::string Tipo;
    DadosFavorecido Favorecido;
    bool PlanoContasUnificado = false;
    bool TemEmpenho = false;
    bool ContaContabilValida = true; // with the unified chart: the ledger account is usable here
    std::string TipoPessoa; // "J" or "F"
    std::string Documento; // the CNPJ or CPF as typed
};
// The save rules of an advance, in their order; none when it may be stored.
std::optional<Recusa> RegraGravaAdiantamento(const EntradaGravaAdiantamento& e);

// The payee's document by its person type: a CNPJ (numeric or alphanumeric) for "J", a CPF for
// "F"; an empty document passes.
std::optional<Recusa> RegraDocumentoFavorecido(const std::string& tipoPessoa, const std::string& documento);
// The document without its marks and blanks; empty when only the mask's marks are left.
std::string DocumentoSemMarcas(const std::string& documento);

struct EntradaExcluiAdiantamento {
    std::optional<double> Titulo; // the advance's title key
    bool TituloExiste = false;
    bool TituloBaixado = false; // DATA_BAIXA filled
    bool AcertoComAdiantamento = false;
};
// The delete guard: neither a settled nor an open title, nor a settlement that deducted advances.
std::optional<Recusa> RegraExcluiAdiantamento(const EntradaExcluiAdiantamento& e);

// The checks of the payee dialog before the payee's bank data go to the supplier, each naming the
// edit that takes the focus.
std::optional<Recusa> RegraAtualizaFornecedor(const DadosFavorecido& f);

// The advance buttons (add, change, delete) by the order's situation and the company's approval.
bool AdiantamentosEditaveis(const std::string& situacao, bool aprovacaoOrdemCompra);

// The edit mask of the payee's document: the configuration's CNPJ mask with its first twelve
// character places open to letters and digits, or its CPF mask; a default when none is configured.
std::string MascaraDocumento(const std::string& tipoPessoa, const std::string& mascaraCnpj,
                             const std::string& mascaraCpf);

} // namespace zepta::purchase_orders
