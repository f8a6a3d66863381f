// The order service both screens of the purchase orders run: see U_OrdemCompraServico.h.
#include "module/purchase_orders/order/U_OrdemCompraServico.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/common/U_PastaPrivada.h"
#include "module/common/U_Recusa.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Render.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Files.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StandardPictures.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace sys = platform::sys;
namespace ui = platform::ui;
namespace rpt = platform::report;

namespace {

double numeroDaOrdem(db::DataSet& linha) { return linha.FieldByName("Número Ordem Compra").AsFloat(); }

// The approval attachment ppReportAnexo over the printed order's Q_Relatorio: the order's
// header, its items against the price table's value and margin, the justification of a price
// above the table when there is one, the totals, and the footer.
class AnexoAprovacao {
public:
    explicit AnexoAprovacao(db::Query& relatorio)
        : linhas_(relatorio)
    {
        rpt::Report& r = ppReportAnexo;
        r.name = "ppReportAnexo";
        r.title = "Ordem de Compra";
        r.page = rpt::PageSetup::a4(10);
        r.source = &linhas_;
        r.printWhenEmpty = false;
        const double largura = r.page.bodyWidth();

        rpt::Band& cab = r.pageHeader();
        cab.name = "ppHeaderBandAnexo";
        cab.height = 34;
        rotulo(cab, "Ordem de Compra Nº", 0, 0).font.size = 11;
        campo(cab, "ID_ORDEM_COMPRA_GADO", 40, 0, 30).font.size = 11;
        campo(cab, "RAZAO_SOCIAL_EMPRESA", 80, 0, largura - 80);
        const std::pair<const char*, const char*> cabecalho[] = {
            {"Pecuarista:", "NOME_PECUARISTA"}, {"Propriedade:", "PROPRIEDADE_RURAL"}, {"Assessor:", "NOME_ASSESSOR"},
            {"Data Compra:", "DATA_COMPRA"},    {"Data Abate:", "DATA_ABATE"},         {"Frete:", "FRETE"},
        };
        double y = 7;
        for (auto [texto, nome] : cabecalho) {
            rotulo(cab, texto, 0, y);
            campo(cab, nome, 24, y, largura - 24);
            y += 4.5;
        }
        for (const ColunaItem& c : kColunas)
            rotulo(cab, c.titulo, c.x, y + 1, c.w);
        cab.height = y + 6;

        rpt::Band& det = r.detail();
        det.name = "ppDetailBandAnexo";
        det.height = 5;
        for (const ColunaItem& c : kColunas)
            campo(det, c.campo, c.x, 0.25, c.w, c.numero ? FormatoValor : "",
                  c.numero ? rpt::Alignment::Right : rpt::Alignment::Left);
        det.beforePrint = [this](rpt::Band& b) { b.visible = !linhas_.value("ID_ITEM_ORDEM_COMPRA_GADO").isNull(); };

        rpt::Band& sum = r.summary();
        sum.name = "ppSummaryBandAnexo";
        sum.height = 24;
        rotulo(sum, "Totais", 0, 1);
        campo(sum, "TOTAL_CABECAS", kColunas[1].x, 1, kColunas[1].w, FormatoValor, rpt::Alignment::Right);
        campo(sum, "TOTAL_ORDEM", kColunas[4].x, 1, kColunas[4].w, FormatoValor, rpt::Alignment::Right);
        justificativa_ =
            &rotulo(sum, "Justificativa Negociação Acima da Tolerância da Tabela de Preços", 0, 8, largura);
        rpt::Memo& texto = sum.add<rpt::Memo>("ppMemoJustificativa");
        texto.field = "JUSTIFICATIVA_ACIMA_TABELA";
        texto.setBounds(0, 13, largura, 4.5);
        texto.font.size = 8;
        justificativaTexto_ = &texto;
        sum.beforePrint = [this](rpt::Band&) {
            const bool tem = !sys::trim(linhas_.value("JUSTIFICATIVA_ACIMA_TABELA").asText()).empty();
            justificativa_->visible = tem;
            justificativaTexto_->visible = tem;
        };

        rpt::Band& rod = r.pageFooter();
        rod.name = "ppFooterBandAnexo";
        rod.height = 8;
        campo(rod, "USUARIO_BANCO", 0, 2, 40);
        const std::pair<rpt::SystemVariable, double> sistema[] = {{rpt::SystemVariable::PrintDate, 100},
                                                                  {rpt::SystemVariable::PrintTime, 122},
                                                                  {rpt::SystemVariable::PageNumber, 170}};
        for (auto [variavel, x] : sistema) {
            rpt::SystemField& f = rod.add<rpt::SystemField>("ppSystemVariableAnexo" + std::to_string(int(x)));
            f.variable = variavel;
            f.font.size = 8;
            f.setBounds(x, 2, 20, 4.5);
        }
    }
    rpt::Report ppReportAnexo;

private:
    struct ColunaItem {
        const char* titulo;
        const char* campo;
        double x, w;
        bool numero;
    };
    static constexpr ColunaItem kColunas[] = {
        {"Espécie do Gado", "ESPECIE_GADO", 0, 46, false},
        {"Quantidade", "QUANTIDADE", 46, 20, true},
        {"Média de Peso", "PESO_MEDIO", 67, 22, true},
        {"Valor Unitário", "VALOR_ARROBA", 90, 24, true},
        {"Valor Item", "VALOR_ITEM", 115, 26, true},
        {"Valor Tabela", "VALOR_BASE", 142, 24, true},
        {"Tolerância", "VALOR_MARGEM_NEGOCIACAO", 167, 23, true},
    };
    static rpt::Label& rotulo(rpt::Band& b, const char* texto, double x, double y, double w = 0)
    {
        rpt::Label& l = b.addLabel(texto, x, y, w, 4.5);
        l.font.size = 8;
        l.font.bold = true;
        return l;
    }
    static rpt::DataField& campo(rpt::Band& b, const char* nome, double x, double y, double w, const char* formato = "",
                                 rpt::Alignment alinhamento = rpt::Alignment::Left)
    {
        rpt::DataField& f = b.addField(nome, x, y, w, 4.5, formato);
        f.font.size = 8;
        f.alignment = alinhamento;
        return f;
    }
    TLinhasDataSet linhas_;
    rpt::Label* justificativa_ = nullptr;
    rpt::Memo* justificativaTexto_ = nullptr;
};

db::Blob bytesDe(const std::string& arquivo)
{
    const std::string bytes = sys::readFile(arquivo);
    return db::Blob(bytes.begin(), bytes.end());
}

// The field holds something other than null, "" or 0.
bool informadoNaOrdem(const db::Field& f) { return !f.IsNull() && f.AsString() != "" && f.AsFloat() != 0; }

} // namespace

// ---- the order row's writes ----

// Runs a procedure of the order package on the order.
void executaPasso(const char* procedimento, double ordem)
{
    if (!BuscaCampo("ZEPTA_PEC.APROVACAO_WEBHOOK_PENDENTE", "ID_ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO",
                    db::Variant(ordem))
             .isNull())
        throw std::runtime_error(kSituacaoAtualizadaPorOutro);
    db::Query q;
    PreparaConsulta(
        q, std::string("BEGIN\nZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.") + procedimento + "(:ID_ORDEM_COMPRA_GADO);\nEND;");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.ExecSQL();
}

// Writes the columns of the row's order by key and makes them the row's stored values; the
// row's other pending changes stay pending.
void gravaColunas(db::DataSet& linha, const std::vector<ColunaGravada>& colunas)
{
    std::string sets;
    for (const ColunaGravada& c : colunas)
        if (c.NaTabela != nullptr)
            sets += std::string(sets.empty() ? "" : ", ") + c.NaTabela + " = :" + c.NaTabela;
    const double ordem = numeroDaOrdem(linha);
    if (!sets.empty()) {
        db::Query q;
        PreparaConsulta(q,
                        "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET " + sets +
                            " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        for (const ColunaGravada& c : colunas)
            if (c.NaTabela != nullptr)
                q.ParamByName(c.NaTabela).SetValue(c.Valor);
        q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
        q.ExecSQL();
    }
    std::vector<std::pair<std::string, db::Variant>> valores;
    for (const ColunaGravada& c : colunas)
        valores.emplace_back(c.Campo, c.Valor);
    linha.TakeStoredValues(valores);
}

// The situation with its description, as the row shows them.
std::vector<ColunaGravada> ColunasSituacao(const std::string& codigo)
{
    const Situacao* s = BuscaSituacao(codigo);
    return {{"Situação", "SITUACAO", db::Variant(codigo)},
            {"Descrição Situação", nullptr, db::Variant(s != nullptr ? s->Descricao : "")}};
}

// What the package stored for the order (situation, closing columns, open modification) taken
// into the row; used after each procedure and after a rollback.
void tomaSituacaoGravada(db::DataSet& linha)
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT SITUACAO, USUARIO_FECHAMENTO, DATA_FECHAMENTO, ID_MODIFICA_OC"
                    "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID");
    q.ParamByName("ID").SetAsFloat(numeroDaOrdem(linha));
    q.Open();
    if (q.IsEmpty())
        return;
    const Situacao* s = BuscaSituacao(q.FieldByName("SITUACAO").AsString());
    linha.TakeStoredValues({{"Situação", q.FieldByName("SITUACAO").Value()},
                            {"Descrição Situação", db::Variant(s != nullptr ? s->Descricao : "")},
                            {"USUARIO_FECHAMENTO", q.FieldByName("USUARIO_FECHAMENTO").Value()},
                            {"DATA_FECHAMENTO", q.FieldByName("DATA_FECHAMENTO").Value()},
                            {"ID_MODIFICA_OC", q.FieldByName("ID_MODIFICA_OC").Value()}});
}

// The closing columns of a close made now by the database user.
std::vector<ColunaGravada> fechamentoAgora(std::vector<ColunaGravada> colunas)
{
    colunas.push_back({"DATA_FECHAMENTO", "DATA_FECHAMENTO", db::Variant::date(sys::dateOf(DataHoraServidor()))});
    colunas.push_back({"USUARIO_FECHAMENTO", "USUARIO_FECHAMENTO", db::Variant(UsuarioBanco())});
    return colunas;
}

// The sum of the order's payment percentages, exact at the four decimals they are stored with.
sys::PercentageSum somaPercentuaisPagamento(double ordem, bool& temLinhas)
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG# 7173*/ P.PORCENTAGEM FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P"
                    " WHERE P.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.Open();
    sys::PercentageSum soma;
    temLinhas = !q.IsEmpty();
    for (q.First(); !q.Eof(); q.Next())
        soma.add(q.FieldByName("PORCENTAGEM").AsFloat());
    return soma;
}

// The futures answer of the order back to pending, when the company takes futures acceptances.
void reabreMercadoFuturo(db::DataSet& linha, db::Query& parametroCompra)
{
    if (!parametro(parametroCompra, "ACEITE_NEGOCIACAO_FUTURA", 1) ||
        linha.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() != 1)
        return;
    gravaColunas(linha,
                 {{"SITUACAO_NEGOCIACAO_M_FUTURO", "SITUACAO_NEGOCIACAO_M_FUTURO", db::Variant("P")},
                  {"DESCR_SIT_NEGOCIACAO_M_FUTURO", nullptr, db::Variant("Pendente")},
                  {"RESPOSTA_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO", db::Variant()},
                  {"JUSTIFICA_RECUSA_NEGOCIACAO", "JUSTIFICA_RECUSA_NEGOCIACAO", db::Variant()}});
}

bool parametro(db::Query& q, const char* campo, int valor)
{
    return q.Active() && !q.IsEmpty() && q.FieldByName(campo).AsInteger() == valor;
}

ui::Picture FiguraCicloVida(FiguraPasso passo)
{
    static constexpr const char* kNomes[] = {"apply", "cancel", "calculate", "ok", "back"};
    return ui::StandardPicture(kNomes[int(passo)]);
}

TOrdemCompraServico::TOrdemCompraServico(const Consultas& consultas)
    : c_(consultas)
{
}

// ---- the company and its approvers ----

double TOrdemCompraServico::EmpresaSelecionada() const
{
    return c_.Empresa.Active() && !c_.Empresa.IsEmpty() ? c_.Empresa.FieldByName("CODIGO_EMPRESA").AsFloat() : 0;
}

bool TOrdemCompraServico::UsuarioAprovador(double CodigoEmpresa)
{
    c_.Permissao.Close();
    c_.Permissao.ParamByName("CODIGO_EMPRESA").SetAsFloat(CodigoEmpresa);
    c_.Permissao.ParamByName("USUARIO").SetAsString(UsuarioBanco());
    c_.Permissao.Open();
    return !c_.Permissao.IsEmpty() && c_.Permissao.FieldByName("USUARIO").AsString() == UsuarioBanco();
}

std::optional<Recusa> TOrdemCompraServico::RecusaAprovador(ui::Component* dono, double empresa)
{
    const Relogin login = ConfirmaSupervisor(dono);
    if (login == Relogin::NaoConectou)
        return Aviso("Usuário e Senha não conferem!");
    if (login != Relogin::MesmoUsuario || !UsuarioAprovador(empresa))
        return Aviso("Usuário sem permissão para esta operação!");
    return std::nullopt;
}

// ---- whether the current order may still be changed ----

std::optional<Recusa> TOrdemCompraServico::RecusaSituacao(bool validar_recebimento)
{
    Consulta c("SELECT SITUACAO, NVL(ID_MODIFICA_OC, 0) ID_MODIFICA_OC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
               " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    db::Query& q = c.num("ID_ORDEM_COMPRA_GADO", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat()).abre();
    if (q.FieldByName("ID_MODIFICA_OC").AsFloat() > 0)
        return std::nullopt;
    const std::string situacao = q.FieldByName("SITUACAO").AsString();
    // An approved or received order whose items may still be negotiated under supervision.
    const auto liga = [](db::Query& p, const char* chave) {
        return p.Active() && !p.IsEmpty() && p.FieldByName(chave).AsInteger() == 1;
    };
    const bool aindaInclui = ItensSobSupervisao(situacao, liga(c_.ParametroCompra, "VALIDAR_COTA_OC"),
                                                liga(c_.Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC"));
    const char* mensagem = nullptr;
    if (situacao == kAprovada && !aindaInclui)
        mensagem = "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!";
    else if (situacao == kCancelada)
        mensagem = "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!";
    else if (situacao == kCalculada)
        mensagem = "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!";
    else if (situacao == kRecebida && validar_recebimento && !aindaInclui)
        mensagem = "ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois já foi recebida!";
    if (!mensagem)
        return std::nullopt;
    return Recusa {.Mensagem = mensagem, .Tipo = ui::MsgDlgType::Warning, .Caixa = true};
}

bool TOrdemCompraServico::ValidaNecessidadeAtualizaRecebimento()
{
    try {
        Consulta c("SELECT 1 FROM ZEPTA_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
                   " AND ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL AND ID_ENTIDADE_PROPRIETARIO = "
                   ":ID_ENTIDADE_PROPRIETARIO");
        c.num("ID_ORDEM_COMPRA_GADO", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat());
        c.q.ParamByName("ID_PROPRIEDADE_RURAL").SetValue(c_.Ordem.FieldByName("ID_PROPRIEDADE_RURAL").OldValue());
        c.q.ParamByName("ID_ENTIDADE_PROPRIETARIO")
            .SetValue(c_.Ordem.FieldByName("ID_ENTIDADE_PROPRIETARIO").OldValue());
        return c.temLinha();
    } catch (const std::exception&) {
        return false;
    }
}

bool TOrdemCompraServico::ValidaNecessidadeAtualizaNotaFiscal()
{
    try {
        Consulta c("SELECT 1 FROM ZEPTA_MAT.NOTA_ENTRADA WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        return c.num("ID_ORDEM_COMPRA_GADO", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat()).temLinha();
    } catch (const std::exception&) {
        return false;
    }
}

bool TOrdemCompraServico::PedeAtualizarRecebimentos(db::DataSet& Query)
{
    return Editando(Query) && (Mudou(Query, "Código Pecuarista") || Mudou(Query, "ID_PROPRIEDADE_RURAL")) &&
        ValidaSeExistenciaAcerto() && (ValidaNecessidadeAtualizaRecebimento() || ValidaNecessidadeAtualizaNotaFiscal());
}

bool TOrdemCompraServico::ValidaSeExistenciaAcerto()
{
    try {
        Consulta c("SELECT 1 FROM ZEPTA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        return !c.num("ID_ORDEM_COMPRA_GADO", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat()).temLinha();
    } catch (const std::exception&) {
        return false;
    }
}

bool TOrdemCompraServico::VerificaExisteAbate()
{
    Consulta c("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.CARCACA_PESAGEM C\n"
               " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA AND C.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
               "   AND C.LIBERADO_ENTRADA = 1");
    return c.num("ID_ORDEM_COMPRA", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat()).temLinha();
}

bool TOrdemCompraServico::VerificaExisteEscalaAbate()
{
    Consulta c("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA"
               " AND DATA_FECHAMENTO IS NOT NULL");
    return c.num("ID_ORDEM_COMPRA", c_.Ordem.FieldByName("Número Ordem Compra").AsFloat()).temLinha();
}

// ---- the order's parties ----

bool TOrdemCompraServico::PropriedadeDoProdutor(double IdPropriedade, double IdEntidade)
{
    Consulta c("SELECT 1 FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL"
               " AND ID_ENTIDADE = :ID_ENTIDADE");
    return c.num("ID_PROPRIEDADE_RURAL", IdPropriedade).num("ID_ENTIDADE", IdEntidade).temLinha();
}

std::optional<Recusa> TOrdemCompraServico::RecusaPropriedade(double IdPropriedade, double IdEntidade)
{
    if (PropriedadeDoProdutor(IdPropriedade, IdEntidade))
        return std::nullopt;
    return Aviso(kPropriedadeDeOutroProdutor);
}

bool TOrdemCompraServico::validarOCTerceiro()
{
    if (c_.Ordem.FieldByName("TIPO_ABATE").AsString() != "T" ||
        !informadoNaOrdem(c_.Ordem.FieldByName("Código Pecuarista")))
        return true;
    Consulta c("SELECT 1 FROM ZEPTA_MAT.V_ALMOXARIFADO A, ZEPTA_VEN.ENTIDADE E\n"
               " WHERE A.TERCEIROS = 2\n"
               "   AND A.ID_ENTIDADE_RELACIONADA = E.ID_ENTIDADE\n"
               "   AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE\n"
               "   AND EXISTS (SELECT 1 FROM ZEPTA_MAT.ENDERECO_ALMOXARIFADO EA\n"
               "                WHERE EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO)");
    return c.num("CODIGO_ENTIDADE", c_.Ordem.FieldByName("Código Pecuarista").AsFloat()).temLinha();
}

std::optional<BloqueioPropriedade> TOrdemCompraServico::UltimoBloqueio(const db::Variant& propriedade)
{
    return purchase_orders::UltimoBloqueio(c_.HistoricoBloqueio, propriedade);
}

// ---- the close and the approval ----

void TOrdemCompraServico::InsereLog(const std::string& tipo, double ordem)
{
    db::Query q;
    PreparaConsulta(q,
                    "INSERT INTO ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA (id_historico_aprovacao_compra,"
                    " id_ordem_compra_gado, tipo) VALUES (zepta_pec.sq_historico_aprovacao_compra.NEXTVAL,"
                    " :id_ordem_compra_gado, :tipo)");
    q.ParamByName("id_ordem_compra_gado").SetAsFloat(ordem);
    q.ParamByName("tipo").SetAsString(tipo);
    q.ExecSQL();
}

std::optional<Recusa> TOrdemCompraServico::RecusaPlanejamentos()
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG# 3356*/ COUNT(1) QUANTIDADE FROM ZEPTA_PEC.TRANSPORTE_ANIMAL"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND DATA_ENCERRAMENTO IS NOT NULL");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(numeroDaOrdem(c_.Ordem));
    q.Open();
    if (q.FieldByName("QUANTIDADE").AsInteger() == 0)
        return std::nullopt;
    return Aviso("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de transporte "
                 "finalizado para a mesma.\rPara realizar essa operação será necessário desfazer a finalização "
                 "do(s) planejamento(s) de transporte desta ordem de compra!");
}

std::optional<Recusa> TOrdemCompraServico::RecusaNumeroMonitoramentoTAC()
{
    if (!parametro(c_.ParametroCompra, "UTILIZA_INTEGRACAO_NICEPLANET", 1))
        return std::nullopt;
    if (!sys::trim(c_.Ordem.FieldByName("NUMERO_MONITORAMENTO_TAC").AsString()).empty())
        return std::nullopt;
    return Recusa {"Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ", ui::MsgDlgType::Warning, false,
                   "DBEdtNumeroTAC"};
}

std::optional<Recusa> TOrdemCompraServico::RecusaFormaPagamento(double ordem)
{
    bool temLinhas = false;
    const sys::PercentageSum soma = somaPercentuaisPagamento(ordem, temLinhas);
    if (soma.belowHundred())
        return Recusa {.Mensagem = "Somente é permitido fazer o fechamento da ordem de compra caso o percentual de "
                                   "pagamento seja igual a 100%! \rPercentual informado na Ordem de Compra: " +
                           sys::floatToStr(soma.value()) + "%!",
                       .Tipo = ui::MsgDlgType::Error};
    if (!parametro(c_.Parametros, "ATIVA_ALCADA_COMPRA", 1))
        return std::nullopt;
    // The instalment against the cash stored on its own row, compared in cents.
    db::Query q;
    PreparaConsulta(
        q,
        "SELECT /*PRG# 3362*/ F.DATA, NVL(F.VALOR_PARCELA, 0) VALOR_PARCELA, NVL(F.CAIXA_DISPONIVEL, 0) CAIXA_LINHA,"
        "       NVL((SELECT A.CAIXA_DISPONIVEL FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA A"
        "             WHERE A.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND A.DATA = F.DATA), 0) CAIXA_DISPONIVEL,"
        "       O.CODIGO_EMPRESA"
        "  FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
        " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND F.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
        " ORDER BY F.DATA, F.ID_FORMA_PAGAMEN_ORDEM_COMPRA");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const double parcela = q.FieldByName("VALOR_PARCELA").AsFloat();
        if (!sys::centsExceed(parcela, q.FieldByName("CAIXA_LINHA").AsFloat()))
            continue;
        return Aviso("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento " +
                     sys::dateToStr(q.FieldByName("DATA").AsDateTime()) +
                     " excedeu o \"Caixa Disponível\" para esta data na empresa " +
                     q.FieldByName("CODIGO_EMPRESA").AsString() +
                     "!\rValor Parcela: " + sys::formatFloat(",0.00", parcela) +
                     ", Caixa Disponível: " + sys::formatFloat(",0.00", q.FieldByName("CAIXA_DISPONIVEL").AsFloat()));
    }
    return std::nullopt;
}

std::optional<Recusa> TOrdemCompraServico::RecusaParametrizacaoAprovacaoPrecoAcimaTabela()
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT 1 FROM ZEPTA_PEC.PARAMETROS P, ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO C"
                    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND C.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
                    "   AND NVL(P.APROVACAO_ORDEM_COMPRA, 0) = 0 AND C.APROVACAO_PRECO_ACIMA_WF = 1"
                    "   AND C.VALIDAR_COTA_OC = 2");
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return Aviso("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da Tolerância. É "
                 "ncessário habilitar \"Utiliza Aprovação de Ordens de Compra\" nos Parâmetros de Compra de "
                 "Matéria-Prima");
}

bool TOrdemCompraServico::JustificaAcimaTabela(ui::Component* dono, std::optional<std::string>& justificativa)
{
    justificativa.reset();
    db::Query q;
    PreparaConsulta(q,
                    "SELECT 1 Justificar FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND SITUACAO = 'AM'");
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(numeroDaOrdem(c_.Ordem));
    q.Open();
    if (q.IsEmpty())
        return true;
    const auto [confirmada, texto] =
        MostraDialogo<TF_OrdemCompraJustificativaPreco>(dono, [](TF_OrdemCompraJustificativaPreco& d) {
            return std::pair {d.vConfirmaJustificativa, d.MemoJustificativa->Text()};
        });
    // "Cancelar" ends the close before it begins.
    if (!confirmada)
        return false;
    justificativa = texto;
    return true;
}

std::optional<Recusa> RecusaJustificativa(const std::optional<std::string>& justificativa)
{
    if (!justificativa || !sys::trim(*justificativa).empty())
        return std::nullopt;
    return Aviso("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços");
}

void TOrdemCompraServico::fecharOrdemCompraGado(const std::optional<std::string>& justificativa)
{
    const double ordem = numeroDaOrdem(c_.Ordem);
    if (justificativa) {
        auto colunas = fechamentoAgora(ColunasSituacao(kFechada));
        colunas.push_back({"JUSTIFICATIVA_ACIMA_TABELA", "JUSTIFICATIVA_ACIMA_TABELA", db::Variant(*justificativa)});
        gravaColunas(c_.Ordem, colunas);
    } else if (!parametro(c_.ParametroCompra, "VALIDAR_COTA_OC", 2) ||
               !parametro(c_.ParametroCompra, "APROVACAO_PRECO_ACIMA_WF", 1)) {
        gravaColunas(c_.Ordem, fechamentoAgora(ColunasSituacao(kFechada)));
    } else {
        // Automatic approval: the closing date and user stay as they were.
        gravaColunas(c_.Ordem, ColunasSituacao(kAprovada));
        InsereLog(kHistoricoAprovacao, ordem);
    }
}

void TOrdemCompraServico::gerarAnexoParaAprovacao()
{
    const double ordem = numeroDaOrdem(c_.Ordem);
    const std::string chave = sys::floatToStr(ordem);
    struct Fecha {
        TRelatorioOrdemCompra& r;
        ~Fecha() { r.Fecha(); }
    } fecha {c_.Relatorio};
    c_.Relatorio.Abre(ordem);
    db::Query& relatorio = c_.Relatorio.Q_Relatorio;
    if (relatorio.IsEmpty() || relatorio.FieldByName("APROVACAO_ORDEM_COMPRA").AsInteger() != 1)
        return;
    const std::string nome = "OC_MATERIA_PRIMA" + chave;
    PastaPrivada pasta;
    const std::string arquivo = (pasta.caminho / (nome + ".pdf")).string();
    AnexoAprovacao anexo(relatorio);
    if (!rpt::exportPdf(anexo.ppReportAnexo, arquivo))
        return;
    // One attachment per order: a new close replaces the last one.
    db::Query apaga;
    PreparaConsulta(apaga, "DELETE FROM ZEPTA_GER.WORKFLOW_ANEXO WHERE id_tabela_base = 8 AND chave = :chave");
    apaga.ParamByName("chave").SetAsString(chave);
    apaga.ExecSQL();
    db::Query insere;
    PreparaConsulta(insere,
                    "INSERT INTO ZEPTA_GER.WORKFLOW_ANEXO (id_workflow_anexo, id_tabela_base, chave, data_criacao,"
                    " usuario_criacao, nome_anexo, anexo) VALUES (:id_workflow_anexo, 8, :chave, :data_criacao,"
                    " :usuario_criacao, :nome_anexo, :anexo)");
    insere.ParamByName("id_workflow_anexo").SetAsFloat(ProximoSequencial("zepta_ger.sq_workflow_anexo"));
    insere.ParamByName("chave").SetAsString(chave);
    insere.ParamByName("data_criacao").SetAsDateTime(DataHoraServidor());
    insere.ParamByName("usuario_criacao").SetAsString(UsuarioBanco());
    insere.ParamByName("nome_anexo").SetAsString(nome);
    insere.ParamByName("anexo").SetAsBlob(bytesDe(arquivo));
    insere.ExecSQL();
}

void TOrdemCompraServico::gravaPDFOrdemCompra(double ordem)
{
    PastaPrivada pasta;
    const std::string arquivo = (pasta.caminho / ("OrdemCompraGado_" + sys::floatToStr(ordem) + ".pdf")).string();
    if (!c_.Relatorio.ExportaPdf(ordem, arquivo))
        return;
    db::Query q;
    PreparaConsulta(q,
                    "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET PDF_ACEITE_NEGOCIACAO_M_FUTURO = :PDF"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
    q.ParamByName("PDF").SetAsBlob(bytesDe(arquivo));
    q.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(ordem);
    q.ExecSQL();
}

} // namespace zepta::purchase_orders
