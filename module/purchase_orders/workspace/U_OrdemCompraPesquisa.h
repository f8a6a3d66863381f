#pragma once
// The main screen's filter dialog ("Pesquisa Ordem de Compra"): the orders the screen lists, by
// order number, assessor, seller of the order or seller on the settlement's entry invoice,
// species, a date of one of four kinds and a set of situations. It writes the list query's
// parameters and reopens it; the next refresh of the screen brings the default criteria back.
#include "module/common/NumEdit.h"
#include "module/forms/C_Pesquisa5.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

// What the dialog reads of the screen that opens it: the list query it sets and reopens, and the
// company and production line the screen has selected.
struct ContextoPesquisa {
    platform::db::Query& MainTable;
    std::function<double()> EmpresaSelecionada;
    std::function<double()> LinhaSelecionada;
};

// The list query's parameters the dialog's criteria give (the company and line come from the
// screen); a pure function of the criteria.
struct CriteriosPesquisa {
    double Assessor = 0; // entity id; 0: any
    double Proprietario = 0; // entity id of the order's or the invoice's seller; 0: any
    bool ProprietarioNota = false; // the seller is the entry invoice's supplier
    double Especie = 0;
    double Ordem = 0;
    bool ComData = false;
    int TipoData = 1; // 0 order, 1 slaughter, 2 closing, 3 emission
    double Inicio = 0, Fim = 0; // 0: not given
    double Hoje = 0; // the server's date, for a period not given
    bool Situacoes[6] = {false, false, true, false, false, false}; // in the dialog's order
};
struct ParametroPesquisa {
    std::string Nome;
    double Numero = 0;
    std::string Texto;
    bool EhTexto = false;
};
std::vector<ParametroPesquisa> ParametrosPesquisa(const CriteriosPesquisa& c);

class TF_OrdemCompraPesquisa : public forms::TF_Pesquisa5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraPesquisa, forms::TF_Pesquisa5)
    TF_OrdemCompraPesquisa(platform::ui::Component* owner, const ContextoPesquisa& tela);
    ~TF_OrdemCompraPesquisa() override;

    double assessor = 0;
    double proprietario = 0;

    platform::db::Query Q_Tipo_Entidade;
    platform::db::Query Q_Entidade;
    platform::db::Query Q_EspecieGado;
    platform::db::DataSource DS_EspecieGado;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* SpeedButton1;
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TabDetalhes;
    platform::ui::TTabSheet* TabPeriodo;
    platform::ui::TTabSheet* TabSituacao;
    platform::ui::TLabel* Label1;
    TNumEdit* NumEdit6;
    platform::ui::TLabel* Label2;
    TNumEdit* NumEdit4;
    platform::ui::TSpeedButton* SpeedButton2;
    platform::ui::TLabel* Label6;
    platform::ui::TLabel* Label3;
    TNumEdit* NumEdit5;
    platform::ui::TSpeedButton* SpeedButton3;
    platform::ui::TLabel* Label7;
    platform::ui::TLabel* Label4;
    TNumEdit* NumEdit1;
    platform::ui::TSpeedButton* SpeedButton4;
    platform::ui::TLabel* Label8;
    platform::ui::TLabel* Label5;
    platform::ui::TDBLookupComboBox* DBLookupComboBox1;
    platform::ui::TCheckBox* CheckBox7;
    platform::ui::TRadioGroup* RadioGroup1;
    platform::ui::TLabel* Label9;
    platform::ui::TDateEdit* WimbelDateTimeEdit1;
    platform::ui::TLabel* Label10;
    platform::ui::TDateEdit* WimbelDateTimeEdit2;
    platform::ui::TCheckBox* CheckBox1;
    platform::ui::TCheckBox* CheckBox2;
    platform::ui::TCheckBox* CheckBox3;
    platform::ui::TCheckBox* CheckBox4;
    platform::ui::TCheckBox* CheckBox5;
    platform::ui::TCheckBox* CheckBox6;

    void FormShow(platform::ui::Component* Sender);
    void SpeedButton1Click(platform::ui::Component* Sender);
    void CheckBox7Click(platform::ui::Component* Sender);
    void SpeedButton2Click(platform::ui::Component* Sender);
    void SpeedButton3Click(platform::ui::Component* Sender);
    void SpeedButton4Click(platform::ui::Component* Sender);
    void NumEdit4Exit(platform::ui::Component* Sender);
    void NumEdit5Exit(platform::ui::Component* Sender);
    void NumEdit1Exit(platform::ui::Component* Sender);

private:
    double tipo(const char* nome);
    void pesquisaEntidade(TNumEdit& edit, const char* tipoEntidade);
    // The exit check of a seller box: fills its label and the seller's id, and locks the other
    // seller box while a code is given.
    void sairPecuarista(TNumEdit& edit, platform::ui::TLabel& nome, TNumEdit& outro,
                        platform::ui::TSpeedButton& outroBotao);
    // The entity of the code: its name in `nome` and its id; refused (cleared, focused) when it
    // lacks the relationship of the type.
    bool validaEntidade(TNumEdit& edit, platform::ui::TLabel& nome, const char* tipoEntidade, const char* mensagem,
                        double& id);

    const ContextoPesquisa tela_;
};

extern TF_OrdemCompraPesquisa* F_OrdemCompraPesquisa;

} // namespace zepta::purchase_orders
