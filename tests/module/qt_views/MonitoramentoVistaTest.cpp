// The order detail's monitoring tab on real Qt widgets, with the monitoring service on a loopback
// peer: the new-request button opens the priority dialog, "Solicitar" sends the request, the
// outcome's message is answered, and the request is drawn in the grid with the header button
// then reading "Consultar Monitoramento".
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/module/integrations_net/MonitoramentoSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;
using namespace monitoramentotest;

class MonitoramentoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"ordem_compra.sql", "ordem_compra_detalhe.sql"}; }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
        servico.reset();
    }
    QAbstractButton* botao(ui::TControl& c)
    {
        return qobject_cast<QAbstractButton*>(zepta::test::FrontEndQt().WidgetOf(c));
    }
    // The detail shown on its monitoring tab; the grid of its requests.
    QTableView* MostraSolicitacoes()
    {
        detalhe->Show();
        detalhe->PageControl2->SetActivePage(detalhe->tabMonitoramento);
        QCoreApplication::processEvents();
        return qobject_cast<QTableView*>(
            zepta::test::FrontEndQt().WidgetOf(*ControlesDe(detalhe->Monitoramento).grdSolicitacao));
    }
    std::unique_ptr<ServicoMonitoramento> servico = std::make_unique<ServicoMonitoramento>();
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(MonitoramentoVista, NovaSolicitacaoPeloDialogoDePrioridadeApareceNaGrade)
{
    servico->configura(db());
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_INTEGRACAO_NICEPLANET = 1");
    servico->responde("/smgeo/solicitacao", 200,
                      R"({"error":false,"insert_id":345,"status_solicitacao":"1","status":"Recebida"})");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    CadastraIds(db(), std::to_string(static_cast<long long>(detalhe->IdOrdem())));
    QTableView* grade = MostraSolicitacoes();
    ASSERT_NE(grade, nullptr);
    const int antes = grade->model()->rowCount();
    EXPECT_EQ(botao(*ControlesDe(detalhe->Cabecalho.Termos).btnIntegracaoNicePlanet)->text(),
              QString::fromUtf8("Solicitar Monitoramento"));

    QString mensagem;
    bool dialogo = false;
    zepta::test::QuandoModal([&](QWidget* m) {
        auto* prioridade = zepta::integrations::F_OrdemCompraDetalhePrioridadeMonitoramento;
        ASSERT_NE(prioridade, nullptr);
        ASSERT_EQ(m, zepta::test::FrontEndQt().WidgetOf(*prioridade));
        dialogo = true;
        zepta::test::QuandoModal(
            [&](QWidget* caixa) {
                auto* box = qobject_cast<QMessageBox*>(caixa);
                ASSERT_NE(box, nullptr);
                mensagem = box->text();
                box->buttons().front()->click();
            },
            true);
        botao(*prioridade->btnSolicitar)->click();
    });
    botao(*ControlesDe(detalhe->Monitoramento).bNovaSolicitacao)->click();
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogo);
    EXPECT_EQ(mensagem, QString::fromUtf8("Operação realizada com sucesso!"));
    ASSERT_EQ(grade->model()->rowCount(), antes + 1);
    QStringList linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        linha << grade->model()->data(grade->model()->index(0, c)).toString();
    EXPECT_TRUE(linha.contains("345")) << linha.join("|").toStdString();
    EXPECT_TRUE(linha.contains(QString::fromUtf8("Em Análise"))) << linha.join("|").toStdString();
    EXPECT_EQ(botao(*ControlesDe(detalhe->Cabecalho.Termos).btnIntegracaoNicePlanet)->text(),
              QString::fromUtf8("Consultar Monitoramento"));
}

// A request refused for want of data, with the service's long reason, shows both whole.
TEST_F(MonitoramentoVista, TheMonitoringRequestsShowTheirSituationAndMessageWhole)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_INTEGRACAO_NICEPLANET = 1");
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    const db::Value ordem(static_cast<double>(detalhe->IdOrdem()));
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                 " ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO,"
                 " USUARIO_SOLICITACAO, SITUACAO_SOLICITACAO, MENSAGEM)"
                 " SELECT 880001, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, '345', SYSDATE, 'DEMO', '3',"
                 " 'Autenticação SMGEO - Recurso autenticacao não parametrizado na QuorvantAPI!'"
                 " FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                 {{"id", ordem}});
    QTableView* grade = MostraSolicitacoes();
    ASSERT_NE(grade, nullptr);
    QStringList linha;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            linha << grade->model()->data(grade->model()->index(r, c)).toString();
    EXPECT_TRUE(linha.contains("Dados Insuficientes")) << linha.join("|").toStdString();
    const auto cortadas = zepta::test::CelulasCortadas(*grade);
    EXPECT_TRUE(cortadas.empty()) << ::testing::PrintToString(cortadas);
}

} // namespace
