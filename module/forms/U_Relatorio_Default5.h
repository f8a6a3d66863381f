#pragma once
// The report base page of the listings: an A4 page report with a page header holding the
// company logo, a title and a line, and a page footer with a caption, the emission date and
// time and the page number. The logo is read from the database once per report.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <string>

namespace zepta::forms {

struct PaginaBase;

// What both generations of the report base page hold: the page report with its header and footer
// and their elements, and the ways out, each walk of the report's rows bracketed by the
// descendant's steps.
class TRelatorioPadrao {
public:
    TRelatorioPadrao();
    virtual ~TRelatorioPadrao() = default;
    TRelatorioPadrao(const TRelatorioPadrao&) = delete;
    TRelatorioPadrao& operator=(const TRelatorioPadrao&) = delete;

    platform::report::Report QuickRep1;
    platform::report::Band& QRBand2; // page header
    platform::report::Band& QRBand4; // page footer
    platform::report::Image* QRImage1;
    platform::report::Label* QRLabel1; // the title
    platform::report::Label* QRLabel4; // the product-line caption
    platform::report::Label* QRLabel5; // "Emissão:"
    platform::report::SystemField* QRSysData1; // date and time of printing
    platform::report::Label* QRLabel6; // "Página:"
    platform::report::SystemField* QRSysData2; // page number

    // Lengths of the design are screen pixels (96 per inch); the model works in millimetres.
    static double Unidades(double pixels) { return platform::report::fromPixels(pixels); }
    // The width of the bands in those units (718 in portrait, 1046 in landscape).
    double LarguraBanda() const;

    // The logo step of the report's (and the newer page header's) before-print events.
    void CarregaLogotipo();

    // On screen through the preview dialog (whole page), to the default printer, to a PDF file.
    virtual void Preview();
    virtual bool Print();
    virtual bool ExportaPdf(const std::string& caminho);

protected:
    // Walks of the report's rows are bracketed by these (listings keep their dataset still).
    virtual void AntesDeImprimir() { }
    virtual void DepoisDeImprimir() { }
    // Keeps the base page's elements (the lines are each generation's own).
    void TomaPagina(const PaginaBase& p);

private:
    struct Passos;
};

class TF_Relatorio_Default5 : public platform::ui::TForm, public TRelatorioPadrao {
public:
    ZEPTA_UI_CLASS(TF_Relatorio_Default5, platform::ui::TForm)
    explicit TF_Relatorio_Default5(platform::ui::Component* owner);

    platform::report::Line* QRShape2;
    platform::report::Line* ShapeRodape;
};

} // namespace zepta::forms
