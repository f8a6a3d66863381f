// The order service on queries of its own, with no screen: the situation guard reads the stored
// situation of the current row, the approvers are the company's, the transport check guards the
// undo of a close, and the approval history takes its rows.
#include "module/common/U_Consulta.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ModuloFixture.h"

#include <memory>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;
using zepta::PreparaConsulta;

namespace {

class ServicoOrdem : public zepta::test::ModuloTest {
protected:
    db::Query ordem, empresa, parametroCompra, parametros, permissao, historico;
    std::unique_ptr<TRelatorioOrdemCompra> relatorio;
    std::unique_ptr<TOrdemCompraServico> servico;
    double numero = 0;

    void antesDeSincronizar() override { carregaDemoCalendario(); }
    void SetUp() override
    {
        ModuloTest::SetUp();
        numero = db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                                 " WHERE CODIGO_EMPRESA = 1")
                     .asNumber();
        PreparaConsulta(ordem,
                        "SELECT ID_ORDEM_COMPRA_GADO \"Número Ordem Compra\" FROM ZEPTA_PEC.ORDEM_COMPRA_GADO"
                        " WHERE ID_ORDEM_COMPRA_GADO = :ID");
        ordem.ParamByName("ID").SetAsFloat(numero);
        ordem.Open();
        PreparaConsulta(empresa, "SELECT 1 CODIGO_EMPRESA FROM DUAL");
        empresa.Open();
        for (auto [q, tabela] :
             {std::pair {&parametroCompra, "PARAMETRO_ORDEM_COMPRA_GADO"}, std::pair {&parametros, "PARAMETROS"}}) {
            PreparaConsulta(*q, std::string("SELECT * FROM ZEPTA_PEC.") + tabela + " WHERE CODIGO_EMPRESA = 1");
            q->Open();
        }
        PreparaConsulta(permissao,
                        "SELECT TRIM(P.USUARIO) USUARIO FROM ZEPTA_PEC.PERMISSAO_APROVACAO P"
                        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND UPPER(TRIM(P.USUARIO)) = "
                        "UPPER(:USUARIO)");
        relatorio = std::make_unique<TRelatorioOrdemCompra>();
        servico = std::make_unique<TOrdemCompraServico>(TOrdemCompraServico::Consultas {
            ordem, empresa, parametroCompra, parametros, permissao, historico, *relatorio});
    }
    void situacao(const char* s)
    {
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s, ID_MODIFICA_OC = NULL"
                     " WHERE ID_ORDEM_COMPRA_GADO = :o",
                     {{"s", db::Value(s)}, {"o", db::Value(numero)}});
    }
};

TEST_F(ServicoOrdem, WorksOnTheQueriesItIsGivenWithoutAScreen)
{
    EXPECT_EQ(servico->EmpresaSelecionada(), 1);

    situacao(kPendente);
    EXPECT_FALSE(servico->RecusaSituacao(true));
    situacao(kCancelada);
    // The service shows nothing: the screen hands the refusal on.
    const auto recusa = servico->RecusaSituacao(false);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!");
    EXPECT_TRUE(recusa->Caixa);
    EXPECT_TRUE(driver.Messages().empty());

    db().execute("DELETE FROM ZEPTA_PEC.PERMISSAO_APROVACAO WHERE CODIGO_EMPRESA = 1");
    EXPECT_FALSE(servico->UsuarioAprovador(1));
    db().execute("INSERT INTO ZEPTA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (1, 'DEMO')");
    EXPECT_TRUE(servico->UsuarioAprovador(1));

    EXPECT_FALSE(servico->RecusaPlanejamentos());

    servico->InsereLog(kHistoricoAprovacao, numero);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.HISTORICO_APROVACAO_COMPRA"
                              " WHERE ID_ORDEM_COMPRA_GADO = :o AND TIPO = 'AP'",
                              {{"o", db::Value(numero)}})
                  .asNumber(),
              1);
}

} // namespace
