#pragma once
// The printed payment history of a title: a header with the title, one line per history row
// (Q_Baixa of the detail), a summary with the values of the screen's currency panels and a
// footer with the print date and the page.
#include "module/common/U_LinhasRelatorio.h"
#include "module/payables/titles/TituloPagarHistoricoRegras.h"

#include "platform/report/Report.h"

#include <string>

namespace platform::db {
class DataSet;
}

namespace zepta::payables {

// The texts of the header and the summary, as the detail shows them.
struct DadosHistoricoPagamento {
    std::string Empresa, NumeroTitulo, Fornecedor, Vencimento, Valor;
    std::string Original, Atualizado, LiquidadoNacional, LiquidadoEstrangeiro, EmAberto;
    ResumoRelatorio Resumo;
};

class THistoricoPagamentoRelatorio {
public:
    THistoricoPagamentoRelatorio(platform::db::DataSet& baixas, const DadosHistoricoPagamento& dados);
    THistoricoPagamentoRelatorio(const THistoricoPagamentoRelatorio&) = delete;
    THistoricoPagamentoRelatorio& operator=(const THistoricoPagamentoRelatorio&) = delete;

    platform::report::Report ppReport1;

private:
    TLinhasDataSet linhas_;
    platform::report::Image* logo_ = nullptr;
};

} // namespace zepta::payables
