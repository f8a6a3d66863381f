#pragma once
// The save rules of an order's header as pure checks: the workspace's before-post handler of the
// order row (U_OrdemCompraGravacao.h) reads the row and the queries into these inputs, in the order
// the checks run, and shows the first refusal through RecusaSe. Also the checks the order detail
// calls on its own row.
#include "module/common/U_Recusa.h"
#include "platform/sys/DateTime.h"

#include <optional>
#include <string>

namespace platform::db {
class DataSet;
class Field;
class Query;
class Value;
using Variant = Value;
} // namespace platform::db

namespace zepta::purchase_orders {

// ---- reading the row ----
// The field holds something other than null, "" or 0.
bool Informado(const platform::db::Field& f);
bool Difere(const platform::db::Variant& a, const platform::db::Variant& b);
// The field's value differs from the one the row was read with.
bool Mudou(const platform::db::DataSet& ds, const char* campo);
bool Inserindo(const platform::db::DataSet& ds);
bool Editando(const platform::db::DataSet& ds);
// A number as text without thousands separators (integers without decimals).
std::string NumeroTexto(double v);

// The signature-card documentation of the order row of Query: a refusal when the row's
// destination asks for the signature check (on insert, or on a change of destination) and the
// order's receipts have no accepted documentation; none otherwise.
std::optional<Recusa> RecusaDocumentacaoAssinatura(platform::db::DataSet& Query);

// The question of that update; true on Yes.
bool ConfirmaAtualizarRecebimentos();

// ---- the parties, before the seller's registration is looked up ----
struct EntradaPartesOrdem {
    bool Edita = false;
    bool MudouPecuarista = false, MudouPropriedade = false; // in an edit
    bool EscalaFechada = false; // a lot of the order has a closed slaughter schedule
    bool SituacaoMudou = false; // the stored situation is not the one the row was read with
    std::string CodigoPecuarista, Propriedade; // as the row holds them
    // The order's first receipt: whether it is flagged as of a different (principal) supplier,
    // and the code of its owner. None without receipts.
    struct Recebimento {
        bool Principal = false;
        std::string CodigoProprietario;
    };
    std::optional<Recebimento> PrimeiroRecebimento {};
};
std::optional<Recusa> RecusaPartesOrdem(const EntradaPartesOrdem& e);

// The answer of the taxpayer-registration lookup of a company seller (1: not active, -1: no
// answer, anything else: active).
std::optional<Recusa> RecusaCnpjPecuarista(int resultado);

// ---- the property's block ----
// The latest block-history row of a property.
struct BloqueioPropriedade {
    std::string Tipo; // "B": blocked
    std::string SituacaoAprovacao; // "A": the block's release was approved
    std::string Motivo;
};
// A blocked property whose release was not approved: nothing is bought there.
bool PropriedadeBloqueada(const BloqueioPropriedade& b);
std::optional<Recusa> RecusaBloqueio(const std::optional<BloqueioPropriedade>& ultimo);
// The latest block-history row of the property, through the query of the block history (the
// list's Q_VerificaSituacao, left open on that property); none without history.
std::optional<BloqueioPropriedade> UltimoBloqueio(platform::db::Query& historico,
                                                  const platform::db::Variant& propriedade);

// ---- inactive parties ----
// The entity's registry row is inactive (or missing).
bool EntidadeInativa(double idEntidade);
extern const Recusa kRecusaPecuaristaInativo;
extern const Recusa kRecusaAssessorInativo;

// ---- the order's state: billed, validity, blocks, slaughter-date window ----
struct EntradaEstadoOrdem {
    bool Faturada = false; // every lot of the order billed
    // The validity date is checked (an edit of the header while the detail shows it, on a
    // company that uses validity dates): the slaughter date must not pass it.
    bool ConfereValidade = false;
    std::optional<platform::sys::DateTime> Validade {};
    platform::sys::DateTime DataAbate = 0;
    std::optional<BloqueioPropriedade> BloqueioNegociacao {}, BloqueioRecebimento {};
    // The slaughter-date window around the server's day, when checked (not on a post that only
    // changes the situation, and only with the company's parameter row); its ends may be null.
    bool ConfereJanela = false;
    std::optional<platform::sys::DateTime> Inicio {}, Fim {};
};
std::optional<Recusa> RecusaEstadoOrdem(const EntradaEstadoOrdem& e);

// ---- registrations the purchase needs ----
struct EntradaCadastrosOrdem {
    bool ExigeCar = false, TemCar = false; // rural environmental registry of the property
    bool ExigeComprador = false, TemComprador = false;
    double Empresa = 0; // the selected company
    bool TemParametroOrdemCompra = true, TemParametros = true; // the company's parameter rows
    bool TerceiroSemAlmoxarifado = false; // a third-party slaughter without the seller's stock
    std::string CodigoPecuarista, NomePecuarista;
    bool Rastreabilidade = false; // the row is traced, or the installation traces every purchase
    bool HabilitadoUE = false; // the seller is enabled for exports to the European Union
    bool TemProcedencia = false, TemDestino = false; // origin acronym, slaughter destination
    bool AssessorInativo = false, PecuaristaInativo = false;
};
std::optional<Recusa> RecusaCadastrosOrdem(const EntradaCadastrosOrdem& e);

// A new order needs a price table in force on its quota day (the day as shown).
std::optional<Recusa> RecusaTabelaPreco(bool inserindo, bool haTabela, const std::string& dia);
// The receipt's property (when given) differs from the negotiation's.
std::optional<Recusa> RecusaPropriedadeRecebimento(const std::optional<std::string>& recebimento,
                                                   const std::string& negociacao);

} // namespace zepta::purchase_orders
