/*
 * Runs short lookups against the database and answers with a plain value, and tells whether a row
 * on screen has unsaved edits. The lookups by key share one path: names are checked, the statement
 * is put together, the key and the condition's values are bound, and the first row is read. The
 * other lookups have fixed text, apart from a checked column or sequence name, and AbreConsulta
 * takes a whole statement as given. The edit check compares texts: TextosDoRegistro before a
 * screen fills a row, EscritasDesde afterwards, then RegistroAlterado, which passes over what the
 * screen wrote.
 */
#include "module/common/U_FuncoesBanco.h"

#include "module/common/U_FuncoesTexto.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Picture.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/sys/Workstation.h"

#include <cmath>

namespace zepta {

using platform::db::Query;
using platform::db::Value;

namespace {

// Plain ASCII ranges, independent of the locale: an accented letter is no name character, so a
// name holding one is refused.
bool LetraOuSublinhado(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool CaractereDeNome(char c) { return LetraOuSublinhado(c) || (c >= '0' && c <= '9') || c == '$' || c == '#'; }

[[noreturn]] void RecusaArgumento(const std::string& argumento, const std::string& texto)
{
    throw EIdentificadorInvalido("Identificador SQL inválido em " + argumento + ": \"" + texto + "\"");
}

// One name: a letter or "_", then letters, digits, "_", "$" or "#".
bool NomeValido(std::string_view s)
{
    if (s.empty() || !LetraOuSublinhado(s.front()))
        return false;
    for (char c : s)
        if (!CaractereDeNome(c))
            return false;
    return true;
}

void ExigeNome(const std::string& s, const char* argumento)
{
    if (!NomeValido(s))
        RecusaArgumento(argumento, s);
}

// Names joined by dots: "ZEPTA_PEC.SQ_ORDEM", "E.ID_ENTIDADE".
void ExigeNomeQualificado(const std::string& s, const char* argumento)
{
    // Checks one piece between dots per turn. In "ZEPTA_PEC.SQ_ORDEM" the dot is at 9, so the
    // first piece is characters 0 to 8 and the next starts at 10. An empty piece is no valid name,
    // so "A..B", ".A" and "A." are all refused.
    std::size_t inicio = 0;
    while (true) {
        const std::size_t ponto = s.find('.', inicio);
        if (!NomeValido(
                std::string_view(s).substr(inicio, ponto == std::string::npos ? std::string::npos : ponto - inicio)))
            RecusaArgumento(argumento, s);
        if (ponto == std::string::npos)
            return;
        inicio = ponto + 1;
    }
}

// Tables with aliases, column lists and simple expressions over columns: names, digits, dots,
// commas, parentheses, "*" and blanks. No quotes, comments, binds or statement ends.
void ExigeListaSQL(const std::string& s, const char* argumento)
{
    // Set by the first character that is not a blank, so an empty or all-blank list is refused
    // after the loop instead of leaving a hole in the statement.
    bool algum = false;
    for (char c : s) {
        if (CaractereDeNome(c) || c == '.' || c == ',' || c == '(' || c == ')' || c == '*')
            algum = true;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            RecusaArgumento(argumento, s);
    }
    if (!algum)
        RecusaArgumento(argumento, s);
}

// The key as the statement gets it: with its own type, a whole number as an integer (so that
// it also matches a text column holding its digits).
Value ChaveComTipo(const Variant& Chave)
{
    // Only a Number is looked at; an Integer, a text, a date or a null goes through as it came.
    if (Chave.kind() == Value::Kind::Number) {
        const double v = Chave.asNumber();
        // Below 9.0e15 a double still holds every whole number exactly, and the cast to 64 bits
        // cannot overflow. 1234.0 becomes the integer 1234, while 12.5, an infinity or a larger
        // number stays a Number.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
            return Value(static_cast<std::int64_t>(v));
    }
    return Chave;
}

// "SELECT <colunas> FROM <tabela> WHERE <chave> = :1" [+ "AND (<condicao>)"], with its binds.
void PreparaBusca(Query& q, const std::string& Tabela, const std::string& Colunas, const std::string& CampoChave,
                  const Variant& Chave, const std::string& Condicao, const ParametrosSQL& ParametrosCondicao)
{
    // These checks must come before the names are joined into the statement, because names cannot
    // be bound as parameters. Condicao does not pass through them and goes in as written.
    ExigeListaSQL(Tabela, "Tabela");
    ExigeListaSQL(Colunas, "Campo");
    const std::string chave = TiraEspacos(CampoChave);
    ExigeNomeQualificado(chave, "CampoChave");
    q.SQL().Add("SELECT " + Colunas + " FROM " + Tabela + " WHERE " + chave + " = :1");
    // The parentheses keep an OR inside the condition from escaping the key test: without them "A
    // OR B" would also match rows with another key.
    if (!Condicao.empty())
        q.SQL().Add("AND (" + Condicao + ")");
    // Values are bound once the whole text is in place, since the condition can bring parameters
    // of its own. The key takes the name "1", so a condition must use other names for its values.
    q.ParamByName("1").SetValue(ChaveComTipo(Chave));
    for (const auto& [nome, valor] : ParametrosCondicao)
        q.ParamByName(nome).SetValue(valor);
}

std::string MaiusculasAaZ(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The text of a value as a field shows it (pt-BR numbers and dates), for comparing old and new.
std::string TextoDoValor(const Value& v)
{
    // A null gives the same text as an empty string, so going from one to the other does not count
    // as a change.
    switch (v.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Integer:
    // Both numeric kinds go through the same conversion, so an integer 5 and a number 5.0 give
    // equal texts.
    case Value::Kind::Number:
        return platform::sys::floatToStr(v.asNumber());
    case Value::Kind::Date:
        return platform::sys::dateTimeToStr(v.asDate());
    case Value::Kind::Text:
        return v.asTextRef();
    case Value::Kind::Blob:
        return std::string(v.asBlob().begin(), v.asBlob().end());
    }
    return {};
}

} // namespace

Variant BuscaCampo(const std::string& Tabela, const std::string& Campo, const std::string& CampoChave,
                   const Variant& Chave, const std::string& Condicao, const ParametrosSQL& ParametrosCondicao)
{
    auto q = NovaConsulta();
    PreparaBusca(*q, Tabela, Campo, CampoChave, Chave, Condicao, ParametrosCondicao);
    q->Open();
    // A missing row and a null column both come back as Null, so the caller cannot tell them apart
    // here; BuscaRegistro can, by its null pointer. With several matching rows the statement sets
    // no order, so which one comes first is up to the database.
    if (q->IsEmpty())
        return Variant();
    return q->Fields(0).Value();
}

std::unique_ptr<platform::db::Params> BuscaRegistro(const std::string& Tabela, const std::string& Campos,
                                                    const std::string& CampoChave, const Variant& Chave,
                                                    const std::string& Condicao,
                                                    const ParametrosSQL& ParametrosCondicao)
{
    auto q = NovaConsulta();
    PreparaBusca(*q, Tabela, Campos, CampoChave, Chave, Condicao, ParametrosCondicao);
    q->Open();
    if (q->IsEmpty())
        return nullptr;
    // The list is a copy that outlives the query, which is freed on return.
    auto registro = std::make_unique<platform::db::Params>();
    for (int i = 0; i < q->FieldCount(); ++i) {
        const auto& f = q->Fields(i);
        auto& p = registro->CreateParam(f.DataType(), f.FieldName(), platform::db::ParamType::InputOutput);
        // The value passes through its text while the parameter keeps the column's data type from
        // CreateParam.
        p.SetAsString(f.AsString());
    }
    return registro;
}

Variant ValorConfiguracao(const std::string& Campo)
{
    const std::string coluna = TiraEspacos(Campo);
    // A single name only, with no dots and no expression, because the same text later finds the
    // field by name in the result.
    ExigeNome(coluna, "Campo");
    auto q = NovaConsulta();
    q->SQL().Add("SELECT " + coluna + " FROM ZEPTA.CONFIG_ZEPTA");
    q->Open();
    if (q->IsEmpty())
        return Variant();
    return q->FieldByName(coluna).Value();
}

double ProximoSequencial(const std::string& Sequencia)
{
    const std::string nome = TiraEspacos(Sequencia);
    // The name check is inside the try as well, so a malformed name also reaches the caller as
    // EErroDetalhado and not as EIdentificadorInvalido. The trimmed name is declared outside so
    // that the handler can put it in the message.
    try {
        ExigeNomeQualificado(nome, "Sequencia");
        auto q = NovaConsulta();
        // Each call uses up a number for good: NEXTVAL is not undone by a rollback, so gaps in the
        // series are normal.
        q->SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL").AsFloat();
    } catch (const std::exception& e) {
        throw EErroDetalhado("Sequence " + nome + " não existe!", e.what());
    }
}

platform::sys::DateTime DataHoraServidor()
{
    auto q = NovaConsulta();
    // The quotes keep the alias in mixed case; unquoted, Oracle would report the column as DATA.
    q->SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
    q->Open();
    return q->FieldByName("Data").AsDateTime();
}

std::string UsuarioBanco()
{
    auto q = NovaConsulta();
    // USER is a reserved word in Oracle and can serve as an alias only in quotes.
    q->SQL().Add("select user \"USER\" from dual");
    q->Open();
    return q->FieldByName("USER").AsString();
}

std::int64_t CodigoUsuarioBanco()
{
    auto q = NovaConsulta();
    q->SQL().Add("select uid \"CODIGO_USER\" from dual");
    q->Open();
    return q->FieldByName("CODIGO_USER").AsInteger();
}

Variant EmpresaAtual()
{
    auto q = NovaConsulta();
    // The current company is whatever the database package holds for this session, so it is asked
    // again on every call.
    q->SQL().Add("select ZEPTA.PKG_ZEPTA.Get_Empresa EMPRESA from dual");
    q->Open();
    return Variant(q->FieldByName("EMPRESA").AsInteger());
}

std::string DescricaoEmpresa(double CodigoEmpresa)
{
    if (CodigoEmpresa <= 0)
        return "<Todas>";
    auto q = NovaConsulta();
    q->SQL().Add("select RAZAO_SOCIAL NOME from ZEPTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q->ParamByName("empresa").SetAsFloat(CodigoEmpresa);
    q->Open();
    // An unknown code gives an empty name, distinct from the "<Todas>" that stands for no
    // particular company.
    if (q->IsEmpty())
        return {};
    return MaiusculasAaZ(q->FieldByName("NOME").AsString());
}

std::unique_ptr<platform::report::Picture> LogotipoEmpresa()
{
    try {
        auto q = NovaConsulta();
        q->SQL().Add("SELECT LOGOTIPO FROM ZEPTA_FIS.EMPRESA");
        q->SQL().Add(" WHERE CODIGO_EMPRESA = ZEPTA.PKG_ZEPTA.GET_EMPRESA");
        q->Open();
        // The null test comes before the blob is read, so a company without a logo never reaches
        // the Picture constructor.
        if (q->IsEmpty() || q->FieldByName("LOGOTIPO").IsNull())
            return nullptr;
        return std::make_unique<platform::report::Picture>(q->FieldByName("LOGOTIPO").AsBlob());
    } catch (const std::exception&) {
        // No logo is shown rather than a failed report: the logo is decoration.
        return nullptr;
    }
}

std::int64_t EntidadeAtiva(double IdEntidade)
{
    auto q = NovaConsulta();
    q->SQL().Add(" select ativa ");
    q->SQL().Add("   from zepta_ven.entidade ");
    q->SQL().Add("  where id_entidade = :id_entidade ");
    q->ParamByName("id_entidade").SetAsFloat(IdEntidade);
    q->Open();
    // No row reads as inactive, so callers need no separate test for an entity that does not
    // exist.
    if (q->IsEmpty())
        return 0;
    return q->FieldByName("ativa").AsInteger();
}

bool RecursoApiHabilitado(const std::string& NomeApi, const std::string& NomeRecurso)
{
    auto q = NovaConsulta();
    // The constant 1 is never read: only whether some row comes back matters, and several matches
    // count the same as one.
    q->SQL().Add("select 1                                                         ");
    q->SQL().Add(" from zepta_mat.integracao_api     ia                            ");
    q->SQL().Add(" ,    zepta_mat.integracao_recurso ir                            ");
    q->SQL().Add("where upper(ir.nome_recurso) = upper(:NomeRecurso)               ");
    q->SQL().Add("  and ir.id_integracao_api   = ia.id_integracao_api              ");
    // The API name needs only to contain the argument, while the resource name above must match
    // whole. With NomeApi "frete", an API called "API_FRETE_2" qualifies.
    q->SQL().Add("  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')    ");
    q->SQL().Add("  and ia.url                 is not null                         ");
    q->ParamByName("nomeApi").SetAsString(NomeApi);
    q->ParamByName("NomeRecurso").SetAsString(NomeRecurso);
    q->Open();
    return !q->IsEmpty();
}

std::int64_t VerificaLiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const std::string& NumeroTitulo,
                                         const std::string& UsuarioLiberado, platform::sys::DateTime DataVencimento)
{
    auto q = NovaConsulta();
    q->SQL().Add("select zepta_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa, :codigo_fornecedor,");
    q->SQL().Add("       :numero_titulo, :usuario_liberado, :data_vencimento) liberacao");
    q->SQL().Add("  from zepta.dual");
    q->ParamByName("codigo_empresa").SetAsFloat(CodigoEmpresa);
    q->ParamByName("codigo_fornecedor").SetAsFloat(CodigoFornecedor);
    q->ParamByName("numero_titulo").SetAsString(NumeroTitulo);
    q->ParamByName("usuario_liberado").SetAsString(UsuarioLiberado);
    q->ParamByName("data_vencimento").SetAsDateTime(DataVencimento);
    q->Open();
    return q->FieldByName("liberacao").AsInteger();
}

Query& AbreConsulta(std::unique_ptr<Query>& Query, const std::string& SQL)
{
    // The new query is created before the assignment frees the old one, so references to the old
    // query or its fields end here. If Open fails, the caller's pointer already holds the new,
    // unopened query.
    Query = NovaConsulta();
    Query->SQL().Clear();
    Query->SQL().SetText(SQL);
    Query->Open();
    // The reference is good only as long as the caller's pointer keeps this query.
    return *Query;
}

bool CampoVazio(const platform::db::Field& f) { return f.IsNull() || platform::sys::trim(f.AsString()).empty(); }

Variant CodigoInteiro(const Variant& v)
{
    // A null never reaches asNumber; it becomes 0. A value of 12.7 becomes the integer 13, so the
    // result is always of the integer kind.
    return Variant(static_cast<std::int64_t>(platform::sys::roundToInteger(v.isNull() ? 0 : v.asNumber())));
}

std::vector<std::string> TextosDoRegistro(const Query& Query)
{
    // One slot per field, at the field's own index, even for those skipped below. EscritasDesde
    // and RegistroAlterado rely on this to match texts with fields by position.
    std::vector<std::string> textos(static_cast<size_t>(Query.FieldCount()));
    if (!Query.Active() || Query.IsEmpty())
        return textos;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        const auto& f = Query.Fields(i);
        // Skipped fields keep an empty text both before and after, so they can never look like
        // something the screen wrote.
        if (!f.Calculated() && !f.IsBlob())
            textos[static_cast<size_t>(i)] = TextoDoValor(f.Value());
    }
    return textos;
}

EscritasDaTela EscritasDesde(const std::vector<std::string>& Antes, const Query& Query)
{
    const std::vector<std::string> depois = TextosDoRegistro(Query);
    EscritasDaTela escritas(depois.size());
    // Lists of different length come from different sets of columns and cannot be compared by
    // position, so nothing is put down to the screen.
    if (Antes.size() != depois.size())
        return escritas;
    // With {"10", ""} before and {"10", "S"} now, the result is {none, "S"}. A field the screen
    // emptied is recorded as an empty text, which is not the same as none.
    for (size_t i = 0; i < depois.size(); ++i)
        if (depois[i] != Antes[i])
            escritas[i] = depois[i];
    return escritas;
}

bool RegistroAlterado(const Query* Query, const EscritasDaTela& DaTela)
{
    if (!Query || !Query->Active() || Query->IsEmpty())
        return false;
    const auto estado = Query->State();
    // Pictures of another shape (the query reopened since) say nothing of this row.
    const bool comTela = DaTela.size() == static_cast<size_t>(Query->FieldCount());
    for (int i = 0; i < Query->FieldCount(); ++i) {
        const auto& f = Query->Fields(i);
        if (f.Calculated())
            continue;
        // Large objects are judged by their modified flag alone. This comes before the DaTela
        // test, which has no texts for them.
        if (f.IsBlob()) {
            if (f.Modified())
                return true;
            continue;
        }
        // Skips a field only while it still holds the screen's text. If the screen wrote "S" and
        // the user changed it to "N", the texts differ and the field is judged like any other.
        if (comTela && DaTela[static_cast<size_t>(i)] && *DaTela[static_cast<size_t>(i)] == TextoDoValor(f.Value()))
            continue;
        // Comparing texts means that retyping the same value is no change. In a state other than
        // edit or insert, only a modified large object can make the answer true.
        if (estado == platform::db::DataSetState::Edit) {
            if (TextoDoValor(f.Value()) != TextoDoValor(f.OldValue()))
                return true;
        } else if (estado == platform::db::DataSetState::Insert) {
            // A new row has no earlier values to compare with, so any filled field counts, except
            // those the screen filled itself.
            if (!f.IsNull())
                return true;
        }
    }
    return false;
}

std::string NomeComputadorCliente() { return platform::sys::workstationName(); }

Variant ValorCondicional(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso)
{
    // Both results are ordinary arguments, so the caller has computed the two of them before the
    // choice is made.
    bool verdadeiro = false;
    switch (Condicao.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Number:
    case Value::Kind::Date:
        verdadeiro = Condicao.asNumber() != 0;
        break;
    case Value::Kind::Text: {
        // The words are matched without regard to case or outer blanks, so " TRUE " is true. Any
        // other text must read as a number: "0" is false, "1" is true, and "abc" raises the error.
        const std::string t = platform::sys::lowerCase(TiraEspacos(Condicao.asTextRef()));
        if (t == "true")
            verdadeiro = true;
        else if (t == "false")
            verdadeiro = false;
        else if (auto n = platform::sys::tryStrToFloat(Condicao.asTextRef()))
            verdadeiro = *n != 0;
        else
            throw platform::sys::ConvertError("Could not convert variant of type (String) into type (Boolean)");
        break;
    }
    // A null is refused rather than taken as false, so a caller with an optional value must settle
    // it beforehand.
    case Value::Kind::Null:
        throw platform::sys::ConvertError("Could not convert variant of type (Null) into type (Boolean)");
    case Value::Kind::Blob:
        throw platform::sys::ConvertError("Could not convert variant of type (Array Byte) into type (Boolean)");
    }
    return verdadeiro ? SeVerdadeiro : SeFalso;
}

} // namespace zepta
