#pragma once
// The payment modality rows of a payable title: Q_Titulo_Modalidade (the title's rows with the
// supplier's default account and the totals over the title, cached updates) and
// Q_Total_Modalidade, with the rows' open, new-row and before-post steps. The title detail owns one
// and hands it what it needs of the title (ContextoModalidades); its modality buttons open the
// modality screen on Q_Titulo_Modalidade for a new row, an alteration or a deletion.
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe_Modalidade;

// The 73 columns a modality row is written with, in their order.
const std::vector<std::string>& ColunasModalidade();

// What the rows need of their title, given by the screen that shows the title.
struct ContextoModalidades {
    // Owns the rows and the modality screen.
    platform::ui::Component& Dono;
    // The title's dataset (its row is the title the rows belong to).
    std::function<platform::db::Query&()> Titulo;
    // The payments of the title that no modality row carries, reversed ones taken off.
    std::function<double()> TotalPagoSemModalidade;
    // The title's net value recomputed, and the title saved (inside the caller's transaction).
    std::function<void()> CalculaValorLiquido;
    std::function<void(platform::db::Query&)> GravaTitulo;
};

class TModalidadesTitulo : public platform::ui::Component {
public:
    explicit TModalidadesTitulo(ContextoModalidades contexto);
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
    // rules run, and the layout name of the modality bank it shows.
    std::function<void(platform::db::DataSet&)> AntesDasRegras;
    std::function<std::string()> LeiauteAtual;

    // The title the rows belong to.
    platform::db::Query& Titulo() { return contexto_.Titulo(); }

private:
    ContextoModalidades contexto_;
    TF_Titulo_Pagar_Detalhe_Modalidade* tela_ = nullptr;
};

} // namespace zepta::payables
