#pragma once
// The title detail's header above the tabs, but for the origin and the day's quotation: the key,
// the collection place, the company, the species and number, the supplier, the contract and the
// enrolment; their search buttons (and F3 in the fields) and the checks and looked-up names each
// field applies when the user leaves it.
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <optional>
#include <string>

namespace zepta::payables {

// The header's refusals: the title's number and species before a save, and the checks of the
// fields as they are left (what was found goes in).
std::optional<Recusa> VerificaNumeroEEspecie(const std::string& numero, const std::string& especie);
std::optional<Recusa> VerificaEspeciePermitida(bool permitida);
std::optional<Recusa> VerificaEntidadeAtiva(bool ativa);
std::optional<Recusa> VerificaContratoDoFornecedor(bool doFornecedor);

class TituloPagarAbaPartes {
public:
    // `origem` is the origin the header shows (the contract is checked for contract titles only).
    TituloPagarAbaPartes(const ContextoAbaTitulo& contexto, std::function<std::string()> origem);

    void B_LocalClick(platform::ui::Component* Sender);
    void b_EmpresaClick(platform::ui::Component* Sender);
    void B_EspecieClick(platform::ui::Component* Sender);
    void b_FornecedorClick(platform::ui::Component* Sender);
    void B_ContratoClick(platform::ui::Component* Sender);
    void b_MatriculaClick(platform::ui::Component* Sender);
    void DBEdit13Exit(platform::ui::Component* Sender);
    void DBEdit20Exit(platform::ui::Component* Sender);
    void DBEdit15Exit(platform::ui::Component* Sender);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void DBEdit18Exit(platform::ui::Component* Sender);
    // Raises "Empresa não permitida!" (focus on `campo`) for a company the session may not use.
    void VerificaEmpresaPermitida(const Variant& codigo, platform::ui::TWinControl* campo);
    // The user's collection place for the company, fixed for invoice titles when there is one.
    void LocalCobrancaPadrao();
    // The company is not changed where the data is replicated.
    void regraEmpresa();
    // The header's rows, for the form's control table (the quotation and the origin follow them).
    platform::ui::table::Table linhasPartes();
    // After the table is built: the contract and enrolment fields hidden.
    void criaPartes();

    // The header's controls, made by its rows.
    platform::ui::TPanel* pnlCabecalho;
    platform::ui::TLabel* Label_Chave;
    platform::ui::TDBText* DBText_Chave;
    platform::ui::TLabel* Label_Local;
    platform::ui::TDBEdit* DBEdit13;
    platform::ui::TSpeedButton* B_Local;
    platform::ui::TDBText* DBText_Local;
    platform::ui::TLabel* Label_Empresa;
    platform::ui::TDBEdit* DBEdit20;
    platform::ui::TSpeedButton* b_Empresa;
    platform::ui::TDBText* DBText_Empresa;
    platform::ui::TLabel* Label_Especie;
    platform::ui::TDBEdit* DBEdit15;
    platform::ui::TSpeedButton* B_Especie;
    platform::ui::TDBText* DBText_Especie;
    platform::ui::TLabel* Label_Numero;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TLabel* Label_Fornecedor;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* b_Fornecedor;
    platform::ui::TDBText* DBText_Fornecedor;
    platform::ui::TLabel* Label_Cnpj;
    platform::ui::TDBText* DBText_Cnpj;
    platform::ui::TLabel* Label_Contrato;
    platform::ui::TDBEdit* DBEdit18;
    platform::ui::TSpeedButton* B_Contrato;
    platform::ui::TLabel* Label_Documento;
    platform::ui::TDBEdit* dbdtDocumento;
    platform::ui::TSpeedButton* b_Matricula;

private:
    ContextoAbaTitulo c;
    std::function<std::string()> origem_;
};

} // namespace zepta::payables
