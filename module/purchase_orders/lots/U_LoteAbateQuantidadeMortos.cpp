#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/ControlTable.h"

#include <string>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

std::optional<Recusa> RecusaMortosLote(const MortosLote& m)
{
    if (m.TipificacaoMortos == 0)
        return Aviso("Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos Parametros de "
                     "Compra Gado! Verifique!");
    if (m.TipificacaoSequestro == 0)
        return Aviso("Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos Parametros de "
                     "Compra Gado! Verifique!");
    if (m.MortosSequestro != m.PesagensSequestro)
        return Aviso("\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens "
                     "cadastradas para este Lote! Verifique!");
    if (m.MortosViagem != m.PesagensViagem)
        return Aviso("\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens cadastradas "
                     "para este Lote! Verifique!");
    if (m.Recebidos < m.Pesadas)
        return Aviso("\"Operação não permitida! Quantidade de animais Pesadas(" +
                     platform::sys::formatFloat("0", m.Pesadas) + ") ultrapassou a quantidade Recebida(" +
                     platform::sys::formatFloat("0", m.Recebidos) + ")!");
    return std::nullopt;
}

// ---- the dialog ----

namespace {

// The counts are read as stored, so that a confirmed 0 over an empty column is a change the save
// writes; the dialog shows them as the caller fills them (an empty one as 0).
const char* const kLote = "SELECT ID_LOTE_ABATE, QTDE_MORTOS_VIAGEM, QTDE_MORTOS_SEQUESTRO,"
                          " NVL(QTDE_MORTOS_VIAGEM, 0) + NVL(QTDE_MORTOS_SEQUESTRO, 0) TOTAL_MORTOS,"
                          " 0 PESO_MORTOS_VIAGEM, 0 PESO_MORTOS_SEQUESTRO, 0 PESO_TOTAL_MORTOS, 0 CODIGO_EMPRESA,"
                          " 0 QTDE_PESADAS FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE";

double numero(const db::DataSet& d, const char* campo)
{
    const db::Field& f = d.FieldByName(campo);
    return f.IsNull() ? 0 : f.AsFloat();
}

} // namespace

TF_LoteAbateQuantidadeMortos::TF_LoteAbateQuantidadeMortos(ui::Component* owner)
    : forms::TF_DetailGrid5(owner)
{
    SetName("F_LoteAbateQuantidadeMortos");
    SetCaption("Quantidade Animais Mortos Lote");
    SetBorderStyle(ui::BorderStyle::Dialog);
    const auto somenteLeitura = [](ui::TDBEdit& e) {
        e.SetReadOnly(true);
        e.SetTabStop(false);
    };
    using namespace ui::table;
    using F = TF_LoteAbateQuantidadeMortos;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Across()},
              {New(grpQuantidade), "grpQuantidade", "Corpo", "Quantidade Animais", "", Line()},
              {New(Label1), "Label1", "grpQuantidade", "Mortos Viagem", "", ui::table::Caption()},
              {New(DBEdit1,
                   [&](ui::TDBEdit& e) {
                       e.SetDataField("QTDE_MORTOS_VIAGEM");
                       somenteLeitura(e);
                   }),
               "DBEdit1", "grpQuantidade", "", "", Editor(10)},
              {New(Label2), "Label2", "grpQuantidade", "Mortos Sequestro", "", ui::table::Caption()},
              {New(DBEdit9, forms::Campo("QTDE_MORTOS_SEQUESTRO")), "DBEdit9", "grpQuantidade", "", "", Editor(10),
               Exit(&F::DBEdit9Exit)},
              {New(Label3), "Label3", "grpQuantidade", "Total Mortos", "", ui::table::Caption()},
              {New(DBEdit3,
                   [&](ui::TDBEdit& e) {
                       e.SetDataField("TOTAL_MORTOS");
                       somenteLeitura(e);
                   }),
               "DBEdit3", "grpQuantidade", "", "", Editor(10)},
              {New(grpPeso), "grpPeso", "Corpo", "Peso", "", Line()},
              {New(Label4), "Label4", "grpPeso", "Mortos Viagem", "", ui::table::Caption()},
              {New(DBEdit4,
                   [&](ui::TDBEdit& e) {
                       e.SetDataField("PESO_MORTOS_VIAGEM");
                       somenteLeitura(e);
                   }),
               "DBEdit4", "grpPeso", "", "", Editor(14)},
              {New(Label5), "Label5", "grpPeso", "Mortos Sequestro", "", ui::table::Caption()},
              {New(DBEdit5,
                   [&](ui::TDBEdit& e) {
                       e.SetDataField("PESO_MORTOS_SEQUESTRO");
                       somenteLeitura(e);
                   }),
               "DBEdit5", "grpPeso", "", "", Editor(14)},
              {New(Label6), "Label6", "grpPeso", "Total Mortos", "", ui::table::Caption()},
              {New(DBEdit6,
                   [&](ui::TDBEdit& e) {
                       e.SetDataField("PESO_TOTAL_MORTOS");
                       somenteLeitura(e);
                   }),
               "DBEdit6", "grpPeso", "", "", Editor(14)},
          },
          Flush());
    // both counts make the total
    Build(*this, {Bind("DBEdit1", Exit(&F::DBEdit9Exit))});

    PreparaConsulta(Q_Lote, "MainTable", kLote);
    Q_Lote.SetCachedUpdates(true);
    Upd_Lote.ModifySQL().Add(
        "UPDATE ZEPTA_PEC.LOTE_ABATE SET QTDE_MORTOS_VIAGEM = :QTDE_MORTOS_VIAGEM,"
        " QTDE_MORTOS_SEQUESTRO = :QTDE_MORTOS_SEQUESTRO WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE");
    Q_Lote.SetUpdateObject(&Upd_Lote);
    Q_Lote.BeforePost = [this](db::DataSet& d) { MainTableBeforePost(d); };
    Q_Lote.AfterOpen = [](db::DataSet& d) {
        for (const char* c : {"PESO_MORTOS_VIAGEM", "PESO_MORTOS_SEQUESTRO", "PESO_TOTAL_MORTOS"})
            d.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    };
    DS_Lote.SetDataSet(&Q_Lote);
    for (ui::TDBEdit* e : {DBEdit1, DBEdit9, DBEdit3, DBEdit4, DBEdit5, DBEdit6})
        e->SetDataSource(&DS_Lote);
    FirstTabField = DBEdit9;
    // The dialog edits the lot's one row: it saves and closes, and makes no new row (Insert included).
    B_Novo->SetVisible(false);
    B_Novo->SetEnabled(false);
    Novo1->SetVisible(false);
    Novo1->SetEnabled(false);
    Novo1->SetShortCut(0);
}

TF_LoteAbateQuantidadeMortos::~TF_LoteAbateQuantidadeMortos()
{
    for (ui::TDBEdit* e : {DBEdit1, DBEdit9, DBEdit3, DBEdit4, DBEdit5, DBEdit6})
        e->SetDataSource(nullptr);
}

void TF_LoteAbateQuantidadeMortos::Prepara(const MortosDoLote& m)
{
    Q_Lote.Close();
    Q_Lote.ParamByName("ID_LOTE_ABATE").SetAsFloat(m.IdLote);
    Q_Lote.Open();
    if (Q_Lote.IsEmpty())
        return;
    Q_Lote.Edit();
    const std::pair<const char*, double> valores[] = {
        {"QTDE_MORTOS_VIAGEM", m.MortosViagem},
        {"QTDE_MORTOS_SEQUESTRO", m.MortosSequestro},
        {"TOTAL_MORTOS", m.MortosViagem + m.MortosSequestro},
        {"PESO_MORTOS_VIAGEM", m.PesoViagem},
        {"PESO_MORTOS_SEQUESTRO", m.PesoSequestro},
        {"PESO_TOTAL_MORTOS", m.PesoViagem + m.PesoSequestro},
        {"CODIGO_EMPRESA", m.Empresa},
        {"QTDE_PESADAS", m.Pesadas},
    };
    for (auto [campo, valor] : valores)
        Q_Lote.FieldByName(campo).SetAsFloat(valor);
}

bool TF_LoteAbateQuantidadeMortos::Executa(const MortosDoLote& m)
{
    Prepara(m);
    if (Q_Lote.IsEmpty())
        return false;
    AlteraRegistro(Q_Lote);
    return vConfirmado;
}

void TF_LoteAbateQuantidadeMortos::FormShow(ui::Component* Sender)
{
    forms::TF_DetailGrid5::FormShow(Sender);
    vConfirmado = false;
    if (DBEdit9->CanFocus())
        DBEdit9->SetFocus();
}

void TF_LoteAbateQuantidadeMortos::B_SairClick(ui::Component* Sender)
{
    forms::TF_DetailGrid5::B_SairClick(Sender);
    SetActiveControl(nullptr);
}

void TF_LoteAbateQuantidadeMortos::DBEdit9Exit(ui::Component*)
{
    if (!Q_Lote.InEditMode())
        return;
    Q_Lote.FieldByName("TOTAL_MORTOS")
        .SetAsFloat(numero(Q_Lote, "QTDE_MORTOS_VIAGEM") + numero(Q_Lote, "QTDE_MORTOS_SEQUESTRO"));
}

void TF_LoteAbateQuantidadeMortos::MainTableBeforePost(db::DataSet& DataSet)
{
    vConfirmado = true;
    const db::Variant lote = DataSet.FieldByName("ID_LOTE_ABATE").Value();
    MortosLote m {.MortosViagem = numero(DataSet, "QTDE_MORTOS_VIAGEM"),
                  .MortosSequestro = numero(DataSet, "QTDE_MORTOS_SEQUESTRO"),
                  .Pesadas = numero(DataSet, "QTDE_PESADAS")};
    {
        Consulta c("SELECT NVL(TIPIFICACAO_MORTOS, 0) MORTOS, NVL(TIPIFICACAO_SEQUESTRO, 0) SEQUESTRO"
                   " FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
        db::Query& p = c.valor("EMPRESA", DataSet.FieldByName("CODIGO_EMPRESA").Value()).abre();
        if (!p.IsEmpty()) {
            m.TipificacaoMortos = p.FieldByName("MORTOS").AsFloat();
            m.TipificacaoSequestro = p.FieldByName("SEQUESTRO").AsFloat();
        }
    }
    const auto pesagens = [&lote](double tipificacao) {
        Consulta c("SELECT COUNT(1) N FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :LOTE"
                   " AND ID_TIPIFICACAO_GADO = :TIPIFICACAO");
        return c.valor("LOTE", lote).num("TIPIFICACAO", tipificacao).abre().FieldByName("N").AsFloat();
    };
    m.PesagensViagem = pesagens(m.TipificacaoMortos);
    m.PesagensSequestro = pesagens(m.TipificacaoSequestro);
    Consulta r("SELECT NVL(SUM(NVL(QUANTIDADE_MORTO, 0) + NVL(QUANTIDADE, 0)), 0) N FROM ZEPTA_PEC.LOTE_ABATE_CURRAL"
               " WHERE ID_LOTE_ABATE = :LOTE");
    m.Recebidos = r.valor("LOTE", lote).abre().FieldByName("N").AsFloat();
    if (const auto recusa = RecusaMortosLote(m)) {
        vConfirmado = false;
        Recusar(*recusa, this);
    }
}

ui::TForm* MortosLoteDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_LoteAbateQuantidadeMortos>(owner);
    Consulta c("SELECT L.ID_LOTE_ABATE, O.CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
               " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO ORDER BY L.ID_LOTE_ABATE");
    db::Query& q = c.abre();
    if (!q.IsEmpty())
        f->Prepara({.IdLote = q.FieldByName("ID_LOTE_ABATE").AsFloat(),
                    .MortosViagem = 1,
                    .PesoViagem = 231.5,
                    .Empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat(),
                    .Pesadas = 20});
    return f;
}

} // namespace zepta::purchase_orders
