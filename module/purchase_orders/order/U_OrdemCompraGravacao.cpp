#include "module/purchase_orders/order/U_OrdemCompraGravacao.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"

#include <optional>
#include <utility>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

TGravacaoOrdemCompra::TGravacaoOrdemCompra(Contexto contexto)
    : c_(std::move(contexto))
{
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

    c_.Ordem.BeforePost = [this](db::DataSet& ds) { AntesDeGravar(ds); };
    c_.Ordem.BeforeDelete = [this](db::DataSet& ds) { AntesDeExcluir(ds); };
}

TGravacaoOrdemCompra::~TGravacaoOrdemCompra()
{
    c_.Ordem.BeforePost = nullptr;
    c_.Ordem.BeforeDelete = nullptr;
}

void TGravacaoOrdemCompra::perguntaAntesDeGravar(db::DataSet& ordem)
{
    escopo_.ConfirmaRecebimentos(false);
    if (c_.Servico.PedeAtualizarRecebimentos(ordem)) {
        if (!ConfirmaAtualizarRecebimentos())
            sys::Abort();
        escopo_.ConfirmaRecebimentos(true);
    }
}

void TGravacaoOrdemCompra::Grava(db::DataSet& ordem, const std::function<void()>& posta)
{
    if (!perguntou_)
        perguntaAntesDeGravar(ordem);
    const auto esquece = escopo_.ConfirmacaoDestaGravacao();
    posta();
}

void TGravacaoOrdemCompra::GravaComListas(db::Query& ordem, const std::function<void()>& grava)
{
    perguntaAntesDeGravar(ordem);
    const sys::ScopedFlag perguntou(perguntou_);
    try {
        db::OwnTransaction transacao(*ordem.GetDatabase());
        grava();
        transacao.commit();
    } catch (...) {
        // Nothing was stored: the row goes back to editing with its changes still pending.
        if (ordem.State() == db::DataSetState::Browse)
            ordem.Edit();
        throw;
    }
}

void TGravacaoOrdemCompra::AntesDeGravar(db::DataSet& ds)
{
    if (escopo_.GravandoSituacao())
        return;
    const bool insere = Inserindo(ds), edita = Editando(ds);
    const double ordem = ds.FieldByName("Número Ordem Compra").AsFloat();
    const bool mudouPecuarista = edita && Mudou(ds, "Código Pecuarista");
    const bool mudouPropriedade = edita && Mudou(ds, "ID_PROPRIEDADE_RURAL");
    // A post that changes only the situation (a life-cycle step) stores no new header: the
    // checks against today's date do not hold it back on an old order.
    const bool soSituacao = edita && Mudou(ds, "Situação") && !Mudou(ds, "Data Abate");
    const auto campo = [&ds](const char* nome) -> db::Field& { return ds.FieldByName(nome); };
    // A refusal's control is on the order detail, when it exists.
    ui::TForm* tela = c_.Detalhe();

    {
        EntradaPartesOrdem e {.Edita = edita,
                              .MudouPecuarista = mudouPecuarista,
                              .MudouPropriedade = mudouPropriedade,
                              .CodigoPecuarista = campo("Código Pecuarista").AsString(),
                              .Propriedade = campo("ID_PROPRIEDADE_RURAL").AsString()};
        if (mudouPecuarista || mudouPropriedade)
            e.EscalaFechada = c_.Servico.VerificaExisteEscalaAbate();
        // Optimistic check of the situation against the stored one.
        if (edita)
            e.SituacaoMudou =
                Difere(BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "SITUACAO", "ID_ORDEM_COMPRA_GADO", Variant(ordem)),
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
            const int r = ComDialogo<integrations::TF_SEFAZ>(&c_.Dono, [&](integrations::TF_SEFAZ& sefaz) {
                return sefaz.ConsultaCNPJ(campo("Empresa").AsFloat(), q.FieldByName("DOCUMENTO").AsString(),
                                          q.FieldByName("UF").AsString());
            });
            RecusaSe(RecusaCnpjPecuarista(r), tela);
        }
    }

    // A new seller or property reaches the receipts and producer invoices, while unsettled.
    if (c_.Servico.PedeAtualizarRecebimentos(ds)) {
        // Confirmed by the detail before the save's transaction began; asked here otherwise.
        if (!escopo_.TomaConfirmacaoRecebimentos() && !ConfirmaAtualizarRecebimentos())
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

    if (Informado(campo("ID_ENTIDADE_PROPRIETARIO")) && Informado(campo("ID_PROPRIEDADE_RURAL")) &&
        !c_.Servico.PropriedadeDoProdutor(campo("ID_PROPRIEDADE_RURAL").AsFloat(),
                                          campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()))
        Recusar(kPropriedadeDeOutroProdutor);

    {
        EntradaEstadoOrdem e {.DataAbate = campo("Data Abate").AsDateTime()};
        // The block history is read first: it stays open on the negotiation's property.
        e.BloqueioNegociacao = UltimoBloqueio(c_.HistoricoBloqueio, campo("ID_PROPRIEDADE_RURAL").Value());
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
        e.ConfereValidade =
            edita && !soSituacao && campo("UTILIZA_VALIDADE_OC").AsInteger() == 1 && tela && tela->Showing();
        if (!campo("DATA_VALIDADE").IsNull())
            e.Validade = campo("DATA_VALIDADE").AsDateTime();
        if (Informado(campo("ID_PROPRIEDADE_RURAL_RECEB")))
            e.BloqueioRecebimento = UltimoBloqueio(c_.HistoricoBloqueio, campo("ID_PROPRIEDADE_RURAL_RECEB").Value());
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
    if (insere || (edita && Mudou(ds, "Data Abate"))) {
        Consulta c("SELECT COUNT(1) QUANTIDADE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = :DATA_ABATE"
                   " AND ID_ORDEM_COMPRA_GADO <> :ID_ORDEM_COMPRA_GADO");
        c.q.ParamByName("DATA_ABATE").SetValue(campo("Data Abate").Value());
        campo("CAMPO_RESOURCE")
            .SetAsInteger(c.num("ID_ORDEM_COMPRA_GADO", ordem).abre().FieldByName("QUANTIDADE").AsInteger());
    }
    const auto nome = [&](const char* codigo) {
        if (!Informado(campo(codigo)))
            return std::string();
        return sys::leftCharacters(
            BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", campo(codigo).Value()).asText(), 20);
    };
    campo("NUMERO_DESCRICAO_OC")
        .SetAsString("O.C: Nº " + NumeroTexto(ordem) + "\r\nPec: " + nome("Código Pecuarista") +
                     "\r\nAss: " + nome("Código Assessor") + "\r\nCabeças: " + NumeroTexto(campo("CABECA").AsFloat()));

    const auto compra = [this](const char* chave) { return parametro(c_.ParametroCompra, chave, 1); };
    {
        const double empresa = c_.Servico.EmpresaSelecionada();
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
            .TerceiroSemAlmoxarifado = !c_.Servico.validarOCTerceiro(),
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
                Informado(campo("ID_ENTIDADE_ACESSOR")) && EntidadeInativa(campo("ID_ENTIDADE_ACESSOR").AsFloat()),
            .PecuaristaInativo =
                Informado(campo("Código Pecuarista")) && EntidadeInativa(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()),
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
    if (parametro(c_.ParametroCompra, "VALIDAR_COTA_OC", 2)) {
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

    RecusaSe(RecusaPropriedadeRecebimento(Informado(campo("ID_PROPRIEDADE_RURAL_RECEB"))
                                              ? std::optional(campo("ID_PROPRIEDADE_RURAL_RECEB").Value().asText())
                                              : std::nullopt,
                                          campo("ID_PROPRIEDADE_RURAL").Value().asText()));
}

void TGravacaoOrdemCompra::AntesDeExcluir(db::DataSet& ds)
{
    const double ordem = ds.FieldByName("Número Ordem Compra").AsFloat();
    for (const char* sql :
         {"DELETE FROM ZEPTA_PEC.MODIFICA_OC_ITEM WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
          "DELETE FROM ZEPTA_PEC.MODIFICA_OC_PRAZO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
          "DELETE FROM ZEPTA_PEC.MODIFICA_OC WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"})
        Consulta(sql).num("ID_ORDEM_COMPRA_GADO", ordem).q.ExecSQL();
}

} // namespace zepta::purchase_orders
