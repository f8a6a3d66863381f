// The packages of the cattle purchase order's life cycle, of the slaughter lots and the
// functions the purchase-order list reads per row.
//
// ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO: each step checks the order's situation and refuses with
// ORA-20001 and a message for the user when the step does not apply. Closing, cancelling and
// their undo store the new situation; approval and its undo check and record the step but leave
// the stored situation to the screen that calls them. Every step writes a row of
// ZEPTA_PEC.HISTORICO_ORDEM_COMPRA. Calculating the settlement moves a received order to "AC",
// its undo back to "RE".
// ZEPTA_PEC.PKG_LOTE_ABATE: billing release and weighing close by date columns of the lot; the
// day's sequence of a company and line is renumbered 1..n when a lot moves.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"

#include <string>
#include <vector>

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::RoutineCall;
using platform::db::Value;

namespace {

[[noreturn]] void refuse(const std::string& message) { throw DatabaseError(20001, message); }

std::string situacao(Connection& c, const Value& id)
{
    auto st = c.prepare("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
    st.bind("id", id);
    if (!st.step()) refuse("Ordem de compra " + id.asText() + " não encontrada.");
    return st.value(0).asText();
}

void historico(Connection& c, const Value& id, const std::string& antes, const std::string& depois)
{
    c.execute("INSERT INTO ZEPTA_PEC.HISTORICO_ORDEM_COMPRA (ID_HISTORICO_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
              " SITUACAO_ANTERIOR, SITUACAO, USUARIO, DATA) VALUES (ZEPTA_PEC.SQ_HISTORICO_ORDEM_COMPRA.NEXTVAL,"
              " :id, :antes, :depois, USER, SYSDATE)",
              {{"id", id}, {"antes", Value(antes)}, {"depois", Value(depois)}});
}

// One step of the life cycle: the situations it starts from, the one it stores (empty: none)
// and the refusal.
struct Passo {
    const char* nome;
    std::vector<std::string> de;
    const char* para;        // situation recorded in the history
    bool grava;              // stores it in the order
    const char* recusa;
};

const Passo kPassos[] = {
    {"FECHAR", {"PE"}, "FE", true, "Somente ordens de compra pendentes podem ser fechadas."},
    {"DESFAZER_FECHAR", {"FE"}, "PE", true, "Somente ordens de compra fechadas podem ter o fechamento desfeito."},
    {"CANCELAR", {"PE", "FE"}, "CA", true, "Somente ordens de compra pendentes ou fechadas podem ser canceladas."},
    {"DESFAZER_CANCELAR", {"CA"}, "PE", true, "Somente ordens de compra canceladas podem ter o cancelamento desfeito."},
    {"APROVAR", {"FE"}, "AP", false, "Somente ordens de compra fechadas podem ser aprovadas."},
    {"DESFAZER_APROVAR", {"AP"}, "FE", false, "Somente ordens de compra aprovadas podem ter a aprovação desfeita."},
    {"CALCULAR", {"RE"}, "AC", true, "Somente ordens de compra recebidas podem ter o acerto calculado."},
    {"DESFAZER_CALCULAR", {"AC"}, "RE", true, "Somente ordens de compra calculadas podem ter o cálculo desfeito."},
};

void executaPasso(Connection& c, const Passo& p, const Value& id)
{
    const std::string antes = situacao(c, id);
    bool ok = false;
    for (const auto& s : p.de) ok = ok || s == antes;
    if (!ok) refuse(p.recusa);
    const std::string para = p.para;
    if (p.grava) {
        if (para == "FE")
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE', USUARIO_FECHAMENTO = USER,"
                      " DATA_FECHAMENTO = TRUNC(SYSDATE) WHERE ID_ORDEM_COMPRA_GADO = :id", {{"id", id}});
        else if (std::string(p.nome) == "DESFAZER_FECHAR")
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE', USUARIO_FECHAMENTO = NULL,"
                      " DATA_FECHAMENTO = NULL WHERE ID_ORDEM_COMPRA_GADO = :id", {{"id", id}});
        else
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                      {{"id", id}, {"s", Value(para)}});
    }
    historico(c, id, antes, para);
}

// The lots of a company's line on a day, in sequence order.
std::vector<std::int64_t> lotesDoDia(Connection& c, const Value& data, const Value& empresa, const Value& linha)
{
    auto st = c.prepare("SELECT ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE WHERE TRUNC(DATA) = TRUNC(:data)"
                        " AND CODIGO_EMPRESA = :empresa AND ID_LINHA_PRODUCAO = :linha ORDER BY SEQUENCIA, ID_LOTE_ABATE");
    st.bind("data", data);
    st.bind("empresa", empresa);
    st.bind("linha", linha);
    std::vector<std::int64_t> ids;
    while (st.step()) ids.push_back(st.value(0).asInteger());
    return ids;
}

void moveLote(Connection& c, const RoutineCall& call, int passo)
{
    const Value id = call.arg(0);
    auto ids = lotesDoDia(c, call.arg(1), call.arg(2), call.arg(3));
    std::size_t k = 0;
    while (k < ids.size() && ids[k] != id.asInteger()) ++k;
    if (k == ids.size()) refuse("Lote de abate " + id.asText() + " não pertence à escala do dia.");
    const std::size_t outro = passo < 0 ? (k == 0 ? k : k - 1) : (k + 1 < ids.size() ? k + 1 : k);
    std::swap(ids[k], ids[outro]);
    for (std::size_t i = 0; i < ids.size(); ++i)
        c.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET SEQUENCIA = :s WHERE ID_LOTE_ABATE = :id",
                  {{"s", Value(static_cast<std::int64_t>(i + 1))}, {"id", Value(ids[i])}});
}

std::string soDigitos(const std::string& s)
{
    std::string d;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') d += ch;
    return d;
}

} // namespace

void registerOrdemCompraRoutines()
{
    static bool done = false;
    if (done) return;
    done = true;
    Catalog& catalog = Catalog::global();

    for (const Passo& p : kPassos) {
        const std::string nome = std::string("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.") + p.nome;
        std::vector<std::string> params{"P_ID_ORDEM_COMPRA_GADO"};
        if (std::string(p.nome) == "CALCULAR") params.push_back("P_CODIGO_EMPRESA");
        catalog.addProcedure(nome, params, [&p](RoutineCall& call) {
            executaPasso(call.connection, p, call.arg(0));
            return Value();
        });
    }

    catalog.addFunction("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO", {"P_SITUACAO"}, [](RoutineCall& call) {
        static const std::pair<const char*, const char*> nomes[] = {
            {"PE", "Pendente"}, {"FE", "Fechada"}, {"AP", "Aprovada"},
            {"RE", "Recebida"}, {"AC", "Calculada"}, {"CA", "Cancelada"}};
        const std::string s = call.arg(0).asText();
        for (const auto& [codigo, nome] : nomes)
            if (s == codigo) return Value(nome);
        return Value();
    });

    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO",
                         {"P_ID_ORDEM_COMPRA_GADO", "P_ID_ORDEM_RECEBIMENTO"}, [](RoutineCall& call) {
        situacao(call.connection, call.arg(0));
        call.connection.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = :r"
                                " WHERE ID_ORDEM_COMPRA_GADO = :id", {{"id", call.arg(0)}, {"r", call.arg(1)}});
        return Value();
    });
    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESVINCULAR_ORDEM_RECEBIMENTO",
                         {"P_ID_ORDEM_COMPRA_GADO"}, [](RoutineCall& call) {
        situacao(call.connection, call.arg(0));
        call.connection.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = NULL"
                                " WHERE ID_ORDEM_COMPRA_GADO = :id", {{"id", call.arg(0)}});
        return Value();
    });

    // Slaughter lots.
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE"
                                    " WHERE ID_LOTE_ABATE = :id AND DATA_LIBERACAO_FAT IS NULL", {{"id", call.arg(0)}}) == 0)
            refuse("Lote de abate " + call.arg(0).asText() + " não encontrado ou já liberado para faturamento.");
        return Value();
    });
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.DESFAZER_LIBERACAO_FATURAMENTO", {"P_ID_LOTE_ABATE"}, [](RoutineCall& call) {
        if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL"
                                    " WHERE ID_LOTE_ABATE = :id AND DATA_LIBERACAO_FAT IS NOT NULL", {{"id", call.arg(0)}}) == 0)
            refuse("Lote de abate " + call.arg(0).asText() + " não está liberado para faturamento.");
        return Value();
    });
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM", {"P_ID_LOTE_ABATE", "P_CODIGO_EMPRESA"}, [](RoutineCall& call) {
        if (call.connection.execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = SYSDATE"
                                    " WHERE ID_LOTE_ABATE = :id", {{"id", call.arg(0)}}) == 0)
            refuse("Lote de abate " + call.arg(0).asText() + " não encontrado.");
        return Value();
    });
    const std::vector<std::string> moveParams{"ID_LOTE_ABATE", "DATA", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO"};
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.ADIANTA_ABATE", moveParams, [](RoutineCall& call) {
        moveLote(call.connection, call, -1);
        return Value();
    });
    catalog.addProcedure("ZEPTA_PEC.PKG_LOTE_ABATE.RETARDA_ABATE", moveParams, [](RoutineCall& call) {
        moveLote(call.connection, call, +1);
        return Value();
    });

    // Functions of the purchase-order list.
    catalog.addFunction("ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL",
                        {"P_ID_PROPRIEDADE_RURAL", "P_CODIGO_EMPRESA", "P_TIPO"}, [](RoutineCall& call) {
        if (call.arg(0).isNull()) return Value(0);
        const std::string tipo = call.arg(2).asText();
        const char* coluna = tipo == "A" ? "DISTANCIA_ASFALTO" : "DISTANCIA_TERRA";
        Value v = call.connection.queryValue(std::string("SELECT NVL(") + coluna +
                                             ", 0) FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :id",
                                             {{"id", call.arg(0)}});
        return v.isNull() ? Value(0) : v;
    });
    catalog.addFunction("ZEPTA_PEC.PKG_ESCALA_ORDEM_COMPRA.SITUACAO_PREVISAO_EMPRESA",
                        {"P_ID_LINHA_PRODUCAO", "P_DATA_ABATE"}, [](RoutineCall& call) {
        Value n = call.connection.queryValue(
            "SELECT COUNT(1) FROM ZEPTA_PEC.ESCALA_ORDEM_COMPRA WHERE ID_LINHA_PRODUCAO = :linha"
            " AND TRUNC(DATA_ABATE) = TRUNC(:data) AND SITUACAO = 'F'",
            {{"linha", call.arg(0)}, {"data", call.arg(1)}});
        return Value(n.asInteger() > 0 ? "F" : "P");
    });
    catalog.addFunction("ZEPTA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO",
                        {"P_ID_ORDEM_COMPRA_GADO"}, [](RoutineCall& call) {
        // The latest request's answer: "Liberado", "Bloqueado", "Em Análise"; NULL without one.
        auto st = call.connection.prepare(
            "SELECT STATUS FROM ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO = :id"
            " ORDER BY ID_ORDEM_COMPRA_MONITORAMENTO DESC");
        st.bind("id", call.arg(0));
        return st.step() ? st.value(0) : Value();
    });

    catalog.addFunction("ZEPTA.PERMISSAO_EMPRESA", {"P_CODIGO_EMPRESA"}, [](RoutineCall& call) {
        // Every signed-in user of the stand-in may see every company that exists.
        Value n = call.connection.queryValue("SELECT COUNT(1) FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e",
                                             {{"e", call.arg(0)}});
        return Value(n.asInteger() > 0 ? 1 : 0);
    });
    catalog.addFunction("ZEPTA.FORMATA_CNPJ", {"P_CNPJ"}, [](RoutineCall& call) {
        const std::string d = soDigitos(call.arg(0).asText());
        if (d.size() != 14) return call.arg(0);
        return Value(d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
                     d.substr(12, 2));
    });
}

} // namespace suitedb
