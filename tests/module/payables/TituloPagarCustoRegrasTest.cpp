// The cost distribution's rules as tables: the check that the rows add up, who may change them,
// the minimum term a commitment asks, the lock of an invoice title's rows and a new row's amount.
#include "module/payables/titles/TituloPagarCustoRegras.h"

#include <gtest/gtest.h>

namespace zepta::payables {
namespace {

using platform::ui::MsgDlgType;

// VerificaRateio returns an optional refusal: empty when the rows are accepted, filled with text
// and icon when their total misses the title's value. Inputs left out keep their defaults. Edit
// mode is on by default, since the view-only case passes with figures that are refused elsewhere
// in this test.
TEST(TituloPagarCustoRegras, RateioRecusadoAteFecharComOValor)
{
    // One cent short is the smallest gap the check has to see: 999.99 against 1000.00 is refused,
    // while a remainder below a cent is not.
    const auto recusa = VerificaRateio({.ValorTitulo = 1000, .EspecieObrigaRateio = true, .TotalCustos = 999.99});
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem,
              "O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !");
    EXPECT_EQ(recusa->Tipo, MsgDlgType::Error);
    EXPECT_FALSE(VerificaRateio({.ValorTitulo = 1000, .EspecieObrigaRateio = true, .TotalCustos = 600.0 + 400.0}));
    // Sums that differ below a cent compare equal (the stored sum of binary fractions).
    EXPECT_FALSE(VerificaRateio({.ValorTitulo = 0.3, .EspecieObrigaRateio = true, .TotalCustos = 0.1 + 0.2}));
    // Never checked: a species without the flag, a title of value 0, the view-only mode.
    EXPECT_FALSE(VerificaRateio({.ValorTitulo = 1000, .EspecieObrigaRateio = false, .TotalCustos = 0}));
    EXPECT_FALSE(VerificaRateio({.ValorTitulo = 0, .EspecieObrigaRateio = true, .TotalCustos = 10}));
    EXPECT_FALSE(
        VerificaRateio({.ModoEdicao = false, .ValorTitulo = 1000, .EspecieObrigaRateio = true, .TotalCustos = 0}));
    // No rows at all against a value.
    const auto semLinhas = VerificaRateio({.ValorTitulo = 1000, .EspecieObrigaRateio = true});
    ASSERT_TRUE(semLinhas);
    // TotalCustos was left out and prints as 0,00, so a title without rows is refused as a total
    // of zero.
    EXPECT_NE(semLinhas->Mensagem.find("( 0,00 )"), std::string::npos);
}

// Without PermiteExcluirDistribFin the short refusal comes, for adding and altering too, whatever
// the field's name suggests. With it, the longer text about approved titles comes when
// AlterarDistribuicao is off, AprovacaoPagamento is on, SituacaoAprovacao is V or A and Origem is
// D or M, in the pairs listed here. Acao supplies the verb of the text: adicionar, alterar or
// excluir.
TEST(TituloPagarCustoRegras, PermissaoDeAlterarDistribuicao)
{
    using A = AcaoDistribuicao;
    struct Caso {
        EntradaPermissaoDistribuicao e;
        const char* mensagem; // nullptr: allowed
    };
    // The four allowed rows at the end take the refused input with V and D and turn one condition
    // round at a time: Origem P, SituacaoAprovacao N, AlterarDistribuicao true, AprovacaoPagamento
    // false. Dropping one of these conditions from the rule makes its row fail.
    const Caso casos[] = {
        {{.Acao = A::Adicionar}, "Usuário não possui permissão para adicionar a Distribuição Financeira !"},
        {{.Acao = A::Alterar, .PermiteExcluirDistribFin = false},
         "Usuário não possui permissão para alterar a Distribuição Financeira !"},
        {{.Acao = A::Excluir, .PermiteExcluirDistribFin = true}, nullptr},
        {{.Acao = A::Excluir,
          .PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = false,
          .AprovacaoPagamento = true,
          .SituacaoAprovacao = "V",
          .Origem = "D"},
         "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
        {{.Acao = A::Adicionar,
          .PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = false,
          .AprovacaoPagamento = true,
          .SituacaoAprovacao = "A",
          .Origem = "M"},
         "Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
        // A forecast, a pending title, the flag set or the workflow off are allowed.
        {{.PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = false,
          .AprovacaoPagamento = true,
          .SituacaoAprovacao = "V",
          .Origem = "P"},
         nullptr},
        {{.PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = false,
          .AprovacaoPagamento = true,
          .SituacaoAprovacao = "N",
          .Origem = "D"},
         nullptr},
        {{.PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = true,
          .AprovacaoPagamento = true,
          .SituacaoAprovacao = "V",
          .Origem = "D"},
         nullptr},
        {{.PermiteExcluirDistribFin = true,
          .AlterarDistribuicao = false,
          .AprovacaoPagamento = false,
          .SituacaoAprovacao = "V",
          .Origem = "D"},
         nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = PermiteAlterarDistribuicao(c.e);
        if (c.mensagem == nullptr) {
            // The streamed text is evaluated only when the expectation fails, and then r holds a
            // refusal; when it passes, the empty optional is not read.
            EXPECT_FALSE(r) << r->Mensagem;
        } else {
            ASSERT_TRUE(r) << c.mensagem;
            EXPECT_EQ(r->Mensagem, c.mensagem);
            EXPECT_EQ(r->Tipo, MsgDlgType::Information);
        }
    }
}

// LimitePrazoCusto takes the commitment's minimum if one is given, otherwise 0 for a settled
// title, otherwise the local's minimum. PrazoCustoPedeLiberacao asks for a release when DiasEntre
// is below that limit: 5 days against 10 need one, 5 against 3 do not, and 10 against 10 pass
// because equal is enough. Settled with a commitment minimum of 7, 5 days still need it.
TEST(TituloPagarCustoRegras, PrazoMinimoDoEmpenhoPrevalece)
{
    struct Caso {
        const char* nome;
        // DiasMinimoEmpenho left out and DiasMinimoEmpenho 0 are different inputs: with a local
        // minimum of 10, the first gives a limit of 10 and the second a limit of 0.
        EntradaPrazoCusto e;
        int limite;
        bool liberacao;
    };
    const Caso casos[] = {
        {"commitment 3 days wins over the local's 10",
         {.DiasMinimoLocal = 10, .DiasEntre = 5, .DiasMinimoEmpenho = 3},
         3,
         false},
        {"no commitment parameter: the local's 10", {.DiasMinimoLocal = 10, .DiasEntre = 5}, 10, true},
        {"commitment parameter 0 lifts the term",
         {.DiasMinimoLocal = 10, .DiasEntre = 5, .DiasMinimoEmpenho = 0},
         0,
         false},
        {"settled: only the commitment's", {.DiasMinimoLocal = 10, .DiasEntre = 5, .Liquidado = true}, 0, false},
        {"settled with a commitment parameter",
         {.DiasMinimoLocal = 10, .DiasEntre = 5, .DiasMinimoEmpenho = 7, .Liquidado = true},
         7,
         true},
        {"long enough", {.DiasMinimoLocal = 10, .DiasEntre = 10}, 10, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(LimitePrazoCusto(c.e), c.limite) << c.nome;
        EXPECT_EQ(PrazoCustoPedeLiberacao(c.e), c.liberacao) << c.nome;
    }
    EXPECT_EQ(RecusaPrazoCusto(10).Mensagem, "O prazo de vencimento deve ser maior que 10 dias!");
}

// VerificaCustoDaNota refuses when the invoice governs the rows and either flag is true; with both
// false it passes. CustosDaNota answers the first half alone. The base input is refused, and each
// later copy changes one field that frees the rows.
TEST(TituloPagarCustoRegras, LinhasDeTituloDeNotaSoMudamValor)
{
    // The dates are plain day numbers. DataEntrada equals DataSistemaCustoNE, so the refusal shows
    // that an invoice entered on the configured date itself is already bound; day 99 is free.
    const EntradaNotaCusto nota {
        .TemNota = true, .OrigemTitulo = "M", .OrigemNota = "M", .DataSistemaCustoNE = 100, .DataEntrada = 100};
    EXPECT_TRUE(VerificaCustoDaNota(nota, true, false));
    EXPECT_TRUE(VerificaCustoDaNota(nota, false, true));
    EXPECT_FALSE(VerificaCustoDaNota(nota, false, false)); // only the value changed
    EXPECT_EQ(VerificaCustoDaNota(nota, true, false)->Mensagem, RecusaCustoDaNota().Mensagem);
    // Entered before the configured date, no configured date, another origin: free.
    auto antes = nota;
    antes.DataEntrada = 99;
    EXPECT_FALSE(VerificaCustoDaNota(antes, true, true));
    auto semData = nota;
    // An absent date frees the rows even with both flags true. Read as day 0 it would do the
    // opposite, because entry day 100 lies after it.
    semData.DataSistemaCustoNE.reset();
    EXPECT_FALSE(VerificaCustoDaNota(semData, true, true));
    auto outraOrigem = nota;
    outraOrigem.OrigemNota = "F";
    EXPECT_FALSE(VerificaCustoDaNota(outraOrigem, true, true));
    auto semNota = nota;
    semNota.TemNota = false;
    EXPECT_FALSE(CustosDaNota(semNota));
}

// The arguments are whether rows exist, what is still missing and the title's value. With rows,
// the missing 400 is proposed; without rows, the missing figure of 0 is ignored and the whole 1000
// is used. Both functions follow this, so the notice after a delete names the amount that the next
// new row proposes.
TEST(TituloPagarCustoRegras, NovaLinhaPropoeOQueFaltaEAvisoAposExcluir)
{
    EXPECT_DOUBLE_EQ(ValorNovoCusto(true, 400, 1000), 400);
    EXPECT_DOUBLE_EQ(ValorNovoCusto(false, 0, 1000), 1000);
    const auto falta = AvisoAposExcluirCusto(true, 400, 1000);
    ASSERT_TRUE(falta);
    EXPECT_EQ(falta->Mensagem, "Atenção! Faltam 400,00 a serem distribuídos na apuração dos custos!!!");
    EXPECT_EQ(AvisoAposExcluirCusto(false, 0, 1000)->Mensagem,
              "Atenção! Faltam 1.000,00 a serem distribuídos na apuração dos custos!!!");
    // With rows and nothing missing there is no notice, whereas the same 0 without rows gives one
    // for 1.000,00.
    EXPECT_FALSE(AvisoAposExcluirCusto(true, 0, 1000));
}

// Every branch of the cost-row checks, each refusal with its text and icon, in their order.
TEST(TituloPagarCustoRegras, LinhaDeCustoPorRamo)
{
    // VerificaLinhaCusto returns one refusal, so when two conditions fail the earlier check
    // decides. GrupoDespesa false with PrazoRecusado 10 gives the group's text, and PrazoRecusado
    // 10 with NotaBloqueia gives this one. Reordering the checks changes what the user reads.
    const char* const prazo = "O prazo de vencimento deve ser maior que 10 dias!";
    // A default EntradaLinhaCusto passes, as the first row shows, so a row names just the fields
    // that differ. Under Unificado the account's user and object refusals need VariosObjetos.
    // MetodoC skips the user tests: ObjetoDoUsuario false then gets past the first object test and
    // is caught by the second, which has its own text. TemObjeto false skips both.
    const struct {
        const char* nome;
        EntradaLinhaCusto e;
        const char* mensagem; // nullptr: passes
        MsgDlgType tipo = MsgDlgType::Warning;
    } casos[] = {
        {"tudo certo", {}, nullptr},
        {"empenho do usuario", {.EmpenhoDoUsuario = false}, "Empenho Inexistente ou não permitido para o usuário!"},
        {"conta do usuario",
         {.Unificado = true, .VariosObjetos = true, .EmpenhoDoUsuario = false},
         "Conta Contábil Inexistente ou não permitida para o usuário!"},
        // In the unified chart an account with one object is not refused by the user tests.
        {"conta de um objeto", {.Unificado = true, .EmpenhoDoUsuario = false, .EmpenhoDoObjeto = false}, nullptr},
        {"metodo C pula o usuario", {.MetodoC = true, .EmpenhoDoUsuario = false}, nullptr},
        {"objeto do usuario",
         {.TemObjeto = true, .ObjetoDoUsuario = false},
         "Objeto Custo Inexistente ou não permitido para o usuário!"},
        {"objeto da conta do usuario",
         {.Unificado = true, .TemObjeto = true, .VariosObjetos = true, .ObjetoDoUsuario = false},
         "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no "
         "Plano de Contas Unificado, aba Objeto Custo!"},
        // Without the user tests, the second object test still refuses.
        {"metodo C segundo teste do objeto",
         {.MetodoC = true, .TemObjeto = true, .ObjetoDoUsuario = false},
         "Objeto Custo não cadastrado ou não permitido para o usuário!"},
        {"sem objeto nao se testa", {.TemObjeto = false, .ObjetoDoUsuario = false}, nullptr},
        {"empenho do objeto",
         {.EmpenhoDoObjeto = false},
         "Empenho não cadastrado ou não permitido para o objeto de custo!"},
        {"conta do objeto",
         {.Unificado = true, .VariosObjetos = true, .EmpenhoDoObjeto = false},
         "Conta Contábil não cadastrada ou não permitida para o objeto de custo!"},
        {"grupo",
         {.GrupoDespesa = false},
         "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
         MsgDlgType::Error},
        {"prazo", {.PrazoRecusado = 10}, prazo, MsgDlgType::Information},
        {"objeto fora da conta",
         {.Unificado = true, .ContaTemObjetos = true, .ObjetoDaConta = false},
         "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
         MsgDlgType::Error},
        {"conta sem objetos aceita qualquer objeto", {.Unificado = true, .ObjetoDaConta = false}, nullptr},
        {"conta invisivel",
         {.Unificado = true, .ContaVisivel = false},
         "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de "
         "Plano de Contas! ",
         MsgDlgType::Error},
        {"fora do plano unificado a conta nao conta", {.ObjetoDaConta = false, .ContaVisivel = false}, nullptr},
        {"nota",
         {.NotaBloqueia = true},
         "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de "
         "Entrada, é necessário ajustar a Distribuição Financeira da Nota!",
         MsgDlgType::Error},
        // The order: the user's commitment before the group, the group before the term, the term
        // before the invoice lock.
        {"ordem usuario antes do grupo",
         {.EmpenhoDoUsuario = false, .GrupoDespesa = false},
         "Empenho Inexistente ou não permitido para o usuário!"},
        {"ordem grupo antes do prazo",
         {.GrupoDespesa = false, .PrazoRecusado = 10},
         "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
         MsgDlgType::Error},
        {"ordem prazo antes da nota", {.PrazoRecusado = 10, .NotaBloqueia = true}, prazo, MsgDlgType::Information},
    };
    for (const auto& c : casos) {
        const auto r = VerificaLinhaCusto(c.e);
        if (c.mensagem == nullptr) {
            EXPECT_FALSE(r) << c.nome << ": " << r->Mensagem;
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->Mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
    }
}

// TextosTotaisCusto formats the distributed and the missing amount. With rows, 600 and 400 are
// printed as given; without rows, the missing 0 is replaced by the title's value, so 1234.5 comes
// out as 1.234,50.
TEST(TituloPagarCustoRegras, TotaisEValorMudadoEmCentavos)
{
    // The tab and the dialog show the same texts; without rows the whole value is to distribute.
    EXPECT_EQ(TextosTotaisCusto(true, 600, 400, 1000), (TotaisCusto {"600,00", "400,00"}));
    EXPECT_EQ(TextosTotaisCusto(false, 0, 0, 1234.5), (TotaisCusto {"0,00", "1.234,50"}));
    // The title's value compared at cents: a binary remainder is no change; no stored value is one.
    EXPECT_FALSE(ValorDoTituloMudou(0.1 + 0.2, 0.3));
    EXPECT_TRUE(ValorDoTituloMudou(1000, 1000.01));
    // An absent stored value is not read as 0: against 0 it counts as a change, where a stored 0
    // would not.
    EXPECT_TRUE(ValorDoTituloMudou(std::nullopt, 0));
}

// A refusal carries in Foco the control it concerns: DBEdit3 for the commitment, DBEdit2 for the
// cost object. In the two Encontrado checks the first argument is the search result, and true
// gives no refusal; the second picks the wording, the accounting account when true and the
// commitment when false.
TEST(TituloPagarCustoRegras, DialogoRecusaEmpenhoVazioEDestinoNaoEncontrado)
{
    // Blanks count as empty: three spaces get the same refusal as no text.
    for (const char* vazio : {"", "   "}) {
        const auto r = VerificaEmpenhoPreenchido(vazio);
        ASSERT_TRUE(r);
        EXPECT_EQ(
            *r,
            (Recusa {.Mensagem = "Cadastre um empenho válido!", .Tipo = MsgDlgType::Information, .Foco = "DBEdit3"}));
    }
    EXPECT_FALSE(VerificaEmpenhoPreenchido("3102"));
    EXPECT_FALSE(VerificaObjetoEncontrado(true, false));
    EXPECT_FALSE(VerificaEmpenhoEncontrado(true, true));
    const auto objeto = VerificaObjetoEncontrado(false, true);
    ASSERT_TRUE(objeto);
    EXPECT_EQ(objeto->Foco, "DBEdit2");
    EXPECT_NE(objeto->Mensagem.find("pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!"),
              std::string::npos);
    EXPECT_NE(
        VerificaObjetoEncontrado(false, false)->Mensagem.find("a este empenho! Verifique no cadastro de empenho!"),
        std::string::npos);
    const auto empenho = VerificaEmpenhoEncontrado(false, false);
    ASSERT_TRUE(empenho);
    EXPECT_EQ(empenho->Tipo, MsgDlgType::Warning);
    EXPECT_EQ(empenho->Foco, "DBEdit3");
    EXPECT_EQ(empenho->Mensagem,
              "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
              "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
    EXPECT_EQ(VerificaEmpenhoEncontrado(false, true)->Mensagem,
              "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível "
              "para o módulo financeiro! Verifique o cadastro de Conta Contábil!");
}

} // namespace
} // namespace zepta::payables
