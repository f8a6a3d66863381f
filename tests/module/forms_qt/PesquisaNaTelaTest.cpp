// The global search dialogs on real Qt widgets over the demo database: a text typed and searched,
// a row picked by Enter and by a double click, Enter on a search already listed picking its row,
// and Esc closing each dialog wherever the focus is.
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/db/dataset/Query.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace forms = zepta::forms;
using zepta::test::QuandoModal;
using zepta::test::WidgetQt;

constexpr const char* kEspecies =
    "SELECT ID_ESPECIE_GADO \"Código\", DESCRICAO \"Descrição\" FROM ZEPTA_PEC.ESPECIE_GADO";

class PesquisaNaTela : public zepta::test::TelaQt {
protected:
    static void tecla(Qt::Key k)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "nothing has the keyboard";
        QTest::keyClick(w, k);
        QCoreApplication::processEvents();
    }
    static void teclas(const char* texto)
    {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(texto));
        QCoreApplication::processEvents();
    }
    static int linhas(forms::TF_PesquisaGlobal5& d)
    {
        auto* grade = qobject_cast<QTableView*>(WidgetQt(*d.DBGrid1));
        return grade && grade->model() ? grade->model()->rowCount() : -1;
    }
    zepta::test::VigiaModal vigia;
};

TEST_F(PesquisaNaTela, GlobalSearchFindsPicksByEnterAndDoubleClickAndEscReturnsNull)
{
    forms::TF_PesquisaGlobal5& d = *forms::F_PesquisaGlobal5;
    const std::string esperado =
        db().queryValue("SELECT MIN(ID_ESPECIE_GADO) FROM ZEPTA_PEC.ESPECIE_GADO WHERE DESCRICAO LIKE 'Novilh%'")
            .asText();
    ASSERT_FALSE(esperado.empty());
    // A search by description: the list narrows; Enter on the same text picks the current row.
    int antes = -1, depois = -1;
    QuandoModal([&](QWidget*) {
        antes = linhas(d);
        d.ComboBox1->SetItemIndex(1);
        d.ComboBox2->SetItemIndex(0); // "Iniciado"
        d.FocusControl(d.Word_Search);
        QCoreApplication::processEvents();
        teclas("Novilh");
        tecla(Qt::Key_Return); // the search: the list takes the keyboard
        depois = linhas(d);
        if (d.Visible()) {
            d.Word_Search->SetFocus();
            QCoreApplication::processEvents();
            tecla(Qt::Key_Return); // the text already listed: its current row
        }
    });
    const auto escolhido = d.Open(kEspecies, {}, 1, 1, 0, forms::pgWordSearch, "");
    EXPECT_GT(antes, depois);
    EXPECT_EQ(depois, 2);
    EXPECT_EQ(escolhido.asText(), esperado);

    // A double click on a row picks it.
    QuandoModal([&](QWidget*) {
        auto* grade = qobject_cast<QTableView*>(WidgetQt(*d.DBGrid1));
        ASSERT_NE(grade, nullptr);
        const QRect r = grade->visualRect(grade->model()->index(0, 1));
        // As a person's double click comes: press, release, double click, release.
        QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_FALSE(d.Open(kEspecies, {}, 1, 1, 0, forms::pgWordSearch, "").isNull());

    // Esc from the search box and from the list returns Null.
    for (const bool naLista : {false, true}) {
        QuandoModal([&](QWidget*) {
            if (naLista)
                d.DBGrid1->SetFocus();
            QCoreApplication::processEvents();
            tecla(Qt::Key_Escape);
        });
        EXPECT_TRUE(d.Open(kEspecies, {}, 1, 1, 0, forms::pgWordSearch, "").isNull()) << naLista;
        EXPECT_FALSE(d.Visible());
    }
}

// A text kept from the last search, shown selected over the whole list of the next one: Enter
// searches that text and lists what matches it (one match is picked), whatever was listed.
TEST_F(PesquisaNaTela, EnterSearchesTheKeptTextOverTheWholeList)
{
    forms::TF_PesquisaGlobal5& d = *forms::F_PesquisaGlobal5;
    constexpr const char* kEntidades = "SELECT CODIGO_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE";
    const int especies = db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.ESPECIE_GADO").asInteger();
    const int entidades = db().queryValue("SELECT COUNT(1) FROM ZEPTA_VEN.ENTIDADE").asInteger();
    struct Caso {
        const char* texto; // the first search's text, typed
        const char* depois; // the next search's list
        int todas; // its rows at opening
        int achadas; // its rows after Enter (-1: the one match was picked)
        const char* escolha;
    };
    const Caso casos[] = {
        {"Vaca", kEspecies, especies, -1, "2"},
        {"Novilh", kEspecies, especies, 2, ""},
        {"Vaca", kEntidades, entidades, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " then " + c.depois);
        QuandoModal([&](QWidget*) {
            d.FocusControl(d.Word_Search);
            QCoreApplication::processEvents();
            qobject_cast<QLineEdit*>(WidgetQt(*d.Word_Search))->selectAll();
            teclas(c.texto);
            tecla(Qt::Key_Return);
            if (d.GetModalResult() == platform::ui::mrNone) // not closed on its one match
                tecla(Qt::Key_Escape);
        });
        d.Open(kEspecies, {}, 1, 2, 3, forms::pgWordSearch, "");
        int abertas = -1, achadas = -1;
        QString mostrado;
        QuandoModal([&](QWidget*) {
            abertas = linhas(d);
            auto* caixa = qobject_cast<QLineEdit*>(WidgetQt(*d.Word_Search));
            mostrado = caixa->selectedText();
            EXPECT_EQ(QApplication::focusWidget(), caixa);
            tecla(Qt::Key_Return);
            if (d.GetModalResult() == platform::ui::mrNone) {
                achadas = linhas(d);
                tecla(Qt::Key_Escape);
            }
        });
        const auto escolhido = d.Open(c.depois, {}, 1, 2, 3, forms::pgWordSearch, "");
        EXPECT_EQ(abertas, c.todas);
        EXPECT_EQ(mostrado.toUpper(), QString(c.texto).toUpper());
        EXPECT_EQ(achadas, c.achadas);
        EXPECT_EQ(escolhido.asText(), c.escolha);
    }
}

TEST_F(PesquisaNaTela, TheOlderSearchClosesOnEscFromItsSearchBox)
{
    forms::TF_PesquisaGlobal& d = *forms::F_PesquisaGlobal;
    d.Query.SQL().SetText(std::string(kEspecies) + " WHERE UPPER(DESCRICAO) LIKE :WordSearch");
    d.ResultField = 1;
    d.WordSearch = true;
    bool fechou = false;
    QuandoModal([&](QWidget*) {
        EXPECT_EQ(d.ActiveControl(), d.Word_Search);
        teclas("boi");
        tecla(Qt::Key_Escape);
        // The window hides once its modal loop ends, after this step: Esc has cancelled it.
        fechou = d.GetModalResult() == platform::ui::mrCancel;
    });
    EXPECT_TRUE(d.Open().isNull());
    EXPECT_TRUE(fechou);
    EXPECT_FALSE(d.Visible());
}

} // namespace
