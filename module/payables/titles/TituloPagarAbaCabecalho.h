#pragma once
// The title detail's header and "Documento" fields: their search buttons (and F3 in the fields),
// the checks and derived values each field applies when the user leaves it, the change of origin
// with the unlinking of the title's entry invoices, the exchange-closing panel and the net value.
// The arithmetic is TituloPagarCabecalhoRegras; the handlers read the row, call it and write back.
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarAba.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <string>

namespace zepta::payables {

// The header's refusals: the title's number and species before a save, and the checks of the
// fields as they are left (what was found goes in).
std::optional<Recusa> VerificaNumeroEEspecie(const std::string& numero, const std::string& especie);
std::optional<Recusa> VerificaEspeciePermitida(bool permitida);
std::optional<Recusa> VerificaEntidadeAtiva(bool ativa);
std::optional<Recusa> VerificaContratoDoFornecedor(bool doFornecedor);
std::optional<Recusa> VerificaVencimentoInformado(bool informado);

class TituloPagarAbaCabecalho {
public:
    explicit TituloPagarAbaCabecalho(TF_Titulo_Pagar_Detalhe& detalhe);

    // The header's searches and exit rules.
    void B_LocalClick(platform::ui::Component* Sender);
    void b_EmpresaClick(platform::ui::Component* Sender);
    void B_EspecieClick(platform::ui::Component* Sender);
    void b_FornecedorClick(platform::ui::Component* Sender);
    void B_ContratoClick(platform::ui::Component* Sender);
    void b_MatriculaClick(platform::ui::Component* Sender);
    void B_BancoClick(platform::ui::Component* Sender);
    void B_MoedaClick(platform::ui::Component* Sender);
    void DBEdit13Exit(platform::ui::Component* Sender);
    void DBEdit20Exit(platform::ui::Component* Sender);
    void DBEdit15Exit(platform::ui::Component* Sender);
    void DBEdit1Exit(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void DBEdit18Exit(platform::ui::Component* Sender);
    void RG_OrigemEnter(platform::ui::Component* Sender);
    void RG_OrigemChange(platform::ui::Component* Sender);
    // What the origin shows: the invoice tab, the contract and the enrolment fields.
    void MostraPorOrigem(const std::string& origem);
    // The emission label and the invoice tab, shown for the origins that have an invoice.
    void MostraEmissaoENotas(const std::string& origem);
    void RG_OrigemClick(platform::ui::Component* Sender);
    void RG_OrigemExit(platform::ui::Component* Sender);
    void DBEdit10Exit(platform::ui::Component* Sender);
    void DBEdit4Exit(platform::ui::Component* Sender);
    void DBDateEdit2Exit(platform::ui::Component* Sender);
    void DBDateEdit3Exit(platform::ui::Component* Sender);
    void DBDateEdit4Exit(platform::ui::Component* Sender);
    void DBEdit7Exit(platform::ui::Component* Sender);
    void dbMultaPercExit(platform::ui::Component* Sender);
    void dbMoraPercExit(platform::ui::Component* Sender);
    void DBEdit12Exit(platform::ui::Component* Sender);
    void DBEdit9Exit(platform::ui::Component* Sender);
    void dbEdtTaxaBoletoExit(platform::ui::Component* Sender);
    void WimbelDBCalcEdit4Exit(platform::ui::Component* Sender);
    void DBComboBox1Exit(platform::ui::Component* Sender);
    void DBEdit16Exit(platform::ui::Component* Sender);
    // Raises "Empresa não permitida!" (focus on `campo`) for a company the session may not use.
    void VerificaEmpresaPermitida(const Variant& codigo, platform::ui::TWinControl* campo);
    void LocalCobrancaPadrao();
    void MostraFechamentoCambio();
    void Calcula_Valor_Liquido();
    // Whether the title has entry invoices (its own or due dates it pays), a pending unlink aside.
    bool TemNotasEntrada();
    // Inside the title's save: the unlinking of its entry invoices the user confirmed on a change
    // of origin.
    void DesvinculaNotasNaGravacao();
    // The header's rows (above the tabs) and the "Documento" tab's, for the form's control table.
    platform::ui::table::Table linhasCabecalho();
    platform::ui::table::Table linhasDocumento();
    // After the table is built: the handlers by name, the contract and document fields hidden.
    void criaCabecalho();
    void editaTitulo();
    void regraEmpresa();
    void recusaDataDesconto();
    void habilitaDataDesconto(bool desconto, platform::ui::TWinControl* foco);
    Encargos leEncargos();
    void escreveEncargos(const Encargos& antes, const Encargos& depois);
    void pesquisa5(platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit, const std::string& sql,
                   int resultado, const ParametrosSQL& valores, bool executaSaida);
    void pesquisaAntiga(platform::ui::TSpeedButton* botao, platform::ui::TDBEdit* edit, const std::string& sql,
                        bool palavra, const ParametrosSQL& valores);

private:
    TF_Titulo_Pagar_Detalhe& f;
};

} // namespace zepta::payables
