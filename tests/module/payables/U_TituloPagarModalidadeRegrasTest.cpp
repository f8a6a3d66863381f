/*
 * Feeds hand-built payment rows to the save rules for title payments and checks what comes back,
 * with no database or screen involved. Each test starts from a row that passes, changes the few
 * fields under study, and calls RegrasAntesGravarModalidade or, for bank 41, RecusaGravaBanrisul.
 * The first function returns both an optional refusal and the changes the caller should apply to
 * the row; the second returns a refusal alone. Refusals are compared by their full text, so
 * wording, line breaks and trailing blanks are part of what is tested. ArredondaCentavos, the
 * rounding to cents, is also checked directly.
 */
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zepta::payables;

namespace {

// Both documents carry correct check digits, so a case that wants a refusal has to spoil them or
// pair them with the wrong person type.
const char* const kCpf = "529.982.247-25";
const char* const kCnpj = "11.222.333/0001-81";

// A row that passes every rule: a credit of 100 on a title of 100 with nothing else launched.
EntradaModalidade base(int banco, const char* forma = "01")
{
    // Fields not set here keep the struct's own defaults, so a case that depends on another field
    // must assign it after the call.
    EntradaModalidade e;
    e.Banco = banco;
    e.Forma = forma;
    // The payee's bank equals the paying bank by default. That lets bank 399 pass with form "30"
    // untouched, and makes the same row fail with form "03", which demands different banks.
    e.BancoFornecedor = banco;
    e.AgenciaFornecedor = "1234";
    e.ContaFornecedor = "56789";
    e.RazaoSocialFavorecido = "FAVORECIDO";
    e.TipoPessoaFavorecido = "F";
    // Must agree with the person type "F" above; a case that changes one usually has to change the
    // other.
    e.CnpjCpfFavorecido = kCpf;
    e.TipoConta = "1";
    // Equal to the net, open and updated values set next, so the row sits exactly on the value
    // limit and one cent more would exceed it.
    e.Valor = 100;
    e.ValorLiquidoTitulo = e.ValorTitulo = e.ValorAbertoTitulo = e.ValorAtualizadoTitulo = 100;
    // Switches the document check on. With it off, even the document "123" passes, as a case below
    // shows.
    e.ValidarCnpjCpf = true;
    return e;
}

// The mandatory-field texts differ by bank as well as by form: 237 also asks for the account type,
// which 341 does not. Swapping the two constants would hide that difference.
const std::string kObrigatorios237_45 =
    "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45.\r\n"
    "Favor Verificar!";
const std::string kObrigatorios341_45 =
    "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!";
const std::string kObrigatorios237_47 = "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para "
                                        "a modalidade 47.\r\nFavor Verificar!";
const std::string kObrigatorios341_47 =
    "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!";
const std::string kEmail = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
const std::string kChaveCpf = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
// Shared by the value limit table, where it is expected together with the focus on the value edit.
const std::string kLimite = "O valor a pagar não pode ser maior que o valor do título!";
const std::string kBoleto =
    "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!";
const std::string kMesmoBanco = "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco";
const std::string kOutroBanco =
    "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes";
const std::string kUnibanco =
    "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.";
const std::string kCodigoBarras = "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.";
const std::string kVencimento = "Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.";
const std::string kPagamento = "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.";

// Starts from base, so the account type "1" stays filled; bank 237 needs it for PIX. It fills both
// the key and the QR code, which lets one row serve form "45" and form "47", each case emptying
// the field it is about.
EntradaModalidade pix(int banco, const char* forma)
{
    EntradaModalidade e = base(banco, forma);
    // A key type with no format rule exercised here: the key below has neither an "@" nor 11 or 14
    // characters, and still passes.
    e.TipoChave = "04";
    e.ChavePix = "b3f1c2d4-chave";
    e.PixQrCode = "00020126QR";
    e.FinalidadeDoc = "20";
    // A PIX row has to pass without any payee account, so bank, agency and account are all
    // emptied.
    e.BancoFornecedor.reset();
    e.AgenciaFornecedor = e.ContaFornecedor = "";
    return e;
}

// The refusal's message; empty when there is none.
std::string textoDaRecusa(const std::optional<zepta::Recusa>& r) { return r ? r->Mensagem : std::string(); }

} // namespace

TEST(TituloPagarModalidadeRegras, RefusalsPerBankAsATable)
{
    // One row of the table: a label for failure output, a builder for the input, the expected
    // message (empty means accepted) and the expected dialog type.
    struct Caso {
        const char* nome;
        // A builder rather than a ready row, so that each case changes its own fresh copy and no
        // change leaks into the next.
        std::function<EntradaModalidade()> entrada;
        std::string mensagem;
        // Defaults to Error, so the warnings must name their type. For accepted rows the value is
        // never compared.
        platform::ui::MsgDlgType tipo = platform::ui::MsgDlgType::Error;
    };
    using E = EntradaModalidade;
    const Caso casos[] = {
        {"crédito passa", [] { return base(1); }, ""},
        // PIX of Bradesco and Itaú.
        {"237 pix passa", [] { return pix(237, "45"); }, ""},
        {"237 tipo sem chave",
         [] {
             E e = pix(237, "45");
             // The key type stays marked, and this gets the message about the key alone. Emptying
             // the type instead, as a later case does, gives the general mandatory-field message.
             e.ChavePix = "";
             return e;
         },
         "O tipo de chave está marcado, necessário informar a chave pix.", platform::ui::MsgDlgType::Warning},
        {"237 e-mail sem @",
         [] {
             E e = pix(237, "45");
             e.TipoChave = "02";
             e.ChavePix = "fulano.com";
             return e;
         },
         kEmail},
        {"341 e-mail sem @",
         [] {
             E e = pix(341, "45");
             e.TipoChave = "02";
             e.ChavePix = "fulano.com";
             return e;
         },
         kEmail},
        {"341 e-mail com @",
         [] {
             E e = pix(341, "45");
             e.TipoChave = "02";
             e.ChavePix = "a@b.com";
             return e;
         },
         ""},
        {"237 chave cpf 12",
         [] {
             E e = pix(237, "45");
             e.TipoChave = "03";
             // Twelve digits, one more than a CPF and two short of a CNPJ; the next case drops the
             // last digit and passes.
             e.ChavePix = "529982247251";
             return e;
         },
         kChaveCpf},
        {"237 chave cpf 11",
         [] {
             E e = pix(237, "45");
             e.TipoChave = "03";
             e.ChavePix = "52998224725";
             return e;
         },
         ""},
        {"341 chave cnpj 14",
         [] {
             E e = pix(341, "45");
             e.TipoChave = "03";
             // Sixteen characters as typed but 14 without the outer blanks. It passes, so the
             // length is taken from the trimmed key.
             e.ChavePix = " 11222333000181 ";
             return e;
         },
         ""},
        {"341 chave cnpj 13",
         [] {
             E e = pix(341, "45");
             e.TipoChave = "03";
             e.ChavePix = "1122233300018";
             return e;
         },
         kChaveCpf},
        {"237 45 sem tipo de conta",
         [] {
             E e = pix(237, "45");
             e.TipoConta = "";
             return e;
         },
         kObrigatorios237_45, platform::ui::MsgDlgType::Warning},
        {"341 45 sem tipo de conta passa",
         [] {
             E e = pix(341, "45");
             // The same change that bank 237 refuses in the previous case; here it must pass.
             e.TipoConta = "";
             return e;
         },
         ""},
        {"341 45 sem serviço",
         [] {
             E e = pix(341, "45");
             // This field is what the messages call "Tipo de serviço".
             e.FinalidadeDoc = "";
             return e;
         },
         kObrigatorios341_45, platform::ui::MsgDlgType::Warning},
        {"237 45 sem tipo de chave",
         [] {
             E e = pix(237, "45");
             e.TipoChave = "";
             return e;
         },
         kObrigatorios237_45, platform::ui::MsgDlgType::Warning},
        {"237 47 sem qr",
         [] {
             E e = pix(237, "47");
             e.PixQrCode = "";
             return e;
         },
         kObrigatorios237_47, platform::ui::MsgDlgType::Warning},
        {"341 47 sem qr",
         [] {
             E e = pix(341, "47");
             // A single blank counts as empty, as it does for the QR code of the other bank when
             // nothing is there at all.
             e.PixQrCode = " ";
             return e;
         },
         kObrigatorios341_47, platform::ui::MsgDlgType::Warning},
        {"341 47 passa", [] { return pix(341, "47"); }, ""},
        // Payee documents.
        {"cpf inválido",
         [] {
             E e = base(237);
             // The last check digit is 4 where the number requires 5, so only the arithmetic can
             // catch it; length and punctuation are right.
             e.CnpjCpfFavorecido = "529.982.247-24";
             return e;
         },
         "CPF do Favorecido inválido !"},
        {"cnpj válido",
         [] {
             E e = base(237);
             e.TipoPessoaFavorecido = "J";
             e.CnpjCpfFavorecido = kCnpj;
             return e;
         },
         ""},
        {"cnpj alfanumérico",
         [] {
             E e = base(341);
             e.TipoPessoaFavorecido = "J";
             // Letters count as their character code less 48, so A is 17 and E is 21. The first
             // weighted sum is 459, which leaves 8 modulo 11 and gives the digit 3; the second is
             // 424, which leaves 6 and gives 5.
             e.CnpjCpfFavorecido = "12.ABC.345/01DE-35";
             return e;
         },
         ""},
        {"cnpj alfanumérico errado",
         [] {
             E e = base(341);
             e.TipoPessoaFavorecido = "J";
             e.CnpjCpfFavorecido = "12.ABC.345/01DE-36";
             return e;
         },
         "CNPJ do Favorecido inválido !"},
        {"cpf como cnpj",
         [] {
             E e = base(1);
             // The document is still the valid CPF from base. The refusal speaks of a CNPJ, so the
             // person type picks the check, not the length of the number.
             e.TipoPessoaFavorecido = "J";
             return e;
         },
         "CNPJ do Favorecido inválido !"},
        {"nome sem documento",
         [] {
             E e = base(1);
             // A named payee with a blank document is refused; the next case blanks the name too,
             // and then there is nothing to check.
             e.CnpjCpfFavorecido = " ";
             return e;
         },
         "CPF do Favorecido inválido !"},
        {"favorecido em branco passa",
         [] {
             E e = base(1);
             e.CnpjCpfFavorecido = " ";
             e.RazaoSocialFavorecido = " ";
             return e;
         },
         ""},
        {"sem validar_cnpj_cpf",
         [] {
             E e = base(1);
             e.CnpjCpfFavorecido = "123";
             e.ValidarCnpjCpf = false;
             return e;
         },
         ""},
        {"1 forma 17 não valida",
         [] {
             // From here on the cases pin down which bank and form pairs skip the document check.
             // Each uses a document that could not pass, so acceptance proves that the check did
             // not run.
             E e = base(1, "17");
             e.CnpjCpfFavorecido = "123";
             return e;
         },
         ""},
        {"1 forma 19 valida",
         [] {
             E e = base(1, "19");
             e.CnpjCpfFavorecido = "123";
             return e;
         },
         "CPF do Favorecido inválido !"},
        {"399 tributo não valida",
         [] {
             E e = base(399);
             // Bank 399 keeps form "01" here; it is this service code that turns the document
             // check off.
             e.FinalidadeDoc = "22";
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         ""},
        {"409 forma 06 não valida",
         [] {
             E e = base(409, "06");
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         ""},
        {"341 forma 22 não valida",
         [] {
             E e = base(341, "22");
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         ""},
        {"275 forma 25 não valida",
         [] {
             E e = base(275, "25");
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         ""},
        {"33 não valida",
         [] {
             E e = base(33);
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         ""},
        {"756 valida",
         [] {
             E e = base(756);
             e.CnpjCpfFavorecido = "1";
             return e;
         },
         "CPF do Favorecido inválido !"},
        // Boleto value.
        {"boleto igual ao aberto",
         [] {
             E e = base(1, "31");
             // The title's face value of 120 differs from the slip's 100 and does not matter: the
             // slip is compared with the open and the updated values.
             e.ValorTitulo = 120;
             e.ValorDocumento = 100;
             return e;
         },
         ""},
        {"boleto igual ao atualizado",
         [] {
             E e = base(1, "31");
             e.ValorAbertoTitulo = 90;
             // The open value of 90 does not match, but the updated one does, because 100.004 is
             // 100.00 at cents. One match of the two is enough.
             e.ValorAtualizadoTitulo = 100.004;
             e.ValorDocumento = 100;
             return e;
         },
         ""},
        {"boleto diferente",
         [] {
             E e = base(1, "31");
             // One cent below both values is already a mismatch, so there is no tolerance beyond
             // the rounding.
             e.ValorDocumento = 99.99;
             return e;
         },
         kBoleto, platform::ui::MsgDlgType::Warning},
        {"boleto do Santander não confere",
         [] {
             E e = base(1, "31");
             // With the payee at bank 33 the comparison is skipped: a slip of 5 against a title of
             // 100 passes.
             e.BancoFornecedor = 33;
             e.ValorDocumento = 5;
             return e;
         },
         ""},
        // Accounts and banks.
        {"conta com hífen num boleto de outro banco do Bradesco",
         [] {
             E e = base(1, "31");
             e.BancoFornecedor = 237;
             // The message quotes the account exactly as typed, hyphen included.
             e.ContaFornecedor = "5678-9";
             return e;
         },
         "Atenção! A Conta Corrente informada(5678-9) possui caracteres especiais. Verifique o cadastro de Entidades!",
         platform::ui::MsgDlgType::Warning},
        {"conta com ponto num boleto de outro banco do Bradesco",
         [] {
             E e = base(1, "31");
             e.BancoFornecedor = 237;
             e.ContaFornecedor = "5.678";
             return e;
         },
         "Atenção! A Conta Corrente informada(5.678) possui caracteres especiais. Verifique o cadastro de Entidades!",
         platform::ui::MsgDlgType::Warning},
        // Only that pair is checked: another form or bank, or the agency, is not refused here.
        {"conta com hífen num crédito",
         [] {
             E e = base(1);
             e.ContaFornecedor = "5678-9";
             return e;
         },
         ""},
        {"agência com ponto",
         [] {
             E e = base(237);
             e.AgenciaFornecedor = "1.234";
             return e;
         },
         ""},
        {"conta com dígito X",
         [] {
             E e = base(341);
             e.ContaFornecedor = "102030X";
             return e;
         },
         ""},
        {"sem banco",
         [] {
             E e = base(1);
             // The bank is optional in the input, and an absent one is refused with its own
             // message, which ends in a blank.
             e.Banco.reset();
             return e;
         },
         "É necessário informar o Banco! "},
        {"399 mesmo banco",
         [] {
             E e = base(399, "01");
             e.BancoFornecedor = 1;
             return e;
         },
         kMesmoBanco, platform::ui::MsgDlgType::Warning},
        {"399 mesmo banco passa", [] { return base(399, "30"); }, ""},
        {"399 bancos diferentes", [] { return base(399, "03"); }, kOutroBanco, platform::ui::MsgDlgType::Warning},
        {"399 bancos diferentes passa",
         [] {
             E e = base(399, "31");
             e.BancoFornecedor = 237;
             return e;
         },
         ""},
        {"409 favorecido no 001",
         [] {
             E e = base(409, "02");
             e.BancoFornecedor = 1;
             return e;
         },
         kUnibanco, platform::ui::MsgDlgType::Warning},
        {"409 favorecido no 409", [] { return base(409, "03"); }, ""},
        {"237 cnab 240 sem código",
         [] {
             E e = base(237, "11");
             // This case and the two after it fill one more field each time, which fixes the order
             // of the checks: bar code first, then due date, then payment date.
             e.LeiautePagFor = "CNAB 240";
             return e;
         },
         kCodigoBarras},
        {"237 cnab 240 sem vencimento",
         [] {
             E e = base(237, "11");
             e.LeiautePagFor = "CNAB 240";
             e.CodigoBarraBoleto = "8";
             return e;
         },
         kVencimento},
        {"237 cnab 240 sem pagamento",
         [] {
             E e = base(237, "11");
             e.LeiautePagFor = "CNAB 240";
             e.CodigoBarraBoleto = "8";
             // The rules receive a flag that the date is filled, not the date itself.
             e.DataVencimentoBoleto = true;
             return e;
         },
         kPagamento},
        {"237 outro leiaute não exige", [] { return base(237, "11"); }, ""},
        {"756 forma 11 sem código", [] { return base(756, "11"); }, kCodigoBarras},
    };
    for (const Caso& c : casos) {
        const ResultadoModalidade r = RegrasAntesGravarModalidade(c.entrada());
        // An accepted row gives an empty text, so this one comparison catches both a missing
        // refusal and an unexpected one.
        EXPECT_EQ(textoDaRecusa(r.Recusa), c.mensagem) << c.nome;
        if (r.Recusa) {
            EXPECT_EQ(r.Recusa->Tipo, c.tipo) << c.nome;
            // These refusals leave Caixa unset, while the bank 41 refusals tested at the end set
            // it along with a title.
            EXPECT_FALSE(r.Recusa->Caixa) << c.nome;
        }
    }
}

TEST(TituloPagarModalidadeRegras, ValueLimitUsesAnEditedRowsOldValueOnce)
{
    struct Caso {
        const char* nome;
        // The sum launched by the other rows, the value being saved, and the title's net value
        // that limits them.
        double outros, valor, liquido;
        bool editando = false;
        double antigo = 0;
        bool rejeitada = false, paga = false;
        // Has no default, so every row must spell out all the flags before it, in order: editing,
        // old value, rejected, paid, refused.
        bool recusa;
    };
    // The sum tested is others plus new value, less the old value when the edited row is still
    // inside the others. For "editada igual" that is 100 - 40 + 40 = 100, which fits; for
    // "rejeitada editada acima" it is 60 + 45 = 105, which would wrongly pass as 65 if the old 40
    // were taken off.
    const Caso casos[] = {
        {"nova no limite", 60, 40, 100, false, 0, false, false, false},
        {"nova acima", 60, 40.01, 100, false, 0, false, false, true},
        // The others' total holds the edited row's old 40: the new 40 replaces it.
        {"editada igual", 100, 40, 100, true, 40, false, false, false},
        {"editada acima", 100, 40.01, 100, true, 40, false, false, true},
        // A rejected row is not in the others' total: its old value is not taken off again.
        {"rejeitada editada", 60, 40, 100, true, 40, true, false, false},
        {"rejeitada editada acima", 60, 45, 100, true, 40, true, false, true},
        // A paid row counts in the total and in the paid sum: it is already out of the others.
        {"paga editada", 60, 40, 100, true, 40, false, true, false},
        {"paga editada acima", 60, 41, 100, true, 40, false, true, true},
        // At cents with halves to even: 100.005 is 100.00 and 100.015 is 100.02.
        {"meio centavo par", 0, 100.005, 100, false, 0, false, false, false},
        {"meio centavo ímpar", 0, 100.015, 100.01, false, 0, false, false, true},
        {"líquido em meio centavo", 0, 100.02, 100.025, false, 0, false, false, false},
    };
    for (const Caso& c : casos) {
        // Bank 1 with form "01" meets none of the other refusals, so whatever is refused here
        // comes from the limit.
        EntradaModalidade e = base(1);
        e.Outros = c.outros;
        e.Valor = c.valor;
        e.ValorLiquidoTitulo = c.liquido;
        e.Editando = c.editando;
        e.ValorAntigo = c.antigo;
        e.AntigaRejeitada = c.rejeitada;
        e.AntigaPaga = c.paga;
        const ResultadoModalidade r = RegrasAntesGravarModalidade(e);
        EXPECT_EQ(textoDaRecusa(r.Recusa), c.recusa ? kLimite : "") << c.nome;
        if (c.recusa) {
            EXPECT_EQ(r.Recusa->Tipo, platform::ui::MsgDlgType::Warning);
            // The name of the value edit on the screen, where the user is sent to correct the
            // amount.
            EXPECT_EQ(r.Recusa->Foco, "dbeValor");
        }
    }
    // A half goes to the even cent: 2.675 rises to 2.68 because 7 is odd, while 2.665 falls to
    // 2.66. As a double, 2.675 lies slightly below the half, so rounding its raw binary value
    // would give 2.67.
    EXPECT_DOUBLE_EQ(ArredondaCentavos(2, 2.675), 2.68);
    EXPECT_DOUBLE_EQ(ArredondaCentavos(2, 2.665), 2.66);
}

TEST(TituloPagarModalidadeRegras, ChangesTheRulesMake)
{
    EntradaModalidade e = pix(237, "45");
    ResultadoModalidade r = RegrasAntesGravarModalidade(e);
    // The "1" inherited from base comes back padded to two digits, the width a PIX row of bank 237
    // stores.
    EXPECT_EQ(r.TipoConta, "01");
    e.TipoConta = "2";
    EXPECT_EQ(RegrasAntesGravarModalidade(e).TipoConta, "02");
    e = pix(341, "47");
    e.TipoConta = "01";
    // An empty result means "leave the field alone", not "clear it". Bank 341 and plain credits
    // ask for no change.
    EXPECT_FALSE(RegrasAntesGravarModalidade(e).TipoConta);
    EXPECT_FALSE(RegrasAntesGravarModalidade(base(1)).TipoConta);

    // Bradesco boleto of another bank: the digits recomputed from agency and account.
    e = base(1, "31");
    e.BancoFornecedor = 237;
    r = RegrasAntesGravarModalidade(e);
    // Agency 1234 weighted 2, 3, 4, 5 from the right gives 8 + 9 + 8 + 5 = 30, which leaves 8
    // modulo 11, and 11 - 8 = 3. Account 56789 gives 130 with weights 2 to 6, which leaves 9,
    // hence the digit 2.
    EXPECT_EQ(r.DigitoAgencia, "3");
    EXPECT_EQ(r.DigitoConta, "2");

    // Santander outside its bar-code forms drops the bar code; Sicoob fills the boleto bank
    // and, outside form 16, clears the tax fields; Bradesco CNAB 240 fills its bank.
    EXPECT_TRUE(RegrasAntesGravarModalidade(base(33, "01")).LimpaCodigoBarra);
    EXPECT_FALSE(RegrasAntesGravarModalidade(base(33, "31")).LimpaCodigoBarra);
    r = RegrasAntesGravarModalidade(base(756, "01"));
    EXPECT_EQ(r.CodigoBanco, 756);
    EXPECT_TRUE(r.LimpaTributo);
    e = base(756, "16");
    // A bank already filled in is kept: no replacement is returned, unlike the row above, where
    // the field was empty and 756 came back.
    e.CodigoBanco = 1;
    r = RegrasAntesGravarModalidade(e);
    EXPECT_FALSE(r.CodigoBanco);
    EXPECT_FALSE(r.LimpaTributo);
    e = base(237, "01");
    e.LeiautePagFor = "CNAB 240";
    EXPECT_EQ(RegrasAntesGravarModalidade(e).CodigoBanco, 237);
    // The same row under another layout name gets no bank, so the fill depends on the layout and
    // not just on bank 237.
    e.LeiautePagFor = "CNAB 400";
    EXPECT_FALSE(RegrasAntesGravarModalidade(e).CodigoBanco);
}

TEST(TituloPagarModalidadeRegras, BanrisulSaveRefusals)
{
    const std::string somentePix =
        "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"";
    const std::string tipoPix = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                                "\"Tipo PIX\" prenchido! Por favor verifique";
    const std::string chavePix = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                                 "\"CHAVE PIX\" prenchido! Por favor verifique";
    // Pairs a form and a clearing code with a key type and key; an empty recusa means the row may
    // be saved.
    struct Caso {
        const char* forma;
        const char* compensacao;
        const char* tipoChave;
        const char* chave;
        std::string recusa;
    };
    // Clearing code "009" is accepted with form "45" alone, while "018" leaves form "01" free.
    // Within form "45" the key type is asked for before the key.
    const Caso casos[] = {
        {"01", "009", "", "", somentePix},
        {"4", "009", "", "", somentePix}, // a code is one code, not a part of
                                          // "45"
        {"", "009", "", "", somentePix},
        {"01", "018", "", "", ""},
        {"45", "009", "", "", tipoPix},
        {"45", "009", "04", " ", chavePix},
        {"45", "009", "05", "", ""}, // bank data need no key
        {"45", "009", "01", "51999990000", ""},
    };
    for (const Caso& c : casos) {
        // The document and account fields from base stay valid, but this function is called on its
        // own, without the general rules running first.
        EntradaModalidade e = base(41, c.forma);
        e.CodigoCompensacao = c.compensacao;
        e.TipoChave = c.tipoChave;
        e.ChavePix = c.chave;
        const std::optional<zepta::Recusa> r = RecusaGravaBanrisul(e);
        EXPECT_EQ(textoDaRecusa(r), c.recusa) << c.forma << "/" << c.tipoChave;
        if (r) {
            EXPECT_TRUE(r->Caixa);
            EXPECT_EQ(r->Titulo, ".:: Opção Não Disponível ::.");
            EXPECT_EQ(r->Tipo, platform::ui::MsgDlgType::Information);
        }
    }
    // The combination refused for bank 41 passes for bank 237, so the rule is tied to the paying
    // bank.
    EntradaModalidade e = base(237, "01");
    e.CodigoCompensacao = "009";
    EXPECT_FALSE(RecusaGravaBanrisul(e));
}
