// The weighing slip of the focused lot (SpeedButton3): the layout the installation chose, the
// lot's header, carcass weighings and sanitary slaughters read, the slip composed and printed.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRomaneio.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioDados.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioG.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioHM.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioIJ.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioN.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

const char* const kSemDados = "Não há dados para impressão do relatório!";

} // namespace

using Romaneio = OrdemCompraDetalheRomaneio;

// The context is kept by reference, not copied, so it has to outlive this object.
Romaneio::OrdemCompraDetalheRomaneio(const ContextoBotoesLote& contexto)
    : lote_(contexto)
{
}

ui::table::Table Romaneio::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {New(c_.SpeedButton3, BotaoDeLista), "SpeedButton3", "grpBotoesPreco", "Imprime Romaneio de Abate",
         "Imprime Romaneio de Abate", Beside(), On(*this, &Romaneio::SpeedButton3Click)},
    };
}

void Romaneio::SpeedButton3Click(ui::Component*)
{
    for (db::Query* q : {&lote_.Lotes, &lote_.Precos}) // rows in edit are stored before the slip reads them
        if (q->Active() && q->InEditMode())
            q->Post();
    // With the lots closed or empty there is no focused lot, so the click ends without a message.
    if (!lote_.Lotes.Active() || lote_.Lotes.IsEmpty())
        return;
    const LayoutRomaneio layout = LayoutDoRomaneio(ValorConfiguracao("LAYOUT_ROMANEIO_ORDEM_COMPRA").asText());
    // the page reports: layout H reads no carcass list, layout M its own rows
    if (layout == LayoutRomaneio::H || layout == LayoutRomaneio::M) {
        VisualizaRomaneioPaginas(layout, lote_.Lotes.FieldByName("ID_LOTE_ABATE").AsFloat(), &lote_.Detalhe.Dono);
        return;
    }
    const db::Variant lote = lote_.Lotes.FieldByName("ID_LOTE_ABATE").Value();
    DadosRomaneio dados;
    dados.Carcacas = CarcacasDoLote(lote);
    if (dados.Carcacas.empty()) {
        ui::MessageDlg(kSemDados, ui::MsgDlgType::Information, ui::mbOK);
        return;
    }
    if (layout == LayoutRomaneio::N) {
        VisualizaRomaneioLayoutN(&lote_.Detalhe.Dono, lote.asNumber());
        return;
    }
    if (layout == LayoutRomaneio::G) {
        platform::report::TextDocument romaneio;
        romaneio.title = "Romaneio de Abate";
        ImprimeRomaneioLayoutG(romaneio, lote.asNumber());
        return;
    }
    if (layout == LayoutRomaneio::I || layout == LayoutRomaneio::J) {
        // layout I lists only the weighings with a slaughter record
        if (layout == LayoutRomaneio::I &&
            !Consulta("select /*PRG# 3362*/ 1 from zepta_pec.carcaca_pesagem c, zepta_pec.registro_abate r"
                      " where c.id_lote_abate = :ID_LOTE_ABATE and r.id_carcaca_pesagem = c.id_carcaca_pesagem")
                 .valor("ID_LOTE_ABATE", lote)
                 .temLinha()) {
            ui::MessageDlg(kSemDados, ui::MsgDlgType::Information, ui::mbOK);
            return;
        }
        platform::report::TextDocument romaneio;
        romaneio.title = "Romaneio de Abate";
        (layout == LayoutRomaneio::I ? ImprimeRomaneioLayoutI : ImprimeRomaneioLayoutJ)(romaneio, true, "",
                                                                                        lote.asNumber());
        return;
    }
    dados.Cabecalho = CabecalhoDoLote(lote);
    dados.Sanitarios = SanitariosDoLote(lote);
    // Prices are read for layout L alone; for K and the standard slip dados.Precos stays as
    // constructed.
    if (layout == LayoutRomaneio::L)
        dados.Precos = PrecosDoLote(lote);
    // A second setting, separate from the layout, that varies K and the standard slip; layout L
    // does not take it.
    const VarianteRomaneio variante = VarianteDoRomaneio(ValorConfiguracao("layout_pesagem_carcaca").asText());
    platform::report::TextDocument romaneio;
    romaneio.title = "Romaneio de Abate";
    ComPaginaRomaneio(romaneio, 90, [&](PaginaRomaneio& p) {
        // The final else takes each layout value not handled above, so a new LayoutRomaneio value
        // without its own branch prints as the standard slip.
        if (layout == LayoutRomaneio::K)
            ImprimeRomaneioLayoutK(p, dados, variante);
        else if (layout == LayoutRomaneio::L)
            ImprimeRomaneioLayoutL(p, dados);
        else
            ImprimeRomaneioPadrao(p, dados, variante);
        // Has to stay after the composers, inside the callback: the text is sent out only once one
        // of them has run.
        zepta::forms::ImprimeTexto(romaneio);
    });
}

} // namespace zepta::purchase_orders
