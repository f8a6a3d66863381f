/*
 * Builds and previews the slaughter slip of cattle carcasses in two layouts: H covers one lot or
 * the lots of an order, M covers a single lot. The functions at the top assemble the Oracle SQL,
 * and small helpers turn column tables into report bands. Each report class prepares its queries
 * and lays out its bands in the constructor, without reading data. Opening binds the ids and opens
 * the queries, and must come before layout or preview, because bands and print hooks read the open
 * datasets. Layout M also reopens three queries per species while it is being laid out.
 */
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioHM.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/purchase_orders/order/U_ColunasRelatorio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "platform/report/Render.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;

namespace {

const char* const kProdutoRomaneio = "QUORVANT Software";
// The masks follow the rounding done in SQL: two decimals for the kilogram averages, three for the
// values that come from arroba().
const char* const kKg = "##,###,##0.00";
const char* const kArroba = "##,###,##0.000";
const char* const kCondenados = "##,###,##0.0";

// The carcasses of the slip: one lot, or (lot 0) the order's lots under key 1 or all of them.
const std::string kLotesH = "   AND (L.ID_LOTE_ABATE = :ID_LOTE_ABATE OR (:ID_LOTE_ABATE = 0 AND "
                            "L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                            "        AND (:FILTRA_LOTE_ABATE = 0 OR L.ID_LOTE_ABATE IN (SELECT NUMERO FROM "
                            "ZEPTA.CLAUSULA_IN WHERE CHAVE = 1))))\n";
// Ends inside the WHERE clause, so a caller may append further "AND" conditions; kLotesH keeps its
// OR within parentheses for that reason. It must stay below kLotesH, since strings at namespace
// scope are initialized in the order they are defined.
const std::string kCarcacasH = "  FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.LOTE_ABATE L\n"
                               " WHERE L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n" +
    kLotesH;

// A typing that is a condemnation with a discount.
const char* const kCondenacao = "NVL(T.CONDENACAO, 0) = 1 AND NVL(T.DESCONTO, 0) <> 0";
// The species' rank on the slips.
const char* const kOrdemEspecie = "DECODE(E.DESCRICAO, 'NOVILLOS', 1, 'TOROS', 2, 'VAQUILLAS', 3, 'VACAS', 4, 5)";

// Main rows of layout H, one per carcass. The inner query numbers the carcasses and repeats the
// grand totals on every row through OVER (), so header and summary bands can read them from
// whatever row is current. Outer joins keep a carcass whose species, typing, quality or class is
// missing.
std::string sqlRomaneioAbate()
{
    // Carcass n gets side numbers 2n - 1 and 2n: carcass 3 prints 0005 and 0006. The four-digit
    // mask holds both numbers up to carcass 4999. RPAD pads and also cuts the species text, with
    // the typing added for a discounted condemnation, to 20 characters. An upper class limit above
    // 999.98 comes out as 0. Printing follows NUMERO_CARCACA, not ORDEM or ORDENACAO.
    return std::string("SELECT Y.*, TO_CHAR(2 * Y.NUMERO_CARCACA - 1, '0000') SEQBANDA1,\n"
                       "       TO_CHAR(2 * Y.NUMERO_CARCACA, '0000') SEQBANDA2\n"
                       "  FROM (SELECT DECODE(O.CODIGO_EMPRESA, 50, 'CENTRAL', 54, 'PLANTA 4', 55, 'PLANTA 5', 56,"
                       " 'PLANTA 35', '') ESTABELECIMENTO,\n"
                       "       SUBSTR(NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE), EN.NOME), 1,"
                       " 100) PECUARISTA,\n"
                       "       NVL(ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), R.DESCRICAO)"
                       " PROPRIEDADE,\n"
                       "       TRIM(R.ENDERECO || ' ' || R.NUMERO) ENDERECO, CI.DESCRICAO CIDADE, L.DATA DATA_ABATE,\n"
                       "       TO_CHAR(L.DATA_FIM, 'HH24:MI') HORA_FIM, O.DATA_COMPRA, O.ID_ORDEM_COMPRA_GADO,"
                       " IX.DESCRICAO MOEDA,\n"
                       "       (NVL(R.DISTANCIA_ASFALTO, 0) + NVL(R.DISTANCIA_TERRA, 0)) || 'Km' DISTANCIA,\n"
                       "       L.NUMERO_LOTE, ZEPTA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE, 1) CURRAL, USER"
                       " USUARIO,\n"
                       "       TRUNC(SYSDATE) DATA_IMPRESSA, C.ID_LOTE_ABATE, C.ID_CARCACA_PESAGEM, C.CARCACA1,\n"
                       "       RPAD(E.DESCRICAO || ' ' || CASE WHEN ") +
        kCondenacao +
        " THEN T.DESCRICAO END, 20) \"ESPÉCIE\",\n"
        "       NVL(C.PESO1, 0) PESO, NVL(C.PESO2, 0) PESO2, NVL(C.PESO1, 0) + NVL(C.PESO2, 0) TOTAL,\n"
        "       T.SIGLA, T.DESCRICAO \"TIPIFICAÇÃO\", Q.DESCRICAO \"QUALIDADE\", CL.DESCRICAO \"CLASSIFICAÇÃO\",\n"
        "       CL.PESO_INICIAL, CASE WHEN CL.PESO_FINAL > 999.98 THEN 0 ELSE CL.PESO_FINAL END PESO_FINAL,\n"
        "       E.PESAGEM_UNICA,\n"
        "       CASE WHEN " +
        kCondenacao +
        " THEN DECODE(T.SIGLA, 'TF', 3, 'CONSERVA', 4, 5)\n"
        "            ELSE DECODE(Q.DESCRICAO, 'NORMAL', 0, 'REGULAR', 1, 'FRACO', 2, 5) END ORDENACAO,\n"
        "       " +
        kOrdemEspecie +
        " ORDEM,\n"
        "       SUM(NVL(C.PESO1, 0)) OVER () PESO_TOTAL1, SUM(NVL(C.PESO2, 0)) OVER () PESO_TOTAL2,\n"
        "       SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) OVER () TOTAL_GERAL, COUNT(*) OVER () QUANTIDADE_CABECA,\n"
        "       ROW_NUMBER() OVER (ORDER BY C.ID_CARCACA_PESAGEM, C.CARCACA1) NUMERO_CARCACA\n"
        "  FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
        " ZEPTA_VEN.ENTIDADE EN,\n"
        "       ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE CI, ZEPTA_FIN.INDICE IX, ZEPTA_PEC.ESPECIE_GADO E,\n"
        "       ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.QUALIDADE_CARCACA Q, ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL\n"
        " WHERE L.ID_LOTE_ABATE = C.ID_LOTE_ABATE AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n" +
        kLotesH +
        "   AND EN.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO AND R.ID_PROPRIEDADE_RURAL(+) = "
        "O.ID_PROPRIEDADE_RURAL\n"
        "   AND CI.ID_CIDADE(+) = R.ID_CIDADE AND IX.CODIGO_INDICE(+) = O.CODIGO_INDICE\n"
        "   AND E.ID_ESPECIE_GADO(+) = C.ID_ESPECIE_GADO AND T.ID_TIPIFICACAO_GADO(+) = C.ID_TIPIFICACAO_GADO\n"
        "   AND Q.ID_QUALIDADE_CARCACA(+) = C.ID_QUALIDADE_CARCACA\n"
        "   AND CL.ID_CLASSIFICACAO_PESAGEM(+) = C.ID_CLASSIFICACAO_PESAGEM) Y\n"
        " ORDER BY Y.NUMERO_CARCACA";
}

// Per species, classification, typing and quality. With BANDA = 1 a carcass weighed in two sides
// is two halves of half a head, side B under its own typing and quality (side A's when it has
// none); a carcass with one side only is one head. Otherwise one head with both sides' weight.
std::string sqlResumoRomaneioAbate()
{
    // With BANDA = 1, sides of 120 and 118 kg give two rows of 0.5 head, 120 kg and 118 kg;
    // otherwise the first branch gives one head of 238 kg and the second nothing. Both branches
    // must test the same condition, or heads and kilograms stop adding up. UNION ALL matters too:
    // a plain UNION would merge equal halves.
    const std::string lados =
        std::string("SELECT C.ID_ESPECIE_GADO, C.ID_CLASSIFICACAO_PESAGEM, C.ID_TIPIFICACAO_GADO ID_TIPIFICACAO,\n"
                    "       C.ID_QUALIDADE_CARCACA ID_QUALIDADE,\n"
                    "       CASE WHEN :BANDA = 1 AND C.PESO2 IS NOT NULL THEN 0.5 ELSE 1 END QUANTIDADE,\n"
                    "       NVL(C.PESO1, 0) + CASE WHEN :BANDA = 1 THEN 0 ELSE NVL(C.PESO2, 0) END PESO\n") +
        kCarcacasH +
        " UNION ALL\n"
        "SELECT C.ID_ESPECIE_GADO, C.ID_CLASSIFICACAO_PESAGEM, NVL(C.ID_TIPIFICACAO_GADO_B, C.ID_TIPIFICACAO_GADO),\n"
        "       NVL(C.ID_QUALIDADE_CARCACA_B, C.ID_QUALIDADE_CARCACA), 0.5, C.PESO2\n" +
        kCarcacasH + "   AND :BANDA = 1 AND C.PESO2 IS NOT NULL\n";
    // Averages are divided from summed weight and summed heads, so they are per whole head: half a
    // head of 120 kg averages 240. A group holds at least one row of 0.5 or 1 head, so the divisor
    // is not zero. Rows come sorted by species because the report groups on ESPECIE.
    return "SELECT G.*, ROUND(G.PESO / G.QUANTIDADE, 2) MEDIA,\n"
           "       SUM(G.QUANTIDADE) OVER (PARTITION BY G.ESPECIE) QTD_ESPECIE,\n"
           "       SUM(G.PESO) OVER (PARTITION BY G.ESPECIE) PESO_ESPECIE,\n"
           "       ROUND(SUM(G.PESO) OVER (PARTITION BY G.ESPECIE) / SUM(G.QUANTIDADE) OVER (PARTITION BY G.ESPECIE),"
           " 2) MEDIA_ESPECIE,\n"
           "       SUM(G.QUANTIDADE) OVER () QTD_TOTAL, SUM(G.PESO) OVER () PESO_TOTAL,\n"
           "       ROUND(SUM(G.PESO) OVER () / SUM(G.QUANTIDADE) OVER (), 2) MEDIA_TOTAL\n"
           "  FROM (SELECT " +
        std::string(kOrdemEspecie) +
        " ORDEM, E.DESCRICAO ESPECIE, CL.DESCRICAO CLASSIFICACAO,\n"
        "               CL.PESO_INICIAL, T.SIGLA, T.DESCRICAO TIPIFICACAO, Q.DESCRICAO QUALIDADE,\n"
        "               SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO) PESO\n"
        "          FROM (" +
        lados +
        ") X, ZEPTA_PEC.ESPECIE_GADO E, ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL,\n"
        "               ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.QUALIDADE_CARCACA Q\n"
        "         WHERE E.ID_ESPECIE_GADO(+) = X.ID_ESPECIE_GADO\n"
        "           AND CL.ID_CLASSIFICACAO_PESAGEM(+) = X.ID_CLASSIFICACAO_PESAGEM\n"
        "           AND T.ID_TIPIFICACAO_GADO(+) = X.ID_TIPIFICACAO AND Q.ID_QUALIDADE_CARCACA(+) = X.ID_QUALIDADE\n"
        "         GROUP BY E.DESCRICAO, CL.DESCRICAO, CL.PESO_INICIAL, T.SIGLA, T.DESCRICAO, Q.DESCRICAO) G\n"
        " ORDER BY G.ORDEM, G.ESPECIE, G.SIGLA, G.PESO_INICIAL DESC, G.TIPIFICACAO, G.QUALIDADE";
}

// Totals per species in whole heads, both sides added, over the same carcasses as the first
// summary. It has no BANDA parameter, so its head counts do not depend on the company setting.
std::string sqlResumoRomaneioAbate2()
{
    // COUNT(*) is at least 1 in a group, which keeps the averages from dividing by zero. The OVER
    // () columns put the grand totals on each species row for the summary band.
    return "SELECT G.*, ROUND(G.PESO / G.QUANTIDADE, 2) MEDIA, SUM(G.QUANTIDADE) OVER () QTD_TOTAL,\n"
           "       SUM(G.PESO) OVER () PESO_TOTAL, ROUND(SUM(G.PESO) OVER () / SUM(G.QUANTIDADE) OVER (), 2)"
           " MEDIA_TOTAL\n"
           "  FROM (SELECT " +
        std::string(kOrdemEspecie) +
        " ORDEM, E.DESCRICAO ESPECIE, COUNT(*) QUANTIDADE, SUM(X.PESO) PESO\n"
        "          FROM (SELECT C.ID_ESPECIE_GADO, NVL(C.PESO1, 0) + NVL(C.PESO2, 0) PESO\n" +
        kCarcacasH +
        ") X, ZEPTA_PEC.ESPECIE_GADO E\n"
        "         WHERE E.ID_ESPECIE_GADO(+) = X.ID_ESPECIE_GADO\n"
        "         GROUP BY E.DESCRICAO) G\n"
        " ORDER BY G.ORDEM, G.ESPECIE";
}

// An arroba value of layout M: kilograms / 15, cut to 4 decimals and rounded to 3.
std::string arroba(const std::string& kg) { return "ROUND(TRUNC((" + kg + ") / 15, 4), 3)"; }

// Main rows of layout M, one per carcass of a single lot, with the lot's and the species' totals
// repeated on the rows. The smallest and largest weighing ids go along too, since the species
// queries are later bound to that range.
std::string sqlLayoutM()
{
    // A bare sum without parentheses: wrap it, as SUM() and arroba() do, before using it in a
    // larger expression.
    const std::string total = "NVL(C.PESO1, 0) + NVL(C.PESO2, 0)";
    // Arroba totals are converted from summed kilograms, not added up from the printed lines: two
    // carcasses of 100 kg print 6.667 each, but their total is 200 / 15 = 13.333. NUMERO_CARCACA
    // runs through the whole lot by weighing id, so numbers inside one species may have gaps.
    // Sorting by species id under the description keeps each species together for the report's
    // group.
    return "SELECT Y.*, ROUND(Y.TOTAL_GERAL / Y.CABECAS, 2) TOTAL_GERAL_MEDIA,\n"
           "       " +
        arroba("Y.TOTAL_GERAL / Y.CABECAS") +
        " TOTAL_MEDIA_ARROBA, TO_CHAR(Y.CABECAS, '0000.0') QUANTIDADE_CABECA,\n"
        "       ROUND(Y.PESO_KG_ESP / Y.QTD_ANIMAL_ESP, 2) MEDIA_KG_ESP, " +
        arroba("Y.PESO_KG_ESP") + " PESO_ARROBA_ESP,\n       " + arroba("Y.PESO_KG_ESP / Y.QTD_ANIMAL_ESP") +
        " MEDIA_ARROBA_ESP\n"
        "  FROM (SELECT L.OBSERVACOES, D.SIGLA || ' - ' || NVL(D.DESCRICAO, D.DESCRICAO_DESTINO_ABATE) DESTINO,\n"
        "       NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE), EN.NOME) PECUARISTA,\n"
        "       NVL(ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), R.DESCRICAO) PROPRIEDADE,\n"
        "       TRIM(R.ENDERECO || ' ' || R.NUMERO) ENDERECO, CI.DESCRICAO CIDADE, CI.UF,\n"
        "       TO_CHAR(L.DATA_INICIO, 'DD/MM/YYYY') DATA_INICIO, TO_CHAR(L.DATA_INICIO, 'HH24:MI') HORA_INICIO,\n"
        "       O.ID_ORDEM_COMPRA_GADO,\n"
        "       SUBSTR(ZEPTA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(L.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200)"
        " ESPECIE,\n"
        "       NVL(C.PESO1, 0) PESO, NVL(C.PESO2, 0) PESO2, " +
        total + " TOTAL,\n       " + arroba("NVL(C.PESO1, 0)") + " PESO_ARROBA, " + arroba("NVL(C.PESO2, 0)") +
        " PESO_ARROBA2, " + arroba(total) +
        " TOTAL_ARROBA,\n"
        "       E.DESCRICAO DESCRICAO_ESPECIE, C.ID_CARCACA_PESAGEM, L.NUMERO_LOTE, C.ID_ESPECIE_GADO, "
        "L.ID_LOTE_ABATE,\n"
        "       MIN(C.ID_CARCACA_PESAGEM) OVER () PRIMEIRA_CABECA, MAX(C.ID_CARCACA_PESAGEM) OVER () ULTIMA_CABECA,\n"
        "       ROW_NUMBER() OVER (ORDER BY C.ID_CARCACA_PESAGEM) NUMERO_CARCACA, COUNT(*) OVER () CABECAS,\n"
        "       SUM(" +
        total + ") OVER () TOTAL_GERAL, " + arroba("SUM(" + total + ") OVER ()") +
        " TOTAL_GERAL_ARROBA,\n"
        "       COUNT(*) OVER (PARTITION BY C.ID_ESPECIE_GADO) QTD_ANIMAL_ESP,\n"
        "       SUM(" +
        total +
        ") OVER (PARTITION BY C.ID_ESPECIE_GADO) PESO_KG_ESP\n"
        "  FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
        " ZEPTA_VEN.ENTIDADE EN,\n"
        "       ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE CI, ZEPTA_PEC.DESTINO_ABATE D, ZEPTA_PEC.ESPECIE_GADO "
        "E\n"
        " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE AND L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
        "   AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND EN.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO\n"
        "   AND R.ID_PROPRIEDADE_RURAL(+) = O.ID_PROPRIEDADE_RURAL AND CI.ID_CIDADE(+) = R.ID_CIDADE\n"
        "   AND D.ID_DESTINO_ABATE(+) = O.ID_DESTINO_ABATE AND E.ID_ESPECIE_GADO(+) = C.ID_ESPECIE_GADO) Y\n"
        " ORDER BY Y.DESCRICAO_ESPECIE, Y.ID_ESPECIE_GADO, Y.NUMERO_CARCACA";
}

// The lot's weighings between the two ids and its sanitary slaughters (one head of the average
// weight each), with the typing and quality of each half: side A and side B (B's own, else A's),
// half a head each; a carcass with one side and a sanitary animal are one head.
std::string sqlMetadesM(bool comIntervalo)
{
    // The clause goes into both weighing branches, never the sanitary one, which has no weighing
    // id. When it is left out, the statement has no PRIMEIRA_CABECA or ULTIMA_CABECA to bind.
    const std::string intervalo =
        comIntervalo ? "   AND C.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n" : "";
    // Sides of 130 and 128 kg give 0.5 head of 130 and 0.5 head of 128, together one head of 258
    // kg. The test is on null, so a second side recorded as 0 still counts as a half. The first
    // branch names the columns that the outer queries refer to.
    return "SELECT C.ID_ESPECIE_GADO, C.ID_TIPIFICACAO_GADO ID_TIPIFICACAO, C.ID_QUALIDADE_CARCACA ID_QUALIDADE,\n"
           "       CASE WHEN C.PESO2 IS NULL THEN 1 ELSE 0.5 END QUANTIDADE, NVL(C.PESO1, 0) PESO\n"
           "  FROM ZEPTA_PEC.CARCACA_PESAGEM C WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n" +
        intervalo +
        " UNION ALL\n"
        "SELECT C.ID_ESPECIE_GADO, NVL(C.ID_TIPIFICACAO_GADO_B, C.ID_TIPIFICACAO_GADO),\n"
        "       NVL(C.ID_QUALIDADE_CARCACA_B, C.ID_QUALIDADE_CARCACA), 0.5, C.PESO2\n"
        "  FROM ZEPTA_PEC.CARCACA_PESAGEM C WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE AND C.PESO2 IS NOT NULL\n" +
        intervalo +
        " UNION ALL\n"
        "SELECT S.ID_ESPECIE_GADO, S.ID_TIPIFICACAO_GADO, S.ID_QUALIDADE_CARCACA, 1, NVL(S.PESO_MEDIO, 0)\n"
        "  FROM ZEPTA_PEC.ABATE_SANITARIO S WHERE S.ID_LOTE_ABATE = :ID_LOTE_ABATE\n";
}

// One row per species for the summary of layout M, counting weighings and sanitary slaughters as
// whole heads. These rows drive the per-species tables. The lot parameter is called LOTE_ABATE
// here, unlike in the other queries, so it is bound apart from them.
std::string sqlTotalGeral()
{
    // Every row of X counts 1, so the divisor is at least 1. QUANTIDADE is already text when it
    // leaves the query: 12 heads become 0012.0.
    return "SELECT X.ID_ESPECIE_GADO, E.DESCRICAO ESPECIE, SUM(X.PESO) TOTAL_PESO,\n"
           "       TO_CHAR(SUM(X.QUANTIDADE), '0000.0') QUANTIDADE, ROUND(SUM(X.PESO) / SUM(X.QUANTIDADE), 2) "
           "MEDIA_KG,\n"
           "       " +
        arroba("SUM(X.PESO) / SUM(X.QUANTIDADE)") + " MEDIA_ARROBA, " + arroba("SUM(X.PESO)") +
        " TOTAL_ARROBA\n"
        "  FROM (SELECT C.ID_ESPECIE_GADO, NVL(C.PESO1, 0) + NVL(C.PESO2, 0) PESO, 1 QUANTIDADE\n"
        "          FROM ZEPTA_PEC.CARCACA_PESAGEM C WHERE C.ID_LOTE_ABATE = :LOTE_ABATE\n"
        "           AND C.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n"
        "        UNION ALL\n"
        "        SELECT S.ID_ESPECIE_GADO, NVL(S.PESO_MEDIO, 0), 1 FROM ZEPTA_PEC.ABATE_SANITARIO S\n"
        "         WHERE S.ID_LOTE_ABATE = :LOTE_ABATE) X, ZEPTA_PEC.ESPECIE_GADO E\n"
        " WHERE E.ID_ESPECIE_GADO(+) = X.ID_ESPECIE_GADO\n"
        " GROUP BY X.ID_ESPECIE_GADO, E.DESCRICAO ORDER BY E.DESCRICAO";
}

// The lot's price rows of the order's weight type, with their species.
const char* const kPrecosM =
    "  FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O,\n"
    "       ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL, ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.ESPECIE_GADO E\n"
    " WHERE P.ID_LOTE_ABATE = :ID_LOTE_ABATE AND L.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
    "   AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "   AND P.TIPO_PESO = DECODE(O.PESO_MORTO, 1, 'M', 'V')\n"
    "   AND CL.ID_CLASSIFICACAO_PESAGEM(+) = P.ID_CLASSIFICACAO_PESAGEM\n"
    "   AND T.ID_TIPIFICACAO_GADO(+) = P.ID_TIPIFICACAO_GADO\n"
    "   AND E.ID_ESPECIE_GADO(+) = CL.ID_ESPECIE_GADO\n";

// Totals over the lot's price rows. An aggregate without GROUP BY returns exactly one row even
// when nothing matches, and NVL turns its nulls into 0, so the line can print for a lot without
// prices.
std::string sqlTotalGeralClassi()
{
    // kPrecosM takes only rows of weight type 'M' when the order's PESO_MORTO is 1, and of type
    // 'V' otherwise.
    return "SELECT TO_CHAR(NVL(SUM(P.QUANTIDADE), 0), '0000.0') QUANTIDADE_TOTAL, NVL(SUM(P.PESO), 0)"
           " TOTAL_GERAL_PESO,\n       " +
        arroba("NVL(SUM(P.PESO), 0)") + " TOTAL_GERAL_ARROBA\n" + kPrecosM;
}

// Value per species of the lot's price rows. Weights are first gathered by species and unit price,
// then multiplied, so a species with several prices still ends as one line.
std::string sqlAnimaisDetalhe()
{
    // A species with 300 kg at 10 and 150 kg at 12 gives 20 x 10 + 10 x 12 = 320. The arrobas stay
    // unrounded here and only the value is rounded. TOTAL_GERAL_ARROBA is a value in this query,
    // while the same alias in sqlLayoutM and sqlTotalGeralClassi is a weight. A row without a
    // price counts as 0.
    return "SELECT G.ANIMAL, ROUND(SUM(G.ARROBAS * G.VALOR_UNITARIO), 3) VALOR_TOTAL_ARROBA,\n"
           "       ROUND(SUM(SUM(G.ARROBAS * G.VALOR_UNITARIO)) OVER (), 3) TOTAL_GERAL_ARROBA\n"
           "  FROM (SELECT E.DESCRICAO ANIMAL, NVL(P.VALOR_UNITARIO, 0) VALOR_UNITARIO, SUM(NVL(P.PESO, 0)) / 15"
           " ARROBAS\n" +
        std::string(kPrecosM) +
        "         GROUP BY E.DESCRICAO, NVL(P.VALOR_UNITARIO, 0)) G\n"
        " GROUP BY G.ANIMAL ORDER BY G.ANIMAL";
}

// Carcasses whose own typing has GRAXARIA = 1, counted whole with both sides' weight. The
// classification, typing and quality tables leave out the same flag.
std::string sqlCondenados()
{
    // The typing is joined without (+), so a carcass with no typing is not listed. The totals
    // exist only as columns of the rows: with no condemned carcass there is no row to read them
    // from, which is why the report keeps separate zero labels.
    return "SELECT G.*, SUM(G.PESO) OVER () TOTAL_PESO, SUM(G.QTD) OVER () TOTAL_QTD,\n"
           "       SUM(G.QTD) OVER (PARTITION BY G.ESPECIE) QTD_ESPECIE, TO_CHAR(G.QTD, '0000.0') QUANTIDADE\n"
           "  FROM (SELECT CL.DESCRICAO CLASSIFICACAO, E.DESCRICAO ESPECIE, T.DESCRICAO TIPIFICACAO, COUNT(*) QTD,\n"
           "               SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) PESO,\n"
           "               " +
        arroba("SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) / COUNT(*)") +
        " MEDIA_ARROBA\n"
        "          FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.ESPECIE_GADO E,\n"
        "               ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL\n"
        "         WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE AND T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
        "           AND T.GRAXARIA = 1 AND E.ID_ESPECIE_GADO(+) = C.ID_ESPECIE_GADO\n"
        "           AND CL.ID_CLASSIFICACAO_PESAGEM(+) = C.ID_CLASSIFICACAO_PESAGEM\n"
        "         GROUP BY CL.DESCRICAO, E.DESCRICAO, T.DESCRICAO) G\n"
        " ORDER BY G.CLASSIFICACAO, G.ESPECIE, G.TIPIFICACAO";
}

// One species' price rows per classification and unit price; a classification with two prices
// takes two lines. Filtering on :ID_ESPECIE_GADO also drops price rows that have no
// classification, in spite of the outer join in kPrecosM.
std::string sqlClassificacao()
{
    // Only rows with a quantity above 0 enter, which keeps the average's divisor positive.
    // SOMA_ARROBA adds the rounded lines, so it agrees with the printed column: two lines of 100
    // kg give 6.667 + 6.667 = 13.334, where converting 200 kg at once would give 13.333.
    return "SELECT CL.DESCRICAO CLASSIFICACAO, CL.PESO_INICIAL, SUM(P.QUANTIDADE) QUANTIDADE, SUM(P.PESO) PESO,\n"
           "       " +
        arroba("SUM(P.PESO)") +
        " ARROBA, ROUND(SUM(P.PESO) / SUM(P.QUANTIDADE), 2) MEDIA,\n"
        "       " +
        arroba("SUM(P.PESO) / SUM(P.QUANTIDADE)") +
        " MEDIA_ARROBA, P.VALOR_UNITARIO,\n"
        "       SUM(SUM(P.QUANTIDADE)) OVER () SOMA_QUANTIDADE, SUM(SUM(P.PESO)) OVER () SOMA_PESO,\n"
        "       SUM(" +
        arroba("SUM(P.PESO)") + ") OVER () SOMA_ARROBA\n" + kPrecosM +
        "   AND CL.ID_ESPECIE_GADO = :ID_ESPECIE_GADO AND NVL(T.GRAXARIA, 0) <> 1 AND NVL(P.QUANTIDADE, 0) > 0\n"
        " GROUP BY CL.DESCRICAO, CL.PESO_INICIAL, P.VALOR_UNITARIO\n"
        " ORDER BY CL.PESO_INICIAL, CL.DESCRICAO";
}

// Per typing or quality of the species' halves (rendering typings left out).
std::string sqlMetadesPor(const char* tabela, const char* chave, const char* id)
{
    // The table, its key and the matching column of the halves are spliced into the SQL as
    // identifiers, so callers pass fixed names. The join to D is an inner one, so halves without
    // that typing or quality are left out. T is joined separately because GRAXARIA must be tested
    // even when D is the quality table. MEDIA is per whole head: 0.5 head of 130 kg averages 260.
    return std::string("SELECT D.DESCRICAO, SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO) PESO,\n"
                       "       ROUND(SUM(X.PESO) / SUM(X.QUANTIDADE), 2) MEDIA\n"
                       "  FROM (") +
        sqlMetadesM(true) + ") X, " + tabela + " D, ZEPTA_PEC.TIPIFICACAO_GADO T\n" +
        " WHERE X.ID_ESPECIE_GADO = :ID_ESPECIE_GADO AND D." + chave + " = X." + id +
        "\n   AND T.ID_TIPIFICACAO_GADO(+) = X.ID_TIPIFICACAO AND NVL(T.GRAXARIA, 0) <> 1\n"
        " GROUP BY D.DESCRICAO ORDER BY D.DESCRICAO";
}

// Draws a rule of width w from the left edge of the band, y below its top.
void Linha(rpt::Band& b, const char* nome, rpt::LinePosition pos, double y, double w)
{
    rpt::Line& l = b.add<rpt::Line>(nome);
    l.position = pos;
    l.setBounds(0, y, w, 1);
}

// A row with a caption and no field; the name given is the one the element can later be found by
// with find().
rpt::BandRow Rotulo(const char* texto, const char* nome, double tamanho = 8, bool negrito = true)
{
    return {.caption = texto, .font = FonteRelatorio(tamanho, negrito), .captionName = nome};
}

// A caption and its field, both in a column of a table line.
rpt::BandRow NaColuna(rpt::BandRow r, double x, double w = 0)
{
    // sameLine keeps the row on the line of the one before it, so the order of rows in a list
    // decides what shares a line.
    r.column = x;
    r.width = w;
    r.sameLine = true;
    return r;
}

// A total under a table's column, on the line of the row before.
rpt::BandRow Valor(const char* campo, const char* formato, const char* nome, const ColunaRelatorio& coluna)
{
    // Only the column's x and w are used, so a caller may pass a made-up column with blank title
    // and field to place a value freely.
    rpt::BandRow r {.field = campo,
                    .displayFormat = formato,
                    .alignment = rpt::Alignment::Right,
                    .font = FonteRelatorio(7, true),
                    .fieldName = nome};
    return NaColuna(r, coluna.x, coluna.w);
}

// The field of a band row read from another dataset than the report's.
void DaFonte(rpt::Band& b, const char* nome, rpt::RowSource& fonte)
{
    // A name that is not found, or is no data field, is passed over silently, and the field then
    // stays with the report's own source. The address of the source is kept, so the source must
    // live as long as the report.
    if (auto* f = dynamic_cast<rpt::DataField*>(b.find(nome)))
        f->source = &fonte;
}

// A sub-report over `linhas` in band `b`, with its column titles in its title band and one line
// per row.
rpt::Report& SubTabela(rpt::Band& b, const char* nome, rpt::RowSource& linhas, std::span<const ColunaRelatorio> colunas,
                       const std::string& prefixo, const rpt::PageSetup& pagina, double largura, const char* titulo)
{
    // The sub-report keeps the address of `linhas` and takes over the page setup of its parent.
    // The inner report is returned so that callers can add groups or a summary to it.
    rpt::SubReport& s = b.addSubReport(nome, &linhas);
    s.setBounds(0, 0, largura, 0);
    rpt::Report& r = s.report;
    r.name = nome;
    r.page = pagina;
    const rpt::RowStyle estilo {.top = 1, .width = largura};
    std::vector<rpt::BandRow> cab;
    // An empty title gives no title line; the pointer itself must not be null, as it is read here.
    if (*titulo)
        cab.push_back(Rotulo(titulo, (std::string("lbl") + nome).c_str(), 9));
    // The prefix keeps element names apart between tables that show the same fields, such as
    // QUANTIDADE and PESO.
    for (rpt::BandRow t : TitulosColunas(colunas, prefixo + "lbl"))
        cab.push_back(t);
    r.titleBand().addRows(cab, estilo);
    r.detail().addRows(CelulasColunas(colunas, prefixo + "fld"), {.width = largura, .lineGap = 0.25});
    return r;
}

// The columns of layout H's lines and summaries.
const ColunaRelatorio kColunasH[] = {
    {"Categoria", "ESPÉCIE", 0, 40, ""},     {"CG", "SIGLA", 41, 12, ""},
    {"Banda Um", "SEQBANDA1", 54, 16, ""},   {"Kilos", "PESO", 71, 18, kKg},
    {"Banda Dois", "SEQBANDA2", 91, 18, ""}, {"Kilos", "PESO2", 110, 18, kKg},
    {"Total", "TOTAL", 129, 20, kKg},        {"Desde", "PESO_INICIAL", 151, 18, kKg},
    {"Até", "PESO_FINAL", 171, 19, kKg},
};
// The species footer takes its positions from entries 4, 5 and 6, so a column inserted before them
// shifts the totals. The quantity keeps one decimal because a carcass may count as two halves.
const ColunaRelatorio kColunasResumoH[] = {
    {"Espécie", "ESPECIE", 0, 36, ""},
    {"Classificação Kg", "CLASSIFICACAO", 37, 40, ""},
    {"CG", "SIGLA", 78, 16, ""},
    {"Tipificação", "TIPIFICACAO", 95, 30, ""},
    {"Quantidade", "QUANTIDADE", 126, 20, "##,###,##0.0"},
    {"Peso", "PESO", 147, 22, kKg},
    {"Média", "MEDIA", 170, 20, kKg},
};
// Entries 1 to 3 also place the final totals. The quantity has no decimals, since this summary
// counts whole carcasses.
const ColunaRelatorio kColunasResumo2H[] = {
    {"Espécie", "ESPECIE", 0, 60, ""},
    {"Quantidade", "QUANTIDADE", 61, 30, "##,###,##0"},
    {"Peso", "PESO", 92, 30, kKg},
    {"Média", "MEDIA", 123, 30, kKg},
};

// The columns of layout M.
const ColunaRelatorio kColunasM[] = {
    {"Seq", "NUMERO_CARCACA", 0, 14, ""},    {"Produto", "DESCRICAO_ESPECIE", 15, 60, ""},
    {"Peso A", "PESO", 76, 24, kKg},         {"Peso B", "PESO2", 101, 24, kKg},
    {"Peso Liquído", "TOTAL", 126, 26, kKg}, {"Peso @", "TOTAL_ARROBA", 153, 24, kArroba},
};
// Entries 1, 2 and 6 place the "Total Produto:" line, so indexes and columns must change together.
const ColunaRelatorio kColunasClassificacaoM[] = {
    {"Classificação", "CLASSIFICACAO", 0, 50, ""},
    {"Qtd", "QUANTIDADE", 51, 16, "##,###,##0.0"},
    {"Peso", "PESO", 68, 22, kKg},
    {"Média", "MEDIA", 91, 20, kKg},
    {"Média@", "MEDIA_ARROBA", 112, 20, kArroba},
    {"Valor@", "VALOR_UNITARIO", 133, 20, kArroba},
    {"Total@", "ARROBA", 154, 22, kArroba},
};
// The query also returns MEDIA, which only the quality table prints.
const ColunaRelatorio kColunasTipificacaoM[] = {
    {"Tipificação", "DESCRICAO", 0, 50, ""},
    {"Qtd", "QUANTIDADE", 51, 16, "##,###,##0.0"},
    {"Peso", "PESO", 68, 22, kKg},
};
const ColunaRelatorio kColunasQualidadeM[] = {
    {"Qualidade", "DESCRICAO", 0, 50, ""},
    {"Qtd", "QUANTIDADE", 51, 16, "##,###,##0.0"},
    {"Peso", "PESO", 68, 22, kKg},
    {"Média", "MEDIA", 91, 20, kKg},
};
// Entry 1 also places the "Total Romaneio" value; its three decimals match the ROUND(..., 3) of
// the query.
const ColunaRelatorio kColunasAnimaisM[] = {
    {"Animal", "ANIMAL", 0, 60, ""},
    {"Valor T.", "VALOR_TOTAL_ARROBA", 61, 30, kArroba},
};
// Entries 3 and 4 place the condemned totals as well as the zero labels that stand in for them.
const ColunaRelatorio kColunasCondenadosM[] = {
    {"Classificação", "CLASSIFICACAO", 0, 40, ""},
    {"Espécie", "ESPECIE", 41, 34, ""},
    {"Tipificação", "TIPIFICACAO", 76, 34, ""},
    {"Qtd", "QTD", 111, 16, kCondenados},
    {"Peso", "PESO", 128, 22, kKg},
    {"Média@", "MEDIA_ARROBA", 151, 22, kArroba},
};

// The page footer of both slips: product, the user (a caption, then the label that gets the
// user's name, when named), emission date and time, page.
void Rodape(rpt::Report& r, const char* rotuloUsuario, const char* nomeUsuario, const char* nomeValor, bool comPagina)
{
    // The user field is not tied to a source here: each caller must do so with DaFonte, using the
    // name it passed in.
    const double largura = r.page.bodyWidth();
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    Linha(rod, "ppLineRodape", rpt::LinePosition::Top, 0, largura);
    std::vector<rpt::BandRow> linhas {Rotulo(kProdutoRomaneio, "ppLabelProduto", 8, false),
                                      NaColuna(Rotulo(rotuloUsuario, nomeUsuario, 8, false), 45)};
    // An empty `nomeValor` replaces the caption row pushed last with a field named `nomeUsuario`.
    // `rotuloUsuario` then goes unused, and the caller puts the caption into the value.
    if (!*nomeValor) // the label's own text then carries the user
        linhas.back() =
            NaColuna({.field = "USUARIO", .font = FonteRelatorio(8, false), .fieldName = nomeUsuario}, 45, 70);
    // With a value name, the caption stays at 45 and the user's name is a field of its own at 68.
    if (*nomeValor)
        linhas.push_back(
            NaColuna({.field = "USUARIO", .font = FonteRelatorio(8, false), .fieldName = nomeValor}, 68, 40));
    linhas.push_back(forms::LinhaSistema("Emissão:", "ppLabelEmissao", rpt::SystemVariable::PrintDateTime,
                                         "ppSystemVariableEmissao", 120, 30));
    // The page number sits 22 from the right edge of the body, so it follows the page width.
    if (comPagina)
        linhas.push_back(forms::LinhaSistema("Pag.:", "ppLabelPagina", rpt::SystemVariable::PageNumber,
                                             "ppSystemVariablePagina", r.page.bodyWidth() - 22, 0));
    rod.addRows(linhas, {.top = 1.5, .width = largura});
}

} // namespace

// ---- layout H ----

struct TRomaneioAbateH::Impl {
    // The row sources are built over the report's own queries before these have their SQL, because
    // Impl is created in the initializer list and PreparaConsulta runs in the constructor body.
    explicit Impl(TRomaneioAbateH& r)
        : linhas(r.Q_RomaneioAbate)
        , resumo(r.Q_ResumoRomaneioAbate)
        , resumo2(r.Q_ResumoRomaneioAbate2)
    {
    }
    // `linhas` feeds the slip's lines, the other two feed the sub-reports of the summary. The
    // report keeps their addresses, which stay put because Impl lives on the heap.
    TLinhasDataSet linhas, resumo, resumo2;
    // The logo and title pointers refer to elements of the page header; they are null until the
    // constructor has added those elements.
    rpt::Image* logo = nullptr;
    rpt::Label* titulo = nullptr;
    // Holds the user text of the footer, filled just before printing.
    ValoresRelatorio usuario;
};

// Sets up queries and bands only; nothing is opened until abre().
TRomaneioAbateH::TRomaneioAbateH()
    : impl_(std::make_unique<Impl>(*this))
{
    PreparaConsulta(Q_RomaneioAbate, "Q_RomaneioAbate", sqlRomaneioAbate());
    PreparaConsulta(Q_ResumoRomaneioAbate, "Q_ResumoRomaneioAbate", sqlResumoRomaneioAbate());
    PreparaConsulta(Q_ResumoRomaneioAbate2, "Q_ResumoRomaneioAbate2", sqlResumoRomaneioAbate2());

    rpt::Report& r = rbRelatorioRomaneioAbate;
    r.name = "rbRelatorioRomaneioAbate";
    r.title = "Romaneio de Abate";
    r.page = rpt::PageSetup::a4(10);
    r.source = &impl_->linhas;
    // An empty slip prints no pages; abre() also reports this case through its result.
    r.printWhenEmpty = false;
    const double largura = r.page.bodyWidth();

    // Page header: logo, title, the lot's fields, the column titles.
    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    // Only the frame is placed here; the picture itself is loaded by the header's beforePrint
    // hook.
    impl_->logo = &cab.add<rpt::Image>("ppImage1");
    impl_->logo->setBounds(0, 0, 36, 16);
    impl_->logo->fit = rpt::ImageFit::Proportional;
    cab.addRows({{.caption = "Romaneio de Abate",
                  .alignment = rpt::Alignment::Center,
                  .font = FonteRelatorio(14, true),
                  .captionName = "ppLabelTitulo"}},
                {.top = 4, .width = largura});
    // The title is looked up by the name given just above. If the two names differ, the pointer is
    // null and Titulo() would write through it.
    impl_->titulo = dynamic_cast<rpt::Label*>(cab.find("ppLabelTitulo"));
    // Derives the label's name from the field's, so a field can be given only once per band
    // without repeating a name.
    const auto par = [](const char* rotulo, const char* campo, double w = 0, const char* formato = "") {
        return ParRelatorio(rotulo, std::string("ppLabel") + campo, campo, w, formato);
    };
    // NaMesmaLinha puts a pair on the line of the one before, which gives five lines here. The
    // fields come from the main query, whose rows each carry the lot's data; the quantity counts
    // all the selected carcasses, also when an order brings in several lots.
    cab.addRows({par("Pecuarista:", "PECUARISTA", 110), NaMesmaLinha(par("Lote:", "NUMERO_LOTE", 20)),
                 NaMesmaLinha(par("OC:", "ID_ORDEM_COMPRA_GADO")), par("Propriedade:", "PROPRIEDADE", 110),
                 NaMesmaLinha(par("Data de Abate:", "DATA_ABATE", 0, "dd/mm/yyyy")), par("Endereço:", "ENDERECO", 110),
                 NaMesmaLinha(par("Moeda:", "MOEDA")), par("Cidade:", "CIDADE", 110),
                 NaMesmaLinha(par("Quantidade:", "QUANTIDADE_CABECA", 0, "0")), par("Curral:", "CURRAL", 110),
                 NaMesmaLinha(par("Estabelecimento:", "ESTABELECIMENTO"))},
                {.top = 18, .width = largura});
    // The titles share kColunasH with the detail cells, so a change to the table moves both.
    cab.addRows(TitulosColunas(kColunasH, "ppLabel", 8), {.top = 1, .width = largura});

    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.addRows(CelulasColunas(kColunasH, "ppDB", 8), {.width = largura, .lineGap = 0.25});

    // Summary: the sides' totals, then the two summaries.
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    Linha(sum, "ppLineTotal", rpt::LinePosition::Top, 0, largura);
    // Places a bold total at the x and width of its table column.
    const auto total = [](const char* campo, const ColunaRelatorio& c) {
        rpt::BandRow t =
            NaColuna({.field = campo, .displayFormat = kKg, .fieldName = std::string("ppDB") + campo}, c.x, c.w);
        t.alignment = rpt::Alignment::Right;
        t.font = FonteRelatorio(8, true);
        return t;
    };
    // Indexes 3, 5 and 6 are PESO, PESO2 and TOTAL in kColunasH. The totals are window columns of
    // the main query, so the row the summary finds current does not matter.
    sum.addRows({Rotulo("TOTAL", "ppLabelTotal"), total("PESO_TOTAL1", kColunasH[3]),
                 total("PESO_TOTAL2", kColunasH[5]), total("TOTAL_GERAL", kColunasH[6])},
                {.top = 1, .width = largura});
    rpt::Report& resumo =
        SubTabela(sum, "ppSubReportResumo", impl_->resumo, kColunasResumoH, "ppResumo", r.page, largura, "");
    // Grouping breaks when ESPECIE changes, so it depends on the query's ORDER BY keeping a
    // species' rows together.
    rpt::Group& g = resumo.addGroup("ppGroupEspecie", "ESPECIE");
    g.footer.name = "ppGroupFooterEspecie";
    // These are the species' own figures, read from the PARTITION BY ESPECIE columns of the
    // current row.
    g.footer.addRows({Rotulo("Total Geral", "ppLabelTotalEspecie"),
                      Valor("QTD_ESPECIE", "##,###,##0.0", "ppResumoQtdEspecie", kColunasResumoH[4]),
                      Valor("PESO_ESPECIE", kKg, "ppResumoPesoEspecie", kColunasResumoH[5]),
                      Valor("MEDIA_ESPECIE", kKg, "ppResumoMediaEspecie", kColunasResumoH[6])},
                     {.top = 0.5, .width = largura});
    rpt::Report& resumo2 =
        SubTabela(sum, "ppSubReportResumo2", impl_->resumo2, kColunasResumo2H, "ppResumo2", r.page, largura, "");
    // A Rotulo starts a new line and the Valor after it joins that line, which gives three lines
    // of caption and total.
    resumo2.summary().addRows(
        {Rotulo("Quantidade de Animais", "ppLabelQtdAnimais"),
         Valor("QTD_TOTAL", "##,###,##0", "ppResumo2QtdTotal", kColunasResumo2H[1]),
         Rotulo("Total", "ppLabelResumo2Total"), Valor("PESO_TOTAL", kKg, "ppResumo2PesoTotal", kColunasResumo2H[2]),
         Rotulo("Média", "ppLabelResumo2Media"), Valor("MEDIA_TOTAL", kKg, "ppResumo2MediaTotal", kColunasResumo2H[3])},
        {.top = 1, .width = largura});

    Rodape(r, "Usuário:", "ppLabel106", "", false);
    // The main query has a USUARIO column as well; without this link the field would print that
    // one, which lacks the "Usuário: " caption.
    DaFonte(r.pageFooter(), "ppLabel106", impl_->usuario);

    // Reads the user when printing starts, not when the object is built. Both hooks capture
    // `this`, so the object must stay at its address while the report is in use.
    r.beforePrint = [this](rpt::Report&) { impl_->usuario.campos["USUARIO"] = "Usuário: " + UsuarioBanco(); };
    cab.beforePrint = [this](rpt::Band&) { forms::CarregaLogotipo(*impl_->logo); };
}

// Defined here because std::unique_ptr needs the complete Impl type to delete it.
TRomaneioAbateH::~TRomaneioAbateH() = default;

// Changes the heading printed on the page and the report's own title together, so the two stay
// equal.
void TRomaneioAbateH::Titulo(const std::string& titulo)
{
    impl_->titulo->text = titulo;
    rbRelatorioRomaneioAbate.title = titulo;
}

// A nonzero `lote` selects that lot; with 0 the order's lots are taken, and a nonzero `filtra`
// narrows them to the ids under key 1 of ZEPTA.CLAUSULA_IN. Earlier results are closed first, so
// an instance can be opened again. Returns false when no carcass matches.
bool TRomaneioAbateH::abre(double lote, double ordem, double filtra)
{
    Fecha();
    // In the order case nothing links L to O, so the setting comes back once per lot in the table;
    // DISTINCT folds these rows into one.
    Consulta parametro("SELECT DISTINCT NVL(P.UTILIZA_DESCLASSIFICACAO_BANDA, 0) B FROM ZEPTA_PEC.PARAMETROS P,"
                       " ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L"
                       " WHERE P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                       "   AND ((L.ID_LOTE_ABATE = :L AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO)"
                       "     OR (:L = 0 AND O.ID_ORDEM_COMPRA_GADO = :O))");
    db::Query& p = parametro.num("L", lote).num("O", ordem).abre();
    // Without a settings row the value is 0, and the first summary counts whole carcasses.
    const double banda = p.IsEmpty() ? 0 : p.FieldByName("B").AsFloat();
    // The three queries share kLotesH and must get the same values, or the summaries would cover
    // other carcasses than the slip.
    for (db::Query* q : {&Q_RomaneioAbate, &Q_ResumoRomaneioAbate, &Q_ResumoRomaneioAbate2}) {
        q->ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        q->ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        q->ParamByName("FILTRA_LOTE_ABATE").SetAsFloat(filtra);
    }
    // Only this summary has a BANDA parameter.
    Q_ResumoRomaneioAbate.ParamByName("BANDA").SetAsFloat(banda);
    Q_RomaneioAbate.Open();
    // the summaries open with the slip, over the same carcasses
    Q_ResumoRomaneioAbate.Open();
    Q_ResumoRomaneioAbate2.Open();
    return !Q_RomaneioAbate.IsEmpty();
}

// With a nonzero lot the two zeros have no effect, as the first arm of kLotesH decides alone.
bool TRomaneioAbateH::AbreLote(double IdLoteAbate) { return abre(IdLoteAbate, 0, 0); }
// Lot 0 switches the queries to the order. With a nonzero filter, the wanted lot ids must already
// be in ZEPTA.CLAUSULA_IN under key 1 when this is called.
bool TRomaneioAbateH::AbreOrdem(double IdOrdemCompra, double FiltraLoteAbate)
{
    return abre(0, IdOrdemCompra, FiltraLoteAbate);
}

void TRomaneioAbateH::Fecha()
{
    for (db::Query* q : {&Q_RomaneioAbate, &Q_ResumoRomaneioAbate, &Q_ResumoRomaneioAbate2})
        q->Close();
}

// Needs a prior AbreLote or AbreOrdem, since layout walks the open datasets.
rpt::Document TRomaneioAbateH::Monta(const rpt::TextMeasurer& measurer)
{
    return rpt::layout(rbRelatorioRomaneioAbate, measurer);
}

// ---- layout M ----

struct TRomaneioAbateM::Impl {
    // As in layout H, the row sources are built before the queries receive their SQL.
    explicit Impl(TRomaneioAbateM& r)
        : linhas(r.Q_LayoutM)
        , totalGeral(r.Q_TotalGeral)
        , classi(r.Q_TotalGeral_Classi)
        , animais(r.Q_Animais_Detalhe)
        , condenados(r.Q_Condenados)
        , classificacao(r.Q_Classificacao)
        , tipificacao(r.Q_Tipificacao)
        , qualidade(r.Q_Qualidade)
    {
    }
    // The last three are closed and reopened for each species during layout; the others stay open
    // from Abre() until Fecha().
    TLinhasDataSet linhas, totalGeral, classi, animais, condenados, classificacao, tipificacao, qualidade;
    rpt::Image* logo = nullptr;
    ValoresRelatorio usuario;
    // The detail band of the closing sub-report, kept so that the condemned totals and their zero
    // labels can be switched after each opening.
    rpt::Band* totalCondenados = nullptr;
};

// Lays out the whole report without reading data. The queries for classification, typing and
// quality get their parameters much later, from the species header's hook.
TRomaneioAbateM::TRomaneioAbateM()
    : impl_(std::make_unique<Impl>(*this))
{
    PreparaConsulta(Q_LayoutM, "Q_LayoutM", sqlLayoutM());
    PreparaConsulta(Q_TotalGeral, "Q_TotalGeral", sqlTotalGeral());
    PreparaConsulta(Q_TotalGeral_Classi, "Q_TotalGeral_Classi", sqlTotalGeralClassi());
    PreparaConsulta(Q_Animais_Detalhe, "Q_Animais_Detalhe", sqlAnimaisDetalhe());
    PreparaConsulta(Q_Condenados, "Q_Condenados", sqlCondenados());
    PreparaConsulta(Q_Classificacao, "Q_Classificacao", sqlClassificacao());
    // The last argument is the column alias in sqlMetadesM, while the one before it is the key of
    // the lookup table.
    PreparaConsulta(Q_Tipificacao, "Q_Tipificacao",
                    sqlMetadesPor("ZEPTA_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO"));
    PreparaConsulta(Q_Qualidade, "Q_Qualidade",
                    sqlMetadesPor("ZEPTA_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", "ID_QUALIDADE"));

    rpt::Report& r = ppLayout_M;
    r.name = "ppLayout_M";
    r.title = "Romaneio de Abate";
    r.page = rpt::PageSetup::letter(10);
    r.source = &impl_->linhas;
    r.printWhenEmpty = false;
    const double largura = r.page.bodyWidth();
    const auto par = [](const char* rotulo, const char* campo, double w = 0, const char* formato = "") {
        return ParRelatorio(rotulo, std::string("ppLabel") + campo, campo, w, formato);
    };

    // Built ahead of the list because the memo flag has to be set on the row before it is added to
    // the band.
    rpt::BandRow obs = par("OBS:", "OBSERVACOES");
    obs.memo = true;
    // Title: logo, title and the lot.
    rpt::Band& tit = r.titleBand();
    tit.name = "ppTitleBand1";
    impl_->logo = &tit.add<rpt::Image>("ppImageLayoutM");
    impl_->logo->setBounds(0, 0, 36, 16);
    impl_->logo->fit = rpt::ImageFit::Proportional;
    tit.addRows({{.caption = "Romaneio de Abate",
                  .alignment = rpt::Alignment::Center,
                  .font = FonteRelatorio(14, true),
                  .captionName = "ppLabelTitulo"}},
                {.top = 4, .width = largura});
    // The lot's data goes into the title band here, while layout H has it in the page header.
    tit.addRows({par("Pecuarista:", "PECUARISTA", 110), NaMesmaLinha(par("Lote:", "NUMERO_LOTE", 20)),
                 NaMesmaLinha(par("OC:", "ID_ORDEM_COMPRA_GADO")), par("Propriedade:", "PROPRIEDADE", 110),
                 NaMesmaLinha(par("Data:", "DATA_INICIO", 22)), NaMesmaLinha(par("Hora:", "HORA_INICIO")),
                 par("Cidade:", "CIDADE", 80), NaMesmaLinha(par("UF:", "UF", 10)),
                 NaMesmaLinha(par("Quantidade:", "QUANTIDADE_CABECA")), par("Espécie:", "ESPECIE"),
                 par("Destino:", "DESTINO"), obs},
                {.top = 18, .width = largura});

    // Per species: the column titles, one line per carcass, the species' totals.
    rpt::Group& g = r.addGroup("ppGroup1", "ID_ESPECIE_GADO");
    g.header.name = "ppGroupHeaderBand1";
    g.header.addRows(TitulosColunas(kColunasM, "ppLabel", 8), {.top = 2, .width = largura});
    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.addRows(CelulasColunas(kColunasM, "ppDB", 8), {.width = largura, .lineGap = 0.25});
    g.footer.name = "ppGroupFooterBand1";
    Linha(g.footer, "ppLineEspecie", rpt::LinePosition::Top, 0, largura);
    // Both species averages and totals are columns of the current row, computed over the species'
    // partition, so the footer does no adding up itself.
    g.footer.addRows({par("Qtd. de Animais:", "QTD_ANIMAL_ESP", 20, "0"),
                      NaMesmaLinha(par("Total Kg:", "PESO_KG_ESP", 28, kKg)),
                      NaMesmaLinha(par("Total @:", "PESO_ARROBA_ESP", 28, kArroba)),
                      par("Média por cabeça @:", "MEDIA_ARROBA_ESP", 28, kArroba),
                      NaMesmaLinha(par("Média Kg:", "MEDIA_KG_ESP", 28, kKg))},
                     {.top = 1, .width = largura});

    // Summary: per species the classification, typing and quality; the totals, the values, the
    // condemned carcasses and the lot's figures.
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    // Runs over the species totals, one row per species. Its content sits in the group header, so
    // each row yields one heading with three tables beneath it.
    rpt::SubReport& especies = sum.addSubReport("ppSubReportEspecies", &impl_->totalGeral);
    especies.setBounds(0, 0, largura, 0);
    rpt::Report& re = especies.report;
    re.name = "ppSubReportEspecies";
    re.page = r.page;
    rpt::Group& ge = re.addGroup("ppGroup2", "ID_ESPECIE_GADO");
    rpt::Band& gh2 = ge.header;
    gh2.name = "ppGroupHeaderBand2";
    gh2.addRows({{.field = "ESPECIE", .font = FonteRelatorio(10, true), .fieldName = "ppDBEspecieResumo"}},
                {.top = 3, .width = largura});
    rpt::Report& cl = SubTabela(gh2, "ppSubReportClassificacao", impl_->classificacao, kColunasClassificacaoM,
                                "ppClassi", r.page, largura, "Classificação");
    // Placed by entries 1, 2 and 6 of the column table: quantity, weight and arrobas.
    cl.summary().addRows({Rotulo("Total Produto:", "ppLabelTotalProduto"),
                          Valor("SOMA_QUANTIDADE", "##,###,##0.0", "ppClassiSomaQtd", kColunasClassificacaoM[1]),
                          Valor("SOMA_PESO", kKg, "ppClassiSomaPeso", kColunasClassificacaoM[2]),
                          Valor("SOMA_ARROBA", kArroba, "ppClassiSomaArroba", kColunasClassificacaoM[6])},
                         {.top = 0.5, .width = largura});
    SubTabela(gh2, "ppSubReportTipificacao", impl_->tipificacao, kColunasTipificacaoM, "ppTipi", r.page, largura,
              "Tipificação");
    SubTabela(gh2, "ppSubReportQualidade", impl_->qualidade, kColunasQualidadeM, "ppQuali", r.page, largura,
              "Qualidade");
    // It has to run before the three tables are laid out, because they read whatever their queries
    // hold at that moment. Q_TotalGeral supplies the current species, so it must be open and on
    // that row; lot and id range are the same on all rows of Q_LayoutM.
    gh2.beforePrint = [this](rpt::Band&) { // each species group reads its own classification
        const double especie = Q_TotalGeral.FieldByName("ID_ESPECIE_GADO").AsFloat();
        const double lote = Q_LayoutM.FieldByName("ID_LOTE_ABATE").AsFloat();
        // Closed before rebinding, as the query still holds the rows of the species printed
        // before.
        Q_Classificacao.Close();
        Q_Classificacao.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        Q_Classificacao.ParamByName("ID_ESPECIE_GADO").SetAsFloat(especie);
        Q_Classificacao.Open();
        // These two read the weighings and need the id range as well; the classification reads
        // price rows and has no such parameters.
        for (db::Query* q : {&Q_Tipificacao, &Q_Qualidade}) {
            q->Close();
            q->ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
            q->ParamByName("ID_ESPECIE_GADO").SetAsFloat(especie);
            q->ParamByName("PRIMEIRA_CABECA").SetAsFloat(Q_LayoutM.FieldByName("PRIMEIRA_CABECA").AsFloat());
            q->ParamByName("ULTIMA_CABECA").SetAsFloat(Q_LayoutM.FieldByName("ULTIMA_CABECA").AsFloat());
            q->Open();
        }
    };

    // "Total Geral:" of the lot's price rows
    rpt::SubReport& tg = sum.addSubReport("ppSubReportTotalGeral", &impl_->classi);
    tg.setBounds(0, 0, largura, 0);
    tg.report.name = "ppSubReportTotalGeral";
    tg.report.page = r.page;
    // The columns are made up on the spot for their x and width. The quantity has no mask because
    // the query already delivers it as text.
    tg.report.detail().addRows({Rotulo("Total Geral:", "ppLabelTotalGeral", 9),
                                Valor("QUANTIDADE_TOTAL", "", "ppDBQuantidadeTotal", {"", "", 40, 24, ""}),
                                Valor("TOTAL_GERAL_PESO", kKg, "ppDBTotalGeralPeso", {"", "", 66, 30, ""}),
                                Valor("TOTAL_GERAL_ARROBA", kArroba, "ppDBTotalGeralArroba", {"", "", 98, 30, ""})},
                               {.top = 3, .width = largura});

    rpt::Report& an =
        SubTabela(sum, "ppSubReportAnimais", impl_->animais, kColunasAnimaisM, "ppAnimais", r.page, largura, "");
    // This total is the sum of the species' values, not a weight.
    an.summary().addRows({Rotulo("Total Romaneio", "ppLabelTotalRomaneio"),
                          Valor("TOTAL_GERAL_ARROBA", kArroba, "ppAnimaisTotal", kColunasAnimaisM[1])},
                         {.top = 0.5, .width = largura});
    SubTabela(sum, "ppSubReportCondenados", impl_->condenados, kColunasCondenadosM, "ppCond", r.page, largura,
              "Condenados");
    // the condemned totals; "0" and "0,0" when the lot has none; then the lot's figures (the
    // columns of its rows)
    rpt::SubReport& fim = sum.addSubReport("ppSubReportTotais", nullptr);
    fim.setBounds(0, 0, largura, 0);
    fim.report.name = "ppSubReportTotais";
    fim.report.page = r.page;
    // With no source there are no rows, and this setting is what lets the detail band print.
    fim.report.printWhenEmpty = true;
    impl_->totalCondenados = &fim.report.detail();
    // The two fields and the two zero labels share the same positions; Q_CondenadosAfterOpen()
    // leaves just one pair visible.
    impl_->totalCondenados->addRows(
        {Rotulo("Total Condenados:", "ppLabelTotalCondenados"),
         Valor("TOTAL_QTD", kCondenados, "ppDBQtdCondenados", kColunasCondenadosM[3]),
         Valor("TOTAL_PESO", kKg, "ppDBPesoCondenados", kColunasCondenadosM[4]),
         NaColuna({.caption = "0", .alignment = rpt::Alignment::Right, .captionName = "ppLabelZeroQtd"},
                  kColunasCondenadosM[3].x, kColunasCondenadosM[3].w),
         NaColuna({.caption = "0,0", .alignment = rpt::Alignment::Right, .captionName = "ppLabelZeroPeso"},
                  kColunasCondenadosM[4].x, kColunasCondenadosM[4].w)},
        {.top = 1, .width = largura});
    // Both totals come from the condemned rows, where they repeat on each row.
    for (const char* nome : {"ppDBQtdCondenados", "ppDBPesoCondenados"})
        DaFonte(*impl_->totalCondenados, nome, impl_->condenados);
    impl_->totalCondenados->addRows({par("Qtd. de Animais:", "CABECAS", 20, "0"),
                                     NaMesmaLinha(par("Total Kg:", "TOTAL_GERAL", 30, kKg)),
                                     NaMesmaLinha(par("Total @:", "TOTAL_GERAL_ARROBA", 30, kArroba)),
                                     par("Média por cabeça @:", "TOTAL_MEDIA_ARROBA", 30, kArroba),
                                     NaMesmaLinha(par("Média Kg:", "TOTAL_GERAL_MEDIA", 30, kKg))},
                                    {.top = 3, .width = largura});
    // The names have to match those of the fields added just above. DaFonte skips a name it cannot
    // find, and that field would be left without any source.
    for (const char* nome :
         {"fldCABECAS", "fldTOTAL_GERAL", "fldTOTAL_GERAL_ARROBA", "fldTOTAL_MEDIA_ARROBA", "fldTOTAL_GERAL_MEDIA"})
        DaFonte(*impl_->totalCondenados, nome, impl_->linhas);

    Rodape(r, "Nome Usuário:", "ppLabelNomeUsuario", "ppNomeUsuario", true);
    // The main query of this layout has no USUARIO column, so the name can only come from here.
    DaFonte(r.pageFooter(), "ppNomeUsuario", impl_->usuario);

    // The logo is loaded only while it is visible, so hiding the image also spares the loading.
    // The user goes in without a caption, as the footer prints that as its own label.
    r.beforePrint = [this](rpt::Report&) {
        if (impl_->logo->visible)
            forms::CarregaLogotipo(*impl_->logo);
        impl_->usuario.campos["USUARIO"] = UsuarioBanco();
    };
}

// Kept in this file for the same reason as the destructor of layout H: Impl must be complete here.
TRomaneioAbateM::~TRomaneioAbateM() = default;

// Called by Abre() once Q_Condenados is open. It sets both pairs each time, so a lot without
// condemned carcasses leaves no trace on the next one opened with the same instance.
void TRomaneioAbateM::Q_CondenadosAfterOpen()
{
    const bool tem = !Q_Condenados.IsEmpty();
    rpt::Band& b = *impl_->totalCondenados;
    // The result of find() is used unchecked, so these names must be the ones the constructor gave
    // the elements.
    for (const char* nome : {"ppDBQtdCondenados", "ppDBPesoCondenados"})
        b.find(nome)->visible = tem;
    for (const char* nome : {"ppLabelZeroQtd", "ppLabelZeroPeso"})
        b.find(nome)->visible = !tem;
}

// Opens the main query first, because the others depend on it: it decides whether there is
// anything to print and supplies the range of weighing ids. The three queries of the species
// tables are not opened here but during layout.
bool TRomaneioAbateM::Abre(double IdLoteAbate)
{
    Fecha();
    Q_LayoutM.ParamByName("ID_LOTE_ABATE").SetAsFloat(IdLoteAbate);
    Q_LayoutM.Open();
    // Returning here leaves the remaining queries closed.
    if (Q_LayoutM.IsEmpty())
        return false;
    for (db::Query* q : {&Q_TotalGeral_Classi, &Q_Animais_Detalhe, &Q_Condenados}) {
        q->ParamByName("ID_LOTE_ABATE").SetAsFloat(IdLoteAbate);
        q->Open();
    }
    // Must follow the opening of Q_Condenados, whose emptiness decides which labels show.
    Q_CondenadosAfterOpen();
    Q_TotalGeral.ParamByName("LOTE_ABATE").SetAsFloat(IdLoteAbate);
    // The range is read from the first row, though any row would do, as MIN and MAX run over the
    // whole lot.
    Q_TotalGeral.ParamByName("PRIMEIRA_CABECA").SetAsFloat(Q_LayoutM.FieldByName("PRIMEIRA_CABECA").AsFloat());
    Q_TotalGeral.ParamByName("ULTIMA_CABECA").SetAsFloat(Q_LayoutM.FieldByName("ULTIMA_CABECA").AsFloat());
    Q_TotalGeral.Open();
    return true;
}

// Also closes the three species queries, which the print hook leaves open on the last species.
void TRomaneioAbateM::Fecha()
{
    for (db::Query* q : {&Q_LayoutM, &Q_TotalGeral, &Q_TotalGeral_Classi, &Q_Animais_Detalhe, &Q_Condenados,
                         &Q_Classificacao, &Q_Tipificacao, &Q_Qualidade})
        q->Close();
}

// Needs a successful Abre() first; layout also runs the hook that reopens the species queries, so
// Q_LayoutM and Q_TotalGeral must still be open.
rpt::Document TRomaneioAbateM::Monta(const rpt::TextMeasurer& measurer) { return rpt::layout(ppLayout_M, measurer); }

// ---- the slip button ----

void VisualizaRomaneioPaginas(LayoutRomaneio layout, double IdLoteAbate, ui::Component* owner)
{
    const char* const semDados = "Não há dados para impressão do relatório!";
    // Layout H is tested by name; any other value falls through to layout M.
    if (layout == LayoutRomaneio::H) {
        TRomaneioAbateH h;
        if (!h.AbreLote(IdLoteAbate))
            Recusar(semDados, ui::MsgDlgType::Information);
        // The preview works on the report inside `h`, so `h` and its open queries must last until
        // ComDialogo returns.
        ComDialogo(forms::F_Preview, owner, [&](forms::TF_Preview& p) { p.Execute(h.rbRelatorioRomaneioAbate); });
        return;
    }
    TRomaneioAbateM m;
    if (!m.Abre(IdLoteAbate))
        Recusar(semDados, ui::MsgDlgType::Information);
    // As with layout H, `m` must outlive the preview: its hooks go on reading and reopening
    // queries as the pages are laid out.
    ComDialogo(forms::F_Preview, owner, [&](forms::TF_Preview& p) { p.Execute(m.ppLayout_M); });
}

} // namespace zepta::purchase_orders
