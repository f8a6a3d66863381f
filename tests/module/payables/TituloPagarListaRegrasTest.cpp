// The list screen's and the installments' rules from literal tables: operators per field, the
// search text's case, the status boxes, the grid colours, the edit lock, the number split, the
// due dates, the cost rows of an installment and the refusals before anything is written.
#include "module/payables/titles/TituloPagarListaRegras.h"
#include "module/payables/titles/TituloPagarParcelasRegras.h"

#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zepta::payables;
namespace sys = platform::sys;

TEST(ListaTitulosRegras, OperadoresPorCampoEOperadorSoDaLista)
{
    // The vector comparison pins the order as well as the content. The first entry is what the
    // screen selects when the field changes, so "=" has to stay first.
    const std::vector<std::string> comparacoes = {"=", "<", "<=", ">", ">=", "<>"};
    for (int campo : {1, 6, 7, 8, 9})
        EXPECT_EQ(OperadoresDoCampo(campo), comparacoes) << campo;
    // Together the two loops cover fields 0 to 13 without a gap. For these fields only the count
    // of nine and the first entry are fixed; reordering the rest would not fail here.
    for (int campo : {0, 2, 3, 4, 5, 10, 11, 12, 13}) {
        EXPECT_EQ(OperadoresDoCampo(campo).size(), 9u) << campo;
        EXPECT_EQ(OperadoresDoCampo(campo).front(), "Contendo") << campo;
    }
    // Three operators share the SQL word LIKE, so the enum column is what tells them apart. The
    // last row is text outside the list: it falls back to Igual and gives "=", so what was typed
    // is not carried into the SQL.
    const struct {
        const char* texto;
        OperadorPesquisa op;
        const char* sql;
    } casos[] = {
        {"Contendo", OperadorPesquisa::Contendo, "LIKE"},     {"Iniciado", OperadorPesquisa::Iniciado, "LIKE"},
        {"Finalizado", OperadorPesquisa::Finalizado, "LIKE"}, {"=", OperadorPesquisa::Igual, "="},
        {"<=", OperadorPesquisa::MenorIgual, "<="},           {"<>", OperadorPesquisa::Diferente, "<>"},
        {"; DROP TABLE X", OperadorPesquisa::Igual, "="},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(OperadorDoTexto(c.texto), c.op) << c.texto;
        // Goes from text to enum and back to SQL, the route that keeps the combo's text itself out
        // of the statement.
        EXPECT_EQ(TextoOperador(OperadorDoTexto(c.texto)), c.sql) << c.texto;
    }
}

TEST(ListaTitulosRegras, CaixaDoTextoPesquisado)
{
    // All three modes trim the outer blanks and keep the inner one. The accented letters must
    // change case too: "ã" becomes "Ã", which a conversion limited to plain ASCII letters would
    // leave as it was.
    EXPECT_EQ(TextoNaCaixa("  João Pecuária ", CaixaPesquisa::Maiusculas), "JOÃO PECUÁRIA");
    EXPECT_EQ(TextoNaCaixa("  João Pecuária ", CaixaPesquisa::Minusculas), "joão pecuária");
    EXPECT_EQ(TextoNaCaixa("  João Pecuária ", CaixaPesquisa::Identico), "João Pecuária");
}

// Both functions receive the boxes as they stand after the click, with the clicked box already
// toggled, and return the whole new set. In the first case PagFor arrives checked, so Liquidados
// goes off while Abertos and Vencidos go on, although both came in unchecked.
TEST(ListaTitulosRegras, CaixasDeSituacao)
{
    // Checking "PagFor" while "Liquidados" is checked.
    EXPECT_EQ(AoClicarPagFor({.Abertos = false, .Liquidados = true, .Vencidos = false, .PagFor = true}),
              (StatusLista {.Abertos = true, .Liquidados = false, .Vencidos = true, .PagFor = true}));
    // Unchecking "PagFor" changes nothing else.
    EXPECT_EQ(AoClicarPagFor({.Abertos = true, .Liquidados = false, .Vencidos = true, .PagFor = false}),
              (StatusLista {.Abertos = true, .Liquidados = false, .Vencidos = true, .PagFor = false}));
    // Checking "Liquidados" afterwards clears "PagFor".
    EXPECT_EQ(AoClicarLiquidados({.Abertos = true, .Liquidados = true, .Vencidos = true, .PagFor = true}),
              (StatusLista {.Abertos = true, .Liquidados = true, .Vencidos = true, .PagFor = false}));
}

TEST(ListaTitulosRegras, CorDaLinhaETravaDeEdicao)
{
    // The 0.6 puts a time of day (14:24) on today. A title due on the same date is stored at
    // midnight and is the smaller number, so comparing without dropping the time would colour it
    // overdue; the AVencer case below guards that.
    const double hoje = sys::encodeDate(2025, 1, 10) + 0.6;
    // Selection wins over the due date: this row is five days overdue and still gets the selected
    // colour.
    EXPECT_EQ(CorDaLinha(true, false, hoje - 5, hoje), CorLinha::Selecionada);
    EXPECT_EQ(CorDaLinha(false, false, sys::encodeDate(2025, 1, 9), hoje), CorLinha::Vencida);
    EXPECT_EQ(CorDaLinha(false, false, sys::encodeDate(2025, 1, 10), hoje), CorLinha::AVencer);
    // With the second flag set, a due date in the past no longer matters and the row keeps the
    // default colour.
    EXPECT_EQ(CorDaLinha(false, true, sys::encodeDate(2025, 1, 9), hoje), CorLinha::Padrao);

    // Without "altera", one approval or one "visto" is enough to lock the title. With it the
    // counts are ignored, as {1, 1, true} still opens for editing.
    const struct {
        int aprovacoes, vistos;
        bool altera, edita;
    } casos[] = {
        {0, 0, false, true}, {1, 0, false, false}, {0, 2, false, false}, {1, 1, true, true}, {0, 0, true, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AbreParaEdicao(c.aprovacoes, c.vistos, c.altera), c.edita)
            << c.aprovacoes << " " << c.vistos << " " << c.altera;
}

TEST(ParcelasRegras, DivisaoENumerosDasParcelas)
{
    // "numeros" holds the next two installments. The counter goes on from the middle part and the
    // total is kept: "123-1/3" gives "123-2/3" and "123-3/3". A lone slash splits like a dash, but
    // new numbers are written with a dash. A part that is not a number, as in "NF-ABC", starts the
    // count at 1, while the empty part of "55-" is taken as 1, so the next is 2.
    const struct {
        const char* numero;
        NumeroDividido partes;
        std::vector<std::string> numeros;
    } casos[] = {
        {"123-1", {"123", "1", ""}, {"123-2", "123-3"}},
        {"123/1", {"123", "1", ""}, {"123-2", "123-3"}},
        {"123-1/3", {"123", "1", "3"}, {"123-2/3", "123-3/3"}},
        // A number without a separator is the installment part, with an empty prefix.
        {"123", {"", "123", ""}, {"-124", "-125"}},
        {"NF-ABC", {"NF", "ABC", ""}, {"NF-1", "NF-2"}},
        {"55-", {"55", "1", ""}, {"55-2", "55-3"}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DivideNumeroTitulo(c.numero), c.partes) << c.numero;
        EXPECT_EQ(NumerosDasParcelas(c.numero, 2), c.numeros) << c.numero;
    }
    // With the third argument true the count for a part that is not a number starts one later:
    // "NF-2", where the table above gets "NF-1" first.
    EXPECT_EQ(NumerosDasParcelas("NF-ABC", 1, true), std::vector<std::string> {"NF-2"});
}

TEST(ParcelasRegras, VencimentosPorModo)
{
    using sys::encodeDate;
    // ProjecaoDias adds 30 days per installment: 10/01 plus 30, 60 and 90 days gives 09/02, 11/03
    // and 10/04. DiaFixo adds months to the base date, not to the previous due date: from 31/01 it
    // gives 28/02 and then 31/03 again, where chaining would stay on 28. DataFixa repeats the
    // base.
    const struct {
        ModoVencimento modo;
        double base;
        std::vector<double> vencimentos;
    } casos[] = {
        {ModoVencimento::ProjecaoDias,
         encodeDate(2025, 1, 10),
         {encodeDate(2025, 2, 9), encodeDate(2025, 3, 11), encodeDate(2025, 4, 10)}},
        {ModoVencimento::DiaFixo,
         encodeDate(2025, 1, 10),
         {encodeDate(2025, 2, 10), encodeDate(2025, 3, 10), encodeDate(2025, 4, 10)}},
        {ModoVencimento::DiaFixo,
         encodeDate(2025, 1, 31),
         {encodeDate(2025, 2, 28), encodeDate(2025, 3, 31), encodeDate(2025, 4, 30)}},
        {ModoVencimento::DataFixa,
         encodeDate(2025, 2, 15),
         {encodeDate(2025, 2, 15), encodeDate(2025, 2, 15), encodeDate(2025, 2, 15)}},
    };
    // Installments count from 1, so the first one already lies one step after the base. The
    // interval of 30 is passed to every mode, but only the ProjecaoDias dates depend on it.
    for (const auto& c : casos)
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(VencimentoDaParcela(c.modo, c.base, 30, i), c.vencimentos[static_cast<std::size_t>(i - 1)])
                << static_cast<int>(c.modo) << " " << i;
}

TEST(ParcelasRegras, CustosSomamOValorDaParcela)
{
    // The last cost row takes up the difference between the installment's value and the other
    // rows. For 350 it becomes 350 - 100 = 250, and for 200 it shrinks to 100; the earlier rows
    // keep their values.
    EXPECT_EQ(CustosDaParcela({100, 150}, 250), (std::vector<double> {100, 150}));
    EXPECT_EQ(CustosDaParcela({100, 150}, 350), (std::vector<double> {100, 250}));
    EXPECT_EQ(CustosDaParcela({100, 150}, 200), (std::vector<double> {100, 100}));
    // The doubles are compared exactly, so the last row has to come out as 0.23 itself, without a
    // residue from the subtraction.
    EXPECT_EQ(CustosDaParcela({0.1, 0.2}, 0.33), (std::vector<double> {0.1, 0.23}));
    // With no cost rows none is made up to hold the value.
    EXPECT_TRUE(CustosDaParcela({}, 100).empty());
}

TEST(ParcelasRegras, RecusasAntesDeGravar)
{
    EXPECT_EQ(QuantidadeParcelas(" 3 "), 3);
    // The fields left out keep their defaults, and those defaults alone bring no refusal.
    EXPECT_FALSE(RecusaParcelas({.Quantidade = "3"}));
    // Each forecast row passes the checks of the rows before it and fails on one thing: company
    // missing, company not permitted, issue date missing. A blank quantity and a zero give the
    // same message.
    const struct {
        EntradaParcelas e;
        const char* mensagem;
    } casos[] = {
        {{.Quantidade = " "}, "Digite a quantidade de parcelas !"},
        {{.Quantidade = "0"}, "Digite a quantidade de parcelas !"},
        {{.Quantidade = "2", .Previsao = true, .Local = "", .EmissaoVazia = false},
         "É necessário informar a Empresa Local!  "},
        {{.Quantidade = "2", .Previsao = true, .Local = "9", .LocalPermitido = false, .EmissaoVazia = false},
         "Empresa não permitida!"},
        {{.Quantidade = "2", .Previsao = true, .Local = "1", .EmissaoVazia = true},
         "É necessário informar data de Emissão!  "},
    };
    for (const auto& c : casos) {
        const auto r = RecusaParcelas(c.e);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->Mensagem, c.mensagem);
    }
    EXPECT_FALSE(RecusaParcelas({.Quantidade = "2", .Previsao = true, .Local = "1", .EmissaoVazia = false}));
    // A quantity that is not a whole number is an exception, not a refusal with a message, so
    // callers have to handle both outcomes.
    EXPECT_THROW(RecusaParcelas({.Quantidade = "2,5"}), std::exception);
    EXPECT_THROW(QuantidadeParcelas("2,5"), std::exception);
}

} // namespace
