// The reclassification of weighings on real Qt widgets: the lot's weighings drawn in slaughter
// order with their looked-up names, a quality chosen in the grid, "&Confirmar Alterações" clicked,
// and the corrected weighing stored.
#include "module/purchase_orders/U_ReclassificacaoPesagens.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;

class ReclassificacaoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
    void TearDown() override
    {
        if (tela)
            tela->Free();
        TelaQt::TearDown();
    }
    QWidget* widget(ui::TControl& c) { return zepta::test::FrontEndQt().WidgetOf(c); }
    QString celula(QTableView* t, int linha, const char* campo)
    {
        const auto cols = tela->CXG_PesagensDBTV->VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), tela->CXG_PesagensDBTV->GetColumnByFieldName(campo)) -
                            cols.begin());
        return t->model()->data(t->model()->index(linha, col)).toString();
    }
    po::TF_ReclassificacaoPesagens* tela = nullptr;
};

TEST_F(ReclassificacaoVista, AQualityChosenInTheGridIsStoredOnConfirm)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    for (int i = 0; i < 2; ++i)
        db().execute("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
                     " ID_CLASSIFICACAO_PESAGEM, PESO1, PESO2, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, MODIFICADO)"
                     " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, :p, :p, 101, 1, 0)",
                     {{"l", db::Value(lote)}, {"p", db::Value(100.0 + i)}});
    tela = static_cast<po::TF_ReclassificacaoPesagens*>(po::ReclassificacaoDemonstracao(&ui::Application()));
    tela->Show();
    widget(*tela)->activateWindow();
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(widget(*tela->CXG_Pesagens));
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
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE MODIFICADO = 0").asInteger(), 1);
}

} // namespace
