#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_OrdemCompraPesquisa* F_OrdemCompraPesquisa = nullptr;

namespace {

// The situations of the "Situação" tab, in its order.
constexpr const char* kSituacoesPesquisa[6] = {kPendente, kFechada, kRecebida, kCalculada, kAprovada, kCancelada};

} // namespace

std::vector<ParametroPesquisa> ParametrosPesquisa(const CriteriosPesquisa& c)
{
    std::vector<ParametroPesquisa> p;
    const auto numero = [&](const char* nome, double v) { p.push_back({nome, v, {}, false}); };
    numero("ASSESSOR", c.Assessor);
    numero("PROPRIETARIO", c.Proprietario);
    numero("PROPRIETARIO_NOTA", c.Proprietario != 0 && c.ProprietarioNota ? 1 : 0);
    numero("ID_ESPECIE_GADO", c.Especie);
    numero("ID_ORDEM_COMPRA_GADO", c.Ordem);
    const bool periodo = c.Inicio != 0 && c.Fim != 0;
    numero("DATA_INICIO", periodo ? c.Inicio : c.Hoje);
    numero("DATA_FIM", periodo ? c.Fim : c.Hoje);
    const char* tipos[] = {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO"};
    for (int i = 0; i < 4; ++i)
        numero(tipos[i], c.ComData && c.TipoData == i ? 1 : 0);
    for (int i = 0; i < 6; ++i)
        p.push_back({"SITUACAO" + std::to_string(i + 1), 0, c.Situacoes[i] ? kSituacoesPesquisa[i] : "", true});
    return p;
}

TF_OrdemCompraPesquisa::TF_OrdemCompraPesquisa(ui::Component* owner, const ContextoPesquisa& tela)
    : TF_Pesquisa5(owner)
    , DS_EspecieGado(&Q_EspecieGado)
    , tela_(tela)
{
    SetName("F_OrdemCompraPesquisa");
    SetCaption("Pesquisa Ordem de Compra");
    // A tool window opens at its own size; its pages need this much.
    SetClientWidth(520);
    SetClientHeight(250);

    PreparaConsulta(Q_Tipo_Entidade, "Q_Tipo_Entidade",
                    "SELECT (SELECT ID_TIPO_ENTIDADE FROM ZEPTA_VEN.TIPO_ENTIDADE"
                    "         WHERE CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_ASSESSOR) \"Assessor\","
                    "       (SELECT ID_TIPO_ENTIDADE FROM ZEPTA_VEN.TIPO_ENTIDADE"
                    "         WHERE CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_PECUARISTA) \"Pecuarista\""
                    "  FROM DUAL");
    PreparaConsulta(Q_Entidade, "Q_Entidade",
                    "SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME FROM ZEPTA_VEN.ENTIDADE"
                    " WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    PreparaConsulta(Q_EspecieGado, "Q_EspecieGado",
                    "SELECT ID_ESPECIE_GADO, DESCRICAO FROM ZEPTA_PEC.ESPECIE_GADO"
                    " UNION ALL SELECT 0, '<Todas>' FROM DUAL ORDER BY 1");

    const auto numero = [](TNumEdit& e) {
        e.SetDecimals(0);
        e.SetShowSeparator(false);
        e.SetTabStop(true);
    };
    const auto nome = [](ui::TLabel& l) {
        l.Font().SetStyle(ui::fsBold);
        l.Font().SetColor(ui::clNavy);
    };
    using namespace ui::table;
    using F = TF_OrdemCompraPesquisa;
    Build(*this,
          {
              {New(ToolBar1, [](ui::TToolBar& t) { t.SetShowCaptions(true); }),
               "ToolBar1",
               "",
               "",
               "",
               Line(),
               {},
               Flush(Bar())},
              {New(SpeedButton1, forms::BotaoDeBarra),
               "SpeedButton1",
               "ToolBar1",
               "&Localizar",
               "Localizar informações - Use F9",
               {},
               On(&F::SpeedButton1Click)},
              {New(PageControl1), "PageControl1", "", "", "", Fill()},
              {New(TabDetalhes), "TabDetalhes", "PageControl1", "Detalhes"},
              {Group(), "grpDetalhes", "TabDetalhes", "", "", Line()},
              {New(Label1), "Label1", "grpDetalhes", "Número OC", "", ui::table::Caption()},
              {New(NumEdit6, numero), "NumEdit6", "grpDetalhes", "", "", Editor(10)},
              {New(Label2), "Label2", "grpDetalhes", "Assessor", "", ui::table::Caption()},
              {Group(), "grpAssessor", "grpDetalhes", "", "", Editor()},
              {New(NumEdit4, numero), "NumEdit4", "grpAssessor", "", "", Beside(8), Exit(&F::NumEdit4Exit)},
              {New(SpeedButton2), "SpeedButton2", "grpAssessor", "...", "Pesquisa assessores", Beside(),
               On(&F::SpeedButton2Click)},
              {New(Label6, nome), "Label6", "grpAssessor", "", "", Beside(30)},
              {New(Label3), "Label3", "grpDetalhes", "Pecuarista OC", "", ui::table::Caption()},
              {Group(), "grpPecuarista", "grpDetalhes", "", "", Editor()},
              {New(NumEdit5, numero), "NumEdit5", "grpPecuarista", "", "", Beside(8), Exit(&F::NumEdit5Exit)},
              {New(SpeedButton3), "SpeedButton3", "grpPecuarista", "...", "Pesquisa proprietários", Beside(),
               On(&F::SpeedButton3Click)},
              {New(Label7, nome), "Label7", "grpPecuarista", "", "", Beside(30)},
              {New(Label4), "Label4", "grpDetalhes", "Pecuarista Nota", "", ui::table::Caption()},
              {Group(), "grpNota", "grpDetalhes", "", "", Editor()},
              {New(NumEdit1, numero), "NumEdit1", "grpNota", "", "", Beside(8), Exit(&F::NumEdit1Exit)},
              {New(SpeedButton4), "SpeedButton4", "grpNota", "...", "Pesquisa proprietários", Beside(),
               On(&F::SpeedButton4Click)},
              {New(Label8, nome), "Label8", "grpNota", "", "", Beside(30)},
              {New(Label5), "Label5", "grpDetalhes", "Espécie", "", ui::table::Caption()},
              {New(DBLookupComboBox1,
                   [this](ui::TDBLookupComboBox& c) {
                       c.SetListSource(&DS_EspecieGado);
                       c.SetKeyField("ID_ESPECIE_GADO");
                       c.SetListField("DESCRICAO");
                   }),
               "DBLookupComboBox1", "grpDetalhes", "", "", Editor(24)},
              {New(TabPeriodo), "TabPeriodo", "PageControl1", "Período"},
              {Group(), "grpPeriodo", "TabPeriodo", "", "", Line()},
              {New(CheckBox7), "CheckBox7", "grpPeriodo", "Selecionar Data", "", Line(), On(&F::CheckBox7Click)},
              {New(RadioGroup1,
                   [](ui::TRadioGroup& r) {
                       r.SetItems({"Ordem de Compra", "Abate", "Fechamento", "Emissão"});
                       r.SetColumns(2);
                       r.SetItemIndex(1);
                       r.SetEnabled(false);
                   }),
               "RadioGroup1", "grpPeriodo", "", "", Line(40)},
              {New(Label9), "Label9", "grpPeriodo", "Data Inicial", "", ui::table::Caption()},
              {New(WimbelDateTimeEdit1, [](ui::TDateEdit& d) { d.SetEnabled(false); }), "WimbelDateTimeEdit1",
               "grpPeriodo", "", "", Editor(12)},
              {New(Label10), "Label10", "grpPeriodo", "Data Final", "", ui::table::Caption()},
              {New(WimbelDateTimeEdit2, [](ui::TDateEdit& d) { d.SetEnabled(false); }), "WimbelDateTimeEdit2",
               "grpPeriodo", "", "", Editor(12)},
              {New(TabSituacao), "TabSituacao", "PageControl1", "Situação"},
              {Group(), "grpSituacao", "TabSituacao", "", "", Line()},
              {New(CheckBox1), "CheckBox1", "grpSituacao", "Pendentes", "", Line()},
              {New(CheckBox2), "CheckBox2", "grpSituacao", "Fechadas", "", Line()},
              {New(CheckBox3, [](ui::TCheckBox& c) { c.SetChecked(true); }), "CheckBox3", "grpSituacao", "Recebidas",
               "", Line()},
              {New(CheckBox4), "CheckBox4", "grpSituacao", "Calculadas", "", Line()},
              {New(CheckBox5), "CheckBox5", "grpSituacao", "Aprovadas", "", Line()},
              {New(CheckBox6), "CheckBox6", "grpSituacao", "Canceladas", "", Line()},
          },
          Flush());
    // F3 in a code box presses its search button.
    Build(*this,
          {Bind("NumEdit4", KeyClicks(ui::VK_F3, "SpeedButton2")),
           Bind("NumEdit5", KeyClicks(ui::VK_F3, "SpeedButton3")),
           Bind("NumEdit1", KeyClicks(ui::VK_F3, "SpeedButton4")),
           Bind("Localizar1", On(&TF_OrdemCompraPesquisa::SpeedButton1Click))});
    PageControl1->SetActivePageIndex(0);
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_OrdemCompraPesquisa::~TF_OrdemCompraPesquisa()
{
    if (F_OrdemCompraPesquisa == this)
        F_OrdemCompraPesquisa = nullptr;
}

double TF_OrdemCompraPesquisa::tipo(const char* nome)
{
    return Q_Tipo_Entidade.Active() && !Q_Tipo_Entidade.IsEmpty() ? Q_Tipo_Entidade.FieldByName(nome).AsFloat() : 0;
}

void TF_OrdemCompraPesquisa::FormShow(ui::Component*)
{
    Q_Tipo_Entidade.Close();
    Q_Tipo_Entidade.ParamByName("CODIGO_TIPO_ASSESSOR").SetAsInteger(6);
    Q_Tipo_Entidade.ParamByName("CODIGO_TIPO_PECUARISTA").SetAsInteger(5);
    Q_Tipo_Entidade.Open();
    Q_EspecieGado.Close();
    Q_EspecieGado.Open();
    const double hoje = sys::dateOf(DataHoraServidor());
    WimbelDateTimeEdit1->SetDate(hoje);
    WimbelDateTimeEdit2->SetDate(hoje);
    DBLookupComboBox1->SetKeyValue(db::Variant(0));
    for (TNumEdit* e : {NumEdit4, NumEdit5, NumEdit1})
        e->SetValue(0);
    for (ui::TLabel* l : {Label6, Label7, Label8})
        l->SetCaption("");
    assessor = proprietario = 0;
    for (auto [e, b] : {std::pair {NumEdit5, SpeedButton3}, {NumEdit1, SpeedButton4}}) {
        e->SetEnabled(true);
        e->SetColor(ui::clWindow);
        b->SetEnabled(true);
    }
}

void TF_OrdemCompraPesquisa::CheckBox7Click(ui::Component*)
{
    const bool marcado = CheckBox7->Checked();
    RadioGroup1->SetEnabled(marcado);
    WimbelDateTimeEdit1->SetEnabled(marcado);
    WimbelDateTimeEdit2->SetEnabled(marcado);
    const double data = marcado ? sys::dateOf(DataHoraServidor()) : 0;
    WimbelDateTimeEdit1->SetDate(data);
    WimbelDateTimeEdit2->SetDate(data);
}

void TF_OrdemCompraPesquisa::pesquisaEntidade(TNumEdit& edit, const char* tipoEntidade)
{
    if (edit.CanFocus())
        FocusControl(&edit);
    // The type's id is bound as a whole number.
    const db::Variant r = forms::PesquisaGlobal(
        " Select distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ "
        " from zepta_ven.entidade e, zepta_ven.relacionamento_entidade r "
        " where e.id_entidade = r.id_entidade and r.id_tipo_entidade = :TIPO",
        {{"TIPO", db::Variant(static_cast<std::int64_t>(sys::roundToInteger(tipo(tipoEntidade))))}}, 1, 2, 1,
        forms::pgWordSearch);
    if (r.isNull())
        return;
    edit.SetValue(r.asNumber());
    if (edit.OnExit)
        edit.OnExit(&edit);
}

void TF_OrdemCompraPesquisa::SpeedButton2Click(ui::Component*) { pesquisaEntidade(*NumEdit4, "Assessor"); }
void TF_OrdemCompraPesquisa::SpeedButton3Click(ui::Component*) { pesquisaEntidade(*NumEdit5, "Pecuarista"); }
void TF_OrdemCompraPesquisa::SpeedButton4Click(ui::Component*) { pesquisaEntidade(*NumEdit1, "Pecuarista"); }

bool TF_OrdemCompraPesquisa::validaEntidade(TNumEdit& edit, ui::TLabel& nome, const char* tipoEntidade,
                                            const char* mensagem, double& id)
{
    Q_Entidade.Close();
    Q_Entidade.ParamByName("CODIGO_ENTIDADE").SetAsFloat(edit.Value());
    Q_Entidade.Open();
    id = Q_Entidade.IsEmpty() ? 0 : Q_Entidade.FieldByName("ID_ENTIDADE").AsFloat();
    nome.SetCaption(Q_Entidade.IsEmpty() ? "" : Q_Entidade.FieldByName("NOME").AsString());
    db::Query r;
    PreparaConsulta(r,
                    "SELECT 1 FROM ZEPTA_VEN.RELACIONAMENTO_ENTIDADE"
                    " WHERE ID_ENTIDADE = :ID_ENTIDADE AND ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE");
    r.ParamByName("ID_ENTIDADE").SetAsFloat(id);
    r.ParamByName("ID_TIPO_ENTIDADE").SetAsFloat(tipo(tipoEntidade));
    r.Open();
    if (!Q_Entidade.IsEmpty() && !r.IsEmpty())
        return true;
    ui::MessageDlg(mensagem, ui::MsgDlgType::Information, ui::mbOK);
    edit.SetValue(0);
    nome.SetCaption("");
    id = 0;
    if (edit.CanFocus())
        FocusControl(&edit);
    return false;
}

void TF_OrdemCompraPesquisa::NumEdit4Exit(ui::Component*)
{
    if (NumEdit4->Value() == 0) {
        Label6->SetCaption("<Todos>");
        assessor = 0;
        return;
    }
    validaEntidade(*NumEdit4, *Label6, "Assessor", "O Código selecionado não é um assessor válido! ", assessor);
}

void TF_OrdemCompraPesquisa::sairPecuarista(TNumEdit& edit, ui::TLabel& nome, TNumEdit& outro,
                                            ui::TSpeedButton& outroBotao)
{
    const auto libera = [&](bool livre) {
        outro.SetEnabled(livre);
        outro.SetColor(livre ? ui::clWindow : ui::clMenu);
        outroBotao.SetEnabled(livre);
    };
    if (edit.Value() == 0) {
        nome.SetCaption("<Todos>");
        libera(true);
        return;
    }
    libera(false);
    if (!validaEntidade(edit, nome, "Pecuarista", "O Código selecionado não é um pecuarista válido! ", proprietario))
        libera(true);
}

void TF_OrdemCompraPesquisa::NumEdit5Exit(ui::Component*)
{
    sairPecuarista(*NumEdit5, *Label7, *NumEdit1, *SpeedButton4);
}
void TF_OrdemCompraPesquisa::NumEdit1Exit(ui::Component*)
{
    sairPecuarista(*NumEdit1, *Label8, *NumEdit5, *SpeedButton3);
}

void TF_OrdemCompraPesquisa::SpeedButton1Click(ui::Component*)
{
    CriteriosPesquisa c;
    c.Assessor = NumEdit4->Value() != 0 ? assessor : 0;
    if (NumEdit5->Value() != 0)
        c.Proprietario = proprietario;
    if (NumEdit1->Value() != 0) {
        c.Proprietario = proprietario;
        c.ProprietarioNota = true;
    }
    c.Especie = DBLookupComboBox1->Text().empty() ? 0 : DBLookupComboBox1->KeyValue().asNumber();
    c.Ordem = NumEdit6->Value();
    c.ComData = CheckBox7->Checked();
    c.TipoData = RadioGroup1->ItemIndex();
    c.Inicio = WimbelDateTimeEdit1->Date();
    c.Fim = WimbelDateTimeEdit2->Date();
    c.Hoje = sys::dateOf(DataHoraServidor());
    ui::TCheckBox* caixas[6] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int i = 0; i < 6; ++i)
        c.Situacoes[i] = caixas[i]->Checked();

    db::Query& m = tela_.MainTable;
    m.Close();
    m.Prepare();
    m.ParamByName("EMPRESA").SetAsFloat(tela_.EmpresaSelecionada());
    m.ParamByName("ID_LINHA_PRODUCAO").SetAsFloat(tela_.LinhaSelecionada());
    for (const ParametroPesquisa& p : ParametrosPesquisa(c)) {
        if (p.EhTexto)
            m.ParamByName(p.Nome).SetAsString(p.Texto);
        else if (p.Nome.rfind("DATA_", 0) == 0)
            m.ParamByName(p.Nome).SetAsDateTime(p.Numero);
        else
            m.ParamByName(p.Nome).SetAsFloat(p.Numero);
    }
    m.Open();
}

} // namespace zepta::purchase_orders
