#pragma once
// Conventions several screens share:
// - the IN-list table ZEPTA.CLAUSULA_IN, through which a screen hands a set of values to the
//   queries of another ("IN (SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = <key>)"); its
//   rows are private to the session, so two workstations never see each other's keys;
// - optional SQL blocks, stretches of a stored statement between "/*<name>(I)*/" and
//   "/*<name>(F)*/" that code switches off (into one comment, "/*<name>(R)" ... "<name>(R)*/",
//   with every colon doubled so its parameters are no parameters) and on again;
// - plain text substitution in a text or in every line of a query's statement;
// - the audit log ZEPTA.LOG_ZEPTA.
#include "platform/db/engine/Value.h"

#include <string>
#include <vector>

namespace platform::db {
class Query;
}

namespace zepta {

// Set by the create step of both browse-list bases, never cleared; the audit log writes only
// once a browse list exists in the process.
extern bool EntryGridCriado;

// Empties the key's rows of the IN-list table.
void LimpaClausulaIn(int Chave);
// Adds one row to the key: a number goes to NUMERO, a date to DATA, a text to CARACTER, each
// bound with its own type. Any other value (null, a blob) raises "Tipo de dado inválido!"
// before anything is written.
void InsereClausulaIn(int Chave, const platform::db::Value& Valor);

// Switches the named optional blocks of the query's statement off (Ativa false) or on again,
// each name in order, every block of that name; then sets the text back, which closes the
// query and rebuilds its parameters. A name whose markers are missing changes nothing.
void AtivaCriterioSQL(platform::db::Query& Query, const std::vector<std::string>& Criterios, bool Ativa);

// Every occurrence of Procura in Texto replaced by Substitui, left to right; an inserted text is
// never searched again; case-sensitive; an empty Procura returns Texto.
std::string SubstituiTexto(const std::string& Texto, const std::string& Procura, const std::string& Substitui);
// SubstituiTexto on each line of the query's statement (a match never spans two lines); the
// query is closed and its statement set once.
void SubstituiTextoSQL(platform::db::Query& Query, const std::string& Procura, const std::string& Substitui);

// Writes one audit row (the session user, the server time, Form, Action, Log) when the
// configuration value "ativa_log_auditoria" is 0, the session user is not the schema owner
// "ZEPTA" and a browse list has been created. The row is written through a session of its own,
// so it commits by itself and never commits or waits for the caller's open work. Auditing
// never stops the caller: a failure to write the row goes to the technical log (standard
// error); a failing configuration or user lookup reaches the caller. Log is left unchanged.
void RegistraLogAuditoria(std::string& Log, const std::string& Action, const std::string& Form);

} // namespace zepta
