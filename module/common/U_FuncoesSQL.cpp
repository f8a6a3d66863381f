/*
 * Edits the text of statements held in queries, fills and empties the IN-list table, and writes
 * the audit row. A caller clears a key with LimpaClausulaIn, adds its values one at a time with
 * InsereClausulaIn, and then opens the query that reads them. The statement editors take the whole
 * text out of the query, change it through SubstituiTexto and set it back once. The audit function
 * passes three gates before it opens a separate connection for its insert.
 */
#include "module/common/U_FuncoesSQL.h"

#include "module/common/U_FuncoesBanco.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"

#include <iostream>
#include <stdexcept>

namespace zepta {

using platform::db::Query;
using platform::db::Value;

bool EntryGridCriado = false;

namespace {

// One name of AtivaCriterioSQL over the whole statement text.
std::string AtivaCriterio(std::string texto, const std::string& nome, bool ativa)
{
    const std::string inicio = ativa ? "/*" + nome + "(R)" : "/*" + nome + "(I)*/";
    const std::string fim = ativa ? nome + "(R)*/" : "/*" + nome + "(F)*/";
    const std::string novoInicio = ativa ? "/*" + nome + "(I)*/" : "/*" + nome + "(R)";
    const std::string novoFim = ativa ? "/*" + nome + "(F)*/" : nome + "(R)*/";
    const std::string doisPontos = ativa ? "::" : ":";
    const std::string novoDoisPontos = ativa ? ":" : "::";
    // Each turn converts one block. Its markers then no longer match the ones searched for, so the
    // next turn finds the following block, and the loop ends when none is left.
    while (true) {
        const std::size_t o = texto.find(inicio);
        const std::size_t c = texto.find(fim);
        if (o == std::string::npos || c == std::string::npos)
            break;
        const std::size_t fimDoBloco = c + fim.size();
        // A closing marker before its opening one is outside the convention: left alone.
        if (fimDoBloco <= o)
            break;
        std::string bloco = texto.substr(o, fimDoBloco - o);
        bloco = SubstituiTexto(bloco, inicio, novoInicio);
        bloco = SubstituiTexto(bloco, fim, novoFim);
        // Only the block's own colons are changed; parameters elsewhere in the statement stay as
        // they are.
        bloco = SubstituiTexto(bloco, doisPontos, novoDoisPontos);
        std::string novo = texto.substr(0, o) + bloco + texto.substr(fimDoBloco);
        if (novo == texto) // nothing replaced: the same block would be found again
            break;
        texto = std::move(novo);
    }
    return texto;
}

} // namespace

void LimpaClausulaIn(int Chave)
{
    auto q = NovaConsulta();
    q->SQL().Add("DELETE ZEPTA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q->ParamByName("Chave").SetAsInteger(Chave);
    q->ExecSQL();
}

void InsereClausulaIn(int Chave, const Value& Valor)
{
    // The kind picks the column and closes the column list, so an integer gives "( CHAVE , NUMERO
    // )". The choice is made before a query exists, so a refused kind leaves nothing behind.
    std::string coluna;
    switch (Valor.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Number:
        coluna = "NUMERO ) ";
        break;
    case Value::Kind::Date:
        coluna = "DATA )";
        break;
    case Value::Kind::Text:
        coluna = "CARACTER ) ";
        break;
    case Value::Kind::Null:
    case Value::Kind::Blob:
        throw std::runtime_error("Tipo de dado inválido!");
    }
    auto q = NovaConsulta();
    q->SQL().Add("INSERT INTO ZEPTA.CLAUSULA_IN ( CHAVE , ");
    q->SQL().Add(coluna);
    q->SQL().Add("VALUES ( :CHAVE , :DADOS )");
    q->ParamByName("CHAVE").SetAsInteger(Chave);
    q->ParamByName("DADOS").SetValue(Valor);
    q->ExecSQL();
}

void AtivaCriterioSQL(Query& Query, const std::vector<std::string>& Criterios, bool Ativa)
{
    std::string texto = Query.SQL().Text();
    for (const auto& nome : Criterios)
        texto = AtivaCriterio(std::move(texto), nome, Ativa);
    Query.SQL().SetText(texto);
}

std::string SubstituiTexto(const std::string& Texto, const std::string& Procura, const std::string& Substitui)
{
    // An empty search text is found at every position and would never move the search forward, so
    // the loop would not end.
    if (Procura.empty())
        return Texto;
    std::string resultado;
    resultado.reserve(Texto.size());
    std::size_t de = 0;
    while (true) {
        const std::size_t p = Texto.find(Procura, de);
        if (p == std::string::npos)
            break;
        resultado.append(Texto, de, p - de);
        resultado += Substitui;
        // The search goes on behind the match in the source text, not in the result. Replacing
        // "aa" by "a" in "aaaa" gives "aa", with no second pass over the inserted letters.
        de = p + Procura.size();
    }
    resultado.append(Texto, de, std::string::npos);
    return resultado;
}

void SubstituiTextoSQL(Query& Query, const std::string& Procura, const std::string& Substitui)
{
    Query.Close();
    std::vector<std::string> linhas = Query.SQL().Lines();
    for (std::string& linha : linhas)
        linha = SubstituiTexto(linha, Procura, Substitui);
    Query.SQL().SetLines(std::move(linhas));
}

void RegistraLogAuditoria(std::string& Log, const std::string& Action, const std::string& Form)
{
    const Value ativa = ValorConfiguracao("ativa_log_auditoria");
    // Zero is the value that lets the audit run; null and any other number end it here. The kinds
    // are tested first so that asNumber is never called on a text or a blob.
    if (ativa.isNull() || ativa.kind() == Value::Kind::Text || ativa.kind() == Value::Kind::Blob ||
        ativa.asNumber() != 0)
        return;
    if (UsuarioBanco() == "ZEPTA")
        return;
    if (!EntryGridCriado)
        return;
    try {
        auto* base = platform::db::DatabaseComponent::FindDatabase("Data_Base");
        platform::db::Connection* conexao = base ? base->session().connection() : nullptr;
        // Thrown only to reach the handler below, so a missing connection is logged like any other
        // failure to write.
        if (!conexao)
            throw std::runtime_error("no database connection to open the audit session from");
        // A session of its own: the row commits by itself, and the caller's open transaction is
        // neither committed nor waited for.
        platform::db::Connection auditoria = conexao->openAnother();
        auto st = auditoria.prepare("  insert into ZEPTA.LOG_ZEPTA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
                                    "    values (USER, sysdate, :form, :action, :log ) ");
        st.bind("form", Value(Form));
        st.bind("action", Value(Action));
        st.bind("log", Value(Log));
        st.execute();
    } catch (const std::exception& e) {
        std::cerr << "RegistraLogAuditoria: the audit row of form \"" << Form << "\" (" << Action
                  << ") was not written: " << e.what() << std::endl;
    }
}

} // namespace zepta
