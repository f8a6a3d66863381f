#include "module/purchase_orders/workspace/U_OrdemCompraFecharPrevisaoEscala.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_OrdemCompraFecharPrevisaoEscala* F_OrdemCompraFecharPrevisaoEscala = nullptr;

namespace {

constexpr const char* kLegendaFechar = "&Fechar Previsão Abate";
constexpr const char* kSemOrdem = "Não possui ordem de compra para esta data informada!";

} // namespace

std::optional<Recusa> RecusaPrevisaoEscala(const EntradaPrevisaoEscala& e)
{
    if (e.Fechar) {
        if (e.Situacoes.empty())
            return Recusa {kSemOrdem};
        for (const std::string& s : e.Situacoes)
            if (!ProntaParaFecharPrevisao(s))
                return Recusa {"É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! "};
        return std::nullopt;
    }
    if (e.LoteFechado)
        return Recusa {"Não é permitido reabrir a previsão de abate, pois a escala já está fechada! "};
    if (e.Situacoes.empty())
        return Recusa {kSemOrdem};
    return std::nullopt;
}

TF_OrdemCompraFecharPrevisaoEscala::TF_OrdemCompraFecharPrevisaoEscala(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_OrdemCompraFecharPrevisaoEscala");
    SetCaption("Fechar Previsão de Abate");
    SetBorderStyle(ui::BorderStyle::Dialog);
    using namespace ui::table;
    using F = TF_OrdemCompraFecharPrevisaoEscala;
    Build(*this,
          {
              {New(btnFechar, forms::BotaoDeBarra),
               "btnFechar",
               "ToolBar1",
               kLegendaFechar,
               "Fechar previsão de Escala de Abate por linha",
               {},
               On(&F::btnFecharClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "grpData", "", "", "", Line()},
              {New(lblDataAbate), "lblDataAbate", "grpData", "Data Abate", "", ui::table::Caption()},
              {New(edtDataAbate), "edtDataAbate", "grpData", "", "", Editor(14)},
          },
          Flush());
    B_Sair->BringToFront();
}

TF_OrdemCompraFecharPrevisaoEscala::~TF_OrdemCompraFecharPrevisaoEscala()
{
    if (F_OrdemCompraFecharPrevisaoEscala == this)
        F_OrdemCompraFecharPrevisaoEscala = nullptr;
}

void TF_OrdemCompraFecharPrevisaoEscala::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    OrganizaBarraFerramentas(ToolBar1);
    edtDataAbate->SetDate(vDataAbate);
}

void TF_OrdemCompraFecharPrevisaoEscala::btnFecharClick(ui::Component*)
{
    if (edtDataAbate->Empty())
        Recusar("É Necessário informar a Data do Abate!");
    const sys::DateTime dia = sys::dateOf(edtDataAbate->Date());
    const bool fechar = btnFechar->Caption() == kLegendaFechar;
    if (ui::MessageDlg(fechar ? "Deseja Fechar a Previsão da Escala de Abate?"
                              : "Deseja Reabrir a Previsão da Escala de Abate?",
                       ui::MsgDlgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;

    EntradaPrevisaoEscala e {.Fechar = fechar, .Situacoes = {}, .LoteFechado = false};
    {
        Consulta ordens("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_LINHA_PRODUCAO = :LINHA"
                        " AND TRUNC(DATA_ABATE) = :DATA AND TIPO_REGISTRO = 'C'");
        db::Query& q = ordens.num("LINHA", vIdLinhaProducao).valor("DATA", db::Value::date(dia)).abre();
        for (; !q.Eof(); q.Next())
            e.Situacoes.push_back(q.FieldByName("SITUACAO").AsString());
    }
    if (!fechar) {
        Consulta lotes("SELECT COUNT(1) N FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                       " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND O.ID_LINHA_PRODUCAO = :LINHA"
                       " AND TRUNC(O.DATA_ABATE) = :DATA AND L.DATA_FECHAMENTO IS NOT NULL");
        e.LoteFechado = lotes.num("LINHA", vIdLinhaProducao)
                            .valor("DATA", db::Value::date(dia))
                            .abre()
                            .FieldByName("N")
                            .AsInteger() > 0;
    }
    RecusaSe(RecusaPrevisaoEscala(e));

    try {
        db::Query bloco;
        PreparaConsulta(bloco,
                        std::string("BEGIN zepta_pec.pkg_escala_ordem_compra.") +
                            (fechar ? "fechar_previsao_escala" : "reabrir_previsao_escala") +
                            "( :id_linha_producao,:data_abate ) ; COMMIT; END;");
        bloco.ParamByName("id_linha_producao").SetAsFloat(vIdLinhaProducao);
        bloco.ParamByName("data_abate").SetValue(db::Value::date(dia));
        bloco.ExecSQL();
    } catch (const std::exception& erro) {
        Recusar(std::string("Erro ao Fechar Escala: ") + erro.what());
    }
    Close();
}

void TF_OrdemCompraFecharPrevisaoEscala::Executa(ui::Component* owner, const Abertura& abertura)
{
    ComDialogo(F_OrdemCompraFecharPrevisaoEscala, owner, [&](TF_OrdemCompraFecharPrevisaoEscala& d) {
        d.vDataAbate = abertura.DataAbate;
        d.vIdLinhaProducao = abertura.IdLinhaProducao;
        d.btnFechar->SetCaption(abertura.Legenda);
        d.btnFechar->SetHint(abertura.Dica);
        d.ShowModal();
    });
}

ui::TForm* FecharPrevisaoEscalaDemonstracao(ui::Component* owner)
{
    auto* d = ui::TForm::Create<TF_OrdemCompraFecharPrevisaoEscala>(owner);
    Consulta primeira("SELECT MIN(ID_LINHA_PRODUCAO) LINHA, MIN(TRUNC(DATA_ABATE)) DIA FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                      " WHERE CODIGO_EMPRESA = 1");
    db::Query& q = primeira.abre();
    d->vIdLinhaProducao = q.FieldByName("LINHA").AsFloat();
    d->vDataAbate = q.FieldByName("DIA").AsDateTime();
    return d;
}

} // namespace zepta::purchase_orders
