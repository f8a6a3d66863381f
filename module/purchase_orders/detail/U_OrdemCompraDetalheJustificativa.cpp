/*
 * Asks for one reason from a lookup list and refuses OK until one is selected. The constructor
 * prepares the query, ties it to the data source and builds the controls, while the rows
 * themselves are read when the form is shown. Motivo then hands the caller the selected key.
 */
#include "module/purchase_orders/detail/U_OrdemCompraDetalheJustificativa.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Recusa.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;

TF_OrdemCompraDetalheJustificativa* F_OrdemCompraDetalheJustificativa = nullptr;

TF_OrdemCompraDetalheJustificativa::TF_OrdemCompraDetalheJustificativa(ui::Component* owner)
    : forms::TFilter5(owner)
{
    SetName("F_OrdemCompraDetalheJustificativa");
    SetCaption("Justificativa");
    SetPosition(ui::FormPosition::ScreenCenter);
    PreparaConsulta(Q_MotivoReclassificacao, "Q_MotivoReclassificacao",
                    "select id_motivo_reclassificacao, descricao from zepta_pec.motivo_reclassificacao"
                    " order by descricao");
    DS_MotivoReclassificacao.SetDataSet(&Q_MotivoReclassificacao);

    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "ToolBar1", "", "", "", Line(), {}, Bar()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label1), "Label1", "Corpo", "Informe a justificativa por modificar o valor unitário", "", Line()},
              {New(DBLookupComboBox1,
                   [this](ui::TDBLookupComboBox& c) {
                       c.SetListSource(&DS_MotivoReclassificacao);
                       c.SetKeyField("ID_MOTIVO_RECLASSIFICACAO");
                       c.SetListField("DESCRICAO");
                   }),
               "DBLookupComboBox1", "Corpo", "", "", Line()},
          },
          Flush());
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_OrdemCompraDetalheJustificativa::~TF_OrdemCompraDetalheJustificativa()
{
    // The data source is a member, destroyed before the base form part; detaching the list here
    // keeps the control from pointing at a source that is gone.
    DBLookupComboBox1->SetListSource(nullptr);
    // Cleared only when it names this instance, so destroying another dialog leaves the pointer
    // alone.
    if (F_OrdemCompraDetalheJustificativa == this)
        F_OrdemCompraDetalheJustificativa = nullptr;
}

db::Variant TF_OrdemCompraDetalheJustificativa::Motivo() const { return DBLookupComboBox1->KeyValue(); }

void TF_OrdemCompraDetalheJustificativa::FormShow(ui::Component*)
{
    // Closing first makes a repeated show read the reasons again.
    Q_MotivoReclassificacao.Close();
    Q_MotivoReclassificacao.Open();
}

void TF_OrdemCompraDetalheJustificativa::B_OKClick(ui::Component* Sender)
{
    // The test must precede the base handler, which accepts the dialog; Recusar leaves the method
    // before that call.
    if (Motivo().isNull())
        Recusar("É necessário informar a Justificativa! ", ui::MsgDlgType::Error);
    forms::TFilter5::B_OKClick(Sender);
}

} // namespace zepta::purchase_orders
