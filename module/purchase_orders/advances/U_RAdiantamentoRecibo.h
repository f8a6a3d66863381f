#pragma once
// The advance receipt: one A4 page in two copies ("1ª Via" and "2ª Via" / "Cópia") in which the
// seller declares that he received the advance's amount from the order's company, with the amount
// written out in words. Read from the order detail: its advances tab's current advance and company query
// (Q_Empresa, reopened for the order's company) and the order row the detail edits.
#include "module/common/U_LinhasRelatorio.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <string>

namespace platform::db {
class Query;
}
namespace platform::ui {
class Component;
}

namespace zepta::purchase_orders {

class TF_RAdiantamentoRecibo {
public:
    // Takes the texts of the current advance, the company and the order now.
    TF_RAdiantamentoRecibo(const platform::db::DataSet& adiantamento, const platform::db::DataSet& empresa,
                           const platform::db::DataSet& ordem);
    TF_RAdiantamentoRecibo(const TF_RAdiantamentoRecibo&) = delete;
    TF_RAdiantamentoRecibo& operator=(const TF_RAdiantamentoRecibo&) = delete;

    // One row: the advance's value, the company's and the seller's texts.
    platform::db::MemoryDataSet Recibo;
    platform::report::Report ppReport1;

    // The pages without a dialog; the receipt as a PDF file (whether one was written); the
    // report preview owned by `owner`.
    platform::report::Document Monta(const platform::report::TextMeasurer& measurer);
    bool ExportaPdf(const std::string& caminho);
    void Visualiza(platform::ui::Component* owner);

    // "(" + the value written out in words, upper case + ")".
    static std::string ValorPorExtenso(double valor);

private:
    TLinhasDataSet linhas_;
    platform::report::Image* logo1_ = nullptr;
    platform::report::Image* logo2_ = nullptr;
    void carregaLogotipos();
};

// The detail's "Imprimir Recibo": the company query reopened for the order's company, and the
// receipt of the current advance previewed (owned by `dono`) and freed. Nothing happens without a
// current advance.
void MostraReciboAdiantamento(platform::ui::Component* dono, platform::db::Query& adiantamento,
                              platform::db::Query& empresa, const platform::db::DataSet& ordem);

} // namespace zepta::purchase_orders
