#include "module/common/U_DominioCampo.h"

#include "module/common/U_Consulta.h"

#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/OracleFormat.h"
#include "platform/sys/Text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zepta {

namespace db = platform::db;
namespace sys = platform::sys;

namespace {

std::string TextoDe(const db::Variant& v) { return v.kind() == db::Variant::Kind::Text ? v.asTextRef() : v.asText(); }

} // namespace

void DominioPositivo(db::DataSet& d, const std::string& campo)
{
    d.SetFieldDomain(campo, [](const db::Field&, const db::Variant& v) -> std::optional<std::string> {
        const std::optional<double> n =
            v.kind() == db::Variant::Kind::Text ? sys::tryStrToFloat(v.asTextRef()) : std::optional(v.asNumber());
        if (n && *n > 0)
            return std::nullopt;
        return "Valor deve ser maior que zero: " + TextoDe(v);
    });
}

void DominioCodigo(db::DataSet& d, const std::string& campo, std::string sql)
{
    d.SetFieldDomain(
        campo, [sql = std::move(sql)](const db::Field& f, const db::Variant& v) -> std::optional<std::string> {
            db::Query q;
            PreparaConsulta(q, sql);
            db::Params& p = q.GetParams();
            for (int i = 0; i < p.Count(); ++i) {
                const std::string nome = p[i].Name();
                const db::Field* outro = f.GetDataSet().FindField(nome);
                p[i].SetValue(sys::upperCase(nome) == "CODIGO" ? v : outro ? outro->Value() : db::Variant());
            }
            q.Open();
            if (!q.IsEmpty())
                return std::nullopt;
            return "Código não cadastrado: " + TextoDe(v);
        });
}

void DominioDigitos(db::DataSet& d, const std::string& campo)
{
    d.SetFieldDomain(campo, [](const db::Field&, const db::Variant& v) -> std::optional<std::string> {
        const std::string t = TextoDe(v);
        if (std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0 || c == ' '; }))
            return std::nullopt;
        return "Informe somente números: " + t;
    });
}

bool TextoNumero(const std::string& texto)
{
    try {
        sys::toNumber(texto, sys::NlsSettings {});
        return true;
    } catch (...) {
        return false;
    }
}

bool TextoData(const std::string& texto)
{
    std::string digitos;
    for (char c : texto)
        if (c != '/')
            digitos += c;
    if (digitos.size() != 8 ||
        !std::all_of(digitos.begin(), digitos.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const int dia = std::stoi(digitos.substr(0, 2)), mes = std::stoi(digitos.substr(2, 2)),
              ano = std::stoi(digitos.substr(4, 4));
    return ano >= 1 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= sys::daysInMonth(ano, mes);
}

void DominioPorTipo(db::DataSet& d, const std::string& campo, std::function<std::string()> tipo, std::string legenda)
{
    d.SetFieldDomain(
        campo,
        [tipo = std::move(tipo)](const db::Field&, const db::Variant& v) -> std::optional<std::string> {
            const std::string t = TextoDe(v), k = tipo();
            if (k == "N" && !TextoNumero(t))
                return "Número inválido: " + t;
            if (k == "D" && !TextoData(t))
                return "Data inválida: " + t;
            return std::nullopt;
        },
        std::move(legenda));
}

} // namespace zepta
