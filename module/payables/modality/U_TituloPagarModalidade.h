#pragma once
// The payment modality rows of the title in the payable-title detail: Q_Titulo_Modalidade (the
// title's rows with the supplier's default account and the totals over the title, cached updates)
// and Q_Total_Modalidade, with the rows' open, new-row and before-post steps. The detail owns one
// (ModalidadesDoTitulo); its modality buttons open the modality screen on Q_Titulo_Modalidade
// through the detail's Dialogos ("Modalidade" alters the current row, "Modalidade.Nova" adds one,
// "Modalidade.Exclui" deletes it).
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_Detalhe_Modalidade;

// The 73 columns a modality row is written with, in their order.
const std::vector<std::string>& ColunasModalidade();

class TModalidadesTitulo : public platform::ui::Component {
public:
    explicit TModalidadesTitulo(TF_Titulo_Pagar_Detalhe& detalhe);
    ~TModalidadesTitulo() override;

    platform::db::Query Q_Titulo_Modalidade;
    platform::db::UpdateSQL Upd_Titulo_Modalidade;
    platform::db::DataSource DS_Titulo_Modalidade;
    platform::db::Query Q_Total_Modalidade;

    // Reopens both queries for the detail's title (its SEQUENCIAL_TITULO_PAGAR).
    void Reabre();
    void AbreTotal();

    // The payments of the title that no modality row carries, reversed ones taken off.
    double TotalPagoSemModalidade();
    // What the rows leave to pay (step 3 of the open): set by the after-open step.
    double Restante = 0;

    void Q_Titulo_ModalidadeAfterOpen(platform::db::DataSet& DataSet);
    void Q_Titulo_ModalidadeAfterInsert(platform::db::DataSet& DataSet);
    void Q_Titulo_ModalidadeBeforePost(platform::db::DataSet& DataSet);

    // The rules' input from the current row, its title and the other rows.
    EntradaModalidade EntradaDaLinha();

    // The modality screen, made on first use and kept while the detail exists; the detail's
    // modality buttons open it for a new row, on the current row, or delete that row (each
    // reopens both queries afterwards).
    TF_Titulo_Pagar_Detalhe_Modalidade& Tela();
    void NovaModalidade();
    void AlteraModalidade();
    void ExcluiModalidade();

    // Set by the detail's modality tab: what the after-open step enables or disables there (the
    // "Ad&iciona" button; the payee code edit and its search button).
    std::function<void(bool)> HabilitaAdiciona;
    std::function<void(bool)> HabilitaFavorecido;

    // Set by the modality screen while it exists: its layout grid written into the row before the
    // rules run, the focus a refusal sends, and the layout name of the modality bank it shows.
    std::function<void(platform::db::DataSet&)> AntesDasRegras;
    std::function<void(FocoRecusa)> FocaRecusa;
    std::function<std::string()> LeiauteAtual;

    TF_Titulo_Pagar_Detalhe& Detalhe() { return detalhe_; }

private:
    TF_Titulo_Pagar_Detalhe& detalhe_;
    TF_Titulo_Pagar_Detalhe_Modalidade* tela_ = nullptr;
};

// The detail's modality rows (made with the detail).
TModalidadesTitulo& ModalidadesDoTitulo(TF_Titulo_Pagar_Detalhe& detalhe);

// Makes the detail's modality rows and sets its openers in Dialogos; the detail's constructor
// calls it once.
void PreparaModalidades(TF_Titulo_Pagar_Detalhe& detalhe);

} // namespace zepta::payables
