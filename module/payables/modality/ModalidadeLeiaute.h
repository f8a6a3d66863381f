#pragma once
// The layout choices of the payment-modality screen and its smaller entry rules, kept as data and
// read by one routine per family: the bills pages' choice between the bar-code edit and the four
// blocks of the typeable line, the clear buttons of every slip page, the Banrisul clearing house,
// the "Cadastrar Bancos" buttons, the lists that take no typing and the payee and service-type
// defaults of the Bradesco PagFor and HSBC pages.
#include "module/common/U_Recusa.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// The bills page ("Contas e Tributos com Código de Barras") of a modality bank: its layout radio,
// the four block edits of the typeable line (LINHA_DIGITAVEL_BLOCO1 to 4), the value edit (VALOR,
// read-only) and the buttons that clear the bar code and the typeable line (none: the page has
// no such button). The bar-code edit is "dbeCodigoBarras" and the due-date edit "dbeVencimento"
// followed by the page's name.
struct PaginaContas {
    int Banco;
    const char* Pagina;
    const char* Leiaute;
    std::array<const char*, 4> Blocos;
    const char* Valor;
    const char* LimpaCodigo;
    const char* LimpaLinha;
    // The page set-up chooses the layout by the radio's position (else always the bar code).
    bool LeiautePeloRadio;
};
const std::vector<PaginaContas>& PaginasContas();
const PaginaContas* PaginaContasDoBanco(int Banco);
std::string EdicaoCodigoContas(const PaginaContas& p);
std::string EdicaoVencimentoContas(const PaginaContas& p);

// Whether a collection slip's 44-digit bar code carries a due date on or after the title's
// emission (EmissaoTitulo, 0: none): the free field from character 24 for segment 6, from 20
// otherwise, headed by YYYYMMDD. Any other length, or an impossible date, carries none.
bool CodigoBarrasTemVencimento(const std::string& Codigo, double EmissaoTitulo);

// What the bills page lets the user type for the layout letter ("B" bar code, any other the
// typeable line) and the row's stored bar code.
struct LeiauteContas {
    bool CodigoSomenteLeitura = false;
    bool BlocosSomenteLeitura = true;
    bool VencimentoSomenteLeitura = false;
    bool ValorSomenteLeitura = true;
};
LeiauteContas LeiauteContasTributos(const std::string& Letra, const std::string& CodigoBarra, double EmissaoTitulo);

// The 44-digit bar code of the four blocks of a collection slip's typeable line (the first 11
// characters of each), empty while they do not have 48 characters together.
std::string CodigoDosBlocos(const std::array<std::string, 4>& Blocos);

// A button of a slip page that clears its code edit (bank slips: the plain code edit).
struct BotaoDaPagina {
    const char* Pagina;
    const char* Botao;
};
const std::vector<BotaoDaPagina>& BotoesLimpaBoleto();
// The "Cadastrar Bancos" buttons beside the payee bank of the credit pages.
const std::vector<BotaoDaPagina>& BotoesCadastraBanco();

// The Banrisul clearing house ("DOC" 700, "TED" 018, "PIX" 009, the radio's positions 0 to 2) for
// the row's form of payment: whether the PIX panel is enabled, whether the key is emptied (the
// row in edit and its form not "45") and the refusal of the choice (PIX for a form not "45", in
// the box ".:: Opção Não Disponível ::.").
struct CamaraBanrisul {
    bool Pix = false;
    bool LimpaChave = false;
    std::optional<zepta::Recusa> Recusa;
};
CamaraBanrisul EscolheCamaraBanrisul(int Indice, const std::string& Forma, bool Editando);
extern const char* const MsgSomentePixBanrisul;
// The Banrisul credit page as it is shown for a form of payment: whether the clearing house may
// be chosen (not for "03", "05", "41", "43" and "45", which fix it) and whether the PIX panel is
// enabled (only "45").
struct CreditoBanrisul {
    bool Camara = true;
    bool Pix = false;
};
CreditoBanrisul CreditoBanrisulDaForma(const std::string& Forma);
inline constexpr const char* kPaginaCreditoBanrisul = "tabBanrisulContaCorrente";

// The fixed lists of forms of payment in which typing does nothing (Bradesco PagFor, HSBC).
const std::vector<const char*>& ListasSemDigitacao();

// The payee-name edits after which a named payee is a natural person, and the edits of the HSBC
// credit page after which an empty service type becomes "Pagamento de Fornecedores".
const std::vector<const char*>& EdicoesNomeFavorecido();
const std::vector<const char*>& EdicoesFinalidadeHsbc();
// The payee's document edit of every bank tab.
const std::vector<std::string>& EdicoesDocumentoFavorecido();
// TIPO_PESSOA_FAVORECIDO after the payee name was left (none: unchanged): the person type of the
// payee's document.
std::optional<std::string> TipoPessoaDoFavorecido(const std::string& Nome, const std::string& Documento);
// FINALIDADE_DOC of the HSBC credit page after its document or account type was left.
std::optional<std::string> FinalidadeHsbc(const std::string& Finalidade);
// CAMPO_LIVRE of the PagFor DOC page after its balance-enquiry time was left: "C" unless it
// holds "C" or "D".
std::optional<std::string> CampoLivreDoc(const std::string& CampoLivre);

// The PagFor DOC purposes: the row's full list (WimbelRadioGroup3, FINALIDADE_DOC of the modality
// row) and the two of a same-holder DOC (WimbelRadioGroup4, the title's own FINALIDADE_DOC), as
// value and caption in the radios' order.
struct ItemFinalidade {
    const char* Valor;
    const char* Titulo;
};
const std::vector<ItemFinalidade>& FinalidadesDoc();
const std::vector<ItemFinalidade>& FinalidadesDocMesmaTitularidade();
// The account types of the DOC page (WimbelDBRadioGroup1, two digits: individual and joint) and
// of the DDA and HSBC credit pages (one digit), and the document types of the DDA page.
const std::vector<ItemFinalidade>& TiposContaDoc();
const std::vector<ItemFinalidade>& TiposContaCorrentePoupanca();
const std::vector<ItemFinalidade>& TiposDocumentoPagFor();
// Which purpose radio the DOC/TED kind shows: the same holder's ("D", position 1) or the full one.
inline bool FinalidadeMesmaTitularidade(int PosicaoCampoLivre) { return PosicaoCampoLivre == 1; }
// The forms of payment of the PagFor list that show the DOC page, whose purposes they enable;
// HSBC's DOC ("03") enables them too.
bool FormaComFinalidadeDoc(int Banco, bool Cnab240, const std::string& Forma);
// TIPO_CONTA after the DOC purpose was left: an empty or one-digit account type becomes "01"
// (none: it stays).
std::optional<std::string> TipoContaDaFinalidadeDoc(const std::string& TipoConta);
// The DDA page's extra panel (currency, free field, bar-code digit, debt acknowledgement,
// allegation reason) is shown for a payee bank other than Bradesco.
bool MostraPainelDda(const std::string& BancoFornecedor);

// The value edit of a boleto page's field grid (VALOR_CAMPO of the grid's current row).
struct EdicaoDaPagina {
    const char* Pagina;
    const char* Edicao;
};
const std::vector<EdicaoDaPagina>& EdicoesCampoBoleto();

} // namespace zepta::payables
