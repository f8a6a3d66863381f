#pragma once
// The rules of a title's cost distribution as functions over what the detail and the cost row
// dialog read: whether the rows add up to the title's value, whether the user may add, change or
// delete rows, the minimum term a commitment asks, the lock of the rows of a title made from an
// entry invoice, and the amount a new row proposes.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>

namespace zepta::payables {

// The distribution check: only in edit mode, for a title whose value is not 0 and whose species
// asks for a distribution; the values compare at cents.
struct EntradaRateio {
    bool ModoEdicao = true; // AtivaOuDesativa
    double ValorTitulo = 0;
    bool EspecieObrigaRateio = false; // obrigatorio_rateio_custo_pagar = 1
    double TotalCustos = 0; // the stored rows' sum (0 without rows)
};
std::optional<Recusa> VerificaRateio(const EntradaRateio& e);

// Who may change the distribution.
enum class AcaoDistribuicao { Adicionar = 0, Alterar = 1, Excluir = 2 };
struct EntradaPermissaoDistribuicao {
    AcaoDistribuicao Acao = AcaoDistribuicao::Adicionar;
    std::optional<bool> PermiteExcluirDistribFin {}; // the staff flag; none without a staff row
    std::optional<bool> AlterarDistribuicao {}; // the staff flag ALTERAR_DISTRIBUICAO
    bool AprovacaoPagamento = false; // the approval workflow is on
    std::string SituacaoAprovacao {}; // the title's
    std::string Origem {}; // the title's
};
std::optional<Recusa> PermiteAlterarDistribuicao(const EntradaPermissaoDistribuicao& e);

// The minimum term a cost row's commitment asks of the title.
struct EntradaPrazoCusto {
    int DiasMinimoLocal = 0; // M: the finance parameters of the title's local (0 without a row)
    int DiasEntre = 0; // D: whole days from emission to due date (0 without a row)
    int DiasMinimoEmpenho = -1; // N: the commitment's smallest parameter, -1 without one
    bool Liquidado = false; // DATA_BAIXA set
};
// The limit in days: the local's while the title is open (0 once settled), replaced by the
// commitment's when it has one.
int LimitePrazoCusto(const EntradaPrazoCusto& e);
// Whether the due date must be released by the finance package before the row is stored.
bool PrazoCustoPedeLiberacao(const EntradaPrazoCusto& e);
Recusa RecusaPrazoCusto(int limite);

// The lock of the rows of a title made from an entry invoice entered since the configured date.
struct EntradaNotaCusto {
    bool TemNota = false; // the title has SEQUENCIAL_NOTA_ENTRADA
    std::string OrigemTitulo {}; // "M" for invoice titles
    std::string OrigemNota {}; // the invoice's ORIGEM
    std::optional<double> DataSistemaCustoNE {}; // configuration Data_Sistema_Custo_NE
    std::optional<double> DataEntrada {}; // the invoice's entry date
};
// Whether the title's rows follow the invoice's (then they are changed through the invoice).
bool CustosDaNota(const EntradaNotaCusto& e);
// Before a row is stored: a new row, or one whose commitment or object changed, is refused.
std::optional<Recusa> VerificaCustoDaNota(const EntradaNotaCusto& e, bool novaLinha, bool destinoAlterado);
Recusa RecusaCustoDaNota();

// The amount a new row proposes: what is still to distribute, or the whole value without rows.
double ValorNovoCusto(bool temLinhas, double aDistribuir, double valorTitulo);

// The warning after a delete about what is left to distribute; none when nothing is left.
std::optional<Recusa> AvisoAposExcluirCusto(bool temLinhas, double aDistribuir, double valorTitulo);

// The totals "Distribuído" and "A Distribuir" as the cost tab and the cost row dialog show them:
// without rows nothing is distributed and the title's whole value is still to distribute.
struct TotaisCusto {
    std::string Distribuido;
    std::string ADistribuir;
    bool operator==(const TotaisCusto&) const = default;
};
TotaisCusto TextosTotaisCusto(bool temLinhas, double distribuido, double aDistribuir, double valorTitulo);
// A money amount as the cost tab shows it.
std::string TextoValorCusto(double valor);

// Whether the title's value changed since its edit began (compared at cents); a title without a
// stored value counts as changed.
bool ValorDoTituloMudou(std::optional<double> antigo, double atual);

// The cost row dialog's own checks: the commitment of the row on "&Grava", the cost object and the
// commitment when their fields are left (found: whether the user may use it).
std::optional<Recusa> VerificaEmpenhoPreenchido(const std::string& empenho);
std::optional<Recusa> VerificaObjetoEncontrado(bool encontrado, bool unificado);
std::optional<Recusa> VerificaEmpenhoEncontrado(bool encontrado, bool unificado);

} // namespace zepta::payables

namespace zepta::payables {

// What the checks of a cost row found, in their order (the handler reads the database).
struct EntradaLinhaCusto {
    bool Unificado = false; // plano_contas_unificado = 1
    bool MetodoC = false; // calculo_faturamento "METODO_C": the user tests 1.1 and 1.2 are skipped
    bool TemObjeto = false;
    bool VariosObjetos = false; // the ledger account has more than one cost object
    bool EmpenhoDoUsuario = true; // commitment (account) allowed for the user
    bool ObjetoDoUsuario = true; // the object allowed for the user with the commitment
    bool EmpenhoDoObjeto = true; // the commitment (account) for the object
    bool GrupoDespesa = true; // the commitment's group is "D" or "I"
    std::optional<int> PrazoRecusado {}; // the minimum term not met and not released: its days
    bool ContaTemObjetos = false; // unified: the account has linked objects
    bool ObjetoDaConta = true; // unified: the object is active and linked to the account
    bool ContaVisivel = true; // unified: the account is visible to the finance module
    bool NotaBloqueia = false; // the invoice lock refuses the row
};
// The first refusal; a refusal of the unified chart's "several objects" tests applies only when
// the account has several objects.
std::optional<Recusa> VerificaLinhaCusto(const EntradaLinhaCusto& e);

} // namespace zepta::payables
