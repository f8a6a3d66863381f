#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"

#include <cstdio>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

const char* const kPrograma = "\"Dudazi Dorova zi Vivar\"";

// The lots of a day of a company's line (0: any line), in sequence.
const char* const kLotes[] = {
    "SELECT L.ID_LOTE_ABATE, L.ID_ORDEM_COMPRA_GADO, L.DATA, L.SEQUENCIA, L.NUMERO_LOTE, L.SITUACAO SITUACAO_LOTE,",
    "  L.DATA_INICIO, L.DATA_FIM, L.OBSERVACOES, L.RASTREADO, L.CODIGO_EMPRESA, L.ID_LINHA_PRODUCAO,",
    "  SUBSTR(ZEPTA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE), 1, 40) CURRAL,",
    "  NVL(ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), PR.DESCRICAO) PROCEDENCIA,",
    "  NVL(ZEPTA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),",
    "      DECODE(O.ID_ENTIDADE_PROPRIETARIO, NULL, EA.NOME, EP.NOME)) PECUARISTA,",
    "  SUBSTR(ZEPTA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(L.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200) ESPECIE,",
    "  ZEPTA_PEC.PKG_LOTE_ABATE.QUANTIDADE_RECEBIDA(L.ID_LOTE_ABATE) QUANTIDADE,",
    "  CASE WHEN NVL(A.QUANTIDADE, 0) > 0 THEN A.QUANTIDADE ELSE",
    "    (SELECT NVL(SUM(I.QUANTIDADE), 0) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I",
    "      WHERE I.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO) END QUANTIDADE_PREVISTA,",
    "  A.QUANTIDADE_TOURO, A.QUANTIDADE_OVINOS, A.QUANTIDADE_BOI, A.QUANTIDADE_VACA,",
    "  NVL(SUBSTR((SELECT MAX(R.OBSERVACAO) FROM ZEPTA_PEC.RECEBIMENTO_GADO R",
    "      WHERE R.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO), 1, 250),",
    "    SUBSTR(ZEPTA_PEC.PKG_LOTE_ABATE.OBSERVACAO_CURRAIS(L.ID_LOTE_ABATE), 1, 70)) OBSERVACAO_RECEBIMENTO,",
    "  DECODE(NVL(L.RASTREADO, 0), 1, 'Sim', 'Não') LOTE_RASTREAO, PR.DESCRICAO DESCRICAO_PROPRIEDADE",
    "FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.PROPRIEDADE_RURAL PR,",
    "  ZEPTA_VEN.ENTIDADE EP, ZEPTA_VEN.ENTIDADE EA,",
    "  (SELECT LC.ID_LOTE_ABATE, SUM(NVL(LC.QUANTIDADE, 0)) QUANTIDADE,",
    "     SUM(DECODE(NVL(E.SEXO, 'M'), 'F', 0, DECODE(UPPER(E.DESCRICAO), 'TOURO', NVL(LC.QUANTIDADE, 0), 0)))",
    "       QUANTIDADE_TOURO,",
    "     SUM(DECODE(NVL(E.SEXO, 'M'), 'F', 0, DECODE(UPPER(E.DESCRICAO), 'OVINOS', NVL(LC.QUANTIDADE, 0), 0)))",
    "       QUANTIDADE_OVINOS,",
    "     SUM(DECODE(NVL(E.SEXO, 'M'), 'F', 0, DECODE(UPPER(E.DESCRICAO), 'TOURO', 0, 'OVINOS', 0,",
    "       NVL(LC.QUANTIDADE, 0)))) QUANTIDADE_BOI,",
    "     SUM(DECODE(NVL(E.SEXO, 'M'), 'F', NVL(LC.QUANTIDADE, 0), 0)) QUANTIDADE_VACA",
    "   FROM ZEPTA_PEC.LOTE_ABATE LA, ZEPTA_PEC.LOTE_ABATE_CURRAL LC, ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR,",
    "     ZEPTA_PEC.RECEBIMENTO_GADO RG, ZEPTA_PEC.ESPECIE_GADO E",
    "   WHERE LC.ID_LOTE_ABATE = LA.ID_LOTE_ABATE AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO",
    "     AND RG.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO AND RG.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO",
    "     AND E.ID_ESPECIE_GADO(+) = IR.ID_ESPECIE_GADO",
    "   GROUP BY LC.ID_LOTE_ABATE) A",
    "WHERE TRUNC(L.DATA) = TRUNC(:DATA_ABATE)",
    "  AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
    "  AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "  AND (O.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :ID_LINHA_PRODUCAO = 0)",
    "  AND PR.ID_PROPRIEDADE_RURAL(+) = O.ID_PROPRIEDADE_RURAL",
    "  AND EP.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO",
    "  AND EA.ID_ENTIDADE(+) = O.ID_ENTIDADE_ACESSOR",
    "  AND A.ID_LOTE_ABATE(+) = L.ID_LOTE_ABATE",
    "/* Clausula WHERE */",
    "/* Clausula ORDER BY */",
    "ORDER BY L.SEQUENCIA, L.NUMERO_LOTE",
};

// Heads allocated to the day's lots of the company and line, male and female.
const char* const kTotal =
    "SELECT NVL(SUM(DECODE(NVL(E.SEXO, 'M'), 'F', 0, NVL(LC.QUANTIDADE, 0))), 0) TOTAL_BOI,"
    " NVL(SUM(DECODE(NVL(E.SEXO, 'M'), 'F', NVL(LC.QUANTIDADE, 0), 0)), 0) TOTAL_VACA,"
    " NVL(SUM(NVL(LC.QUANTIDADE, 0)), 0) TOTAL_GERAL"
    " FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE_CURRAL LC,"
    " ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR, ZEPTA_PEC.RECEBIMENTO_GADO RG, ZEPTA_PEC.ESPECIE_GADO E"
    " WHERE TRUNC(L.DATA) = TRUNC(:DATA_ABATE) AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
    " AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA"
    " AND (O.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :ID_LINHA_PRODUCAO = 0)"
    " AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
    " AND RG.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO AND RG.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
    " AND E.ID_ESPECIE_GADO(+) = IR.ID_ESPECIE_GADO";

// The lot moved; committed by the caller's transaction object.
const char* const kMove = "BEGIN ZEPTA_PEC.PKG_LOTE_ABATE.%s(:ID_LOTE_ABATE, :DATA, :CODIGO_EMPRESA,"
                          " :ID_LINHA_PRODUCAO); END;";

struct Coluna {
    const char* Campo;
    const char* Titulo;
    int Largura;
};
const Coluna kColunas[] = {
    {"SEQUENCIA", "Sequência", 70},    {"NUMERO_LOTE", "Lote", 60},
    {"CURRAL", "Curral", 80},          {"ID_ORDEM_COMPRA_GADO", "O. Compra", 70},
    {"PECUARISTA", "Pecuarista", 200}, {"OBSERVACAO_RECEBIMENTO", "Observação", 200},
    {"ESPECIE", "Espécie", 150},       {"QUANTIDADE_PREVISTA", "Qtd. Prevista", 85},
    {"QUANTIDADE", "Quantidade", 80},
};

bool temLinha(const char* sql, const db::Variant& lote)
{
    Consulta c(sql);
    return c.valor("LOTE", lote).temLinha();
}

} // namespace

std::optional<Recusa> RecusaLancarLote(const LancamentoLote& l)
{
    if (l.Recebida)
        return Recusa {std::string("Esta Ordem de Compra já foi recebida.\rCaso deseje incluir um novo lote, faça "
                                   "através do programa ") +
                           kPrograma,
                       ui::MsgDlgType::Warning, true, ""};
    if (l.TemLote)
        return Recusa {
            std::string("Já existe um Lote Abate lançado para esta Ordem de Compra\rCaso deseje incluir um "
                        "novo lote, somente será possível após o Recebimento do Gado, através do programa ") +
                kPrograma,
            ui::MsgDlgType::Warning, true, ""};
    return std::nullopt;
}

bool LancarLoteAbatePreco(double v_idOrdemCompraGado)
{
    Consulta r("SELECT 1 FROM ZEPTA_PEC.RECEBIMENTO_GADO R, ZEPTA_PEC.ITEM_RECEBIMENTO_GADO I"
               " WHERE R.ID_ORDEM_COMPRA_GADO = :ORDEM AND I.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO");
    Consulta l("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :ORDEM");
    const LancamentoLote e {.Recebida = r.num("ORDEM", v_idOrdemCompraGado).temLinha(),
                            .TemLote = l.num("ORDEM", v_idOrdemCompraGado).temLinha()};
    if (const auto recusa = RecusaLancarLote(e)) {
        MostraRecusa(*recusa);
        return false;
    }
    return true;
}

BotoesEscala BotoesDaEscala(const EstadoEscala& e)
{
    if (e.Exportado)
        return {};
    return {.Mover = e.TemLotes && (!e.FechamentoEscala || e.Abatidos == 0),
            .Novo = !e.NoInsert,
            .Exclui = !e.NoDelete && e.TemLotes};
}

// ---- the class form ----

TCF_AlteraEscalaAbate::TCF_AlteraEscalaAbate(ui::Component* owner)
    : forms::TF_EntryGrid5(owner)
{
    const auto total = [](ui::TLabel& l) {
        l.Font().SetStyle(ui::fsBold);
        l.Font().SetColor(ui::clNavy);
        l.SetAutoSize(false);
    };
    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "grpDia", "", "", "", Line()},
              {New(Label1), "Label1", "grpDia", "Linha Produção", "", Beside()},
              {New(DBLookupComboBox1), "DBLookupComboBox1", "grpDia", "", "", Beside(30)},
              {New(Label2), "Label2", "grpDia", "Data do Abate", "", Beside()},
              {New(WimbelDateTimeEdit1), "WimbelDateTimeEdit1", "grpDia", "", "", Beside(14)},
              {New(SpeedButton3, forms::BotaoDeBarra), "SpeedButton3", "grpDia", "Adianta",
               "Adianta Ordem de Abate do Lote Selecinado", Beside()},
              {New(SpeedButton1, forms::BotaoDeBarra), "SpeedButton1", "grpDia", "Retarda",
               "Retarda a Sequência de Abate do Lote Selecionado", Beside()},
              {Spring(), "", "grpDia", "", "", Beside()},
              {New(cxGrid1), "cxGrid1", "", "", "", Fill(10, 110)},
              {Group(), "grpTotais", "", "", "", Line()},
              {New(Label3), "Label3", "grpTotais", "Bois", "", Beside()},
              {New(lblBois, total), "lblBois", "grpTotais", "", "", Beside(8)},
              {New(Label4), "Label4", "grpTotais", "Vacas", "", Beside()},
              {New(lblVacas, total), "lblVacas", "grpTotais", "", "", Beside(8)},
              {New(Label5), "Label5", "grpTotais", "Total de Gado", "", Beside()},
              {New(lblTotal, total), "lblTotal", "grpTotais", "", "", Beside(8)},
              {New(Label6), "Label6", "grpTotais", "Total Previsto", "", Beside()},
              {New(lblPrevisto, total), "lblPrevisto", "grpTotais", "", "", Beside(8)},
              {Spring(), "", "grpTotais", "", "", Beside()},
          },
          Flush());
    cxGrid1DBTableView1 = ui::Make<ui::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
    cxGrid1->SetActiveView(cxGrid1DBTableView1);
    B_Altera->SetVisible(false);
    B_Print->SetVisible(false);
}

// ---- the screen ----

TF_OrdemCompraAlteraEscalaAbate::TF_OrdemCompraAlteraEscalaAbate(ui::Component* owner)
    : TCF_AlteraEscalaAbate(owner)
{
    SetName("F_OrdemCompraAlteraEscalaAbate");
    SetCaption("Altera Escala de Abate");
    SetClientWidth(1040);
    SetClientHeight(520);

    PreparaConsulta(Q_Empresa, "Q_Empresa",
                    "SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO,"
                    " DECODE(L.CODIGO_EMPRESA, ZEPTA.PKG_ZEPTA.GET_EMPRESA, 1, 2) CAMPO_ORDEM"
                    " FROM ZEPTA_PCP.LINHA_PRODUCAO L WHERE L.ATIVA = 1 AND L.TIPO_PROCESSO = 'M'"
                    " AND ZEPTA.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1 ORDER BY CAMPO_ORDEM, L.DESCRICAO");
    DS_Empresa.SetDataSet(&Q_Empresa);
    DBLookupComboBox1->SetListSource(&DS_Empresa);
    DBLookupComboBox1->SetKeyField("ID_LINHA_PRODUCAO");
    DBLookupComboBox1->SetListField("DESCRICAO");
    PreparaConsulta(Q_Parametros, "Q_Parametros",
                    "SELECT NVL(FECHAMENTO_ESCALA_ABATE, 0) FECHAMENTO_ESCALA_ABATE FROM ZEPTA_PEC.PARAMETROS"
                    " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    PreparaConsulta(Q_Total, "Q_Total", kTotal);
    PreparaConsulta(Q_CarcacaPesagem, "Q_CarcacaPesagem",
                    "SELECT COUNT(1) ABATIDOS FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.LOTE_ABATE L,"
                    " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
                    " AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND TRUNC(L.DATA) = TRUNC(:DATA_ABATE)"
                    " AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    PreparaConsulta(Q_Sequencia, "Q_Sequencia",
                    "SELECT NVL(MAX(L.SEQUENCIA), 0) SEQUENCIA FROM ZEPTA_PEC.LOTE_ABATE L,"
                    " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                    " AND TRUNC(L.DATA) = TRUNC(:DATA_ABATE) AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                    " AND (O.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :ID_LINHA_PRODUCAO = 0)");

    for (const char* l : kLotes)
        MainTable.SQL().Add(l);
    // the lot belongs to its day's schedule of the order's company and line, starts active ("A")
    // and takes the number after the company's highest lot number, in the same statement
    UPD_MainTable.InsertSQL().Add(
        "INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, DATA, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA,"
        " ID_LINHA_PRODUCAO, RASTREADO, SITUACAO, NUMERO_LOTE) SELECT :ID_LOTE_ABATE, :SEQUENCIA, :DATA,"
        " :ID_ORDEM_COMPRA_GADO, O.CODIGO_EMPRESA, O.ID_LINHA_PRODUCAO, :RASTREADO, 'A',"
        " (SELECT NVL(MAX(X.NUMERO_LOTE), 0) + 1 FROM ZEPTA_PEC.LOTE_ABATE X WHERE X.CODIGO_EMPRESA = O.CODIGO_EMPRESA)"
        " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    UPD_MainTable.DeleteSQL().Add("DELETE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE");
    MainTable.AfterOpen = [this](db::DataSet&) { MainTableAfterOpen(); };
    MainTable.AfterInsert = [this](db::DataSet&) { MainTableAfterInsert(); };
    // each change is stored at once
    const auto grava = [this](db::DataSet&) {
        Ativa_Desativa_Botoes();
        forms::AplicaNaTransacao(MainTable);
    };
    MainTable.AfterPost = grava;
    MainTable.AfterDelete = grava;

    ui::TcxGridDBTableView& v = *cxGrid1DBTableView1;
    v.SetDataSource(&DS_MainTable);
    v.OptionsData.Editing = false;
    v.OptionsData.Inserting = false;
    v.OptionsData.Deleting = false;
    v.OptionsView.GroupByBox = false;
    for (const Coluna& c : kColunas) {
        ui::TcxGridDBColumn* col = v.CreateColumn(std::string("cxGrid1DBTableView1") + c.Campo);
        col->SetFieldName(c.Campo);
        col->SetCaption(c.Titulo);
        col->SetWidth(c.Largura);
        col->SetEditable(false);
    }
    cxGridTV = &v;

    using namespace ui::table;
    using F = TF_OrdemCompraAlteraEscalaAbate;
    Build(*this,
          {
              Bind("B_Novo", On(&F::B_NovoClick)),
              Bind("SpeedButton1", On(&F::SpeedButton1Click)),
              Bind("SpeedButton3", On(&F::SpeedButton3Click)),
              Bind("cxGrid1DBTableView1", When(&ui::TcxGridDBTableView::OnColumnHeaderClick, &F::CliqueTituloCxGrid)),
          });
}

TF_OrdemCompraAlteraEscalaAbate::~TF_OrdemCompraAlteraEscalaAbate()
{
    MainTable.AfterPost = nullptr;
    MainTable.AfterDelete = nullptr;
    MainTable.AfterOpen = nullptr;
    MainTable.AfterInsert = nullptr;
}

double TF_OrdemCompraAlteraEscalaAbate::Empresa() const
{
    return Q_Empresa.Active() && !Q_Empresa.IsEmpty() ? Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat() : 0;
}

double TF_OrdemCompraAlteraEscalaAbate::Linha() const { return ordem_.Linha; }

void TF_OrdemCompraAlteraEscalaAbate::FormShow(ui::Component* Sender)
{
    Q_Empresa.Close();
    Q_Empresa.Open();
    // positions the line list on the order's line
    Q_Empresa.Locate("ID_LINHA_PRODUCAO", db::Variant(ordem_.Linha));
    DBLookupComboBox1->SetKeyValue(db::Variant(ordem_.Linha));
    // the schedule closing of the order's company (the positioned line's)
    Q_Parametros.Close();
    Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
    Q_Parametros.Open();
    DataEscala();
    DBLookupComboBox1->SetEnabled(false);
    WimbelDateTimeEdit1->SetEnabled(false);
    for (const char* p : {"DATA_ABATE"})
        MainTable.ParamByName(p).SetAsDateTime(WimbelDateTimeEdit1->Date());
    MainTable.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
    MainTable.ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(Linha());
    forms::TF_EntryGrid5::FormShow(Sender);
    OrganizaBarraFerramentas(ToolBar1);
    B_LocalizaClick(B_Localiza);
}

void TF_OrdemCompraAlteraEscalaAbate::DataEscala()
{
    if (ordem_.Data)
        WimbelDateTimeEdit1->SetDate(*ordem_.Data);
    else
        WimbelDateTimeEdit1->SetValue(std::nullopt);
}

bool TF_OrdemCompraAlteraEscalaAbate::exportadoDoDia()
{
    try {
        Consulta u("SELECT 1 FROM ALL_USERS WHERE USERNAME = 'VEDU'");
        if (!u.temLinha())
            return false;
        Consulta h("SELECT 1 FROM VEDU.HISTORICO_EXPORTACAO_ESCALA WHERE TRUNC(DATA_ABATE) = TRUNC(:DATA)"
                   " AND CODIGO_EMPRESA = :EMPRESA");
        h.q.ParamByName("DATA").SetAsDateTime(WimbelDateTimeEdit1->Date());
        return h.num("EMPRESA", Empresa()).temLinha();
    } catch (const std::exception& e) {
        // a day whose export cannot be read counts as exported, and the user is told why
        ui::MessageDlg(std::string("Não foi possível ler o histórico de exportação da escala; a escala do dia fica "
                                   "bloqueada para alterações.\r") +
                           e.what(),
                       ui::MsgDlgType::Warning, ui::mbOK);
        return true;
    }
}

void TF_OrdemCompraAlteraEscalaAbate::B_LocalizaClick(ui::Component* Sender)
{
    forms::TF_EntryGrid5::B_LocalizaClick(Sender);
    for (db::Query* q : {&MainTable, &Q_Total}) {
        q->Close();
        q->ParamByName("DATA_ABATE").SetAsDateTime(WimbelDateTimeEdit1->Date());
        q->ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
        q->ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(Linha());
        q->Open();
    }
    lblBois->SetCaption(sys::formatFloat("##,###,##0", Q_Total.FieldByName("TOTAL_BOI").AsFloat()));
    lblVacas->SetCaption(sys::formatFloat("##,###,##0", Q_Total.FieldByName("TOTAL_VACA").AsFloat()));
    lblTotal->SetCaption(sys::formatFloat("##,###,##0", Q_Total.FieldByName("TOTAL_GERAL").AsFloat()));
    double previsto = 0;
    for (int i = 0; i < MainTable.rowCount(); ++i) {
        const db::Variant v = MainTable.rowValue(i, MainTable.FieldByName("QUANTIDADE_PREVISTA").Index());
        previsto += v.isNull() ? 0 : v.asNumber();
    }
    lblPrevisto->SetCaption(sys::formatFloat("##,###,##0", previsto));
    exportado_ = exportadoDoDia();
    AtivaBotoes();
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
    MainTable.FieldByName("QUANTIDADE").SetDisplayFormat("##,###,##0");
    AtivaBotoes();
}

void TF_OrdemCompraAlteraEscalaAbate::AtivaBotoes()
{
    double abatidos = 0;
    const bool fechamento = Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
        Q_Parametros.FieldByName("FECHAMENTO_ESCALA_ABATE").AsInteger() == 1;
    if (fechamento) {
        Q_CarcacaPesagem.Close();
        Q_CarcacaPesagem.ParamByName("DATA_ABATE").SetAsDateTime(WimbelDateTimeEdit1->Date());
        Q_CarcacaPesagem.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
        Q_CarcacaPesagem.Open();
        abatidos = Q_CarcacaPesagem.FieldByName("ABATIDOS").AsFloat();
    }
    const BotoesEscala b = BotoesDaEscala({.Exportado = exportado_,
                                           .TemLotes = MainTable.Active() && !MainTable.IsEmpty(),
                                           .FechamentoEscala = fechamento,
                                           .Abatidos = abatidos,
                                           .NoInsert = NO_Insert,
                                           .NoDelete = NO_Delete});
    SpeedButton1->SetEnabled(b.Mover);
    SpeedButton3->SetEnabled(b.Mover);
    B_Novo->SetEnabled(b.Novo);
    B_Exclui->SetEnabled(b.Exclui);
    Novo1->SetEnabled(b.Novo);
    Exclui1->SetEnabled(b.Exclui);
    Altera1->SetEnabled(false);
}

void TF_OrdemCompraAlteraEscalaAbate::move(const char* rotina)
{
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    const double lote = MainTable.FieldByName("ID_LOTE_ABATE").AsFloat();
    char sql[256];
    std::snprintf(sql, sizeof sql, kMove, rotina);
    {
        db::OwnTransaction transacao(BaseDados());
        db::Query bloco;
        PreparaConsulta(bloco, sql);
        bloco.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote);
        bloco.ParamByName("DATA").SetAsDateTime(WimbelDateTimeEdit1->Date());
        bloco.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
        bloco.ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(Linha());
        bloco.ExecSQL();
        transacao.commit();
    }
    Reposiciona_Registro(lote);
}

void TF_OrdemCompraAlteraEscalaAbate::SpeedButton3Click(ui::Component*) { move("ADIANTA_ABATE"); }

void TF_OrdemCompraAlteraEscalaAbate::SpeedButton1Click(ui::Component*) { move("RETARDA_ABATE"); }

void TF_OrdemCompraAlteraEscalaAbate::Reposiciona_Registro(double idLote)
{
    MainTable.Close();
    MainTable.Open();
    MainTable.Locate("ID_LOTE_ABATE", db::Variant(idLote));
}

double TF_OrdemCompraAlteraEscalaAbate::UltimaSequencia()
{
    Q_Sequencia.Close();
    Q_Sequencia.ParamByName("DATA_ABATE").SetAsDateTime(WimbelDateTimeEdit1->Date());
    Q_Sequencia.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
    Q_Sequencia.ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(Linha());
    Q_Sequencia.Open();
    return Q_Sequencia.FieldByName("SEQUENCIA").AsFloat();
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterInsert()
{
    const bool tinhaLinhas = MainTable.rowCount() > 0;
    MainTable.FieldByName("ID_LOTE_ABATE").SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_LOTE_ABATE"));
    MainTable.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem_.Ordem);
    MainTable.FieldByName("PECUARISTA").SetAsString(ordem_.Pecuarista);
    MainTable.FieldByName("DATA").SetAsDateTime(WimbelDateTimeEdit1->Date());
    MainTable.FieldByName("SEQUENCIA").SetAsFloat((tinhaLinhas ? UltimaSequencia() : 0) + 1);
    MainTable.FieldByName("RASTREADO").SetAsInteger(0);
}

void TF_OrdemCompraAlteraEscalaAbate::Grava()
{
    if (MainTable.InEditMode())
        MainTable.Post();
}

void TF_OrdemCompraAlteraEscalaAbate::B_NovoClick(ui::Component*)
{
    if (!B_Novo->Enabled())
        return;
    if (!LancarLoteAbatePreco(ordem_.Ordem))
        return;
    MainTable.Append();
    try {
        Grava();
    } catch (...) {
        if (MainTable.InEditMode())
            MainTable.Cancel();
        MainTable.CancelUpdates();
        throw;
    }
    AtivaBotoes();
    B_LocalizaClick(B_Localiza);
}

void TF_OrdemCompraAlteraEscalaAbate::B_ExcluiClick(ui::Component*)
{
    if (!B_Exclui->Enabled() || !MainTable.Active() || MainTable.IsEmpty())
        return;
    const db::Variant lote = MainTable.FieldByName("ID_LOTE_ABATE").Value();
    if (temLinha("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = :LOTE", lote))
        Recusar(Recusa {"O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais",
                        ui::MsgDlgType::Warning, true, ""});
    // weighings, prices or a settlement of the lot would be left without it
    if (temLinha("SELECT 1 FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :LOTE UNION ALL"
                 " SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = :LOTE UNION ALL"
                 " SELECT 1 FROM ZEPTA_PEC.REGISTRO_ABATE WHERE ID_LOTE_ABATE = :LOTE",
                 lote))
        Recusar(Recusa {"O Lote não pode ser excluído.\rExistem pesagens ou preços lançados para o Lote.",
                        ui::MsgDlgType::Warning, true, ""});
    if (ui::MessageDlg("Deseja excluir o Lote selecionado?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    try {
        MainTable.Delete();
    } catch (...) {
        MainTable.CancelUpdates();
        throw;
    }
    AtivaBotoes();
    B_LocalizaClick(B_Localiza);
    if (AoExcluirLote)
        AoExcluirLote();
    DataEscala();
}

ui::TForm* EscalaAbateDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_OrdemCompraAlteraEscalaAbate>(owner);
    Consulta c("SELECT L.ID_ORDEM_COMPRA_GADO, L.DATA, O.ID_LINHA_PRODUCAO FROM ZEPTA_PEC.LOTE_ABATE L,"
               " ZEPTA_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
               " ORDER BY L.ID_LOTE_ABATE");
    db::Query& q = c.abre();
    if (!q.IsEmpty())
        f->Prepara({.Ordem = q.FieldByName("ID_ORDEM_COMPRA_GADO").AsFloat(),
                    .Linha = q.FieldByName("ID_LINHA_PRODUCAO").AsFloat(),
                    .Data = q.FieldByName("DATA").IsNull() ? std::nullopt
                                                           : std::optional(q.FieldByName("DATA").AsDateTime())});
    return f;
}

} // namespace zepta::purchase_orders
