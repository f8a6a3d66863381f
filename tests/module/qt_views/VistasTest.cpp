// The module's screens through the Qt front end, as a person uses them: the order screen's
// calendar scrolled back to the first day it loads, and the report preview filling its window,
// scrolling and printing through the print dialog.
#include "module/forms/U_Preview.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompraFecharPrevisaoEscala.h"
#include "platform/qt/FrontEnd.h"
#include "platform/report/Layout.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace pq = platform::qt;
namespace rpt = platform::report;

pq::FrontEnd& Front() { return zepta::test::FrontEndQt(); }

QRect InWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

int Pixels(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& match)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += match(img.pixel(x, y));
    return n;
}
bool Dark(QRgb c) { return qGray(c) < 110; }
bool Painted(QRgb c) { return c != qRgb(255, 255, 255); }

// A wheel turned by `notches` (positive: away from the person) over a widget.
void Wheel(QWidget* w, int notches)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

class Vistas : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "relatorio.sql"}; }
    double hoje() { return platform::sys::dateOf(db().queryValue("SELECT SYSDATE FROM DUAL").asDate()); }
    // The workspace shown, its calendar and the calendar's scroll area.
    void abreCalendario()
    {
        zepta::frame::Ex_F_OrdemCompra(false);
        tela = zepta::purchase_orders::F_OrdemCompra;
        ASSERT_NE(tela, nullptr);
        QCoreApplication::processEvents();
        calendario = tela->DBPlanner2;
        area = qobject_cast<QAbstractScrollArea*>(Front().WidgetOf(*calendario));
        ASSERT_NE(area, nullptr);
    }
    zepta::purchase_orders::TF_OrdemCompra* tela = nullptr;
    ui::TPlanner* calendario = nullptr;
    QAbstractScrollArea* area = nullptr;
};

TEST_F(Vistas, TheCalendarScrollsByWheelAndKeysToTheFirstLoadedDay)
{
    ASSERT_NO_FATAL_FAILURE(abreCalendario());
    ui::TPlanner& planner = *calendario;
    QScrollBar* bar = area->horizontalScrollBar();
    // Shown with the base date first, the fourteen days before it reachable.
    EXPECT_EQ(planner.FirstVisibleColumn(), 14);
    EXPECT_EQ(bar->value(), 14);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_GE(bar->maximum(), 14);
    EXPECT_TRUE(bar->isVisible());

    Wheel(area->viewport(), 4); // four days back
    EXPECT_EQ(planner.FirstVisibleColumn(), 10);
    EXPECT_EQ(bar->value(), 10);
    Wheel(area->viewport(), -1);
    EXPECT_EQ(planner.FirstVisibleColumn(), 11);

    // A click on the day bar gives the calendar the keyboard; Left goes back a day at a time and
    // stops at the first loaded day.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(tela->ActiveControl(), &planner);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(area, Qt::Key_Left);
    EXPECT_EQ(planner.FirstVisibleColumn(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(planner.ColumnDate(0), hoje() - 14);
    QTest::keyClick(area, Qt::Key_Right);
    EXPECT_EQ(planner.FirstVisibleColumn(), 1);
    bar->setValue(0); // the scroll bar dragged to its start
    EXPECT_EQ(planner.FirstVisibleColumn(), 0);

    // The picture: the first day's column with its name and date and its orders drawn (grey, as
    // their forecast is closed).
    const std::string path = std::string(ZEPTA_QT_TEST_OUTPUT) + "/calendar_first_day.png";
    Front().RenderToPng(*tela, path);
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const QRect r = InWindow(area);
    const QRect dayBar(r.left(), r.top(), planner.PositionWidth(), 36);
    const QRect firstDay(r.left(), r.top() + 36, planner.PositionWidth(), r.height() - 36);
    EXPECT_GT(Pixels(img, dayBar, Dark), 60);
    EXPECT_GT(Pixels(img, firstDay, Painted), 4000);
    EXPECT_GT(Pixels(img, firstDay, Dark), 100);
}

// Where the scroll bar's thumb is drawn.
QRect Thumb(QScrollBar* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

// The forecast button acts on the order whose card is marked: a card clicked opens the dialog on
// its day; with the marked card scrolled out of view the button refuses.
TEST_F(Vistas, TheForecastButtonActsOnTheMarkedCard)
{
    ASSERT_NO_FATAL_FAILURE(abreCalendario());
    ui::TPlanner& planner = *calendario;
    zepta::test::VigiaModal vigia;
    // a card in view on the first position, not the current row's
    const int primeira = planner.FirstVisibleColumn();
    const std::string atual = tela->MainTable.FieldByName("Número Ordem Compra").AsString();
    const ui::TPlannerItem* alvo = nullptr;
    for (int i = 0; i < planner.ItemCount() && !alvo; ++i) {
        const ui::TPlannerItem& item = planner.Items(i);
        const int c = planner.ColumnOfDate(item.ItemStartTime);
        if (item.ItemPos == 0 && item.DBKey != atual && c >= primeira + 1 && c < primeira + planner.VisibleColumns())
            alvo = &item;
    }
    ASSERT_NE(alvo, nullptr) << "the demo month has a card in view";
    const std::string chave = alvo->DBKey;
    const platform::sys::DateTime dia = platform::sys::dateOf(alvo->ItemStartTime);
    // the card is clicked where it is drawn: along its row until it is the marked one
    for (int x = 5; x < area->viewport()->width(); x += 20) {
        QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 36 + 20));
        if (planner.SelectedItem() && planner.SelectedItem()->DBKey == chave)
            break;
    }
    ASSERT_NE(planner.SelectedItem(), nullptr);
    ASSERT_EQ(planner.SelectedItem()->DBKey, chave);
    EXPECT_EQ(tela->MainTable.FieldByName("Número Ordem Compra").AsString(), chave);

    QWidget* botao = Front().WidgetOf(*tela->btnFecharPrevisao);
    ASSERT_NE(botao, nullptr);
    platform::sys::DateTime noDialogo = 0;
    zepta::test::QuandoModal([&](QWidget* w) {
        noDialogo = zepta::purchase_orders::F_OrdemCompraFecharPrevisaoEscala->edtDataAbate->Date();
        w->close();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(noDialogo, dia);

    // the marked card scrolled out of view: no dialog, a word on what to do
    planner.SetFirstVisibleColumn(planner.ColumnOfDate(dia) + 1);
    QCoreApplication::processEvents();
    zepta::test::RespondeMensagem(QString::fromUtf8("Marque no calendário a ordem de compra"));
    QTest::mouseClick(botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(zepta::purchase_orders::F_OrdemCompraFecharPrevisaoEscala, nullptr);
}

// What acts on an order acts on the card marked in the days in view: off while none is (the
// list's first order out of view after showing, a refresh, the card scrolled away, a click beside
// the cards), on again once one is; a refresh keeps the marked card; Alt+I prints the marked order
// and Ctrl+Del with none marked deletes nothing.
TEST_F(Vistas, WhatActsOnAnOrderFollowsTheMarkedCardInView)
{
    ASSERT_NO_FATAL_FAILURE(abreCalendario());
    ui::TPlanner& planner = *calendario;
    zepta::test::VigiaModal vigia;
    auto& t = *tela;
    const std::vector<std::pair<const char*, ui::TControl*>> daOrdem = {{"Altera", t.B_Altera},
                                                                        {"Exclui", t.B_Exclui},
                                                                        {"Imprime", t.B_Print},
                                                                        {"Enviar", t.b_enviar},
                                                                        {"Reprogramar", t.btnReprogramar},
                                                                        {"Fechar", t.SpeedButton1},
                                                                        {"Cancelar", t.SpeedButton2},
                                                                        {"Calcular", t.SpeedButton3},
                                                                        {"Aprovar", t.SpeedButton4}};
    const auto ligados = [&] {
        std::string on;
        for (const auto& [nome, b] : daOrdem)
            if (Front().WidgetOf(*b)->isEnabled())
                on += std::string(on.empty() ? "" : " ") + nome;
        return on;
    };
    const auto numero = [&] { return t.MainTable.FieldByName("Número Ordem Compra").AsString(); };
    const auto ordens = [&] { return db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO").asInteger(); };

    // Shown: the list's first order lies before the days in view; nothing acts on it.
    const int primeira = planner.FirstVisibleColumn();
    ASSERT_LT(planner.ColumnOfDate(t.MainTable.FieldByName("Data Abate").AsDateTime()), primeira);
    EXPECT_EQ(ligados(), "");
    const int antes = ordens();
    zepta::test::Tecla(Qt::Key_Delete, Qt::ControlModifier);
    zepta::test::Tecla(Qt::Key_I, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(ordens(), antes);

    // A pending order's card in view, clicked where it is drawn: it is the current order and
    // its buttons are on.
    const ui::TPlannerItem* alvo = nullptr;
    for (int i = 0; i < planner.ItemCount() && !alvo; ++i) {
        const ui::TPlannerItem& item = planner.Items(i);
        const int c = planner.ColumnOfDate(item.ItemStartTime);
        if (item.ItemPos == 0 && c >= primeira + 1 && c < primeira + planner.VisibleColumns() &&
            item.Font.Color == ui::clBlack)
            alvo = &item;
    }
    ASSERT_NE(alvo, nullptr) << "the demo month has a pending card in view";
    const std::string chave = alvo->DBKey;
    const int coluna = planner.ColumnOfDate(alvo->ItemStartTime);
    QWidget* dias = area->viewport();
    const auto clicaNaColuna = [&](int c, int y) {
        const int largura = dias->width() / std::max(1, planner.VisibleColumns());
        QTest::mouseClick(dias, Qt::LeftButton, Qt::NoModifier,
                          QPoint((c - planner.FirstVisibleColumn()) * largura + largura / 2, y));
        QCoreApplication::processEvents();
    };
    for (int x = 5; x < dias->width() && !(planner.SelectedItem() && planner.SelectedItem()->DBKey == chave); x += 20)
        QTest::mouseClick(dias, Qt::LeftButton, Qt::NoModifier, QPoint(x, 36 + 20));
    ASSERT_TRUE(planner.SelectedItem() && planner.SelectedItem()->DBKey == chave);
    EXPECT_EQ(numero(), chave);
    EXPECT_EQ(ligados(), "Altera Exclui Imprime Enviar Reprogramar Fechar Cancelar");

    // Alt+I previews the marked order.
    bool impressa = false;
    zepta::test::QuandoModal([&](QWidget* w) {
        auto* preview = zepta::forms::F_Preview;
        ASSERT_NE(preview, nullptr);
        ASSERT_GT(preview->ppViewer1.pageCount(), 0);
        impressa = preview->ppViewer1.document().pages[0].hasText("Ordem de Compra " + chave);
        w->close();
    });
    zepta::test::Tecla(Qt::Key_I, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(impressa);

    // "Localiza" reads the list again and keeps the card marked.
    QTest::mouseClick(Front().WidgetOf(*t.B_Localiza), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_NE(planner.SelectedItem(), nullptr);
    EXPECT_EQ(planner.SelectedItem()->DBKey, chave);
    EXPECT_EQ(numero(), chave);
    EXPECT_EQ(ligados(), "Altera Exclui Imprime Enviar Reprogramar Fechar Cancelar");

    // The card scrolled out of view by the wheel: off; back in view: on again.
    Wheel(dias, -(coluna - planner.FirstVisibleColumn() + 1));
    ASSERT_GT(planner.FirstVisibleColumn(), coluna);
    EXPECT_EQ(ligados(), "");
    Wheel(dias, planner.FirstVisibleColumn() - coluna);
    EXPECT_EQ(ligados(), "Altera Exclui Imprime Enviar Reprogramar Fechar Cancelar");

    // A click on an empty cell of the card's day marks none: off, and Ctrl+Del deletes nothing.
    clicaNaColuna(coluna, dias->height() - 10);
    EXPECT_EQ(planner.SelectedItem(), nullptr);
    EXPECT_EQ(ligados(), "");
    zepta::test::Tecla(Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(ordens(), antes);

    // A refresh with none marked: the list's first order is out of view again, nothing is on.
    QTest::mouseClick(Front().WidgetOf(*t.B_Localiza), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(ligados(), "");
}

TEST_F(Vistas, TheCalendarsCardsShowTheirTitleAndItsThumbIsDraggedWhereItShows)
{
    ASSERT_NO_FATAL_FAILURE(abreCalendario());
    ui::TPlanner& planner = *calendario;

    // A day is as wide as the card title "Não Solicitado" in bold needs.
    bool solicitado = false;
    for (int i = 0; i < planner.ItemCount(); ++i)
        solicitado |= planner.Items(i).Text.find("Não Solicitado") != std::string::npos;
    ASSERT_TRUE(solicitado) << "the demo month has a card of a monitoring not requested";
    QFont negrito = area->font();
    negrito.setBold(true);
    const int titulo = QFontMetrics(negrito).horizontalAdvance(QString::fromUtf8("Não Solicitado")) + 7;
    EXPECT_GT(titulo, planner.PositionWidth()) << "the title does not fit the planner's own width";
    EXPECT_LE(planner.VisibleColumns(), area->viewport()->width() / titulo);

    // The thumb stands out from its trough.
    QScrollBar* bar = area->horizontalScrollBar();
    const int primeiro = planner.FirstVisibleColumn();
    ASSERT_GT(primeiro, 0);
    ASSERT_LT(primeiro, bar->maximum());
    const QRect thumb = Thumb(bar);
    ASSERT_FALSE(thumb.isEmpty());
    const QImage barra = bar->grab().toImage();
    const QRgb noThumb = barra.pixel(thumb.center());
    const QRgb naCalha = barra.pixel(QPoint((16 + thumb.left()) / 2, thumb.center().y())); // past the arrow
    EXPECT_GT(std::abs(qGray(noThumb) - qGray(naCalha)), 40) << qGray(noThumb) << " " << qGray(naCalha);

    // Dragged to the right, the days move on; the thumb stays under the pointer's move.
    QPoint em = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, {}, em);
    for (int i = 0; i < 10; ++i) {
        em.rx() += 10;
        QMouseEvent move(QEvent::MouseMove, em, bar->mapToGlobal(em), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, em);
    EXPECT_GT(planner.FirstVisibleColumn(), primeiro);
    EXPECT_EQ(bar->value(), planner.FirstVisibleColumn());
    EXPECT_GT(Thumb(bar).left(), thumb.left());

    // A click in the trough before the thumb goes back a page.
    const int depois = planner.FirstVisibleColumn();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(Thumb(bar).left() - 4, em.y()));
    EXPECT_EQ(planner.FirstVisibleColumn(), std::max(0, depois - planner.VisibleColumns()));
    EXPECT_EQ(bar->value(), planner.FirstVisibleColumn());
}

class PreviewVista : public Vistas {
protected:
    PreviewVista()
        : rows({"N"})
    {
        for (int i = 1; i <= 60; ++i)
            rows.addRow({i});
        report.source = &rows;
        report.title = "Teste";
        report.detail().height = 12; // three pages
        report.detail().addField("N", 0, 0, 30, 6);
    }
    QToolButton* Botao(ui::TControl& c) { return qobject_cast<QToolButton*>(Front().WidgetOf(c)); }
    rpt::MemoryRowSource rows;
    rpt::Report report;
    rpt::FixedMeasurer measurer;
    rpt::MemoryPrintQueue queue {{"Laser"}, "Laser"};
    rpt::ScopedPrintQueue usingQueue {queue};
};

TEST_F(PreviewVista, ThePageFillsTheWindowScrollsAndPrintsThroughThePrintDialog)
{
    using zepta::forms::TF_Preview;
    TF_Preview* preview = ui::Application().CreateForm(zepta::forms::F_Preview);
    preview->SetMeasurer(&measurer);
    bool ran = false;
    QString semImpressora;
    zepta::test::QuandoModal([&](QWidget*) {
        ran = true;
        QCoreApplication::processEvents();
        QWidget* window = Front().WidgetOf(*preview);
        auto* area = qobject_cast<QAbstractScrollArea*>(Front().WidgetOf(*preview->ImagemPagina));
        ASSERT_NE(area, nullptr);
        // The page view takes the window's width and the height under the tool bar; at page
        // width the page with its margin is as wide as the view.
        EXPECT_EQ(area->width(), window->width());
        EXPECT_GT(area->height(), window->height() / 2);
        EXPECT_EQ(preview->ppViewer1.viewportWidth(), area->viewport()->width());
        EXPECT_EQ(preview->ImagemPagina->ContentWidth(), area->viewport()->width());
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        const std::string path = std::string(ZEPTA_QT_TEST_OUTPUT) + "/preview_page_width.png";
        Front().RenderToPng(*preview, path);
        QImage img(QString::fromStdString(path));
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(Pixels(img, InWindow(area), Dark), 100); // the page's numbers
        // The page buttons show captions.
        for (ui::TControl* b : {preview->B_Primeira, preview->B_Anterior, preview->B_Proxima, preview->B_Ultima})
            EXPECT_FALSE(Botao(*b)->text().isEmpty());

        // The wheel scrolls the page down.
        Wheel(area->viewport(), -2);
        EXPECT_GT(preview->ppViewer1.verticalPosition(), 0);
        EXPECT_EQ(area->verticalScrollBar()->value(), preview->ppViewer1.verticalPosition());

        // Imprime: the print dialog on the queue's printers, answered with OK; the three pages
        // reach the queue.
        zepta::test::QuandoModal([](QWidget* m) {
            auto* dialog = qobject_cast<QDialog*>(m);
            ASSERT_NE(dialog, nullptr) << m->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Imprimir"));
            dialog->accept();
        });
        Botao(*preview->B_Imprime)->click();
        ASSERT_EQ(queue.sent.size(), 1u);
        EXPECT_EQ(queue.sent[0].pages, 3);
        EXPECT_EQ(queue.sent[0].job.printer, "Laser");
        EXPECT_EQ(queue.sent[0].job.title, "Teste");

        // Without a printer: a message says so, and nothing is printed.
        queue.names.clear();
        queue.fallback.clear();
        zepta::test::QuandoModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(box, nullptr);
            semImpressora = box->text();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().front()->click();
        });
        Botao(*preview->B_Imprime)->click();
        EXPECT_EQ(queue.sent.size(), 1u);
        Botao(*preview->B_Sair)->click();
    });
    preview->Execute(report);
    preview->Free();
    EXPECT_TRUE(ran);
    EXPECT_EQ(semImpressora, QString::fromUtf8("Nenhuma impressora está configurada neste computador."));
}

} // namespace
