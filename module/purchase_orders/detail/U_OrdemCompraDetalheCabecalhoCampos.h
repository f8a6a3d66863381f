#pragma once
// What the parts of the order detail's header share: their context (the order row, the rows they
// read and the detail's steps they run) and the steps on the order row's fields: the field by
// name, the row put in edit, the entity of a code, an entity's relationship and the global
// search that fills a field and runs its exit step.
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheOrdem.h"
#include "platform/db/dataset/DatasetLayer.h"

#include <functional>
#include <map>
#include <string>

namespace platform::ui {
class TDBEdit;
class TSpeedButton;
class TWinControl;
} // namespace platform::ui

namespace zepta::purchase_orders {

class TOrdemCompraServico;

// What the header reads and whom it tells: the order row it edits (the detail's MainTable, null
// until the detail opens an order) and the list's order rows, the detail's entity types,
// property, receipts and species rows, the items tab's rows, the order service, and the steps of
// the detail it runs when a field changes.
struct ContextoCabecalho {
    OrdemEditada Ordem;
    platform::db::Query& TiposEntidade;
    platform::db::Query& PropriedadeRural;
    platform::db::Query& Recebimento;
    platform::db::Query& GadoRecebido;
    platform::db::Query& EspecieGado;
    // The order has items in the items tab; they are read again.
    std::function<bool()> TemItens;
    std::function<void()> ReabreItens;
    std::function<TOrdemCompraServico&()> Servico;
    std::function<double()> IdOrdem;
    // The seller's signature card panel follows the seller and the destination.
    std::function<void()> ExibeCartaoAssinatura;
    // The live-weight page of the lot prices shows for a live-weight negotiation.
    std::function<void(bool)> MostraPesoVivo;
    // The assessor types the commission in (the items' commission column shows).
    std::function<void(bool)> DigitaComissao;
    // The items' commission follows a new assessor.
    std::function<void()> AtualizaComissaoItens;
    // The assessor's code as it was on entering its field.
    std::function<void(int)> GuardaAssessorAnterior;
    // A monitoring request of the main property, or of the receipt's (`recebimento`).
    std::function<void(bool recebimento)> SolicitaMonitoramento;
};

// A field empty or zero.
bool vazioOuZero(const platform::db::Field& f);

// The search statements of the seller and of the seller's properties (the header's and the
// receipt's own); the ids they compare are bound by name before the dialog opens.
extern const char* const kPesquisaPecuarista;
extern const char* const kPesquisaPropriedade;

class CamposCabecalho {
public:
    explicit CamposCabecalho(ContextoCabecalho contexto);

    ContextoCabecalho Ctx;
    platform::db::Query Q_Entidade;

    platform::db::Field& Campo(const char* nome);
    void Edita();
    // Reopens Q_Entidade on the entity of that code.
    void AtivaEntidade(const platform::db::Variant& codigo);
    double IdEntidadeAtiva();
    bool TemRelacionamento(double idEntidade, const char* tipo);
    platform::db::Variant TipoEntidade(const char* nome);
    // Opens the global search over `sql` (its named values bound first) and, on a confirmed row,
    // writes the result into the field and runs the field's exit step with the button as sender.
    void Pesquisa(platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit, const char* campo,
                  const std::string& sql, const std::map<std::string, platform::db::Variant>& valores);

private:
    void abreTiposEntidade();
};

} // namespace zepta::purchase_orders
