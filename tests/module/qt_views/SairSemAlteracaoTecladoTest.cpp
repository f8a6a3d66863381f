// The order detail's Esc and Sair on real Qt widgets, with the keyboard: Esc on a payment form
// being added cancels that row and keeps the detail open, and an order tabbed through without a
// change closes without asking to save.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::Tecla;

using SairSemAlteracao = zepta::test::DetalheDaOrdemQt;

TEST_F(SairSemAlteracao, EscOnAPaymentFormBeingAddedCancelsItAndTheNextEscLeaves)
{
    zepta::test::VigiaModal vigia; // a question fails the test
    po::TF_OrdemCompraDetalhe* d = abre(23);
    d->pageControlItens->SetActivePage(d->tabFormaPagamento);
    QCoreApplication::processEvents();
    db::Query& formas = d->Pagamento.Q_Forma_Pagamento;
    const int antes = formas.Active() ? formas.RecordCount() : 0;

    Tecla(Qt::Key_A, Qt::AltModifier); // "&Adicionar": a row in the grid, the grid focused
    ASSERT_EQ(formas.State(), db::DataSetState::Insert);
    ASSERT_EQ(d->ActiveControl(), ControlesDe(d->Pagamento).grd_FormaPagamento);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(formas.State(), db::DataSetState::Browse);
    EXPECT_EQ(formas.RecordCount(), antes);
    EXPECT_TRUE(d->Visible());
    // a code typed into the new row's cell: the first Esc drops the cell, the next the row
    Tecla(Qt::Key_A, Qt::AltModifier);
    zepta::test::Teclas("2");
    ASSERT_TRUE(ControlesDe(d->Pagamento).view_FormaPagamento->Editing());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(ControlesDe(d->Pagamento).view_FormaPagamento->Editing());
    EXPECT_EQ(formas.State(), db::DataSetState::Insert);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(formas.State(), db::DataSetState::Browse);
    EXPECT_TRUE(d->Visible());
    // nothing left to cancel: Esc is the window's "Sair", with nothing changed to ask about
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(d->Visible());
}

TEST_F(SairSemAlteracao, AnOrderTabbedThroughWithoutAChangeLeavesWithoutAsking)
{
    zepta::test::VigiaModal vigia; // "Dados alterados..." fails the test
    // a pending order bound for a traced destination, its seller with a seller's record
    po::TF_OrdemCompraDetalhe* d = abre(23);
    ASSERT_EQ(d->MainTable->FieldByName("SIGLA").AsString(), "UE");
    ASSERT_FALSE(d->MainTable->FieldByName("ID_PECUARISTA").IsNull());
    // every stop of the window, round to the first, each one's exit run
    std::vector<std::string> vistos;
    for (int i = 0; i < 60; ++i) {
        ui::TWinControl* a = d->ActiveControl();
        ASSERT_NE(a, nullptr);
        if (!vistos.empty() && a->Name() == vistos.front())
            break;
        vistos.push_back(a->Name());
        Tecla(Qt::Key_Tab);
    }
    EXPECT_GT(vistos.size(), 10u);
    Tecla(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(d->Visible());
}

// A value its field refuses, left in its edit: each way out (Sair, Esc, the window's X) asks
// "Dados alterados..." rather than repeating the refusal; "Não" drops the typed text, the detail
// closes and nothing is stored.
TEST_F(SairSemAlteracao, ARefusedValueLeftInItsEditAsksOnLeavingAndNoStoresNothing)
{
    zepta::test::VigiaModal vigia;
    struct Campo {
        const char* nome;
        std::function<ui::TWinControl*(po::TF_OrdemCompraDetalhe&)> edit;
        const char* digitado;
        const char* coluna;
    };
    const Campo campos[] = {
        {"Valor Comissão", [](po::TF_OrdemCompraDetalhe& d) -> ui::TWinControl* { return d.DBE_Comissao; }, "5x",
         "VALOR_COMISSAO"},
        {"Abate",
         [](po::TF_OrdemCompraDetalhe& d) -> ui::TWinControl* {
             return ControlesDe(d.Cabecalho.Termos).WimbelDBDateTimeEdit2;
         },
         "31022027", "DATA_ABATE"},
    };
    struct Saida {
        const char* nome;
        std::function<void(po::TF_OrdemCompraDetalhe&)> sai;
    };
    const Saida saidas[] = {
        {"Sair", [](po::TF_OrdemCompraDetalhe&) { Tecla(Qt::Key_S, Qt::AltModifier); }},
        {"Esc", [](po::TF_OrdemCompraDetalhe&) { Tecla(Qt::Key_Escape); }},
        {"X", [](po::TF_OrdemCompraDetalhe& d) { zepta::test::WidgetQt(d)->close(); }},
    };
    const auto guardado = [this](const char* coluna) {
        return db()
            .queryValue(std::string("SELECT TO_CHAR(") + coluna +
                        ") FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 23")
            .asText();
    };
    for (const Campo& campo : campos)
        for (const Saida& saida : saidas) {
            SCOPED_TRACE(std::string(campo.nome) + " left by " + saida.nome);
            const std::string antes = guardado(campo.coluna);
            po::TF_OrdemCompraDetalhe* d = abre(23);
            ui::TWinControl* edit = campo.edit(*d);
            zepta::test::DigitaSobre(*edit, campo.digitado);
            QCoreApplication::processEvents();
            zepta::test::RespondeMensagem("Dados alterados", 1); // Não
            saida.sai(*d);
            QCoreApplication::processEvents();
            EXPECT_FALSE(d->Visible());
            EXPECT_EQ(zepta::test::MensagensEsperadas(), 0) << "no question was asked";
            EXPECT_EQ(guardado(campo.coluna), antes);
            db::Query& lista = po::F_OrdemCompra->MainTable;
            EXPECT_EQ(lista.State(), db::DataSetState::Browse);
            EXPECT_FALSE(lista.UpdatesPending());
            d->Free();
            po::F_OrdemCompra->Free();
            QCoreApplication::processEvents();
        }
}

// On the demo as the programs make it, an order whose stored totals are the ones its totals step
// makes: its items dialog opened and left by Esc, and the detail left by Sair, asks nothing.
class SairSemAlteracaoNaDemo : public SairSemAlteracao {
protected:
    bool DemoDosProgramas() const override { return true; }
};

TEST_F(SairSemAlteracaoNaDemo, TheItemsDialogCancelledAndTheOrderLeftAskNothing)
{
    zepta::test::VigiaModal vigia; // "Dados alterados..." fails the test
    po::TF_OrdemCompraDetalhe* d = abre(21);
    bool viu = false;
    zepta::test::QuandoModal([&](QWidget*) {
        viu = po::F_OrdemCompraItens != nullptr && po::F_OrdemCompraItens->Visible();
        Tecla(Qt::Key_Escape);
    });
    zepta::test::Clica(*ControlesDe(d->Itens).SpeedButton11);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viu);
    Tecla(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(d->Visible());
}

} // namespace
