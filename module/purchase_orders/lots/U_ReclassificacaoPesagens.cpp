#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <map>
#include <vector>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_ReclassificacaoPesagens* F_ReclassificacaoPesagens = nullptr;

namespace {

// The weighings of a lot in slaughter order (a weighing without a slaughter record after those
// with one, by id), with the lot's dead-animal figures on every row.
const char* const kPesagens[] = {
    "SELECT C.ID_CARCACA_PESAGEM,",
    "  NVL(R.SEQUENCIA_ABATE, ROW_NUMBER() OVER (ORDER BY C.ID_CARCACA_PESAGEM)) SEQ,",
    "  C.ID_ESPECIE_GADO ESPECIE_A, C.ID_ESPECIE_GADO || ' - ' || E.DESCRICAO DESCRICAO_ESPECIE,",
    "  C.ID_TIPIFICACAO_GADO TIPIFICACAO_A, C.ID_QUALIDADE_CARCACA QUALIDADE_A, C.PESO1 PESO_A,",
    "  C.ID_TIPIFICACAO_GADO_B TIPIFICACAO_B, C.ID_QUALIDADE_CARCACA_B QUALIDADE_B, C.PESO2 PESO_B,",
    "  NVL(C.PESO1, 0) + NVL(C.PESO2, 0) PESO_TOTAL, C.ID_CLASSIFICACAO_PESAGEM CLASSIFICACAO,",
    "  C.ID_ESPECIE_GADO, C.ID_TIPIFICACAO_GADO, C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO_B,",
    "  C.ID_QUALIDADE_CARCACA_B, C.ID_CLASSIFICACAO_PESAGEM, C.ID_LOTE_ABATE,",
    "  (SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM X WHERE X.ID_LOTE_ABATE = C.ID_LOTE_ABATE) \"Pesadas\",",
    "  (SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM X WHERE X.ID_LOTE_ABATE = C.ID_LOTE_ABATE",
    "    AND X.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_SEQUESTRO) QUANTIDADE_MORTOS_SEQUESTRO,",
    "  (SELECT NVL(SUM(NVL(X.PESO1, 0) + NVL(X.PESO2, 0)), 0) FROM ZEPTA_PEC.CARCACA_PESAGEM X",
    "    WHERE X.ID_LOTE_ABATE = C.ID_LOTE_ABATE AND X.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_SEQUESTRO)",
    "    PESO_MORTOS_SEQUESTRO,",
    "  (SELECT NVL(SUM(NVL(X.PESO1, 0) + NVL(X.PESO2, 0)), 0) FROM ZEPTA_PEC.CARCACA_PESAGEM X",
    "    WHERE X.ID_LOTE_ABATE = C.ID_LOTE_ABATE AND X.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_MORTOS)",
    "    PESO_MORTOS_VIAGEM,",
    "  (SELECT NVL(SUM(LC.QUANTIDADE_MORTO), 0) FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC",
    "    WHERE LC.ID_LOTE_ABATE = C.ID_LOTE_ABATE) QUANTIDADE_MORTO,",
    "  O.CODIGO_EMPRESA, L.DATA_ENCERRAMENTO",
    "FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.REGISTRO_ABATE R, ZEPTA_PEC.ESPECIE_GADO E,",
    "  ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.QUALIDADE_CARCACA Q, ZEPTA_PEC.CLASSIFICACAO_PESAGEM K,",
    "  ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.PARAMETROS P",
    "WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE",
    "  AND R.ID_CARCACA_PESAGEM(+) = C.ID_CARCACA_PESAGEM",
    "  AND E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO",
    "  AND T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO",
    "  AND Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA",
    "  AND K.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM",
    "  AND L.ID_LOTE_ABATE = C.ID_LOTE_ABATE",
    "  AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
    "  AND P.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA",
    "ORDER BY SEQ, C.ID_CARCACA_PESAGEM",
};

// One carcass's corrections, on the weighing and on its slaughter record; the replication mode
// is switched off on every path.
const char* const kAtualizaCarcaca =
    "BEGIN"
    "  ZEPTA.PKG_RPL.enable_replication_mode;"
    "  UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_CLASSIFICACAO_PESAGEM = :CLASSIFICACAO,"
    "    ID_QUALIDADE_CARCACA = :QUALIDADE_A, ID_TIPIFICACAO_GADO = :TIPIFICACAO_A, ID_ESPECIE_GADO = :ESPECIE,"
    "    ID_TIPIFICACAO_GADO_B = :TIPIFICACAO_B, ID_QUALIDADE_CARCACA_B = :QUALIDADE_B, MODIFICADO = 1"
    "   WHERE ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM;"
    "  UPDATE ZEPTA_PEC.REGISTRO_ABATE SET ID_ESPECIE = :ESPECIE, ID_QUALIDADE = :QUALIDADE_A,"
    "    ID_QUALIDADE_B = :QUALIDADE_B, ID_TIPIFICACAO = :TIPIFICACAO_A, ID_TIPIFICACAO_B = :TIPIFICACAO_B"
    "   WHERE ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM;"
    "  ZEPTA.PKG_RPL.DISABLE_replication_mode;"
    "EXCEPTION WHEN OTHERS THEN"
    "  ZEPTA.PKG_RPL.DISABLE_replication_mode;"
    "  RAISE;"
    "END;";

const char* const kEncerraLote = "BEGIN"
                                 "  zepta_pec.pkg_carcaca_pesagem.atualiza_bonus_tipificacao("
                                 "p_id_lote_abate => :ID_LOTE_ABATE, p_codigo_empresa => :CODIGO_EMPRESA);"
                                 "  zepta_pec.pkg_lote_abate.encerrar_pesagem("
                                 "p_id_lote_abate => :ID_LOTE_ABATE, p_codigo_empresa => :CODIGO_EMPRESA);"
                                 "END;";

// The lookup columns' messages (the band-B typing's differs from band A's in one word).
struct ColunaReclassificacao {
    const char* Nome;
    const char* Campo;
    const char* Titulo;
    const char* Mensagem; // none: read-only, no lookup
};
const ColunaReclassificacao kColunasReclassificacao[] = {
    {"CXG_PesagensDBTVSEQ", "SEQ", "Seq.", nullptr},
    {"CXG_PesagensDBTVESPECIE_A", "ESPECIE_A", "Espécie", "Espécie é um campo obrigatório. Por favor, verifique!"},
    {"CXG_PesagensDBTVTIPIFICACAO_A", "TIPIFICACAO_A", "Tipificação",
     "Tipificação é um campo obrigatório. Por favor, verifique!"},
    {"CXG_PesagensDBTVQUALIDADE_A", "QUALIDADE_A", "Qualidade",
     "Qualidade é um campo obrigatório. Por favor, verifique!"},
    {"CXG_PesagensDBTVPESO_A", "PESO_A", "Peso Banda A", nullptr},
    {"CXG_PesagensDBTVTIPIFICACAO_B", "TIPIFICACAO_B", "Tipificação",
     "Tipificação é campo obrigatório. Por favor, verifique!"},
    {"CXG_PesagensDBTVQUALIDADE_B", "QUALIDADE_B", "Qualidade",
     "Qualidade é um campo obrigatório. Por favor, verifique!"},
    {"CXG_PesagensDBTVPESO_B", "PESO_B", "Peso Banda B", nullptr},
    {"CXG_PesagensDBTVPESO_TOTAL", "PESO_TOTAL", "Peso Total", nullptr},
    {"CXG_PesagensDBTVCLASSIFICACAO", "CLASSIFICACAO", "Classificação Pesagem",
     "Classificação da Pesagem é um campo obrigatório. Por favor, verifique!"},
};

} // namespace

TF_ReclassificacaoPesagens::TF_ReclassificacaoPesagens(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_ReclassificacaoPesagens");
    SetCaption("Reclassificação Pesagens");
    SetClientWidth(980);
    SetClientHeight(520);

    using namespace ui::table;
    using F = TF_ReclassificacaoPesagens;
    Build(*this,
          {
              {New(B_Confirma, forms::BotaoDeBarra),
               "B_Confirma",
               "ToolBar1",
               "&Confirmar Alterações",
               "Gravar as alterações das pesagens",
               {},
               On(&F::B_ConfirmaClick)},
              {New(btnEncerrarLote, forms::BotaoDeBarra),
               "btnEncerrarLote",
               "ToolBar1",
               "&Encerrar Lote",
               "Encerrar a pesagem do lote",
               {},
               On(&F::btnEncerrarLoteClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(CXG_Pesagens), "CXG_Pesagens", "", "", "", Fill(12, 120)},
          },
          Flush());
    B_Confirma->SetWidth(150);
    btnEncerrarLote->SetWidth(110);
    B_Sair->BringToFront();

    PreparaConsulta(Q_Pesagens, "Q_Pesagens", kPesagens);
    Q_Pesagens.SetCachedUpdates(true);
    Q_Pesagens.AfterOpen = [this](db::DataSet&) { Q_PesagensAfterOpen(); };
    DS_Pesagens.SetDataSet(&Q_Pesagens);
    PreparaConsulta(Q_Especie, "Q_Especie",
                    "SELECT ID_ESPECIE_GADO, DESCRICAO FROM ZEPTA_PEC.ESPECIE_GADO WHERE ATIVO = 1"
                    " ORDER BY ID_ESPECIE_GADO");
    const char* const tipificacoes = "SELECT ID_TIPIFICACAO_GADO, DESCRICAO FROM ZEPTA_PEC.TIPIFICACAO_GADO"
                                     " WHERE ATIVO = 1 ORDER BY ID_TIPIFICACAO_GADO";
    PreparaConsulta(Q_TipificacaoA, "Q_TipificacaoA", tipificacoes);
    PreparaConsulta(Q_TipificacaoB, "Q_TipificacaoB", tipificacoes);
    const char* const qualidades =
        "SELECT ID_QUALIDADE_CARCACA, DESCRICAO FROM ZEPTA_PEC.QUALIDADE_CARCACA ORDER BY ID_QUALIDADE_CARCACA";
    PreparaConsulta(Q_QualidadeA, "Q_QualidadeA", qualidades);
    PreparaConsulta(Q_QualidadeB, "Q_QualidadeB", qualidades);
    PreparaConsulta(Q_Classificacao, "Q_Classificacao",
                    "SELECT ID_CLASSIFICACAO_PESAGEM, DESCRICAO FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM"
                    " WHERE ATIVO = 1 AND CODIGO_EMPRESA = :CODIGO_EMPRESA ORDER BY ID_CLASSIFICACAO_PESAGEM");
    const std::pair<db::DataSource*, db::Query*> listas[] = {
        {&DS_Especie, &Q_Especie},       {&DS_TipificacaoA, &Q_TipificacaoA}, {&DS_TipificacaoB, &Q_TipificacaoB},
        {&DS_QualidadeA, &Q_QualidadeA}, {&DS_QualidadeB, &Q_QualidadeB},     {&DS_Classificacao, &Q_Classificacao},
    };
    for (auto [fonte, q] : listas)
        fonte->SetDataSet(q);

    CXG_PesagensDBTV = ui::Make<ui::TcxGridDBTableView>(this, "CXG_PesagensDBTV");
    CXG_Pesagens->SetActiveView(CXG_PesagensDBTV);
    ui::TcxGridDBTableView& v = *CXG_PesagensDBTV;
    v.SetDataSource(&DS_Pesagens);
    v.OptionsData.Inserting = false;
    v.OptionsData.Deleting = false;
    v.OptionsView.GroupByBox = false;
    const std::map<std::string, std::pair<db::DataSource*, const char*>> lookups = {
        {"ESPECIE_A", {&DS_Especie, "ID_ESPECIE_GADO"}},
        {"TIPIFICACAO_A", {&DS_TipificacaoA, "ID_TIPIFICACAO_GADO"}},
        {"QUALIDADE_A", {&DS_QualidadeA, "ID_QUALIDADE_CARCACA"}},
        {"TIPIFICACAO_B", {&DS_TipificacaoB, "ID_TIPIFICACAO_GADO"}},
        {"QUALIDADE_B", {&DS_QualidadeB, "ID_QUALIDADE_CARCACA"}},
        {"CLASSIFICACAO", {&DS_Classificacao, "ID_CLASSIFICACAO_PESAGEM"}},
    };
    std::vector<Row> eventos;
    for (const ColunaReclassificacao& c : kColunasReclassificacao) {
        ui::TcxGridDBColumn* col = v.CreateColumn(c.Nome);
        col->SetFieldName(c.Campo);
        col->SetCaption(c.Titulo);
        col->SetWidth(std::string(c.Campo) == "ESPECIE_A" || std::string(c.Campo) == "CLASSIFICACAO" ? 150 : 95);
        auto l = lookups.find(c.Campo);
        if (l != lookups.end()) {
            col->Properties.Kind = ui::EditorKind::LookupComboBox;
            col->Properties.ListSource = l->second.first;
            col->Properties.KeyFieldNames = l->second.second;
            col->Properties.ListFieldNames = "DESCRICAO";
            eventos.push_back(
                Bind(c.Nome,
                     {When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnValidate, &F::ColunaValidate),
                      When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnChange, &F::ColunaChange)}));
        }
        // sequence, weights, total and class are shown only
        const bool editavel = l != lookups.end() && std::string(c.Campo) != "CLASSIFICACAO";
        col->SetEditable(editavel);
        if (!editavel)
            col->Properties.ReadOnly = true;
    }
    Build(*this, eventos);
    OnCloseQuery = [this](ui::Component* s, bool& pode) { FormCloseQuery(s, pode); };
}

TF_ReclassificacaoPesagens::~TF_ReclassificacaoPesagens()
{
    if (F_ReclassificacaoPesagens == this)
        F_ReclassificacaoPesagens = nullptr;
}

void TF_ReclassificacaoPesagens::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    OrganizaBarraFerramentas(ToolBar1);
    ConfiguraBandaB();
    AbrePesagens();
}

void TF_ReclassificacaoPesagens::ConfiguraBandaB()
{
    // the weighings' company: the session's current company is not set on the host's connection
    Consulta c("SELECT NVL(UTILIZA_DESCLASSIFICACAO_BANDA, 0) BANDA FROM ZEPTA_PEC.PARAMETROS"
               " WHERE CODIGO_EMPRESA = :EMPRESA");
    db::Query& q = c.num("EMPRESA", lote_.Empresa).abre();
    const bool bandaB = !q.IsEmpty() && q.FieldByName("BANDA").AsInteger() == 1;
    CXG_PesagensDBTV->GetColumnByFieldName("TIPIFICACAO_B")->SetVisible(bandaB);
    CXG_PesagensDBTV->GetColumnByFieldName("QUALIDADE_B")
        ->SetVisible(CXG_PesagensDBTV->GetColumnByFieldName("TIPIFICACAO_B")->Visible());
}

void TF_ReclassificacaoPesagens::AbrePesagens()
{
    for (db::Query* q : {&Q_Especie, &Q_TipificacaoA, &Q_TipificacaoB, &Q_QualidadeA, &Q_QualidadeB}) {
        q->Close();
        q->Open();
    }
    Q_Pesagens.Close();
    Q_Pesagens.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote_.IdLote);
    Q_Pesagens.Open();
    Q_Classificacao.Close();
    Q_Classificacao.ParamByName("CODIGO_EMPRESA")
        .SetValue(Q_Pesagens.IsEmpty() ? db::Variant(lote_.Empresa) : Q_Pesagens.FieldByName("CODIGO_EMPRESA").Value());
    Q_Classificacao.Open();
    if (!Q_Pesagens.IsEmpty())
        Q_Pesagens.Edit();
}

void TF_ReclassificacaoPesagens::Q_PesagensAfterOpen()
{
    for (const char* c : {"PESO_A", "PESO_B", "PESO_TOTAL"})
        Q_Pesagens.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    // the lot is read from the database: with no weighing listed the grid has no row to read it from
    Consulta c("SELECT DATA_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :LOTE");
    db::Query& l = c.num("LOTE", lote_.IdLote).abre();
    btnEncerrarLote->SetEnabled(!l.IsEmpty() && l.FieldByName("DATA_ENCERRAMENTO").IsNull());
}

void TF_ReclassificacaoPesagens::ColunaValidate(ui::TcxGridDBColumn& Column, db::Variant& Value, std::string& ErrorText,
                                                bool& Error)
{
    if (!Column.Visible())
        return;
    const bool vazio = Value.isNull() || (Value.kind() == db::Variant::Kind::Text && Value.asText().empty());
    if (!vazio)
        return;
    for (const ColunaReclassificacao& c : kColunasReclassificacao)
        if (Column.Name() == c.Nome && c.Mensagem) {
            ErrorText = c.Mensagem;
            Error = true;
        }
}

void TF_ReclassificacaoPesagens::ColunaChange(ui::TcxGridDBColumn&)
{
    if (Q_Pesagens.InEditMode())
        Q_Pesagens.Post();
}

void TF_ReclassificacaoPesagens::B_ConfirmaClick(ui::Component*) { ConfirmaReclassificacao(); }

void TF_ReclassificacaoPesagens::ConfirmaReclassificacao()
{
    if (!Q_Pesagens.Active())
        return;
    if (Q_Pesagens.InEditMode())
        Q_Pesagens.Post();
    CXG_PesagensDBTV->BeginUpdate();
    try {
        reclassifica(lote_.Empresa);
    } catch (...) {
        AbrePesagens();
        CXG_PesagensDBTV->EndUpdate();
        throw;
    }
    AbrePesagens();
    CXG_PesagensDBTV->EndUpdate();
}

void TF_ReclassificacaoPesagens::reclassifica(double empresaOrdem)
{
    const bool bandaB = CXG_PesagensDBTV->GetColumnByFieldName("TIPIFICACAO_B")->Visible();
    db::Query bloco;
    PreparaConsulta(bloco, kAtualizaCarcaca);
    // every weighing of the lot gets its class recomputed and is marked reclassified, by its key
    for (Q_Pesagens.First(); !Q_Pesagens.Eof(); Q_Pesagens.Next()) {
        const db::Query& p = Q_Pesagens;
        const double empresa =
            p.FieldByName("CODIGO_EMPRESA").IsNull() ? empresaOrdem : p.FieldByName("CODIGO_EMPRESA").AsFloat();
        const double total = p.FieldByName("PESO_TOTAL").AsFloat();
        db::OwnTransaction transacao(BaseDados());
        Consulta c("SELECT MIN(ID_CLASSIFICACAO_PESAGEM) ID FROM ZEPTA_PEC.CLASSIFICACAO_PESAGEM"
                   " WHERE ATIVO = 1 AND CODIGO_EMPRESA = :EMPRESA AND ID_ESPECIE_GADO = :ESPECIE"
                   " AND :PESO BETWEEN PESO_INICIAL AND PESO_FINAL");
        db::Query& classe =
            c.num("EMPRESA", empresa).valor("ESPECIE", p.FieldByName("ESPECIE_A").Value()).num("PESO", total).abre();
        if (classe.FieldByName("ID").IsNull())
            Recusar(Recusa {"Atenção! Classificação Pesagem não localizada! Espécie: " +
                                p.FieldByName("DESCRICAO_ESPECIE").AsString() + " Peso: " +
                                sys::formatFloat("0.00", total) + " Empresa: " + sys::formatFloat("0", empresa),
                            ui::MsgDlgType::Error, false, ""});
        bloco.ParamByName("CLASSIFICACAO").SetValue(classe.FieldByName("ID").Value());
        bloco.ParamByName("ESPECIE").SetValue(p.FieldByName("ESPECIE_A").Value());
        bloco.ParamByName("TIPIFICACAO_A").SetValue(p.FieldByName("TIPIFICACAO_A").Value());
        bloco.ParamByName("QUALIDADE_A").SetValue(p.FieldByName("QUALIDADE_A").Value());
        // a hidden second half is written empty
        bloco.ParamByName("TIPIFICACAO_B").SetValue(bandaB ? p.FieldByName("TIPIFICACAO_B").Value() : db::Variant());
        bloco.ParamByName("QUALIDADE_B").SetValue(bandaB ? p.FieldByName("QUALIDADE_B").Value() : db::Variant());
        bloco.ParamByName("ID_CARCACA_PESAGEM").SetValue(p.FieldByName("ID_CARCACA_PESAGEM").Value());
        bloco.ExecSQL();
        std::string log = "Reclassificada a pesagem " +
            sys::formatFloat("0", p.FieldByName("ID_CARCACA_PESAGEM").AsFloat()) + " do lote " +
            sys::formatFloat("0", lote_.IdLote);
        RegistraLogAuditoria(log, "Reclassificação Pesagens", Name());
        transacao.commit();
    }
}

void TF_ReclassificacaoPesagens::btnEncerrarLoteClick(ui::Component*)
{
    if (ui::MessageDlg("Deseja Encerrar o Lote?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    Consulta c("SELECT DATA_ENCERRAMENTO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :LOTE");
    db::Query& lote = c.num("LOTE", lote_.IdLote).abre();
    if (lote.IsEmpty() || !lote.FieldByName("DATA_ENCERRAMENTO").IsNull())
        Recusar(Recusa {kLoteJaEncerrado, ui::MsgDlgType::Warning, true, ""});
    // the closing's figures come from the listed weighings: a lot without any is not closed
    if (!Q_Pesagens.Active() || Q_Pesagens.IsEmpty())
        Recusar(Recusa {kLoteSemPesagens, ui::MsgDlgType::Warning, true, ""});
    const db::Query& p = Q_Pesagens;
    bool confirmado = true;
    if (lote_.InformarAnimaisMortos) {
        const MortosDoLote m {.IdLote = lote_.IdLote,
                              .MortosViagem = p.FieldByName("QUANTIDADE_MORTO").AsFloat(),
                              .MortosSequestro = p.FieldByName("QUANTIDADE_MORTOS_SEQUESTRO").AsFloat(),
                              .PesoViagem = p.FieldByName("PESO_MORTOS_VIAGEM").AsFloat(),
                              .PesoSequestro = p.FieldByName("PESO_MORTOS_SEQUESTRO").AsFloat(),
                              .Empresa = lote_.Empresa,
                              .Pesadas = p.FieldByName("Pesadas").AsFloat()};
        confirmado = ComDialogo<TF_LoteAbateQuantidadeMortos>(
            this, [&m](TF_LoteAbateQuantidadeMortos& d) { return d.Executa(m); });
    }
    if (!confirmado)
        return;
    {
        db::OwnTransaction transacao(BaseDados());
        db::Query bloco;
        PreparaConsulta(bloco, kEncerraLote);
        bloco.ParamByName("ID_LOTE_ABATE").SetAsFloat(lote_.IdLote);
        bloco.ParamByName("CODIGO_EMPRESA").SetAsFloat(lote_.Empresa);
        bloco.ExecSQL();
        std::string log = "Encerrada a pesagem do lote " + sys::formatFloat("0", lote_.IdLote);
        RegistraLogAuditoria(log, "Encerrar Lote", Name());
        transacao.commit();
    }
    Close();
}

void TF_ReclassificacaoPesagens::FormCloseQuery(ui::Component*, bool& CanClose)
{
    // an edit already posted into the cache counts too: nothing of it is stored yet
    const bool pendente =
        Q_Pesagens.Active() && ((Q_Pesagens.InEditMode() && Q_Pesagens.Modified()) || Q_Pesagens.UpdatesPending());
    if (!pendente)
        return;
    CanClose = ui::MessageDlg(kSairSemSalvar, ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

void MostraReclassificacaoPesagens(ui::Component* dono, const LoteReclassificacao& lote)
{
    ComDialogo<TF_ReclassificacaoPesagens>(F_ReclassificacaoPesagens, dono, [&lote](TF_ReclassificacaoPesagens& r) {
        r.Prepara(lote);
        r.ShowModal();
    });
}

ui::TForm* ReclassificacaoDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_ReclassificacaoPesagens>(owner);
    Consulta c("SELECT L.ID_LOTE_ABATE, O.CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
               " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO ORDER BY L.ID_LOTE_ABATE");
    db::Query& q = c.abre();
    if (!q.IsEmpty())
        f->Prepara(
            {.IdLote = q.FieldByName("ID_LOTE_ABATE").AsFloat(), .Empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat()});
    return f;
}

} // namespace zepta::purchase_orders
