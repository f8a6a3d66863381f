#pragma once
// The title detail's "Ocorrências" tab: the occurrences of the title with their add and delete
// actions (the title stored first and re-read after, so what an occurrence changes on it shows),
// the dataset's rules and the observation viewer.
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe_Ocorrencia;

class TituloPagarAbaOcorrencias {
public:
    // `aposGravar` runs after an occurrence is stored (the list's audit text of the change).
    TituloPagarAbaOcorrencias(const ContextoAbaTitulo& contexto, std::function<void()> aposGravar);

    platform::db::Query Q_HistoricoOcorrencia;
    platform::db::UpdateSQL Upd_HistoricoOcorrencia;
    platform::db::DataSource DS_HistoricoOcorrencia;

    // The occurrences: their rows reopened for the title, the tab's buttons, the observation
    // viewer and the dataset's events.
    void ReabreOcorrencias();
    void B_AdicionaOcorrenciaClick(platform::ui::Component* Sender);
    void B_ExcluiOcorrenciaClick(platform::ui::Component* Sender);
    void DBGridOcorrenciaCellClick(platform::ui::TColumn& Column);
    void Q_HistoricoOcorrenciaAfterInsert(platform::db::DataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforePost(platform::db::DataSet& DataSet);
    void Q_HistoricoOcorrenciaAfterPost(platform::db::DataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(platform::db::DataSet& DataSet);
    platform::ui::table::Table linhasOcorrencias();
    void criaOcorrencias();

    // The tab's controls, made by its rows.
    platform::ui::TTabSheet* TS_Ocorrencias;
    platform::ui::TSpeedButton* B_AdicionaOcorrencia;
    platform::ui::TSpeedButton* B_ExcluiOcorrencia;
    platform::ui::TDBGrid* DBGridOcorrencia;
    platform::ui::TPopupMenu* PopupOcorrencia;
    platform::ui::TMenuItem* AdicionaOcorrencia1;
    platform::ui::TMenuItem* ExcluiOcorrencia1;

private:
    ContextoAbaTitulo c;
    std::function<void()> aposGravar_;
    // The entry dialog while the tab shows it (its save runs the dataset's rules): none otherwise.
    TF_Titulo_Pagar_Detalhe_Ocorrencia* dialogo_ = nullptr;
};

} // namespace zepta::payables
