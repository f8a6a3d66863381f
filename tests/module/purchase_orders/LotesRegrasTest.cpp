// The rules of the slaughter lots and lot prices as tables: the row's values, the save's
// refusals, the columns of the price-edit mode, the lot buttons and the release checks.
#include "module/purchase_orders/lots/U_OrdemCompraLotesRegras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace zepta::purchase_orders;
using zepta::Recusa;
namespace ui = platform::ui;

TEST(LotesRegras, CalculatedUnitValueTakesTheDiscountAndTheBonusAtCents)
{
    struct Caso {
        const char* nome;
        double original, desconto;
        const char* tipo;
        double bonus, esperado;
    } casos[] = {
        {"2 % typing discount, no bonus", 250.00, 2, "V", 0, 245.00},
        {"bonus as a value", 250.00, 0, "V", 3.5, 253.50},
        {"bonus as a percentage of the negotiated value", 250.00, 0, "P", 2, 255.00},
        {"discount and bonus at cents, ties to even", 100.25, 2, "P", 1, 100.25 - 2.00 + 1.00},
        {"nothing negotiated", 0, 2, "P", 5, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_NEAR(UnitarioCalculado(c.original, c.desconto, c.tipo, c.bonus), c.esperado, 1e-9);
    }
}

TEST(LotesRegras, NetWeightOfALiveRowIsTheSameWhileEditingAndOnSave)
{
    struct Caso {
        const char* nome;
        PesoVivo p;
        std::optional<double> esperado;
    } casos[] = {
        {"500 kg, 10 % applied, 50 % yield, 5 kg", {500, 10, 0, 50, 5}, 220},
        {"500 kg, 10 % applied, full yield, 5 kg", {500, 10, 0, 100, 5}, 445},
        {"the typing's 3 % when none is applied", {500, 0, 3, 100, 0}, 485},
        {"the applied discount wins over the typing's", {500, 10, 3, 100, 0}, 450},
        {"no discount at all", {480, 0, 0, 100, 0}, 480},
        {"an empty yield gives no weight", {500, 10, 0, std::nullopt, 5}, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<double> peso = PesoLiquidoVivo(c.p);
        ASSERT_EQ(peso.has_value(), c.esperado.has_value());
        if (peso) {
            EXPECT_NEAR(*peso, *c.esperado, 1e-9);
        }
    }
}

TEST(LotesRegras, TotalAndFunruralOfARow)
{
    EXPECT_DOUBLE_EQ(TotalLotePreco(450, 300.00, true), 9000.00);
    EXPECT_DOUBLE_EQ(TotalLotePreco(450, 20.00, false), 9000.00);
    EXPECT_DOUBLE_EQ(TotalLotePreco(0.5, 0.05, false), 0.02); // 0.025: the tie goes to even
    EXPECT_DOUBLE_EQ(TotalLotePreco(1.5, 0.05, false), 0.08); // 0.075

    struct Caso {
        const char* nome;
        FunruralLinha f;
        double esperado;
    } casos[] = {
        {"no rate on the order: 2.3 %", {0, true, false, 10000, 0}, 230.00},
        {"the order's rate", {1.5, true, false, 10000, 0}, 150.00},
        {"not typed on the order: the row keeps its own", {1.5, false, false, 10000, 12.34}, 12.34},
        {"free of Funrural: the row keeps its own", {1.5, true, true, 10000, 7}, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_NEAR(DescontoFunrural(c.f), c.esperado, 1e-9);
    }
}

TEST(LotesRegras, SaveOfALotPriceRefusesAReleasedLotAndTooManySettledHeads)
{
    const Recusa liberado {kLoteLiberado, ui::MsgDlgType::Error};
    const Recusa maior {kQuantidadeMaior, ui::MsgDlgType::Warning};
    struct Caso {
        const char* nome;
        GravaLotePreco g;
        std::optional<Recusa> esperado;
    } casos[] = {
        {"released lot", {.LoteLiberado = true, .Alterada = true}, liberado},
        {"released lot, even unchanged", {.LoteLiberado = true}, liberado},
        {"settled heads reach the lot's heads",
         {.Alterada = true,
          .QuantidadeAcerto = 12,
          .AcertadasNoLote = 30,
          .QuantidadeAnterior = 10,
          .QuantidadeInicial = 32},
         std::nullopt},
        {"one head more",
         {.Alterada = true,
          .QuantidadeAcerto = 13,
          .AcertadasNoLote = 30,
          .QuantidadeAnterior = 10,
          .QuantidadeInicial = 32},
         maior},
        {"one head more under the price-table control passes",
         {.Alterada = true,
          .ValidarCotaOC = 2,
          .QuantidadeAcerto = 13,
          .AcertadasNoLote = 30,
          .QuantidadeAnterior = 10,
          .QuantidadeInicial = 32},
         std::nullopt},
        {"an unchanged row is not checked",
         {.QuantidadeAcerto = 13, .AcertadasNoLote = 30, .QuantidadeAnterior = 10, .QuantidadeInicial = 32},
         std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RegraGravaLotePreco(c.g), c.esperado);
    }
    EXPECT_TRUE(ItensAguardamLiberacao({1, true, "G", 250.01, 250.00, false}));
    EXPECT_TRUE(ItensAguardamLiberacao({1, false, "F", 251, 250, false}));
    EXPECT_FALSE(ItensAguardamLiberacao({1, true, "G", 251, 250, true})) << "a liberated price keeps the items";
    EXPECT_FALSE(ItensAguardamLiberacao({1, false, "G", 251, 250, false}));
    EXPECT_FALSE(ItensAguardamLiberacao({1, true, "G", 250, 250, false}));
    EXPECT_FALSE(ItensAguardamLiberacao({2, true, "F", 251, 250, false}));
    EXPECT_TRUE(PedeJustificativa(true, true, true));
    EXPECT_FALSE(PedeJustificativa(false, true, true));
    EXPECT_FALSE(PedeJustificativa(true, false, true));
}

TEST(LotesRegras, PriceEditModeColumns)
{
    const ColunasPreco vivo {.LinhaVivo = true};
    const ColunasPreco vivoCondenado {.LinhaVivo = true, .Condenacao = true};
    const ColunasPreco morto {.PesoMorto = true, .PermiteAlterarPrecos = true};
    struct Caso {
        const char* nome;
        ColunasPreco c;
        const char* editaveis; // the fields editable, in CamposRegraPreco's order
    } casos[] = {
        {"live row of a live order", vivo,
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA "
         "VALOR_UNITARIO "
         "CLASSIFICACAO TIPIFICACAO DESCRICAO QUANTIDADE PESO"},
        {"live condemnation row: species, unit value, Funrural and the gross weight", vivoCondenado,
         "VALOR_DESCONTO_FUNRURAL ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA VALOR_UNITARIO PESO"},
        {"live condemnation row, the line weighs received items",
         {.LinhaVivo = true, .Condenacao = true, .PesagemItemRecebimento = 1},
         "VALOR_DESCONTO_FUNRURAL ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA VALOR_UNITARIO"},
        {"carcass order with the right", morto,
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA "
         "VALOR_UNITARIO"},
        {"carcass order without the right",
         {.PesoMorto = true},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA"},
        {"discount control closes the discount and the carcass unit value",
         {.PesoMorto = true, .ControleDesconto = true, .PermiteAlterarPrecos = true},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA"},
        {"released carcass lot on a move",
         {.PesoMorto = true, .LoteLiberado = true},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO"},
        {"released carcass lot at the start",
         {.PesoMorto = true, .LoteLiberado = true, .Inicio = true},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA"},
        {"quota without releases closes a live unit value",
         {.LinhaVivo = true, .ValidarCotaOC = 1, .PesagemItemRecebimento = 1},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA CLASSIFICACAO "
         "TIPIFICACAO DESCRICAO"},
        {"the start opens the heads whatever the line weighs",
         {.LinhaVivo = true, .ValidarCotaOC = 2, .PesagemItemRecebimento = 1, .Inicio = true},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA CLASSIFICACAO "
         "TIPIFICACAO DESCRICAO QUANTIDADE"},
        {"carcass row of a live order",
         {.LinhaVivo = false},
         "QUANTIDADE_ACERTO VALOR_DESCONTO_FUNRURAL DESCONTO EFETUADO ID_ESPECIE_GADO_NOTA ESPECIE_PAUTA "
         "VALOR_UNITARIO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string editaveis;
        for (const std::string& campo : CamposRegraPreco()) {
            const EstadoColuna e = ColunaPrecoEditavel(campo, c.c);
            EXPECT_EQ(e.Editavel, e.Focavel) << campo;
            if (e.Editavel)
                editaveis += (editaveis.empty() ? "" : " ") + campo;
        }
        EXPECT_EQ(editaveis, c.editaveis);
    }
    // segmented live settlements: typing, heads and gross weight closed but still focusable
    const ColunasPreco segmentado {.LinhaVivo = true, .SegmentarAcertoVivo = true};
    for (const char* campo : {"TIPIFICACAO", "QUANTIDADE", "PESO"})
        EXPECT_EQ(ColunaPrecoEditavel(campo, segmentado), (EstadoColuna {false, true})) << campo;
}

TEST(LotesRegras, ButtonsOfAFocusedLot)
{
    using B = std::optional<bool>;
    struct Caso {
        const char* nome;
        LoteFocado l;
        BotoesLote b;
    } casos[] = {
        {"no lot", {}, {.Reclassificacao = false}},
        {"a lot with a settlement",
         {.TemLote = true, .ExisteAcerto = true, .Encerrado = true, .Liberado = true},
         {.Romaneio = true, .Reclassificacao = false, .RelatorioAcerto = true}},
        {"a closed lot not released",
         {.TemLote = true, .Encerrado = true, .PesoMorto = true},
         {.AlteraPrecos = true,
          .Liberacao = true,
          .Libera = true,
          .Comissao = true,
          .Negociacao = true,
          .Pesagem = true,
          .Romaneio = true,
          .RelatorioAcerto = true}},
        {"a released lot: the button undoes",
         {.TemLote = true, .Encerrado = true, .PesoMorto = true, .Liberado = true},
         {.Liberacao = true,
          .Libera = false,
          .Negociacao = false,
          .Pesagem = true,
          .Romaneio = true,
          .RelatorioAcerto = true}},
        {"a released lot that billing has settled stays released",
         {.TemLote = true, .AcertoNaoCancelado = true, .Encerrado = true, .PesoMorto = true, .Liberado = true},
         {.Pesagem = true, .Romaneio = true, .RelatorioAcerto = true}},
        {"a settlement does not stop the release",
         {.TemLote = true, .AcertoNaoCancelado = true, .Encerrado = true, .PesoMorto = true},
         {.AlteraPrecos = true,
          .Liberacao = true,
          .Libera = true,
          .Comissao = true,
          .Negociacao = true,
          .Pesagem = true,
          .Romaneio = true,
          .RelatorioAcerto = true}},
        {"a carcass lot not closed",
         {.TemLote = true, .PesoMorto = true},
         {.Pesagem = true, .Romaneio = true, .RelatorioAcerto = true}},
        {"a live lot needs no closing",
         {.TemLote = true},
         {.AlteraPrecos = true,
          .Liberacao = true,
          .Libera = B(true),
          .Comissao = true,
          .Negociacao = true,
          .Pesagem = true,
          .Romaneio = true,
          .RelatorioAcerto = true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(EstadoBotoesLote(c.l), c.b);
    }
}

TEST(LotesRegras, ReleaseChecksInTheirOrder)
{
    EXPECT_EQ(RegraLiberacaoAntesDaConfirmacao({{"12 - ( NOVILLOS )", "14 - ( VACAS )"}, false})->Mensagem,
              "Atenção!\r\rExiste Curral não alocado para o Abate:\r12 - ( NOVILLOS )\r14 - ( VACAS )\r\rVerifique a "
              "Escala do Abate!");
    EXPECT_EQ(RegraLiberacaoAntesDaConfirmacao({{}, false})->Mensagem,
              "Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi encerrado no Abate.");
    EXPECT_EQ(RegraLiberacaoAntesDaConfirmacao({{}, true}), std::nullopt);
    // every refusal of the release is a box titled "Atenção" (the default title)
    const auto emCaixa = [](const std::optional<Recusa>& r) { return r && r->Caixa && r->Titulo.empty(); };
    EXPECT_TRUE(emCaixa(RegraLiberacaoAntesDaConfirmacao({{"12 - ( NOVILLOS )"}, true})));
    EXPECT_TRUE(emCaixa(RegraLiberacaoAntesDaConfirmacao({{}, false})));

    const LiberacaoDepois completo {
        .SituacaoLote = "A", .Precos = {{1, 1, "TF"}, {2, 2, "CON"}}, .Cabecas = {{"NOVILLOS", 20, 20}}};
    const auto com = [&](auto muda) {
        LiberacaoDepois l = completo;
        muda(l);
        const auto r = RegraLiberacaoDepoisDaConfirmacao(l);
        if (r) {
            EXPECT_TRUE(emCaixa(r)) << r->Mensagem;
        }
        return r ? r->Mensagem : std::string();
    };
    const std::string fim = "\rProcesso Interrompido";
    struct Caso {
        const char* nome;
        std::function<void(LiberacaoDepois&)> muda;
        std::string mensagem;
    } casos[] = {
        {"complete", [](LiberacaoDepois&) {}, ""},
        {"discount row missing under the discount control",
         [](LiberacaoDepois& l) {
             l.ControleDesconto = true;
             l.SemTabela = DescontoSemTabela {"NOVILLOS", "ATE 200", "TF", "NORMAL"};
             l.ValorUnNull = 1;
         },
         "Operação não permitida! Não existe negociação de desconto cadastrada para a \rEspécie: NOVILLOS\r"
         "Classificação: ATE 200\rTipificação: TF\rQualidade: NORMAL" +
             fim},
        {"discount row missing without the control",
         [](LiberacaoDepois& l) {
             l.SemTabela = DescontoSemTabela {"N", "C", "T", "Q"};
         },
         ""},
        {"unit value before the others",
         [](LiberacaoDepois& l) {
             l.ValorUnNull = 1;
             l.EspeciePautaNull = 1;
         },
         "Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero." + fim},
        {"note species only for a cancelled lot",
         [](LiberacaoDepois& l) {
             l.EspecieNotaNull = 1;
             l.SituacaoLote = "C";
         },
         "Existe Classificação sem Espécie Nota Preenchida." + fim},
        {"note species of an active lot", [](LiberacaoDepois& l) { l.EspecieNotaNull = 1; }, ""},
        {"price-table species", [](LiberacaoDepois& l) { l.EspeciePautaNull = 2; },
         "Existe Classificação sem Espécie Pauta Preenchida." + fim},
        {"discount", [](LiberacaoDepois& l) { l.DescontoNull = 1; },
         "Existe Classificação sem Desconto Preenchido." + fim},
        {"net weight", [](LiberacaoDepois& l) { l.PesoLiquidoNull = 1; },
         "Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero." + fim},
        {"price-table species other than the weighed one",
         [](LiberacaoDepois& l) {
             l.Precos.push_back({3, 2, ""});
         },
         "Existe Espécie Pauta diferente da Espécie Abatida." + fim},
        {"typing missing",
         [](LiberacaoDepois& l) {
             l.Precos.push_back({3, 3, ""});
         },
         "Tipificação das Pesagens não informada." + fim},
        {"21 carcass heads against 20 live",
         [](LiberacaoDepois& l) {
             l.Cabecas = {{"NOVILLOS", 20, 20}, {"VACAS", 20, 21}, {"TOROS", 1, 2}};
         },
         "Quantidades divergentes entre peso vivo e peso morto da Espécie VACAS." + fim},
        {"heads are not compared on a carcass order",
         [](LiberacaoDepois& l) {
             l.PesoMorto = true;
             l.Cabecas = {{"VACAS", 20, 21}};
         },
         ""},
        {"commission shown and empty",
         [](LiberacaoDepois& l) {
             l.ComissaoVisivel = true;
             l.ComissaoVazia = true;
         },
         "É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para Faturamento!" + fim},
        {"commission hidden", [](LiberacaoDepois& l) { l.ComissaoVazia = true; }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(com(c.muda), c.mensagem);
    }
}

TEST(LotesRegras, ValueTotalOfALotWithFunruralAndBonuses)
{
    // 450 kg and 225 kg at 300.00 the arroba: 9,000.00 + 4,500.00, Funrural at 2.3 % per row
    const std::vector<LinhaValorLote> linhas = {{1, 450, 300, 30}, {1, 225, 300, 15}};
    struct Caso {
        const char* nome;
        EntradaValorLote e;
        ValorLote esperado;
    } casos[] = {
        {"row discounts, no bonus programme", {linhas, true, 2.3}, {45, 13500, 310.50, 0, 0, 0, 13189.50}},
        {"the settlements' Funrural wins over the rows'",
         {linhas, true, 2.3, false, 250},
         {45, 13500, 250, 0, 0, 0, 13250}},
        {"a Funrural-free order", {linhas, true, 2.3, true}, {45, 13500, 0, 0, 0, 0, 13500}},
        {"the three bonuses over the value net of Funrural",
         {linhas, true, 2.3, false, 0, true, true, true, 2, 1.5, 0.5},
         {45, 13500, 310.50, 263.79, 197.84, 65.95, 13717.08}},
        {"no EU bonus for a lot not enabled for the EU",
         {linhas, true, 2.3, false, 0, true, true, false, 2, 1.5, 0.5},
         {45, 13500, 310.50, 263.79, 0, 65.95, 13519.24}},
        {"no bonus when the order stays out of the programme",
         {linhas, true, 2.3, false, 0, true, false, true, 2, 1.5, 0.5},
         {45, 13500, 310.50, 0, 0, 0, 13189.50}},
        {"no bonus when the company runs no programme",
         {linhas, true, 2.3, false, 0, false, true, true, 2, 1.5, 0.5},
         {45, 13500, 310.50, 0, 0, 0, 13189.50}},
        {"by the kilo", {{{1, 100, 20.5, 4}}, false, 0}, {4, 2050, 0, 0, 0, 0, 2050}},
        {"each invoice species rounded on its own",
         {{{1, 1, 0.005, 1}, {2, 1, 0.005, 1}}, false, 0},
         {2, 0.02, 0, 0, 0, 0, 0.02}},
        {"one species rounded once", {{{1, 1, 0.005, 1}, {1, 1, 0.005, 1}}, false, 0}, {2, 0.01, 0, 0, 0, 0, 0.01}},
        {"no prices", {{}, true, 2.3}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ValorLote v = CalculaValorLote(c.e);
        EXPECT_NEAR(v.TotalCabecas, c.esperado.TotalCabecas, 1e-9);
        EXPECT_NEAR(v.TotalGeral, c.esperado.TotalGeral, 1e-9);
        EXPECT_NEAR(v.ValorFunrural, c.esperado.ValorFunrural, 1e-9);
        EXPECT_NEAR(v.BonusFidelidade, c.esperado.BonusFidelidade, 1e-9);
        EXPECT_NEAR(v.BonusUE, c.esperado.BonusUE, 1e-9);
        EXPECT_NEAR(v.BonusQualidade, c.esperado.BonusQualidade, 1e-9);
        EXPECT_NEAR(v.ValorLiquido, c.esperado.ValorLiquido, 1e-9);
    }
}

TEST(LotesRegras, ToleranceTakesTheHeaviestWeighingsFirst)
{
    const std::vector<CarcacaPeso> carcacas = {{1, 240}, {2, 265.5}, {3, 251}, {4, 265.5}, {5, 230}};
    struct Caso {
        int quantidade;
        std::vector<double> ids;
    };
    const Caso casos[] = {
        {0, {}},
        {1, {2}},
        {3, {2, 4, 3}}, // equal weights keep their order
        {9, {2, 4, 3, 1, 5}}, // fewer weighings than the tolerance: all of them
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CarcacasDaTolerancia(carcacas, c.quantidade), c.ids) << c.quantidade;
    EXPECT_TRUE(CarcacasDaTolerancia({}, 3).empty());
}
