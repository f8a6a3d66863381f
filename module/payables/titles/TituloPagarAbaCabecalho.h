#pragma once
// The title detail's header and "Documento" fields: their search buttons (and F3 in the fields),
// the checks and derived values each field applies when the user leaves it, the change of origin
// with the unlinking of the title's entry invoices, the exchange-closing panel and the net value.
// The arithmetic is TituloPagarCabecalhoRegras; the handlers read the row, call it and write back.
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarAba.h"
#include "module/payables/titles/TituloPagarAbaNotas.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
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
    // `notas` is the invoice tab (shown by origin, unlinked on a change of origin);
    // `mostraPaineisMoeda` redraws the payment history's currency panels and `geraCustos` the cost
    // rows, after a change of currency or value.
    TituloPagarAbaCabecalho(const ContextoAbaTitulo& contexto, TituloPagarAbaNotas& notas,
                            std::function<void()> mostraPaineisMoeda, std::function<void()> geraCustos);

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
    // A new title's amounts in national currency, updated and open, and its quotes, from its value.
    void ValoresDoTituloNovo();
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

    // The tab's controls, made by its rows.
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
    platform::ui::TLabel* Label_CotacaoDia;
    platform::ui::TDBText* DBText_CotacaoDia;
    platform::ui::TDBRadioGroup* RG_Origem;
    platform::ui::TTabSheet* TS_Documento;
    platform::ui::TLabel* Label_Emissao;
    platform::ui::TDBDateEdit* DBDateEdit1;
    platform::ui::TLabel* Label_VencimentoOriginal;
    platform::ui::TDBDateEdit* DBDateEdit2;
    platform::ui::TLabel* Label_Vencimento;
    platform::ui::TDBDateEdit* DBDateEdit3;
    platform::ui::TLabel* Label_Valor;
    platform::ui::TDBEdit* DBEdit7;
    platform::ui::TLabel* Label_Moeda;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* B_Moeda;
    platform::ui::TDBText* DBText_Moeda;
    platform::ui::TLabel* Label_Desconto;
    platform::ui::TDBEdit* WimbelDBCalcEdit4;
    platform::ui::TDBComboBox* DBComboBox1;
    platform::ui::TLabel* Label_Ate;
    platform::ui::TDBDateEdit* DBDateEdit4;
    platform::ui::TLabel* Label_DescontoDiario;
    platform::ui::TLabel* Label_AteVencimento;
    platform::ui::TLabel* Label_Abatimento;
    platform::ui::TDBText* DBText_Abatimento;
    platform::ui::TLabel* Label_ValorAtualizado;
    platform::ui::TDBText* DBText_AtualizadoDocumento;
    platform::ui::TLabel* Label_Usuarios;
    platform::ui::TLabel* Label_UsuariosAprovacao;
    platform::ui::TLabel* Label_Criacao;
    platform::ui::TDBText* DBText_UsuarioCriacao;
    platform::ui::TDBText* DBText_DataCriacao;
    platform::ui::TLabel* Label_Visto;
    platform::ui::TDBText* DBText_UsuarioVisto;
    platform::ui::TDBText* DBText_DataVisto;
    platform::ui::TLabel* Label_Aprovacao;
    platform::ui::TDBText* DBText_UsuarioAprovacao;
    platform::ui::TDBText* DBText_DataAprovacao;
    platform::ui::TLabel* Label_Redirecionamento;
    platform::ui::TDBText* DBText_UsuarioRedirecionamento;
    platform::ui::TDBText* DBText_DataRedirecionamento;
    platform::ui::TDBEdit* DBEdit16;
    platform::ui::TLabel* Label_Multa;
    platform::ui::TDBEdit* DBEdit8;
    platform::ui::TLabel* Label_MultaPerc;
    platform::ui::TDBEdit* dbMultaPerc;
    platform::ui::TLabel* Label_Mora;
    platform::ui::TDBEdit* DBEdit9;
    platform::ui::TLabel* Label_MoraPerc;
    platform::ui::TDBEdit* dbMoraPerc;
    platform::ui::TLabel* Label_Juros;
    platform::ui::TDBEdit* DBEdit12;
    platform::ui::TLabel* Label_Despesas;
    platform::ui::TDBEdit* DBEdit14;
    platform::ui::TLabel* Label_TaxaBoleto;
    platform::ui::TDBEdit* dbEdtTaxaBoleto;
    platform::ui::TLabel* Label_Banco;
    platform::ui::TDBEdit* DBEdit10;
    platform::ui::TSpeedButton* B_Banco;
    platform::ui::TDBText* DBText_Banco;
    platform::ui::TLabel* Label_NumeroBanco;
    platform::ui::TDBEdit* DBEdit11;
    platform::ui::TLabel* Label_Observacao;
    platform::ui::TDBMemo* edmObservacao;
    platform::ui::TLabel* Label_ObservacaoPagEletronico;
    platform::ui::TDBMemo* edmObservacaoPagEletronico;
    platform::ui::TPanel* pnlFechamentoCambio;
    platform::ui::TLabel* Label_FechamentoCambio;
    platform::ui::TDBDateEdit* DBDateEdit_FechamentoCambio;
    platform::ui::TLabel* Label_ValorCambio;
    platform::ui::TDBEdit* DBEdit_ValorCambio;

private:
    ContextoAbaTitulo c;
    TituloPagarAbaNotas& notas_;
    std::function<void()> mostraPaineisMoeda_;
    std::function<void()> geraCustos_;
    // The origin's position as the user entered the origins, put back when a change is refused.
    int oldOrigem_ = -1;
};

} // namespace zepta::payables
