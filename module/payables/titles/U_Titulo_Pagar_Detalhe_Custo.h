#pragma once
// The cost row dialog of a payable title ("Distribuição Financeira"): the record edit dialog of
// one row of the title detail's Q_Custo_Titulo_Pagar. The row takes a value, a commitment (in the
// unified chart of accounts a ledger account) and, where the commitment asks for it, a cost
// object, an observation and an accounting history; its checks run before the row is posted
// (TituloPagarAbaCustos::Q_Custo_Titulo_PagarBeforePost). What it needs of the title comes in a
// ContextoCustoTitulo given by its opener: it reads no other screen's controls.
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/C_DetailGrid2.h"
#include "module/payables/titles/TituloPagarCustoRegras.h"

#include "platform/db/dataset/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::db {
class DataSource;
}

namespace zepta::payables {

// What the cost row dialog is given by the title whose rows it edits: the rows' data source (its
// fields show the current row), the title's company and the title's totals, read again when the
// dialog shows and when it closes.
struct ContextoCustoTitulo {
    platform::db::DataSource* Linhas = nullptr;
    platform::db::Variant Empresa;
    std::function<TotaisCusto()> Totais;
};

// The ledger account whose number is a commitment, of the title's company or of a company that has
// it as a branch, with its cost objects.
struct ContaContabil {
    bool Encontrada = false;
    double Codigo = 0; // CODIGO_CONTA_CONTABIL
    std::string Conta;
    int PossuiCentroCusto = 0;
    int PossuiObjetoCusto = 0; // the number of cost objects linked to the account
    platform::db::Variant ObjetoUnico; // the one linked object, when exactly one
    std::string DescricaoObjeto;
};
ContaContabil LeContaContabil(const std::string& empenho, const platform::db::Variant& empresa);

// The search lists of the row's cost object and commitment (parameters :CODIGO_CONTA,
// :CODIGO_EMPENHO, :CODIGO_EMPRESA).
std::string SqlObjetosDoUsuario(bool unificado, bool variosObjetos);
std::string SqlEmpenhosDoUsuario(bool unificado);

class TF_Titulo_Pagar_Detalhe_Custo : public forms::TF_DetailGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe_Custo, forms::TF_DetailGrid2)
    TF_Titulo_Pagar_Detalhe_Custo(platform::ui::Component* owner, ContextoCustoTitulo contexto);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;

    platform::ui::TLabel* Label_Distribuido;
    platform::ui::TLabel* lblDistribuido;
    platform::ui::TLabel* Label_ADistribuir;
    platform::ui::TLabel* lblADistribuir;
    platform::ui::TLabel* Label_Valor;
    platform::ui::TDBEdit* DBEdit1;
    platform::ui::TGroupBox* GroupBox1;
    platform::ui::TLabel* Label_Objeto;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* B_Objeto;
    platform::ui::TDBText* DBText_Objeto;
    platform::ui::TLabel* Label_Empenho;
    platform::ui::TDBEdit* DBEdit3;
    platform::ui::TSpeedButton* B_Empenho;
    platform::ui::TDBText* DBText_Empenho;
    platform::ui::TLabel* lblContaContabil;
    platform::ui::TLabel* Label_Observacao;
    platform::ui::TDBMemo* DBMemo1;
    platform::ui::TPanel* pnlHistorico;
    platform::ui::TLabel* Label_Historico;
    platform::ui::TDBEdit* DBEdit4;
    platform::ui::TSpeedButton* B_Historico;
    platform::ui::TDBText* DBText_Historico;

    int plano_contas_unificado = 0;

    // Loads the commitment's ledger account and sets or locks the cost object.
    void verifica_conta_contabil(const std::string& empenho);
    // The account has several cost objects.
    bool VariosObjetos();

    void FormShow(platform::ui::Component* Sender) override;
    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action) override;
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_ObjetoClick(platform::ui::Component* Sender);
    void B_EmpenhoClick(platform::ui::Component* Sender);
    void B_HistoricoClick(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void DBEdit3Exit(platform::ui::Component* Sender);
    void DBEdit4Exit(platform::ui::Component* Sender);

private:
    void mostraContaContabil();
    void mostraTotais();
    platform::db::Variant pesquisa(const std::string& sql, const ParametrosSQL& valores, int coluna, int campo,
                                   int operador);
    ContextoCustoTitulo contexto_;
    ContaContabil conta_;
    std::vector<std::string> aoMostrar_; // the row's texts as the dialog came up
    platform::db::Query& linha() const { return *MainTable; }
};

extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;

} // namespace zepta::payables
