// The joins and filters the module's screens open with, on the suite's schema: none reads a table
// that grows with the plant's history (orders, items, lots, weighings, titles, payments,
// settlements, receipts) from end to end. A missing index made the payable title's detail scan
// every payment seven times per open, 64 times slower with 500,000 stored than with 5,000.
#include "platform/db/engine/Connection.h"
#include "tests/support/DbFixture.h"
#include <gtest/gtest.h>
#include <regex>

namespace {

class IndexPlanTest : public zepta::test::DbTest { };

struct Caso {
    const char* tela;
    const char* sql;
    // the aliases of the tables that grow with the history
    std::vector<std::string> crescem;
};

const Caso kCasos[] = {
    {"title detail: payments that count (PKG_TITULO_PAGAR)",
     "SELECT NVL(SUM(P.VALOR_BRUTO), 0) FROM ZEPTA_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :chave"
     " AND P.DATA_PAGAMENTO < :limite AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET,"
     " ZEPTA_FIN.ESTORNO_PAGAMENTO E WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO"
     " AND E.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO AND E.DATA_ESTORNO < :limite)",
     {"P", "ET", "E"}},
    {"title detail: attachments",
     "SELECT ID_TITULO_PAGAR_ANEXOS, DESCRICAO, NOME_ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS A"
     " WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
     {"A"}},
    {"title detail: the entry invoice's titles",
     "SELECT T.SEQUENCIAL_TITULO_PAGAR FROM ZEPTA_FIN.TITULO_PAGAR T, ZEPTA_MAT.VENCIMENTOS_NOTA V"
     " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR",
     {"T", "V"}},
    {"title modalities: totals",
     "SELECT NVL(SUM(M.VALOR), 0) - NVL(SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO I"
     " WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')"
     " THEN M.VALOR ELSE 0 END), 0) VALOR_TOTAL, NVL(SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.PAGAMENTO_TITULO P"
     " WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE) THEN M.VALOR ELSE 0 END), 0) BAIXADA"
     " FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
     {"M", "I", "P"}},
    {"settlement report: settlements and their lots",
     "SELECT A.ID_ACERTO, AL.ID_LOTE_ABATE FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE AL"
     " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND NVL(A.CANCELADO, 0) = 0"
     " AND AL.ID_ACERTO = A.ID_ACERTO ORDER BY A.ID_ACERTO, AL.ID_LOTE_ABATE",
     {"A", "AL"}},
    {"settlement report: a settlement's invoices",
     "SELECT N.SEQUENCIAL_NOTA_ENTRADA FROM ZEPTA_PEC.ACERTO_NOTA_FISCAL N WHERE N.ID_ACERTO = :ID_ACERTO",
     {"N"}},
    {"lots tab: a lot's settlements",
     "select nvl(a.funrural, 0) funrural, (select count(1) from zepta_pec.acerto_lote x where x.id_acerto ="
     " a.id_acerto) lotes from zepta_pec.acerto a, zepta_pec.acerto_lote al where al.id_lote_abate = :id_lote_abate"
     " and a.id_acerto = al.id_acerto and nvl(a.cancelado, 0) = 0",
     {"A", "AL", "X"}},
    {"lots tab: lots, prices and weighings of an order",
     "SELECT L.ID_LOTE_ABATE, SUM(P.QUANTIDADE), COUNT(C.ID_CARCACA_PESAGEM) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
     " ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.CARCACA_PESAGEM C"
     " WHERE O.ID_ORDEM_COMPRA_GADO = :ID AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
     " AND P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND C.ID_LOTE_ABATE(+) = L.ID_LOTE_ABATE GROUP BY L.ID_LOTE_ABATE",
     {"O", "L", "P", "C"}},
    {"order detail: items, receipts and invoices",
     "SELECT I.ID_ITEM_ORDEM_COMPRA_GADO, R.ID_RECEBIMENTO_GADO, N.SEQUENCIAL_NOTA_ENTRADA"
     " FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I, ZEPTA_PEC.RECEBIMENTO_GADO R, ZEPTA_MAT.NOTA_ENTRADA N"
     " WHERE I.ID_ORDEM_COMPRA_GADO = :ID AND R.ID_ORDEM_COMPRA_GADO(+) = I.ID_ORDEM_COMPRA_GADO"
     " AND N.ID_ORDEM_COMPRA_GADO(+) = I.ID_ORDEM_COMPRA_GADO",
     {"I", "R", "N"}},
    {"order detail: advances and their titles",
     "SELECT A.SEQUENCIAL_TITULO_PAGAR, P.VALOR_BRUTO FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A,"
     " ZEPTA_FIN.PAGAMENTO_TITULO P WHERE A.SEQUENCIAL_TITULO_PAGAR = :T"
     " AND P.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR",
     {"A", "P"}},
    {"settlement: payment forms of a title",
     "SELECT F.ID_ACERTO FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = :T",
     {"F"}},
    {"slaughter: a lot's sanitary slaughter and its weighings' records",
     "SELECT S.ID_LOTE_ABATE, R.ID_REGISTRO_ABATE FROM ZEPTA_PEC.ABATE_SANITARIO S, ZEPTA_PEC.CARCACA_PESAGEM C,"
     " ZEPTA_PEC.REGISTRO_ABATE R WHERE S.ID_LOTE_ABATE = :L AND C.ID_LOTE_ABATE = S.ID_LOTE_ABATE"
     " AND R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM",
     {"S", "C", "R"}},
};

TEST_F(IndexPlanTest, NoScreenReadsAGrowingTableWhole)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.tela);
        const auto plano = db().queryPlan(c.sql);
        ASSERT_FALSE(plano.empty());
        std::string todo;
        for (const auto& linha : plano)
            todo += linha + "\n";
        // every growing table is in the plan under its alias (the test reads the plan it checks)
        for (const auto& alias : c.crescem) {
            const std::regex lido("^(SEARCH|SCAN) " + alias + "( |$)");
            bool achado = false;
            for (const auto& linha : plano)
                achado = achado || std::regex_search(linha, lido);
            EXPECT_TRUE(achado) << alias << "\n" << todo;
        }
        for (const auto& linha : plano)
            for (const auto& alias : c.crescem) {
                // a scan of the whole table, or an index SQLite would build for this run only
                const std::regex inteiro("^SCAN " + alias + "( |$)");
                const bool automatico = linha.rfind("SEARCH " + alias + " USING AUTOMATIC", 0) == 0;
                EXPECT_FALSE(std::regex_search(linha, inteiro) || automatico) << todo;
            }
    }
}

// A CHAR column's index (ESTADO.UF, its primary key) finds the rows of a join with a VARCHAR2
// column (FORNECEDOR.UF) whichever side of the = each stands on, though the two compare without
// blank padding.
// So it does for the CHAR column IN (SELECT the VARCHAR2 column ...).
TEST_F(IndexPlanTest, ACharColumnsIndexServesAJoinWithAVarchar2ColumnFromEitherSide)
{
    for (const char* consulta :
         {"SELECT F.ID_ENTIDADE, S.DESCRICAO FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_MAT.ESTADO S"
          " WHERE F.ID_ENTIDADE = :E AND F.UF = S.UF",
          "SELECT F.ID_ENTIDADE, S.DESCRICAO FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_MAT.ESTADO S"
          " WHERE F.ID_ENTIDADE = :E AND S.UF = F.UF",
          "SELECT S.DESCRICAO FROM ZEPTA_MAT.ESTADO S WHERE S.UF IN (SELECT F.UF FROM ZEPTA_MAT.FORNECEDOR F"
          " WHERE F.ID_ENTIDADE = :E)"}) {
        SCOPED_TRACE(consulta);
        const auto plano = db().queryPlan(consulta);
        std::string todo;
        for (const auto& linha : plano)
            todo += linha + "\n";
        EXPECT_TRUE(std::regex_search(todo,
                                      std::regex("(^|\n)SEARCH S USING (INDEX|PRIMARY KEY|COVERING INDEX) "
                                                 "[^\n]*\\(UF=\\?\\)")))
            << todo;
        EXPECT_EQ(todo.find("AUTOMATIC"), std::string::npos) << todo;
    }
}

} // namespace
