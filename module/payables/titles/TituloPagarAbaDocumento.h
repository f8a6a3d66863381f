#pragma once
// The title detail's "Documento" tab and the day's quotation in the header: the dates, the value
// and currency, the discount, the charges, the bank, the exchange closing, the users and the
// observations; the checks and derived values each field applies when the user leaves it, and
// the net value. The arithmetic is TituloPagarCabecalhoRegras; the handlers read the row, call it
// and write back.
#include "module/common/U_Recusa.h"
#include "module/payables/titles/TituloPagarAba.h"

#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <optional>
#include <string>

namespace zepta::payables {

// Refused on leaving the due date empty.
std::optional<Recusa> VerificaVencimentoInformado(bool informado);

class TituloPagarAbaDocumento {
public:
    // `origem` is the origin the header shows; `mostraPaineisMoeda` redraws the payment history's
    // currency panels and `geraCustos` the cost rows, after a change of currency or value.
    TituloPagarAbaDocumento(const ContextoAbaTitulo& contexto, std::function<std::string()> origem,
                            std::function<void()> mostraPaineisMoeda, std::function<void()> geraCustos);

    void B_BancoClick(platform::ui::Component* Sender);
    void B_MoedaClick(platform::ui::Component* Sender);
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
    void MostraFechamentoCambio();
    void Calcula_Valor_Liquido();
    // The quotation's rows (in the header above the tabs) and the "Documento" tab's, for the
    // form's control table.
    platform::ui::table::Table linhasCotacao();
    platform::ui::table::Table linhasDocumento();
    void recusaDataDesconto();
    void habilitaDataDesconto(bool desconto, platform::ui::TWinControl* foco);

    // The tab's controls, made by its rows.
    platform::ui::TLabel* Label_CotacaoDia;
    platform::ui::TDBText* DBText_CotacaoDia;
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
    std::function<std::string()> origem_;
    std::function<void()> mostraPaineisMoeda_;
    std::function<void()> geraCustos_;
};

} // namespace zepta::payables
