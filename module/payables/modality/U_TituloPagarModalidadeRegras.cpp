/*
 * Decides whether a payment modality row may be posted, working only from the input struct it is
 * given. RegrasAntesGravarModalidade runs its checks in a fixed order and returns one result
 * holding the first refusal together with the values the row should take, so what an earlier step
 * set survives a later refusal. The bank-specific steps share small helpers that either store a
 * refusal in that result and report false, or report true and let the caller go on.
 * RecusaGravaBanrisul stands apart: it gates the screen's own save and names its own box title.
 */
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include "module/payables/modality/ModalidadeLeiaute.h"

#include "module/common/U_FuncoesTexto.h"
#include "platform/sys/Documents.h"
#include "platform/sys/Rounding.h"

#include <initializer_list>

namespace zepta::payables {

namespace ui = platform::ui;

const char* const TituloOpcaoNaoDisponivel = ".:: Opção Não Disponível ::.";

namespace {

const char* const kQuebra = "\r\n";

bool em(const std::string& codigo, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (codigo == c)
            return true;
    return false;
}

bool vazio(const std::string& s) { return TiraEspacos(s).empty(); }

// The form of payment read as a number ("01" is 1); none for a code that is not one.
std::optional<int> formaNumero(const std::string& forma)
{
    // The length and digit tests come before std::stoi, so the conversion can neither throw nor
    // overflow: "0011" gives 11, while "", "4A" and "00011" give none.
    const std::string f = TiraEspacos(forma);
    if (f.empty() || f.size() > 4 || f.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(f);
}

// Both ends of a range are included. A form that is not a number lies in no range, so the callers
// that negate this then ask for the payee's document.
bool formaEntre(const std::optional<int>& f, std::initializer_list<std::pair<int, int>> faixas)
{
    if (!f)
        return false;
    for (auto [de, ate] : faixas)
        if (*f >= de && *f <= ate)
            return true;
    return false;
}

constexpr ui::MsgDlgType kErro = ui::MsgDlgType::Error, kAviso = ui::MsgDlgType::Warning;

// Hands the same result back, so a rule can write `return recusa(...)` and still deliver the
// values that earlier steps put in it.
ResultadoModalidade& recusa(ResultadoModalidade& r, std::string mensagem, ui::MsgDlgType tipo, std::string foco = {})
{
    r.Recusa = Recusa {std::move(mensagem), tipo, false, std::move(foco)};
    return r;
}

// Assigns the refusal outright, even with none, so it may run only while the result holds no
// refusal; the callers return as soon as a check reports false.
bool documento(const EntradaModalidade& e, ResultadoModalidade& r)
{
    r.Recusa = ValidaDocumentoFavorecido(e);
    return !r.Recusa;
}

// Amounts at cents, halves to the even neighbour, compared as cents.
int comparaCentavos(double a, double b)
{
    return platform::sys::compareAtCents(ArredondaCentavos(2, a), ArredondaCentavos(2, b));
}

// Codes other than "1" and "2" pass unchanged, so an already converted "01" or an empty type stays
// as it is.
std::string contaPix(const std::string& tipoConta)
{
    if (tipoConta == "1")
        return "01";
    if (tipoConta == "2")
        return "02";
    return tipoConta;
}

// The PIX rules of Bradesco (237) and Itaú (341): forms 45 (key) and 47 (QR code).
bool regrasPix(int banco, const EntradaModalidade& e, ResultadoModalidade& r)
{
    const std::string fim = std::string(kQuebra) + "Favor Verificar!";
    std::string tipoConta = e.TipoConta;
    if (e.Forma == "45") {
        if (!e.TipoChave.empty() && e.ChavePix.empty()) {
            recusa(r, "O tipo de chave está marcado, necessário informar a chave pix.", kAviso);
            return false;
        }
        if (e.TipoChave == "02" && e.ChavePix.find('@') == std::string::npos) {
            recusa(r, std::string("O padrão do Tipo Chave E-mail está incorreto") + kQuebra + "Favor verificar.",
                   kErro);
            return false;
        }
        const std::size_t n = TiraEspacos(e.ChavePix).size();
        if (e.TipoChave == "03" && n != 14 && n != 11) {
            recusa(r,
                   std::string("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!") + kQuebra +
                       "Favor verificar.",
                   kErro);
            return false;
        }
        tipoConta = contaPix(tipoConta);
        // Recorded before the required fields are tested, and only when it differs: "1" becomes
        // "01" in the result even if the row is then refused, while "01" leaves nothing to write.
        if (tipoConta != e.TipoConta)
            r.TipoConta = tipoConta;
        const bool falta = banco == 237
            ? (vazio(e.TipoChave) || vazio(e.ChavePix) || vazio(tipoConta) || vazio(e.FinalidadeDoc))
            : (vazio(e.TipoChave) || vazio(e.ChavePix) || vazio(e.FinalidadeDoc));
        if (falta) {
            recusa(r,
                   banco == 237
                       ? "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios "
                         "para a modalidade 45." +
                           fim
                       : "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
                         "modalidade 45." +
                           fim,
                   kAviso);
            return false;
        }
    } else if (e.Forma == "47") {
        tipoConta = contaPix(tipoConta);
        if (tipoConta != e.TipoConta)
            r.TipoConta = tipoConta;
        const bool falta = banco == 237 ? (vazio(e.PixQrCode) || vazio(tipoConta) || vazio(e.FinalidadeDoc))
                                        : (vazio(e.PixQrCode) || vazio(e.FinalidadeDoc));
        if (falta) {
            recusa(r,
                   banco == 237
                       ? "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                         "modalidade 47." +
                           fim
                       : "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47." + fim,
                   kAviso);
            return false;
        }
    }
    return true;
}

// A bar code and both boleto dates, required for bills and taxes with bar code (form 11).
bool exigeBoleto(const EntradaModalidade& e, ResultadoModalidade& r)
{
    if (e.Forma != "11")
        return true;
    if (vazio(e.CodigoBarraBoleto)) {
        recusa(r, "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", kErro);
        return false;
    }
    if (!e.DataVencimentoBoleto) {
        recusa(r, "Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", kErro);
        return false;
    }
    if (!e.DataPagamentoBoleto) {
        recusa(r, "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", kErro);
        return false;
    }
    return true;
}

} // namespace

// Halves go to the even cent: 0.125 becomes 0.12 and 0.375 becomes 0.38.
double ArredondaCentavos(int Digitos, double Valor)
{
    // Always called with 2: cents.
    return platform::sys::roundHalfEven(Valor, Digitos);
}

std::optional<Recusa> ValidaDocumentoFavorecido(const EntradaModalidade& e)
{
    if (!e.ValidarCnpjCpf)
        return std::nullopt;
    const std::string doc = TiraEspacos(e.CnpjCpfFavorecido);
    // A row with neither name nor document has no payee to check. A name without a document goes
    // on and is refused below, under the CPF message unless the person type is "J".
    if (vazio(e.RazaoSocialFavorecido) && doc.empty())
        return std::nullopt;
    const bool juridica = e.TipoPessoaFavorecido == "J";
    if (!doc.empty() && (juridica ? platform::sys::isValidCnpj(doc) : platform::sys::isValidCpf(doc)))
        return std::nullopt;
    return Recusa {juridica ? "CNPJ do Favorecido inválido !" : "CPF do Favorecido inválido !", kErro};
}

ResultadoModalidade RegrasAntesGravarModalidade(const EntradaModalidade& e)
{
    ResultadoModalidade r;
    // A missing bank counts as 0 here and matches no case; its own refusal comes only in step 6,
    // after the amounts were checked.
    const int banco = e.Banco.value_or(0);
    const std::optional<int> forma = formaNumero(e.Forma);

    // 1. Payee document and PIX by bank.
    switch (banco) {
    case 237:
        if (!regrasPix(237, e, r) || !documento(e, r))
            return r;
        break;
    case 399:
        if (TiraEspacos(e.FinalidadeDoc) != "22" && !documento(e, r))
            return r;
        break;
    case 1:
        // The listed forms go without the payee's document on this bank. The banks below follow
        // the same pattern with their own ranges.
        if (!formaEntre(forma, {{11, 11}, {16, 18}, {21, 24}}) && !documento(e, r))
            return r;
        break;
    case 275:
        if (!formaEntre(forma, {{16, 18}, {22, 27}}) && !documento(e, r))
            return r;
        break;
    case 409:
        if (!formaEntre(forma, {{5, 7}}) && !documento(e, r))
            return r;
        break;
    case 341:
        if (!formaEntre(forma, {{16, 19}, {22, 22}, {25, 25}, {27, 28}}) && !documento(e, r))
            return r;
        // Itaú checks the document before the PIX fields, the reverse of Bradesco, which decides
        // the message shown when both fail.
        if (!regrasPix(341, e, r))
            return r;
        break;
    default:
        break;
    }

    // 3. The rows of the title may not pay more than its net value. An edited row's stored value
    // leaves the others' total only as far as it was counted there.
    double total = e.Outros + e.Valor;
    if (e.Editando)
        total -= (e.AntigaRejeitada ? 0 : e.ValorAntigo) - (e.AntigaPaga ? e.ValorAntigo : 0);
    if (comparaCentavos(e.ValorLiquidoTitulo, total) < 0)
        return recusa(r, "O valor a pagar não pode ser maior que o valor do título!", kAviso, kFocoValorModalidade);

    // 4. The boleto's value is one of the title's values.
    if (e.BancoFornecedor.value_or(0) != 33 && comparaCentavos(e.ValorDocumento, 0) > 0) {
        const bool confere = comparaCentavos(e.ValorDocumento, e.ValorTitulo) == 0 ||
            comparaCentavos(e.ValorDocumento, e.ValorAbertoTitulo) == 0 ||
            comparaCentavos(e.ValorDocumento, e.ValorAtualizadoTitulo) == 0;
        if (!confere)
            return recusa(
                r,
                "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                "Verifique!",
                kAviso);
    }

    // 5. A Bradesco slip of another bank: the account may carry no marks, and both check digits
    // are computed from the agency and the account.
    if (e.BancoFornecedor.value_or(0) == 237 && e.Forma == "31") {
        const std::string conta = TiraEspacos(e.ContaFornecedor), agencia = TiraEspacos(e.AgenciaFornecedor);
        if (conta.find_first_of(".-") != std::string::npos)
            return recusa(r,
                          "Atenção! A Conta Corrente informada(" + conta +
                              ") possui caracteres especiais. Verifique o cadastro de Entidades!",
                          kAviso);
        // Both digits replace what the row held, and are computed only once the account is known
        // to carry no dot or hyphen.
        r.DigitoAgencia = DigitoModulo11Peso7(agencia);
        r.DigitoConta = DigitoModulo11Peso7(conta);
    }

    // 6. The modality bank.
    if (!e.Banco)
        return recusa(r, "É necessário informar o Banco! ", kErro);

    // 7. Rules of some banks.
    if (banco == 399) {
        // The banks are compared as optionals: an empty supplier bank differs from 399, so it is
        // refused here and passes the opposite rule below.
        if (em(e.Forma, {"01", "02", "05", "07", "34", "30"}) && e.BancoFornecedor != e.Banco)
            return recusa(r, "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco",
                          kAviso);
        if (em(e.Forma, {"03", "31"}) && e.BancoFornecedor == e.Banco)
            return recusa(r, "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes",
                          kAviso);
    } else if (banco == 409) {
        if (em(e.Forma, {"02", "03", "04"}) && e.BancoFornecedor.value_or(0) != 409)
            return recusa(
                r, "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.", kAviso);
    } else if (banco == 33) {
        if (!em(e.Forma, {"11", "30", "31"}))
            r.LimpaCodigoBarra = true;
    } else if (banco == 237 && e.LeiautePagFor == "CNAB 240") {
        // The empty boleto bank is filled before the boleto fields are required, so the 237 stays
        // in the result even when they are refused.
        if (!e.CodigoBanco)
            r.CodigoBanco = 237;
        if (!exigeBoleto(e, r))
            return r;
    }

    // 8. Sicoob.
    if (banco == 756) {
        // Bank 756 has no case in the switch above, so its document is checked here, after the
        // amounts.
        if (!documento(e, r))
            return r;
        if (!e.CodigoBanco)
            r.CodigoBanco = 756;
        if (!exigeBoleto(e, r))
            return r;
        if (e.Forma != "16")
            r.LimpaTributo = true;
    }
    return r;
}

std::optional<Recusa> RecusaGravaBanrisul(const EntradaModalidade& e)
{
    if (e.Banco.value_or(0) != 41)
        return std::nullopt;
    const auto caixa = [](std::string m) {
        return Recusa {std::move(m), ui::MsgDlgType::Information, true, {}, TituloOpcaoNaoDisponivel};
    };
    const bool pix = e.Forma == "45";
    // Clearing house "009" goes with form "45" only. For that form a key type is required, and a
    // key too unless the type is "05".
    if (e.CodigoCompensacao == "009" && !pix)
        return caixa(MsgSomentePixBanrisul);
    if (pix && vazio(e.TipoChave))
        return caixa("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo "
                     "PIX\" prenchido! Por favor verifique");
    if (pix && e.TipoChave != "05" && vazio(e.ChavePix))
        return caixa("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE "
                     "PIX\" prenchido! Por favor verifique");
    return std::nullopt;
}

} // namespace zepta::payables
