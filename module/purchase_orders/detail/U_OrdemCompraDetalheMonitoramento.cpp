// The order detail's socio-environmental monitoring: the TAC panel and the monitoring tab, the
// request buttons (a new request through the priority dialog, or the refresh of the pending
// request of a property), the consult button, and the closing check on the TAC number.
#include "module/purchase_orders/detail/U_OrdemCompraDetalheMonitoramento.h"

#include <algorithm>

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/integrations/U_NicePlanetAPI.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using integrations::TMonitoramento;
using integrations::tNicePlanetAPI;

bool SolicitacaoPendente(const std::optional<UltimaSolicitacao>& ultima)
{
    return ultima && !ultima->TemMonitoramento && (ultima->Situacao == "0" || ultima->Situacao == "1");
}

bool AtualizaSolicitacaoExistente(bool novaSolicitacao, const std::optional<UltimaSolicitacao>& ultima)
{
    return !novaSolicitacao && SolicitacaoPendente(ultima);
}

std::optional<Recusa> RecusaSemCar(bool temCar)
{
    if (!temCar)
        return Recusa {"É Necessário informar o número do car, verifique o cadastro da propriedade rural!"};
    return std::nullopt;
}

std::optional<Recusa> RecusaNovaSolicitacao(const EntradaNovaSolicitacao& e)
{
    if (auto r = RecusaSemCar(e.TemCar))
        return r;
    if (SolicitacaoPendente(e.Ultima))
        return Recusa {"Operação não permitida! Já existe uma Solicitação Pendente"};
    return std::nullopt;
}

std::string LegendaBotaoMonitoramento(const std::optional<UltimaSolicitacao>& ultima)
{
    return SolicitacaoPendente(ultima) ? "Consultar Monitoramento" : "Solicitar Monitoramento";
}

namespace {

// The IN-list key of the properties whose requests without an order are listed with the order's.
constexpr int kChavePropriedadesOrdem = 25;

// The descriptions of the request's and of the monitoring's codes, as the grids show them.
constexpr const char* kDescricoes =
    "       decode(m.situacao_solicitacao, '0', 'Em Aberto', '1', 'Em Análise', '2', 'Respondida',"
    " '3', 'Dados Insuficientes') descricao_solicitacao,"
    "       decode(m.situacao_monitoramento, '0', 'Em Aberto', '1', 'Liberado', '2', 'Alerta',"
    " '3', 'Bloqueado') descricao_monitoramento,";

const char* const kColunas =
    "       m.id_ordem_compra_monitoramento, m.id_ordem_compra_gado, m.id_propriedade_rural, m.id_solicitacao,"
    " m.data_solicitacao, m.usuario_solicitacao, m.situacao_solicitacao, m.data_conclusao, m.mensagem,"
    " m.id_monitoramento, m.situacao_monitoramento, m.bioma, m.latitude, m.longitude, m.coordenadas_alteradas,"
    " m.parecer, m.tipo_monitoramento, m.data_monitoramento, m.anotacoes, m.status, m.latitude_decimal,"
    " m.longitude_decimal, m.id_smba, m.comercializacao, m.data_cadastro_partida, m.usuario_alteracao_pertida,"
    " m.blockchainhash, m.analise_cartografica_compl, m.analise_cartografica_parecer, m.link_pdf_resultado";

const char* const kOrdemCompraMonitoramento[] = {
    "select /*PRG# 3362*/",
    kDescricoes,
    kColunas,
    "       , p.descricao propriedade_rural, e.nome pecuarista,",
    "       decode(m.id_propriedade_rural, :id_propriedade_principal, 1, 0) propriedade_principal,",
    "       decode(m.id_propriedade_rural, :id_propriedade_recebimento, 1, 0) propriedade_recebimento",
    "  from zepta_pec.ordem_compra_monitoramento m, zepta_pec.propriedade_rural p, zepta_ven.entidade e",
    " where p.id_propriedade_rural(+) = m.id_propriedade_rural",
    "   and e.id_entidade(+) = p.id_entidade",
    "   and (m.id_ordem_compra_gado = :id_ordem_compra_gado",
    "        or (m.id_ordem_compra_gado is null",
    "            and m.id_propriedade_rural in (select numero from zepta.clausula_in where chave = 25)))",
    " order by m.id_ordem_compra_monitoramento desc",
};

const char* const kMonitoramento[] = {
    "select /*PRG# 3362*/",
    kDescricoes,
    kColunas,
    "  from zepta_pec.ordem_compra_monitoramento m",
    " where m.id_monitoramento = :id_monitoramento",
    " order by m.id_ordem_compra_monitoramento desc",
};

// The result columns of the monitoring table and the record's field that fills each.
struct ColunaResultado {
    const char* coluna;
    std::string TMonitoramento::*texto;
    std::optional<sys::DateTime> TMonitoramento::*data;
};
const ColunaResultado kResultado[] = {
    {"BIOMA", &TMonitoramento::bioma, nullptr},
    {"LATITUDE", &TMonitoramento::latitude, nullptr},
    {"LONGITUDE", &TMonitoramento::longitude, nullptr},
    {"COORDENADAS_ALTERADAS", &TMonitoramento::coordenadas_alteradas, nullptr},
    {"PARECER", &TMonitoramento::parecer, nullptr},
    {"TIPO_MONITORAMENTO", &TMonitoramento::tipo_monitoramento, nullptr},
    {"DATA_MONITORAMENTO", nullptr, &TMonitoramento::data_monitoramento},
    {"ANOTACOES", &TMonitoramento::anotacoes, nullptr},
    {"STATUS", &TMonitoramento::status, nullptr},
    {"LATITUDE_DECIMAL", &TMonitoramento::latitudeDecimal, nullptr},
    {"LONGITUDE_DECIMAL", &TMonitoramento::longitudeDecimal, nullptr},
    {"ID_SMBA", &TMonitoramento::id_smba, nullptr},
    {"COMERCIALIZACAO", &TMonitoramento::nao_teve_comercializacao, nullptr},
    {"DATA_CADASTRO_PARTIDA", nullptr, &TMonitoramento::data_cadastro_partida},
    {"USUARIO_ALTERACAO_PERTIDA", &TMonitoramento::user_alteracao_partida, nullptr},
    {"BLOCKCHAINHASH", &TMonitoramento::blockChainHash, nullptr},
    {"ANALISE_CARTOGRAFICA_COMPL", &TMonitoramento::analise_cartografica_complemento, nullptr},
    {"ANALISE_CARTOGRAFICA_PARECER", &TMonitoramento::analise_cartografica_parecer, nullptr},
    {"LINK_PDF_RESULTADO", &TMonitoramento::pdf, nullptr},
};

db::Value texto(const std::string& s) { return s.empty() ? db::Value() : db::Value(s); }
db::Value data(const std::optional<sys::DateTime>& d) { return d ? db::Value::date(*d) : db::Value(); }

// The binds of the result columns, named after them.
void bindResultado(db::Query& q, const TMonitoramento& r)
{
    for (const ColunaResultado& c : kResultado)
        q.ParamByName(c.coluna).SetValue(c.texto ? texto(r.*(c.texto)) : data(r.*(c.data)));
}

// "BIOMA = :BIOMA, ..." or "BIOMA, ..." / ":BIOMA, ..." over the result columns.
std::string colunasResultado(bool atribui, const char* prefixo = "")
{
    std::string s;
    for (const ColunaResultado& c : kResultado) {
        s += ", ";
        if (atribui)
            s += std::string(c.coluna) + " = ";
        s += prefixo;
        s += c.coluna;
    }
    return s;
}

// The refreshed state of a request row written at once; with the answer, its monitoring too (and
// the result columns when comResultado).
void gravaSolicitacao(const db::Variant& linha, double ordem, const TMonitoramento& r, bool comResultado)
{
    const bool respondida = r.status_solicitacao == "2";
    std::string sql = "UPDATE ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO SET SITUACAO_SOLICITACAO = :SITUACAO_SOLICITACAO,"
                      " ID_SOLICITACAO = :ID_SOLICITACAO, MENSAGEM = :MENSAGEM,"
                      " ID_ORDEM_COMPRA_GADO = NVL(ID_ORDEM_COMPRA_GADO, :ORDEM)";
    if (respondida) {
        sql += ", DATA_CONCLUSAO = :DATA_CONCLUSAO, ID_MONITORAMENTO = :ID_MONITORAMENTO,"
               " SITUACAO_MONITORAMENTO = :SITUACAO_MONITORAMENTO";
        if (comResultado)
            sql += colunasResultado(true, ":");
    }
    sql += " WHERE ID_ORDEM_COMPRA_MONITORAMENTO = :ID";
    db::Query q;
    PreparaConsulta(q, sql);
    q.ParamByName("SITUACAO_SOLICITACAO").SetValue(texto(r.status_solicitacao));
    q.ParamByName("ID_SOLICITACAO").SetValue(texto(r.idSolicitacao));
    q.ParamByName("MENSAGEM").SetValue(texto(r.smessage));
    q.ParamByName("ORDEM").SetAsFloat(ordem);
    if (respondida) {
        q.ParamByName("DATA_CONCLUSAO").SetValue(data(r.data_conclusao));
        q.ParamByName("ID_MONITORAMENTO").SetValue(texto(r.monitoramento));
        q.ParamByName("SITUACAO_MONITORAMENTO").SetValue(texto(r.status_monitoramento));
        if (comResultado)
            bindResultado(q, r);
    }
    q.ParamByName("ID").SetValue(linha);
    q.ExecSQL();
}

// A new request row, written at once.
void insereSolicitacao(double ordem, const db::Variant& propriedade, const TMonitoramento& r)
{
    db::Query q;
    PreparaConsulta(q,
                    "INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                    " ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO,"
                    " USUARIO_SOLICITACAO, SITUACAO_SOLICITACAO, MENSAGEM" +
                        colunasResultado(false) +
                        ") VALUES (:ID, :ORDEM, :PROPRIEDADE, :ID_SOLICITACAO, :DATA_SOLICITACAO, :USUARIO,"
                        " :SITUACAO_SOLICITACAO, :MENSAGEM" +
                        colunasResultado(false, ":") + ")");
    q.ParamByName("ID").SetAsFloat(ProximoSequencial("zepta_pec.sq_ordem_compra_monitoramento"));
    q.ParamByName("ORDEM").SetAsFloat(ordem);
    q.ParamByName("PROPRIEDADE").SetValue(propriedade);
    q.ParamByName("ID_SOLICITACAO").SetValue(texto(r.idSolicitacao));
    q.ParamByName("DATA_SOLICITACAO").SetValue(db::Value::date(DataHoraServidor()));
    q.ParamByName("USUARIO").SetAsString(UsuarioBanco());
    q.ParamByName("SITUACAO_SOLICITACAO").SetValue(texto(r.status_solicitacao));
    q.ParamByName("MENSAGEM").SetValue(texto(r.smessage));
    bindResultado(q, r);
    q.ExecSQL();
}

bool propriedadeDefinida(const db::Variant& v) { return !v.isNull() && v.asNumber() != 0; }

bool temCar(const db::Variant& propriedade)
{
    const db::Variant car =
        BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "NUMERO_CAR", "ID_PROPRIEDADE_RURAL", propriedade);
    return !car.isNull() && !sys::trim(car.asText()).empty();
}

std::string textoDe(const db::Variant& v)
{
    if (v.isNull())
        return {};
    if (v.kind() == db::Value::Kind::Text)
        return v.asText();
    return sys::floatToStr(v.asNumber());
}

} // namespace

using Monitoramento = OrdemCompraDetalheMonitoramento;

void Monitoramento::criaDialogo(ui::Component* dono)
{
    dialogoPrioridade = ui::TForm::Create<integrations::TF_OrdemCompraDetalhePrioridadeMonitoramento>(dono);
    integrations::F_OrdemCompraDetalhePrioridadeMonitoramento = dialogoPrioridade;
}

void Monitoramento::liberaDialogo()
{
    if (dialogoPrioridade != nullptr) {
        dialogoPrioridade->Free();
        dialogoPrioridade = nullptr;
    }
}

Monitoramento::OrdemCompraDetalheMonitoramento(ContextoAbaMonitoramento contexto)
    : contexto_(std::move(contexto))
{
}

void Monitoramento::ligaMonitoramento()
{
    PreparaConsulta(Q_OrdemCompraMonitoramento, "Q_OrdemCompraMonitoramento", kOrdemCompraMonitoramento);
    DS_OrdemCompraMonitoramento.SetDataSet(&Q_OrdemCompraMonitoramento);
    PreparaConsulta(Q_Monitoramento, "Q_Monitoramento", kMonitoramento);
    DS_Monitoramento.SetDataSet(&Q_Monitoramento);
    // The current request's monitoring follows the list.
    Q_OrdemCompraMonitoramento.AfterScroll = [this](db::DataSet& d) {
        Q_Monitoramento.Close();
        Q_Monitoramento.ParamByName("ID_MONITORAMENTO").SetValue(d.FieldByName("ID_MONITORAMENTO").Value());
        Q_Monitoramento.Open();
    };
    c_.grdSolicitacao->SetDataSource(&DS_OrdemCompraMonitoramento);
    c_.grdMonitoramento->SetDataSource(&DS_Monitoramento);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // A message or an opinion starts wider; the grid widens each column to its title and texts.
    const auto largura = [](ui::TColumn& c) {
        const std::string f = c.FieldName;
        c.Width = f == "MENSAGEM" || f == "PARECER" ? 260 : 90;
    };
    for (const Coluna& c : {Coluna {"ID_SOLICITACAO", "ID"},
                            {"DATA_SOLICITACAO", "Data"},
                            {"USUARIO_SOLICITACAO", "Usuário"},
                            {"DESCRICAO_SOLICITACAO", "Situação"},
                            {"PECUARISTA", "Pecuarista"},
                            {"PROPRIEDADE_RURAL", "Propriedade Rural"},
                            {"MENSAGEM", "Mensagem"}})
        largura(c_.grdSolicitacao->AddColumn(c.campo, c.titulo));
    for (const Coluna& c : {Coluna {"ID_MONITORAMENTO", "ID"},
                            {"DATA_CONCLUSAO", "Data"},
                            {"DESCRICAO_MONITORAMENTO", "Situação"},
                            {"MENSAGEM", "Mensagem"},
                            {"BIOMA", "Bioma"},
                            {"LATITUDE", "Latitude"},
                            {"LONGITUDE", "Longitude"},
                            {"COORDENADAS_ALTERADAS", "Coordenadas Alteradas"},
                            {"PARECER", "Parecer"},
                            {"TIPO_MONITORAMENTO", "Tipo"},
                            {"DATA_MONITORAMENTO", "Data"},
                            {"ANOTACOES", "Anotações"},
                            {"STATUS", "Status"},
                            {"LATITUDE_DECIMAL", "Latitude Decimal"},
                            {"LONGITUDE_DECIMAL", "Longitude Decimal"},
                            {"ID_SMBA", "ID SMBA"},
                            {"COMERCIALIZACAO", "Comercialização"},
                            {"DATA_CADASTRO_PARTIDA", "Data Partida"},
                            {"USUARIO_ALTERACAO_PERTIDA", "Usuário Partida"},
                            {"BLOCKCHAINHASH", "Código Hash"},
                            {"ANALISE_CARTOGRAFICA_COMPL", "Analise Cartográfica Complementar"},
                            {"ANALISE_CARTOGRAFICA_PARECER", "Analise Cartográfica Receber"},
                            {"LINK_PDF_RESULTADO", "Arquivo Retorno NicePlanet"}})
        largura(c_.grdMonitoramento->AddColumn(c.campo, c.titulo));
}

ui::table::Table Monitoramento::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        // The requests over the monitoring of the current one.
        {New(c_.gbSolicitacao), "gbSolicitacao", "tabMonitoramento", "Solicitação", "", Fill()},
        {Group(), "grpBotoesMonitoramento", "gbSolicitacao", "", "", Line()},
        {New(c_.bNovaSolicitacao, BotaoDeLista), "bNovaSolicitacao", "grpBotoesMonitoramento", "Nova Solicitação",
         "Inserir Solicitação de Monitoramento", Beside(), On(*this, &Monitoramento::bNovaSolicitacaoClick)},
        {New(c_.btnAtualizaSolicitacao, BotaoDeLista), "btnAtualizaSolicitacao", "grpBotoesMonitoramento", "Consultar",
         "Consultar Solicitação de Monitoramento", Beside(), On(*this, &Monitoramento::btnAtualizaSolicitacaoClick)},
        {Spring(), "", "grpBotoesMonitoramento", "", "", Beside()},
        {New(c_.grdSolicitacao, SomenteLeitura), "grdSolicitacao", "gbSolicitacao", "", "", Fill(4, 80)},
        {New(c_.gbMonitoramento), "gbMonitoramento", "tabMonitoramento", "Monitoramento", "", Fill()},
        {New(c_.grdMonitoramento, SomenteLeitura), "grdMonitoramento", "gbMonitoramento", "", "", Fill(4, 80)},
    };
}

namespace {

bool integracaoLigada(db::Query& compra) { return parametro(compra, "UTILIZA_INTEGRACAO_NICEPLANET", 1); }

// Key 25: the order's main property and, when set, its receipt property.
void preencheChavePropriedadesOrdem(db::DataSet& m)
{
    LimpaClausulaIn(kChavePropriedadesOrdem);
    const db::Variant principal = m.FieldByName("ID_PROPRIEDADE_RURAL").Value();
    const db::Variant receb = m.FieldByName("ID_PROPRIEDADE_RURAL_RECEB").Value();
    if (propriedadeDefinida(principal))
        InsereClausulaIn(kChavePropriedadesOrdem, db::Value(principal.asNumber()));
    if (propriedadeDefinida(receb))
        InsereClausulaIn(kChavePropriedadesOrdem, db::Value(receb.asNumber()));
}

// The newest request of a property in the list (newest first), made current; nullopt when none.
std::optional<UltimaSolicitacao> ultimaDaPropriedade(db::Query& lista, const db::Variant& propriedade)
{
    if (!lista.Active() || lista.IsEmpty() || !propriedadeDefinida(propriedade))
        return std::nullopt;
    if (!lista.Locate("ID_PROPRIEDADE_RURAL", propriedade))
        return std::nullopt;
    return UltimaSolicitacao {lista.FieldByName("SITUACAO_SOLICITACAO").AsString(),
                              !lista.FieldByName("ID_MONITORAMENTO").IsNull()};
}

} // namespace

void Monitoramento::AtivaMonitoramento()
{
    db::Query& m = contexto_.Ordem();
    const bool ligada = integracaoLigada(contexto_.ParametroCompra);
    contexto_.MostraMonitoramento(ligada, m.FieldByName("Situação").AsString() == kPendente);
    if (!ligada)
        return;
    preencheChavePropriedadesOrdem(m);
    auto& lista = Q_OrdemCompraMonitoramento;
    lista.Close();
    lista.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
    lista.ParamByName("ID_PROPRIEDADE_PRINCIPAL").SetValue(m.FieldByName("ID_PROPRIEDADE_RURAL").Value());
    lista.ParamByName("ID_PROPRIEDADE_RECEBIMENTO").SetValue(m.FieldByName("ID_PROPRIEDADE_RURAL_RECEB").Value());
    lista.Open();
}

void Monitoramento::AtualizaBotoesMonitoramento()
{
    auto& lista = Q_OrdemCompraMonitoramento;
    if (!lista.Active())
        return;
    db::DataSet& m = contexto_.Ordem();
    const db::Variant atual =
        lista.IsEmpty() ? db::Variant() : lista.FieldByName("ID_ORDEM_COMPRA_MONITORAMENTO").Value();
    const std::string propriedade =
        LegendaBotaoMonitoramento(ultimaDaPropriedade(lista, m.FieldByName("ID_PROPRIEDADE_RURAL").Value()));
    contexto_.LegendasSolicitacao(
        propriedade,
        LegendaBotaoMonitoramento(ultimaDaPropriedade(lista, m.FieldByName("ID_PROPRIEDADE_RURAL_RECEB").Value())));
    if (!atual.isNull())
        lista.Locate("ID_ORDEM_COMPRA_MONITORAMENTO", atual);
}

void Monitoramento::bNovaSolicitacaoClick(ui::Component*) { Solicita(OrigemSolicitacao::Nova); }

void Monitoramento::Solicita(OrigemSolicitacao origem)
{
    db::Query& m = contexto_.Ordem();
    auto& lista = Q_OrdemCompraMonitoramento;
    auto& compra = contexto_.ParametroCompra;
    const bool nova = origem == OrigemSolicitacao::Nova;
    const bool receb = origem == OrigemSolicitacao::Recebimento;
    if (m.InEditMode()) { // the order's pending changes are stored first
        contexto_.Grava();
        m.Edit();
    }
    const db::Variant principal = m.FieldByName("ID_PROPRIEDADE_RURAL").Value();
    const db::Variant recebimento = m.FieldByName("ID_PROPRIEDADE_RURAL_RECEB").Value();
    if (receb && !propriedadeDefinida(recebimento))
        Recusar("É necessário informar a propriedade rural de recebimento!");
    // However the click ends, the list is reread and the captions follow it.
    struct Reabre {
        Monitoramento& d;
        ~Reabre()
        {
            d.AtivaMonitoramento();
            d.AtualizaBotoesMonitoramento();
        }
    } reabre {*this};
    AtivaMonitoramento();
    tNicePlanetAPI api(BaseDados());

    LimpaClausulaIn(integrations::kChavePropriedadesMonitoramento); // the properties the request covers
    if (!receb && propriedadeDefinida(principal))
        InsereClausulaIn(integrations::kChavePropriedadesMonitoramento, db::Value(principal.asNumber()));
    if ((nova || receb) && propriedadeDefinida(recebimento))
        InsereClausulaIn(integrations::kChavePropriedadesMonitoramento, db::Value(recebimento.asNumber()));
    const db::Variant lembrada = receb ? recebimento : principal;

    const std::string unidade = compra.IsEmpty() ? "" : compra.FieldByName("NICEPLANET_CODIGO_UNIDADE").AsString();
    const std::string ordem = sys::floatToStr(contexto_.IdOrdem());
    const int prioridade = m.FieldByName("PRIORIDADE_SOLICITACAO").AsInteger();

    const auto carDe = [](const db::Variant& propriedade) {
        return BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "NUMERO_CAR", "ID_PROPRIEDADE_RURAL", propriedade).asText();
    };

    // the property's last request is brought up to date, its row made current
    if (AtualizaSolicitacaoExistente(nova, ultimaDaPropriedade(lista, lembrada))) {
        RecusaSe(RecusaSemCar(temCar(lembrada)));
        const db::Variant linha = lista.FieldByName("ID_ORDEM_COMPRA_MONITORAMENTO").Value();
        const TMonitoramento r =
            api.obterMonitoramento(carDe(lembrada), unidade, ordem, lista.FieldByName("ID_SOLICITACAO").AsString(),
                                   true, std::to_string(prioridade), " ", textoDe(lembrada));
        if (r.idSolicitacao.empty())
            return;
        gravaSolicitacao(linha, contexto_.IdOrdem(), r, true);
        if (r.status_solicitacao == "2") {
            if (!m.InEditMode())
                m.Edit();
            m.FieldByName(receb ? "NUMERO_MONIT_TAC_RECEB" : "NUMERO_MONITORAMENTO_TAC").SetAsString(r.monitoramento);
            contexto_.Grava();
            m.Edit();
        }
        return;
    }

    auto& dialogo = *dialogoPrioridade; // a new request: its priority and property asked in the dialog
    dialogo.SetPrioridade(prioridade);
    dialogo.ShowModal();
    if (!dialogo.vConfirmaSolicitacao)
        sys::Abort();
    if (!m.InEditMode())
        m.Edit();
    m.FieldByName("PRIORIDADE_SOLICITACAO").SetAsInteger(dialogo.Prioridade());
    const std::string observacao = dialogo.edtObservacao->Text();
    const db::Variant propriedade = dialogo.Q_Propriedade->IsEmpty()
        ? lembrada
        : dialogo.Q_Propriedade->FieldByName("ID_PROPRIEDADE_RURAL").Value();
    RecusaSe(RecusaNovaSolicitacao({.TemCar = temCar(propriedade), .Ultima = ultimaDaPropriedade(lista, propriedade)}));
    const TMonitoramento r =
        api.obterMonitoramento(carDe(propriedade), unidade, ordem, "", true, std::to_string(dialogo.Prioridade()),
                               observacao, textoDe(propriedade));
    if (!r.status_solicitacao.empty() && r.idSolicitacao != "0") // the request is kept only where the service took it
        insereSolicitacao(contexto_.IdOrdem(), propriedade, r);
}

void Monitoramento::btnAtualizaSolicitacaoClick(ui::Component*)
{
    db::Query& m = contexto_.Ordem();
    auto& lista = Q_OrdemCompraMonitoramento;
    auto& compra = contexto_.ParametroCompra;
    tNicePlanetAPI api(BaseDados());
    const db::Variant atual =
        lista.Active() && !lista.IsEmpty() ? lista.FieldByName("ID_ORDEM_COMPRA_MONITORAMENTO").Value() : db::Variant();
    struct Reabre {
        Monitoramento& d;
        db::Variant atual;
        ~Reabre()
        {
            d.AtivaMonitoramento();
            d.AtualizaBotoesMonitoramento();
            if (!atual.isNull())
                d.Q_OrdemCompraMonitoramento.Locate("ID_ORDEM_COMPRA_MONITORAMENTO", atual);
        }
    } reabre {*this, atual};
    if (atual.isNull() || lista.FieldByName("ID_SOLICITACAO").IsNull())
        return;
    const std::string solicitacao = lista.FieldByName("ID_SOLICITACAO").AsString();
    const bool principal = lista.FieldByName("PROPRIEDADE_PRINCIPAL").AsInteger() == 1;
    const TMonitoramento r =
        api.obterMonitoramento(m.FieldByName("NUMERO_CAR").AsString(),
                               compra.IsEmpty() ? "" : compra.FieldByName("NICEPLANET_CODIGO_UNIDADE").AsString(),
                               sys::floatToStr(contexto_.IdOrdem()), solicitacao, true,
                               std::to_string(m.FieldByName("PRIORIDADE_SOLICITACAO").AsInteger()), " ", "0");
    if (!r.idSolicitacao.empty()) {
        if (!m.InEditMode())
            m.Edit();
        gravaSolicitacao(atual, contexto_.IdOrdem(), r, false);
    }
    db::Query maior; // the latest monitoring of the request
    PreparaConsulta(maior,
                    "SELECT MAX(ID_MONITORAMENTO) ID_MONITORAMENTO FROM ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ORDEM AND ID_SOLICITACAO = :SOLICITACAO");
    maior.ParamByName("ORDEM").SetAsFloat(contexto_.IdOrdem());
    maior.ParamByName("SOLICITACAO").SetAsString(solicitacao);
    maior.Open();
    const db::Variant monitoramento = maior.FieldByName("ID_MONITORAMENTO").Value();
    if (monitoramento.isNull())
        return;
    if (!m.InEditMode())
        m.Edit();
    contexto_.Grava();
    m.Edit();
    m.FieldByName(principal ? "NUMERO_MONITORAMENTO_TAC" : "NUMERO_MONIT_TAC_RECEB").SetValue(monitoramento);
    contexto_.Grava();
    m.Edit();
}

} // namespace zepta::purchase_orders
