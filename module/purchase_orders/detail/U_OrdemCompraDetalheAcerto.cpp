// The settlement report of the lots tab ("Imprimir Acerto"): the chosen lots, with the other lots
// of their settlements, go under key 1 of the IN-list table for the report.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheAcerto.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "module/purchase_orders/settlement/U_OrdemCompraAcertoRegras.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

using Acerto = OrdemCompraDetalheAcerto;

Acerto::OrdemCompraDetalheAcerto(const ContextoBotoesLote& contexto)
    : lote_(contexto)
{
}

ui::table::Table Acerto::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {New(c_.btnAcerto, BotaoDeLista), "btnAcerto", "grpBotoesLote", "Acerto", "Acerto", Beside(),
         On(*this, &Acerto::btnAcertoClick)},
        {New(c_.SpeedButton5, BotaoDeLista), "SpeedButton5", "grpBotoesLote", "Imprimir Acerto", "Imprimir Acerto",
         Beside(), On(*this, &Acerto::SpeedButton5Click)},
        {New(c_.chkReciboUnico), "chkReciboUnico", "grpBotoesLote", "Imprimir recibo único", "", Beside()},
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
}

void Acerto::btnAcertoClick(ui::Component*)
{
    for (db::Query* q : {&lote_.Lotes, &lote_.Precos})
        if (q->Active() && q->InEditMode())
            q->Post();
    MostraAcertos(lote_.Detalhe.IdOrdem());
    lote_.ReleLotes(); // a settlement made or cancelled there changes what the lot's buttons allow
}

void Acerto::SpeedButton5Click(ui::Component*)
{
    for (db::Query* q : {&lote_.Lotes, &lote_.Precos}) // rows in edit are stored before the report reads them
        forms::GravaSeEmEdicao(*q);
    if (!lote_.Lotes.Active() || lote_.Lotes.IsEmpty())
        return;
    // the lots taken, from the list (frozen while it is walked) and its selection
    ui::TcxGridDBTableView& grade = *lote_.GradeLotes;
    EntradaLotesAcerto e;
    e.ReciboUnico = c_.chkReciboUnico->Checked();
    e.Focado = lote_.Lotes.FieldByName("ID_LOTE_ABATE").AsFloat();
    {
        TParadaDataSet parado(lote_.Lotes);
        for (lote_.Lotes.First(); !lote_.Lotes.Eof(); lote_.Lotes.Next())
            e.Lista.push_back(lote_.Lotes.FieldByName("ID_LOTE_ABATE").AsFloat());
    }
    for (int registro : grade.SelectedRecords())
        if (registro >= 0 && registro < int(e.Lista.size()))
            e.Selecionados.push_back(e.Lista[size_t(registro)]);
    LimpaClausulaIn(1); // key 1 holds the lots taken and every lot settled with them
    for (double lote : LotesDoAcerto(e)) {
        Q_AcertoLote.Close();
        Q_AcertoLote.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        Q_AcertoLote.Open();
        if (Q_AcertoLote.IsEmpty())
            InsereClausulaIn(1, db::Value(lote));
        for (; !Q_AcertoLote.Eof(); Q_AcertoLote.Next())
            InsereClausulaIn(1, db::Value(Q_AcertoLote.FieldByName("ID_LOTE_ABATE").AsFloat()));
    }
    // a single receipt prints from the lot that was clicked
    if (e.ReciboUnico && grade.SelectedRowCount() > 0 && lote_.LoteClicado > 0)
        lote_.Lotes.Locate("ID_LOTE_ABATE", db::Variant(lote_.LoteClicado));
    // the advances report, on the lots under key 1
    ComDialogo(F_OrdemCompraDetalheRelAdiantamento, &lote_.Detalhe.Dono, [&](TF_OrdemCompraDetalheRelAdiantamento& r) {
        r.vORDEM_COMPRA = lote_.Detalhe.IdOrdem();
        r.vFILTRA_LOTE_ABATE = 1;
        r.vIMPRIME_RECIBO_UNICO = e.ReciboUnico ? 1 : 0;
        r.vALIQUOTA_FUNRURAL = lote_.Detalhe.AliquotaFunrural();
        r.vEXIBE_IDADE = lote_.AgruparPorIdade();
        r.ShowModal();
    });
}

} // namespace zepta::purchase_orders
