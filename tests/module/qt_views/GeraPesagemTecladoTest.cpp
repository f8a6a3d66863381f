// The carcass-weighing generation on real Qt widgets: head count (first one over the lot's, which
// keeps the focus on it), species and average typed, the species' name shown on leaving its box,
// "&Executa" answered Yes, and the weighings stored.
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;

// Clicks the box's button of that role; the box's text.
QString responde(QWidget* caixa, QMessageBox::ButtonRole papel)
{
    auto* box = qobject_cast<QMessageBox*>(caixa);
    if (!box)
        return {};
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == papel) {
            const QString texto = box->text();
            b->click();
            return texto;
        }
    box->buttons().front()->click();
    return box->text();
}

class GeraPesagemTeclado : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
    void TearDown() override
    {
        if (dialogo)
            dialogo->Free();
        TelaQt::TearDown();
    }
    QWidget* widget(ui::TControl& c) { return zepta::test::FrontEndQt().WidgetOf(c); }
    void digita(ui::TControl& c, const QString& texto)
    {
        QWidget* w = widget(c);
        w->setFocus();
        QCoreApplication::processEvents();
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            e->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    po::TF_GeraPesagemCarcaca* dialogo = nullptr;
};

TEST_F(GeraPesagemTeclado, TypedParametersGenerateTheLotsWeighings)
{
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_INICIO = SYSDATE");
    const double prevista =
        db().queryValue("SELECT NVL(SUM(I.QUANTIDADE), 0) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I,"
                        " ZEPTA_PEC.LOTE_ABATE L WHERE I.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO")
            .asNumber();
    ASSERT_GE(prevista, 4);
    dialogo = static_cast<po::TF_GeraPesagemCarcaca*>(po::GeraPesagemDemonstracao(&ui::Application()));
    dialogo->Show();
    widget(*dialogo)->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(dialogo->NumEdit1->Value(), prevista) << "the planned heads are offered";
    EXPECT_TRUE(widget(*dialogo->SpeedButton2)->isEnabled()) << "the undo is offered from the start";

    // a message box that comes up unanswered ends the test as a failure, not a hang
    zepta::test::VigiaModal vigia;
    // more heads than the lot's: the error, and the focus back on the count
    zepta::test::RespondeMensagem(QString::fromUtf8("Valor ultrapassa a Quantidade de Cabeças existente no Lote!"));
    digita(*dialogo->NumEdit1, "999");
    EXPECT_EQ(QApplication::focusWidget(), widget(*dialogo->NumEdit1));
    EXPECT_EQ(dialogo->ActiveControl(), dialogo->NumEdit1);
    digita(*dialogo->NumEdit1, "4");
    digita(*dialogo->NumEdit3, "1");
    EXPECT_EQ(qobject_cast<QLabel*>(widget(*dialogo->Label9))->text(), QString::fromUtf8("Boi gordo"));
    digita(*dialogo->NumEdit2, "120");
    EXPECT_DOUBLE_EQ(dialogo->NumEdit2->Value(), 120);

    QString pergunta, fim;
    zepta::test::QuandoModal(
        [&](QWidget* m) {
            zepta::test::QuandoModal([&](QWidget* caixa) { fim = responde(caixa, QMessageBox::AcceptRole); }, true);
            pergunta = responde(m, QMessageBox::YesRole);
        },
        true);
    qobject_cast<QAbstractButton*>(widget(*dialogo->B_Sair))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(pergunta, QString::fromUtf8("Deseja Gerar Pesagens para o Lote selecionado?"));
    EXPECT_EQ(fim.trimmed(), QString::fromUtf8("Processamento Concluído com Sucesso!"));
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ORIGEM = 'M'"
                              " AND PESO1 BETWEEN 96 AND 139.5 AND ID_CLASSIFICACAO_PESAGEM IS NOT NULL")
                  .asInteger(),
              4);
    EXPECT_TRUE(widget(*dialogo->SpeedButton2)->isEnabled()) << "the run can be undone";
}

} // namespace
