#pragma once
// The rules of a title's occurrences as pure functions: how the complement edit is set for a type,
// and whether an occurrence may be deleted.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>

namespace zepta::payables {

// The type of an occurrence as the entry dialog reads it.
struct TipoOcorrencia {
    std::string TipoComplemento; // "D" date, "C" text, "N" number, "V", "U"
    std::string CampoModificacao; // "U" title number, "R" bank number, "G" fixed, "A" rebate
    bool TemComplemento = false; // COMPLEMENTO 1
    std::string NumeroTitulo = {};
    std::string NumeroTituloBanco = {};
};

enum class CorComplemento { Janela, Botao, Menu, Mantem };

// What the complement edit becomes once the type is known.
struct Complemento {
    bool Habilitado = true;
    CorComplemento Cor = CorComplemento::Mantem;
    std::string Mascara = {}; // "" removes the mask
    std::optional<std::string> Texto = {}; // the edit's text, when the type sets it
    std::optional<std::string> Valor = {}; // COMPLEMENTO, when the type sets it
};
Complemento ComplementoDoTipo(const TipoOcorrencia& t);

// What the entry of an occurrence is judged on: its type as read (none: not registered), the
// session user and the complement typed.
struct EntradaGravacaoOcorrencia {
    bool TipoExiste = true;
    bool PermissaoTipo = true; // the type's permission for the session user
    std::string Usuario = {};
    std::string Descricao = {}; // the type's description
    bool ComplementoVazio = false;
};
// The type chosen in the entry dialog: refused when the user has no permission on it ("Operação
// não permitida! Usuário: "<user>", não tem permissão na oocorrencia a pagar: "<type>".  Por
// favor, verifique!"); the type's edit of the dialog (DBEdit1) takes the focus.
std::optional<Recusa> RecusaTipoOcorrencia(const EntradaGravacaoOcorrencia& e);
// The dataset's before-post rules: a registered type, the user's permission on it, a complement.
std::optional<Recusa> RecusaGravacaoOcorrencia(const EntradaGravacaoOcorrencia& e);

// What the delete of an occurrence is judged on.
struct EntradaExclusaoOcorrencia {
    bool PermiteExcluir = false; // the staff member's PERMITE_EXCLUIR_OCORRENCIA (no row: false)
    bool PermissaoTipo = true; // the type's permission for the session user
    std::string Usuario = {};
    double IdOcorrenciaLogistica = 0; // the logistics occurrence it belongs to (0: none)
    bool TemNotaEntrada = false;
    std::string Origem = {};
    std::string Observacao = {};
    bool AtualizaTitulo = false;
    double DataCriacao = 0;
    double UltimaQueAtualiza = 0; // the latest creation among the title's title-updating occurrences
};

// The checks before the title is stored (staff and type permissions).
std::optional<Recusa> RecusaPermissaoExclusao(const EntradaExclusaoOcorrencia& e);
// After it: an occurrence of a logistics occurrence is deleted there.
std::optional<Recusa> RecusaOcorrenciaLogistica(const EntradaExclusaoOcorrencia& e);
// The dataset's before-delete rules: a generated fixed-day occurrence stays, and title-updating
// occurrences go last-created first.
std::optional<Recusa> RecusaExclusaoOcorrencia(const EntradaExclusaoOcorrencia& e);

} // namespace zepta::payables
