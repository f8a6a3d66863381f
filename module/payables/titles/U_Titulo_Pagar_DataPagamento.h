#pragma once
// The payment receipts of the titles chosen in the list: the small dialog that asks the payment
// date of the layouts that print one day's payments, the receipt datasets and the page report of
// each layout the configuration chooses.
#include "module/forms/C_Filter.h"

#include "platform/db/dataset/Query.h"
#include "platform/report/Report.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Controls.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// "10 de Janeiro de 2025".
std::string DataPorExtenso(platform::sys::DateTime data);
// An amount in words between parentheses, in reais and centavos.
std::string ValorPorExtenso(double valor);
// The run date of a receipt: the date asked when it lies between 01/01/1970 and today + 3650
// days; none otherwise (the receipt prints today).
std::optional<platform::sys::DateTime> DataDoRecibo(std::optional<platform::sys::DateTime> data,
                                                    platform::sys::DateTime hoje);

// The "referente" line of a receipt of one day's payments, from the first payment of the day: the
// title's number of counting payments and whether it was settled on another day (or not at all).
std::string ReferenteDoDia(int qtdBaixas, std::optional<platform::sys::DateTime> dataBaixa,
                           platform::sys::DateTime dataPagamento);

// One counting payment of the day, as the receipt lists it.
struct PagamentoDoDia {
    double Chave = 0; // the title
    std::string NumeroTitulo; // "Título No. 123: "
    std::string Descricao; // the payment form
    std::string Observacao;
    double Valor = 0;
};
struct ListasDoDia {
    std::vector<std::string> Formas;
    std::vector<std::string> Observacoes; // each after its title's number when the title changes
};
// The day's lists of a receipt: the first four payment forms and at most four observations, or
// with `todas` every payment form and no observation.
ListasDoDia ListasDosPagamentos(const std::vector<PagamentoDoDia>& pagamentos, bool todas);

// The titles of a receipt run: key 0 of the IN-list.
inline constexpr int kChaveRecibo = 0;
// Whether the receipt layout prints one receipt per supplier (the others, one per title).
bool ReciboPorFornecedor(const std::string& layout);

class TF_Titulo_Pagar_DataPagamento : public forms::TFilter {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_DataPagamento, forms::TFilter)
    explicit TF_Titulo_Pagar_DataPagamento(platform::ui::Component* owner);
    ~TF_Titulo_Pagar_DataPagamento() override;

    platform::ui::TLabel* Label1;
    platform::ui::TDateEdit* data_pagamento;

    // "N": receipts of titles (the only kind this module asks for).
    std::string v_lista_valor_liquidado = "N";
    double v_valor_titulo = 0;

    platform::db::Query Q_Recibo;
    platform::db::Query Q_Recibo_layoutA;
    platform::db::Query Q_Pagamento;
    platform::db::Query Q_HistoricoPagamento;
    platform::db::Query Q_FormaPagamento;

    void B_OKClick(platform::ui::Component* Sender) override;

    // Opens the receipt rows of the titles of key 0 for the layout and the date given; the report
    // of that layout over them (the one of one title for any layout but "LAYOUT_B" ... "LAYOUT_F").
    void AbreRecibos(const std::string& layout, std::optional<platform::sys::DateTime> data);
    platform::report::Report& Relatorio(const std::string& layout);
    // The paid value of the current receipt row's supplier.
    double ValorPago();
    // The payment forms of the current receipt row's supplier, one line per movement.
    std::vector<std::string> FormasDePagamento();
    // The counting payments of the current receipt row's supplier on the day.
    std::vector<PagamentoDoDia> PagamentosDoDia(std::optional<platform::sys::DateTime> data);
    // The day of a title's latest counting payment; none without one.
    std::optional<platform::sys::DateTime> UltimoPagamento(const platform::db::Variant& chave);

private:
    struct Relatorios;
    std::unique_ptr<Relatorios> relatorios_;
};

extern TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento;

} // namespace zepta::payables
