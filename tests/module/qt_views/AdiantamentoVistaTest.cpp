// The advances tab of the order detail on real Qt widgets: "Adicionar" opens the advance dialog,
// the type is chosen from its list, the value, payee, bank, branch and account are typed, "&Grava"
// stores the advance (registering the payee's account on Yes) and the grid and totals show it.
#include "module/purchase_orders/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QLineEdit>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::Clica;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

class AdiantamentoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "titulo_pagar.sql", "relatorio.sql"};
    }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    // The order detail of the demo shown on its advances tab; the order's id.
    double mostraAdiantamentos()
    {
        detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        detalhe->Show();
        detalhe->PageControl2->SetActivePage(detalhe->TabSheet5);
        QCoreApplication::processEvents();
        return detalhe->IdOrdem();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(AdiantamentoVista, NovoAdiantamentoDigitadoEGravadoApareceNaGrade)
{
    zepta::test::VigiaModal vigia;
    const double id = mostraAdiantamentos();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*detalhe->Adiantamentos.DBGridAdiantamento));
    ASSERT_NE(grade, nullptr);
    const int antes = grade->model()->rowCount();

    bool viu = false;
    QuandoModal([&](QWidget*) {
        auto& f = *po::F_OrdemCompraAdiantamento;
        viu = true;
        zepta::test::EscolheItem(*f.DBComboBox1, "FRETE");
        DigitaSobre(*f.DBEdit1, "1250,40");
        DigitaSobre(*f.DBEdit2, "Transportes Rio Verde");
        DigitaSobre(*f.DBEdit3, "237");
        DigitaSobre(*f.DBEdit4, "0042");
        DigitaSobre(*f.DBEdit8, "1");
        DigitaSobre(*f.DBEdit5, "445566");
        DigitaSobre(*f.DBEdit9, "7");
        Clica(*f.rdgTipoFavorecido);
        RespondeMensagem(QString::fromUtf8("Deseja incluir no cadastro de contas correntes?"));
        Clica(*f.B_Grava);
    });
    Clica(*detalhe->Adiantamentos.SpeedButton18);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viu);

    EXPECT_EQ(grade->model()->rowCount(), antes + 1);
    const auto guardado = [&](const char* coluna) {
        return db().queryValue(std::string("SELECT ") + coluna +
                                   " FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                                   " AND AGENCIA = '0042'",
                               {{"id", platform::db::Value(id)}});
    };
    EXPECT_DOUBLE_EQ(guardado("VALOR").asNumber(), 1250.40);
    EXPECT_EQ(guardado("TIPO").asText(), "FRETE");
    EXPECT_EQ(guardado("FAVORECIDO").asText(), "TRANSPORTES RIO VERDE");
    EXPECT_EQ(guardado("CODIGO_BANCO").asNumber(), 237);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE WHERE AGENCIA = '0042'"
                              " AND CONTA = '445566' AND TIPO = 'FRETE'")
                  .asNumber(),
              1);
    // The grid and the total show the amounts as "##,###,##0.00".
    int colunaValor = -1;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString() == "Valor")
            colunaValor = c;
    ASSERT_GE(colunaValor, 0);
    bool achou = false;
    for (int l = 0; l < grade->model()->rowCount(); ++l)
        achou = achou || grade->model()->index(l, colunaValor).data().toString() == "1.250,40";
    EXPECT_TRUE(achou);
    const double total = db().queryValue("SELECT SUM(VALOR) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                                         " WHERE ID_ORDEM_COMPRA_GADO = :id",
                                         {{"id", platform::db::Value(id)}})
                             .asNumber();
    EXPECT_EQ(qobject_cast<QLabel*>(WidgetQt(*detalhe->Adiantamentos.DBTextTotalAdiantamento))->text().toStdString(),
              platform::sys::formatFloat("##,###,##0.00", total));
}

TEST_F(AdiantamentoVista, FavorecidoPadraoGuardadoEmMaiusculas)
{
    zepta::test::VigiaModal vigia;
    const double id = mostraAdiantamentos();
    // The payee the new advance takes from the seller, left as it is.
    QuandoModal([&](QWidget*) {
        auto& f = *po::F_OrdemCompraAdiantamento;
        zepta::test::EscolheItem(*f.DBComboBox1, "FRETE");
        DigitaSobre(*f.DBEdit1, "300");
        DigitaSobre(*f.DBEdit3, "237");
        DigitaSobre(*f.DBEdit4, "0043");
        DigitaSobre(*f.DBEdit5, "445577");
        RespondeMensagem(QString::fromUtf8("Deseja incluir no cadastro de contas correntes?"), 1);
        Clica(*f.B_Grava);
    });
    Clica(*detalhe->Adiantamentos.SpeedButton18);
    QCoreApplication::processEvents();
    const std::string guardado = db().queryValue("SELECT FAVORECIDO FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                                                 " WHERE ID_ORDEM_COMPRA_GADO = :id AND AGENCIA = '0043'",
                                                 {{"id", platform::db::Value(id)}})
                                     .asText();
    EXPECT_FALSE(guardado.empty());
    EXPECT_EQ(guardado, platform::sys::upperCase(guardado));
}

} // namespace
