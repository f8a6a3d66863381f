#pragma once
// The postal-code lookup: asks the suite's postal-code service for the address of a postal code
// (Consulta) or, in its own window, for the postal codes of an address (Pesquisa), and records
// every postal code it confirms, with its city, in the finance tables.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/net/Http.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBGrid.h"

#include <chrono>
#include <string>

namespace zepta::integrations {

struct TDadosCEP {
    double IDCidade = 0; // the city's key in ZEPTA_FIN.CIDADE
    std::string CodigoMunicipio; // IBGE code
    std::string CEP; // five digits, "-", three digits
    std::string Endereco;
    std::string UF;
    std::string Municipio;
    std::string Bairro;
};

// A postal code as the tables write it: "-" before the sixth character of eight digits.
std::string CepComTraco(const std::string& cep);

class TF_CEP : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_CEP, platform::ui::TForm)
    explicit TF_CEP(platform::ui::Component* owner);

    // 0: found (Dados filled and the tables brought up to date); -1: not found; 9: the service
    // could not be reached or failed.
    int Consulta(const std::string& pCEP);
    // Shows the address search; after OK, Consulta of the chosen row's postal code; -2 when
    // cancelled (or confirmed without a row).
    int Pesquisa();
    void Inicializa();
    // Records Dados: its city (found by state and name, else added) and its postal code when the
    // table does not have it; on the shared connection, in the caller's transaction if one is open.
    void SincronizaTabelas();

    TDadosCEP Dados;
    // The bound of each call to the service.
    std::chrono::milliseconds TempoLimite {std::chrono::seconds(15)};

    platform::db::MemoryDataSet CDS;
    platform::db::DataSource DS_CDS;
    platform::net::HttpClient HTTPRIO;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TSpeedButton* B_Localiza;
    platform::ui::TPanel* Panel1;
    platform::ui::TLabel* Label_End;
    platform::ui::TEdit* edtEnd;
    platform::ui::TLabel* Label_Bairro;
    platform::ui::TEdit* edtBairro;
    platform::ui::TLabel* Label_Munic;
    platform::ui::TEdit* edtMunic;
    platform::ui::TLabel* Label_Uf;
    platform::ui::TEdit* edtUf;
    platform::ui::TLabel* Label_Limite;
    platform::ui::TSpinEdit* spnLimite;
    platform::ui::TLabel* Label_Resultados;
    platform::ui::TDBGrid* DBGrid1;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Localizar1;
    platform::ui::TMenuItem* OK1;
    platform::ui::TMenuItem* Cancela1;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
    void B_LocalizaClick(platform::ui::Component* Sender);

private:
    void CriaCDS();
};

} // namespace zepta::integrations
