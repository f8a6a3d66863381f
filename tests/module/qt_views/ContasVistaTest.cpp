// The payee bank accounts tab of the order detail on real Qt widgets: "Adicionar" opens the
// payee-account dialog, the bank, branch and account are typed, "&Grava" stores the link with its
// newly registered account and the grid shows it.
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
using zepta::test::Clica;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::WidgetQt;

class ContasVista : public zepta::test::TelaQt {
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
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(ContasVista, NovaContaDigitadaEGravadaApareceNaGrade)
{
    zepta::test::VigiaModal vigia;
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTA_BANCARIA_FAVORECIDO = 1");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    const double id = detalhe->IdOrdem();
    detalhe->Show();
    detalhe->PageControl2->SetActivePage(detalhe->tabContaBancaria);
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(detalhe->Contas).DBGridContaBancaria));
    ASSERT_NE(grade, nullptr);
    const int antes = grade->model()->rowCount();

    bool viu = false;
    QuandoModal([&](QWidget*) {
        auto& f = *po::F_OrdemCompraContaFavorecido;
        viu = true;
        DigitaSobre(*f.DBEdit3, "237");
        DigitaSobre(*f.DBEdit4, "0777");
        DigitaSobre(*f.DBEdit8, "3");
        DigitaSobre(*f.DBEdit5, "5544332");
        DigitaSobre(*f.DBEdit9, "1");
        Clica(*f.B_Grava);
    });
    Clica(*ControlesDe(detalhe->Contas).btn_NovoContaBancaria);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viu);

    EXPECT_EQ(grade->model()->rowCount(), antes + 1);
    EXPECT_EQ(
        db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_CONTA_BANCARIA A, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C"
                        " WHERE C.ID_CONTA_CORRENTE_ENTIDADE = A.ID_CONTA_CORRENTE_ENTIDADE"
                        " AND A.ID_ORDEM_COMPRA_GADO = :id AND C.CODIGO_BANCO = 237 AND C.AGENCIA = '0777'"
                        " AND C.CONTA = '5544332' AND C.DIGITO_CONTA = '1' AND C.ATIVA = 1",
                        {{"id", platform::db::Value(id)}})
            .asNumber(),
        1);
}

} // namespace
