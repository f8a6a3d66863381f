/*
 * Builds the JSON document of one cattle purchase order from three Oracle queries and hands it to
 * the webhook connection. Documento runs the queries through Linhas, which turns rows into JSON by
 * way of LinhaParaJson, and wraps header, payment forms and items in an envelope with the
 * operation and the order id. MontaDocumento returns that document as text without sending it,
 * while Post_OrdemCompraAnimais first asks whether the resource is enabled and then sends it. Both
 * read through one shared connection, and posting also records in talvezAceito_ whether a failed
 * call may have been accepted.
 */
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/integrations/Webhooks.API.Conn.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Connection.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Text.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace zepta::integrations {

using platform::db::ColumnType;
using platform::db::Connection;
using platform::db::Statement;
using platform::db::Value;
using platform::net::Json;

namespace {

constexpr const char* kApi = "QuorvantWebhooks";
// Used both for the lookups in TConexao and as the "documento" value of the envelope, so a change
// here alters what is looked up and what the receiver reads.
constexpr const char* kRecurso = "OrdemCompraAnimais";
// MontaDocumento lets this out as an exception, while Post_OrdemCompraAnimais gives it back as its
// result text.
constexpr const char* kNaoEncontrada = "Ordem de Compra Animais não foi encontrada, Verifique.";

// TDadosOrdemCompraAnimais: the order with its company's cattle parameters (required), its
// owner entity, slaughter destination and monitoring id (optional).
constexpr const char* kSqlDados = "SELECT O.CODIGO_EMPRESA codigo_empresa,"
                                  "       TO_CHAR(O.ID_ORDEM_COMPRA_GADO) documento,"
                                  "       E.CPF_CNPJ cnpj,"
                                  "       O.ID_PROPRIEDADE_RURAL id_propriedade_rural,"
                                  "       O.DATA_EMISSAO data_emissao,"
                                  "       O.DATA_EMBARQUE data_embarque,"
                                  "       O.DATA_ABATE data_abate,"
                                  "       O.TIPO_ABATE tipo_abate,"
                                  "       NVL(O.RASTREADO, 0) rastreado,"
                                  "       D.ID_DESTINO_ABATE id_procedencia,"
                                  "       O.PESO_MORTO peso_morto,"
                                  "       O.PESAR_BALANCA pesar_balancao,"
                                  "       O.FUNRURAL_LIVRE funrural_livre,"
                                  "       NVL(M.ID_MONITORAMENTO, 0) id_monitoramento"
                                  "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O,"
                                  "       ZEPTA_PEC.PARAMETROS P,"
                                  "       ZEPTA_VEN.ENTIDADE E,"
                                  "       ZEPTA_PEC.DESTINO_ABATE D,"
                                  "       (SELECT ID_ORDEM_COMPRA_GADO, MAX(ID_MONITORAMENTO) ID_MONITORAMENTO"
                                  "          FROM ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO"
                                  "         WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                                  "         GROUP BY ID_ORDEM_COMPRA_GADO) M"
                                  " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                                  "   AND P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                                  "   AND E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO"
                                  "   AND D.ID_DESTINO_ABATE(+) = O.ID_DESTINO_ABATE"
                                  "   AND M.ID_ORDEM_COMPRA_GADO(+) = O.ID_ORDEM_COMPRA_GADO";

// TFormaPagamentoOrdemCompraAnimais.
constexpr const char* kSqlFormaPagamento = "SELECT F.CODIGO_FORMA_PAGAMENTO codigo_forma_pagamento,"
                                           "       F.SEQUENCIAL_ESPECIE_TITULO codigo_especie_titulo,"
                                           "       F.DATA data_pagamento,"
                                           "       F.PORCENTAGEM porcentagem"
                                           "  FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F"
                                           " WHERE F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                                           " ORDER BY F.ID_FORMA_PAGAMEN_ORDEM_COMPRA";

// TItemOrdemCompraAnimal.
constexpr const char* kSqlItens = "SELECT I.ID_RACA id_raca,"
                                  "       G.CODIGO_MATERIAL_RECEBIMENTO codigo_produto,"
                                  "       I.QUANTIDADE quantidade,"
                                  "       I.PESO_MEDIO media_peso,"
                                  "       I.VALOR_ARROBA valor_unitario,"
                                  "       ROUND(SUM(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2) valor_total"
                                  "  FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I, ZEPTA_PEC.ESPECIE_GADO G"
                                  " WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                                  "   AND G.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO"
                                  " GROUP BY I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_RACA, G.CODIGO_MATERIAL_RECEBIMENTO,"
                                  "          I.QUANTIDADE, I.PESO_MEDIO, I.VALOR_ARROBA"
                                  " ORDER BY I.ID_ITEM_ORDEM_COMPRA_GADO";

// The order id as a number for the queries; a text that is not a number gives 0.
double IdComoNumero(const std::string& texto)
{
    const std::string t = platform::sys::upperCase(texto);
    const char* b = t.c_str();
    while (*b == ' ')
        ++b;
    char* fim = nullptr;
    // strtod stops at the first character it cannot use and leaves fim there: " 42 " gives 42 once
    // the trailing spaces are skipped, while "42A" leaves fim on the A and gives 0.
    const double v = std::strtod(b, &fim);
    // Nothing was read, as with an empty or blank text.
    if (fim == b)
        return 0;
    while (*fim == ' ')
        ++fim;
    // strtod also reads INF and NAN, and isfinite keeps those from being bound as an id.
    if (*fim != '\0' || !std::isfinite(v))
        return 0;
    return v;
}

// Writes whole values as JSON integers, so 12.0 goes out as 12 and 12.5 stays 12.5.
Json Numero(double v)
{
    // The limit lies just under 2^53, up to which a double holds every whole number exactly, and
    // it keeps the cast within the range of int64.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15)
        return Json(static_cast<std::int64_t>(v));
    return Json(v);
}

std::string TextoData(double d)
{
    const auto c = platform::sys::decodeDateTime(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

Json LinhaParaJson(Statement& st);

// Every row of a query: one object, an array of them, or nothing for no row.
std::optional<Json> Linhas(Statement& st, bool comoArray)
{
    // Rows are gathered in an array even when one object is wanted, so the same emptiness test
    // serves both forms.
    Json arr = Json::array();
    while (st.step()) {
        arr.push_back(LinhaParaJson(st));
        // Without comoArray the first row is enough and later ones are not fetched.
        if (!comoArray)
            break;
    }
    // Giving nothing instead of an empty array lets Documento tell a missing order apart and leave
    // out a section that has no rows.
    if (arr.empty())
        return std::nullopt;
    return comoArray ? arr : arr[0];
}

// One JSON object per row, its keys the lower-cased column labels: a text gives a string ("" when
// empty), a date "yyyy-mm-dd hh:nn:ss" (null when empty), a number a JSON number; an empty
// declared NUMBER(p[,s]) column gives null, any other empty number 0.
Json LinhaParaJson(Statement& st)
{
    Json o = Json::object();
    for (int i = 0; i < st.columnCount(); ++i) {
        // Oracle returns unquoted aliases in upper case, so CODIGO_EMPRESA has to be lowered to
        // become the key codigo_empresa. Renaming an alias in the SQL therefore renames a key of
        // the document.
        const std::string chave = platform::sys::lowerCase(st.columnName(i));
        const Value v = st.value(i);
        const ColumnType t = st.columnType(i);
        using K = ColumnType::Kind;
        K kind = t.kind;
        // The declared column type decides. Only when it is unknown does the value's own kind take
        // its place, and a null value has none to offer.
        if (!v.isNull() && (kind == K::Unknown)) {
            switch (v.kind()) {
            case Value::Kind::Integer:
            case Value::Kind::Number:
                kind = K::Number;
                break;
            case Value::Kind::Date:
                kind = K::Date;
                break;
            default:
                kind = K::Text;
                break;
            }
        }
        switch (kind) {
        case K::Integer:
        case K::Number:
            // Precision separates the two empty cases: a column declared NUMBER(10,2) has
            // precision 10 and gives null, while one reported with precision 0 gives 0.
            if (v.isNull())
                o[chave] = t.precision > 0 ? Json(nullptr) : Json(0);
            else
                o[chave] = Numero(v.asNumber());
            break;
        case K::Date:
            o[chave] = v.isNull() ? Json(nullptr) : Json(TextoData(v.asDate()));
            break;
        // Reached only with a null value, since the step above has given every other unknown
        // column a kind.
        case K::Unknown:
            o[chave] = Json(nullptr);
            break;
        default:
            o[chave] = v.isNull() ? std::string() : v.asText();
            break;
        }
    }
    return o;
}

// The order's document.
Json Documento(Connection& c, const std::string& AId_OrdemCompraAnimais, const std::string& AOperacao)
{
    // The queries get the id as a number; a text that does not parse is bound as 0 and goes
    // through the same lookup as any other id.
    const Value id(IdComoNumero(AId_OrdemCompraAnimais));

    auto dados = c.prepare(kSqlDados);
    dados.bind("ID_ORDEM_COMPRA_GADO", id);
    std::optional<Json> cabecalho = Linhas(dados, false);
    // Also raised for an existing order whose company has no row in PARAMETROS, because that join
    // is not an outer one. It comes before the other two queries are prepared.
    if (!cabecalho)
        throw std::runtime_error(kNaoEncontrada);

    auto formas = c.prepare(kSqlFormaPagamento);
    formas.bind("ID_ORDEM_COMPRA_GADO", id);
    auto itens = c.prepare(kSqlItens);
    itens.bind("ID_ORDEM_COMPRA_GADO", id);
    // Without rows the key is left out altogether, so a receiver sees no "forma_pagamento" instead
    // of an empty array; "itens" works the same way.
    if (auto f = Linhas(formas, true))
        (*cabecalho)["forma_pagamento"] = std::move(*f);
    if (auto i = Linhas(itens, true))
        (*cabecalho)["itens"] = std::move(*i);

    Json doc = Json::object();
    doc["documento"] = kRecurso;
    doc["operacao"] = TConexao::RetornaOperacao(AOperacao);
    // Made from the caller's text and not from the parsed id above, whereas "documento" inside
    // "dados" is the id as the database writes it.
    doc["id_integracao"] = platform::net::NumberFromText(AId_OrdemCompraAnimais);
    doc["dados"] = std::move(*cabecalho);
    return doc;
}

} // namespace

// Keeps a reference to the component's connection and does not own it, so that connection must
// outlive this object.
TOrdemCompraAnimais::TOrdemCompraAnimais(platform::db::DatabaseComponent& database)
    : compartilhada_(zepta::base::ConexaoDoComponente(database))
{
}

TOrdemCompraAnimais::TOrdemCompraAnimais()
    : TOrdemCompraAnimais(zepta::base::Database1DaBiblioteca())
{
}

TOrdemCompraAnimais::~TOrdemCompraAnimais() = default;

std::string TOrdemCompraAnimais::MontaDocumento(const std::string& AId_OrdemCompraAnimais, const std::string& AOperacao)
{
    // Does not ask whether the resource is enabled, so the text can be had even where posting
    // would skip the order.
    return platform::net::ToText(Documento(compartilhada_, AId_OrdemCompraAnimais, AOperacao));
}

std::string TOrdemCompraAnimais::Post_OrdemCompraAnimais(const std::string& AId_OrdemCompraAnimais,
                                                         const std::string& AOperacao, const std::string& AJsonRetorno)
{
    // Cleared first so that TalvezAceito speaks of this call and not of an earlier failure, even
    // when the resource check below raises.
    talvezAceito_ = false;
    // A new TConexao for each call, which is why the limits and log key are copied in every time.
    // They are not cleared afterwards, so a value set by the caller also applies to its next post.
    TConexao conexao(compartilhada_);
    if (TempoConexao)
        conexao.TempoConexao = *TempoConexao;
    if (TempoLimite)
        conexao.TempoLimite = *TempoLimite;
    if (IdLog)
        conexao.IdLog = Value(*IdLog);
    // Stands outside the try, so its exceptions reach the caller, while those from building or
    // sending the document become the returned text. A disabled resource counts as success and the
    // order is not read.
    if (!conexao.RecursoHabilitado(kApi, kRecurso))
        return "OK";
    try {
        Json doc = Documento(compartilhada_, AId_OrdemCompraAnimais, AOperacao);
        const std::string servico = conexao.RetornaNomeServico(kApi, kRecurso);
        int status = 0;
        return conexao.RequestJson(kApi, "I", servico, AId_OrdemCompraAnimais, doc, status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        // Read before conexao goes out of scope. A failure while building the document passes here
        // too, not only one while sending.
        talvezAceito_ = conexao.TalvezAceito();
        return e.what();
    }
}

void TOrdemCompraAnimais::Post_OrdemCompraAnimais(const std::string& AId_OrdemCompraAnimais,
                                                  const std::string& AOperacao, std::string& ARetorno,
                                                  const std::string& AJsonRetorno)
{
    // ARetorno is assigned only after the other overload returns, so it keeps its old content if
    // that one raises.
    ARetorno = Post_OrdemCompraAnimais(AId_OrdemCompraAnimais, AOperacao, AJsonRetorno);
}

} // namespace zepta::integrations
