// The order detail's discount tables: the tab's list of the order's rows with its percentage
// dialog, the linking dialog, and the links that follow the order's items.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheTabelaDesconto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/ControlTable.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// The percentage comes from the order's link row (o), not from the company table (d), so a change
// made for one order shows here without touching the company's value. The outer joins keep a link
// listed when its company, classification, grading or quality is missing. Species is reached
// through the classification, so a row without a classification also shows no species and no
// weights.
const char* const kTabelaDesconto =
    "select /*PRG# 3362*/ o.id_oc_tabela_desconto, o.id_ordem_compra_gado, o.id_tabela_desconto,"
    "       o.percentual_desconto, o.data_criacao, o.usuario_criacao, o.data_alteracao, o.usuario_alteracao,"
    "       d.codigo_empresa, lpad(to_char(d.codigo_empresa), 2, '0') || ' - ' || em.razao_social desc_empresa,"
    "       d.id_classificacao_pesagem, c.descricao desc_classificacao_pesagem, c.peso_inicial, c.peso_final,"
    "       c.id_especie_gado, e.descricao desc_especie_gado, d.id_tipificacao_gado,"
    "       t.descricao desc_tipificacao_gado, d.id_qualidade_carcaca, q.descricao desc_qualidade_carcaca"
    "  from zepta_pec.ordem_compra_tabela_desconto o, zepta_pec.tabela_desconto d, zepta_fis.empresa em,"
    "       zepta_pec.classificacao_pesagem c, zepta_pec.especie_gado e, zepta_pec.tipificacao_gado t,"
    "       zepta_pec.qualidade_carcaca q"
    " where d.id_tabela_desconto = o.id_tabela_desconto"
    "   and em.codigo_empresa(+) = d.codigo_empresa"
    "   and c.id_classificacao_pesagem(+) = d.id_classificacao_pesagem"
    "   and e.id_especie_gado(+) = c.id_especie_gado"
    "   and t.id_tipificacao_gado(+) = d.id_tipificacao_gado"
    "   and q.id_qualidade_carcaca(+) = d.id_qualidade_carcaca"
    "   and o.id_ordem_compra_gado = :id_ordem_compra_gado"
    " order by e.descricao, c.peso_inicial, d.id_tipificacao_gado, d.id_qualidade_carcaca";

// Of the joined columns only the percentage is written back, with the database's own date and user
// as the change stamp. The row is found by the old value of its key.
const char* const kTabelaDescontoModify =
    "update zepta_pec.ordem_compra_tabela_desconto set percentual_desconto = :percentual_desconto,"
    " data_alteracao = sysdate, usuario_alteracao = user"
    " where id_oc_tabela_desconto = :old_id_oc_tabela_desconto";

// TIPO 'I': the company rows of a species not yet linked to the order. TIPO 'D': the company rows
// of a species linked to the order while another item of the order has the species.
const char* const kConsultaTabelaDesconto =
    "select /*PRG# 3362*/ d.id_tabela_desconto, d.percentual_desconto"
    "  from zepta_pec.tabela_desconto d, zepta_pec.classificacao_pesagem c"
    " where c.id_classificacao_pesagem = d.id_classificacao_pesagem"
    "   and d.codigo_empresa = :codigo_empresa"
    "   and c.id_especie_gado = :id_especie_gado"
    "   and ((:tipo = 'I' and not exists (select 1 from zepta_pec.ordem_compra_tabela_desconto o"
    "                                      where o.id_ordem_compra_gado = :id_ordem_compra_gado"
    "                                        and o.id_tabela_desconto = d.id_tabela_desconto))"
    "     or (:tipo = 'D' and exists (select 1 from zepta_pec.ordem_compra_tabela_desconto o"
    "                                  where o.id_ordem_compra_gado = :id_ordem_compra_gado"
    "                                    and o.id_tabela_desconto = d.id_tabela_desconto)"
    "                     and exists (select 1 from zepta_pec.item_ordem_compra_gado i"
    "                                  where i.id_ordem_compra_gado = :id_ordem_compra_gado"
    "                                    and i.id_especie_gado = c.id_especie_gado"
    "                                    and i.id_item_ordem_compra_gado <> :id_item_ordem_compra_gado)))"
    " order by d.id_tabela_desconto";

} // namespace

using TabelaDesconto = OrdemCompraDetalheTabelaDesconto;

// The context is taken by value and moved in, so this object owns its copy; the order, its id and
// the parameters are asked of it at each use.
TabelaDesconto::OrdemCompraDetalheTabelaDesconto(ContextoAbaTabelaDesconto contexto)
    : contexto_(std::move(contexto))
{
}

// The grid's double click is tied to the change button by name, so renaming that button's row
// means changing the DblClicks text as well.
ui::table::Table TabelaDesconto::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {Group(), "grpBotoesDesconto", "tabTabelaDesconto", "", "", Line()},
        {New(c_.btnIncluirTabelaDesconto, BotaoDeLista), "btnIncluirTabelaDesconto", "grpBotoesDesconto", "Incluir",
         "Incluir Itens Tabela Desconto", Beside(), On(*this, &TabelaDesconto::btnIncluirTabelaDescontoClick)},
        {New(c_.btnAlterarTabelaDesconto, BotaoDeLista), "btnAlterarTabelaDesconto", "grpBotoesDesconto", "Alterar",
         "Altera Itens Tabela Desconto", Beside(), On(*this, &TabelaDesconto::btnAlterarTabelaDescontoClick)},
        {Spring(), "", "grpBotoesDesconto", "", "", Beside()},
        {New(c_.DBGridTabelaDesconto, SomenteLeitura), "DBGridTabelaDesconto", "tabTabelaDesconto", "", "", Fill(5, 80),
         DblClicks("btnAlterarTabelaDesconto")},
    };
}

// Needs the controls already made from linhas(), because it dereferences the grid to add columns.
// It only prepares the queries and connects them; AbreTabelaDesconto opens the list.
void TabelaDesconto::ligaTabelaDesconto()
{
    PreparaConsulta(Q_TabelaDesconto, "Q_TabelaDesconto", kTabelaDesconto);
    // The list is a join of several tables, so its edits are held as cached updates and written
    // through the update object's SQL, which addresses the link table alone.
    Q_TabelaDesconto.SetCachedUpdates(true);
    UDT_TabelaDesconto.Name = "UDT_TabelaDesconto";
    UDT_TabelaDesconto.ModifySQL().SetText(kTabelaDescontoModify);
    Q_TabelaDesconto.SetUpdateObject(&UDT_TabelaDesconto);
    // Set in AfterOpen so the formats are applied again at each reopening, which happens after
    // every insert, removal or dialog.
    Q_TabelaDesconto.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("PERCENTUAL_DESCONTO").SetDisplayFormat("##,###,##0.00");
        d.FieldByName("PESO_INICIAL").SetDisplayFormat("##,###,##0.000");
        d.FieldByName("PESO_FINAL").SetDisplayFormat("##,###,##0.000");
    };
    // A discount is a part of the price: a percentage outside 0 to 100 is not stored.
    Q_TabelaDesconto.BeforePost = [](db::DataSet& d) {
        // An empty percentage passes. The limits are compared at cents, so 100.004 counts as
        // 100.00 and is accepted, while 100.01 is refused; 0 and 100 themselves are valid.
        const db::Field& f = d.FieldByName("PERCENTUAL_DESCONTO");
        if (!f.IsNull() &&
            (platform::sys::compareAtCents(f.AsFloat(), 0) < 0 || platform::sys::compareAtCents(f.AsFloat(), 100) > 0))
            Recusar(Recusa {"O \"% Desconto\" deve estar entre 0 e 100!", ui::MsgDlgType::Warning});
    };
    DS_TabelaDesconto.SetDataSet(&Q_TabelaDesconto);
    PreparaConsulta(Q_ConsultaTabelaDesconto, "Q_ConsultaTabelaDesconto", kConsultaTabelaDesconto);

    ui::TDBGrid& g = *c_.DBGridTabelaDesconto;
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {
        {"DESC_ESPECIE_GADO", "Espécie", 110},        {"DESC_CLASSIFICACAO_PESAGEM", "Classificação", 130},
        {"PESO_INICIAL", "Peso Inicial", 80},         {"PESO_FINAL", "Peso Final", 80},
        {"ID_TIPIFICACAO_GADO", "Tipificação", 70},   {"DESC_TIPIFICACAO_GADO", "Descrição Tipificação", 130},
        {"DESC_QUALIDADE_CARCACA", "Qualidade", 100}, {"PERCENTUAL_DESCONTO", "% Desconto", 75},
        {"DATA_ALTERACAO", "Data Alteração", 90},     {"USUARIO_ALTERACAO", "Usuário Alteração", 100},
        {"DATA_CRIACAO", "Data Criação", 90},         {"USUARIO_CRIACAO", "Usuário Criação", 100},
    };
    for (const auto& c : colunas)
        g.AddColumn(c.campo, c.titulo).Width = c.largura;
    c_.DBGridTabelaDesconto->SetDataSource(&DS_TabelaDesconto);
}

// Asked only when an item's species is noted. With the control off no note is made, so
// VinculaDescontoDoItem finds nothing to do; the tab's buttons do not depend on it.
bool TabelaDesconto::ControleDesconto() { return parametro(contexto_.ParametroCompra(), "CONTROLE_DESCONTO", 1); }

// Reads the order id at each call, so the same method serves a change of order and a refresh after
// the links change.
void TabelaDesconto::AbreTabelaDesconto()
{
    reabre(Q_TabelaDesconto, "ID_ORDEM_COMPRA_GADO", db::Variant(contexto_.IdOrdem()));
}

// One query object serves both types, so the returned reference holds the result only until the
// next call; callers finish with it and close it. The item matters only for type 'D', which is why
// the insertion passes 0.
db::Query& TabelaDesconto::consultaTabelaDesconto(const char* tipo, double empresa, double especie, double ordem,
                                                  double item)
{
    db::Query& q = Q_ConsultaTabelaDesconto;
    q.Close();
    q.ParamByName("TIPO").SetAsString(tipo);
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
    q.ParamByName("ID_ESPECIE_GADO").SetAsFloat(especie);
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.ParamByName("ID_ITEM_ORDEM_COMPRA_GADO").SetAsFloat(item);
    q.Open();
    return q;
}

// Links each company row of the species that the order lacks, starting from the company's
// percentage. Rows already linked are left out by the query, so repeating the call adds nothing
// and keeps percentages changed for the order: with three company rows and one linked, two are
// added.
void TabelaDesconto::InsereTabelaDescontoEspecie(double empresa, double especie, double ordem)
{
    db::Query& q = consultaTabelaDesconto("I", empresa, especie, ordem, 0);
    for (q.First(); !q.Eof(); q.Next())
        VinculaTabelaDesconto(ordem, q.FieldByName("ID_TABELA_DESCONTO").Value(),
                              q.FieldByName("PERCENTUAL_DESCONTO").Value());
    q.Close();
    AbreTabelaDesconto();
}

// Drops the species' links only when no other item of the order still uses it. With items 1 and 2
// both of species 5, changing item 1 to species 7 finds item 2 and keeps the links; without item 2
// they are deleted.
void TabelaDesconto::RemoveTabelaDescontoEspecie(double empresa, double especie, double ordem, double item)
{
    db::Query& q = consultaTabelaDesconto("D", empresa, especie, ordem, item);
    // The query is also empty when the order has no links of the species; the delete then runs and
    // removes nothing.
    const bool outroItem = !q.IsEmpty();
    q.Close();
    if (!outroItem) {
        // The commit is reached only after the delete succeeds, and the block ends before the list
        // is reopened.
        db::OwnTransaction transacao(BaseDados());
        db::Query apaga;
        // Limited to the given company's tables: links of the order to another company's rows
        // stay.
        PreparaConsulta(apaga,
                        "delete from zepta_pec.ordem_compra_tabela_desconto"
                        " where id_ordem_compra_gado = :id_ordem_compra_gado"
                        "   and id_tabela_desconto in (select d.id_tabela_desconto"
                        "         from zepta_pec.tabela_desconto d, zepta_pec.classificacao_pesagem c"
                        "        where c.id_classificacao_pesagem = d.id_classificacao_pesagem"
                        "          and c.id_especie_gado = :id_especie_gado and d.codigo_empresa = :codigo_empresa)");
        apaga.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        apaga.ParamByName("ID_ESPECIE_GADO").SetAsFloat(especie);
        apaga.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
        apaga.ExecSQL();
        transacao.commit();
    }
    AbreTabelaDesconto();
}

// Must run while the item is still being edited, since it relies on the dataset state and the
// species' old value. It writes nothing to the database, only the note that VinculaDescontoDoItem
// consumes later. A new item of species 7 is noted with previous species 0; an item changed from 5
// to 7 is noted with 5 and 7.
void TabelaDesconto::AnotaDescontoDoItem(db::DataSet& item)
{
    if (!ControleDesconto())
        return;
    // This column carries the species id: its value is later compared with the stored
    // ID_ESPECIE_GADO.
    const db::Field& especie = item.FieldByName("Código");
    const bool insere = item.State() == db::DataSetState::Insert;
    // Saving an item whose species did not change asks for no new links, so percentages already
    // adjusted for the order are not disturbed.
    if (!insere && especie.OldValue() == especie.Value())
        return;
    descontoPendente_ = VinculoDescontoPendente {
        .Item = item.FieldByName("ID_ITEM_ORDEM_COMPRA_GADO").AsFloat(),
        .EspecieAnterior = insere || especie.OldValue().isNull() ? 0 : especie.OldValue().asNumber(),
        .Especie = especie.AsFloat(),
    };
}

// The links asked for by the item's save, once the item is stored with its species: a save
// refused or given up leaves the links as they were.
void TabelaDesconto::VinculaDescontoDoItem()
{
    // The note is taken and cleared in one step, before any check or database work, so a second
    // call or one after an error does not repeat it.
    const std::optional<VinculoDescontoPendente> p = std::exchange(descontoPendente_, std::nullopt);
    if (!p)
        return;
    // The species is read back from the table rather than trusted from the note. If the note says
    // 7 but the row still holds 5, or the row is not there, no link is touched.
    const db::Variant guardada = BuscaCampo("ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO", "ID_ESPECIE_GADO",
                                            "ID_ITEM_ORDEM_COMPRA_GADO", db::Variant(p->Item));
    if (guardada.isNull() || guardada.asNumber() != p->Especie)
        return;
    const double empresa = contexto_.Ordem().FieldByName("Empresa").AsFloat();
    // Zero means there was no previous species, so nothing is removed. The item's own id is passed
    // so that the search for another user of the old species leaves this item out.
    if (p->EspecieAnterior != 0)
        RemoveTabelaDescontoEspecie(empresa, p->EspecieAnterior, contexto_.IdOrdem(), p->Item);
    InsereTabelaDescontoEspecie(empresa, p->Especie, contexto_.IdOrdem());
}

// The dialog receives the order and its company before it is shown. The list is reopened however
// the dialog was closed.
void TabelaDesconto::btnIncluirTabelaDescontoClick(ui::Component*)
{
    if (!c_.btnIncluirTabelaDesconto->Enabled())
        return;
    ComDialogo<TF_OrdemCompraDetalheInsereTabelaDesconto>(
        &contexto_.Dono, [this](TF_OrdemCompraDetalheInsereTabelaDesconto& d) {
            d.IdOrdemCompraGado = contexto_.IdOrdem();
            d.Empresa = contexto_.Ordem().FieldByName("Empresa").Value();
            d.ShowModal();
        });
    AbreTabelaDesconto();
}

void TabelaDesconto::btnAlterarTabelaDescontoClick(ui::Component*)
{
    // The grid's double click leads here too, so the button's enabled state is tested in the
    // handler, along with the need for a current row.
    if (!c_.btnAlterarTabelaDesconto->Enabled() || !Q_TabelaDesconto.Active() || Q_TabelaDesconto.IsEmpty())
        return;
    bool gravou = false;
    ComDialogo<TF_TabelaDescontoDetalhe>(&contexto_.Dono, [&](TF_TabelaDescontoDetalhe& d) {
        d.Grava1->SetVisible(false);
        d.B_Novo->SetVisible(false);
        // The flag is raised by the database's after-commit step, not by OnCommit itself, so a
        // commit that fails leaves it false. It is a local captured by reference: the commit must
        // take place before this method returns.
        d.OnCommit = [&gravou](int acao) {
            if (acao == 0)
                BaseDados().AfterCommit([&gravou] { gravou = true; });
        };
        // The dialog works on the list's own dataset at its current row, so a percentage posted
        // there passes through the BeforePost range check.
        d.AlteraRegistro(Q_TabelaDesconto);
    });
    // Reopened even when nothing was stored, so the grid shows the database's rows and not
    // leftovers of an abandoned edit.
    AbreTabelaDesconto();
    // The lots' after-post step, once the percentage is stored: the authority it reprocesses and
    // commits can then not carry a save that is still to be undone.
    if (gravou)
        contexto_.DescontoGravado();
}

// Both buttons follow a single flag. The handlers test the same enabled state, so turning it off
// also stops the grid's double click from opening the percentage dialog.
void OrdemCompraDetalheTabelaDesconto::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.TabelaDesconto, c_.btnIncluirTabelaDesconto, c_.btnAlterarTabelaDesconto);
}

} // namespace zepta::purchase_orders
