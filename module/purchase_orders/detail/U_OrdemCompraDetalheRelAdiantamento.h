#pragma once
// The advance and settlement report ("Relatório de Acerto") of the lots the order detail chose
// (key 1 of the IN-list table): previewed, printed, or queued as an e-mail to the seller with
// its PDF and, when asked, the chosen lots' weighing slips. The company's LAYOUT_ACERTO picks
// the page: "A" (one statement of the lots) or "B" (a receipt per lot sequence).
#include "module/common/NumEdit.h"
#include "module/forms/C_Print_Form5.h"
#include "module/purchase_orders/settlement/U_OrdemCompraAcertoRegras.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <memory>
#include <string>

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalheRelAdiantamento : public forms::TF_Print_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalheRelAdiantamento, forms::TF_Print_Form5)
    explicit TF_OrdemCompraDetalheRelAdiantamento(platform::ui::Component* owner);
    ~TF_OrdemCompraDetalheRelAdiantamento() override;

    // Set by the caller before the form is shown.
    double vORDEM_COMPRA = 0;
    double vFILTRA_LOTE_ABATE = 1; // 1: the lots under key 1; 0: all lots of the order
    double vIMPRIME_RECIBO_UNICO = 0; // 1: layout B prints the chosen lots as one receipt
    // The detail's Funrural rate for the order's seller, in per cent (0: none).
    double vALIQUOTA_FUNRURAL = 0;
    // Whether the company groups settlements by the animals' age (the age column).
    bool vEXIBE_IDADE = false;
    // Taken from the screen by the buttons.
    double vINFORMA_ADTO = 0;
    double vVALOR_ADIANTAMENTO = 0;
    double vIMPRIME_GRAXARIA = 0;
    std::string nomeArquivoRomaneio, nomeArquivoRomaneioLotes;

    platform::ui::TCheckBox* ckbInformaValorAdiantamento;
    TNumEdit* edtValorAdiantamento;
    platform::ui::TCheckBox* ckbImprimirGraxaria;
    platform::ui::TCheckBox* ckbImprimirContasBancarias;
    platform::ui::TCheckBox* chkRomaneioDoAbate;

    platform::db::Query Q_Parametros, Q_Parametro_Compra, Q_Adiantamento;
    platform::db::Query Q_RelatorioA, Q_RelatorioB;
    platform::db::Query Q_AcertoFormaPagamento, Q_PesagemFeto;
    platform::db::Query Q_ResumoQualidadeB, Q_ResumoIdadeB;
    platform::db::Query Q_ContasBancariasEntidade, Q_AcertoContasBancarias;
    platform::db::Query Q_ParametrosEmail, QLotes;
    platform::report::Report ppRelatorioA, ppRelatorioB;

    void FormShow(platform::ui::Component* Sender) override;
    void ckbInformaValorAdiantamentoClick(platform::ui::Component* Sender);
    void edtValorAdiantamentoChange(platform::ui::Component* Sender);
    void B_VisualizaClick(platform::ui::Component* Sender) override;
    void B_EnviaClick(platform::ui::Component* Sender);

    // Opens the queries of the company's layout for the order; false when the layout is neither
    // "A" nor "B" (nothing opened).
    bool PreparaRelatorio();
    // The layout prepared last ('A', 'B' or 0) and its report.
    char Layout() const { return layout_; }
    platform::report::Report* Relatorio();
    // The pages of the prepared report (for the tests' measurer).
    platform::report::Document Monta(const platform::report::TextMeasurer& measurer);
    // Layout A's summary values of the last preparation.
    const TotaisAcertoA& TotaisA() const { return totaisA_; }
    // The seller's recipients of the last preparation.
    const std::string& EmailPecuarista() const { return emailPecuarista_; }

    // Queues the settlement e-mail (the question, the checks, one notification with its
    // attachments in one transaction).
    void EnviarEmail();

private:
    void montaRelatorioA();
    void montaRelatorioB();
    void preparaA();
    void preparaB();
    void tomaValoresDaTela();
    bool programaBonus(); // the company's bonus programme (purchase parameters)
    // The slip files of the chosen lots, in `pasta`.
    void GeraArquivosRomaneio(const std::string& pasta);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    char layout_ = 0;
    TotaisAcertoA totaisA_;
    std::string emailPecuarista_;
};

extern TF_OrdemCompraDetalheRelAdiantamento* F_OrdemCompraDetalheRelAdiantamento;

} // namespace zepta::purchase_orders
