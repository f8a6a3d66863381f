// Finance functions of payable titles, computed from ZEPTA_FIN.TITULO_PAGAR, its payments
// (ZEPTA_FIN.PAGAMENTO_TITULO), their reversals (ZEPTA_FIN.ESTORNO_PAGAMENTO with
// ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO), the index quotes (ZEPTA_FIN.COTACAO_INDICE) and the
// due-date releases (ZEPTA_FIN.LIBERACAO_VENCIMENTO_PAGAR).
//
// What the values mean here:
// - a payment counts from its day (DATA_PAGAMENTO) until the day of a reversal that names it;
// - VALOR_BRUTO of a payment is the part of the title's face value it settles, in the title's
//   own currency; VALOR_LIQUIDO is what was paid with the payment's additions and deductions;
// - the open value is VALOR less ABATIMENTO less what is settled, never below 0;
// - the updated value adds to the open value the expenses, and after the due day the fine and
//   the daily late charge per day late; until DATA_DESCONTO it takes off the discount (TIPO_DESCONTO
//   "V" a value, otherwise a percentage of the open value) and before the due day the daily
//   discount per day early; it is 0 once nothing is open, and never below 0.
// Every amount comes back rounded to cents, halves away from zero. An unknown title gives NULL.
//
// DESCRICAO_TITULO describes a title by its creditor: the supplier's company name, else the
// client's name, else the title number; NULL for an unknown title.
//
// Working days: a day is a working day of a company unless it is a Saturday, a Sunday or a
// holiday in ZEPTA_FIN.FERIADO of that company or of every company (no company).
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/OracleFormat.h"
#include "platform/sys/Rounding.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace suitedb {

using platform::db::Catalog;
using platform::db::Connection;
using platform::db::RoutineCall;
using platform::db::Value;
namespace sys = platform::sys;

namespace {

// The first day after the day of `d`: "by that date" takes in the whole day.
Value dayAfter(const Value& d) { return Value::date(sys::dateOf(d.asDate()) + 1.0); }

// The latest quote of an index on or before the day; NULL without one.
Value indexValue(Connection& c, const Value& index, const Value& date)
{
    if (index.isNull() || date.isNull())
        return Value::null();
    auto st = c.prepare("SELECT VALOR FROM ZEPTA_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :indice"
                        " AND DATA < :limite ORDER BY DATA DESC");
    st.bind("indice", index);
    st.bind("limite", dayAfter(date));
    if (st.step())
        return st.value(0);
    return Value::null();
}

struct Title {
    double valor = 0, abatimento = 0, despesas = 0, multa = 0, moraDiaria = 0;
    double desconto = 0, descontoDiario = 0;
    std::string tipoDesconto;
    Value indice, vencimento, dataDesconto;
};

std::optional<Title> readTitle(Connection& c, const Value& key)
{
    if (key.isNull())
        return std::nullopt;
    auto st = c.prepare("SELECT VALOR, ABATIMENTO, DESPESAS, MULTA, MORA_DIARIA, DESCONTO,"
                        " DESCONTO_DIARIO, TIPO_DESCONTO, CODIGO_INDICE, DATA_VENCIMENTO, DATA_DESCONTO"
                        " FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave");
    st.bind("chave", key);
    if (!st.step())
        return std::nullopt;
    Title t;
    t.valor = st.value(0).asNumber();
    t.abatimento = st.value(1).asNumber();
    t.despesas = st.value(2).asNumber();
    t.multa = st.value(3).asNumber();
    t.moraDiaria = st.value(4).asNumber();
    t.desconto = st.value(5).asNumber();
    t.descontoDiario = st.value(6).asNumber();
    t.tipoDesconto = st.value(7).asText();
    t.indice = st.value(8);
    t.vencimento = st.value(9);
    t.dataDesconto = st.value(10);
    return t;
}

// Condition of the payments of a title that count on the day before :limite (or on every day
// when there is no limit): made by then and not reversed by then.
std::string countingPayments(bool withLimit)
{
    std::string sql = " FROM ZEPTA_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :chave";
    if (withLimit)
        sql += " AND P.DATA_PAGAMENTO < :limite";
    sql += " AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET, ZEPTA_FIN.ESTORNO_PAGAMENTO E"
           " WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO"
           " AND E.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO";
    if (withLimit)
        sql += " AND E.DATA_ESTORNO < :limite";
    sql += ")";
    return sql;
}

double settled(Connection& c, const Value& key, const Value& date)
{
    const bool withLimit = !date.isNull();
    auto st = c.prepare("SELECT NVL(SUM(P.VALOR_BRUTO), 0)" + countingPayments(withLimit));
    st.bind("chave", key);
    if (withLimit)
        st.bind("limite", dayAfter(date));
    st.step();
    return st.value(0).asNumber();
}

double openValue(const Title& t, double settledValue) { return std::max(0.0, t.valor - t.abatimento - settledValue); }

Value valorAberto(Connection& c, const Value& key, const Value& date)
{
    auto t = readTitle(c, key);
    if (!t)
        return Value::null();
    return Value(sys::roundToCents(openValue(*t, settled(c, key, date))));
}

Value valorAtualizado(Connection& c, const Value& key, const Value& date)
{
    auto t = readTitle(c, key);
    if (!t || date.isNull())
        return Value::null();
    const double open = openValue(*t, settled(c, key, date));
    if (open <= 0)
        return Value(0.0);
    const double day = sys::dateOf(date.asDate());
    double value = open + t->despesas;
    if (!t->vencimento.isNull()) {
        const double due = sys::dateOf(t->vencimento.asDate());
        if (day > due)
            value += t->multa + t->moraDiaria * (day - due);
        else
            value -= t->descontoDiario * (due - day);
    }
    if (!t->dataDesconto.isNull() && day <= sys::dateOf(t->dataDesconto.asDate()))
        value -= t->tipoDesconto == "V" ? t->desconto : open * t->desconto / 100.0;
    return Value(sys::roundToCents(std::max(0.0, value)));
}

Value valorLiquidado(Connection& c, const Value& key, const Value& date, const Value& index)
{
    auto t = readTitle(c, key);
    if (!t)
        return Value::null();
    double value = settled(c, key, date);
    // Asked in another currency than the title's: converted through both quotes of the day.
    if (!index.isNull() && !t->indice.isNull() && index.asNumber() != t->indice.asNumber()) {
        const Value when = date.isNull() ? Value::date(sys::Clock::now()) : date;
        const Value from = indexValue(c, t->indice, when);
        const Value to = indexValue(c, index, when);
        if (from.isNull() || to.isNull() || to.asNumber() == 0)
            return Value::null();
        value = value * from.asNumber() / to.asNumber();
    }
    return Value(sys::roundToCents(value));
}

Value valorPago(Connection& c, const Value& key)
{
    if (!readTitle(c, key))
        return Value::null();
    auto st = c.prepare("SELECT NVL(SUM(P.VALOR_LIQUIDO), 0)" + countingPayments(false));
    st.bind("chave", key);
    st.step();
    return Value(sys::roundToCents(st.value(0).asNumber()));
}

Value liberacaoVencimento(Connection& c, const RoutineCall& call)
{
    for (std::size_t i = 0; i < 5; ++i)
        if (call.arg(i).isNull())
            return Value(0);
    auto st = c.prepare("SELECT 1 FROM ZEPTA_FIN.LIBERACAO_VENCIMENTO_PAGAR"
                        " WHERE CODIGO_EMPRESA = :empresa AND CODIGO_FORNECEDOR = :fornecedor"
                        " AND NUMERO_TITULO = :numero AND UPPER(USUARIO_LIBERADO) = UPPER(:usuario)"
                        " AND DATA_VENCIMENTO >= :dia AND DATA_VENCIMENTO < :limite");
    st.bind("empresa", call.arg(0));
    st.bind("fornecedor", call.arg(1));
    st.bind("numero", Value(call.arg(2).asText()));
    st.bind("usuario", Value(call.arg(3).asText()));
    st.bind("dia", Value::date(sys::dateOf(call.arg(4).asDate())));
    st.bind("limite", dayAfter(call.arg(4)));
    return Value(st.step() ? 1 : 0);
}

// The titles of one supplier that have a counting payment on the day, in key order, and one
// text per title joined by `separator`.
enum class Part { Numero, Emissao, Vencimento, Observacao };

Value concatena(Connection& c, const RoutineCall& call, Part part)
{
    const Value& fornecedor = call.arg(0);
    const Value& data = call.arg(1);
    if (fornecedor.isNull())
        return Value::null();
    // The receipt's titles are those of key 0 of the session's IN-list; with a date, those of
    // them with a counting payment on the day.
    auto st = c.prepare("SELECT T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.OBSERVACAO"
                        " FROM ZEPTA_FIN.TITULO_PAGAR T WHERE NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :fornecedor"
                        " AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZEPTA.CLAUSULA_IN C WHERE C.CHAVE = 0)"
                        " AND (:dia IS NULL OR EXISTS (SELECT 1 FROM ZEPTA_FIN.PAGAMENTO_TITULO P"
                        " WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
                        " AND P.DATA_PAGAMENTO >= :dia AND P.DATA_PAGAMENTO < :limite"
                        " AND NOT EXISTS (SELECT 1 FROM ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO ET"
                        " WHERE ET.ID_PAGAMENTO_TITULO = P.ID_PAGAMENTO_TITULO)))"
                        " ORDER BY T.SEQUENCIAL_TITULO_PAGAR");
    st.bind("fornecedor", fornecedor);
    st.bind("dia", data.isNull() ? Value::null() : Value::date(sys::dateOf(data.asDate())));
    st.bind("limite", data.isNull() ? Value::null() : dayAfter(data));
    const std::string separator = part == Part::Observacao ? "; " : ", ";
    std::string text;
    while (st.step()) {
        std::string item;
        switch (part) {
        case Part::Numero:
            item = st.value(0).asText();
            break;
        case Part::Emissao:
        case Part::Vencimento: {
            const Value d = st.value(part == Part::Emissao ? 1 : 2);
            if (!d.isNull())
                item = sys::toCharDate(d.asDate(), "DD/MM/YYYY", c.nls());
            break;
        }
        case Part::Observacao:
            item = st.value(3).asText();
            break;
        }
        if (item.empty())
            continue;
        if (!text.empty())
            text += separator;
        text += item;
    }
    return Value(text);
}

// The holidays of a company from the day `first` until before `limit`, as day numbers.
std::set<double> holidays(Connection& c, const Value& company, double first, double limit)
{
    auto st = c.prepare("SELECT TRUNC(DATA) FROM ZEPTA_FIN.FERIADO WHERE (CODIGO_EMPRESA = :empresa"
                        " OR CODIGO_EMPRESA IS NULL) AND DATA >= :inicio AND DATA < :limite");
    st.bind("empresa", company);
    st.bind("inicio", Value::date(first));
    st.bind("limite", Value::date(limit));
    std::set<double> days;
    while (st.step())
        days.insert(st.value(0).asDate());
    return days;
}

bool workingDay(double day, const std::set<double>& holidays)
{
    const int weekday = sys::dayOfWeek(day);
    return weekday != 1 && weekday != 7 && !holidays.contains(day);
}

// The number of working days from the day of `first` to the day of `last`, both counted; 0 when
// the last comes before the first, NULL when an argument is NULL.
Value diasUteis(Connection& c, const RoutineCall& call)
{
    if (call.arg(0).isNull() || call.arg(1).isNull() || call.arg(2).isNull())
        return Value::null();
    const double first = sys::dateOf(call.arg(1).asDate()), last = sys::dateOf(call.arg(2).asDate());
    if (last < first)
        return Value(0);
    const std::set<double> off = holidays(c, call.arg(0), first, last + 1);
    int count = 0;
    for (double d = first; d <= last; ++d)
        count += workingDay(d, off) ? 1 : 0;
    return Value(count);
}

// The working day to use for a date: the day itself when it is one, else the next working day.
Value diaUtil(Connection& c, const RoutineCall& call)
{
    if (call.arg(0).isNull() || call.arg(1).isNull())
        return Value::null();
    // A year ahead is far more than any calendar keeps closed in a row.
    constexpr double kHorizon = 366;
    const double day = sys::dateOf(call.arg(1).asDate());
    const std::set<double> off = holidays(c, call.arg(0), day, day + kHorizon);
    for (double d = day; d < day + kHorizon; ++d)
        if (workingDay(d, off))
            return Value::date(d);
    throw platform::db::DatabaseError(20001,
                                      "Nenhum dia útil no calendário da empresa " + call.arg(0).asText() +
                                          " a partir de " + sys::toCharDate(day, "DD/MM/YYYY", c.nls()) + ".");
}

} // namespace

void registerDiasUteisRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addFunction("ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL", {"P_CODIGO_EMPRESA", "P_DATA"},
                        [](RoutineCall& call) { return diaUtil(call.connection, call); });
    catalog.addFunction("ZEPTA.DIAS_UTEIS", {"P_CODIGO_EMPRESA", "P_DATA_INICIAL", "P_DATA_FINAL"},
                        [](RoutineCall& call) { return diasUteis(call.connection, call); });
}

void registerTituloPagarRoutines()
{
    Catalog& catalog = Catalog::global();
    catalog.addFunction("ZEPTA_FIN.VALOR_INDICE", {"P_CODIGO_INDICE", "P_DATA"},
                        [](RoutineCall& call) { return indexValue(call.connection, call.arg(0), call.arg(1)); });
    // The currency symbol of an index ("R$"); NULL for an unknown index.
    catalog.addFunction("ZEPTA_FIN.PKG_INDICE.CIFRA_MOEDA", {"P_CODIGO_INDICE"}, [](RoutineCall& call) {
        return call.connection.queryValue("SELECT CIFRA FROM ZEPTA_FIN.INDICE WHERE CODIGO_INDICE = :indice",
                                          {{"indice", call.arg(0)}});
    });

    const std::string pkg = "ZEPTA_FIN.PKG_TITULO_PAGAR.";
    catalog.addFunction(pkg + "VALOR_ATUALIZADO", {"P_SEQUENCIAL_TITULO_PAGAR", "P_DATA"},
                        [](RoutineCall& call) { return valorAtualizado(call.connection, call.arg(0), call.arg(1)); });
    catalog.addFunction(
        pkg + "VALOR_LIQUIDADO", {"P_SEQUENCIAL_TITULO_PAGAR", "P_DATA", "P_CODIGO_INDICE"},
        [](RoutineCall& call) { return valorLiquidado(call.connection, call.arg(0), call.arg(1), call.arg(2)); });
    catalog.addFunction(pkg + "VALOR_ABERTO", {"P_SEQUENCIAL_TITULO_PAGAR", "P_DATA"},
                        [](RoutineCall& call) { return valorAberto(call.connection, call.arg(0), call.arg(1)); });
    catalog.addFunction(pkg + "VALOR_PAGO", {"P_SEQUENCIAL_TITULO_PAGAR"},
                        [](RoutineCall& call) { return valorPago(call.connection, call.arg(0)); });
    catalog.addFunction(
        pkg + "LIBERACAOVENCIMENTOPAGAR",
        {"P_CODIGO_EMPRESA", "P_CODIGO_FORNECEDOR", "P_NUMERO_TITULO", "P_USUARIO_LIBERADO", "P_DATA_VENCIMENTO"},
        [](RoutineCall& call) { return liberacaoVencimento(call.connection, call); });
    // 1 when the session user may use the kind of occurrence: a kind without user rows is open to
    // everyone, else only to the users it lists; 0 for an unknown kind.
    catalog.addFunction(
        "ZEPTA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO", {"P_ID_OCORRENCIA_PAGAR"}, [](RoutineCall& call) {
            Connection& c = call.connection;
            if (c.queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.OCORRENCIA_PAGAR"
                             " WHERE ID_OCORRENCIA_PAGAR = :id",
                             {{"id", call.arg(0)}})
                    .asNumber() == 0)
                return Value(0);
            const double listados = c.queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.OCORRENCIA_PAGAR_USUARIO"
                                                 " WHERE ID_OCORRENCIA_PAGAR = :id",
                                                 {{"id", call.arg(0)}})
                                        .asNumber();
            if (listados == 0)
                return Value(1);
            const double meu = c.queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.OCORRENCIA_PAGAR_USUARIO"
                                            " WHERE ID_OCORRENCIA_PAGAR = :id"
                                            " AND UPPER(USUARIO) = UPPER(:usuario)",
                                            {{"id", call.arg(0)}, {"usuario", Value(c.user())}})
                                   .asNumber();
            return Value(meu > 0 ? 1 : 0);
        });
    catalog.addFunction("ZEPTA_FIN.DESCRICAO_TITULO", {"P_SEQUENCIAL_TITULO_PAGAR"}, [](RoutineCall& call) {
        auto st = call.connection.prepare(
            "SELECT COALESCE(F.RAZAO_SOCIAL, L.NOME, T.NUMERO_TITULO) FROM ZEPTA_FIN.TITULO_PAGAR T"
            " LEFT JOIN ZEPTA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
            " LEFT JOIN ZEPTA_FIN.CLIENTE L ON L.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
            " WHERE T.SEQUENCIAL_TITULO_PAGAR = :chave");
        st.bind("chave", call.arg(0));
        return st.step() ? st.value(0) : Value::null();
    });
    // The net value of a title today: its updated value.
    catalog.addFunction("ZEPTA_FIN.VALOR_LIQUIDO_PAGAR", {"P_SEQUENCIAL_TITULO_PAGAR"}, [](RoutineCall& call) {
        return valorAtualizado(call.connection, call.arg(0), Value::date(sys::dateOf(sys::Clock::now())));
    });
    const std::vector<std::string> receipt {"P_CODIGO_FORNECEDOR", "P_DATA_PAGAMENTO"};
    catalog.addFunction(pkg + "CONCATENA_NUMERO_TITULO", receipt,
                        [](RoutineCall& call) { return concatena(call.connection, call, Part::Numero); });
    catalog.addFunction(pkg + "CONCATENA_DATA_EMISSAO", receipt,
                        [](RoutineCall& call) { return concatena(call.connection, call, Part::Emissao); });
    catalog.addFunction(pkg + "CONCATENA_DATA_VENCIMENTO", receipt,
                        [](RoutineCall& call) { return concatena(call.connection, call, Part::Vencimento); });
    catalog.addFunction(pkg + "CONCATENA_OBS_TITULO_RECIBO", receipt,
                        [](RoutineCall& call) { return concatena(call.connection, call, Part::Observacao); });
    // The open value of a receivable title on a day: its value less the receipts dated by that day
    // (the whole day), never below 0; NULL for an unknown title or without a day.
    catalog.addFunction(
        "ZEPTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", {"P_SEQUENCIAL_TITULO_RECEBER", "P_DATA"}, [](RoutineCall& call) {
            Connection& c = call.connection;
            if (call.arg(1).isNull())
                return Value::null();
            auto st = c.prepare("SELECT T.VALOR, (SELECT NVL(SUM(P.VALOR_BRUTO), 0)"
                                " FROM ZEPTA_FIN.PAGAMENTO_TITULO_RECEBER P"
                                " WHERE P.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER"
                                " AND P.DATA_PAGAMENTO < :limite)"
                                " FROM ZEPTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :chave");
            st.bind("chave", call.arg(0));
            st.bind("limite", dayAfter(call.arg(1)));
            if (!st.step())
                return Value::null();
            return Value(sys::roundToCents(std::max(0.0, st.value(0).asNumber() - st.value(1).asNumber())));
        });
}

} // namespace suitedb
