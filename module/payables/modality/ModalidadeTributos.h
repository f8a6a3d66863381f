#pragma once
// The tax guides of the modality screen, kept as data read by small routines: the panels each
// bank's tax page shows per form of payment (with the period's caption and length), the controls
// a bank's tax page carries, the contributor-type values and tax service types per bank, the
// vehicle pages' instalments, the payment-code members with the outcome of a code's lookup, the
// social-security (GPS) code list of the Unibanco tab and the FGTS boxes.
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// The panels of a tax page, in the order the page shows them.
enum class PainelTributo {
    Referencia, // reference number
    CodigoPagamento, // payment code of ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS
    Fgts, // FGTS identification and seal
    Exercicio, // the period
    Parcela, // instalment / notification
    Receita, // gross revenue (DARF simples)
    Ie, // state registration
    DividaAtiva,
    OutrasEntidades,
    Honorario,
    TipoServico,
    TipoDocumento, // Unibanco: the identifier kind of a social-security code
};

// The controls a bank's tax page carries beyond contributor type, identification, name and
// revenue code.
struct PaginaTributoBanco {
    int Banco;
    LeiauteAba Leiaute;
    std::vector<PainelTributo> Paineis;
    bool ContribuinteInvertido; // CNPJ "2" and CPF "1"
    bool ServicoListado; // the service types the database lists for the bank
};
// None for a bank without a tax page (HSBC, Safra, Citibank, Bradesco's older layout).
const PaginaTributoBanco* PaginaTributoDoBanco(int Banco, bool Cnab240);

// The name of a panel on a bank tab whose controls end in `Sufixo` (pnlDataExercicioBB ...).
std::string NomePainelTributo(PainelTributo Painel, const std::string& Sufixo);
// The period's label on that tab (lblExercicioBB; Banco Real: lblExercicio).
std::string NomeRotuloExercicio(const std::string& Sufixo);

// What the page set-up does on a tax page for a bank, layout and form of payment: the panels it
// shows or hides (those not named stay as they are), the period's caption and length, whether
// the reference number is enabled, and whether the tab's payee panel is hidden.
struct PaineisDoTributo {
    std::map<PainelTributo, bool> Visivel;
    std::string RotuloExercicio; // empty: not changed
    int TamanhoExercicio = 0; // 0: not changed
    std::optional<bool> ReferenciaHabilitada;
    std::optional<bool> PesquisaGps; // Unibanco: the social-security code search
    bool OcultaFavorecido = false;
};
// None when the code is not one of the bank's tax codes (nor its collection-slip code with FGTS).
std::optional<PaineisDoTributo> PaineisTributo(int Banco, bool Cnab240, const std::string& Codigo, bool PagamentoFgts);

// The values of the contributor-type choice, one for each of its eight items (CNPJ, CPF,
// "NIT / PIS / PASEP", CEI, NB, "Nº do Título", DEBCAD, "REFERÊNCIA"), on a tax or vehicle page.
std::vector<std::string> ValoresTipoContribuinte(int Banco, bool Cnab240, TipoPagina Pagina);
const std::vector<std::string>& ItensTipoContribuinte();

struct ItemTributo {
    const char* Valor;
    const char* Titulo;
};
// The tax service types of a bank's tax page (empty: the bank's list from the database).
const std::vector<ItemTributo>& ServicosTributo(int Banco, bool Cnab240);
// The fixed list as a statement of constant rows (FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC); it
// lists nothing for a bank without one.
std::string SqlServicosTributo(int Banco, bool Cnab240);
// The instalments of a bank's vehicle page (empty: Santander has none, it has "Novo Renavam").
const std::vector<ItemTributo>& ParcelasIpva(int Banco, bool Cnab240);

// A payment-code member: its edit, search button, description and label, and the panel around
// them. HSBC's sits on its credit page and differs in its lookup and its F3.
struct MembroCodigoPagamento {
    int Banco;
    LeiauteAba Leiaute;
    const char* Edicao;
    const char* Pesquisa;
    const char* Descricao;
    const char* Rotulo;
    const char* Painel;
    bool Hsbc = false;
};
const std::vector<MembroCodigoPagamento>& MembrosCodigoPagamento();
// The member one of whose controls (edit or search) is named `Controle`.
const MembroCodigoPagamento* MembroCodigoPagamentoDe(const std::string& Controle);

// A code is looked up when it is neither empty nor 0.
bool ConsultaCodigoPagamento(const std::string& Codigo);
struct ParametroInss {
    std::string Id, Descricao;
};
struct ResultadoCodigoPagamento {
    std::vector<EscritaForma> Escritas;
    bool Avisa = false; // MsgCodigoPagamentoNaoLocalizado shown first
};
// What the row takes once the code was looked up: the parameter row found, or none.
ResultadoCodigoPagamento ResultadoDoCodigoPagamento(bool Hsbc, const std::optional<ParametroInss>& Achado);
extern const char* const MsgCodigoPagamentoNaoLocalizado;
extern const char* const SqlPesquisaCodigoPagamento;
extern const char* const SqlCodigoPagamento;

// The official payment codes of the social-security guide with the identifier kind each needs.
struct CodigoGps {
    const char* Codigo;
    const char* Descricao;
    const char* TipoDocumento;
};
const std::vector<CodigoGps>& CodigosGps();
// The list as the search dialog's statement, ordered by the identifier kind.
std::string SqlCodigosGps();

// The FGTS boxes: the contributor type a new row takes when the box is ticked (none: unchanged).
std::optional<std::string> TipoContribuinteDoFgts(bool Inserindo, bool PagamentoFgts);
// The FGTS boxes by name (BB, Banco Real, Sicoob, Sofisa, Banrisul) and the page that holds each.
struct CaixaFgts {
    int Banco;
    const char* Nome;
    const char* Pagina;
};
const std::vector<CaixaFgts>& CaixasFgts();

} // namespace zepta::payables
