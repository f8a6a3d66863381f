// The screens' keyboard rules on real Qt widgets: a letter two buttons of the workspace share
// activates neither.
#include "module/frame/U_Library.h"
#include "module/payables/titles/TituloPagarDemonstracoes.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/MarcaCartao.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::WidgetQt;

class TelasTeclado : public zepta::test::JanelasDaOrdemQt {
protected:
    std::string ArquivoAoLado() const override { return "titulo_pagar.sql"; }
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

// The letter a caption underlines ("A&diciona" -> 'D'), 0 when it underlines none.
char letraSublinhada(const std::string& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            const char c = caption[i + 1];
            return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
    return 0;
}

void botoesComLetra(const ui::TWinControl& pai, std::vector<ui::TControl*>& saida)
{
    for (ui::TControl* c : pai.ControlList()) {
        const bool botao =
            dynamic_cast<ui::TSpeedButton*>(c) || dynamic_cast<ui::TButton*>(c) || dynamic_cast<ui::TToolButton*>(c);
        if (botao && letraSublinhada(c->Caption()) != 0)
            saida.push_back(c);
        if (c->IsWindowed())
            botoesComLetra(static_cast<const ui::TWinControl&>(*c), saida);
    }
}

// Shows the page that holds `c`, and each page around it: the innermost page control, or nullptr
// when it stands on none; `oculta` when one of those pages is hidden.
ui::TPageControl* mostraPaginas(ui::TControl& c, bool& oculta)
{
    ui::TPageControl* interna = nullptr;
    oculta = false;
    for (ui::TWinControl* p = c.Parent(); p != nullptr; p = p->Parent())
        if (auto* aba = dynamic_cast<ui::TTabSheet*>(p)) {
            oculta = oculta || !aba->TabVisible();
            aba->PageControl()->SetActivePage(aba);
            if (interna == nullptr)
                interna = aba->PageControl();
        }
    return interna;
}

// Every button of the window whose caption underlines a letter, shown on its page and enabled: the
// letter with Alt runs it as a click does, from where the keyboard is and from its page's tab
// strip; a letter another control shown beside it underlines too runs neither and moves the
// keyboard (or the mark) onto it. Gives the names of the buttons tried.
std::vector<std::string> cadaLetraRodaSeuBotao(ui::TForm& tela)
{
    std::vector<ui::TControl*> botoes;
    botoesComLetra(tela, botoes);
    std::vector<std::string> rodou, tentados;
    for (ui::TControl* b : botoes)
        b->OnClick = [&rodou](ui::Component* quem) { rodou.push_back(quem->Name()); };
    tela.ShowForm();
    QWidget* janela = WidgetQt(tela);
    QApplication::setActiveWindow(janela);
    QCoreApplication::processEvents();
    for (ui::TControl* b : botoes) {
        bool oculta = false;
        ui::TPageControl* paginas = mostraPaginas(*b, oculta);
        if (!b->Visible() || oculta)
            continue; // the window's rules hide it: it shows no letter
        b->SetEnabled(true); // as in a state where it acts
        QCoreApplication::processEvents();
        if (!b->EnabledInParents())
            continue;
        SCOPED_TRACE(b->Name() + " \"" + b->Caption() + "\"");
        tentados.push_back(b->Name());
        const char letra = letraSublinhada(b->Caption());
        const auto tecla = [&] {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco != nullptr && foco->window() == janela ? foco : janela, letra, Qt::AltModifier);
            QCoreApplication::processEvents();
        };
        const auto estaNele = [&] {
            return tela.AcceleratorMark() == b || QApplication::focusWidget() == WidgetQt(*b);
        };
        for (const bool daFaixa : {false, true}) {
            if (daFaixa) {
                if (paginas == nullptr)
                    break;
                paginas->SetFocus();
                QCoreApplication::processEvents();
            }
            SCOPED_TRACE(daFaixa ? "from the tab strip" : "from where the keyboard was");
            rodou.clear();
            tecla();
            if (rodou == std::vector<std::string> {b->Name()})
                continue;
            EXPECT_TRUE(rodou.empty()) << "it ran " << rodou.front();
            // Shared: each press moves on, round the controls that share it, and reaches this one.
            for (int vez = 0; vez < 8 && !estaNele(); ++vez)
                tecla();
            EXPECT_TRUE(estaNele()) << "Alt+" << letra << " never reaches it";
            EXPECT_TRUE(rodou.empty());
            zepta::test::Tecla(Qt::Key_Shift); // off the mark
        }
    }
    tela.Close();
    return tentados;
}

// Includes every one of `nomes`.
::testing::AssertionResult tem(const std::vector<std::string>& tentados, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        if (std::find(tentados.begin(), tentados.end(), n) == tentados.end())
            return ::testing::AssertionFailure() << n << " shows no underlined letter";
    return ::testing::AssertionSuccess();
}

// The order detail with the buttons of its items, payment forms and advances, and the payable title's
// detail with "A&diciona" of its costs.
// Alt+A is "&Altera" alone on the workspace: on a received order it opens the order at once,
// the lower "Calcular" underlining a letter of its own.
TEST_F(TelasTeclado, AltAOpensTheMarkedReceivedOrder)
{
    zepta::test::VigiaModal vigia;
    po::TF_OrdemCompra* tela = abreAreaDeTrabalho();
    ASSERT_NE(tela, nullptr);
    double recebida = 0;
    for (int i = 0; i < tela->DBPlanner2->ItemCount() && recebida == 0; ++i) {
        const double numero = tela->DBPlanner2->Items(i).KeyValue.asNumber();
        ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", platform::db::Variant(numero)));
        if (tela->MainTable.FieldByName("Situação").AsString() == "RE")
            recebida = numero;
    }
    ASSERT_GT(recebida, 0) << "no received order on the calendar";
    zepta::test::MarcaCartao(*tela, recebida);
    QCoreApplication::processEvents();
    ASSERT_EQ(tela->MainTable.FieldByName("Situação").AsString(), "RE");
    ASSERT_TRUE(tela->B_Altera->Enabled());
    bool abriu = false;
    zepta::test::QuandoModal([&](QWidget*) {
        abriu = po::F_OrdemCompraDetalhe != nullptr && po::F_OrdemCompraDetalhe->Visible() &&
            po::F_OrdemCompraDetalhe->MainTable->FieldByName("Número Ordem Compra").AsFloat() == recebida;
        tecla(Qt::Key_Escape);
    });
    tecla(Qt::Key_A, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(tela->AcceleratorMark(), nullptr);
    EXPECT_NE(letraSublinhada(tela->SpeedButton3->Caption()), 'A');
}

TEST_F(TelasTeclado, EveryUnderlinedLetterOfTheOrderAndTitleDetailsRunsItsButton)
{
    zepta::test::VigiaModal vigia;
    {
        SCOPED_TRACE("order detail");
        auto* detalhe = po::DetalheDemonstracao(&ui::Application());
        const std::vector<std::string> tentados = cadaLetraRodaSeuBotao(*detalhe);
        EXPECT_TRUE(tem(tentados,
                        {"SpeedButton6", "SpeedButton11", "SpeedButton13", "SpeedButton15", "SpeedButton16", "B_Grava",
                         "SpeedButton25", "SpeedButton18", "SpeedButton19", "SpeedButton20"}));
        detalhe->Free();
    }
    {
        SCOPED_TRACE("title detail");
        ui::Component dono(nullptr);
        const std::vector<std::string> tentados =
            cadaLetraRodaSeuBotao(*zepta::payables::TituloPagarDetalheDemonstracao(&dono));
        EXPECT_TRUE(tem(tentados, {"B_AdicionaCusto", "B_ModificaCusto", "B_ExcluiCusto", "B_Grava"}));
    }
}

// Tab round the window from the stop it opens on: the stops that show no mark round them, whole
// within the window (a grid with rows marks its own cell).
std::vector<std::string> paradasSemMarca(ui::TForm& tela)
{
    tela.ShowForm();
    QWidget* janela = WidgetQt(tela);
    QApplication::setActiveWindow(janela);
    QCoreApplication::processEvents();
    std::vector<std::string> sem;
    QWidget* primeiro = QApplication::focusWidget();
    for (int i = 0; i < 100; ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (foco == nullptr || foco->window() != janela) {
            sem.push_back("the keyboard left the window");
            break;
        }
        if (i > 0 && foco == primeiro)
            break; // round
        const auto* grade = qobject_cast<QAbstractItemView*>(foco);
        if (grade == nullptr || grade->model() == nullptr || grade->model()->rowCount() == 0) {
            if (zepta::test::MarcaEmVolta(*foco) == nullptr)
                sem.push_back(tela.ActiveControl() ? tela.ActiveControl()->Name() : foco->objectName().toStdString());
        }
        zepta::test::Tecla(Qt::Key_Tab);
    }
    return sem;
}

// Every stop of the order detail's header, its empty items grid and the page strip after "Valor
// Comissão" among them, of the order search window, its page control among them, and of the
// payable title's detail shows where the keyboard is.
TEST_F(TelasTeclado, EveryStopOfTheOrderDetailTheOrderSearchAndTheTitleDetailShowsTheFocus)
{
    zepta::test::VigiaModal vigia;
    db().execute("DELETE FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = (SELECT"
                 " MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1 AND"
                 " SITUACAO = 'PE')");
    ui::TForm* detalhe = po::DetalheDemonstracao(&ui::Application());
    auto* itens = detalhe->FindComponent<ui::TControl>("DBGrid13");
    ASSERT_NE(itens, nullptr);
    const auto* grade = qobject_cast<QAbstractItemView*>(WidgetQt(*itens));
    ASSERT_TRUE(grade != nullptr && grade->model()->rowCount() == 0) << "the items grid is empty";
    EXPECT_EQ(paradasSemMarca(*detalhe), std::vector<std::string> {});
    detalhe->Free(); // what the exits wrote is not saved

    auto* pesquisa =
        ui::TForm::Create<po::TF_OrdemCompraPesquisa>(po::F_OrdemCompra, po::F_OrdemCompra->ContextoDaPesquisa());
    EXPECT_EQ(paradasSemMarca(*pesquisa), std::vector<std::string> {});
    pesquisa->Close();

    ui::Component dono(nullptr);
    EXPECT_EQ(paradasSemMarca(*zepta::payables::TituloPagarDetalheDemonstracao(&dono)), std::vector<std::string> {});
}

} // namespace

namespace {

// A letter in a number field and the detail closed by Esc, by the window's close button or by
// "Sair": the message is answered, the detail stays with the focus in the field at fault; with a
// number there, it closes.
// A letter left in a number field is not refused again on leaving: Esc, the window's X and Sair
// ask "Dados alterados..."; Cancelar keeps the detail open on the field with its text, Não drops
// the text and leaves.
TEST_F(TelasTeclado, ALetterInANumberFieldIsAskedAboutOnEscTheCloseButtonAndSair)
{
    zepta::test::VigiaModal vigia;
    enum class Fecha { Esc, Janela, Sair };
    for (const Fecha como : {Fecha::Esc, Fecha::Janela, Fecha::Sair}) {
        SCOPED_TRACE(static_cast<int>(como));
        auto* detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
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
            ui::TWinControl* km = ControlesDe(detalhe->Cabecalho.Termos).DBEditKmFrete;
            zepta::test::DigitaSobre(*km, "abc");
            zepta::test::RespondeMensagem(QString::fromUtf8("Dados alterados"), 2); // Cancelar: it stays
            fecha();
            ficou = janela->isVisible() && QApplication::focusWidget() == WidgetQt(*km) &&
                qobject_cast<QLineEdit*>(WidgetQt(*km))->text() == "abc";
            zepta::test::RespondeMensagem(QString::fromUtf8("Dados alterados"), 1); // Não: nothing saved
            fecha();
        });
        detalhe->ShowModal();
        EXPECT_EQ(zepta::test::MensagensEsperadas(), 0) << "a question was not asked";
        EXPECT_TRUE(ficou);
        EXPECT_FALSE(detalhe->Visible());
        detalhe->Free();
        QCoreApplication::processEvents();
    }
}

} // namespace
