// The advances tab of the order detail on real Qt widgets: "Adicionar" opens the advance dialog,
// the type is chosen from its list, the value, payee, bank, branch and account are typed, "&Grava"
// stores the advance (registering the payee's account on Yes) and the grid and totals show it.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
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
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(detalhe->Adiantamentos).DBGridAdiantamento));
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
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton18);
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
    EXPECT_EQ(qobject_cast<QLabel*>(WidgetQt(*ControlesDe(detalhe->Adiantamentos).DBTextTotalAdiantamento))
                  ->text()
                  .toStdString(),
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
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton18);
    QCoreApplication::processEvents();
    const std::string guardado = db().queryValue("SELECT FAVORECIDO FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO"
                                                 " WHERE ID_ORDEM_COMPRA_GADO = :id AND AGENCIA = '0043'",
                                                 {{"id", platform::db::Value(id)}})
                                     .asText();
    EXPECT_FALSE(guardado.empty());
    EXPECT_EQ(guardado, platform::sys::upperCase(guardado));
}

// The demo month with every seller's own account: "Contas" lists the seller's account, and the
// pick fills the payee as the list showed it (name, document, a savings account) and saves.
class AdiantamentoContasVista : public AdiantamentoVista {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql",    "titulo_pagar.sql",
                "relatorio.sql",    "titulo_pagar_modalidade.sql", "vendedores_e_lote_liberado.sql"};
    }
};

TEST_F(AdiantamentoContasVista, ContaDoVendedorEscolhidaMostraOQueCopiaEGrava)
{
    zepta::test::VigiaModal vigia;
    const double id = mostraAdiantamentos();
    std::map<QString, QString> mostrada;
    QString favorecido, documento;
    bool poupanca = false;
    QuandoModal([&](QWidget*) {
        auto& f = *po::F_OrdemCompraAdiantamento;
        zepta::test::EscolheItem(*f.DBComboBox1, "FRETE");
        DigitaSobre(*f.DBEdit1, "410");
        QuandoModal([&](QWidget*) {
            auto& p = *zepta::forms::F_PesquisaGlobal5;
            auto* lista = qobject_cast<QTableView*>(WidgetQt(*p.DBGrid1));
            ASSERT_NE(lista, nullptr);
            ASSERT_EQ(lista->model()->rowCount(), 1);
            for (int c = 0; c < lista->model()->columnCount(); ++c)
                mostrada[lista->model()->headerData(c, Qt::Horizontal).toString()] =
                    lista->model()->index(0, c).data().toString();
            Clica(*p.B_OK);
        });
        Clica(*f.SpeedButton3);
        QCoreApplication::processEvents();
        favorecido = qobject_cast<QLineEdit*>(WidgetQt(*f.DBEdit2))->text();
        documento = qobject_cast<QLineEdit*>(WidgetQt(*f.edtCnpjCpf))->text();
        poupanca = f.DBRadioGroup1->ItemIndex() == 1;
        Clica(*f.B_Grava);
        // A refused save leaves the dialog open: it is left without saving.
        if (detalhe->Adiantamentos.Q_Adiantamento.InEditMode()) {
            ADD_FAILURE() << "the advance was not saved";
            RespondeMensagem(QString::fromUtf8("Dados alterados"), 1);
            Clica(*f.B_Sair);
        }
    });
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton18);
    QCoreApplication::processEvents();

    const auto entidade = [&](const char* coluna) {
        return QString::fromStdString(
            db().queryValue(std::string("SELECT E.") + coluna +
                                " FROM ZEPTA_VEN.ENTIDADE E, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                                " WHERE E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO AND O.ID_ORDEM_COMPRA_GADO = :id",
                            {{"id", platform::db::Value(id)}})
                .asText());
    };
    EXPECT_EQ(mostrada[QString::fromUtf8("Favorecido")], entidade("NOME"));
    EXPECT_EQ(mostrada["CNPJ/CPF"], entidade("CPF_CNPJ"));
    EXPECT_EQ(mostrada["Tipo Conta"], "2");
    EXPECT_EQ(favorecido.toUpper(), entidade("NOME").toUpper());
    EXPECT_EQ(QString(documento).remove(QRegularExpression("[^0-9]")), entidade("CPF_CNPJ"));
    EXPECT_TRUE(poupanca);
    EXPECT_EQ(db().queryValue("SELECT FAVORECIDO || '/' || CNPJ_CPF_FAVORECIDO || '/' || TIPO_CONTA"
                              " FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id"
                              " AND VALOR = 410",
                              {{"id", platform::db::Value(id)}})
                  .asText(),
              (entidade("NOME").toUpper() + "/" + entidade("CPF_CNPJ") + "/2").toStdString());
}

} // namespace
