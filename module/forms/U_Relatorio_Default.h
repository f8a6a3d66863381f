#pragma once
// The older report base page of the listings: the bands of the newer one, the title in Tahoma,
// not printed when empty, the logo loaded from the report's before-print only.
#include "module/forms/U_Relatorio_Default5.h"

namespace zepta::forms {

class TF_Relatorio_Default : public platform::ui::TForm, public TRelatorioPadrao {
public:
    ZEPTA_UI_CLASS(TF_Relatorio_Default, platform::ui::TForm)
    explicit TF_Relatorio_Default(platform::ui::Component* owner);

    platform::report::Line* QRShape1; // the header's line
    platform::report::Line* QRShape2; // the footer's line
};

} // namespace zepta::forms
