#pragma once
// The report preview: a maximised window showing the pages of a page report, with page
// navigation, a page box (a numeric edit), a zoom list, a status line and printing. The caller
// creates it into F_Preview, calls Execute with its report and releases it afterwards.
#include "module/common/NumEdit.h"
#include "platform/report/Viewer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <memory>

namespace platform::report {
class Report;
class TextMeasurer;
}

namespace zepta::forms {

class TF_Preview : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_Preview, platform::ui::TForm)
    explicit TF_Preview(platform::ui::Component* owner);
    ~TF_Preview() override;

    // Binds the report and shows the dialog modally; returns when it closes. The report is
    // neither freed nor changed here (its pages are laid out once per showing).
    void Execute(platform::report::Report& Report);

    // The page viewer behind the window, and the control that shows its visible part.
    platform::report::Viewer ppViewer1;
    platform::ui::TScrollImage* ImagemPagina;
    platform::ui::TLabel* L_Status;
    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_Sair;
    platform::ui::TSpeedButton* B_Imprime;
    platform::ui::TGroupBox* GB_Paginacao;
    platform::ui::TSpeedButton* B_Primeira;
    platform::ui::TSpeedButton* B_Anterior;
    platform::ui::TSpeedButton* B_Proxima;
    platform::ui::TSpeedButton* B_Ultima;
    TNumEdit* NumEdit1;
    platform::ui::TGroupBox* GB_Zoom;
    platform::ui::TComboBox* CB_Zoom;
    platform::ui::TPopupMenu* PopupMenu1;
    platform::ui::TMenuItem* Imprime1;
    platform::ui::TMenuItem* IrParaPagina1;
    platform::ui::TMenuItem* Zoom1;
    platform::ui::TMenuItem* Sair1;
    platform::ui::TPrintDialog* PrintDialog1;

    // Whether the report has been laid out into the viewer in this showing.
    bool Executed = false;
    // The zoom item chosen when the dialog shows (0, "Largura da Página"; the listings show the
    // whole page).
    int ZoomInicial = 0;

    // The text widths used to lay the pages out (tests set a fixed one); the machine's fonts
    // when none is set.
    void SetMeasurer(const platform::report::TextMeasurer* measurer) { measurer_ = measurer; }

    void FormShow(platform::ui::Component* Sender);
    void B_ImprimeClick(platform::ui::Component* Sender);
    void B_SairClick(platform::ui::Component* Sender);
    void CB_ZoomChange(platform::ui::Component* Sender);
    void NumEdit1Enter(platform::ui::Component* Sender);
    void NumEdit1Exit(platform::ui::Component* Sender);
    void NumEdit1KeyDown(platform::ui::Component* Sender, platform::ui::Key& Key, platform::ui::ShiftState Shift);

    // Shows the viewer's page at its zoom and scroll position in ImagemPagina (after every
    // move, zoom, scroll or change of the view's size).
    void MostraPagina();
    void ImagemPaginaScroll();

private:
    void GeraPaginas();
    void VaiParaPaginaDoQuadro();
    platform::report::Report* report_ = nullptr;
    const platform::report::TextMeasurer* measurer_ = nullptr;
    std::unique_ptr<platform::report::TextMeasurer> ownMeasurer_;
    // The page and zoom of the picture shown, kept while only the scroll position changes.
    int cachedPage_ = 0;
    double cachedZoom_ = 0;
};

extern TF_Preview* F_Preview;

} // namespace zepta::forms
