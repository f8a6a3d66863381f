// The save rules of an order's header on the main screen: every post of MainTable, whatever
// screen posts it, checks the header in a fixed order and refuses with a message and a silent
// abort; the delete removes the order's modification rows first. Also the checks the order
// detail calls, and whether the current order may still be changed.
#include "module/purchase_orders/U_OrdemCompraRegras.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/purchase_orders/SituacaoOrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Text.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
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

// The field holds something other than null, "" or 0.
bool informado(const db::Field& f) { return !f.IsNull() && f.AsString() != "" && f.AsFloat() != 0; }

bool difere(const db::Variant& a, const db::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    return a.asText() != b.asText();
}

// The field's value differs from the one the row was read with.
bool mudou(const db::DataSet& ds, const char* campo)
{
    const db::Field& f = ds.FieldByName(campo);
    return difere(f.Value(), f.OldValue());
}

bool inserindo(const db::DataSet& ds) { return ds.State() == db::DataSetState::Insert; }
bool editando(const db::DataSet& ds) { return ds.State() == db::DataSetState::Edit; }

// A number as text without thousands separators (integers without decimals).
std::string numeroTexto(double v)
{
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The order detail while it exists (found by name: the screens meet through the form list).
ui::TForm* detalhe()
{
    for (ui::TForm* f : ui::Application().Forms())
        if (f->Name() == "F_OrdemCompraDetalhe")
            return f;
    return nullptr;
}

bool detalheMostrando()
{
    ui::TForm* f = detalhe();
    return f && f->Showing();
}

std::string dataTexto(sys::DateTime d) { return sys::formatDateTime("dd/mm/yyyy", d); }

} // namespace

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
                       numeroTexto(e.Empresa) + "."};
    if (!e.TemParametros)
        return Recusa {"Não existe parametros de Compra de Gado configurado para a empresa " + numeroTexto(e.Empresa) +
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

void TF_OrdemCompra::criaConsultasRegras()
{
    PreparaConsulta(Q_VerificaSituacao, "Q_VerificaSituacao",
                    "SELECT H.TIPO \"Tipo\", H.SITUACAO_APROVACAO, H.MOTIVO \"Motivo\", H.DATA\n"
                    "  FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
                    " WHERE H.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
                    "   AND H.DATA = (SELECT MAX(U.DATA) FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
                    "                  WHERE U.ID_PROPRIEDADE_RURAL = H.ID_PROPRIEDADE_RURAL)\n"
                    " ORDER BY H.ID_HISTORICO_BLOQUEIO DESC");

    // The newest table in force first: with several, the order takes that one.
    PreparaConsulta(
        QPrecoOriginacao, "QPrecoOriginacao",
        "SELECT P.ID_PRECO_ORIGINACAO, I.ID_ESPECIE_GADO, I.VALOR_BASE, I.VALOR_MARGEM_NEGOCIACAO, P.DESCRICAO\n"
        "  FROM ZEPTA_PEC.PRECO_ORIGINACAO P, ZEPTA_PEC.PRECO_ORIGINACAO_ITEM I\n"
        " WHERE I.ID_PRECO_ORIGINACAO = P.ID_PRECO_ORIGINACAO\n"
        "   AND P.SITUACAO = 'A'\n"
        "   AND NVL(P.ENCERRADA, 0) = 0\n"
        "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND :DATA BETWEEN P.VIGENCIA_INICIAL AND P.VIGENCIA_FINAL\n"
        " ORDER BY P.VIGENCIA_INICIAL DESC, P.ID_PRECO_ORIGINACAO DESC, I.ID_ESPECIE_GADO");

    MainTable.BeforePost = [this](db::DataSet& ds) { MainTableBeforePost(ds); };
    MainTable.BeforeDelete = [this](db::DataSet& ds) { MainTableBeforeDelete(ds); };
}

std::optional<Recusa> RecusaDocumentacaoAssinatura(db::DataSet& Query)
{
    const Variant exige = BuscaCampo("ZEPTA_PEC.DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA", "ID_DESTINO_ABATE",
                                     Query.FieldByName("ID_DESTINO_ABATE").Value());
    if (exige.isNull() || exige.asInteger() != 1)
        return std::nullopt;
    if (!inserindo(Query) && !(editando(Query) && mudou(Query, "ID_DESTINO_ABATE")))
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
                   " pois a Ordem de Compra " + numeroTexto(ordem) +
                   " possui Recebimento sem Conferência de Assinatura ou com a Documentação Recusada."};
}

bool PedeAtualizarRecebimentos(db::DataSet& Query, TOrdemCompraServico& servico)
{
    const bool edita = editando(Query);
    return edita && (mudou(Query, "Código Pecuarista") || mudou(Query, "ID_PROPRIEDADE_RURAL")) &&
        servico.ValidaSeExistenciaAcerto() &&
        (servico.ValidaNecessidadeAtualizaRecebimento() || servico.ValidaNecessidadeAtualizaNotaFiscal());
}

bool ConfirmaAtualizarRecebimentos()
{
    return ui::MessageDlg("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e "
                          "Notas Fiscais desta Ordem de Compra. Deseja continuar?",
                          ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

void TF_OrdemCompra::MainTableBeforePost(db::DataSet& ds)
{
    if (Servico().AtualizandoSituacao)
        return;
    const bool insere = inserindo(ds), edita = editando(ds);
    const double ordem = ds.FieldByName("Número Ordem Compra").AsFloat();
    const bool mudouPecuarista = edita && mudou(ds, "Código Pecuarista");
    const bool mudouPropriedade = edita && mudou(ds, "ID_PROPRIEDADE_RURAL");
    // A post that changes only the situation (a life-cycle step) stores no new header: the
    // checks against today's date do not hold it back on an old order.
    const bool soSituacao = edita && mudou(ds, "Situação") && !mudou(ds, "Data Abate");
    const auto campo = [&ds](const char* nome) -> db::Field& { return ds.FieldByName(nome); };
    // A refusal's control is on the order detail, when it exists.
    ui::TForm* tela = detalhe();

    {
        EntradaPartesOrdem e {.Edita = edita,
                              .MudouPecuarista = mudouPecuarista,
                              .MudouPropriedade = mudouPropriedade,
                              .CodigoPecuarista = campo("Código Pecuarista").AsString(),
                              .Propriedade = campo("ID_PROPRIEDADE_RURAL").AsString()};
        if (mudouPecuarista || mudouPropriedade)
            e.EscalaFechada = Servico().VerificaExisteEscalaAbate();
        // Optimistic check of the situation against the stored one.
        if (edita)
            e.SituacaoMudou =
                difere(BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "SITUACAO", "ID_ORDEM_COMPRA_GADO", Variant(ordem)),
                       campo("Situação").OldValue());
        if (mudouPecuarista || mudouPropriedade) {
            Consulta c("SELECT R.PECUARISTA_PRINCIPAL, E.CODIGO_ENTIDADE\n"
                       "  FROM ZEPTA_PEC.RECEBIMENTO_GADO R, ZEPTA_VEN.ENTIDADE E\n"
                       " WHERE E.ID_ENTIDADE(+) = R.ID_ENTIDADE_PROPRIETARIO\n"
                       "   AND R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                       " ORDER BY R.ID_RECEBIMENTO_GADO");
            db::Query& q = c.num("ID_ORDEM_COMPRA_GADO", ordem).abre();
            if (!q.IsEmpty())
                e.PrimeiroRecebimento = {q.FieldByName("PECUARISTA_PRINCIPAL").AsInteger() == 1,
                                         q.FieldByName("CODIGO_ENTIDADE").AsString()};
        }
        RecusaSe(RecusaPartesOrdem(e), tela);
    }

    // Taxpayer registration of a company seller, on a new order or a new property.
    if (insere || mudouPropriedade) {
        Consulta c("SELECT NVL(PR.CNPJ_PROPRIEDADE, P.CPF_CNPJ) DOCUMENTO, NVL(CI.UF, P.UF) UF, P.TIPO_ENTIDADE\n"
                   "  FROM ZEPTA_VEN.ENTIDADE P\n"
                   "  JOIN ZEPTA_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = P.ID_ENTIDADE\n"
                   "  LEFT JOIN ZEPTA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
                   "  LEFT JOIN ZEPTA_FIN.CEP CE ON CE.CEP = PR.CEP\n"
                   "  LEFT JOIN ZEPTA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
                   " WHERE P.ID_ENTIDADE = :ID_PECUARISTA");
        c.num("ID_PROPRIEDADE_RURAL", campo("ID_PROPRIEDADE_RURAL").AsFloat());
        c.num("ID_PECUARISTA", campo("ID_ENTIDADE_PROPRIETARIO").AsFloat());
        db::Query& q = c.abre();
        if (!q.IsEmpty() && q.FieldByName("TIPO_ENTIDADE").AsString() == "J") {
            // The lookup form lives for this check only.
            const int r = ComDialogo<integrations::TF_SEFAZ>(this, [&](integrations::TF_SEFAZ& sefaz) {
                return sefaz.ConsultaCNPJ(campo("Empresa").AsFloat(), q.FieldByName("DOCUMENTO").AsString(),
                                          q.FieldByName("UF").AsString());
            });
            RecusaSe(RecusaCnpjPecuarista(r), tela);
        }
    }

    // A new seller or property reaches the receipts and producer invoices, while unsettled.
    if (PedeAtualizarRecebimentos(ds, Servico())) {
        // Confirmed by the detail before the save's transaction began; asked here otherwise.
        if (!std::exchange(Servico().AtualizarRecebimentosConfirmado, false) && !ConfirmaAtualizarRecebimentos())
            sys::Abort();
        for (const char* sql :
             {"UPDATE ZEPTA_PEC.RECEBIMENTO_GADO SET ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL,"
              " ID_ENTIDADE_PROPRIETARIO = :ID_ENTIDADE_PROPRIETARIO WHERE ID_ORDEM_COMPRA_GADO = "
              ":ID_ORDEM_COMPRA_GADO",
              "UPDATE ZEPTA_PEC.NOTA_FISCAL_PRODUTOR SET ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL,"
              " ID_ENTIDADE = :ID_ENTIDADE_PROPRIETARIO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"}) {
            Consulta u(sql);
            u.q.ParamByName("ID_PROPRIEDADE_RURAL").SetValue(campo("ID_PROPRIEDADE_RURAL").Value());
            u.q.ParamByName("ID_ENTIDADE_PROPRIETARIO").SetValue(campo("ID_ENTIDADE_PROPRIETARIO").Value());
            u.num("ID_ORDEM_COMPRA_GADO", ordem).q.ExecSQL();
        }
    }

    if (informado(campo("ID_ENTIDADE_PROPRIETARIO")) && informado(campo("ID_PROPRIEDADE_RURAL")) &&
        !Servico().PropriedadeDoProdutor(campo("ID_PROPRIEDADE_RURAL").AsFloat(),
                                         campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()))
        Recusar(kPropriedadeDeOutroProdutor);

    {
        EntradaEstadoOrdem e {.DataAbate = campo("Data Abate").AsDateTime()};
        // The block history is read first: it stays open on the negotiation's property.
        e.BloqueioNegociacao = UltimoBloqueio(Q_VerificaSituacao, campo("ID_PROPRIEDADE_RURAL").Value());
        Consulta c("SELECT CASE WHEN AC.ID_ACERTO IS NULL OR AC.CANCELADO = 1 THEN 0\n"
                   "            WHEN L.DATA_LIBERACAO_FAT IS NOT NULL THEN 1 ELSE 0 END FATURADA\n"
                   "  FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ACERTO_LOTE AL, ZEPTA_PEC.ACERTO AC\n"
                   " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA\n"
                   "   AND AL.ID_LOTE_ABATE(+) = L.ID_LOTE_ABATE\n"
                   "   AND AC.ID_ACERTO(+) = AL.ID_ACERTO\n"
                   " ORDER BY FATURADA");
        db::Query& faturada = c.num("ID_ORDEM_COMPRA", ordem).abre();
        e.Faturada = !faturada.IsEmpty() && faturada.FieldByName("FATURADA").AsInteger() == 1;
        // Validity date, while the detail edits the order.
        e.ConfereValidade = edita && !soSituacao && campo("UTILIZA_VALIDADE_OC").AsInteger() == 1 && detalheMostrando();
        if (!campo("DATA_VALIDADE").IsNull())
            e.Validade = campo("DATA_VALIDADE").AsDateTime();
        if (informado(campo("ID_PROPRIEDADE_RURAL_RECEB")))
            e.BloqueioRecebimento = UltimoBloqueio(Q_VerificaSituacao, campo("ID_PROPRIEDADE_RURAL_RECEB").Value());
        // Without the company's parameter row the window is left to the parameters' own message.
        if (!soSituacao) {
            Consulta j("SELECT TRUNC(SYSDATE) - DIAS_LIMITE_ABATE INICIO, TRUNC(SYSDATE) + DIAS_LIMITE_ABATE FIM\n"
                       "  FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
            db::Query& q = j.num("CODIGO_EMPRESA", campo("Empresa").AsFloat()).abre();
            e.ConfereJanela = !q.IsEmpty();
            if (e.ConfereJanela && !q.FieldByName("INICIO").IsNull())
                e.Inicio = q.FieldByName("INICIO").AsDateTime();
            if (e.ConfereJanela && !q.FieldByName("FIM").IsNull())
                e.Fim = q.FieldByName("FIM").AsDateTime();
        }
        RecusaSe(RecusaEstadoOrdem(e), tela);
    }

    // Calendar row and text.
    if (insere || (edita && mudou(ds, "Data Abate"))) {
        Consulta c("SELECT COUNT(1) QUANTIDADE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = :DATA_ABATE"
                   " AND ID_ORDEM_COMPRA_GADO <> :ID_ORDEM_COMPRA_GADO");
        c.q.ParamByName("DATA_ABATE").SetValue(campo("Data Abate").Value());
        campo("CAMPO_RESOURCE")
            .SetAsInteger(c.num("ID_ORDEM_COMPRA_GADO", ordem).abre().FieldByName("QUANTIDADE").AsInteger());
    }
    const auto nome = [&](const char* codigo) {
        if (!informado(campo(codigo)))
            return std::string();
        return sys::leftCharacters(
            BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", campo(codigo).Value()).asText(), 20);
    };
    campo("NUMERO_DESCRICAO_OC")
        .SetAsString("O.C: Nº " + numeroTexto(ordem) + "\r\nPec: " + nome("Código Pecuarista") +
                     "\r\nAss: " + nome("Código Assessor") + "\r\nCabeças: " + numeroTexto(campo("CABECA").AsFloat()));

    const auto compra = [this](const char* chave) { return parametro(Q_Parametro_Compra, chave, 1); };
    {
        const double empresa = EmpresaSelecionada();
        EntradaCadastrosOrdem e {
            .ExigeCar = compra("VALIDA_CADAST_AMBIENTAL_RURAL"),
            .ExigeComprador = compra("INFORMAR_COMPRADOR_OC"),
            .TemComprador = !campo("Código Funcionário").AsString().empty(),
            .Empresa = empresa,
            .TemParametroOrdemCompra = !BuscaCampo("ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO", "CODIGO_EMPRESA",
                                                   "CODIGO_EMPRESA", Variant(empresa))
                                            .isNull(),
            .TemParametros =
                !BuscaCampo("ZEPTA_PEC.PARAMETROS", "CODIGO_EMPRESA", "CODIGO_EMPRESA", Variant(empresa)).isNull(),
            .TerceiroSemAlmoxarifado = !Servico().validarOCTerceiro(),
            .CodigoPecuarista = campo("Código Pecuarista").AsString(),
            .NomePecuarista = campo("Pecuarista").AsString(),
            .Rastreabilidade =
                campo("RASTREADO").AsInteger() == 1 || ValorConfiguracao("UTILIZA_RASTREABILIDADE").asInteger() == 1,
            .HabilitadoUE = BuscaCampo("ZEPTA_PEC.PECUARISTA", "HABILITADO_UE", "ID_ENTIDADE",
                                       campo("ID_ENTIDADE_PROPRIETARIO").Value())
                                .asInteger() == 1,
            .TemProcedencia = !campo("SIGLA").AsString().empty(),
            .TemDestino = !campo("ID_DESTINO_ABATE").AsString().empty(),
            .AssessorInativo =
                informado(campo("ID_ENTIDADE_ACESSOR")) && EntidadeInativa(campo("ID_ENTIDADE_ACESSOR").AsFloat()),
            .PecuaristaInativo =
                informado(campo("Código Pecuarista")) && EntidadeInativa(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()),
        };
        if (e.ExigeCar)
            e.TemCar = !BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "NUMERO_CAR", "ID_PROPRIEDADE_RURAL",
                                   campo("ID_PROPRIEDADE_RURAL").Value())
                            .asText()
                            .empty();
        RecusaSe(RecusaCadastrosOrdem(e), tela);
    }

    RecusaSe(RecusaDocumentacaoAssinatura(ds), tela);

    // Price table in force, taken by a new order.
    if (parametro(Q_Parametro_Compra, "VALIDAR_COTA_OC", 2)) {
        const sys::DateTime dia = campo(compra("COTA_ABATE_DATA_DIGITACAO") ? "Data" : "Data Abate").AsDateTime();
        QPrecoOriginacao.Close();
        QPrecoOriginacao.ParamByName("CODIGO_EMPRESA").SetAsFloat(campo("Empresa").AsFloat());
        QPrecoOriginacao.ParamByName("DATA").SetAsDateTime(dia);
        QPrecoOriginacao.Open();
        RecusaSe(RecusaTabelaPreco(insere, !QPrecoOriginacao.IsEmpty(),
                                   sys::formatDateTime(ui::Application().Formats().shortDateFormat, dia)));
        if (insere)
            campo("ID_PRECO_ORIGINACAO").SetValue(QPrecoOriginacao.FieldByName("ID_PRECO_ORIGINACAO").Value());
    }

    RecusaSe(RecusaPropriedadeRecebimento(informado(campo("ID_PROPRIEDADE_RURAL_RECEB"))
                                              ? std::optional(campo("ID_PROPRIEDADE_RURAL_RECEB").Value().asText())
                                              : std::nullopt,
                                          campo("ID_PROPRIEDADE_RURAL").Value().asText()));
}

void TF_OrdemCompra::MainTableBeforeDelete(db::DataSet& ds)
{
    const double ordem = ds.FieldByName("Número Ordem Compra").AsFloat();
    for (const char* sql :
         {"DELETE FROM ZEPTA_PEC.MODIFICA_OC_ITEM WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
          "DELETE FROM ZEPTA_PEC.MODIFICA_OC_PRAZO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
          "DELETE FROM ZEPTA_PEC.MODIFICA_OC WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"})
        Consulta(sql).num("ID_ORDEM_COMPRA_GADO", ordem).q.ExecSQL();
}

} // namespace zepta::purchase_orders
