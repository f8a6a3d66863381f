// The settlement report of the lots tab ("Imprimir Acerto"): the chosen lots, with the other lots
// of their settlements, go under key 1 of the IN-list table for the report.
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/purchase_orders/U_OrdemCompraAcertoRegras.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAcerto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

using Acerto = OrdemCompraDetalheAcerto;

Acerto::OrdemCompraDetalheAcerto(const ContextoAba& contexto)
    : tela(contexto.Detalhe)
{
}

ui::table::Table Acerto::linhas()
{
    using namespace ui::table;
    return {
        Bind("SpeedButton5", On(*this, &Acerto::SpeedButton5Click)),
    };
}

void Acerto::ligaAcerto()
{
    PreparaConsulta(Q_AcertoLote, "Q_AcertoLote",
                    "SELECT /*PRG# 3362*/ L.NUMERO_LOTE, L.ID_LOTE_ABATE"
                    "  FROM ZEPTA_PEC.ACERTO_LOTE AL, ZEPTA_PEC.LOTE_ABATE L"
                    " WHERE L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE"
                    "   AND AL.ID_ACERTO IN (SELECT A.ID_ACERTO FROM ZEPTA_PEC.ACERTO A, ZEPTA_PEC.ACERTO_LOTE X"
                    "                         WHERE X.ID_ACERTO = A.ID_ACERTO AND X.ID_LOTE_ABATE = :ID_LOTE_ABATE"
                    "                           AND NVL(A.SITUACAO_ACERTO, ' ') <> 'C')"
                    " ORDER BY L.NUMERO_LOTE");
    // the ICMS collection guides' amounts
    tela.Qr_OrdemComprasGuia.AfterOpen = [](db::DataSet& ds) {
        for (const char* campo : {"VALOR_ICMS", "VALOR_PAGAMENTO", "FRETE", "ICMS_PAUTA", "TAXA", "APROVEITAMENTO"})
            if (db::Field* f = ds.FindField(campo))
                f->SetDisplayFormat("##,###,##0.00");
    };
}

void Acerto::SpeedButton5Click(ui::Component*)
{
    for (db::Query* q : {&tela.Lotes.Q_LoteAbate, &tela.Lotes.Q_LoteAbatePreco}) // 1
        if (q->Active() && q->InEditMode()) {
            q->Post();
            q->ApplyUpdates();
            q->CommitUpdates();
        }
    if (!tela.Lotes.Q_LoteAbate.Active() || tela.Lotes.Q_LoteAbate.IsEmpty())
        return;
    // 4: the lots taken, from the list (frozen while it is walked) and its selection
    ui::TcxGridDBTableView& grade = *tela.cxGrid2DBTableView1;
    EntradaLotesAcerto e;
    e.ReciboUnico = tela.chkReciboUnico->Checked();
    e.Focado = tela.Lotes.Q_LoteAbate.FieldByName("ID_LOTE_ABATE").AsFloat();
    {
        TParadaDataSet parado(tela.Lotes.Q_LoteAbate);
        for (tela.Lotes.Q_LoteAbate.First(); !tela.Lotes.Q_LoteAbate.Eof(); tela.Lotes.Q_LoteAbate.Next())
            e.Lista.push_back(tela.Lotes.Q_LoteAbate.FieldByName("ID_LOTE_ABATE").AsFloat());
    }
    for (int registro : grade.SelectedRecords())
        if (registro >= 0 && registro < int(e.Lista.size()))
            e.Selecionados.push_back(e.Lista[size_t(registro)]);
    LimpaClausulaIn(1); // 3
    for (double lote : LotesDoAcerto(e)) {
        Q_AcertoLote.Close();
        Q_AcertoLote.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        Q_AcertoLote.Open();
        if (Q_AcertoLote.IsEmpty())
            InsereClausulaIn(1, db::Value(lote));
        for (; !Q_AcertoLote.Eof(); Q_AcertoLote.Next())
            InsereClausulaIn(1, db::Value(Q_AcertoLote.FieldByName("ID_LOTE_ABATE").AsFloat()));
    }
    // 5
    if (e.ReciboUnico && grade.SelectedRowCount() > 0 && tela.Lotes.id_lote_abate > 0)
        tela.Lotes.Q_LoteAbate.Locate("ID_LOTE_ABATE", db::Variant(tela.Lotes.id_lote_abate));
    // 2, 6
    ComDialogo(F_OrdemCompraDetalheRelAdiantamento, &tela, [&](TF_OrdemCompraDetalheRelAdiantamento& r) {
        r.vORDEM_COMPRA = tela.IdOrdem();
        r.vFILTRA_LOTE_ABATE = 1;
        r.vIMPRIME_RECIBO_UNICO = e.ReciboUnico ? 1 : 0;
        r.vALIQUOTA_FUNRURAL = tela.v_aliquota_funrural;
        r.vEXIBE_IDADE = tela.Lotes.AgruparPorIdade();
        r.ShowModal();
    });
}

} // namespace zepta::purchase_orders
