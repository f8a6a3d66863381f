// The screens' keyboard rules on real Qt widgets: a letter two buttons of the workspace share
// activates neither.
#include "module/frame/U_Erro.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/ui/Application.h"
#include "tests/module/MarcaCartao.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::WidgetQt;

class TelasTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "titulo_pagar.sql"};
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { zepta::test::Tecla(k, m); }
    po::TF_OrdemCompra* abreAreaDeTrabalho()
    {
        zepta::frame::Ex_F_OrdemCompra(false);
        po::TF_OrdemCompra* tela = po::F_OrdemCompra;
        QWidget* janela = WidgetQt(*tela);
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        QCoreApplication::processEvents();
        return tela;
    }
};

TEST_F(TelasTeclado, ALetterTwoButtonsShareMovesBetweenThemAndActivatesNeither)
{
    zepta::test::VigiaModal vigia; // a question or a dialog fails the test
    po::TF_OrdemCompra* tela = abreAreaDeTrabalho();
    ASSERT_NE(tela, nullptr);
    zepta::test::MarcaCartaoNaTela(*tela);
    const auto ordens = [&] { return db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO").asInteger(); };
    const auto antes = ordens();
    ASSERT_GT(antes, 0);
    QWidget* exclui = WidgetQt(*tela->B_Exclui);
    QWidget* envia = WidgetQt(*tela->b_enviar);

    ASSERT_TRUE(tela->B_Exclui->Showing() && tela->B_Exclui->EnabledInParents());
    ASSERT_TRUE(tela->b_enviar->Showing() && tela->b_enviar->EnabledInParents());
    tecla(Qt::Key_E, Qt::AltModifier);
    const ui::TControl* marcado = tela->AcceleratorMark();
    EXPECT_TRUE(marcado == tela->B_Exclui || marcado == tela->b_enviar);
    QWidget* primeiro = QApplication::focusWidget();
    EXPECT_TRUE(primeiro == exclui || primeiro == envia);
    tecla(Qt::Key_E, Qt::AltModifier);
    QWidget* segundo = QApplication::focusWidget();
    EXPECT_TRUE(segundo == exclui || segundo == envia);
    EXPECT_NE(primeiro, segundo);
    tecla(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), primeiro);
    EXPECT_EQ(ordens(), antes);

    // Alt+F stands on "Filtro" and "Fechar Previsão Abate" alike and opens neither.
    tela->btnFecharPrevisao->SetVisible(true); // as a line that closes its forecast has it
    tela->btnFecharPrevisao->SetEnabled(true);
    tela->btnFecharPrevisao->SetCaption("&Fechar Previsão Abate");
    tecla(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), WidgetQt(*tela->B_Filtro));
    tecla(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), WidgetQt(*tela->btnFecharPrevisao));
    EXPECT_EQ(ordens(), antes);
    // Any other key leaves the mark: the focus goes back where the model has it.
    tecla(Qt::Key_Shift);
    tecla(Qt::Key_Down);
    EXPECT_EQ(tela->AcceleratorMark(), nullptr);
}

} // namespace

namespace {

// The error dialog the next modal loop shows: its text starts so; its OK button closes it.
void respondeErro(const std::string& inicio, int& vezes)
{
    zepta::test::QuandoModal([inicio, &vezes](QWidget*) {
        auto* erro = zepta::frame::F_Erro;
        ASSERT_NE(erro, nullptr);
        ASSERT_TRUE(erro->Visible());
        EXPECT_EQ(erro->Memo1->Text().rfind(inicio, 0), 0u) << erro->Memo1->Text();
        ++vezes;
        zepta::test::Clica(*erro->B_OK);
    });
}

// A letter in a number field and the detail closed by Esc, by the window's close button or by
// "Sair": the message is answered, the detail stays with the focus in the field at fault; with a
// number there, it closes.
TEST_F(TelasTeclado, ALetterInANumberFieldKeepsTheDetailOpenOnEscTheCloseButtonAndSair)
{
    zepta::test::VigiaModal vigia;
    enum class Fecha { Esc, Janela, Sair };
    for (const Fecha como : {Fecha::Esc, Fecha::Janela, Fecha::Sair}) {
        SCOPED_TRACE(static_cast<int>(como));
        auto* detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        int erros = 0;
        bool ficou = false;
        zepta::test::QuandoModal([&](QWidget* janela) {
            const auto fecha = [&] {
                if (como == Fecha::Esc)
                    tecla(Qt::Key_Escape);
                else if (como == Fecha::Janela)
                    janela->close();
                else
                    zepta::test::Clica(*detalhe->B_Sair);
                QCoreApplication::processEvents();
            };
            detalhe->pageControlItens->SetActivePage(detalhe->tabTransporte);
            QCoreApplication::processEvents();
            zepta::test::DigitaSobre(*detalhe->DBEditKmFrete, "abc");
            respondeErro("Número inválido: abc", erros);
            fecha();
            ficou = janela->isVisible() && QApplication::focusWidget() == WidgetQt(*detalhe->DBEditKmFrete);
            zepta::test::DigitaSobre(*detalhe->DBEditKmFrete, "12");
            zepta::test::RespondeMensagem(QString::fromUtf8("Dados alterados"), 1); // No: nothing saved
            fecha();
        });
        detalhe->ShowModal();
        EXPECT_EQ(erros, 1);
        EXPECT_TRUE(ficou);
        EXPECT_FALSE(detalhe->Visible());
        detalhe->Free();
        QCoreApplication::processEvents();
    }
}

} // namespace
