#pragma once
// The slaughter slips printed as page reports: layout H (rbRelatorioRomaneioAbate over
// Q_RomaneioAbate, one line per carcass with both sides' weights, and its two summaries) and
// layout M (ppLayout_M over Q_LayoutM, the carcasses per species with the lot's classification,
// typing, quality, value and condemned summaries). The slip button of the order detail previews
// them for the focused lot; the settlement e-mail attaches layout H for the chosen lots.
#include "platform/db/dataset/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <memory>
#include <string>

namespace platform::ui {
class Component;
}

namespace zepta::purchase_orders {

enum class LayoutRomaneio;

class TRomaneioAbateH {
public:
    TRomaneioAbateH();
    ~TRomaneioAbateH();
    TRomaneioAbateH(const TRomaneioAbateH&) = delete;
    TRomaneioAbateH& operator=(const TRomaneioAbateH&) = delete;

    // One row per carcass weighing, numbered in weighing order, with the lot's header and totals
    // (parameters ID_LOTE_ABATE; or, when it is 0, ID_ORDEM_COMPRA_GADO and FILTRA_LOTE_ABATE:
    // the order's lots under key 1 of the IN-list table, or all of them).
    platform::db::Query Q_RomaneioAbate;
    // Per species, classification, typing and quality (with UTILIZA_DESCLASSIFICACAO_BANDA = 1
    // each side of a carcass is half a head under its own typing and quality); per species.
    platform::db::Query Q_ResumoRomaneioAbate, Q_ResumoRomaneioAbate2;
    platform::report::Report rbRelatorioRomaneioAbate;

    // The title printed on top ("Romaneio de Abate" unless changed).
    void Titulo(const std::string& titulo);
    // Opens the slip of one lot, or of the order's chosen lots, with both summaries over the
    // same carcasses; whether it has rows.
    bool AbreLote(double IdLoteAbate);
    bool AbreOrdem(double IdOrdemCompra, double FiltraLoteAbate);
    void Fecha();
    platform::report::Document Monta(const platform::report::TextMeasurer& measurer);

private:
    bool abre(double lote, double ordem, double filtra);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class TRomaneioAbateM {
public:
    TRomaneioAbateM();
    ~TRomaneioAbateM();
    TRomaneioAbateM(const TRomaneioAbateM&) = delete;
    TRomaneioAbateM& operator=(const TRomaneioAbateM&) = delete;

    // One row per carcass weighing of the lot (parameter ID_LOTE_ABATE), per species in weighing
    // order, with the lot's header, the lot's and the species' totals.
    platform::db::Query Q_LayoutM;
    // Per species of the lot between the first and last weighing, sanitary slaughters included.
    platform::db::Query Q_TotalGeral;
    platform::db::Query Q_TotalGeral_Classi, Q_Animais_Detalhe, Q_Condenados;
    // Per species (reopened for each species of Q_TotalGeral).
    platform::db::Query Q_Classificacao, Q_Tipificacao, Q_Qualidade;
    platform::report::Report ppLayout_M;

    // Opens Q_LayoutM for the lot and, when it has rows, the side datasets; whether it has rows.
    bool Abre(double IdLoteAbate);
    void Fecha();
    platform::report::Document Monta(const platform::report::TextMeasurer& measurer);

private:
    void Q_CondenadosAfterOpen();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The slip button's page reports: opens layout H or M for the lot; an empty slip shows "Não há
// dados para impressão do relatório!" and aborts silently; else previews it in a preview dialog
// owned by `owner`, released afterwards.
void VisualizaRomaneioPaginas(LayoutRomaneio layout, double IdLoteAbate, platform::ui::Component* owner);

} // namespace zepta::purchase_orders
