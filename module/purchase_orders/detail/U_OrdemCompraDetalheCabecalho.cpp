// The order detail's header: its parts and the rows of its pages in their order.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalho.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/Data.h"

#include <utility>

namespace zepta::purchase_orders {

namespace ui = platform::ui;

using Cabecalho = OrdemCompraDetalheCabecalho;

Cabecalho::OrdemCompraDetalheCabecalho(ContextoCabecalho contexto)
    : Campos(std::move(contexto))
    , Partes(Campos, [this](bool mostra) { Termos.MostraFunrural(mostra); })
    , Termos(Campos,
             PartesDosTermos {[this](const std::string& tipo, bool novo) { Partes.TipoAbate(tipo, novo); },
                              Partes.CampoPropriedade()})
    , Recebimento(Campos)
{
}

void Cabecalho::ligaCabecalho()
{
    Partes.HabilitaPesquisas();
    Termos.HabilitaPesquisas();
}

// The page's rows in the order they are made (the order of the focus stops): the parties' line
// with the receipt link, then the parties beside the terms, the kinds and flags, and the other
// pages.
ui::table::Table Cabecalho::linhas()
{
    using namespace ui::table;
    return Join({
        {{Group(), "grpPessoas", "TabGeral", "", "", Line()}},
        Partes.linhasPessoas(),
        Recebimento.linhas(),
        {
            {Spring(), "", "grpPessoas", "", "", Beside()},
            // Geral: the parties on the left, dates and terms on the right.
            {Group(), "grpGeral", "TabGeral", "", "", Line(), {}, Across()},
        },
        Partes.linhas(),
        Termos.linhas(),
    });
}

void OrdemCompraDetalheCabecalho::AplicaEstado(const EstadoBotoesDetalhe& estado)
{
    Partes.AplicaEstado(estado);
    Termos.AplicaEstado(estado);
}

void OrdemCompraDetalheCabecalho::MostraMonitoramento(bool ligada, bool pendente)
{
    Termos.MostraMonitoramento(ligada, pendente);
    Recebimento.MostraMonitoramento(pendente);
}

void OrdemCompraDetalheCabecalho::LegendasSolicitacao(const std::string& propriedade, const std::string& recebimento)
{
    Termos.LegendaSolicitacao(propriedade);
    Recebimento.LegendaSolicitacao(recebimento);
}

} // namespace zepta::purchase_orders
