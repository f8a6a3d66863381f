// The accounting package that keeps the inconsistencies of a failed online posting, and the
// suite's error package that turns a raw database or program message into the user's text.
//
// ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL: the posting adds each inconsistency it finds with
// ADICIONA_INCONSISTENCIA (held in the session's ZEPTA_FIS.INCONSISTENCIA_PENDENTE);
// GRAVA_INCONSISTENCIA records them in ZEPTA_FIS.INCONSISTENCIA_CONTABILIZACAO for the report;
// ZERA_INCONSISTENCIA forgets them. Both tables are private to the session.
//
// ZEPTA.PKG_ERRO.MENSAGEM_ERRO(p_mensagem): the suite's own refusals (ORA-20000 to ORA-20999) show
// their text without the code and without the call-stack lines that follow; a few database
// errors a user can meet have a text of their own; anything else comes back as it was.
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Connection.h"

#include <cctype>
#include <string>

namespace suitedb {

using platform::db::Catalog;
using platform::db::RoutineCall;
using platform::db::Value;

namespace {

// The number of the first "ORA-nnnnn" from `from`, with where its text begins; -1 without one.
int oraCode(const std::string& m, std::size_t from, std::size_t& textStart, std::size_t& at)
{
    for (std::size_t p = m.find("ORA-", from); p != std::string::npos; p = m.find("ORA-", p + 4)) {
        std::size_t q = p + 4;
        int code = 0, digits = 0;
        while (q < m.size() && std::isdigit(static_cast<unsigned char>(m[q])) && digits < 5) {
            code = code * 10 + (m[q] - '0');
            ++q;
            ++digits;
        }
        if (digits != 5)
            continue;
        if (q < m.size() && m[q] == ':')
            ++q;
        while (q < m.size() && m[q] == ' ')
            ++q;
        textStart = q;
        at = p;
        return code;
    }
    return -1;
}

const char* textOfCode(int code)
{
    switch (code) {
    case 1:
        return "Registro já cadastrado: já existe um registro com esta chave.";
    case 54:
        return "Registro em uso por outro usuário. Tente novamente em instantes.";
    case 1400:
        return "Um campo obrigatório não foi informado.";
    case 1438:
        return "Valor maior que o permitido para o campo.";
    case 12899:
        return "Texto maior que o tamanho do campo.";
    case 1722:
        return "Número inválido.";
    case 2291:
        return "Registro relacionado não encontrado.";
    case 2292:
        return "O registro não pode ser excluído: existem registros que dependem dele.";
    case 3113:
    case 3114:
        return "A conexão com o banco de dados foi perdida.";
    default:
        return nullptr;
    }
}

std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::string userText(const std::string& m)
{
    std::size_t text = 0, at = 0;
    for (std::size_t from = 0;;) {
        const int code = oraCode(m, from, text, at);
        if (code < 0)
            break;
        if (code >= 20000 && code <= 20999) {
            // The refusal's own text runs up to the next line, or to a following ORA- code.
            std::size_t end = m.find_first_of("\r\n", text);
            std::size_t next = m.find("ORA-", text);
            if (next != std::string::npos && (end == std::string::npos || next < end))
                end = next;
            std::string t = trimmed(m.substr(text, end == std::string::npos ? std::string::npos : end - text));
            if (!t.empty())
                return t;
        }
        from = at + 4;
    }
    if (oraCode(m, 0, text, at) >= 0)
        if (const char* t = textOfCode(oraCode(m, 0, text, at)))
            return t;
    return m;
}

} // namespace

void registerInconsistenciaContabilRoutines()
{
    Catalog& catalog = Catalog::global();

    catalog.addProcedure("ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA",
                         {"P_CODIGO_EMPRESA", "P_DATA", "P_CHAVE", "P_ESPECIE", "P_DOCUMENTO", "P_DESCRICAO_ERRO"},
                         [](RoutineCall& call) {
                             call.connection.execute(
                                 "INSERT INTO ZEPTA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, "
                                 "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:e, :d, :c, :s, :o, :r)",
                                 {{"e", call.arg(0)},
                                  {"d", call.arg(1)},
                                  {"c", call.arg(2)},
                                  {"s", call.arg(3)},
                                  {"o", call.arg(4)},
                                  {"r", call.arg(5)}});
                             return Value::null();
                         });
    catalog.addProcedure("ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {}, [](RoutineCall& call) {
        call.connection.execute(
            "INSERT INTO ZEPTA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
            "DESCRICAO_ERRO) SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM ZEPTA_FIS.INCONSISTENCIA_PENDENTE");
        return Value::null();
    });
    catalog.addProcedure("ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {}, [](RoutineCall& call) {
        call.connection.execute("DELETE FROM ZEPTA_FIS.INCONSISTENCIA_PENDENTE");
        return Value::null();
    });

    catalog.addFunction("ZEPTA.PKG_ERRO.MENSAGEM_ERRO", {"P_MENSAGEM"}, [](RoutineCall& call) {
        const Value& m = call.arg(0);
        if (m.isNull())
            return Value::null();
        return Value(userText(m.asText()));
    });
}

} // namespace suitedb
