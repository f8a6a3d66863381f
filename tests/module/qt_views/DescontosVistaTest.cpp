// The discount tables of the order detail and the settlements of an order on real Qt widgets:
// the linking dialog and the percentage dialog from the tab's buttons; the settlement list, its
// dialog and a payment form typed and stored.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "module/purchase_orders/settlement/U_AcertoDetalhe.h"
#include "module/purchase_orders/settlement/U_AcertoDetalheItem.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;
using zepta::test::Clica;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

class DescontosVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "titulo_pagar.sql"};
    }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
    // The demo order's detail on its discount-table tab, the discount control on.
    void abreNaAbaDescontos()
    {
        db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1 WHERE CODIGO_EMPRESA = 1");
        detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
        detalhe->Show();
        detalhe->pageControlItens->SetActivePage(detalhe->tabTabelaDesconto);
        QCoreApplication::processEvents();
    }
    // `passos` on the linking dialog that the tab's button opens.
    void naVinculacao(const std::function<void(po::TF_OrdemCompraDetalheInsereTabelaDesconto&)>& passos)
    {
        bool viu = false;
        QuandoModal([&](QWidget*) {
            auto* f = dynamic_cast<po::TF_OrdemCompraDetalheInsereTabelaDesconto*>(ui::Application().ActiveForm());
            ASSERT_NE(f, nullptr);
            viu = true;
            passos(*f);
        });
        Clica(*ControlesDe(detalhe->TabelaDesconto).btnIncluirTabelaDesconto);
        QCoreApplication::processEvents();
        ASSERT_TRUE(viu);
    }
};

// A person clicks into an edit, replaces its text and leaves it with Tab.
void digitaESai(ui::TControl& campo, const char* texto)
{
    zepta::test::DigitaSobre(campo, texto);
    QTest::keyClick(WidgetQt(campo), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

TEST_F(DescontosVista, LinkedBySpeciesThenPercentageChanged)
{
    zepta::test::VigiaModal vigia;
    abreNaAbaDescontos();
    const double id = detalhe->IdOrdem();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(detalhe->TabelaDesconto).DBGridTabelaDesconto));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 0);

    naVinculacao([](po::TF_OrdemCompraDetalheInsereTabelaDesconto& f) {
        digitaESai(*f.nedtEspecie, "1");
        EXPECT_EQ(f.txtEspecie->Caption(), "Boi gordo");
        EXPECT_EQ(f.txtQualidade->Caption(), "< Todas > ");
        RespondeMensagem(QString::fromUtf8("Existem 3 registro(s) a ser(em) gerados."));
        Clica(*f.btnConfirma);
    });
    EXPECT_EQ(grade->model()->rowCount(), 3);
    const auto vinculos = [&](const std::string& condicao) {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO"
                        " WHERE ID_ORDEM_COMPRA_GADO = :id" +
                            condicao,
                        {{"id", db::Value(id)}})
            .asNumber();
    };
    EXPECT_EQ(vinculos(""), 3);

    bool viu = false;
    QuandoModal([&](QWidget*) {
        auto* f = dynamic_cast<po::TF_TabelaDescontoDetalhe*>(ui::Application().ActiveForm());
        ASSERT_NE(f, nullptr);
        viu = true;
        EXPECT_FALSE(f->txtEspecie->Caption().empty());
        // above 100 per cent: refused by name, nothing stored, the dialog still open
        digitaESai(*f->edtDesconto, "150");
        zepta::test::RespondeMensagem(QString::fromUtf8("O \"% Desconto\" deve estar entre 0 e 100!"));
        Clica(*f->B_Grava);
        QCoreApplication::processEvents();
        EXPECT_EQ(vinculos(" AND PERCENTUAL_DESCONTO = 150"), 0);
        EXPECT_EQ(ui::Application().ActiveForm(), f);
        digitaESai(*f->edtDesconto, "1,75");
        Clica(*f->B_Grava);
    });
    Clica(*ControlesDe(detalhe->TabelaDesconto).btnAlterarTabelaDesconto);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viu);
    EXPECT_EQ(vinculos(" AND PERCENTUAL_DESCONTO = 1.75 AND USUARIO_ALTERACAO = USER"), 1);
}

// A discount changed today shows its date and time whole in the tab's grid, as every other cell.
TEST_F(DescontosVista, TheGridShowsEachCellWhole)
{
    db().execute("INSERT INTO ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO,"
                 " ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO,"
                 " USUARIO_ALTERACAO) VALUES (ZEPTA_PEC.SQ_ORDEM_COMPRA_TABELA_DESCONT.NEXTVAL,"
                 " (SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE SITUACAO = 'PE'"
                 " AND CODIGO_EMPRESA = 1), 2, 12.5, TRUNC(SYSDATE) + 0.9, 'DEMO', TRUNC(SYSDATE) + 0.9, 'DEMO')");
    abreNaAbaDescontos();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(detalhe->TabelaDesconto).DBGridTabelaDesconto));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 1);
    const auto cortadas = zepta::test::CelulasCortadas(*grade);
    EXPECT_TRUE(cortadas.empty()) << ::testing::PrintToString(cortadas);
}

// A letter in "% Desconto" and the dialog left by Esc, by the window's close button or by Sair
// (Alt+S): the refusal is not repeated; the question is, and "Não" drops the typed value and
// closes, storing nothing.
TEST_F(DescontosVista, ARefusedPercentageIsDroppedWhenTheDialogIsLeftWithoutSaving)
{
    zepta::test::VigiaModal vigia;
    abreNaAbaDescontos();
    naVinculacao([](po::TF_OrdemCompraDetalheInsereTabelaDesconto& f) {
        digitaESai(*f.nedtEspecie, "1");
        RespondeMensagem(QString::fromUtf8("Existem 3 registro(s) a ser(em) gerados."));
        Clica(*f.btnConfirma);
    });
    const auto percentuais = [&] {
        return db()
            .queryValue("SELECT LISTAGG(NVL(PERCENTUAL_DESCONTO, 0), ',') WITHIN GROUP (ORDER BY 1)"
                        " FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(detalhe->IdOrdem())}})
            .asText();
    };
    const std::string antes = percentuais();
    enum class Sai { Esc, Janela, Sair };
    for (const Sai como : {Sai::Esc, Sai::Janela, Sai::Sair}) {
        SCOPED_TRACE(static_cast<int>(como));
        bool viu = false, fechou = false;
        QuandoModal([&](QWidget* janela) {
            auto* f = dynamic_cast<po::TF_TabelaDescontoDetalhe*>(ui::Application().ActiveForm());
            ASSERT_NE(f, nullptr);
            viu = true;
            zepta::test::DigitaSobre(*f->edtDesconto, "abc");
            RespondeMensagem(QString::fromUtf8("Dados alterados. Deseja gravar o registro?"), 1); // Não
            if (como == Sai::Esc)
                zepta::test::Tecla(Qt::Key_Escape);
            else if (como == Sai::Janela)
                janela->close();
            else
                zepta::test::Tecla(Qt::Key_S, Qt::AltModifier);
            QCoreApplication::processEvents();
            // the dialog's loop ends (a dialog kept open would wait for the watch)
            fechou = f->GetModalResult() != ui::mrNone;
            if (!fechou)
                f->Close();
        });
        Clica(*ControlesDe(detalhe->TabelaDesconto).btnAlterarTabelaDesconto);
        QCoreApplication::processEvents();
        ASSERT_TRUE(viu);
        EXPECT_TRUE(fechou);
        EXPECT_EQ(percentuais(), antes);
    }
}

TEST_F(DescontosVista, AnUnknownSpeciesCodeKeepsTheCursorAndConfirmaSaysThereIsNothingToLink)
{
    zepta::test::VigiaModal vigia;
    abreNaAbaDescontos();
    naVinculacao([](po::TF_OrdemCompraDetalheInsereTabelaDesconto& f) {
        digitaESai(*f.nedtEspecie, "987654");
        EXPECT_EQ(f.txtEspecie->Caption(), "");
        EXPECT_EQ(f.ActiveControl(), f.nedtEspecie);
        EXPECT_EQ(QApplication::focusWidget(), WidgetQt(*f.nedtEspecie));
        // no question, no link: the message that there is nothing to link, and the dialog stays
        // with the cursor in the filter
        RespondeMensagem(QString::fromUtf8("Não existem registros a serem gerado(s)."));
        Clica(*f.btnConfirma);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui::Application().ActiveForm(), &f);
        EXPECT_EQ(f.ActiveControl(), f.nedtEspecie);
        f.Close();
    });
    EXPECT_EQ(
        db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(detalhe->IdOrdem())}})
            .asNumber(),
        0);
}

TEST_F(DescontosVista, SettlementPaymentFormTypedAndStored)
{
    zepta::test::VigiaModal vigia;
    const double ordem =
        db().queryValue("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ACERTO WHERE SITUACAO_ACERTO = 'C'")
            .asNumber();
    const double acerto =
        db().queryValue("SELECT MIN(ID_ACERTO) FROM ZEPTA_PEC.ACERTO WHERE SITUACAO_ACERTO = 'C'").asNumber();
    const auto formas = [&](const std::string& condicao) {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO = :a" + condicao,
                        {{"a", db::Value(acerto)}})
            .asNumber();
    };
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET EMPENHO_A_VISTA = '3101', EMPENHO_A_PRAZO = '3102'");
    const double antes = formas("");
    int passos = 0;
    QuandoModal([&](QWidget*) {
        ASSERT_NE(po::F_Acerto, nullptr);
        auto& lista = *po::F_Acerto;
        ++passos;
        QuandoModal([&](QWidget*) {
            auto& d = *po::F_AcertoDetalhe;
            ++passos;
            auto* grade = qobject_cast<QTableView*>(WidgetQt(*d.DBGrid1));
            ASSERT_NE(grade, nullptr);
            const int linhas = grade->model()->rowCount();
            QuandoModal([&](QWidget*) {
                ASSERT_NE(po::F_AcertoDetalheItem, nullptr);
                auto& i = *po::F_AcertoDetalheItem;
                ++passos;
                digitaESai(*i.DBEdit1, "3");
                EXPECT_FALSE(i.DBDateEdit1->Enabled());
                digitaESai(*i.DBEdit3, "40");
                Clica(*i.B_Grava);
            });
            Clica(*d.SpeedButton1);
            QCoreApplication::processEvents();
            EXPECT_EQ(grade->model()->rowCount(), linhas + 1);
            Clica(*d.B_Sair);
        });
        Clica(*lista.B_Altera);
        Clica(*lista.B_Sair);
    });
    po::MostraAcertos(ordem);
    EXPECT_EQ(passos, 3);
    EXPECT_EQ(formas(""), antes + 1);
    EXPECT_EQ(formas(" AND CODIGO_FORMA_PAGAMENTO = 3 AND SITUACAO_PAGAMENTO = 'C' AND PERCENTAGEM = 40"
                     " AND VALOR = 71885.3 AND CODIGO_EMPENHO = '3102' AND DATA = TRUNC(SYSDATE) + 60"),
              1);
}

} // namespace
