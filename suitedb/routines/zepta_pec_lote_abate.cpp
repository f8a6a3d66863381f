// ZEPTA_PEC.PKG_LOTE_ABATE: the slaughter lot's billing release, weighing close and place in the
// day's schedule, and the texts the lot lists and slips read per lot; and the regeneration of a
// lot's live-weight prices (ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE).
//
// A lot's cattle reach it through corral allocations (ZEPTA_PEC.LOTE_ABATE_CURRAL) of received
// items (ITEM_RECEBIMENTO_GADO of RECEBIMENTO_GADO); the lot's own seller, property and producer
// invoices are those of the receipts allocated to it. Lists of values are joined by ", " in the
// order of the allocations (corrals by number, due dates by date); remarks by "; ". A lot without
// rows gives NULL (an empty text), so the callers' NVL fall back to the order's values.
#include "platform/db/engine/Catalog.h"
#include "platform/sys/Rounding.h"
#include "suitedb/routines/Rotinas.h"

#include <string>
#include <utility>
#include <vector>

namespace suitedb {

using platform::db::Binds;
using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;

Value joinTexts(Connection& c, std::string_view sql, const Binds& binds, std::string_view separator)
{
    auto st = c.prepare(sql);
    for (const auto& [name, value] : binds)
        st.bind(name, value);
    std::vector<std::string> seen;
    std::string out;
    while (st.step()) {
        const Value v = st.value(0);
        if (v.isNull())
            continue;
        std::string text = v.asText();
        bool repeated = false;
        for (const auto& s : seen)
            repeated = repeated || s == text;
        if (repeated)
            continue;
        if (!seen.empty())
            out += separator;
        out += text;
        seen.push_back(std::move(text));
    }
    return Value(out);
}

namespace {

// The lots of a day's schedule, in sequence order: those whose order is of the company and of the
// production line (0: any line), as the schedule screen lists them.
std::vector<std::int64_t> lotesDoDia(Connection& c, const Value& data, const Value& empresa, const Value& linha)
{
    auto st = c.prepare("SELECT L.ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                        " WHERE TRUNC(L.DATA) = TRUNC(:data) AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                        " AND O.CODIGO_EMPRESA = :empresa AND (O.ID_LINHA_PRODUCAO = :linha OR :linha = 0)"
                        " ORDER BY L.SEQUENCIA, L.NUMERO_LOTE, L.ID_LOTE_ABATE");
    st.bind("data", data);
    st.bind("empresa", empresa);
    st.bind("linha", linha);
    std::vector<std::int64_t> ids;
    while (st.step())
        ids.push_back(st.value(0).asInteger());
    return ids;
}

void moveLote(Connection& c, const RoutineCall& call, int passo)
{
    const Value id = call.arg(0);
    auto ids = lotesDoDia(c, call.arg(1), call.arg(2), call.arg(3));
    std::size_t k = 0;
    while (k < ids.size() && ids[k] != id.asInteger())
        ++k;
    if (k == ids.size())
        refuse("Lote de abate " + id.asText() + " não pertence à escala do dia.");
    const std::size_t outro = passo < 0 ? (k == 0 ? k : k - 1) : (k + 1 < ids.size() ? k + 1 : k);
    std::swap(ids[k], ids[outro]);
    for (std::size_t i = 0; i < ids.size(); ++i)
        c.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SEQUENCIA = :s WHERE ID_LOTE_ABATE = :id",
                  {{"s", Value(static_cast<std::int64_t>(i + 1))}, {"id", Value(ids[i])}});
}

// A text of the receipts allocated to a lot, first allocation first: `coluna` of `tabela` (alias
// X) joined to the receipt R by `juncao`.
Value textoDosRecebimentos(Connection& c, const Value& lote, const char* coluna, const char* tabela, const char* juncao,
                           const char* ordem = "LC.ID_LOTE_ABATE_CURRAL")
{
    return joinTexts(
        c,
        std::string("SELECT ") + coluna +
            " FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC, ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR,"
            " ZEPTA_PEC.RECEBIMENTO_GADO R, " +
            tabela +
            " X WHERE LC.ID_LOTE_ABATE = :lote AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
            " AND R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO AND " +
            juncao + " ORDER BY " + ordem,
        {{"lote", lote}}, ", ");
}

// Live-weight prices of a lot from its negotiation: the farm weight shared among the species of
// the lot (by the weight of its carcass rows, else by the order's items), at the negotiated yield
// (the lot's, else the order's, else 100 %), priced at the order item's unit value of the species.
// A lot whose prices cannot be computed (no farm weight above 0, no heads, a yield not above 0, a
// species weighing below 0) is refused and keeps the rows it has: the earlier rows go only as their replacements are
// written.
void gerarLoteAbatePrecoLote(Connection& c, const Value& lote)
{
    auto st = c.prepare("SELECT L.ID_ORDEM_COMPRA_GADO, L.DATA_LIBERACAO_FAT, L.PESO_FAZENDA,"
                        " NVL(L.RENDIMENTO_NEGOCIADO, O.RENDIMENTO_NEGOCIADO)"
                        " FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                        " WHERE L.ID_LOTE_ABATE = :lote AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO");
    st.bind("lote", lote);
    if (!st.step())
        refuse("Lote de abate " + lote.asText() + " não encontrado ou sem ordem de compra.");
    const Value ordem = st.value(0);
    if (!st.value(1).isNull())
        refuse("O lote de abate " + lote.asText() +
               " já foi liberado para o faturamento; os preços não podem ser gerados.");
    const auto naoGera = [&](const std::string& porque) {
        refuse("Os preços do lote de abate " + lote.asText() + " não podem ser gerados: " + porque + ".");
    };
    if (st.value(2).isNull() || st.value(2).asNumber() <= 0)
        naoGera("o peso da fazenda (" + (st.value(2).isNull() ? std::string("vazio") : st.value(2).asText()) +
                ") deve ser maior que zero");
    const double pesoFazenda = st.value(2).asNumber();
    const double rendimento = st.value(3).isNull() ? 100.0 : st.value(3).asNumber();
    if (rendimento <= 0)
        naoGera("o rendimento negociado (" + st.value(3).asText() + ") deve ser maior que zero");

    struct Especie {
        Value id;
        double cabecas, peso;
    };
    auto base = [&](const char* sql, const char* nome, const Value& valor) {
        std::vector<Especie> r;
        auto q = c.prepare(sql);
        q.bind(nome, valor);
        while (q.step())
            r.push_back({q.value(0), q.value(1).asNumber(), q.value(2).asNumber()});
        return r;
    };
    std::vector<Especie> especies =
        base("SELECT ID_ESPECIE_GADO, SUM(QUANTIDADE), SUM(NVL(PESO, 0)) FROM ZEPTA_PEC.LOTE_ABATE_PRECO"
             " WHERE ID_LOTE_ABATE = :lote AND TIPO_PESO = 'M' AND QUANTIDADE > 0 AND ID_ESPECIE_GADO IS NOT NULL"
             " GROUP BY ID_ESPECIE_GADO ORDER BY ID_ESPECIE_GADO",
             "lote", lote);
    if (especies.empty())
        especies = base("SELECT ID_ESPECIE_GADO, SUM(QUANTIDADE), SUM(NVL(QUANTIDADE, 0) * NVL(PESO_MEDIO, 0))"
                        " FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ordem"
                        " AND ID_ESPECIE_GADO IS NOT NULL AND QUANTIDADE > 0"
                        " GROUP BY ID_ESPECIE_GADO ORDER BY ID_ESPECIE_GADO",
                        "ordem", ordem);
    double totalPeso = 0, totalCabecas = 0;
    for (const auto& e : especies) {
        // a weight typed below zero would give its species a negative share of the farm weight
        if (e.peso < 0)
            naoGera("o peso da espécie " + e.id.asText() + " (" + Value(e.peso).asText() + ") é negativo");
        totalPeso += e.peso, totalCabecas += e.cabecas;
    }
    if (totalCabecas <= 0)
        naoGera("o lote e a ordem não têm cabeças por espécie");

    c.execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :lote AND TIPO_PESO = 'V'",
              {{"lote", lote}});
    using platform::sys::roundHalfAwayFromZero;
    double repartido = 0;
    for (std::size_t i = 0; i < especies.size(); ++i) {
        const Especie& e = especies[i];
        const double parte = totalPeso > 0 ? e.peso / totalPeso : e.cabecas / totalCabecas;
        // The last species takes what is left, so that the rows add up to the farm weight.
        const double peso = i + 1 == especies.size() ? roundHalfAwayFromZero(pesoFazenda - repartido, 2)
                                                     : roundHalfAwayFromZero(pesoFazenda * parte, 2);
        repartido += peso;
        const Value valor =
            c.queryValue("SELECT VALOR_ARROBA FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ordem"
                         " AND ID_ESPECIE_GADO = :especie ORDER BY ID_ITEM_ORDEM_COMPRA_GADO",
                         {{"ordem", ordem}, {"especie", e.id}});
        c.execute(
            "INSERT INTO ZEPTA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO,"
            " QUANTIDADE, QUANTIDADE_ACERTO, PESO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, PESO_LIQUIDO,"
            " VALOR_UNITARIO_ORIGINAL, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, VALOR_DESCONTO_FUNRURAL)"
            " VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :lote, 'V', :especie, :cabecas, :cabecas, :peso, 0, 0,"
            " :rendimento, :liquido, :valor, :valor, :especie, :especie, 0)",
            {{"lote", lote},
             {"especie", e.id},
             {"cabecas", Value(e.cabecas)},
             {"peso", Value(peso)},
             {"rendimento", Value(rendimento)},
             {"liquido", Value(roundHalfAwayFromZero(peso * rendimento / 100.0, 2))},
             {"valor", valor}});
    }
}

} // namespace

void registerLoteAbateRoutines()
{
    Catalog& catalog = Catalog::global();

    // The session's flag of the lot-price package: 1 while the session shows an order's detail
    // (set on show, back to 0 on close).
    catalog.addVariable("ZEPTA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS", Value(0));

    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE"
                                    " WHERE ID_LOTE_ABATE = :id AND DATA_LIBERACAO_FAT IS NULL",
                                    {{"id", call.arg(0)}}) == 0)
            refuse("Lote de abate " + call.arg(0).asText() + " não encontrado ou já liberado para faturamento.");
        return Value();
    });
    catalog.addProcedure(
        "ZEPTA_PEC.PKG_LOTE_ABATE.DESFAZER_LIBERACAO_FATURAMENTO", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
            if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL"
                                        " WHERE ID_LOTE_ABATE = :id AND DATA_LIBERACAO_FAT IS NOT NULL",
                                        {{"id", call.arg(0)}}) == 0)
                refuse("Lote de abate " + call.arg(0).asText() + " não está liberado para faturamento.");
            return Value();
        });
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM", {"P_ID_LOTE_ABATE", "P_CODIGO_EMPRESA"},
                         [](RoutineCall& call) {
                             // the closing date and the user who closed
                             if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = SYSDATE,"
                                                         " USUARIO_ENCERRAMENTO = USER WHERE ID_LOTE_ABATE = :id",
                                                         {{"id", call.arg(0)}}) == 0)
                                 refuse("Lote de abate " + call.arg(0).asText() + " não encontrado.");
                             return Value();
                         });
    const std::vector<std::string> moveParams {"ID_LOTE_ABATE", "DATA", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO"};
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.ADIANTA_ABATE", moveParams, [](RoutineCall& call) {
        moveLote(call.connection, call, -1);
        return Value();
    });
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.RETARDA_ABATE", moveParams, [](RoutineCall& call) {
        moveLote(call.connection, call, +1);
        return Value();
    });

    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE", {"P_ID_LOTE_ABATE"},
                         [](RoutineCall& call) {
                             gerarLoteAbatePrecoLote(call.connection, call.arg(0));
                             return Value();
                         });

    // Texts of one lot.
    // CURRAIS(lot): the corral numbers, "3, 7"; CURRAIS(lot, 1): each with its heads, "3 (20), 7 (12)".
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.CURRAIS", {"P_ID_LOTE_ABATE", "P_DETALHADO"}, [](RoutineCall& call) {
        const bool detalhado = !call.arg(1).isNull() && call.arg(1).asInteger() == 1;
        if (!detalhado)
            return joinTexts(call.connection,
                             "SELECT NUMERO_CURRAL FROM ZEPTA_PEC.LOTE_ABATE_CURRAL"
                             " WHERE ID_LOTE_ABATE = :lote ORDER BY NUMERO_CURRAL",
                             {{"lote", call.arg(0)}}, ", ");
        auto st =
            call.connection.prepare("SELECT NUMERO_CURRAL, SUM(NVL(QUANTIDADE, 0)) FROM ZEPTA_PEC.LOTE_ABATE_CURRAL"
                                    " WHERE ID_LOTE_ABATE = :lote GROUP BY NUMERO_CURRAL ORDER BY NUMERO_CURRAL");
        st.bind("lote", call.arg(0));
        std::string texto;
        while (st.step())
            texto += (texto.empty() ? "" : ", ") + st.value(0).asText() + " (" + st.value(1).asText() + ")";
        return Value(texto);
    });
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.OBSERVACAO_CURRAIS", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return joinTexts(call.connection,
                         "SELECT OBSERVACAO FROM ZEPTA_PEC.LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = :lote"
                         " ORDER BY NUMERO_CURRAL, ID_LOTE_ABATE_CURRAL",
                         {{"lote", call.arg(0)}}, "; ");
    });
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return textoDosRecebimentos(call.connection, call.arg(0), "X.NOME", "ZEPTA_VEN.ENTIDADE",
                                    "X.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO");
    });
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return textoDosRecebimentos(call.connection, call.arg(0), "X.DESCRICAO", "ZEPTA_PEC.PROPRIEDADE_RURAL",
                                    "X.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL");
    });
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return textoDosRecebimentos(call.connection, call.arg(0), "X.NUMERO_NOTA", "ZEPTA_PEC.NOTA_FISCAL_PRODUTOR",
                                    "X.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO",
                                    "LC.ID_LOTE_ABATE_CURRAL, X.ID_NOTA_FISCAL_PRODUTOR");
    });
    // Due dates of the lot's settlements that are not cancelled, "dd/mm/yyyy, ...".
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return joinTexts(call.connection,
                         "SELECT TO_CHAR(FP.DATA, 'DD/MM/YYYY') FROM ZEPTA_PEC.ACERTO_LOTE AL, ZEPTA_PEC.ACERTO A,"
                         " ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE AL.ID_LOTE_ABATE = :lote"
                         " AND A.ID_ACERTO = AL.ID_ACERTO AND NVL(A.CANCELADO, 0) = 0"
                         " AND FP.ID_ACERTO = A.ID_ACERTO AND FP.DATA IS NOT NULL ORDER BY FP.DATA",
                         {{"lote", call.arg(0)}}, ", ");
    });
    // Species of a lot (or, without a lot, of the order's items; a property narrows the lot's
    // received items): their descriptions, ", " between them.
    catalog.addFunction(
        "ZEPTA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO",
        {"P_ID_ORDEM_COMPRA_GADO", "P_ID_PROPRIEDADE_RURAL", "P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
            if (call.arg(2).isNull())
                return joinTexts(call.connection,
                                 "SELECT DISTINCT E.DESCRICAO FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I,"
                                 " ZEPTA_PEC.ESPECIE_GADO E WHERE I.ID_ORDEM_COMPRA_GADO = :ordem"
                                 " AND E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO ORDER BY 1",
                                 {{"ordem", call.arg(0)}}, ", ");
            return joinTexts(
                call.connection,
                "SELECT DISTINCT E.DESCRICAO FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC,"
                " ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR, ZEPTA_PEC.RECEBIMENTO_GADO R, ZEPTA_PEC.ESPECIE_GADO E"
                " WHERE LC.ID_LOTE_ABATE = :lote AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
                " AND R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO"
                " AND (:propriedade IS NULL OR R.ID_PROPRIEDADE_RURAL = :propriedade)"
                " AND E.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO"
                " UNION SELECT E.DESCRICAO FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.ESPECIE_GADO E"
                " WHERE P.ID_LOTE_ABATE = :lote AND E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO ORDER BY 1",
                {{"lote", call.arg(2)}, {"propriedade", call.arg(1)}}, ", ");
        });
    // The company's purchase unit as shown: "@" for the stored arroba code "A".
    catalog.addFunction(
        "ZEPTA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA", {"P_CODIGO_EMPRESA"}, [](RoutineCall& call) {
            const Value u =
                call.connection.queryValue("SELECT UNIDADE_COMPRA FROM ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO"
                                           " WHERE CODIGO_EMPRESA = :empresa",
                                           {{"empresa", call.arg(0)}});
            return u.isNull() ? u : Value(u.asText() == "A" ? std::string("@") : u.asText());
        });
    // The value discount of a weight class in a currency index: the class's value (held in the
    // national currency) as is for the national currency, else at the index's latest quote; NULL
    // for a percentage class or when the index has no quote.
    catalog.addFunction(
        "ZEPTA_PEC.PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE",
        {"P_ID_CLASSIFICACAO_PESAGEM", "P_CODIGO_INDICE"}, [](RoutineCall& call) {
            Connection& c = call.connection;
            const Value valor = c.queryValue("SELECT VALOR_DESCONTO FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM"
                                             " WHERE ID_CLASSIFICACAO_PESAGEM = :id AND NVL(TIPO_DESCONTO, 'V') <> 'P'",
                                             {{"id", call.arg(0)}});
            if (valor.isNull() || call.arg(1).isNull())
                return valor;
            const Value nacional = c.queryValue("SELECT MAX(MOEDA_NACIONAL) FROM ZEPTA.CONFIG_ZEPTA");
            if (nacional.isNull() || nacional.asInteger() == call.arg(1).asInteger())
                return valor;
            const Value cotacao =
                c.queryValue("SELECT ZEPTA_FIN.VALOR_INDICE(:indice, SYSDATE) FROM DUAL", {{"indice", call.arg(1)}});
            if (cotacao.isNull() || cotacao.asNumber() == 0)
                return Value::null();
            return Value(platform::sys::roundHalfAwayFromZero(valor.asNumber() / cotacao.asNumber(), 4));
        });
    // Heads of the lot ("Qtde Recebida"): what the corral allocations give the lot from the received
    // items of the lot's own order; an item split over corrals counts in each, dead heads
    // (QUANTIDADE_MORTO) not at all. 0 for a lot nothing is allocated to.
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_RECEBIDA", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return call.connection.queryValue(
            "SELECT NVL(SUM(NVL(LC.QUANTIDADE, 0)), 0) FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.LOTE_ABATE_CURRAL LC,"
            " ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR, ZEPTA_PEC.RECEBIMENTO_GADO R WHERE L.ID_LOTE_ABATE = :lote"
            " AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
            " AND R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO AND R.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
            {{"lote", call.arg(0)}});
    });
    // Heads sent to rendering: the carcass price rows of the lot whose typing goes to rendering.
    catalog.addFunction("ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_GRAXARIA", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        return call.connection.queryValue(
            "SELECT NVL(SUM(P.QUANTIDADE), 0) FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.TIPIFICACAO_GADO T"
            " WHERE P.ID_LOTE_ABATE = :lote AND P.TIPO_PESO = 'M' AND T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO"
            " AND T.GRAXARIA = 1",
            {{"lote", call.arg(0)}});
    });
    // The slaughter slip's texts and rates.
    // GTA_LOTE_ABATE(order, lot, 0): the GTA numbers of the receipts whose cattle are in the lot.
    catalog.addFunction("ZEPTA_PEC.PKG_REGISTRO_ABATE.GTA_LOTE_ABATE",
                        {"P_ID_ORDEM_COMPRA_GADO", "P_ID_LOTE_ABATE", "P_DETALHADO"}, [](RoutineCall& call) {
                            return textoDosRecebimentos(call.connection, call.arg(1), "X.NUMERO_GTA", "ZEPTA_PEC.GTA",
                                                        "X.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO",
                                                        "LC.ID_LOTE_ABATE_CURRAL, X.ID_GTA");
                        });
    // The seller's Funrural rate on the order (per cent): none for an order free of it, else the
    // order's own rate, else the company's for the seller's kind of person ("J" a legal one).
    catalog.addFunction(
        "ZEPTA_PEC.PKG_PARAMETROS.ALIQUTA_FUNRURAL_PECUARISTA", {"P_ID_ORDEM_COMPRA_GADO"}, [](RoutineCall& call) {
            return call.connection.queryValue(
                "SELECT CASE WHEN NVL(O.FUNRURAL_LIVRE, 0) = 1 THEN 0"
                "            ELSE NVL(O.ALIQUOTA_FUNRURAL, NVL(DECODE(E.TIPO_ENTIDADE, 'J', P.FUNRURAL_PESSOA_JURIDICA,"
                "                                                     P.FUNRURAL_PESSOA_FISICA), 0)) END"
                "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_VEN.ENTIDADE E, ZEPTA_PEC.PARAMETROS P"
                " WHERE O.ID_ORDEM_COMPRA_GADO = :ordem AND E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO"
                "   AND P.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA",
                {{"ordem", call.arg(0)}});
        });
    // The Fundesa per head of the order: that of its latest settlement not cancelled, else 0.
    catalog.addFunction("ZEPTA_PEC.PKG_PARAMETROS.VALOR_FUNDESA_CABECA", {"P_ID_ORDEM_COMPRA_GADO", "P_ID_ESPECIE"},
                        [](RoutineCall& call) {
                            return call.connection.queryValue(
                                "SELECT NVL((SELECT A.VALOR_FUNDESA_CABECA FROM ZEPTA_PEC.ACERTO A"
                                "             WHERE A.ID_ACERTO = (SELECT MAX(B.ID_ACERTO) FROM ZEPTA_PEC.ACERTO B"
                                "                                   WHERE B.ID_ORDEM_COMPRA_GADO = :ordem"
                                "                                     AND NVL(B.CANCELADO, 0) = 0)), 0) FROM DUAL",
                                {{"ordem", call.arg(0)}});
                        });
}

} // namespace suitedb
