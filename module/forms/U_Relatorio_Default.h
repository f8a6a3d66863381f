#pragma once
// The older report base page of the listings: the bands of the newer one, the title in Tahoma,
// not printed when empty, the logo loaded from the report's before-print only.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <string>

namespace zepta::forms {

class TF_Relatorio_Default : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Relatorio_Default, platform::ui::TForm)
    explicit TF_Relatorio_Default(platform::ui::Component* owner);

    platform::report::Report QuickRep1;
    platform::report::Band& QRBand2; // page header
    platform::report::Band& QRBand4; // page footer
    platform::report::Image* QRImage1;
    platform::report::Label* QRLabel1; // the title
    platform::report::Line* QRShape1; // the header's line
    platform::report::Line* QRShape2; // the footer's line
    platform::report::Label* QRLabel4;
    platform::report::Label* QRLabel5; // "Emissão:"
    platform::report::SystemField* QRSysData1;
    platform::report::Label* QRLabel6; // "Página:"
    platform::report::SystemField* QRSysData2;

    static double Unidades(double pixels) { return platform::report::fromPixels(pixels); }
    double LarguraBanda() const { return QuickRep1.page.bodyWidth(); }
    void CarregaLogotipo();

    virtual void Preview();
    virtual bool Print();
    virtual bool ExportaPdf(const std::string& caminho);

protected:
    virtual void AntesDeImprimir() { }
    virtual void DepoisDeImprimir() { }

private:
    struct Passos;
};

} // namespace zepta::forms
