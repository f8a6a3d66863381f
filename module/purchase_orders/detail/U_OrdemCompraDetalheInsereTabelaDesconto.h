#pragma once
// Links rows of the company's carcass discount table to an order, by species, classification,
// typing and quality (each 0 for all). Only rows not linked yet are offered; each link is
// committed as it is made, so a run cut short is finished by confirming again.
#include "module/common/NumEdit.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/C_Form5.h"
#include "platform/db/dataset/Query.h"

namespace zepta::purchase_orders {

class TF_OrdemCompraDetalheInsereTabelaDesconto : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_OrdemCompraDetalheInsereTabelaDesconto, forms::TF_Single_Form5)
    explicit TF_OrdemCompraDetalheInsereTabelaDesconto(platform::ui::Component* owner);
    ~TF_OrdemCompraDetalheInsereTabelaDesconto() override;

    // The order and its company, set by the opener before the show.
    double IdOrdemCompraGado = 0;
    platform::db::Variant Empresa;

    platform::db::Query Q_Empresa;
    platform::db::Query Q_Consulta;

    platform::ui::TSpeedButton* btnConfirma;
    platform::ui::TLabel* lblEmpresa;
    platform::ui::TLabel* txtEmpresa;
    platform::ui::TLabel* lblEspecie;
    TNumEdit* nedtEspecie;
    platform::ui::TSpeedButton* btnEspecie;
    platform::ui::TLabel* txtEspecie;
    platform::ui::TLabel* lblClassificacao;
    TNumEdit* nedtClassificacao;
    platform::ui::TSpeedButton* btnClassificacao;
    platform::ui::TLabel* txtClassificacao;
    platform::ui::TLabel* lblTipificacao;
    TNumEdit* nedtTipificacao;
    platform::ui::TSpeedButton* btnTipificacao;
    platform::ui::TLabel* txtTipificacao;
    platform::ui::TLabel* lblQualidade;
    TNumEdit* nedtQualidade;
    platform::ui::TSpeedButton* btnQualidade;
    platform::ui::TLabel* txtQualidade;
    platform::ui::TProgressBar* barraDeProgresso;

    void FormShow(platform::ui::Component* Sender) override;
    void nedtEspecieExit(platform::ui::Component* Sender);
    void nedtClassificacaoExit(platform::ui::Component* Sender);
    void nedtTipificacaoExit(platform::ui::Component* Sender);
    void nedtQualidadeExit(platform::ui::Component* Sender);
    void btnEspecieClick(platform::ui::Component* Sender);
    void btnClassificacaoClick(platform::ui::Component* Sender);
    void btnTipificacaoClick(platform::ui::Component* Sender);
    void btnQualidadeClick(platform::ui::Component* Sender);
    void btnConfirmaClick(platform::ui::Component* Sender);

private:
    struct Filtro {
        TNumEdit* filtro;
        platform::ui::TLabel* descricao;
        const char* tabela;
        const char* chave;
    };
    Filtro filtro(int i) const; // species, classification, typing, quality
    // Shows the filter's description ("< Todas > " for 0); false when its code matches nothing.
    bool mostraDescricao(const Filtro& f);
    // Leaving a filter whose code matches nothing keeps the focus there.
    void saiDoFiltro(int i);
    void pesquisa(TNumEdit& filtro, const std::string& sql, const ParametrosSQL& valores = {});
};

// Links one company discount row to an order at the row's percentage, by the database user now,
// in a transaction of its own.
void VinculaTabelaDesconto(double idOrdem, const platform::db::Variant& idTabelaDesconto,
                           const platform::db::Variant& percentual);

} // namespace zepta::purchase_orders
