#pragma once
// The decision tables of the payment-modality screen, kept as data and read by small routines:
// the bank tabs with their pages per form of payment, the page (and the payee panels) a form of
// payment shows on each bank, the bar-code reader's port settings from its parameter row, and
// whether the payee account or PIX key of a row may be written back to the supplier.
#include "module/common/U_Recusa.h"
#include "module/payables/banks/ContaFornecedor.h"
#include "platform/sys/SerialPort.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zepta::payables {

// What a page of a bank tab holds.
enum class TipoPagina { Credito, Boleto, Tributo, Ipva, Contas, Pix, Doc, Terceiro, ChequeOp, Dda };

struct PaginaBanco {
    const char* Nome;
    const char* Titulo;
    TipoPagina Tipo;
};

// Which layouts of the bank a tab serves (only Bradesco, 237, has two tabs).
enum class LeiauteAba { Qualquer, Cnab240, Outro };

struct AbaBanco {
    int Banco;
    LeiauteAba Leiaute;
    const char* Nome; // the tab
    const char* Titulo;
    const char* Sufixo; // of the names of the tab's controls
    const char* Paginas; // the tab's page control
    const char* FormaLancamento; // its list of forms of payment
    const char* Favorecido; // payee panel
    const char* DadosFavorecido; // document panel inside it
    std::vector<PaginaBanco> Lista;
};

// The bank tabs, in the screen's order.
const std::vector<AbaBanco>& AbasBanco();
inline constexpr const char* kLeiauteCnab240 = "CNAB 240";
// The tab of a modality bank and layout name (the position in AbasBanco), none for a bank without.
std::optional<std::size_t> AbaDoBanco(std::optional<int> Banco, const std::string& Leiaute);

// The page a form of payment shows on a bank's tab: the page (its position in the tab's list),
// the payee and document panels (none: left as they are), a caption for the page, a further page
// shown with it while the row pays FGTS, and the service-type code the row then gets.
struct PaginaDaForma {
    std::size_t Pagina = 0;
    std::optional<bool> Favorecido, DadosFavorecido;
    const char* Titulo = nullptr;
    bool TributoComFgts = false; // the tax page shown as well while PAGAMENTO_FGTS is 1
    const char* FinalidadeSemFgts = nullptr; // FINALIDADE_DOC while PAGAMENTO_FGTS is 0
    const char* Finalidade = nullptr; // FINALIDADE_DOC always
    bool SoEssaPagina = true; // false: the other pages' tabs are not hidden
    std::optional<std::size_t> Intocada; // a page whose tab is left as it is
};
// For the banks whose pages the screen sets up itself (1, 33, 237 in both layouts, 341, 356,
// 409, 745); none when the code is not in the bank's table (its pages stay as they are).
std::optional<PaginaDaForma> PaginaDaFormaLancamento(int Banco, bool Cnab240, const std::string& Codigo);

// The bank-slip code edit of a bank's boleto page: the forms of payment whose code is checked,
// whether the payee's bank must come first, whether Enter trims blanks (Citibank) and whether
// the checked code is also kept in CODIGO_BARRA_BOLETO (Santander, a line as its bar code).
struct MembroBoleto {
    std::set<std::string> Formas;
    bool BancoPrimeiro = false;
    bool Apara = false;
    bool GuardaCodigo = false;
};
const MembroBoleto* MembroBoletoDoBanco(int Banco, bool Cnab240);
extern const char* const MsgBancoPrimeiro;
extern const char* const TituloBancoPrimeiro;

// The PIX key by its type (the radio's index: 0 telephone, 1 e-mail, 2 CPF/CNPJ, 3 random,
// 4 bank data; -1 none). A key press: the character kept or dropped, and the text before it is
// inserted (a telephone's first digit gets "+55" in front).
struct TeclaChavePix {
    bool Aceita = true;
    std::string Texto;
};
TeclaChavePix TeclaDaChavePix(int Tipo, const std::string& Texto, char32_t Tecla);
// The check as the key is left: none when it passes, else the refusal.
std::optional<Recusa> ConfereChavePix(int Tipo, const std::string& Chave);
int TamanhoChavePix(int Tipo);
extern const char* const MsgChavePixEmail;
extern const char* const MsgChavePixCpfCnpj;
// The key types of a PIX key choice, in its order, with the codes TIPO_CHAVE stores. The fifth,
// "Dados Bancários" (the payee's account instead of a key), is Banrisul's only.
struct TipoChavePix {
    const char* Codigo;
    const char* Titulo;
};
std::vector<TipoChavePix> TiposChavePix(bool DadosBancarios);
// Banrisul's credit page: the payee's account edits and bank search are locked while its key-type
// choice is enabled and holds a real key (Telefone to Chave Aleatória); "Dados Bancários", no
// type, or a disabled choice leave them open.
bool TravaContaPixBanrisul(bool TipoHabilitado, int Tipo);

// The reader's parameter row (ZEPTA_PCP.PARAMETRO_BALANCA) and the port it sets up.
struct ParametroLeitor {
    std::string Porta;
    std::optional<double> Velocidade, BitsDados, BitsParada;
    std::string Paridade, ControleFluxo;
};
struct PortaLeitor {
    std::string Dispositivo; // empty: the port name is refused and the port stays closed
    platform::sys::SerialSettings Ajustes;
};
// Whether a path names a serial device: /dev/ttyS<n>, /dev/ttyUSB<n> or /dev/ttyACM<n>.
bool DispositivoSerial(const std::string& Caminho);
// Speeds and data bits outside the lists keep the port's design (9600, 8 data bits). A port is
// "COMn" or a path that `Aceita` takes (a serial device); anything else leaves it closed.
PortaLeitor ConfiguraLeitor(const ParametroLeitor& p,
                            const std::function<bool(const std::string&)>& Aceita = DispositivoSerial);
extern const char* const MsgErroLeitor;
extern const char* const MsgLeitorParada15; // added to it when the parameters ask for 1.5 stop bits

// The page of a bank tab whose code edit receives what the reader sends: by the modality bank,
// its layout and the form of payment ("11" is a collection slip). None for a bank without.
const char* PaginaDoLeitor(std::optional<int> Banco, const std::string& Leiaute, const std::string& Forma);
// The pages that show the reader's lamp.
bool PaginaComLampada(const char* Pagina);
extern const char* const MsgLeitorSemBanco;
inline constexpr const char* kLeitorAtivado = "Leitor CodBar ativado";
inline constexpr const char* kLeitorDesativado = "Leitor CodBar desativado";

// The payee-bank lookups of a bank tab's pages (the bank-slip page's bank and bar-code type, the
// account-credit page's bank): how the tab differs from the common rule.
struct RegraBancoFornecedor {
    bool AvisaSemNome = false; // a number not in the registry: an error, the focus back, no abort
    bool RecusaDesconhecido = false; // account credit: a number not in the registry is refused
    bool VazioMantemNome = false; // account credit: an empty bank leaves BANCO_CREDITO as it is
    bool ZeroMantemNome = false; // account credit: bank 0 leaves BANCO_CREDITO as it is too
    bool BancoUmSemCompensacao = false; // account credit: bank 1 empties CODIGO_COMPENSACAO
    bool ErrosDaConsulta = false; // a lookup that fails is an error (elsewhere: logged, empty)
    bool F3NoTipo = true; // F3 in the bar-code-type edit clicks its search
};
RegraBancoFornecedor RegraBancoFornecedorDoBanco(int Banco, bool Cnab240);
extern const char* const MsgBancoNaoEncontrado;
extern const char* const MsgBancoFornecedorNaoLocalizado;

// The Citibank branches: code and city.
struct FilialCitibank {
    const char* Codigo;
    const char* Filial;
};
const std::vector<FilialCitibank>& FiliaisCitibank();
// The city of a branch code, empty when none has it.
std::string FilialCitibankDoCodigo(const std::string& Codigo);

// Writing the row's payee account or PIX key back to the supplier.
struct EntradaAtualizaFornecedor {
    std::optional<int> Banco;
    std::string Forma;
    std::optional<int> BancoFornecedor;
    std::string Agencia, Conta;
    bool PodeAlterarFornecedor = false; // NO_UPDATE of the supplier registry not set
};
enum class AtualizaFornecedor { Pix, Conta };
struct DecisaoAtualizaFornecedor {
    std::optional<AtualizaFornecedor> Atualiza;
    std::optional<zepta::Recusa> Recusa; // when Atualiza is empty
};
DecisaoAtualizaFornecedor DecideAtualizaFornecedor(const EntradaAtualizaFornecedor& e);
extern const char* const MsgContaIncompleta;

} // namespace zepta::payables
