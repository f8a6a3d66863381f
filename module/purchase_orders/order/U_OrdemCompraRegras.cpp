// The save rules of an order's header as pure checks, and the readings of the row they need.
// Also the checks the order detail calls, and whether the current order may still be changed.
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

const char* const kMsgEscalaFechada =
    "ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de Compra, não será possivel "
    "alterar Pecuarista e Propriedade Rural.";
const char* const kMsgOutroProcesso = kSituacaoAtualizadaPorOutro;

std::string dataTexto(sys::DateTime d) { return sys::formatDateTime("dd/mm/yyyy", d); }

} // namespace

// ---- reading the row ----

bool Informado(const db::Field& f) { return !f.IsNull() && f.AsString() != "" && f.AsFloat() != 0; }

bool Difere(const db::Variant& a, const db::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    return a.asText() != b.asText();
}

bool Mudou(const db::DataSet& ds, const char* campo)
{
    const db::Field& f = ds.FieldByName(campo);
    return Difere(f.Value(), f.OldValue());
}

bool Inserindo(const db::DataSet& ds) { return ds.State() == db::DataSetState::Insert; }
bool Editando(const db::DataSet& ds) { return ds.State() == db::DataSetState::Edit; }

std::string NumeroTexto(double v)
{
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// ---- the pure checks ----

std::optional<Recusa> RecusaPartesOrdem(const EntradaPartesOrdem& e)
{
    const bool mudouParte = e.MudouPecuarista || e.MudouPropriedade;
    if (mudouParte && e.EscalaFechada)
        return Recusa {kMsgEscalaFechada};
    if (e.Edita && e.SituacaoMudou)
        return Recusa {kMsgOutroProcesso};
    if (e.CodigoPecuarista.empty())
        return Recusa {.Mensagem = "ATENÇÃO! É necessário informar o Pecuarista!", .Foco = "DBEdit2"};
    if (e.Propriedade.empty())
        return Recusa {.Mensagem = "ATENÇÃO! É necessário informar a Propriedade Rural!", .Foco = "DBEdit3"};
    // A receipt whose different-supplier flag stands blocks a new seller or property.
    if (mudouParte && e.PrimeiroRecebimento && e.PrimeiroRecebimento->Principal &&
        e.PrimeiroRecebimento->CodigoProprietario == e.CodigoPecuarista)
        return Recusa {.Mensagem = "Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista "
                                   "e/ou Propriedade da Ordem de Compra, desmarque primeiro o flag de Fornecedor "
                                   "diferente no Recebimento!",
                       .Caixa = true};
    return std::nullopt;
}

std::optional<Recusa> RecusaCnpjPecuarista(int resultado)
{
    if (resultado == 1)
        return Recusa {.Mensagem =
                           "ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente.",
                       .Foco = "DBEdit2"};
    if (resultado == -1)
        return Recusa {"ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. "
                       "Por favor, tente novamente mais tarde."};
    return std::nullopt;
}

bool PropriedadeBloqueada(const BloqueioPropriedade& b) { return b.Tipo == "B" && b.SituacaoAprovacao != "A"; }

std::optional<Recusa> RecusaBloqueio(const std::optional<BloqueioPropriedade>& ultimo)
{
    if (!ultimo || !PropriedadeBloqueada(*ultimo))
        return std::nullopt;
    return Recusa {.Mensagem = "Atenção! Propriedade Rural Bloqueada!\rMotivo: " + ultimo->Motivo, .Caixa = true};
}

std::optional<BloqueioPropriedade> UltimoBloqueio(db::Query& historico, const db::Variant& propriedade)
{
    historico.Close();
    historico.ParamByName("ID_PROPRIEDADE_RURAL").SetValue(propriedade);
    historico.Open();
    if (historico.IsEmpty())
        return std::nullopt;
    historico.First();
    return BloqueioPropriedade {historico.FieldByName("Tipo").AsString(),
                                historico.FieldByName("SITUACAO_APROVACAO").AsString(),
                                historico.FieldByName("Motivo").AsString()};
}

bool EntidadeInativa(double idEntidade) { return EntidadeAtiva(idEntidade) == 0; }

const Recusa kRecusaPecuaristaInativo {
    "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
    ui::MsgDlgType::Error};
const Recusa kRecusaAssessorInativo {
    "Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
    ui::MsgDlgType::Error};

std::optional<Recusa> RecusaEstadoOrdem(const EntradaEstadoOrdem& e)
{
    // An unsettled or cancelled settlement does not count as billed.
    if (e.Faturada)
        return Recusa {"Operação não Permitida!\r\nOrdem de Compra Faturada!"};
    if (e.ConfereValidade && (!e.Validade || *e.Validade < e.DataAbate))
        return Recusa {"Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade da "
                       "Ordem de Compra!"};
    if (auto r = RecusaBloqueio(e.BloqueioNegociacao))
        return r;
    if (auto r = RecusaBloqueio(e.BloqueioRecebimento))
        return r;
    if (e.ConfereJanela) {
        const sys::DateTime abate = sys::dateOf(e.DataAbate);
        if (!e.Inicio || !e.Fim || abate < *e.Inicio || abate > *e.Fim)
            return Recusa {.Mensagem = "A Data do Abate deve estar entre: " + (e.Inicio ? dataTexto(*e.Inicio) : "") +
                               " A " + (e.Fim ? dataTexto(*e.Fim) : ""),
                           .Foco = "WimbelDBDateTimeEdit2"};
    }
    return std::nullopt;
}

std::optional<Recusa> RecusaCadastrosOrdem(const EntradaCadastrosOrdem& e)
{
    if (e.ExigeCar && !e.TemCar)
        return Recusa {"Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o "
                       "Cadastro Ambiental."};
    if (e.ExigeComprador && !e.TemComprador)
        return Recusa {"Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o "
                       "Comprador Informado."};
    if (!e.TemParametroOrdemCompra)
        return Recusa {"Não existe parametros de Ordem de Compra de Gado configurado para a empresa " +
                       NumeroTexto(e.Empresa) + "."};
    if (!e.TemParametros)
        return Recusa {"Não existe parametros de Compra de Gado configurado para a empresa " + NumeroTexto(e.Empresa) +
                       "."};
    if (e.TerceiroSemAlmoxarifado)
        return Recusa {.Mensagem = "É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o "
                                   "Pecuarista " +
                           e.CodigoPecuarista + " - " + e.NomePecuarista,
                       .Foco = "DBEdit2"};
    if (e.Rastreabilidade && !e.TemProcedencia)
        return Recusa {.Mensagem = "Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é "
                                   "obrigatório informar a procedência para todas as compras efetuadas, mesmo não "
                                   "sendo animais Rastreados!",
                       .Foco = "DBEdt_Procedencia"};
    if (e.HabilitadoUE && !e.TemDestino)
        return Recusa {.Mensagem = "A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para "
                                   "União Européia\" marcado.\rÉ obrigatório informar a PROCEDÊNCIA neste caso.",
                       .Foco = "DBEdt_Procedencia"};
    if (e.AssessorInativo)
        return kRecusaAssessorInativo;
    if (e.PecuaristaInativo)
        return kRecusaPecuaristaInativo;
    return std::nullopt;
}

std::optional<Recusa> RecusaTabelaPreco(bool inserindo, bool haTabela, const std::string& dia)
{
    if (!inserindo || haTabela)
        return std::nullopt;
    return Recusa {"Atenção! Não existe tabela de Preço vigente na data " + dia + ". Por favor verifique!",
                   ui::MsgDlgType::Error};
}

std::optional<Recusa> RecusaPropriedadeRecebimento(const std::optional<std::string>& recebimento,
                                                   const std::string& negociacao)
{
    if (!recebimento || *recebimento != negociacao)
        return std::nullopt;
    return Recusa {"Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor "
                   "verifique!",
                   ui::MsgDlgType::Error};
}

std::optional<Recusa> RecusaDocumentacaoAssinatura(db::DataSet& Query)
{
    const Variant exige = BuscaCampo("ZEPTA_PEC.DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA", "ID_DESTINO_ABATE",
                                     Query.FieldByName("ID_DESTINO_ABATE").Value());
    if (exige.isNull() || exige.asInteger() != 1)
        return std::nullopt;
    if (!Inserindo(Query) && !(Editando(Query) && Mudou(Query, "ID_DESTINO_ABATE")))
        return std::nullopt;
    const double ordem = Query.FieldByName("Número Ordem Compra").AsFloat();
    Consulta c("SELECT R.ID_ORDEM_COMPRA_GADO, MAX(NVL(A.DOCUMENTACAO_ACEITA, 0)) DOCUMENTACAO_ACEITA\n"
               "  FROM ZEPTA_PEC.RECEBIMENTO_GADO R, ZEPTA_PEC.RECEBIMENTO_GADO_ASSINATURA A\n"
               " WHERE A.ID_RECEBIMENTO_GADO_ASSINATURA(+) = R.ID_RECEBIMENTO_GADO_ASSINATURA\n"
               "   AND R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
               " GROUP BY R.ID_ORDEM_COMPRA_GADO");
    db::Query& q = c.num("ID_ORDEM_COMPRA_GADO", ordem).abre();
    if (q.IsEmpty() || q.FieldByName("DOCUMENTACAO_ACEITA").AsInteger() != 0)
        return std::nullopt;
    return Recusa {"Atenção! Não é permitido informar a Procedência " + Query.FieldByName("SIGLA").AsString() +
                   " pois a Ordem de Compra " + NumeroTexto(ordem) +
                   " possui Recebimento sem Conferência de Assinatura ou com a Documentação Recusada."};
}

bool ConfirmaAtualizarRecebimentos()
{
    return ui::MessageDlg("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e "
                          "Notas Fiscais desta Ordem de Compra. Deseja continuar?",
                          ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

} // namespace zepta::purchase_orders
