// The reclassification of weighings on real Qt widgets: the lot's weighings drawn in slaughter
// order with their looked-up names, a quality chosen in the grid, "&Confirmar Alterações" clicked,
// and the corrected weighing stored with every weighing of the lot marked; a typing typed by its
// name and a quality picked from its list; the lot closed through the dead-animal dialog, a wrong
// sequestration count typed and refused, the right one typed and stored.
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

class ReclassificacaoVista : public zepta::test::TelaDeLotesQt<po::TF_ReclassificacaoPesagens> {
protected:
    QString celula(QTableView* t, int linha, const char* campo)
    {
        const auto cols = tela->CXG_PesagensDBTV->VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), tela->CXG_PesagensDBTV->GetColumnByFieldName(campo)) -
                            cols.begin());
        return t->model()->data(t->model()->index(linha, col)).toString();
    }
    // Two weighings of the first lot, typed 101 with quality 1; each half weighs 100 kg, the
    // second one's `acrescimo` more.
    void duasPesagens(double acrescimo)
    {
        const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        for (int i = 0; i < 2; ++i)
            db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                         " ID_CLASSIFICACAO_PESAGEM, PESO1, PESO2, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA,"
                         " MODIFICADO) VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, :p, :p, 101, 1, 0)",
                         {{"l", db::Value(lote)}, {"p", db::Value(100.0 + i * acrescimo)}});
    }
    // The demo lot's reclassification shown; its grid.
    QTableView* abreDemonstracao()
    {
        tela = static_cast<po::TF_ReclassificacaoPesagens*>(po::ReclassificacaoDemonstracao(&ui::Application()));
        tela->Show();
        widget(*tela)->activateWindow();
        QCoreApplication::processEvents();
        return qobject_cast<QTableView*>(widget(*tela->CXG_Pesagens));
    }
    // A person clicks the cell of the field's column, or double-clicks it as a person's double
    // click comes (the second press is a double click).
    void clicaCelula(QTableView* grade, int linha, const char* campo, bool duplo = false)
    {
        const auto cols = tela->CXG_PesagensDBTV->VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), tela->CXG_PesagensDBTV->GetColumnByFieldName(campo)) -
                            cols.begin());
        const QPoint p = grade->visualRect(grade->model()->index(linha, col)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
        if (duplo) {
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, p);
        }
        QCoreApplication::processEvents();
    }
    // The cell editor's list that is open, or nullptr (editors closed before go away later).
    static QComboBox* listaAberta(QTableView* grade)
    {
        for (QComboBox* c : grade->viewport()->findChildren<QComboBox*>())
            if (c->isVisible() && c->view()->isVisible())
                return c;
        return nullptr;
    }
};

TEST_F(ReclassificacaoVista, AQualityChosenInTheGridIsStoredOnConfirm)
{
    duasPesagens(1);
    auto* grade = abreDemonstracao();
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(celula(grade, 0, "ESPECIE_A"), "Boi gordo");
    EXPECT_EQ(celula(grade, 0, "QUALIDADE_A"), "Boa");
    EXPECT_EQ(celula(grade, 1, "PESO_TOTAL"), "202,00");

    ui::TcxGridDBTableView& v = *tela->CXG_PesagensDBTV;
    ASSERT_TRUE(v.UserPickItem(1, v.GetColumnByFieldName("QUALIDADE_A"), 1)); // "Regular"
    QCoreApplication::processEvents();
    EXPECT_EQ(celula(grade, 1, "QUALIDADE_A"), "Regular");
    qobject_cast<QAbstractButton*>(widget(*tela->B_Confirma))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_QUALIDADE_CARCACA = 2"
                              " AND MODIFICADO = 1")
                  .asInteger(),
              1);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE MODIFICADO = 0").asInteger(), 0)
        << "every weighing of the lot is reclassified";
}

TEST_F(ReclassificacaoVista, ATypingTypedByItsNameOrPickedFromItsListIsStoredByItsCode)
{
    duasPesagens(0);
    auto* grade = abreDemonstracao();
    ASSERT_NE(grade, nullptr);
    ui::TcxGridDBTableView& v = *tela->CXG_PesagensDBTV;
    const auto clica = [&](int linha, const char* campo, bool duplo = false) {
        clicaCelula(grade, linha, campo, duplo);
    };
    using zepta::test::Tecla, zepta::test::Teclas;
    EXPECT_EQ(celula(grade, 0, "TIPIFICACAO_A"), QString::fromUtf8("TRÊS DENTES"));

    // typed by its name and left with Enter: the grid shows the name, the row holds the code
    zepta::test::VigiaModal vigia;
    clica(0, "TIPIFICACAO_A");
    Teclas("conserva");
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(v.Editing());
    EXPECT_EQ(celula(grade, 0, "TIPIFICACAO_A"), "CONSERVA");
    // a name the list does not have: refused with the column's name, the row keeps its typing
    clica(1, "TIPIFICACAO_A");
    Teclas("MORTO X");
    std::string erro;
    zepta::test::RespondeErro(erro);
    Tecla(Qt::Key_Return);
    EXPECT_NE(erro.find("O valor \"MORTO X\" não existe na lista de Tipificação."), std::string::npos) << erro;
    EXPECT_TRUE(v.Editing());
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(celula(grade, 1, "TIPIFICACAO_A"), QString::fromUtf8("TRÊS DENTES"));
    // picked from the list a double click drops down
    clica(1, "QUALIDADE_A", true);
    QComboBox* lista = listaAberta(grade);
    ASSERT_NE(lista, nullptr);
    lista->view()->setCurrentIndex(lista->view()->model()->index(lista->findText("Regular"), 0));
    QTest::keyClick(lista->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(celula(grade, 1, "QUALIDADE_A"), "Regular");

    qobject_cast<QAbstractButton*>(widget(*tela->B_Confirma))->click();
    QCoreApplication::processEvents();
    const auto conta = [&](const char* onde) {
        return db()
            .queryValue(std::string("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE MODIFICADO = 1 AND ") + onde)
            .asInteger();
    };
    EXPECT_EQ(conta("ID_TIPIFICACAO_GADO = 102 AND ID_QUALIDADE_CARCACA = 1"), 1);
    EXPECT_EQ(conta("ID_TIPIFICACAO_GADO = 101 AND ID_QUALIDADE_CARCACA = 2"), 1);
}

// A lookup cell's list dropped by a double click on a cell narrower than its items shows each
// item whole: two long names that differ only in their end are told apart.
TEST_F(ReclassificacaoVista, ALookupCellsListDroppedByADoubleClickShowsEachItemWhole)
{
    for (const char* t :
         {"(201, 'MORTO NO DESEMBARQUE EM VIAGEM', 1)", "(202, 'MORTO NO DESEMBARQUE EM SEQUESTRO', 1)"})
        db().execute(std::string("INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO)"
                                 " VALUES ") +
                     t);
    duasPesagens(0);
    auto* grade = abreDemonstracao();
    ASSERT_NE(grade, nullptr);
    zepta::test::VigiaModal vigia;
    clicaCelula(grade, 1, "TIPIFICACAO_A", true);
    QComboBox* lista = listaAberta(grade);
    ASSERT_NE(lista, nullptr) << "a double click drops the list";
    ASSERT_GE(lista->count(), 2);
    EXPECT_LT(lista->width(), lista->view()->viewport()->width()) << "the cell is narrower than its list";
    const QFontMetrics letras(lista->view()->font());
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_GE(lista->view()->viewport()->width(), letras.horizontalAdvance(lista->itemText(i)))
            << lista->itemText(i).toStdString();
    zepta::test::Tecla(Qt::Key_Escape);
    zepta::test::Tecla(Qt::Key_Escape);
}

// Two typings that differ only past their first word each show whole in their column, told apart.
TEST_F(ReclassificacaoVista, EachTypingShowsWholeInItsColumn)
{
    db().execute("INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO)"
                 " VALUES (301, 'MORTO VIAGEM', 1)");
    db().execute("INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO)"
                 " VALUES (302, 'MORTO SEQUESTRO', 1)");
    duasPesagens(0);
    db().execute("UPDATE ZEPTA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO = 301 + ID_CARCACA_PESAGEM -"
                 " (SELECT MIN(ID_CARCACA_PESAGEM) FROM ZEPTA_PEC.CARCACA_PESAGEM)");
    auto* grade = abreDemonstracao();
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(celula(grade, 0, "TIPIFICACAO_A"), "MORTO VIAGEM");
    EXPECT_EQ(celula(grade, 1, "TIPIFICACAO_A"), "MORTO SEQUESTRO");
    const auto cortadas = zepta::test::CelulasCortadas(*grade);
    EXPECT_TRUE(cortadas.empty()) << ::testing::PrintToString(cortadas);
}

TEST_F(ReclassificacaoVista, ClosingTheLotTakesTheTypedDeadCounts)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    const db::Binds l {{"l", db::Value(lote)}};
    // one weighing typed dead in transit (102), none dead in sequestration (103); the corral holds
    // one live head and one dead
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO) VALUES (103, 'SEQ', 1)");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET TIPIFICACAO_MORTOS = 102, TIPIFICACAO_SEQUESTRO = 103");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL WHERE ID_LOTE_ABATE = :l", l);
    for (int tipificacao : {102, 101})
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, PESO1, PESO2, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, MODIFICADO)"
                     " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, 100.5, 101, :t, 1, 0)",
                     {{"l", db::Value(lote)}, {"t", db::Value(tipificacao)}});
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
                 " QUANTIDADE, QUANTIDADE_MORTO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL, :l, 4, 1, 1)",
                 l);
    const double empresa =
        db().queryValue("SELECT O.CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                        " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND L.ID_LOTE_ABATE = :l",
                        l)
            .asNumber();
    tela = ui::TForm::Create<po::TF_ReclassificacaoPesagens>(&ui::Application());
    tela->Prepara({.IdLote = lote, .Empresa = empresa, .InformarAnimaisMortos = true});
    tela->Show();
    widget(*tela)->activateWindow();
    QCoreApplication::processEvents();

    using zepta::test::WidgetQt;
    const auto texto = [](ui::TControl& c) {
        auto* e = qobject_cast<QLineEdit*>(WidgetQt(c));
        return e ? e->text().toStdString() : std::string("?");
    };
    zepta::test::VigiaModal vigia;
    bool viuDialogo = false;
    std::vector<std::string> botoes;
    const auto dialogo = [&](QWidget*) {
        auto* d = tela->FindComponent<po::TF_LoteAbateQuantidadeMortos>("F_LoteAbateQuantidadeMortos");
        ASSERT_NE(d, nullptr);
        viuDialogo = true;
        for (ui::TSpeedButton* b : {d->B_Novo, d->B_Grava, d->B_Sair})
            if (WidgetQt(*b)->isVisible())
                botoes.push_back(b->Caption());
        EXPECT_EQ(texto(*d->DBEdit1), "1") << "the corral's dead";
        EXPECT_EQ(texto(*d->DBEdit9), "0") << "no weighing typed as sequestration";
        EXPECT_EQ(texto(*d->DBEdit4), "201,50");
        EXPECT_EQ(texto(*d->DBEdit5), "0,00");
        EXPECT_EQ(texto(*d->DBEdit6), "201,50");
        EXPECT_TRUE(qobject_cast<QLineEdit*>(WidgetQt(*d->DBEdit1))->isReadOnly());
        EXPECT_TRUE(WidgetQt(*d->DBEdit9)->hasFocus()) << "the count to type has the focus";

        // two in sequestration: the save hands them over (the total follows), refuses them and
        // the dialog stays
        zepta::test::DigitaSobre(*d->DBEdit9, "2");
        zepta::test::RespondeMensagem(QString::fromUtf8(
            "\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens cadastradas"));
        zepta::test::Clica(*d->B_Grava);
        QCoreApplication::processEvents();
        EXPECT_EQ(texto(*d->DBEdit3), "3");
        EXPECT_TRUE(WidgetQt(*d)->isVisible());
        EXPECT_FALSE(d->vConfirmado);

        zepta::test::DigitaSobre(*d->DBEdit9, "0");
        zepta::test::Clica(*d->B_Grava);
    };
    zepta::test::QuandoModal(
        [&](QWidget* caixa) {
            auto* box = qobject_cast<QMessageBox*>(caixa);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8("Deseja Encerrar o Lote?"));
            zepta::test::QuandoModal(dialogo);
            box->buttons().front()->click(); // Yes
        },
        true);
    zepta::test::Clica(*tela->btnEncerrarLote);
    QCoreApplication::processEvents();

    EXPECT_TRUE(viuDialogo);
    EXPECT_EQ(botoes, (std::vector<std::string> {"&Grava", "&Sair"})) << "the lot's row is saved, no new one";
    EXPECT_EQ(db().queryValue("SELECT QTDE_MORTOS_VIAGEM || '/' || QTDE_MORTOS_SEQUESTRO ||"
                              " NVL2(DATA_ENCERRAMENTO, ' encerrado', ' aberto')"
                              " FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                              l)
                  .asText(),
              "1/0 encerrado");
    EXPECT_FALSE(WidgetQt(*tela)->isVisible()) << "the closed lot's screen closes";
}

} // namespace
