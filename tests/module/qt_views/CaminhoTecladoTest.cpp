// A buyer's whole road through the order screens on real Qt widgets, with the keyboard alone, on
// the demo database as the programs make it: New on the workspace, the header by keys and
// searches, two items, payment forms in cash, at 30 and at 90 days, Grava, Fechar and Aprovar with
// the re-login, each step checked in the database.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

class CaminhoTeclado : public zepta::test::TelaQt {
protected:
    // The stand-in host's demo database.
    bool DemoDosProgramas() const override { return true; }
    // Keys go where the focus is, as the window system sends them.
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { zepta::test::Tecla(k, m); }
    static void teclas(const QString& texto)
    {
        for (QChar c : texto) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr) << "nothing has the keyboard";
            QTest::keyClicks(w, QString(c));
            QCoreApplication::processEvents();
        }
    }
    // The control of `form` whose widget has the keyboard (or holds the widget that has it).
    static std::string foco(ui::TForm& form)
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return "(none)";
        std::string achado;
        for (ui::Component* c : form.ComponentList())
            if (auto* ctl = dynamic_cast<ui::TControl*>(c))
                if (QWidget* w = WidgetQt(*ctl); w && (w == f || w->isAncestorOf(f)))
                    if (achado.empty() || w == f)
                        achado = ctl->Name();
        return achado.empty() ? std::string("(") + f->metaObject()->className() + ")" : achado;
    }
    // The search dialog the next F3 opens: the text typed replaces the last search and Enter
    // searches (a single row found is picked); otherwise Alt+O picks the row shown first.
    static void pesquisa(const QString& texto)
    {
        QuandoModal([texto](QWidget*) {
            if (!texto.isEmpty()) {
                teclas(texto);
                tecla(Qt::Key_Return);
            } else {
                tecla(Qt::Key_O, Qt::AltModifier);
            }
        });
        tecla(Qt::Key_F3);
    }
    // Tab until `nome` has the keyboard, as a person would.
    static void tabAte(ui::TForm& form, const std::string& nome)
    {
        for (int i = 0; i < 30 && foco(form) != nome; ++i)
            tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(form), nome);
    }
    // One item through its dialog, opened with Insert on the items' grid: each value typed in
    // its field, Tab to the next, "&Grava" with Alt+G.
    static void item(const QString& raca, const QString& especie, const QString& cabecas, const QString& peso,
                     const QString& valor)
    {
        QuandoModal([&](QWidget*) {
            auto* f = po::F_OrdemCompraItens;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(foco(*f), "DBEdit5");
            for (const QString& v : {raca, especie, cabecas, peso, valor}) {
                teclas(v);
                tecla(Qt::Key_Tab);
            }
            tecla(Qt::Key_G, Qt::AltModifier);
        });
        tecla(Qt::Key_Insert);
    }
    // One payment form in the grid's new row (Insert): its code, title kind and share typed in
    // their cells, Enter after each, the arrows between them; Down leaves the row and stores it.
    void pagamento(po::TF_OrdemCompraDetalhe& d, const QString& codigo, const QString& especie,
                   const QString& percentual)
    {
        ui::TcxGridDBTableView& v = *ControlesDe(d.Pagamento).view_FormaPagamento;
        tecla(Qt::Key_Insert);
        EXPECT_EQ(v.FocusedColumn(), ControlesDe(d.Pagamento).view_FormaPagamentoCodigo);
        teclas(codigo);
        tecla(Qt::Key_Return);
        while (v.FocusedColumn() != ControlesDe(d.Pagamento).view_FormaPagamentoEspecie)
            tecla(Qt::Key_Right);
        teclas(especie);
        tecla(Qt::Key_Return);
        while (v.FocusedColumn() != ControlesDe(d.Pagamento).view_FormaPagamentoPercentual)
            tecla(Qt::Key_Right);
        teclas(percentual);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Down);
    }
    db::Value gravado(const std::string& sql, double ordem) { return db().queryValue(sql, {{"id", db::Value(ordem)}}); }
};

TEST_F(CaminhoTeclado, NewHeaderItemsPaymentsSaveCloseAndApproveWithTheKeyboardAlone)
{
    zepta::test::VigiaModal vigia(std::chrono::seconds(120));
    zepta::frame::Ex_F_OrdemCompra(false);
    po::TF_OrdemCompra* tela = po::F_OrdemCompra;
    ASSERT_NE(tela, nullptr);
    QWidget* janela = WidgetQt(*tela);
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    QCoreApplication::processEvents();

    double ordem = 0;
    const auto situacao = [&] {
        return gravado("SELECT SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id", ordem)
            .asText();
    };
    bool percorrido = false;
    QuandoModal([&](QWidget*) {
        po::TF_OrdemCompraDetalhe* d = po::F_OrdemCompraDetalhe;
        ASSERT_NE(d, nullptr);
        // the detail opens on its first field, the buyer, preset with the user's own code; the
        // responsible for a third party's slaughter does not show for an own slaughter
        EXPECT_EQ(foco(*d), "DBEdit7");
        EXPECT_EQ(ControlesDe(d->Cabecalho.Partes).DBEdit7->Text(), "1");
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Partes).PNL_ResponsavelAbate->Visible());
        const QPoint comprador = WidgetQt(*ControlesDe(d->Cabecalho.Partes).DBEdit7)->mapTo(WidgetQt(*d), QPoint());
        // past the receipt order the company links, to the assessor
        tabAte(*d, "DBEdit1");
        pesquisa("RENATA");
        EXPECT_EQ(d->MainTable->FieldByName("Código Assessor").AsString(), "3002");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(*d), "DBEdit2");
        pesquisa("LUIZ");
        EXPECT_EQ(d->MainTable->FieldByName("Código Pecuarista").AsString(), "2003");
        // picking the seller moves nothing on the screen
        QCoreApplication::processEvents();
        EXPECT_EQ(WidgetQt(*ControlesDe(d->Cabecalho.Partes).DBEdit7)->mapTo(WidgetQt(*d), QPoint()), comprador);
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Partes).PNL_ResponsavelAbate->Visible());
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(*d), "DBEdit3");
        pesquisa("");
        EXPECT_EQ(d->MainTable->FieldByName("Propriedade Rural").AsString(), "Fazenda Paraíso");
        // the origin, which a company exporting to the European Union requires
        tabAte(*d, "DBEdt_Procedencia");
        pesquisa("");
        EXPECT_FALSE(d->MainTable->FieldByName("SIGLA").AsString().empty());
        // the property's monitoring number, which the company's monitoring requires to close
        tabAte(*d, "DBEdtNumeroTAC");
        teclas("4471");

        // Tab through the header to the items' grid; Insert opens each new item, and the first
        // one stores the order with it
        tabAte(*d, "DBGrid13");
        item("ANG", "1", "20", "18", "300");
        item("CRU", "2", "15", "14", "280");
        ordem = d->IdOrdem();
        ASSERT_GT(ordem, 0);
        EXPECT_EQ(situacao(), "PE");
        EXPECT_EQ(gravado("SELECT COUNT(*) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                          " AND ((ID_ESPECIE_GADO = 1 AND QUANTIDADE = 20 AND VALOR_ARROBA = 300)"
                          "   OR (ID_ESPECIE_GADO = 2 AND QUANTIDADE = 15 AND VALOR_ARROBA = 280))",
                          ordem)
                      .asNumber(),
                  2);
        EXPECT_EQ(gravado("SELECT ID_ENTIDADE_ACESSOR FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                          " WHERE ID_ORDEM_COMPRA_GADO = :id",
                          ordem)
                      .asNumber(),
                  13);

        // Ctrl+Tab turns to the payment forms with their grid focused: cash, 30 and 90 days
        tecla(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d->pageControlItens->ActivePage(), d->tabFormaPagamento);
        EXPECT_EQ(foco(*d), "grd_FormaPagamento");
        pagamento(*d, "1", "DP", "50");
        pagamento(*d, "2", "BOL", "25");
        pagamento(*d, "4", "BOL", "25");
        EXPECT_EQ(gravado("SELECT SUM(PORCENTAGEM) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                          " WHERE ID_ORDEM_COMPRA_GADO = :id",
                          ordem)
                      .asNumber(),
                  100);
        EXPECT_EQ(gravado("SELECT COUNT(DISTINCT FORMA_PAGAMENTO) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                          " WHERE ID_ORDEM_COMPRA_GADO = :id",
                          ordem)
                      .asNumber(),
                  2);
        EXPECT_EQ(gravado("SELECT COUNT(*) FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                          " WHERE O.ID_ORDEM_COMPRA_GADO = F.ID_ORDEM_COMPRA_GADO AND F.ID_ORDEM_COMPRA_GADO = :id"
                          " AND F.CODIGO_FORMA_PAGAMENTO = 4 AND TRUNC(F.DATA) >= TRUNC(O.DATA_ABATE) + 90",
                          ordem)
                      .asNumber(),
                  1);

        // Alt+G saves; Alt+F closes after its question, and the detail shows the order closed
        tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(gravado("SELECT NUMERO_MONITORAMENTO_TAC FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                          " WHERE ID_ORDEM_COMPRA_GADO = :id",
                          ordem)
                      .asText(),
                  "4471");
        RespondeMensagem("Deseja fechar a ordem selecionada?", 0);
        tecla(Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(situacao(), "FE");
        EXPECT_EQ(d->MainTable->FieldByName("Situação").AsString(), "FE");
        EXPECT_EQ(d->SpeedButton25->Hint(), "Desfazer fechamento");
        EXPECT_FALSE(ControlesDe(d->Cabecalho.Partes).DBEdit2->Enabled());
        ASSERT_TRUE(d->SpeedButton38->Enabled());

        // Alt+P approves: the re-login with the user's own password, Enter, then the question
        QuandoModal([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Login");
            RespondeMensagem("Deseja aprovar a ordem selecionada?", 0);
            teclas("demo");
            tecla(Qt::Key_Return);
        });
        tecla(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(situacao(), "AP");
        EXPECT_EQ(d->MainTable->FieldByName("Situação").AsString(), "AP");
        EXPECT_EQ(gravado("SELECT COUNT(*) FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA"
                          " WHERE ID_ORDEM_COMPRA_GADO = :id AND TIPO = 'AP'",
                          ordem)
                      .asNumber(),
                  1);
        percorrido = true;
        tecla(Qt::Key_S, Qt::AltModifier);
    });
    tecla(Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(percorrido);
    EXPECT_EQ(situacao(), "AP");
}

} // namespace
