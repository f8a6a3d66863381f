#include "module/purchase_orders/workspace/U_OrdemCompraReprogramar.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <vector>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

constexpr ui::MsgDlgType kErro = ui::MsgDlgType::Error;

// The order's payment forms with their due date on the new slaughter date (on a working day).
constexpr const char* kFormaPagamento =
    "SELECT F.DATA, F.VALOR_PARCELA, O.CODIGO_EMPRESA,"
    " ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL(O.CODIGO_EMPRESA, :DATA_ABATE + NVL(P.DIAS, 0)) NOVA_DATA"
    " FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_MAT.FORMA_PAGAMENTO P"
    " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND P.CODIGO_FORMA_PAGAMENTO(+) = F.CODIGO_FORMA_PAGAMENTO"
    " AND F.ID_ORDEM_COMPRA_GADO = :ID ORDER BY F.DATA";

// The order and its payment forms moved; the replication mode is switched off on every path.
constexpr const char* kExecutaAlteracao =
    "BEGIN"
    "  ZEPTA.PKG_RPL.enable_replication_mode;"
    "  UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = :DATA_ABATE, DATA_EMBARQUE = :DATA_EMBARQUE"
    "   WHERE ID_ORDEM_COMPRA_GADO = :ID;"
    "  UPDATE ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F SET DATA = DECODE(:ALCADA, 1,"
    "     ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL(:EMPRESA, :DATA_ABATE + NVL((SELECT P.DIAS FROM ZEPTA_MAT.FORMA_PAGAMENTO P"
    "        WHERE P.CODIGO_FORMA_PAGAMENTO = F.CODIGO_FORMA_PAGAMENTO), 0)),"
    "     :DATA_ABATE + NVL((SELECT P.DIAS FROM ZEPTA_MAT.FORMA_PAGAMENTO P"
    "        WHERE P.CODIGO_FORMA_PAGAMENTO = F.CODIGO_FORMA_PAGAMENTO), 0))"
    "   WHERE F.ID_ORDEM_COMPRA_GADO = :ID;"
    "  ZEPTA.PKG_RPL.DISABLE_replication_mode;"
    "EXCEPTION WHEN OTHERS THEN"
    "  ZEPTA.PKG_RPL.DISABLE_replication_mode;"
    "  RAISE;"
    "END;";

void ajustaSaldo(double empresa, const db::Variant& dia)
{
    db::Query q;
    PreparaConsulta(q,
                    "BEGIN ZEPTA_PEC.PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA(:CODIGO_EMPRESA, :DATA_BASE);"
                    " END;");
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
    q.ParamByName("DATA_BASE").SetValue(dia);
    db::OwnTransaction t(BaseDados()); // each day's adjustment commits by itself
    q.ExecSQL();
    t.commit();
}

} // namespace

std::optional<Recusa> RecusaReprogramacao(const EntradaReprogramacao& e)
{
    if (!e.NovaDataAbate)
        return Recusa {"É obrigatório informar a Nova Data de Abate!", kErro};
    if (sys::dateOf(*e.NovaDataAbate) < sys::dateOf(e.Hoje))
        return Recusa {"A Nova Data de Abate não pode ser menor que HOJE!", kErro};
    if (!e.DataEmbarque)
        return Recusa {"É obrigatório informar a Data Embarque!", kErro};
    if (sys::dateOf(*e.DataEmbarque) < sys::dateOf(e.Hoje))
        return Recusa {"A Data Embarque não pode ser menor que HOJE!", kErro};
    if (e.AbateIniciado)
        return Recusa {"Operação não permitida! O Abate da Ordem de Compra já foi iniciado!", kErro};
    if (e.AceiteNegociacaoFutura && e.NegociacaoMercadoFuturo && e.SituacaoNegociacao == "A")
        return Recusa {"Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!", kErro};
    return std::nullopt;
}

std::optional<Recusa> RecusaCaixaDisponivel(double valorParcela, std::optional<double> caixaDisponivel,
                                            sys::DateTime novaData)
{
    // Each instalment is compared alone with its day's cash, as the authority has always done
    // here: two instalments on one new day are not added up.
    if (!caixaDisponivel || sys::centsExceed(valorParcela, *caixaDisponivel))
        return Recusa {"Não foi possível realizar a repromagração porque não há \"Caixa Disponível\" em " +
                       sys::formatDateTime("dd/mm/yyyy", novaData) + "!"};
    return std::nullopt;
}

TF_OrdemCompraReprogramar::TF_OrdemCompraReprogramar(ui::Component* owner, double IdOrdemCompraGado)
    : forms::TF_Single_Form5(owner)
    , FIDOrdemCompraGado(IdOrdemCompraGado)
{
    SetName("F_OrdemCompraReprogramar");
    SetCaption("Reprogramar para Nova Data de Abate");
    SetBorderStyle(ui::BorderStyle::Dialog);
    using namespace ui::table;
    using F = TF_OrdemCompraReprogramar;
    Build(*this,
          {
              {New(btnReprogramar, forms::BotaoDeBarra),
               "btnReprogramar",
               "ToolBar1",
               "&Reprogramar",
               "Reprogramar a ordem de compra para a nova data de abate",
               {},
               On(&F::btnReprogramarClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "grpDatas", "", "", "", Line()},
              {New(lblDataAbate), "lblDataAbate", "grpDatas", "Nova Data de Abate", "", ui::table::Caption()},
              {New(edtDataAbate), "edtDataAbate", "grpDatas", "", "", Editor(14)},
              {New(lblDataEmbarque), "lblDataEmbarque", "grpDatas", "Data Embarque", "", ui::table::Caption()},
              {New(edtDataEmbarque), "edtDataEmbarque", "grpDatas", "", "", Editor(14)},
          },
          Flush());
    B_Sair->BringToFront();
}

TF_OrdemCompraReprogramar::~TF_OrdemCompraReprogramar() = default;

void TF_OrdemCompraReprogramar::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    OrganizaBarraFerramentas(ToolBar1);
}

void TF_OrdemCompraReprogramar::btnReprogramarClick(ui::Component*)
{
    EntradaReprogramacao e;
    e.NovaDataAbate = edtDataAbate->Value();
    e.DataEmbarque = edtDataEmbarque->Value();
    e.Hoje = sys::Clock::now();
    Consulta ordem("SELECT O.CODIGO_EMPRESA, NVL(P.ACEITE_NEGOCIACAO_FUTURA, 0) ACEITE_NEGOCIACAO_FUTURA,"
                   " NVL(O.NEGOCIACAO_MERCADO_FUTURO, 0) NEGOCIACAO_MERCADO_FUTURO,"
                   " NVL(O.SITUACAO_NEGOCIACAO_M_FUTURO, 'P') SITUACAO_NEGOCIACAO_M_FUTURO,"
                   " (SELECT COUNT(1) FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.REGISTRO_ABATE R"
                   "   WHERE R.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)"
                   " ABATE_INICIADO"
                   " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P"
                   " WHERE P.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA AND O.ID_ORDEM_COMPRA_GADO = :ID");
    db::Query& q = ordem.num("ID", FIDOrdemCompraGado).abre();
    if (q.IsEmpty())
        Recusar("Ordem de compra " + sys::floatToStr(FIDOrdemCompraGado) + " não encontrada.", kErro);
    e.AbateIniciado = q.FieldByName("ABATE_INICIADO").AsInteger() > 0;
    e.AceiteNegociacaoFutura = q.FieldByName("ACEITE_NEGOCIACAO_FUTURA").AsInteger() == 1;
    e.NegociacaoMercadoFuturo = q.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1;
    e.SituacaoNegociacao = q.FieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").AsString();
    RecusaSe(RecusaReprogramacao(e));
    if (ui::MessageDlg("Deseja mover a ordem de compra para nova data informada?", ui::MsgDlgType::Confirmation,
                       ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    const double empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat();
    const bool alcada =
        Consulta("SELECT NVL(ATIVA_ALCADA_COMPRA, 0) ATIVA FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :E")
            .num("E", empresa)
            .abre()
            .FieldByName("ATIVA")
            .AsInteger() == 1;
    move(sys::dateOf(*e.NovaDataAbate), sys::dateOf(*e.DataEmbarque), empresa, alcada);
    SetModalResult(ui::mrOk);
}

void TF_OrdemCompraReprogramar::move(sys::DateTime abate, sys::DateTime embarque, double empresa, bool alcada)
{
    std::vector<db::Variant> antigas;
    if (alcada) {
        Consulta formas(kFormaPagamento);
        db::Query& f = formas.num("ID", FIDOrdemCompraGado).valor("DATA_ABATE", db::Value::date(abate)).abre();
        for (; !f.Eof(); f.Next()) {
            Consulta caixa("SELECT CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA"
                           " WHERE CODIGO_EMPRESA = :E AND TRUNC(DATA) = TRUNC(:D)");
            db::Query& c = caixa.num("E", empresa).valor("D", f.FieldByName("NOVA_DATA").Value()).abre();
            const std::optional<double> disponivel =
                c.IsEmpty() ? std::nullopt : std::optional(c.FieldByName("CAIXA_DISPONIVEL").AsFloat());
            RecusaSe(RecusaCaixaDisponivel(f.FieldByName("VALOR_PARCELA").AsFloat(), disponivel,
                                           f.FieldByName("NOVA_DATA").AsDateTime()));
        }
        for (f.First(); !f.Eof(); f.Next())
            antigas.push_back(f.FieldByName("DATA").Value());
    }
    try {
        {
            db::Query bloco;
            PreparaConsulta(bloco, kExecutaAlteracao);
            bloco.ParamByName("DATA_ABATE").SetValue(db::Value::date(abate));
            bloco.ParamByName("DATA_EMBARQUE").SetValue(db::Value::date(embarque));
            bloco.ParamByName("ID").SetAsFloat(FIDOrdemCompraGado);
            bloco.ParamByName("EMPRESA").SetAsFloat(empresa);
            bloco.ParamByName("ALCADA").SetAsInteger(alcada ? 1 : 0);
            db::OwnTransaction t(BaseDados());
            bloco.ExecSQL();
            t.commit();
        }
        if (alcada) {
            for (const db::Variant& dia : antigas)
                ajustaSaldo(empresa, dia);
            Consulta novas("SELECT DATA FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :ID"
                           " ORDER BY DATA");
            db::Query& n = novas.num("ID", FIDOrdemCompraGado).abre();
            for (; !n.Eof(); n.Next())
                ajustaSaldo(empresa, n.FieldByName("DATA").Value());
        }
    } catch (const sys::SilentAbort&) {
        throw;
    } catch (const std::exception& erro) { // every failure of the move, not only the database's
        Recusar(std::string("Falha ao Reprogramar a Ordem de Compra!\rErro: ") + erro.what(), kErro);
    }
}

void TF_OrdemCompraReprogramar::Executa(ui::Component* owner, double IdOrdemCompraGado)
{
    DialogoTemporario<TF_OrdemCompraReprogramar> d(owner);
    d->FIDOrdemCompraGado = IdOrdemCompraGado;
    d->ShowModal();
}

ui::TForm* ReprogramarDemonstracao(ui::Component* owner)
{
    const double id = Consulta("SELECT MIN(ID_ORDEM_COMPRA_GADO) ID FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                               " WHERE CODIGO_EMPRESA = 1")
                          .abre()
                          .FieldByName("ID")
                          .AsFloat();
    return ui::TForm::Create<TF_OrdemCompraReprogramar>(owner, id);
}

} // namespace zepta::purchase_orders
