#pragma once
// The one way a screen sets up a query on the shared database "Data_Base" (the data module's
// database component): a member query named and given its statement, a short-lived query of
// its own, or the component itself for a transaction object. Nothing else in module/ names the
// database.
//
//     PreparaConsulta(Q_Porcentagem, "Q_Porcentagem", "select ... where id = :ID");
//     db::Query q;
//     PreparaConsulta(q, "select 1 from ... where id = :ID");
#include "platform/db/dataset/Query.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace platform::db {
class DatabaseComponent;
}

namespace zepta {

// The shared database's name, as the data module's component and the host's alias call it.
inline constexpr const char* kBaseDados = "Data_Base";

// The shared database component; std::logic_error while the data module has not made it.
platform::db::DatabaseComponent& BaseDados();

// Puts a query on "Data_Base" and gives it its statement (not opened); with a name, names it
// (a screen's member query, found by name by the module's walks and tests).
void PreparaConsulta(platform::db::Query& Query, const std::string& SQL);
void PreparaConsulta(platform::db::Query& Query, const std::string& Nome, const std::string& SQL);
// The statement as lines, as the module writes its longer statements.
void PreparaConsulta(platform::db::Query& Query, const std::string& Nome, std::initializer_list<const char*> Linhas);

template <std::size_t N>
void PreparaConsulta(platform::db::Query& Query, const std::string& Nome, const char* const (&Linhas)[N])
{
    PreparaConsulta(Query, Nome, std::initializer_list<const char*> {});
    for (const char* l : Linhas)
        Query.SQL().Add(l);
}

// A short query of its own on "Data_Base", its values bound by name, then opened:
//     Consulta c("SELECT 1 FROM ... WHERE ID = :ID");
//     if (c.num("ID", id).temLinha()) ...
struct Consulta {
    platform::db::Query q;
    explicit Consulta(const std::string& SQL) { PreparaConsulta(q, SQL); }
    Consulta& valor(const std::string& nome, const platform::db::Variant& v)
    {
        q.ParamByName(nome).SetValue(v);
        return *this;
    }
    Consulta& num(const std::string& nome, double v)
    {
        q.ParamByName(nome).SetAsFloat(v);
        return *this;
    }
    platform::db::Query& abre()
    {
        q.Open();
        return q;
    }
    bool temLinha() { return !abre().IsEmpty(); }
};

// Puts a query on "Data_Base" and leaves its statement as it is (a statement the caller writes
// line by line, or later).
void NaBaseDados(platform::db::Query& Query);

// A new query of its own on "Data_Base", without a statement, freed when it leaves scope.
std::unique_ptr<platform::db::Query> NovaConsulta();

// Closes q, sets its parameter and opens it again (prepared first when it was not).
void reabre(platform::db::Query& q, const std::string& parametro, const platform::db::Variant& valor);

} // namespace zepta
