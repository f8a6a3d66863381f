#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

const char* const kTodas = "< Todas > ";

// The company rows matching the filters (0 matches all) not yet linked to the order.
const char* const kConsulta =
    "select /*PRG# 8968*/ d.id_tabela_desconto, d.percentual_desconto"
    "  from zepta_pec.tabela_desconto d, zepta_pec.classificacao_pesagem c"
    " where c.id_classificacao_pesagem = d.id_classificacao_pesagem"
    "   and d.codigo_empresa = :codigo_empresa"
    "   and (:id_especie_gado = 0 or c.id_especie_gado = :id_especie_gado)"
    "   and (:id_classificacao_pesagem = 0 or d.id_classificacao_pesagem = :id_classificacao_pesagem)"
    "   and (:id_tipificacao_gado = 0 or d.id_tipificacao_gado = :id_tipificacao_gado)"
    "   and (:id_qualidade_carcaca = 0 or d.id_qualidade_carcaca = :id_qualidade_carcaca)"
    "   and not exists (select 1 from zepta_pec.ordem_compra_tabela_desconto o"
    "                    where o.id_ordem_compra_gado = :id_ordem_compra_gado"
    "                      and o.id_tabela_desconto = d.id_tabela_desconto)"
    " order by d.codigo_empresa, c.id_especie_gado, d.id_classificacao_pesagem, d.id_tipificacao_gado,"
    "          d.id_qualidade_carcaca";

} // namespace

void VinculaTabelaDesconto(double idOrdem, const db::Variant& idTabelaDesconto, const db::Variant& percentual)
{
    db::OwnTransaction transacao(BaseDados());
    db::Query insere;
    PreparaConsulta(insere,
                    "insert into zepta_pec.ordem_compra_tabela_desconto (id_oc_tabela_desconto, id_tabela_desconto,"
                    " id_ordem_compra_gado, percentual_desconto, data_criacao, usuario_criacao)"
                    " values (zepta_pec.sq_ordem_compra_tabela_descont.nextval, :id_tabela_desconto,"
                    " :id_ordem_compra_gado, :percentual_desconto, sysdate, user)");
    insere.ParamByName("ID_TABELA_DESCONTO").SetValue(idTabelaDesconto);
    insere.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(idOrdem);
    insere.ParamByName("PERCENTUAL_DESCONTO").SetValue(percentual);
    insere.ExecSQL();
    transacao.commit();
}

TF_OrdemCompraDetalheInsereTabelaDesconto::TF_OrdemCompraDetalheInsereTabelaDesconto(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_OrdemCompraDetalheInsereTabelaDesconto");
    SetCaption("Ordem Compra Inserir Tabela Desconto");
    PreparaConsulta(Q_Empresa, "Q_Empresa",
                    "select lpad(to_char(e.codigo_empresa), 2, '0') || ' - ' || e.razao_social descricao"
                    "  from zepta_fis.empresa e where e.codigo_empresa = :empresa");
    PreparaConsulta(Q_Consulta, "Q_Consulta", kConsulta);

    const auto filtro = [](TNumEdit& e) {
        e.SetDecimals(0);
        e.SetShowSeparator(false);
        e.SetTabStop(true);
    };
    const auto descricao = [](ui::TLabel& l) {
        l.Font().SetStyle(ui::fsBold);
        l.SetCaption(kTodas);
    };
    using namespace ui::table;
    using F = TF_OrdemCompraDetalheInsereTabelaDesconto;
    Build(
        *this,
        {
            {New(btnConfirma, forms::BotaoDeBarra),
             "btnConfirma",
             "ToolBar1",
             "&Confirma",
             "Vincular as linhas da tabela de descontos à ordem",
             {},
             On(&F::btnConfirmaClick)},
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
            {New(lblEmpresa), "lblEmpresa", "Corpo", "Empresa", "", ui::table::Caption()},
            {New(txtEmpresa, [](ui::TLabel& l) { l.Font().SetStyle(ui::fsBold); }), "txtEmpresa", "Corpo", "", "",
             Editor(40)},
            {New(lblEspecie), "lblEspecie", "Corpo", "Espécie", "", ui::table::Caption()},
            {Group(), "grpEspecie", "Corpo", "", "", Editor()},
            {New(nedtEspecie, filtro), "nedtEspecie", "grpEspecie", "", "", Beside(8), Exit(&F::nedtEspecieExit)},
            {New(btnEspecie, forms::BotaoLupa), "btnEspecie", "grpEspecie", "", "Pesquisa Espécies", Beside(),
             On(&F::btnEspecieClick)},
            {New(txtEspecie, descricao), "txtEspecie", "grpEspecie", "", "", Beside(30)},
            {New(lblClassificacao), "lblClassificacao", "Corpo", "Classificação", "", ui::table::Caption()},
            {Group(), "grpClassificacao", "Corpo", "", "", Editor()},
            {New(nedtClassificacao, filtro), "nedtClassificacao", "grpClassificacao", "", "", Beside(8),
             Exit(&F::nedtClassificacaoExit)},
            {New(btnClassificacao, forms::BotaoLupa), "btnClassificacao", "grpClassificacao", "",
             "Pesquisa Classificações", Beside(), On(&F::btnClassificacaoClick)},
            {New(txtClassificacao, descricao), "txtClassificacao", "grpClassificacao", "", "", Beside(30)},
            {New(lblTipificacao), "lblTipificacao", "Corpo", "Tipificação", "", ui::table::Caption()},
            {Group(), "grpTipificacao", "Corpo", "", "", Editor()},
            {New(nedtTipificacao, filtro), "nedtTipificacao", "grpTipificacao", "", "", Beside(8),
             Exit(&F::nedtTipificacaoExit)},
            {New(btnTipificacao, forms::BotaoLupa), "btnTipificacao", "grpTipificacao", "", "Pesquisa Tipificações",
             Beside(), On(&F::btnTipificacaoClick)},
            {New(txtTipificacao, descricao), "txtTipificacao", "grpTipificacao", "", "", Beside(30)},
            {New(lblQualidade), "lblQualidade", "Corpo", "Qualidade", "", ui::table::Caption()},
            {Group(), "grpQualidade", "Corpo", "", "", Editor()},
            {New(nedtQualidade, filtro), "nedtQualidade", "grpQualidade", "", "", Beside(8),
             Exit(&F::nedtQualidadeExit)},
            {New(btnQualidade, forms::BotaoLupa), "btnQualidade", "grpQualidade", "", "Pesquisa Qualidades", Beside(),
             On(&F::btnQualidadeClick)},
            {New(txtQualidade, descricao), "txtQualidade", "grpQualidade", "", "", Beside(30)},
            {New(barraDeProgresso, [](ui::TProgressBar& b) { b.SetMax(100); }), "barraDeProgresso", "", "", "", Line()},
            // F3 in a filter presses its search button.
            Bind("nedtEspecie", KeyClicks(ui::VK_F3, "btnEspecie")),
            Bind("nedtClassificacao", KeyClicks(ui::VK_F3, "btnClassificacao")),
            Bind("nedtTipificacao", KeyClicks(ui::VK_F3, "btnTipificacao")),
            Bind("nedtQualidade", KeyClicks(ui::VK_F3, "btnQualidade")),
        },
        Flush());
}

TF_OrdemCompraDetalheInsereTabelaDesconto::~TF_OrdemCompraDetalheInsereTabelaDesconto() = default;

void TF_OrdemCompraDetalheInsereTabelaDesconto::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    FocaSePuder(nedtEspecie);
    Q_Empresa.Close();
    Q_Empresa.ParamByName("EMPRESA").SetValue(Empresa);
    Q_Empresa.Open();
    txtEmpresa->SetCaption(Q_Empresa.IsEmpty() ? "" : Q_Empresa.FieldByName("DESCRICAO").AsString());
    barraDeProgresso->SetPosition(0);
}

TF_OrdemCompraDetalheInsereTabelaDesconto::Filtro TF_OrdemCompraDetalheInsereTabelaDesconto::filtro(int i) const
{
    switch (i) {
    case 0:
        return {nedtEspecie, txtEspecie, "ZEPTA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO"};
    case 1:
        return {nedtClassificacao, txtClassificacao, "ZEPTA_PEC.CLASSIFICACAO_PESAGEM", "ID_CLASSIFICACAO_PESAGEM"};
    case 2:
        return {nedtTipificacao, txtTipificacao, "ZEPTA_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO"};
    default:
        return {nedtQualidade, txtQualidade, "ZEPTA_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA"};
    }
}

bool TF_OrdemCompraDetalheInsereTabelaDesconto::mostraDescricao(const Filtro& f)
{
    if (f.filtro->Value() <= 0) {
        f.descricao->SetCaption(kTodas);
        return true;
    }
    const db::Variant achada = BuscaCampo(f.tabela, "DESCRICAO", f.chave, db::Variant(f.filtro->Value()));
    f.descricao->SetCaption(achada.isNull() ? "" : achada.asText());
    return !achada.isNull();
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::saiDoFiltro(int i)
{
    if (!mostraDescricao(filtro(i)))
        sys::Abort(); // the exit is refused: the focus stays in the filter
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtEspecieExit(ui::Component*) { saiDoFiltro(0); }
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtClassificacaoExit(ui::Component*) { saiDoFiltro(1); }
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtTipificacaoExit(ui::Component*) { saiDoFiltro(2); }
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtQualidadeExit(ui::Component*) { saiDoFiltro(3); }

void TF_OrdemCompraDetalheInsereTabelaDesconto::pesquisa(TNumEdit& filtro, const std::string& sql,
                                                         const ParametrosSQL& valores)
{
    FocaSePuder(&filtro);
    const db::Variant r = forms::PesquisaGlobal(sql, valores, 1, 2, 1, forms::pgWordSearch, "\"Descrição\"");
    if (r.isNull())
        return;
    filtro.SetValue(r.asNumber());
    if (filtro.OnExit)
        filtro.OnExit(&filtro);
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnEspecieClick(ui::Component*)
{
    pesquisa(*nedtEspecie, "select id_especie_gado \"Código\", descricao \"Descrição\" from zepta_pec.especie_gado");
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnClassificacaoClick(ui::Component*)
{
    if (sys::trim(nedtEspecie->Text()).empty()) {
        ui::MessageDlg("É necessário informar a Espécie Gado!", ui::MsgDlgType::Warning, ui::mbOK);
        FocaSePuder(nedtEspecie);
        return;
    }
    // The company and the species are bound as whole numbers.
    std::string sql = "select id_classificacao_pesagem \"Código\", descricao \"Descrição\","
                      " peso_inicial \"Peso Inicial\", peso_final \"Peso Final\""
                      " from zepta_pec.classificacao_pesagem where codigo_empresa = :EMPRESA";
    ParametrosSQL valores {{"EMPRESA", CodigoInteiro(Empresa)}};
    if (nedtEspecie->Value() > 0) {
        sql += " and id_especie_gado = :ESPECIE";
        valores["ESPECIE"] = CodigoInteiro(db::Variant(nedtEspecie->Value()));
    }
    pesquisa(*nedtClassificacao, sql, valores);
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnTipificacaoClick(ui::Component*)
{
    pesquisa(*nedtTipificacao,
             "select id_tipificacao_gado \"Código\", descricao \"Descrição\" from zepta_pec.tipificacao_gado");
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnQualidadeClick(ui::Component*)
{
    pesquisa(*nedtQualidade,
             "select id_qualidade_carcaca \"Código\", descricao \"Descrição\" from zepta_pec.qualidade_carcaca");
}

namespace {

const char* const kSemRegistros = "Não existem registros a serem gerado(s).";

} // namespace

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnConfirmaClick(ui::Component*)
{
    // The toolbar button takes no focus, so no exit has checked the filter being typed: a code
    // that matches nothing has nothing to link, says so and goes back to its filter.
    for (int i = 0; i < 4; ++i)
        if (const Filtro f = filtro(i); !mostraDescricao(f)) {
            ui::MessageDlg(kSemRegistros, ui::MsgDlgType::Warning, ui::mbOK);
            FocaSePuder(f.filtro);
            return;
        }
    const auto filtro = [](const TNumEdit& e) { return db::Variant(double(sys::roundToInteger(e.Value()))); };
    db::Query& q = Q_Consulta;
    q.Close();
    q.ParamByName("CODIGO_EMPRESA").SetValue(Empresa);
    q.ParamByName("ID_ESPECIE_GADO").SetValue(filtro(*nedtEspecie));
    q.ParamByName("ID_CLASSIFICACAO_PESAGEM").SetValue(filtro(*nedtClassificacao));
    q.ParamByName("ID_TIPIFICACAO_GADO").SetValue(filtro(*nedtTipificacao));
    q.ParamByName("ID_QUALIDADE_CARCACA").SetValue(filtro(*nedtQualidade));
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdemCompraGado);
    q.Open();
    const int total = q.RecordCount();
    if (total == 0) {
        ui::MessageDlg(kSemRegistros, ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    if (ui::MessageDlg("Existem " + std::to_string(total) + " registro(s) a ser(em) gerados. Deseja continuar?",
                       ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    barraDeProgresso->SetMin(0);
    barraDeProgresso->SetMax(total);
    barraDeProgresso->SetPosition(0);
    int feitos = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        VinculaTabelaDesconto(IdOrdemCompraGado, q.FieldByName("ID_TABELA_DESCONTO").Value(),
                              q.FieldByName("PERCENTUAL_DESCONTO").Value());
        barraDeProgresso->SetPosition(++feitos);
    }
    Close();
}

} // namespace zepta::purchase_orders
