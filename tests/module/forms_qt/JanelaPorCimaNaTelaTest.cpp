// Windows opened from a window that stays on top, on real Qt widgets. Each registered form that
// stays on top is shown without blocking over a modal window (the workspace as the host shows
// it, with the order search opened from it); a message and a modal dialog opened from it name it
// as their owner and stay on top as well, so that neither opens beneath it. A message of the
// modal window below, while the one on top shows, stays on top too.
#include "module/frame/Formularios.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
using zepta::test::QuandoModal;
using zepta::test::WidgetQt;

// The window `w` stands over for the window system (its transient parent), if it is a widget.
QWidget* dono(QWidget* w)
{
    const QWindow* t = w && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (t && top->windowHandle() == t)
            return top;
    // a window put under another (taking input over a modal one) stands over that one
    return w && w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

bool porCima(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void fecha(QWidget* caixa)
{
    auto* box = qobject_cast<QMessageBox*>(caixa);
    ASSERT_NE(box, nullptr);
    box->buttons().front()->click();
}

class JanelaPorCima : public zepta::test::TelaQt {
protected:
    void SetUp() override
    {
        TelaQt::SetUp();
        zepta::frame::RegistraFormularios();
    }
    zepta::test::VigiaModal vigia;
};

TEST_F(JanelaPorCima, AMessageAndADialogOpenedFromAStayOnTopWindowStandAboveIt)
{
    std::vector<std::string> vistas;
    for (const auto& registrado : zepta::frame::FormulariosRegistrados()) {
        ui::Component posse(nullptr);
        ui::TForm* janela = registrado.fabrica(&posse);
        ASSERT_NE(janela, nullptr) << registrado.nome;
        if (janela->GetFormStyle() != ui::FormStyle::StayOnTop) {
            janela->Free();
            continue;
        }
        SCOPED_TRACE(registrado.nome);
        vistas.push_back(registrado.nome);
        auto* base = ui::TForm::Create<ui::TForm>(&posse);
        base->SetCaption("Base");
        auto* dialogo = ui::TForm::Create<ui::TForm>(&posse);
        dialogo->SetCaption("Dialogo");
        QWidget *donoMensagem = nullptr, *donoDialogo = nullptr, *donoAbaixo = nullptr;
        bool mensagemPorCima = false, dialogoPorCima = false, abaixoPorCima = false, voltou = false;
        QuandoModal([&](QWidget*) {
            janela->Show(); // as "&Pesquisa" shows the search: without blocking
            QWidget* w = WidgetQt(*janela);
            EXPECT_TRUE(porCima(w));
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), w);
            // A message shown: the window it stands over, whether it stays on top.
            const auto mensagem = [](const char* texto, QWidget*& sobre, bool& emCima) {
                QuandoModal(
                    [&sobre, &emCima](QWidget* caixa) {
                        sobre = dono(caixa);
                        emCima = porCima(caixa);
                        fecha(caixa);
                    },
                    true);
                ui::MessageDlg(texto, ui::MsgDlgType::Information, ui::mbOK);
            };
            // A message opened from it.
            mensagem("Data inválida: 31022027", donoMensagem, mensagemPorCima);
            // A dialog opened from it (a lookup's search).
            QuandoModal([&](QWidget* d) {
                donoDialogo = dono(d);
                dialogoPorCima = porCima(d);
                dialogo->SetModalResult(ui::mrCancel);
            });
            dialogo->ShowModal();
            voltou = QApplication::activeWindow() == w; // the keyboard back where it was
            // A message of the window below, while this one shows.
            WidgetQt(*base)->activateWindow();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), WidgetQt(*base));
            mensagem("Processamento Concluído com Sucesso!", donoAbaixo, abaixoPorCima);
            janela->Close();
            base->SetModalResult(ui::mrCancel);
        });
        base->ShowModal();
        EXPECT_EQ(zepta::test::MensagensEsperadas(), 0);
        EXPECT_EQ(donoMensagem, WidgetQt(*janela));
        EXPECT_TRUE(mensagemPorCima);
        EXPECT_EQ(donoDialogo, WidgetQt(*janela));
        EXPECT_TRUE(dialogoPorCima);
        EXPECT_TRUE(voltou) << "the dialog gave the keyboard to the window below";
        EXPECT_EQ(donoAbaixo, WidgetQt(*base));
        EXPECT_TRUE(abaixoPorCima) << "beneath the window on top it could not be seen";
        janela->Free();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(vistas, (std::vector<std::string> {"TF_OrdemCompraPesquisa", "TF_LoginFaturamento"}));
}

} // namespace
