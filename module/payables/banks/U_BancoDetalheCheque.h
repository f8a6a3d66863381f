#pragma once
// The cheque print layout of a bank (TF_BancoDetalheCheque, "Cheque"): a picture of a cheque
// made of buttons placed like the printed items; each opens a small dialog for the item's line
// and column. Everything is bound to the bank row of the list; the bank dialog saves it.
#include "module/forms/C_Form5.h"
#include "platform/ui/data/DBControls.h"

namespace platform::db {
class DataSource;
}

namespace zepta::payables {

class TF_BancoDetalheCheque : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_BancoDetalheCheque, forms::TF_Single_Form5)
    TF_BancoDetalheCheque(platform::ui::Component* owner, platform::db::DataSource& banco);

    platform::db::DataSource& DS_Banco;
    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* DBEdit1; // QUANTIDADE_LINHAS
    platform::ui::TLabel* Label2;
    platform::ui::TDBEdit* DBEdit2; // LARGURA
    platform::ui::TPanel* Panel1; // the cheque
    platform::ui::TSpeedButton* B_Valor;
    platform::ui::TLabel* Label3; // "Pague por este cheque"
    platform::ui::TSpeedButton* B_Extenso1;
    platform::ui::TSpeedButton* B_Extenso2;
    platform::ui::TLabel* Label4; // "Nominal a"
    platform::ui::TSpeedButton* B_Nominal;
    platform::ui::TSpeedButton* B_Data;
    platform::ui::TSpeedButton* B_Ano;
    platform::ui::TBevel* Bevel1; // the signature line
    platform::ui::TLabel* Label5; // "Assinatura"

    void FormShow(platform::ui::Component* Sender) override;
    void B_SairClick(platform::ui::Component* Sender) override;
    // Shows the position dialog of one item (its caption, its line and column columns).
    void MostraPosicao(const std::string& Titulo, const std::string& CampoLinha, const std::string& CampoColuna);
};

// The position dialog of one printed item: "Linha" and "Coluna" bound to the item's columns.
// OK and Cancel both close; what was typed stays in the row.
class TF_BancoDetalheChequePosicao : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_BancoDetalheChequePosicao, platform::ui::TForm)
    TF_BancoDetalheChequePosicao(platform::ui::Component* owner, platform::db::DataSource& banco,
                                 const std::string& titulo, const std::string& campoLinha,
                                 const std::string& campoColuna);

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TLabel* Label1;
    platform::ui::TDBEdit* WimbelDBSpinEdit1;
    platform::ui::TLabel* Label2;
    platform::ui::TDBEdit* WimbelDBSpinEdit2;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
};

} // namespace zepta::payables
