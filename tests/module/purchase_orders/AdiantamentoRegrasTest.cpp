// The advance rules as tables: the save rules in their order, the delete guard, the buttons by
// situation, the supplier checks with their focus, the payee document by person type and its mask.
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zepta::purchase_orders;

namespace {

// A payee that passes the bank, branch, account and name checks. The cases below start from it and
// spoil as little as they need, so a refusal can be traced to the changed field.
const DadosFavorecido kCompleto {
    .Favorecido = "JOAO", .Banco = 1, .BancoExiste = true, .Agencia = "0012", .Conta = "998"};

// The payee is taken by value, so the change touches a copy and kCompleto stays as it is for the
// next case. A plain function pointer accepts only lambdas without captures. Calls can be nested
// to spoil two fields at once, as the unknown bank with an empty name does below.
DadosFavorecido com(DadosFavorecido f, void (*muda)(DadosFavorecido&))
{
    muda(f);
    return f;
}

// Turns "no refusal" into an empty text, so an accepted case is written in the tables as "" and
// compared like the refused ones.
std::string mensagem(const std::optional<zepta::Recusa>& r) { return r ? r->Mensagem : ""; }

TEST(AdiantamentoRegras, SaveRulesRefuseInTheirOrder)
{
    const DadosFavorecido semAgencia = com(kCompleto, [](DadosFavorecido& f) { f.Agencia = ""; });
    // Without a bank both fields change together: there is no number, so there is no bank row
    // either. The unknown bank below keeps number 1 and clears only the flag, which is a number
    // typed with nothing registered behind it.
    const DadosFavorecido semBanco = com(kCompleto, [](DadosFavorecido& f) {
        f.Banco.reset();
        f.BancoExiste = false;
    });
    const DadosFavorecido bancoDesconhecido = com(kCompleto, [](DadosFavorecido& f) { f.BancoExiste = false; });
    const std::string icms = "Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam preenchidos "
                             "corretamente! ";
    // The rows with two faults at once fix the precedence. The settlement wins over the ICMS payee
    // check, ICMS wins over the account, the account wins over the branch, and the bank wins over
    // the name. Moving a rule in RegraGravaAdiantamento changes which text those rows get, while
    // the single-fault rows would still pass.
    struct Caso {
        EntradaGravaAdiantamento e;
        std::string texto;
    } casos[] = {
        {{.Tipo = "COMPRA", .Favorecido = kCompleto}, ""},
        {{.AcertoComAdiantamento = true, .Tipo = "ICMS COMPRA", .Favorecido = semAgencia},
         "ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para incluir ou modificar "
         "Adiantamento(s)! "},
        // ICMS of the purchase with an empty branch: the ICMS message, not the branch one.
        {{.Tipo = "ICMS COMPRA", .Favorecido = semAgencia}, icms},
        {{.Tipo = "ICMS COMPRA", .Favorecido = semBanco}, icms},
        {{.Tipo = "FRETE", .Favorecido = semAgencia}, "ATENÇÃO: Agência do Favorecido não informada! "},
        {{.Tipo = "ICMS COMPRA",
          .Favorecido = semAgencia,
          .PlanoContasUnificado = true,
          .TemEmpenho = true,
          .ContaContabilValida = false},
         icms},
        {{.Tipo = "COMPRA",
          .Favorecido = semAgencia,
          .PlanoContasUnificado = true,
          .TemEmpenho = true,
          .ContaContabilValida = false},
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
         "configurá-la no cadastro de Plano de Contas! "},
        // Without the unified chart the account is not asked.
        {{.Tipo = "COMPRA", .Favorecido = kCompleto, .TemEmpenho = true, .ContaContabilValida = false}, ""},
        {{.Tipo = "COMPRA", .Favorecido = bancoDesconhecido}, "ATENÇÃO: Banco Inexistente ou não informado! "},
        {{.Tipo = "COMPRA", .Favorecido = com(bancoDesconhecido, [](DadosFavorecido& f) { f.Favorecido = ""; })},
         "ATENÇÃO: Banco Inexistente ou não informado! "},
        {{.Tipo = "TAXA", .Favorecido = com(kCompleto, [](DadosFavorecido& f) { f.Favorecido = "  "; })},
         "ATENÇÃO: Nome do Favorecido não informado! "},
        {{.Tipo = "GTA", .Favorecido = com(kCompleto, [](DadosFavorecido& f) { f.Conta = ""; })},
         "ATENÇÃO: Conta Corrente do Favorecido não informada! "},
        {{.Tipo = "COMPRA", .Favorecido = kCompleto, .TipoPessoa = "J", .Documento = "12.345.678/0001-95"}, ""},
        {{.Tipo = "COMPRA", .Favorecido = kCompleto, .TipoPessoa = "J", .Documento = "529.982.247-25"},
         "ATENÇÃO: CNPJ do Favorecido inválido! "},
        {{.Tipo = "COMPRA", .Favorecido = kCompleto, .TipoPessoa = "F", .Documento = "529.982.247-25"}, ""},
    };
    // Several rows share the same type, so the expected text is printed too to tell which row
    // failed.
    for (const Caso& c : casos)
        EXPECT_EQ(mensagem(RegraGravaAdiantamento(c.e)), c.texto) << c.e.Tipo << " " << c.texto;
    // Both rows use the payee without a branch, yet ICMS COMPRA is refused as an error and FRETE
    // as a warning. The indexes 2 and 4 count rows of the table above, so new rows belong after
    // them, or these numbers must move too.
    EXPECT_EQ(RegraGravaAdiantamento(casos[2].e)->Tipo, platform::ui::MsgDlgType::Error);
    EXPECT_EQ(RegraGravaAdiantamento(casos[4].e)->Tipo, platform::ui::MsgDlgType::Warning);
}

TEST(AdiantamentoRegras, DocumentByPersonTypeNumericAndAlphanumericCnpj)
{
    // The accepted and refused numbers mostly differ in the last check digit alone, which isolates
    // that digit. For 12ABC34501DE a letter counts as its ASCII code less 48: the first weighted
    // sum is 459, remainder 8 by 11, giving 11 - 8 = 3; the second is 424, remainder 6, giving 5,
    // hence 35. The CPF of eleven ones satisfies the same kind of arithmetic, so it needs a
    // refusal of its own for repeated digits.
    struct Caso {
        const char *tipo, *documento;
        bool aceito;
    } casos[] = {
        {"J", "", true},
        {"J", "  .   .   /    -  ", true}, // only the mask's marks: no document
        {"J", "12.345.678/0001-95", true},
        {"J", "12345678000195", true},
        {"J", "12.345.678/0001-96", false},
        {"J", "12.ABC.345/01DE-35", true}, // alphanumeric CNPJ
        {"J", "12.ABC.345/01DE-36", false},
        {"J", "529.982.247-25", false}, // a CPF where a company is said
        {"F", "529.982.247-25", true},
        {"F", "529.982.247-26", false},
        {"F", "111.111.111-11", false},
        {"F", "12.345.678/0001-95", false},
    };
    // The rule returns a refusal or nothing, so acceptance is the absence of a value.
    for (const Caso& c : casos)
        EXPECT_EQ(!RegraDocumentoFavorecido(c.tipo, c.documento).has_value(), c.aceito) << c.tipo << " " << c.documento;
}

TEST(AdiantamentoRegras, DeleteGuardSaysWhy)
{
    // With the defaults there is neither a title nor a settlement, and the advance may be deleted.
    EXPECT_FALSE(RegraExcluiAdiantamento({}));
    // A title key whose row is gone no longer blocks.
    EXPECT_FALSE(RegraExcluiAdiantamento({.Titulo = 1200, .TituloExiste = false}));
    // The refusal is kept in a variable because its text and its Caixa flag are both checked. The
    // ASSERT ends the test before an empty optional could be read.
    const auto baixado = RegraExcluiAdiantamento({.Titulo = 1200, .TituloExiste = true, .TituloBaixado = true});
    ASSERT_TRUE(baixado);
    EXPECT_EQ(baixado->Mensagem,
              "Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
              "Baixado(Liquidado).\rTitulo a Pagar Chave: 1200");
    EXPECT_TRUE(baixado->Caixa);
    // The same kind of link without TituloBaixado still blocks, but with the text for an open
    // title. The key is part of both texts.
    EXPECT_EQ(mensagem(RegraExcluiAdiantamento({.Titulo = 1201, .TituloExiste = true})),
              "Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar em aberto.\rTitulo "
              "a Pagar Chave: 1201");
    EXPECT_EQ(mensagem(RegraExcluiAdiantamento({.AcertoComAdiantamento = true})),
              "ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para excluir "
              "Adiantamento(s)! ");
}

TEST(AdiantamentoRegras, ButtonsBySituationAndApproval)
{
    // The approval flag changes the result only for kAprovada, which is locked with it and
    // editable without it. A pending order is editable and a received one locked whichever way the
    // flag stands.
    struct Caso {
        const char* situacao;
        bool aprovacao, editavel;
    } casos[] = {
        {kPendente, false, true}, {kPendente, true, true},    {kFechada, true, true},
        {kAprovada, true, false}, {kAprovada, false, true},   {kRecebida, false, false},
        {kRecebida, true, false}, {kCancelada, false, false}, {kCalculada, true, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AdiantamentosEditaveis(c.situacao, c.aprovacao), c.editavel) << c.situacao << c.aprovacao;
}

TEST(AdiantamentoRegras, SupplierChecksNameTheEditThatTakesTheFocus)
{
    // An accepted payee has neither text nor focus. Here the missing bank is told by the empty
    // number alone, since BancoExiste stays true in that row, and the texts are worded differently
    // from those of the save rules.
    struct Caso {
        DadosFavorecido f;
        const char *texto, *foco;
    } casos[] = {
        {kCompleto, "", ""},
        {com(kCompleto, [](DadosFavorecido& f) { f.Favorecido = " "; }), "Atenção! Nome do Favorecido não informado!",
         "DBEdit2"},
        {com(kCompleto, [](DadosFavorecido& f) { f.Banco.reset(); }), "Atenção! Banco do Favorecido não informado!",
         "DBEdit3"},
        {com(kCompleto, [](DadosFavorecido& f) { f.Agencia = ""; }), "Atenção! Agência do Favorecido não informado!",
         "DBEdit4"},
        {com(kCompleto, [](DadosFavorecido& f) { f.Conta = ""; }),
         "Atenção! Conta Corrente do Favorecido não informado!", "DBEdit5"},
    };
    for (const Caso& c : casos) {
        const auto r = RegraAtualizaFornecedor(c.f);
        EXPECT_EQ(mensagem(r), c.texto);
        EXPECT_EQ(r ? r->Foco : "", c.foco);
    }
}

TEST(AdiantamentoRegras, CnpjMaskOpensTheFirstTwelvePlacesToLetters)
{
    // Of the fourteen places the first twelve change, 9 to a and 0 to A, which keeps optional
    // places optional and required ones required. The last two stay numeric because they are check
    // digits. The leading > turns typed letters into capitals, and the part after the first
    // semicolon is carried over.
    EXPECT_EQ(MascaraDocumento("J", "99.999.999/9999-99;1;_", ""), ">aa.aaa.aaa/aaaa-99;1;_");
    EXPECT_EQ(MascaraDocumento("J", "00.000.000/0000-00;1;_", ""), ">AA.AAA.AAA/AAAA-00;1;_");
    // An empty configured mask falls back to the built-in one, already opened to letters.
    EXPECT_EQ(MascaraDocumento("J", "", ""), ">AA.AAA.AAA/AAAA-00;1;_");
    // A person of type F gets the third argument unchanged and the company mask is ignored; with
    // both empty, the next line expects the built-in CPF mask.
    EXPECT_EQ(MascaraDocumento("F", "00.000.000/0000-00;1;_", "000.000.000-00;1;_"), "000.000.000-00;1;_");
    EXPECT_EQ(MascaraDocumento("F", "", ""), "000.000.000-00;1;_");
}

} // namespace
