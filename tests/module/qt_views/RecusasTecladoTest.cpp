// Values typed and left with Tab on real Qt widgets: a date, a date and time or a number that its
// field refuses is refused at once naming the caption beside the edit (the focus stays), the
// only stop of a dialog included; a date typed as its digits alone is taken; a letter in a whole
// number is not taken.
#include "module/payables/banks/U_BancoCopiaConfigBoleto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/DBControls.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::WidgetQt;

using RecusasTeclado = zepta::test::JanelasDaOrdemQt;

struct Caso {
    const char* tela;
    std::function<ui::TForm*()> cria;
    std::function<ui::TWinControl*(ui::TForm&)> campo;
    const char* digitado;
    const char* recusa; // the refusal; empty: taken
    const char* mostra = ""; // what the edit shows once taken
};

ui::TForm* detalhe() { return po::DetalheDemonstracao(&ui::Application()); }
po::OrdemCompraDetalheTermos::Controles& termos(ui::TForm& f)
{
    return ControlesDe(static_cast<po::TF_OrdemCompraDetalhe&>(f).Cabecalho.Termos);
}

TEST_F(RecusasTeclado, AValueItsFieldRefusesIsRefusedOnTabNamingItsCaption)
{
    zepta::test::VigiaModal vigia;
    const auto data = [](ui::TForm& f) -> ui::TWinControl* { return termos(f).DBDateData; };
    const auto embarque = [](ui::TForm& f) -> ui::TWinControl* { return termos(f).WimbelDBDateTimeEdit1; };
    const auto geraPesagem = [] { return po::GeraPesagemDemonstracao(&ui::Application()); };
    const auto abate = [](ui::TForm& f) -> ui::TWinControl* {
        return static_cast<po::TF_GeraPesagemCarcaca&>(f).WimbelDateTimeEdit1;
    };
    const Caso casos[] = {
        {"detail", detalhe, data, "32/13/2026", "Data inválida: 32/13/2026 (campo \"Data\")"},
        {"detail", detalhe, embarque, "32/13/2026", "Data inválida: 32/13/2026 (campo \"Embarque\")"},
        {"detail", detalhe, embarque, "15012027", "", "15/01/2027"},
        {"weighing", geraPesagem, abate, "130", "Data e hora inválidas: 130 (campo \"Data Abate\")"},
        {"weighing", geraPesagem, abate, "170120270830", "", "17/01/2027 08:30:00"},
        // the dialog's only stop: Tab leaves the focus in it, and hands the value over all the same
        {"dead", [] { return po::MortosLoteDemonstracao(&ui::Application()); },
         [](ui::TForm& f) -> ui::TWinControl* { return static_cast<po::TF_LoteAbateQuantidadeMortos&>(f).DBEdit9; },
         "a", "Número inválido: a (campo \"Mortos Sequestro\")"},
        // a bank number takes digits alone: a letter typed among them never reaches the edit
        {"layout copy",
         [] { return ui::TForm::Create<zepta::payables::TF_BancoCopiaConfigBoleto>(&ui::Application()); },
         [](ui::TForm& f) -> ui::TWinControl* {
             return static_cast<zepta::payables::TF_BancoCopiaConfigBoleto&>(f).edtBancoDestino;
         },
         "34z1", "", "341"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tela) + " " + caso.digitado);
        ui::TForm* tela = caso.cria();
        ASSERT_NE(tela, nullptr);
        tela->Show();
        QWidget* janela = WidgetQt(*tela);
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        QCoreApplication::processEvents();
        ui::TWinControl* campo = caso.campo(*tela);
        std::string mensagem;
        if (*caso.recusa)
            zepta::test::RespondeErro(mensagem);
        zepta::test::DigitaSobre(*campo, caso.digitado);
        QTest::keyClick(WidgetQt(*campo), Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (*caso.recusa) {
            EXPECT_EQ(mensagem, caso.recusa);
            EXPECT_EQ(tela->ActiveControl(), campo) << "the focus stays in the field at fault";
        } else {
            EXPECT_NE(tela->ActiveControl(), campo);
            EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetQt(*campo))->text().toStdString(), caso.mostra);
        }
        tela->Free();
        QCoreApplication::processEvents();
    }
}

} // namespace
