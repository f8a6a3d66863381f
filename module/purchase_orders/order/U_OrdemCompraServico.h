#pragma once
// The order service: the checks and life-cycle steps on the current order that the main
// purchase-order screen and the order detail both run. It works on the queries it is given (the
// order rows, whose current row is the order, the selected company, the company's parameters, the
// approvers and the property's block history) and on the printed order; it knows no screen. A
// step that asks something of the user takes the component its dialog belongs to.
#include "platform/db/engine/Value.h"

#include "module/common/U_Recusa.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
class Query;
} // namespace platform::db
namespace platform::sys {
class PercentageSum;
}
namespace platform::ui {
class Component;
struct Picture;
} // namespace platform::ui

namespace zepta::purchase_orders {

inline constexpr const char* kSituacaoAtualizadaPorOutro =
    "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!";
inline constexpr const char* kPropriedadeDeOutroProdutor =
    "ATENÇÃO! A proriedade rural informada não pertence a este produtor.";

class TRelatorioOrdemCompra;
struct BloqueioPropriedade;

// Whether the parameter row's integer column equals the value; false while the query is closed or
// has no row (a company without parameters).
bool parametro(platform::db::Query& q, const char* campo, int valor);

// ---- the order row's writes the life-cycle steps share ----

// A column of the order written by key, with the row's field that shows it.
struct ColunaGravada {
    const char* Campo;
    const char* NaTabela; // nullptr: a field of the list only
    platform::db::Value Valor;
};
// Writes the columns of the row's order by key and makes them the row's stored values; the row's
// other pending changes stay pending.
void gravaColunas(platform::db::DataSet& linha, const std::vector<ColunaGravada>& colunas);
// The situation with its description, as the row shows them.
std::vector<ColunaGravada> ColunasSituacao(const std::string& codigo);
// The closing columns of a close made now by the database user, after the given ones.
std::vector<ColunaGravada> fechamentoAgora(std::vector<ColunaGravada> colunas);
// What the package stored for the order (situation, closing columns, open modification) taken
// into the row; used after each procedure and after a rollback.
void tomaSituacaoGravada(platform::db::DataSet& linha);
// Runs a procedure of the order package on the order; refused (kSituacaoAtualizadaPorOutro) while
// an approval of the order waits for the webhook service.
void executaPasso(const char* procedimento, double ordem);
// The sum of the order's payment percentages, exact at the four decimals they are stored with;
// temLinhas tells whether the order has payment forms at all.
platform::sys::PercentageSum somaPercentuaisPagamento(double ordem, bool& temLinhas);
// The futures answer of the order back to pending, when the company takes futures acceptances.
void reabreMercadoFuturo(platform::db::DataSet& linha, platform::db::Query& parametroCompra);

// The glyphs of the situation buttons of both screens: a step's own, and the undo one.
enum class FiguraPasso { Fechar, Cancelar, Calcular, Aprovar, Retorna };
platform::ui::Picture FiguraCicloVida(FiguraPasso passo);

// Refuses a price justification given empty (none asked: no refusal).
std::optional<Recusa> RecusaJustificativa(const std::optional<std::string>& justificativa);

class TOrdemCompraServico {
public:
    // What the service works on.
    struct Consultas {
        platform::db::Query& Ordem; // the order rows; the current one is the order
        platform::db::Query& Empresa; // the selected production line's row (CODIGO_EMPRESA)
        platform::db::Query& ParametroCompra;
        platform::db::Query& Parametros;
        platform::db::Query& Permissao; // the approvers of a company (CODIGO_EMPRESA, USUARIO)
        platform::db::Query& HistoricoBloqueio; // a property's latest block row (ID_PROPRIEDADE_RURAL)
        TRelatorioOrdemCompra& Relatorio; // the printed order
    };
    explicit TOrdemCompraServico(const Consultas& consultas);

    const Consultas& Dados() const { return c_; }

    // ---- the company and its approvers ----
    // The company of the selected production line (0 when none).
    double EmpresaSelecionada() const;
    // Opens the approvers of a company for the current database user; true when the user is one.
    bool UsuarioAprovador(double CodigoEmpresa);
    // The re-login of the current database user, who must approve orders of the company; a
    // refusal otherwise. The login dialog belongs to `dono`.
    std::optional<Recusa> RecusaAprovador(platform::ui::Component* dono, double empresa);

    // ---- whether the current order may still be changed ----
    // Read from the database: a refusal when the order's situation forbids the change.
    // validar_recebimento: a received order is refused too.
    std::optional<Recusa> RecusaSituacao(bool validar_recebimento);
    // A lot of the order has a carcass weighing released for entry.
    bool VerificaExisteAbate();
    // A lot of the order has its slaughter schedule closed.
    bool VerificaExisteEscalaAbate();
    // A receipt of the order carries the property and owner the row was read with.
    bool ValidaNecessidadeAtualizaRecebimento();
    // An entry invoice names the order.
    bool ValidaNecessidadeAtualizaNotaFiscal();
    // The order has no settlement.
    bool ValidaSeExistenciaAcerto();
    // Whether saving the edited order row of Query updates its receipts and producer invoices:
    // its seller or property changed while the order has a settlement and receipts or invoices to
    // update.
    bool PedeAtualizarRecebimentos(platform::db::DataSet& Query);

    // ---- the order's parties ----
    // Whether the property belongs to the seller; a refusal (kPropriedadeDeOutroProdutor) when it
    // does not.
    bool PropriedadeDoProdutor(double IdPropriedade, double IdEntidade);
    std::optional<Recusa> RecusaPropriedade(double IdPropriedade, double IdEntidade);
    // False when a slaughter for others' stock lacks the seller's warehouse of stock for others.
    bool validarOCTerceiro();
    // The latest block-history row of a property.
    std::optional<BloqueioPropriedade> UltimoBloqueio(const platform::db::Value& propriedade);

    // ---- the close and the approval ----
    // Adds a row of the approval history: tipo kHistoricoAprovacao or kHistoricoDesfazAprovacao.
    void InsereLog(const std::string& tipo, double ordem);
    // A refusal when the current order has a finished transport planning.
    std::optional<Recusa> RecusaPlanejamentos();
    // A refusal (focused on the detail's field) when the company integrates the animal monitoring
    // and the current order has no TAC monitoring number; none otherwise.
    std::optional<Recusa> RecusaNumeroMonitoramentoTAC();
    // A refusal when the order's payment forms do not reach 100% or an instalment exceeds the
    // cash stored for its day (with the daily authority on).
    std::optional<Recusa> RecusaFormaPagamento(double ordem);
    // A refusal when the company's approval parameters contradict each other.
    std::optional<Recusa> RecusaParametrizacaoAprovacaoPrecoAcimaTabela();
    // Before a close's transaction: the price justification (a dialog of `dono`) when an item is
    // above the price table, into `justificativa` (RecusaJustificativa refuses an empty one);
    // false when the user gives up the close.
    bool JustificaAcimaTabela(platform::ui::Component* dono, std::optional<std::string>& justificativa);
    // The situation of the current order after its close: closed (with the justification asked
    // before, when there is one), or approved at once.
    void fecharOrdemCompraGado(const std::optional<std::string>& justificativa);
    // Stores the order's PDF as its approval attachment when the company approves orders.
    void gerarAnexoParaAprovacao();
    // Stores the printed order as the order's futures-acceptance PDF.
    void gravaPDFOrdemCompra(double ordem);

private:
    Consultas c_;
};

} // namespace zepta::purchase_orders
