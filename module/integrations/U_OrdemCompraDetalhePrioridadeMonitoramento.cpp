/*
 * Builds and runs a modal dialog in which the user picks a rural property, a priority and an
 * observation, then confirms or leaves. The constructor creates the controls and prepares the
 * property query without opening it. FormShow runs that query on each show and resets the
 * confirmation flag and the observation. btnSolicitarClick raises the flag and closes, and the
 * choices stay in the controls and in the query's current row for the caller to read. The IN list
 * under key 26 must therefore be filled before the dialog is shown.
 */
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Layout.h"

#include <string>

namespace zepta::integrations {

namespace ui = platform::ui;
using platform::db::Query;

TF_OrdemCompraDetalhePrioridadeMonitoramento* F_OrdemCompraDetalhePrioridadeMonitoramento = nullptr;

namespace {

// The priority items with the values the caller reads, in the group's order.
struct ItemPrioridade {
    const char* texto;
    int valor;
};
// The position in this array is also the item index in rdgPrioridade, because the constructor adds
// the items in this order. Prioridade() and SetPrioridade() translate between index and value
// through it.
constexpr ItemPrioridade kPrioridades[] = {{"Normal", 0}, {"Urgente", 1}};

} // namespace

TF_OrdemCompraDetalhePrioridadeMonitoramento::TF_OrdemCompraDetalhePrioridadeMonitoramento(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_OrdemCompraDetalhePrioridadeMonitoramento");
    SetCaption("Prioridade Solicitação Monitoramento");
    SetClientWidth(460);
    SetClientHeight(290);

    B_Sair->SetCaption("&Cancelar");
    B_Sair->SetTag(2);
    btnSolicitar = ui::Make<ui::TSpeedButton>(this, "btnSolicitar", ToolBar1);
    btnSolicitar->SetCaption("&Solicitar");
    btnSolicitar->SetHint("Solicitar");
    btnSolicitar->SetShowHint(true);
    btnSolicitar->SetTag(1);
    btnSolicitar->SetFlat(true);
    btnSolicitar->SetBounds(0, 0, 70, 26);
    btnSolicitar->Font().SetColor(ui::clNavy);
    btnSolicitar->Font().SetStyle(ui::fsBold);
    ui::table::Build(
        *this,
        {ui::table::Bind("btnSolicitar",
                         ui::table::On(&TF_OrdemCompraDetalhePrioridadeMonitoramento::btnSolicitarClick))});
    // The bar shows its buttons in their order: "Solicitar" (tag 1) before "Cancelar" (tag 2).
    B_Sair->BringToFront();

    Q_Propriedade = std::make_unique<Query>();
    Q_Propriedade->Name = "Q_Propriedade";
    NaBaseDados(*Q_Propriedade);
    Q_Propriedade->SetCachedUpdates(true);
    // The literal 26 must stay equal to kChavePropriedadesMonitoramento, through which the list is
    // filled. The quoted aliases are the field names seen by the controls, so renaming "Descrição"
    // here also means changing SetListField below.
    for (const char* linha :
         {"select p.id_propriedade_rural,", "       p.descricao \"Descrição\",", "       p.cep \"Cep\",",
          "       p.endereco || ' ' || p.numero \"Endereço\",", "       p.telefone \"Telefone\"",
          "  from zepta_pec.propriedade_rural p",
          " where p.id_propriedade_rural IN (SELECT NUMERO FROM ZEPTA.CLAUSULA_IN WHERE CHAVE = 26)"})
        Q_Propriedade->SQL().Add(linha);
    DS_Propriedade = std::make_unique<platform::db::DataSource>(Q_Propriedade.get());

    pnlPropriedade = ui::Make<ui::TPanel>(this, "pnlPropriedade", this);
    pnlPropriedade->SetBevelOuter(ui::TPanel::Bevel::None);
    pnlPropriedade->SetCaption("");
    lblPropriedade = ui::Make<ui::TLabel>(this, "lblPropriedade", pnlPropriedade);
    lblPropriedade->SetCaption("Propriedade Rural");
    cmbPropriedade = ui::Make<ui::TDBLookupComboBox>(this, "cmbPropriedade", pnlPropriedade);
    cmbPropriedade->SetListSource(DS_Propriedade.get());
    cmbPropriedade->SetKeyField("ID_PROPRIEDADE_RURAL");
    cmbPropriedade->SetListField("Descrição");

    rdgPrioridade = ui::Make<ui::TRadioGroup>(this, "rdgPrioridade", this);
    rdgPrioridade->SetCaption("Prioridade da Consulta");
    rdgPrioridade->SetColumns(2);
    for (const ItemPrioridade& p : kPrioridades)
        rdgPrioridade->AddItem(p.texto);
    rdgPrioridade->SetItemIndex(0);

    gbObservacao = ui::Make<ui::TGroupBox>(this, "gbObservacao", this);
    gbObservacao->SetCaption("Observação");
    edtObservacao = ui::Make<ui::TMemo>(this, "edtObservacao", gbObservacao);
    edtObservacao->SetScrollBars(ui::TMemo::ScrollBars::Vertical);

    // The tool bar on top; under it the property (when asked), the priority and the observation,
    // which takes what is left.
    namespace lay = ui::layout;
    pnlPropriedade->SetLayout(lay::Flush(lay::Row({lblPropriedade, lay::Stretched(lay::Item(cmbPropriedade, 40))})));
    gbObservacao->SetLayout(lay::Column({lay::Fill(edtObservacao, 4, 50)}));
    const ui::LayoutItem conteudo = lay::Column({pnlPropriedade, rdgPrioridade, lay::Fill(gbObservacao)});
    SetLayout(lay::Flush(lay::Column(
        {Panel_ToolBar, lay::Stretched(lay::Row({lay::Gap(1), lay::Stretched(conteudo), lay::Gap(1)})), lay::Gap(1)})));
}

TF_OrdemCompraDetalhePrioridadeMonitoramento::~TF_OrdemCompraDetalhePrioridadeMonitoramento()
{
    // The unique_ptr members are destroyed before the base class destructor runs, so the combo is
    // detached while DS_Propriedade still exists.
    cmbPropriedade->SetListSource(nullptr);
    // Another instance may be registered in the global pointer; it is cleared only when it refers
    // to this one.
    if (F_OrdemCompraDetalhePrioridadeMonitoramento == this)
        F_OrdemCompraDetalhePrioridadeMonitoramento = nullptr;
}

// Maps the selected index to its table value: index 1 gives 1, "Urgente". With no selection the
// index fails the range check and the result is -1.
int TF_OrdemCompraDetalhePrioridadeMonitoramento::Prioridade() const
{
    const int i = rdgPrioridade->ItemIndex();
    return i >= 0 && i < int(std::size(kPrioridades)) ? kPrioridades[i].valor : -1;
}

// Selects the item whose value matches. An unknown value, such as 5, matches nothing and leaves
// the current selection as it was.
void TF_OrdemCompraDetalhePrioridadeMonitoramento::SetPrioridade(int valor)
{
    for (int i = 0; i < int(std::size(kPrioridades)); ++i)
        if (kPrioridades[i].valor == valor)
            rdgPrioridade->SetItemIndex(i);
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormCreate(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormCreate(Sender);
    vNovaSolicitacao = false;
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    // Reset on each show, since the same dialog can be shown again and an earlier confirmation
    // must not be read as a new one.
    vConfirmaSolicitacao = false;
    OrganizaBarraFerramentas(ToolBar1);
    edtObservacao->Clear();
    // Closing first makes Open run the select again, so the rows follow what key 26 holds at this
    // show.
    Q_Propriedade->Close();
    Q_Propriedade->Open();
    Q_Propriedade->First();
    // Preselects the first row, so a property is already chosen when the panel stays hidden. No
    // rows hide the panel too, as 0 > 1 is false.
    cmbPropriedade->SetKeyValue(Q_Propriedade->FieldByName("ID_PROPRIEDADE_RURAL").Value());
    // With one property there is nothing to choose; the priority keeps what the caller set.
    pnlPropriedade->SetVisible(Q_Propriedade->RecordCount() > 1);
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::btnSolicitarClick(ui::Component*)
{
    vConfirmaSolicitacao = true;
    Close();
}

ui::TForm* PrioridadeMonitoramentoDemonstracao(ui::Component* owner)
{
    // Keys left from an earlier run would be offered along with the sample's own, so the list is
    // emptied before the loop fills it.
    LimpaClausulaIn(kChavePropriedadesMonitoramento);
    Query q;
    NaBaseDados(q);
    q.SQL().Add("select p.id_propriedade_rural from zepta_pec.propriedade_rural p, zepta_ven.entidade e");
    q.SQL().Add(" where e.id_entidade = p.id_entidade and e.codigo_entidade = 2001");
    q.Open();
    for (; !q.Eof(); q.Next())
        InsereClausulaIn(kChavePropriedadesMonitoramento, platform::db::Value(q.Fields(0).AsFloat()));
    return ui::TForm::Create<TF_OrdemCompraDetalhePrioridadeMonitoramento>(owner);
}

} // namespace zepta::integrations
