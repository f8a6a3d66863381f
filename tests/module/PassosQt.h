#pragma once
// Steps for the tests that drive the module's dialogs on real Qt widgets: work a modal window once
// its own loop shows it, and a watch that fails the test and closes any modal window left open or
// any message box nobody waits for, so that no test hangs in a dialog's loop.
#include "module/frame/U_Erro.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zepta::test {

// The index of the tab that holds a page (a page may sit inside the scroll area of its tab).
inline int IndiceAba(const QTabWidget& abas, const QWidget* pagina)
{
    for (int i = 0; i < abas.count(); ++i)
        if (abas.widget(i) == pagina || abas.widget(i)->isAncestorOf(pagina))
            return i;
    return -1;
}

inline QWidget* WidgetQt(platform::ui::TControl& c) { return platform::qt::FrontEnd::Current()->WidgetOf(c); }

// A person clicks the control (a button, an edit, a check box) with the mouse: a check box or a
// radio button on its box, which a wide one does not have in its middle.
inline void Clica(platform::ui::TControl& c)
{
    QWidget* w = WidgetQt(c);
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

// A person's click at a point of a widget as the window system delivers it: to the topmost native
// window under the point, which covers the plain widgets of its parent whatever they ask, and
// there to the widget Qt finds at the point.
inline void ClicaComoOSistema(QWidget& w, QPoint p)
{
    QWidget* janela = w.window();
    const QPoint ponto = w.mapTo(janela, p);
    QWidget* alvo = janela;
    for (bool desceu = true; desceu;) {
        desceu = false;
        // the native windows under this one: later ones in the tree stand above earlier ones
        std::vector<QWidget*> nativas;
        std::function<void(QWidget*)> junta = [&](QWidget* pai) {
            for (QObject* o : pai->children())
                if (auto* f = qobject_cast<QWidget*>(o); f && !f->isWindow() && f->isVisible()) {
                    if (f->internalWinId() != 0)
                        nativas.push_back(f);
                    else
                        junta(f);
                }
        };
        junta(alvo);
        for (auto it = nativas.rbegin(); it != nativas.rend() && !desceu; ++it)
            if (QRect((*it)->mapTo(janela, QPoint(0, 0)), (*it)->size()).contains(ponto)) {
                alvo = *it;
                desceu = true;
            }
    }
    QTest::mouseClick(alvo->windowHandle(), Qt::LeftButton, {}, ponto - alvo->mapTo(janela, QPoint(0, 0)));
    QCoreApplication::processEvents();
}

// The cells of a grid whose text the grid draws cut: "row r, column c: text" for each one whose
// text, in its font, needs more than its column's width.
inline std::vector<std::string> CelulasCortadas(const QTableView& t)
{
    std::vector<std::string> cortadas;
    const QAbstractItemModel* m = t.model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            const QString texto = m->data(i).toString();
            if (t.isColumnHidden(c) || texto.isEmpty())
                continue;
            QStyleOptionViewItem celula;
            celula.initFrom(t.viewport());
            const QVariant letra = m->data(i, Qt::FontRole);
            celula.font = letra.isValid() ? letra.value<QFont>() : t.font();
            celula.fontMetrics = QFontMetrics(celula.font);
            celula.features = QStyleOptionViewItem::HasDisplay;
            celula.text = texto;
            const int precisa = t.style()->sizeFromContents(QStyle::CT_ItemViewItem, &celula, QSize(), &t).width();
            if (t.columnWidth(c) < precisa)
                cortadas.push_back("row " + std::to_string(r) + ", column " + std::to_string(c) + ": " +
                                   texto.toStdString() + " (" + std::to_string(t.columnWidth(c)) + " px for " +
                                   std::to_string(precisa) + ")");
        }
    return cortadas;
}

// Keys to whatever widget has the focus now (a grid, its open cell editor): each character goes
// where the focus is then, as the window system sends it.
inline void Teclas(const QString& texto)
{
    for (QChar c : texto) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
}
// A key where the focus is (else to the active window), as the window system sends it.
inline void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    ASSERT_NE(w, nullptr) << "nothing has the keyboard";
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}

// The focus mark of the widget's window when it shows, inside the window, round the widget's
// centre; else none.
inline const QWidget* MarcaEmVolta(const QWidget& w)
{
    const QWidget* janela = w.window();
    const QWidget* marca = janela->findChild<QWidget*>(QStringLiteral("zeptaFocusMark"));
    if (marca == nullptr || !marca->isVisible() || !janela->rect().contains(marca->geometry()) ||
        !marca->geometry().contains(w.mapTo(janela, w.rect().center())))
        return nullptr;
    return marca;
}

// A person clicks into an edit and types.
inline void Digita(platform::ui::TControl& edit, const QString& text)
{
    Clica(edit);
    QTest::keyClicks(WidgetQt(edit), text);
}

// A person clicks into an edit, selects what it holds and types over it.
inline void DigitaSobre(platform::ui::TControl& edit, const char* text)
{
    auto* e = qobject_cast<QLineEdit*>(WidgetQt(edit));
    ASSERT_NE(e, nullptr) << edit.Name();
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(text));
}

// A person picks an item of a drop-down list: a click opens it, the item is chosen in the open
// list with the keyboard (Qt ignores a click on the list that follows the opening one at once).
inline void EscolheItem(platform::ui::TComboBox& combo, const std::string& item)
{
    auto* box = qobject_cast<QComboBox*>(WidgetQt(combo));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* lista = box->view();
    const int i = box->findText(QString::fromStdString(item));
    ASSERT_GE(i, 0) << item;
    lista->setCurrentIndex(lista->model()->index(i, 0));
    QTest::keyClick(lista, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Message boxes a step is waiting for (the watch leaves them alone).
inline int& MensagensEsperadas()
{
    static int n = 0;
    return n;
}

// Runs `passo` on the modal window the next modal loop shows (the window's own loop runs it); a
// message box is expected by it. None within a few seconds fails the test.
inline void QuandoModal(std::function<void(QWidget*)> passo, bool mensagem = false)
{
    if (mensagem)
        ++MensagensEsperadas();
    // The modal window up now, followed to its end: a new window made where a freed one was is
    // still a new one.
    QPointer<QWidget> atual = QApplication::activeModalWidget();
    auto inicio = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    auto* vez = new QTimer;
    QObject::connect(vez, &QTimer::timeout, [vez, inicio, atual, passo, mensagem] {
        QWidget* w = QApplication::activeModalWidget();
        const bool novo = w != nullptr && w != atual.data() && w->isVisible();
        if (!novo && std::chrono::steady_clock::now() - *inicio < std::chrono::seconds(5))
            return;
        vez->stop();
        vez->deleteLater();
        struct Fim {
            bool mensagem;
            ~Fim()
            {
                if (mensagem)
                    --MensagensEsperadas();
            }
        } fim {mensagem};
        if (!novo) {
            ADD_FAILURE() << "no modal window came up";
            return;
        }
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
        passo(w);
    });
    vez->start(10);
}

// Answers the next message box with a click on its button number `botao` (in the order the
// message lists them: Yes before No), checking its text starts so.
inline void RespondeMensagem(const QString& inicio, int botao = 0)
{
    QuandoModal(
        [inicio, botao](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            EXPECT_TRUE(box->text().startsWith(inicio)) << box->text().toStdString();
            const auto botoes = box->buttons();
            if (botao < botoes.size()) {
                botoes[botao]->click();
            } else {
                ADD_FAILURE() << "the message has no button " << botao;
                box->done(0);
            }
        },
        true);
}

// Answers the module's error dialog the next modal loop shows with its OK button; `texto` gets
// the text the dialog showed (left empty when none came up, which fails the test).
inline void RespondeErro(std::string& texto)
{
    QuandoModal([&texto](QWidget*) {
        auto* erro = zepta::frame::F_Erro;
        ASSERT_NE(erro, nullptr);
        ASSERT_TRUE(erro->Visible());
        texto = erro->Memo1->Text();
        Clica(*erro->B_OK);
    });
}

// The watch: a message box nobody waits for, or a modal window that stays open longer than
// `limite`, fails the test and is closed.
class VigiaModal {
public:
    explicit VigiaModal(std::chrono::seconds limite = std::chrono::seconds(20))
        : limite_(limite)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { olha(); });
        timer_.start(20);
    }
    ~VigiaModal() { timer_.stop(); }

private:
    void olha()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (w != visto_) {
            visto_ = w;
            desde_ = std::chrono::steady_clock::now();
        }
        if (w == nullptr)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w); box && MensagensEsperadas() == 0) {
            ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
            box->done(0);
            return;
        }
        if (std::chrono::steady_clock::now() - desde_ > limite_) {
            ADD_FAILURE() << "a modal window was left open: " << w->windowTitle().toStdString();
            w->close();
        }
    }
    QTimer timer_;
    std::chrono::seconds limite_;
    QWidget* visto_ = nullptr;
    std::chrono::steady_clock::time_point desde_ {};
};

} // namespace zepta::test
