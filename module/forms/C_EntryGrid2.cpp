/*
 * Runs a browse list by rewriting its query as text. The statement captured when the form is shown
 * is the base for later filters and for re-reading one row. The filter button and AplicaFiltro
 * both end in filtra, which asks FiltroExpressao for a new statement and reopens the query with
 * it, while a title click reworks the ordering in the query's current text. FormShow has to run
 * before any filtering, since it settles which query is filtered and fills SQL_INICIAL_Filtro.
 */
#include "module/forms/C_EntryGrid2.h"
#include "module/common/U_Dialogo.h"
#include "module/forms/BarrasFerramentas.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/U_FiltroGlobal.h"
#include "module/forms/U_Listagem.h"
#include "platform/db/dataset/DataSetErrors.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;

DialogoFiltroExpressao FiltroExpressao = FiltroExpressaoDoDialogo;

// The first click on an unmarked text wraps it and sorts ascending; the second finds that exact
// ascending clause and turns it to descending; the third no longer finds it, so ascending returns.
// The search includes the trailing SQL comment, so its wording must match the suffix written
// below.
std::string OrdenacaoTextoPorCampo(const std::string& texto, const std::string& campo)
{
    const std::string F = NomeEntreAspas(campo);
    const std::string direcao = texto.find("ORDER BY " + F + " ASC /* ORDER ASC */") != std::string::npos
        ? " DESC /* ORDER DESC */"
        : " ASC /* ORDER ASC */";
    // The cut takes the marker together with the old clause, so repeated sorts neither nest
    // another SELECT nor pile up ORDER BY lines.
    const size_t marcador = texto.rfind(kMarcaOrderBy);
    std::string r = marcador != std::string::npos ? texto.substr(0, marcador) : "SELECT * FROM (" + texto + ") X";
    // Puts the marker on a line of its own; text cut at an earlier marker already ends in a
    // newline and gains no blank line.
    if (!r.empty() && r.back() != '\n')
        r += '\n';
    return r + kMarcaOrderBy + "\nORDER BY " + F + direcao + "\n";
}

TF_EntryGrid2::TF_EntryGrid2(ui::Component* owner)
    : TF_Global_Form(owner)
{
    SetKeyPreview(true);
    using namespace ui::table;
    using F = TF_EntryGrid2;
    // B_Novo gets no click handler here. The handlers given to the others are virtual, so an
    // override in a derived form is what the button reaches.
    Build(*this,
          {
              {New(B_Novo, BotaoDeBarra), "B_Novo", "ToolBar1", "&Novo", ""},
              {New(B_Altera, BotaoDeBarra), "B_Altera", "ToolBar1", "&Altera", "", {}, On(&F::B_AlteraClick)},
              {New(B_Exclui, BotaoDeBarra), "B_Exclui", "ToolBar1", "&Exclui", "", {}, On(&F::B_ExcluiClick)},
              {New(ToolButton1, DivisorDeBarra), "ToolButton1", "ToolBar1"},
              {New(B_Filtro, BotaoDeBarra), "B_Filtro", "ToolBar1", "&Filtro", "", {}, On(&F::B_FiltroClick)},
              {New(B_Print, BotaoDeBarra), "B_Print", "ToolBar1", "&Imprime", "", {}, On(&F::B_PrintClick)},
              {New(ToolButton2, DivisorDeBarra), "ToolButton2", "ToolBar1"},
              {New(B_Sair, BotaoDeBarra), "B_Sair", "ToolBar1", "&Sair", "", {}, On(&F::B_SairClick)},
          });
    // FormShow does not touch printing, so a form that wants it has to enable both this button and
    // Imprime1.
    B_Print->SetEnabled(false);

    MontaMenuDaLista(*this);
    Imprime1->SetEnabled(false);
    N3 = PopupMenu1->AddItem("N3", "-");
    Permissoes1 = PopupMenu1->AddItem("Permissoes1", "Permissões");
    SetPopupMenu(PopupMenu1);

    OnCreate = [this](ui::Component* s) { FormCreate(s); };
    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnDestroy = [this](ui::Component* s) { FormDestroy(s); };
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_EntryGrid2::FormCreate(ui::Component*) { EntryGridCriado = true; }

void TF_EntryGrid2::FormShow(ui::Component*)
{
    // A query chosen earlier through SetMaintableFiltro is kept; otherwise the filter works on the
    // list's own query.
    if (MainTableFiltro == nullptr)
        MainTableFiltro = MainTable;
    if (MainTableFiltro != nullptr)
        SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    ui::Application().ProcessMessages();
    const Permissoes p = LePermissoesDoFormulario(Name());
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    B_Novo->SetEnabled(!NO_Insert);
    // Without update permission the button stays usable and only its caption changes, unlike
    // insert and delete, which are disabled.
    B_Altera->SetCaption(NO_Update ? "&Visualiza" : "&Altera");
    B_Exclui->SetEnabled(!NO_Delete);
    // The menu items copy the buttons, so this has to follow the permission settings above; a
    // hidden button also turns off its shortcut.
    Novo1->SetEnabled(B_Novo->Visible() && B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Visible() && B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Visible() && B_Exclui->Enabled());
    if (MainTable != nullptr)
        MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(ui::Component*)
{
    if (MainTable != nullptr)
        MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(ui::Component*, char32_t& Key)
{
    if (Key != 13)
        return;
    // Zeroing the key consumes Enter, so it only moves the focus.
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::B_AlteraClick(ui::Component*) { }

void TF_EntryGrid2::B_ExcluiClick(ui::Component*) { }

void TF_EntryGrid2::B_SairClick(ui::Component*) { Close(); }

// Does nothing without a dialog function or a query. An unchanged statement also ends it early,
// leaving the list open and the remembered values as they were.
void TF_EntryGrid2::filtra(const PedidoFiltro& pedido, bool guardaCondicao)
{
    if (!FiltroExpressao || MainTableFiltro == nullptr)
        return;
    db::Query& q = *MainTableFiltro;
    const std::string S0 = q.SQL().Text();
    const RespostaFiltro r = FiltroExpressao(*this, q, pedido);
    // Compared exactly: a criterion that differs only in letter case is a change.
    if (r.SQL == S0)
        return;
    ULTIMO_CRITERIO_Filtro = r.Criterio;
    ULTIMO_ORDER_BY_Filtro = r.OrdemBy;
    // Only AplicaFiltro asks for this, so a run of the visible dialog never replaces the
    // remembered extra condition.
    if (guardaCondicao)
        ULTIMA_CONDICAO_EXTRA = r.CondicaoExtra;
    ui::ScopedCursor cursor(ui::crHourGlass);
    q.Close();
    // The text goes in before the values because the parameters looked up below belong to the new
    // statement.
    q.SQL().SetText(r.SQL);
    for (const ParametroFiltro& p : r.Parametros) {
        db::Param& destino = q.ParamByName(p.Nome);
        destino.SetDataType(p.Tipo);
        destino.SetValue(p.Valor);
    }
    q.Open();
}

void TF_EntryGrid2::B_FiltroClick(ui::Component*)
{
    PedidoFiltro pedido;
    // The request carries the initial statement, not the current one, so a new filter replaces the
    // previous one instead of nesting in it.
    pedido.SQL_MAINTABLE = SQL_INICIAL_Filtro;
    pedido.Criterio = ULTIMO_CRITERIO_Filtro;
    pedido.CondicaoExtra = ULTIMA_CONDICAO_EXTRA;
    pedido.OrdemBy = ULTIMO_ORDER_BY_Filtro;
    pedido.Oculto = false;
    filtra(pedido, false);
}

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao)
{
    PedidoFiltro pedido;
    pedido.SQL_MAINTABLE = SQL_INICIAL_Filtro;
    pedido.Criterio = ULTIMO_CRITERIO_Filtro;
    pedido.CondicaoExtra = Condicao;
    pedido.OrdemBy = ULTIMO_ORDER_BY_Filtro;
    pedido.Oculto = true;
    filtra(pedido, true);
}

void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica)
{
    if (MainTable == nullptr || !MainTable->Active() || MainTable->IsEmpty())
        return;
    // CommitUpdates at the end clears the pending state of the whole list, so changes still
    // waiting to be applied would be lost from it.
    if (MainTable->UpdatesPending() || MainTable->State() != db::DataSetState::Browse)
        throw db::DataSetError("Cannot refresh a row while the list has changes not applied");
    db::Query q;
    NaBaseDados(q);
    q.SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    q.SQL().Add(" WHERE " + NomeEntreAspas(pChaveUnica) + " = :pChaveUnica");
    db::Field& chave = MainTable->FieldByName(pChaveUnica);
    // The initial statement may have parameters of its own; they take their type and value from
    // the list's query by name, while the key comes from the current row.
    for (int i = 0; i < q.ParamCount(); ++i) {
        db::Param& p = q.GetParams()[i];
        if (platform::sys::upperCase(p.Name()) == "PCHAVEUNICA") {
            p.SetDataType(chave.DataType());
            p.SetValue(chave.Value());
        } else if (const db::Param* origem = MainTable->GetParams().FindParam(p.Name())) {
            p.SetDataType(origem->DataType());
            p.SetValue(origem->Value());
        }
    }
    q.Open();
    if (q.IsEmpty())
        return;
    // Columns the list lacks are skipped. A failure cancels the edit before rethrowing, so the
    // list does not stay in edit state.
    MainTable->Edit();
    try {
        for (int i = 0; i < q.FieldCount(); ++i)
            if (db::Field* destino = MainTable->FindField(q.Fields(i).FieldName()))
                destino->SetValue(q.Fields(i).Value());
        MainTable->Post();
    } catch (...) {
        MainTable->Cancel();
        throw;
    }
    // The row now holds what the database has: nothing to write.
    MainTable->CommitUpdates();
}

void TF_EntryGrid2::B_PrintClick(ui::Component*)
{
    const std::string titulo = "Listagem " + Caption();
    if (Grid != nullptr) {
        ComDialogo(F_Listagem, &ui::Application(), [&](TF_Listagem& listagem) {
            listagem.CriaRelatorio(Grid);
            listagem.QRLabel1->text = titulo;
            listagem.Preview();
        });
        return;
    }
    MostraListagem5(nullptr, cxGridTV, cxGridBandTV, titulo);
}

void TF_EntryGrid2::OnCliqueTitulo(ui::TColumn& Column)
{
    db::Field* campo = Column.Field();
    auto* q = campo != nullptr ? dynamic_cast<db::Query*>(&campo->GetDataSet()) : nullptr;
    if (q == nullptr)
        return;
    // The field (and the grid's column) goes with the close: keep the name.
    const std::string nome = campo->FieldName();
    ui::ScopedCursor cursor(ui::crHourGlass);
    const std::string texto = OrdenacaoTextoPorCampo(q->SQL().Text(), nome);
    q->Close();
    q->SQL().SetText(texto);
    q->Open();
    // Remembered only when the sorted query is the filtered one, so the next filter request
    // carries this column; the direction is not kept.
    if (q == MainTableFiltro)
        ULTIMO_ORDER_BY_Filtro = NomeEntreAspas(nome);
}

} // namespace zepta::forms
