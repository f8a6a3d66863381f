#pragma once
// Small database lookups shared by every screen: one column or one row found by key, a value
// of the global configuration, the next number of a sequence, the server's clock, the session
// user and company, a company's name and logo, an entity's active flag, whether an outside API
// offers a resource, a payable title's due-date release, whether a query's current row has
// unsaved changes; and three helpers without database access.
//
// Each database function runs a short-lived query of its own on the shared database
// "Data_Base" and frees it; nothing is cached and no function opens a transaction.
//
// Table, column, key column, condition and sequence names, the configuration column name and
// the statement of AbreConsulta are SQL written by the calling code only, never by the user
// or taken from data. Values that come from data travel only as bound parameters (the key,
// the other functions' arguments, and the optional binds of a condition). Name arguments are
// checked against a plain identifier pattern, so that a caller's mistake fails with
// EIdentificadorInvalido instead of becoming part of the statement.
#include "module/common/U_Consulta.h"
#include "platform/db/dataset/Params.h"
#include "platform/sys/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::db {
class Query;
}
namespace platform::report {
class Picture;
}

namespace zepta {

using platform::db::Variant;
// Values bound to the parameters of a condition, by name (the same type as platform::db::Binds).
using ParametrosSQL = std::map<std::string, Variant>;

// An error whose message is the one for the user, carrying the original error's text as the
// technical text that the error dialog keeps for copying.
class EErroDetalhado : public std::runtime_error {
public:
    EErroDetalhado(const std::string& Mensagem, std::string MensagemTecnica)
        : std::runtime_error(Mensagem)
        , mensagemTecnica_(std::move(MensagemTecnica))
    {
    }
    const std::string& MensagemTecnica() const { return mensagemTecnica_; }

private:
    std::string mensagemTecnica_;
};

// A table, column or sequence name argument that is not a plain SQL name or name list.
class EIdentificadorInvalido : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The value of Campo (a column or an expression over the row, "SUBSTR(DESCRICAO,1,3)") in
// the first row of Tabela (one table or several with aliases) whose CampoChave equals Chave,
// and that meets Condicao when it is not empty (join conditions; values in it only as binds
// named in ParametrosCondicao). Null when no row is found.
Variant BuscaCampo(const std::string& Tabela, const std::string& Campo, const std::string& CampoChave,
                   const Variant& Chave, const std::string& Condicao = "",
                   const ParametrosSQL& ParametrosCondicao = {});

// The columns Campos of the row BuscaCampo would find, as a new parameter list: one parameter
// per column, in column order, named as the column, of its data type, input-output, holding
// the column's value through its text (a null column holds an empty text). None when no row.
std::unique_ptr<platform::db::Params> BuscaRegistro(const std::string& Tabela, const std::string& Campos,
                                                    const std::string& CampoChave, const Variant& Chave,
                                                    const std::string& Condicao = "",
                                                    const ParametrosSQL& ParametrosCondicao = {});

// The column Campo of the global configuration table ZEPTA.CONFIG_ZEPTA; Null when the table
// has no row or the column is null. A name that is not a column fails with the database error.
Variant ValorConfiguracao(const std::string& Campo);

// The next value of the sequence (name trimmed). Any failure raises EErroDetalhado with
// "Sequence <name> não existe!", the original error as its technical text.
double ProximoSequencial(const std::string& Sequencia);

platform::sys::DateTime DataHoraServidor();
std::string UsuarioBanco(); // the session user as the database reports it
std::int64_t CodigoUsuarioBanco();
Variant EmpresaAtual(); // the session's current company; 0 when none
// The company's name with the letters a to z turned to capitals (only those); "<Todas>" for a
// code of 0 or less (without database access); empty when the company does not exist.
std::string DescricaoEmpresa(double CodigoEmpresa);
// The current company's logo; none when there is no row, no logo, or anything fails.
std::unique_ptr<platform::report::Picture> LogotipoEmpresa();
// The entity's active flag: 0 inactive (also for a missing entity or a null flag).
std::int64_t EntidadeAtiva(double IdEntidade);
// True when a resource of exactly that name (ignoring case) belongs to an API whose name
// contains NomeApi (ignoring case) and whose URL is set.
bool RecursoApiHabilitado(const std::string& NomeApi, const std::string& NomeRecurso);
// The finance package's due-date release of a payable title; 0 = not released.
std::int64_t VerificaLiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const std::string& NumeroTitulo,
                                         const std::string& UsuarioLiberado, platform::sys::DateTime DataVencimento);

// A new open query on "Data_Base" for the statement, put into Query (a query held there
// before is freed) and returned. The caller closes and frees it.
platform::db::Query& AbreConsulta(std::unique_ptr<platform::db::Query>& Query, const std::string& SQL);

// What a screen wrote into the current row by itself (while showing it), per field: the text it
// left there, none where it wrote nothing. Taken from the row's texts before and after the show.
using EscritasDaTela = std::vector<std::optional<std::string>>;
// A field with no value, or only blanks.
bool CampoVazio(const platform::db::Field& f);
// A code as a search binds it: the whole number nearest the value, Null as 0.
Variant CodigoInteiro(const Variant& v);

// The texts of the current row's fields (large objects and calculated fields: empty).
std::vector<std::string> TextosDoRegistro(const platform::db::Query& Query);
EscritasDaTela EscritasDesde(const std::vector<std::string>& Antes, const platform::db::Query& Query);

// Whether the query's current row has changes that were not saved: false when the query is
// missing, closed or empty; a large-object field counts when its content was modified; in
// edit state a field whose text differs from its old text counts, in insert state a field
// that is not null; a field that still holds what the screen wrote (DaTela) does not count.
bool RegistroAlterado(const platform::db::Query* Query, const EscritasDaTela& DaTela = {});

// The workstation's name, also behind a terminal server (the client's name).
std::string NomeComputadorCliente();

// SeVerdadeiro when Condicao converts to true, else SeFalso. A Condicao that does not convert
// to a Boolean raises platform::sys::ConvertError.
Variant ValorCondicional(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso);

} // namespace zepta
