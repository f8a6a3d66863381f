// The package of the cattle purchase order's life cycle and the functions the purchase-order
// list reads per row.
//
// ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO: each step (the module's table of life-cycle steps) checks the
// order's situation and refuses with ORA-20001 and a message for the user when the step does not
// apply; the situations' names come from the module's table of situations. Closing, cancelling and
// their undo store the new situation; approval and its undo check and record the step but leave
// the stored situation to the screen that calls them. Every step writes a row of
// ZEPTA_PEC.HISTORICO_ORDEM_COMPRA. Calculating the settlement moves a received order to "AC",
// its undo back to "RE".
// With the company's daily purchase authority on, the steps that store a situation recompute the
// authority balances of the order's due dates (an order counts from its closing on).
// A modification of an approved or received order (GERA_LOG_MODIFICAO_OC) keeps the order's items
// and payment forms as they stood and sets the order's ID_MODIFICA_OC; the approval request
// (GERA_APROV_MODIFICACAO_OC) marks it requested; approving the order closes it and clears
// ID_MODIFICA_OC, so that the approved order is locked again.
// The slaughter-lot package lives in zepta_pec_lote_abate.cpp, the authority in zepta_pec_alcada.cpp.
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/db/engine/Catalog.h"
#include "platform/sys/Documents.h"
#include "suitedb/routines/Rotinas.h"

#include <string>
#include <vector>

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;

namespace {

std::string situacao(Connection& c, const Value& id)
{
    auto st = c.prepare("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id");
    st.bind("id", id);
    if (!st.step())
        refuse("Ordem de compra " + id.asText() + " não encontrada.");
    return st.value(0).asText();
}

void historico(Connection& c, const Value& id, const std::string& antes, const std::string& depois)
{
    c.execute("INSERT INTO ZEPTA_PEC.HISTORICO_ORDEM_COMPRA (ID_HISTORICO_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,"
              " SITUACAO_ANTERIOR, SITUACAO, USUARIO, DATA) VALUES (ZEPTA_PEC.SQ_HISTORICO_ORDEM_COMPRA.NEXTVAL,"
              " :id, :antes, :depois, USER, SYSDATE)",
              {{"id", id}, {"antes", Value(antes)}, {"depois", Value(depois)}});
}

// Approving an order under modification closes the modification.
void fechaModificacao(Connection& c, const Value& id)
{
    const Value mod = c.queryValue(
        "SELECT ID_MODIFICA_OC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", {{"id", id}});
    if (mod.isNull() || mod.asInteger() <= 0)
        return;
    c.execute("UPDATE ZEPTA_PEC.MODIFICA_OC SET SITUACAO = 'A', DATA_APROVACAO = SYSDATE, USUARIO_APROVACAO = USER"
              " WHERE ID_MODIFICA_OC = :mod",
              {{"mod", mod}});
    c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_MODIFICA_OC = NULL WHERE ID_ORDEM_COMPRA_GADO = :id",
              {{"id", id}});
}

using zepta::purchase_orders::PassoCicloVida;

void executaPasso(Connection& c, const PassoCicloVida& p, const Value& id)
{
    const std::string antes = situacao(c, id);
    if (!zepta::purchase_orders::ParteDe(p, antes))
        refuse(p.Recusa);
    const std::string para = p.Para;
    const std::string nome = p.Nome;
    if (p.Grava) {
        if (para == "FE")
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE', USUARIO_FECHAMENTO = USER,"
                      " DATA_FECHAMENTO = TRUNC(SYSDATE) WHERE ID_ORDEM_COMPRA_GADO = :id",
                      {{"id", id}});
        else if (nome == "DESFAZER_FECHAR")
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE', USUARIO_FECHAMENTO = NULL,"
                      " DATA_FECHAMENTO = NULL WHERE ID_ORDEM_COMPRA_GADO = :id",
                      {{"id", id}});
        else
            c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_ORDEM_COMPRA_GADO = :id",
                      {{"id", id}, {"s", Value(para)}});
    }
    if (nome == "APROVAR")
        fechaModificacao(c, id);
    historico(c, id, antes, para);
    if (p.Grava) {
        auto st = c.prepare(
            "SELECT O.CODIGO_EMPRESA, NVL(P.ATIVA_ALCADA_COMPRA, 0) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
            " ZEPTA_PEC.PARAMETROS P WHERE O.ID_ORDEM_COMPRA_GADO = :id AND P.CODIGO_EMPRESA = O.CODIGO_EMPRESA");
        st.bind("id", id);
        if (st.step() && st.value(1).asInteger() == 1)
            reprocessaSaldoPelaOc(c, st.value(0), id);
    }
}

std::int64_t modificacaoAberta(Connection& c, const Value& id)
{
    return c
        .queryValue("SELECT NVL(ID_MODIFICA_OC, 0) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                    {{"id", id}})
        .asInteger();
}

void geraLogModificacao(Connection& c, const Value& id)
{
    const std::string s = situacao(c, id);
    if (s != "AP" && s != "RE")
        refuse("Somente ordens de compra aprovadas ou recebidas podem ser modificadas.");
    if (modificacaoAberta(c, id) > 0)
        refuse("A ordem de compra " + id.asText() + " já possui uma modificação em aberto.");
    const Value mod = c.queryValue("SELECT ZEPTA_PEC.SQ_MODIFICA_OC.NEXTVAL FROM DUAL");
    const platform::db::Binds b {{"mod", mod}, {"id", id}};
    c.execute(
        "INSERT INTO ZEPTA_PEC.MODIFICA_OC (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, SITUACAO_ORDEM, VALOR_TOTAL,"
        " SITUACAO, DATA_MODIFICACAO, USUARIO_MODIFICACAO) SELECT :mod, ID_ORDEM_COMPRA_GADO, SITUACAO, VALOR_TOTAL,"
        " 'M', SYSDATE, USER FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
        b);
    c.execute("INSERT INTO ZEPTA_PEC.MODIFICA_OC_ITEM (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, ID_ITEM_ORDEM_COMPRA_GADO,"
              " ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_PAUTA, VALOR_ARROBA, FORMA_PAGAMENTO)"
              " SELECT :mod, ID_ORDEM_COMPRA_GADO, ID_ITEM_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO,"
              " VALOR_PAUTA, VALOR_ARROBA, FORMA_PAGAMENTO FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
              " WHERE ID_ORDEM_COMPRA_GADO = :id",
              b);
    c.execute(
        "INSERT INTO ZEPTA_PEC.MODIFICA_OC_PRAZO (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
        " CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA)"
        " SELECT :mod, ID_ORDEM_COMPRA_GADO, ID_FORMA_PAGAMEN_ORDEM_COMPRA, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO,"
        " DATA, PORCENTAGEM, VALOR_PARCELA FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
        " WHERE ID_ORDEM_COMPRA_GADO = :id",
        b);
    c.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_MODIFICA_OC = :mod WHERE ID_ORDEM_COMPRA_GADO = :id", b);
}

void geraAprovacaoModificacao(Connection& c, const Value& id)
{
    situacao(c, id);
    const auto mod = modificacaoAberta(c, id);
    if (mod <= 0 ||
        c.execute("UPDATE ZEPTA_PEC.MODIFICA_OC SET SITUACAO = 'S', DATA_SOLICITACAO_APROVACAO = SYSDATE,"
                  " USUARIO_SOLICITACAO = USER WHERE ID_MODIFICA_OC = :mod AND ID_ORDEM_COMPRA_GADO = :id",
                  {{"mod", Value(mod)}, {"id", id}}) == 0)
        refuse("A ordem de compra " + id.asText() + " não possui modificação em aberto.");
}

std::string soDigitos(const std::string& s)
{
    std::string d;
    for (char ch : s)
        if (ch >= '0' && ch <= '9')
            d += ch;
    return d;
}

} // namespace

void registerOrdemCompraRoutines()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Catalog& catalog = Catalog::global();

    for (const PassoCicloVida& p : zepta::purchase_orders::kPassosCicloVida) {
        const std::string nome = std::string("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.") + p.Nome;
        std::vector<std::string> params {"P_ID_ORDEM_COMPRA_GADO"};
        if (std::string(p.Nome) == "CALCULAR")
            params.push_back("P_CODIGO_EMPRESA");
        catalog.addProcedure(nome, params, [&p](RoutineCall& call) {
            executaPasso(call.connection, p, call.arg(0));
            return Value();
        });
    }

    catalog.addFunction("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO", {"P_SITUACAO"}, [](RoutineCall& call) {
        const auto* s = zepta::purchase_orders::BuscaSituacao(call.arg(0).asText());
        return s ? Value(s->Descricao) : Value();
    });

    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO",
                         {"P_ID_ORDEM_COMPRA_GADO", "P_ID_ORDEM_RECEBIMENTO"}, [](RoutineCall& call) {
                             situacao(call.connection, call.arg(0));
                             // only a receipt order of the reception, and one no other order holds
                             const Value r = call.arg(1);
                             if (call.connection
                                     .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE"
                                                 " ID_ORDEM_COMPRA_GADO = :r AND TIPO_REGISTRO = 'R'",
                                                 {{"r", r}})
                                     .asInteger() == 0)
                                 refuse("Ordem de recebimento " + r.asText() + " não encontrada.");
                             if (call.connection
                                     .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE"
                                                 " ID_ORDEM_RECEBIMENTO = :r AND ID_ORDEM_COMPRA_GADO <> :id",
                                                 {{"r", r}, {"id", call.arg(0)}})
                                     .asInteger() > 0)
                                 refuse("Ordem de recebimento " + r.asText() +
                                        " já vinculada a outra ordem de compra.");
                             call.connection.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = :r"
                                                     " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                                     {{"id", call.arg(0)}, {"r", call.arg(1)}});
                             return Value();
                         });
    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESVINCULAR_ORDEM_RECEBIMENTO", {"P_ID_ORDEM_COMPRA_GADO"},
                         [](RoutineCall& call) {
                             situacao(call.connection, call.arg(0));
                             call.connection.execute(
                                 "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET ID_ORDEM_RECEBIMENTO = NULL"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                 {{"id", call.arg(0)}});
                             return Value();
                         });

    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.GERA_LOG_MODIFICAO_OC", {"P_ID_ORDEM_COMPRA_GADO"},
                         [](RoutineCall& call) {
                             geraLogModificacao(call.connection, call.arg(0));
                             return Value();
                         });
    catalog.addProcedure("ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC", {"P_ID_ORDEM_COMPRA_GADO"},
                         [](RoutineCall& call) {
                             geraAprovacaoModificacao(call.connection, call.arg(0));
                             return Value();
                         });

    // Functions of the purchase-order list.
    catalog.addFunction("ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL",
                        {"P_ID_PROPRIEDADE_RURAL", "P_CODIGO_EMPRESA", "P_TIPO"}, [](RoutineCall& call) {
                            if (call.arg(0).isNull())
                                return Value(0);
                            const std::string tipo = call.arg(2).asText();
                            const char* coluna = tipo == "A" ? "DISTANCIA_ASFALTO" : "DISTANCIA_TERRA";
                            Value v = call.connection.queryValue(
                                std::string("SELECT NVL(") + coluna +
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
    catalog.addFunction(
        "ZEPTA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO", {"P_ID_ORDEM_COMPRA_GADO"},
        [](RoutineCall& call) {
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
    catalog.addFunction("ZEPTA.FORMATA_CPF", {"P_CPF"}, [](RoutineCall& call) {
        const std::string d = soDigitos(call.arg(0).asText());
        if (d.size() != 11)
            return call.arg(0);
        return Value(d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2));
    });
    // A state registration or identity number in groups of three digits from the left.
    catalog.addFunction("ZEPTA.FORMATA_RG_INSCRICAO", {"P_NUMERO"}, [](RoutineCall& call) {
        const std::string d = soDigitos(call.arg(0).asText());
        if (d.empty())
            return call.arg(0);
        std::string r;
        for (std::size_t i = 0; i < d.size(); ++i)
            r += (i > 0 && i % 3 == 0 ? "." : "") + d.substr(i, 1);
        return Value(r);
    });
    catalog.addFunction("ZEPTA.FORMATA_CNPJ", {"P_CNPJ"}, [](RoutineCall& call) {
        // An alphanumeric CNPJ keeps its letters; any other text its digits.
        const std::string texto = call.arg(0).asText();
        const std::string f = platform::sys::formatCnpj(texto);
        return f == texto ? call.arg(0) : Value(f);
    });
    // The ICMS of the order's purchase still to be advanced: the order's ICMS less the ICMS
    // advances already entered, never below 0.
    catalog.addFunction("ZEPTA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS", {"P_ID_ORDEM_COMPRA_GADO"},
                        [](RoutineCall& call) {
                            return call.connection.queryValue(
                                "SELECT GREATEST(NVL(O.VALOR_ICMS, 0) - NVL((SELECT SUM(A.VALOR)"
                                " FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A WHERE A.ID_ORDEM_COMPRA_GADO ="
                                " O.ID_ORDEM_COMPRA_GADO AND A.TIPO = 'ICMS COMPRA'), 0), 0)"
                                " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = :id",
                                {{"id", call.arg(0)}});
                        });
}

} // namespace suitedb
