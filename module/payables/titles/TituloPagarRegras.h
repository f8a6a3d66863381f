#pragma once
// The payable title's own rules, as functions over what the title dataset's events gather: the
// criteria blocks its list query switches on before it opens, the species a new title takes, the
// checks before a title is stored, the emission and due-date windows, the minimum term, the guard
// before a delete and the audit texts. The events in U_Titulo_Pagar read the rows and show the
// messages; nothing here reads the database.
#include "module/common/U_Recusa.h"
#include "platform/sys/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// Every optional block of the list statement, in the order the before-open step switches them off.
const std::vector<std::string>& BlocosCriterio();

// What the before-open step looks at.
struct EntradaAntesAbrir {
    double Chave = 0;
    std::string Aberto, Liquidado, Vencido; // "S" or "N"
    bool RestringeUsuario = false; // the user sees only the titles he created
    double Empresa = 0;
    int RetornoPagfor = 0;
    int CampoPesquisa = -1; // position 0..13 of a search field; -1 without a search
};
// The blocks switched on (names as in BlocosCriterio), in a fixed order.
std::vector<std::string> BlocosAtivos(const EntradaAntesAbrir& e);

// The operators of the list's search, by the position of the operator list.
enum class OperadorPesquisa { Igual, Contendo, Iniciado, Finalizado, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
// The comparison the search block's line uses: "=", "LIKE", "<" ...; the operator's text never comes
// from a control.
std::string TextoOperador(OperadorPesquisa op);
// The search value as it is bound: "%" text "%" for Contendo, text "%" for Iniciado, "%" text for
// Finalizado, the text itself otherwise.
std::string ValorPesquisa(OperadorPesquisa op, const std::string& texto);

// A species the user may use.
struct EspecieLigada {
    std::int64_t Chave = 0;
    std::string Codigo;
    std::string Descricao;
};
// The species of a new title among those linked to the user: "DUP", else "TIT", else the one with
// the lowest key. None when the user has no species.
std::optional<EspecieLigada> EspeciePreferida(const std::vector<EspecieLigada>& ligadas);

// A refusal of the title's rules: the message, its box, the field that takes the focus (empty:
// none) and whether it shows in a message box titled "Atenção".
using RecusaTitulo = Recusa;

// Whether a new stand-alone title ("Outras Despesas") has an emission window of N days.
bool HabilitarDataEmissao(bool inserindo, const std::string& origem, int diasEmissao);
// The emission window: the date part of the emission between today − N and today, both included.
std::optional<RecusaTitulo> RecusaDataEmissao(platform::sys::DateTime emissao, platform::sys::DateTime hoje, int dias);
// The due-date window: more than N whole days from emission to due date is refused (N > 0).
std::optional<RecusaTitulo> RecusaVencimentoFuturo(platform::sys::DateTime emissao, platform::sys::DateTime vencimento,
                                                   int dias);

// What the before-post checks look at, gathered by the event.
struct EntradaAntesGravar {
    bool Inserindo = false;
    std::string RazaoSocialFornecedor;
    bool EspecieExiste = false; // the species code names a species
    bool EspecieDoUsuario = false; // ... linked to the session user
    std::string Origem;
    bool MatriculaDaEmpresa = true; // origin "C": the enrolment belongs to the title's company
    bool TemCustos = false; // the detail's cost distribution holds rows
    int DiasVencimentoFuturo = 0;
    platform::sys::DateTime Emissao = 0, Vencimento = 0;
    bool EmissaoVazia = true, VencimentoVazio = true;
    std::string SituacaoFornecedor; // "A" / "I"
    bool TemEntidade = false, EntidadeAtiva = true;
    bool ContratoCambio = false; // origin "T" titles paid by an exchange contract
    double IdContrato = 0;
    bool ContratoValido = false; // the contract exists, of type FO/DP/CG, of this supplier or none
    bool EmpresaPermitida = true, LocalPermitido = true;
    double Desconto = 0;
    bool DataDescontoVazia = true;
    bool JanelaEmissao = false; // HabilitarDataEmissao for the row
    int DiasEmissao = 0;
    platform::sys::DateTime Hoje = 0;
    bool FavorecidoAlterado = false; // editing a stored title whose favoured supplier changed
    std::string SituacaoArmazenada; // the stored title's SITUACAO_APROVACAO
};
// The first refusal of the before-post checks, in their order; none when the row may be stored.
std::optional<RecusaTitulo> VerificaAntesGravar(const EntradaAntesGravar& e);

// The minimum term of a title on saving: M days between emission and due date at least, unless
// the title is the destination of a conversion. M ≤ 0: no term.
std::optional<RecusaTitulo> RecusaPrazoMinimo(int diasMinimo, int diasEntre, bool destinoConversao);
// The term checked on closing: the local's M, replaced by the commitments' smallest N when they
// have one (N ≥ 0; −1 when none).
int LimitePrazoFechamento(int diasMinimoLocal, int diasMinimoEmpenho);

// The delete guard: on the list screen, origins deleted only by their own screens; then the
// approval rows (approved before vistado before refused) when the approval workflow is on.
struct EntradaAntesExcluir {
    std::string Origem;
    bool AprovacaoPagamento = false;
    int Aprovacoes = 0, Vistos = 0, Reprovacoes = 0;
    std::string OrigemLista = "T"; // the list form's v_origem: "O" while it was never shown
};
std::optional<RecusaTitulo> VerificaAntesExcluir(const EntradaAntesExcluir& e);

// A CPF or CNPJ as shown: with its marks, by the person type ("F" a CPF, "J" a CNPJ; another
// type by its number of digits). An empty text stays empty.
std::string DocumentoFormatado(const std::string& tipoPessoa, const std::string& documento);

// The text of an approval situation: "N" "Pendente", "V" "Vistado", "A" "Aprovado", "R" "Não Aprovado".
std::string TextoSituacao(const std::string& situacao);

} // namespace zepta::payables
