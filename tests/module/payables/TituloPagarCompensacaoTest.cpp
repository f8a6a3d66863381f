// The compensation of an advance and the conversion of a title on the demo database: the invoice
// tab of an advance ("Compensação") with its totals and the titles the advance paid, the invoice's
// category, and the conversion tab shown only for a title a conversion names, its own row in navy
// bold.
#include "module/payables/titles/TituloPagarHistoricoRegras.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using platform::db::Value;
using namespace zepta::payables;

TEST(CompensacaoAdiantamento, TotaisPorTipoDeCompensacao)
{
    struct Caso {
        const char* nome;
        EntradaCompensacao e;
        double valor, compensado, resarcido, saldo;
    };
    const Caso casos[] = {
        {"nada ainda", {.ValorAdiantamento = 1000}, 1000, 0, 0, 1000},
        {"dois vencimentos", {.ValorAdiantamento = 1000, .CompensadoPorVencimentos = 500}, 1000, 500, 0, 500},
        {"ressarcido", {.ValorAdiantamento = 800, .Resarcido = 200}, 800, 0, 200, 600},
        {"ocorrência: o que os vencimentos não pagaram",
         {.ValorAdiantamento = 1000, .CompensadoPorVencimentos = 300, .TemOcorrenciaAdiantamento = true},
         1000,
         1000,
         0,
         0},
        {"uma nota menor que o adiantamento", {.ValorAdiantamento = 1000, .TotalNotaUnica = 700}, 1000, 700, 0, 300},
        {"uma nota maior que o adiantamento", {.ValorAdiantamento = 1000, .TotalNotaUnica = 1500}, 1000, 1000, 0, 0},
        {"títulos pagos", {.ValorAdiantamento = 1000, .CompensadoPorPagamentos = 250}, 1000, 250, 0, 750},
        // Refused, without a commitment or with a travel advance: only the titles it paid count.
        {"inválido",
         {.ValorAdiantamento = 1000,
          .Resarcido = 100,
          .CompensadoPorVencimentos = 500,
          .TotalNotaUnica = 50,
          .CompensadoPorPagamentos = 250,
          .AdiantamentoValido = false},
         1000,
         250,
         0,
         750},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Compensacao r = CalculaCompensacao(c.e);
        EXPECT_DOUBLE_EQ(r.Valor, c.valor);
        EXPECT_DOUBLE_EQ(r.Compensado, c.compensado);
        EXPECT_DOUBLE_EQ(r.Resarcido, c.resarcido);
        EXPECT_DOUBLE_EQ(r.Saldo, c.saldo);
    }
}

class TituloCompensacao : public zepta::test::TituloPagarTeste {
protected:
    void TearDown() override
    {
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    // A cost row of the title on the commitment "3101" (it exists).
    void custo(double chave, double id)
    {
        db().execute("INSERT INTO ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                     " CODIGO_EMPENHO, VALOR) VALUES (:i, :k, '3101', 1000)",
                     {{"i", Value(id)}, {"k", Value(chave)}});
    }
    void vencimento(double nota, double chave, double pago)
    {
        db().execute("INSERT INTO ZEPTA_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR,"
                     " DATA_VENCIMENTO, VALOR, VALOR_PAGO) VALUES (:n, :k, TO_DATE('20/01/2025', 'DD/MM/YYYY'),"
                     " :v, :v)",
                     {{"n", Value(nota)}, {"k", Value(chave)}, {"v", Value(pago)}});
    }
    std::string caption(ui::TLabel* l) { return l->Caption(); }
};

// An advance of 1000 compensated by two due dates of 300 and 200 of invoice 501 (category 7), and
// a title of 120 paid with it.
TEST_F(TituloCompensacao, AdiantamentoCompensadoPorDoisVencimentosMostraOSaldo)
{
    const double chave = novaChave();
    tituloGravado(chave, "A", 1000);
    tituloGravado(chave + 1, "D", 120);
    custo(chave, 1);
    db().execute("INSERT INTO ZEPTA_MAT.CATEGORIA_NOTA_ENTRADA VALUES (7, 'Compra de Gado')");
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, ESPECIE, SERIE,"
                 " VALOR_TOTAL, CODIGO_CATEGORIA) VALUES (501, 4501, 'NF', '1', 900, 7)");
    vencimento(501, chave, 300);
    vencimento(501, chave, 200);
    abreTitulo(chave);
    EXPECT_EQ(detalhe().Notas.TS_NotaEntrada->Caption(), "Compensação");
    EXPECT_TRUE(detalhe().Notas.TS_NotaEntrada->TabVisible());
    EXPECT_TRUE(detalhe().Notas.pnlTotal->Visible());
    EXPECT_TRUE(detalhe().Notas.GB_TipoBaixa->Visible());
    EXPECT_EQ(caption(detalhe().Notas.lblValorAdiantamento), "1.000,00");
    EXPECT_EQ(caption(detalhe().Notas.lblCompensado), "500,00");
    EXPECT_EQ(caption(detalhe().Notas.lblSaldo), "500,00");
    EXPECT_EQ(detalhe().Notas.Q_TipoBaixa.RecordCount(), 0);
    fechaDetalhe();

    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES (:a, :k, 120)",
                 {{"a", Value(chave)}, {"k", Value(chave + 1)}});
    abreTitulo(chave);
    EXPECT_EQ(caption(detalhe().Notas.lblCompensado), "620,00") << "500 of the due dates and 120 of the title it paid";
    EXPECT_EQ(caption(detalhe().Notas.lblResarcido), "0,00");
    EXPECT_EQ(caption(detalhe().Notas.lblSaldo), "380,00");
    db::Query& baixa = detalhe().Notas.Q_TipoBaixa;
    ASSERT_EQ(baixa.RecordCount(), 1);
    EXPECT_EQ(baixa.FieldByName("CHAVE").AsFloat(), chave + 1);
    EXPECT_EQ(baixa.FieldByName("FORNECEDOR").AsString(), "João da Silva Pecuária");
    EXPECT_EQ(caption(detalhe().Notas.lblTotalTipoBaixa), "120,00");
    db::Query& notas = detalhe().Notas.Q_NotaEntrada;
    ASSERT_EQ(notas.RecordCount(), 2) << "one row per due date";
    EXPECT_EQ(notas.FieldByName("DESC_CATEGORIA").AsString(), "7 - Compra de Gado");
    EXPECT_EQ(caption(detalhe().Notas.lblTotalNotaPago), "500,00");
}

TEST_F(TituloCompensacao, SemNotaNemRessarcimentoOSaldoEOValorEComRessarcimentoOValorEODoAdiantamento)
{
    const double chave = novaChave();
    tituloGravado(chave, "A", 1000);
    custo(chave, 1);
    abreTitulo(chave);
    EXPECT_EQ(caption(detalhe().Notas.lblCompensado), "0,00");
    EXPECT_EQ(caption(detalhe().Notas.lblSaldo), "1.000,00");
    fechaDetalhe();

    // Refunded by a receivable of 300 with 100 still open: 200 refunded of an advance row of 800.
    db().execute("INSERT INTO ZEPTA_FIN.ADIANTAMENTO_FORNECEDOR VALUES (61, :k, 800)", {{"k", Value(chave)}});
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (71, 300)");
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO_RECEBER VALUES (1, 71, TO_DATE('09/01/2025', 'DD/MM/YYYY'),"
                 " 200)");
    // A receipt after today does not count yet.
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO_RECEBER VALUES (2, 71, TO_DATE('11/01/2025', 'DD/MM/YYYY'),"
                 " 50)");
    db().execute("INSERT INTO ZEPTA_FIN.ADIANTAMENTO_RESARCIMENTO VALUES (61, 71)");
    abreTitulo(chave);
    EXPECT_EQ(caption(detalhe().Notas.lblValorAdiantamento), "800,00");
    EXPECT_EQ(caption(detalhe().Notas.lblResarcido), "200,00");
    EXPECT_EQ(caption(detalhe().Notas.lblSaldo), "600,00");
    fechaDetalhe();

    // A travel advance on it: invoices and refunds no longer compensate it.
    db().execute("INSERT INTO ZEPTA_VEN.ADIANTAMENTO_VIAGEM VALUES (1, :k, 800)", {{"k", Value(chave)}});
    abreTitulo(chave);
    EXPECT_EQ(caption(detalhe().Notas.lblResarcido), "0,00");
    EXPECT_EQ(caption(detalhe().Notas.lblSaldo), "800,00");
}

TEST_F(TituloCompensacao, TituloQueNaoEAdiantamentoMostraSoAsNotas)
{
    const double chave = novaChave();
    tituloGravado(chave, "M", 1000);
    abreTitulo(chave);
    EXPECT_EQ(detalhe().Notas.TS_NotaEntrada->Caption(), "Nota Entrada");
    EXPECT_FALSE(detalhe().Notas.pnlTotal->Visible());
    EXPECT_FALSE(detalhe().Notas.GB_TipoBaixa->Visible());
}

// Titles k and k+1 converted (conversion 31 of 05/01/2025) into k+2; k+3 takes part in none.
TEST_F(TituloCompensacao, ConversaoEscondidaSemConversaoEComOProprioTituloEmNegrito)
{
    const double chave = novaChave();
    for (int i = 0; i < 4; ++i)
        tituloGravado(chave + i, i == 2 ? "O" : "D", 100.0 * (i + 1));
    db().execute("INSERT INTO ZEPTA_FIN.CONVERSAO_TITULO_PAGAR VALUES (31, 1, TO_DATE('05/01/2025', 'DD/MM/YYYY'))");
    db().execute("INSERT INTO ZEPTA_FIN.ITEM_CONVERSAO_PAGAR VALUES (31, :o, :d, 100)",
                 {{"o", Value(chave)}, {"d", Value(chave + 2)}});
    db().execute("INSERT INTO ZEPTA_FIN.ITEM_CONVERSAO_PAGAR VALUES (31, :o, :d, 150)",
                 {{"o", Value(chave + 1)}, {"d", Value(chave + 2)}});

    abreTitulo(chave + 3);
    EXPECT_FALSE(detalhe().Conversao.TS_Conversao->TabVisible());
    fechaDetalhe();

    abreTitulo(chave + 1);
    ASSERT_TRUE(detalhe().Conversao.TS_Conversao->TabVisible());
    ui::TDBGrid& origem = *detalhe().Conversao.DBGridConversaoOrigem;
    ASSERT_EQ(origem.RowCount(), 2);
    std::vector<std::string> valores {origem.DisplayText(0, 7), origem.DisplayText(1, 7)};
    EXPECT_EQ(valores, (std::vector<std::string> {"100,00", "150,00"}));
    EXPECT_EQ(origem.DisplayText(0, 3), "DUP");
    // The title being edited (the second origin row) in navy bold, the other in black.
    EXPECT_EQ(origem.CellStyleAt(1, 4).fontColor, ui::clNavy);
    EXPECT_EQ(origem.CellStyleAt(1, 4).fontStyle, ui::fsBold);
    EXPECT_EQ(origem.CellStyleAt(0, 4).fontColor, ui::clBlack);
    ui::TDBGrid& destino = *detalhe().Conversao.DBGridConversaoDestino;
    ASSERT_EQ(destino.RowCount(), 1) << "one row for the destination its two items name";
    EXPECT_EQ(destino.DisplayText(0, 7), "300,00") << "the destination's own value";
    EXPECT_EQ(detalhe().Conversao.lblConversao->Caption(), "31");
    EXPECT_EQ(detalhe().Conversao.lblDataConversao->Caption(), "05/01/2025");
    EXPECT_EQ(detalhe().Conversao.lblValorConversao->Caption(), "250,00");
    fechaDetalhe();

    abreTitulo(chave + 2);
    EXPECT_TRUE(detalhe().Conversao.TS_Conversao->TabVisible()) << "the destination finds the same conversion";
    EXPECT_EQ(detalhe().Conversao.DBGridConversaoDestino->CellStyleAt(0, 4).fontColor, ui::clNavy);
}

} // namespace
