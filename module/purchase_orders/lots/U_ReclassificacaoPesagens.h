#pragma once
// The reclassification of a slaughter lot's carcass weighings: species, typing and quality of
// each half corrected in a grid (the second half only where the company grades the halves apart),
// the weight class found again for each changed carcass and written with it to the weighing and
// to its slaughter record, one carcass per transaction. And the closing of the lot's weighing:
// the typing bonuses updated and the weighing closed, after the dead-animal counts when the
// company records them.
#include "module/forms/C_Form5.h"
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/data/GridView.h"

#include <string>

namespace zepta::purchase_orders {

// What the order detail passes for the lot it reclassifies.
struct LoteReclassificacao {
    double IdLote = 0;
    double Empresa = 0; // the order's company
    bool InformarAnimaisMortos = false; // the company's INFORMAR_ANIMAIS_MORTOS is 1
};

inline const char* const kLoteJaEncerrado = "Atenção!\rEste Lote já foi encerrado.";
inline const char* const kLoteSemPesagens = "Atenção!\rEste Lote não possui pesagens para encerrar.";
inline const char* const kSairSemSalvar = "As alterações realizadas não serão salvas. Deseja realmente sair?";

class TF_ReclassificacaoPesagens : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_ReclassificacaoPesagens, forms::TF_Single_Form5)
    explicit TF_ReclassificacaoPesagens(platform::ui::Component* owner);
    ~TF_ReclassificacaoPesagens() override;

    platform::ui::TSpeedButton* B_Confirma; // "&Confirmar Alterações"
    platform::ui::TSpeedButton* btnEncerrarLote; // "&Encerrar Lote"
    platform::ui::TcxGrid* CXG_Pesagens;
    platform::ui::TcxGridDBTableView* CXG_PesagensDBTV;

    // Weighings of the lot: cached, never written through the dataset.
    platform::db::Query Q_Pesagens;
    platform::db::DataSource DS_Pesagens;
    platform::db::Query Q_Especie;
    platform::db::DataSource DS_Especie;
    platform::db::Query Q_TipificacaoA, Q_TipificacaoB;
    platform::db::DataSource DS_TipificacaoA, DS_TipificacaoB;
    platform::db::Query Q_QualidadeA, Q_QualidadeB;
    platform::db::DataSource DS_QualidadeA, DS_QualidadeB;
    platform::db::Query Q_Classificacao;
    platform::db::DataSource DS_Classificacao;

    // The lot the screen works on; call before showing it.
    void Prepara(const LoteReclassificacao& lote) { lote_ = lote; }
    const LoteReclassificacao& Lote() const { return lote_; }

    void FormShow(platform::ui::Component* Sender) override;
    void ConfiguraBandaB();
    void AbrePesagens();
    void Q_PesagensAfterOpen();
    void B_ConfirmaClick(platform::ui::Component* Sender);
    void btnEncerrarLoteClick(platform::ui::Component* Sender);
    void FormCloseQuery(platform::ui::Component* Sender, bool& CanClose);
    // A lookup cell refuses an empty value with its column's message; a chosen value is posted.
    void ColunaValidate(platform::ui::TcxGridDBColumn& Column, platform::db::Variant& Value, std::string& ErrorText,
                        bool& Error);
    void ColunaChange(platform::ui::TcxGridDBColumn& Column);
    // Writes the changed carcasses, each in its own transaction.
    void ConfirmaReclassificacao();

private:
    LoteReclassificacao lote_;
    void reclassifica(double empresa);
};

// Shows the reclassification of the lot modally and frees it.
void MostraReclassificacaoPesagens(platform::ui::Component* dono, const LoteReclassificacao& lote);

// The module variable holding the screen while it is shown.
extern TF_ReclassificacaoPesagens* F_ReclassificacaoPesagens;

// The registry's sample: the screen on the demo lot.
platform::ui::TForm* ReclassificacaoDemonstracao(platform::ui::Component* owner);

} // namespace zepta::purchase_orders
