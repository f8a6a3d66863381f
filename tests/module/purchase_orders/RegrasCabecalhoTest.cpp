// The header's save rules as pure checks: which refusal, in which order, with which box and
// control to focus, from literal inputs.
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"
#include "platform/sys/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zepta::purchase_orders;
using zepta::Recusa;
namespace sys = platform::sys;
namespace ui = platform::ui;

namespace {

// The first words of the refusal expected (none: the rule passes), its focus and box.
struct Esperado {
    const char* inicio = nullptr;
    const char* foco = "";
    bool caixa = false;
    ui::MsgDlgType tipo = ui::MsgDlgType::Warning;
};

void confere(const std::optional<Recusa>& r, const Esperado& e, const std::string& caso)
{
    if (e.inicio == nullptr) {
        EXPECT_FALSE(r.has_value()) << caso << ": " << (r ? r->Mensagem : "");
        return;
    }
    ASSERT_TRUE(r.has_value()) << caso;
    EXPECT_EQ(r->Mensagem.rfind(e.inicio, 0), 0u) << caso << ": " << r->Mensagem;
    EXPECT_EQ(r->Foco, e.foco) << caso;
    EXPECT_EQ(r->Caixa, e.caixa) << caso;
    EXPECT_EQ(r->Tipo, e.tipo) << caso;
}

const EntradaPartesOrdem kPartesValidas {.Edita = true, .CodigoPecuarista = "10", .Propriedade = "7"};

} // namespace

TEST(RegrasCabecalho, PartiesRefuseInTheirOrderAndOnlyOnAChangeWhereTheRuleSaysSo)
{
    using R = EntradaPartesOrdem::Recebimento;
    struct Caso {
        const char* nome;
        EntradaPartesOrdem e;
        Esperado esperado;
    };
    const Caso casos[] = {
        {"valid", kPartesValidas, {}},
        {"closed schedule, no change",
         {.Edita = true, .EscalaFechada = true, .CodigoPecuarista = "10", .Propriedade = "7"},
         {}},
        {"closed schedule, seller changed",
         {.Edita = true, .MudouPecuarista = true, .EscalaFechada = true, .SituacaoMudou = true},
         {"ATENÇÃO! Operação não Permitida!. Escala de Abate"}},
        {"closed schedule, property changed",
         {.Edita = true, .MudouPropriedade = true, .EscalaFechada = true, .CodigoPecuarista = "10", .Propriedade = "7"},
         {"ATENÇÃO! Operação não Permitida!. Escala de Abate"}},
        {"situation changed meanwhile, before the missing seller",
         {.Edita = true, .SituacaoMudou = true},
         {"ATENÇÃO! Operação Cancelada, a situação"}},
        {"situation is not compared on insert",
         {.SituacaoMudou = true, .CodigoPecuarista = "10", .Propriedade = "7"},
         {}},
        {"no seller, before no property", {.Edita = true}, {"ATENÇÃO! É necessário informar o Pecuarista!", "DBEdit2"}},
        {"no property", {.CodigoPecuarista = "10"}, {"ATENÇÃO! É necessário informar a Propriedade Rural!", "DBEdit3"}},
        {"principal receipt of the same seller, seller changed",
         {.Edita = true,
          .MudouPecuarista = true,
          .CodigoPecuarista = "10",
          .Propriedade = "7",
          .PrimeiroRecebimento = R {.Principal = true, .CodigoProprietario = "10"}},
         {.inicio = "Já existe Recebimento para essa Ordem de Compra !", .caixa = true}},
        {"principal receipt, nothing changed",
         {.Edita = true,
          .CodigoPecuarista = "10",
          .Propriedade = "7",
          .PrimeiroRecebimento = R {.Principal = true, .CodigoProprietario = "10"}},
         {}},
        {"receipt of another owner",
         {.Edita = true,
          .MudouPropriedade = true,
          .CodigoPecuarista = "10",
          .Propriedade = "7",
          .PrimeiroRecebimento = R {.Principal = true, .CodigoProprietario = "11"}},
         {}},
        {"receipt not flagged",
         {.Edita = true,
          .MudouPropriedade = true,
          .CodigoPecuarista = "10",
          .Propriedade = "7",
          .PrimeiroRecebimento = R {.Principal = false, .CodigoProprietario = "10"}},
         {}},
    };
    for (const Caso& c : casos)
        confere(RecusaPartesOrdem(c.e), c.esperado, c.nome);
}

TEST(RegrasCabecalho, TheTaxpayerLookupRefusesAnInactiveRegistrationAndNoAnswer)
{
    confere(RecusaCnpjPecuarista(1), {"ATENÇÃO! O CNPJ do Pecuarista não está ativo.", "DBEdit2"}, "inactive");
    confere(RecusaCnpjPecuarista(-1), {"ATENÇÃO! Não foi possível verificar o status do CNPJ."}, "no answer");
    confere(RecusaCnpjPecuarista(0), {}, "active");
}

TEST(RegrasCabecalho, StateRefusesBilledValidityBlocksAndTheDateWindowInThatOrder)
{
    const sys::DateTime dia = sys::encodeDate(2026, 12, 10);
    const BloqueioPropriedade bloqueada {.Tipo = "B", .SituacaoAprovacao = "P", .Motivo = "Embargo"};
    const BloqueioPropriedade liberada {.Tipo = "B", .SituacaoAprovacao = "A", .Motivo = "Embargo"};
    const BloqueioPropriedade desbloqueio {.Tipo = "D", .SituacaoAprovacao = "P", .Motivo = "Ok"};
    struct Caso {
        const char* nome;
        EntradaEstadoOrdem e;
        Esperado esperado;
    };
    const Caso casos[] = {
        {"nothing checked", {.DataAbate = dia}, {}},
        {"billed, before the validity",
         {.Faturada = true, .ConfereValidade = true, .DataAbate = dia},
         {"Operação não Permitida!\r\nOrdem de Compra Faturada!"}},
        {"validity missing",
         {.ConfereValidade = true, .DataAbate = dia},
         {"Operação não Permitida!\r\nA Data do Abate"}},
        {"slaughter after the validity",
         {.ConfereValidade = true, .Validade = dia - 1, .DataAbate = dia},
         {"Operação não Permitida!\r\nA Data do Abate"}},
        {"slaughter on the validity day", {.ConfereValidade = true, .Validade = dia, .DataAbate = dia}, {}},
        {"validity not checked", {.Validade = dia - 1, .DataAbate = dia}, {}},
        {"negotiation's property blocked",
         {.DataAbate = dia, .BloqueioNegociacao = bloqueada, .BloqueioRecebimento = liberada},
         {.inicio = "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo", .caixa = true}},
        {"receipt's property blocked",
         {.DataAbate = dia, .BloqueioNegociacao = liberada, .BloqueioRecebimento = bloqueada},
         {.inicio = "Atenção! Propriedade Rural Bloqueada!", .caixa = true}},
        {"released block and unblock rows pass",
         {.DataAbate = dia, .BloqueioNegociacao = liberada, .BloqueioRecebimento = desbloqueio},
         {}},
        {"inside the window", {.DataAbate = dia + 0.75, .ConfereJanela = true, .Inicio = dia - 3, .Fim = dia}, {}},
        {"after the window",
         {.DataAbate = dia + 1, .ConfereJanela = true, .Inicio = dia - 3, .Fim = dia},
         {"A Data do Abate deve estar entre: 07/12/2026 A 10/12/2026", "WimbelDBDateTimeEdit2"}},
        {"before the window",
         {.DataAbate = dia - 4, .ConfereJanela = true, .Inicio = dia - 3, .Fim = dia},
         {"A Data do Abate deve estar entre:", "WimbelDBDateTimeEdit2"}},
        {"a window without its ends refuses",
         {.DataAbate = dia, .ConfereJanela = true},
         {"A Data do Abate deve estar entre:  A ", "WimbelDBDateTimeEdit2"}},
        {"window not checked", {.DataAbate = dia + 30, .Inicio = dia - 3, .Fim = dia}, {}},
    };
    for (const Caso& c : casos)
        confere(RecusaEstadoOrdem(c.e), c.esperado, c.nome);
}

TEST(RegrasCabecalho, RegistrationsRefuseInTheirOrder)
{
    const EntradaCadastrosOrdem ok {
        .TemCar = true, .TemComprador = true, .Empresa = 1, .TemProcedencia = true, .TemDestino = true};
    struct Caso {
        const char* nome;
        EntradaCadastrosOrdem e;
        Esperado esperado;
    };
    const Caso casos[] = {
        {"complete", ok, {}},
        {"no rural registry, asked, before the buyer",
         {.ExigeCar = true, .ExigeComprador = true, .Empresa = 1},
         {"Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Cadastro"}},
        {"no rural registry, not asked", {.ExigeCar = false, .TemComprador = true, .Empresa = 1}, {}},
        {"no buyer, asked",
         {.ExigeComprador = true, .Empresa = 1},
         {"Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Comprador"}},
        {"no purchase-order parameters",
         {.Empresa = 3, .TemParametroOrdemCompra = false, .TemParametros = false},
         {"Não existe parametros de Ordem de Compra de Gado configurado para a empresa 3."}},
        {"no purchase parameters",
         {.Empresa = 3, .TemParametros = false},
         {"Não existe parametros de Compra de Gado configurado para a empresa 3."}},
        {"third-party slaughter without stock",
         {.Empresa = 1, .TerceiroSemAlmoxarifado = true, .CodigoPecuarista = "10", .NomePecuarista = "Fulano"},
         {"É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista 10 - Fulano",
          "DBEdit2"}},
        {"traced without origin, before the EU",
         {.Empresa = 1, .Rastreabilidade = true, .HabilitadoUE = true},
         {"Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\"", "DBEdt_Procedencia"}},
        {"EU seller without destination",
         {.Empresa = 1, .HabilitadoUE = true, .TemProcedencia = true},
         {"A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação", "DBEdt_Procedencia"}},
        {"inactive adviser, before the seller",
         {.Empresa = 1, .AssessorInativo = true, .PecuaristaInativo = true},
         {.inicio = "Atenção! Esse Assessor Pecuário encontra-se inativado", .tipo = ui::MsgDlgType::Error}},
        {"inactive seller",
         {.Empresa = 1, .PecuaristaInativo = true},
         {.inicio = "Atenção! Esse Pecuarista encontra-se inativado", .tipo = ui::MsgDlgType::Error}},
    };
    for (const Caso& c : casos)
        confere(RecusaCadastrosOrdem(c.e), c.esperado, c.nome);
}

TEST(RegrasCabecalho, ThePriceTableAndTheReceiptsProperty)
{
    confere(RecusaTabelaPreco(true, false, "10/12/2026"),
            {.inicio = "Atenção! Não existe tabela de Preço vigente na data 10/12/2026. Por favor verifique!",
             .tipo = ui::MsgDlgType::Error},
            "new order without table");
    confere(RecusaTabelaPreco(true, true, "10/12/2026"), {}, "new order with table");
    confere(RecusaTabelaPreco(false, false, "10/12/2026"), {}, "an edit keeps its table");
    confere(RecusaPropriedadeRecebimento(std::string("7"), "7"),
            {.inicio = "Atenção! A Propriedade Rural do Recebimento não pode ser igual", .tipo = ui::MsgDlgType::Error},
            "same property");
    confere(RecusaPropriedadeRecebimento(std::string("8"), "7"), {}, "another property");
    confere(RecusaPropriedadeRecebimento(std::nullopt, "7"), {}, "no receipt property");
}
