// The payable title's other screens on real Qt widgets: the receipts of the titles chosen in the
// list's grid shown in the preview; the fields an approved title locks; the payment history with a
// reversed payment and the favoured party refused on its tab; the bank registry's list opening a
// bank, a field layout row of its bar code typed and stored, and its cheque layout.
#include "module/forms/U_Preview.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/dataset/Field.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/module/qt_views/TitulosNaVista.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

namespace ui = platform::ui;
using platform::db::Value;
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::TF_Titulo_Pagar;
using zepta::test::Clica;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

class TelasTituloVista : public zepta::test::TitulosNaVista {
protected:
    void SetUp() override
    {
        TitulosNaVista::SetUp();
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                     " DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (1, 7001, TRUNC(SYSDATE), 100, 100)");
    }
    // The stored title shown in the detail for editing; `passo` runs on the shown dialog, which it
    // closes.
    void mostraTitulo(double chave, std::function<void(zepta::payables::TF_Titulo_Pagar_Detalhe&)> passo)
    {
        lista->Q_Empresa.Open();
        lista->AbreTitulo(chave);
        lista->Q_TituloPagar.Edit();
        auto& detalhe = *F_Titulo_Pagar_Detalhe;
        detalhe.AtivaOuDesativa = true;
        bool agiu = false;
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            agiu = true;
            passo(detalhe);
            detalhe.Close();
        });
        detalhe.ShowModal();
        EXPECT_TRUE(agiu);
    }
    static void abreAba(zepta::payables::TF_Titulo_Pagar_Detalhe& d, const QString& texto)
    {
        auto* abas = WidgetQt(*d.PageControl1)->findChild<QTabWidget*>();
        if (abas == nullptr)
            abas = qobject_cast<QTabWidget*>(WidgetQt(*d.PageControl1));
        ASSERT_NE(abas, nullptr);
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i).remove('&') == texto)
                abas->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
};

TEST_F(TelasTituloVista, ReciboDosTitulosEscolhidosNaGrade)
{
    zepta::test::VigiaModal vigia;
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET RECIBO_TITULO_PAGAR = 1, IMPRIME_RECIBO_PAGAR = 'LAYOUT_B'");
    lista->Show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(WidgetQt(*lista->B_Recibo)->isVisible());
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*lista->DBGrid1));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // Both rows chosen with Ctrl and a click, the second one current.
    for (int linha : {0, 1})
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grade->visualRect(grade->model()->index(linha, 3)).center());
    QCoreApplication::processEvents();
    int paginas = 0;
    std::string textos;
    QuandoModal([&](QWidget*) {
        auto& p = *zepta::forms::F_Preview;
        paginas = p.ppViewer1.pageCount();
        for (const auto& pagina : p.ppViewer1.document().pages)
            for (const std::string& t : pagina.texts())
                textos += t + "\n";
        Clica(*p.B_Sair);
    });
    Clica(*lista->B_Recibo);
    QCoreApplication::processEvents();
    // One supplier: one receipt in two copies, naming both titles.
    EXPECT_EQ(paginas, 1);
    EXPECT_NE(textos.find("1ª Via"), std::string::npos) << textos;
    EXPECT_NE(textos.find("2ª Via"), std::string::npos);
    EXPECT_NE(textos.find("NF-10, REC-20"), std::string::npos) << textos;
    lista->Hide();
}

TEST_F(TelasTituloVista, TituloAprovadoTravaCabecalhoEMoedaComPagamento)
{
    zepta::test::VigiaModal vigia;
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET APROVACAO_PAGAMENTO = 1");
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = 7002");
    // An invoice settlement is a payment of the history: the currency is locked too.
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR,"
                 " DATA_PAGAMENTO, VALOR_LIQUIDO) VALUES (1, 7002, TRUNC(SYSDATE), 20)");
    std::map<std::string, bool> habilitado;
    mostraTitulo(7002, [&](zepta::payables::TF_Titulo_Pagar_Detalhe& d) {
        for (auto [nome, c] :
             std::initializer_list<std::pair<const char*, ui::TControl*>> {{"especie", d.DBEdit15},
                                                                           {"valor", d.DBEdit7},
                                                                           {"fornecedor", d.DBEdit2},
                                                                           {"vencimento", d.DBDateEdit3},
                                                                           {"local", d.DBEdit13},
                                                                           {"banco", d.DBEdit10},
                                                                           {"numero", d.DBEdit1},
                                                                           {"moeda", d.DBEdit4}})
            habilitado[nome] = WidgetQt(*c)->isEnabled();
    });
    for (const char* travado : {"especie", "valor", "fornecedor", "vencimento", "moeda"})
        EXPECT_FALSE(habilitado[travado]) << travado;
    for (const char* livre : {"local", "banco", "numero"})
        EXPECT_TRUE(habilitado[livre]) << livre;
}

TEST_F(TelasTituloVista, HistoricoComEstornoEFavorecidoRecusado)
{
    zepta::test::VigiaModal vigia;
    db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                 " DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (2, 7001, TRUNC(SYSDATE) - 1, 50, 50)");
    db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA_ESTORNO) VALUES (1, "
                 "TRUNC(SYSDATE))");
    db().execute("INSERT INTO ZEPTA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, ID_PAGAMENTO_TITULO)"
                 " VALUES (1, 2)");
    int linhas = -1;
    std::string razao = "?";
    mostraTitulo(7001, [&](zepta::payables::TF_Titulo_Pagar_Detalhe& d) {
        abreAba(d, QString::fromUtf8("Histórico Pagamento"));
        linhas = qobject_cast<QTableView*>(WidgetQt(*d.DBGridBaixa))->model()->rowCount();
        abreAba(d, "Favorecido");
        // A supplier that is no favoured party of the title's supplier's accounts.
        RespondeMensagem(QString::fromUtf8("Favorecido inválido, ou não ativo no Sistema!"));
        auto* campo = qobject_cast<QLineEdit*>(WidgetQt(*d.DBEdit_Favorecido));
        QTest::mouseClick(campo, Qt::LeftButton);
        campo->selectAll();
        QTest::keyClicks(campo, "999");
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        razao = d.MainTable->FieldByName("RAZAO_FAVORECIDO").AsString();
        d.MainTable->Cancel();
        d.MainTable->Edit();
    });
    // The payment, and the reversed one twice: as paid and as its reversal.
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(razao, "");
}

TEST_F(TelasTituloVista, CadastroDeBancosAbreOBancoESeuCheque)
{
    zepta::test::VigiaModal vigia;
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (745, 'Citibank')");
    auto* bancos = static_cast<zepta::payables::TF_Banco*>(zepta::payables::BancoDemonstracao(&ui::Application()));
    bancos->Show();
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*bancos->DBGrid1));
    ASSERT_NE(grade, nullptr);
    int linha = -1;
    for (int l = 0; l < grade->model()->rowCount(); ++l)
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->index(l, c).data().toString() == "Citibank")
                linha = l;
    ASSERT_GE(linha, 0);
    std::string nome, tituloCheque;
    int linhasLeiaute = -1;
    QuandoModal([&](QWidget*) {
        auto& detalhe = *bancos->F_BancoDetalhe;
        nome = qobject_cast<QLineEdit*>(WidgetQt(*detalhe.DBEdit2))->text().toStdString();
        // A field layout row of the bank's bar code typed in its dialog and stored.
        QuandoModal([&](QWidget*) {
            auto& linha = *detalhe.F_BancoConfigBoleto;
            DigitaSobre(*linha.DBEdit2, "MOEDA");
            DigitaSobre(*linha.DBEdit4, "4");
            DigitaSobre(*linha.DBEdit5, "1");
            Clica(*linha.B_Grava);
        });
        detalhe.PageControl1->SetActivePage(detalhe.TabSheet2);
        QCoreApplication::processEvents();
        Clica(*detalhe.B_AdicionaConfig);
        QCoreApplication::processEvents();
        linhasLeiaute = qobject_cast<QTableView*>(WidgetQt(*detalhe.DBGrid1))->model()->rowCount();
        // "C&heque" stores the bank and opens its cheque layout.
        QuandoModal([&](QWidget* cheque) {
            tituloCheque = cheque->windowTitle().toStdString();
            cheque->close();
        });
        detalhe.PageControl1->SetActivePage(detalhe.TabSheet2);
        QCoreApplication::processEvents();
        Clica(*detalhe.B_Cheque);
    });
    // As a person's double click comes: press, release, double click, release.
    const QPoint celula = grade->visualRect(grade->model()->index(linha, 1)).center();
    QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, celula);
    QCoreApplication::processEvents();
    EXPECT_EQ(nome, "Citibank");
    EXPECT_EQ(tituloCheque, "Cheque");
    EXPECT_EQ(linhasLeiaute, 1);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 745"
                              " AND NOME_CAMPO = 'MOEDA' AND POSICAO = 4 AND TAMANHO = 1")
                  .asNumber(),
              1);
    bancos->Hide();
    bancos->Free();
}

} // namespace
