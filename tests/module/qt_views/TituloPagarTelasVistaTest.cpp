// The payable title's other screens on real Qt widgets: the receipts of the titles chosen in the
// list's grid shown in the preview; the fields an approved title locks; the payment history with a
// reversed payment and the favoured party refused on its tab; the bank registry's list opening a
// bank, field layout rows of its bar code added, altered and deleted, and its cheque layout typed
// and stored.
#include "module/forms/U_Preview.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/payables/banks/U_BancoDetalheCheque.h"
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
#include <vector>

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
             std::initializer_list<std::pair<const char*, ui::TControl*>> {{"especie", d.Partes.DBEdit15},
                                                                           {"valor", d.Documento.DBEdit7},
                                                                           {"fornecedor", d.Partes.DBEdit2},
                                                                           {"vencimento", d.Documento.DBDateEdit3},
                                                                           {"local", d.Partes.DBEdit13},
                                                                           {"banco", d.Documento.DBEdit10},
                                                                           {"numero", d.Partes.DBEdit1},
                                                                           {"moeda", d.Documento.DBEdit4}})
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
        linhas = qobject_cast<QTableView*>(WidgetQt(*d.Pagamentos.DBGridBaixa))->model()->rowCount();
        abreAba(d, "Favorecido");
        // A supplier that is no favoured party of the title's supplier's accounts.
        RespondeMensagem(QString::fromUtf8("Favorecido inválido, ou não ativo no Sistema!"));
        auto* campo = qobject_cast<QLineEdit*>(WidgetQt(*d.Favorecido.DBEdit_Favorecido));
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

// A row of the bank dialog's grid clicked, as a person picks it.
void clicaLinha(QTableView& grade, int linha)
{
    const QPoint celula = grade.visualRect(grade.model()->index(linha, 1)).center();
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula);
    QCoreApplication::processEvents();
}

// The layout row dialog's fields typed and saved.
void digitaLeiaute(zepta::payables::TF_BancoDetalhe& detalhe, const char* campo, const char* posicao,
                   const char* tamanho)
{
    QuandoModal([=, &detalhe](QWidget*) {
        auto& linha = *detalhe.F_BancoConfigBoleto;
        if (campo)
            DigitaSobre(*linha.DBEdit2, campo);
        DigitaSobre(*linha.DBEdit4, posicao);
        DigitaSobre(*linha.DBEdit5, tamanho);
        Clica(*linha.B_Grava);
    });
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
    std::vector<int> linhasLeiaute;
    QuandoModal([&](QWidget*) {
        auto& detalhe = *bancos->F_BancoDetalhe;
        nome = qobject_cast<QLineEdit*>(WidgetQt(*detalhe.DBEdit2))->text().toStdString();
        detalhe.PageControl1->SetActivePage(detalhe.TabSheet1);
        QCoreApplication::processEvents();
        auto* leiaute = qobject_cast<QTableView*>(WidgetQt(*detalhe.DBGrid1));
        auto conta = [&] {
            QCoreApplication::processEvents();
            linhasLeiaute.push_back(leiaute->model()->rowCount());
        };
        // Field layout rows of the bank's bar code: two added, the second altered, the first
        // deleted, each in its dialog, as a person does.
        digitaLeiaute(detalhe, "MOEDA", "4", "1");
        Clica(*detalhe.B_AdicionaConfig);
        conta();
        digitaLeiaute(detalhe, "FATOR_VENCIMENTO", "6", "4");
        Clica(*detalhe.B_AdicionaConfig);
        conta();
        clicaLinha(*leiaute, 1);
        digitaLeiaute(detalhe, nullptr, "7", "3");
        Clica(*detalhe.B_ModificaConfig);
        conta();
        clicaLinha(*leiaute, 0);
        RespondeMensagem("Deseja excluir registro?");
        Clica(*detalhe.B_ExcluiConfig);
        conta();
        // "C&heque" stores the bank and opens its cheque layout: its measures typed, the amount's
        // line typed and cancelled (it stays), its column typed and confirmed; leaving the layout
        // asks to save what it changed.
        QuandoModal([&](QWidget* cheque) {
            tituloCheque = cheque->windowTitle().toStdString();
            auto* c =
                dynamic_cast<zepta::payables::TF_BancoDetalheCheque*>(detalhe.FindComponent("F_BancoDetalheCheque"));
            ASSERT_NE(c, nullptr);
            DigitaSobre(*c->DBEdit1, "30");
            DigitaSobre(*c->DBEdit2, "80");
            using Posicao = zepta::payables::TF_BancoDetalheChequePosicao;
            // The amount's position dialog: `digita` types into it, then `botao` of it closes it.
            auto posicao = [&](std::function<void(Posicao&)> digita, ui::TSpeedButton* Posicao::*botao) {
                QuandoModal([&, digita, botao](QWidget*) {
                    auto* p = dynamic_cast<Posicao*>(c->FindComponent("F_BancoDetalheChequePosicao"));
                    ASSERT_NE(p, nullptr);
                    digita(*p);
                    Clica(*(p->*botao));
                });
                Clica(*c->B_Valor);
                QCoreApplication::processEvents();
            };
            posicao([](Posicao& p) { DigitaSobre(*p.WimbelDBSpinEdit1, "3"); }, &Posicao::B_Cancela);
            posicao([](Posicao& p) { DigitaSobre(*p.WimbelDBSpinEdit2, "55"); }, &Posicao::B_OK);
            RespondeMensagem("Dados alterados. Deseja gravar o registro?");
            Clica(*c->B_Sair);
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
    EXPECT_EQ(linhasLeiaute, (std::vector<int> {1, 2, 2, 1}));
    // What stays stored: the second row as altered.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 745").asNumber(), 1);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 745"
                              " AND NOME_CAMPO = 'FATOR_VENCIMENTO' AND POSICAO = 7 AND TAMANHO = 3")
                  .asNumber(),
              1);
    EXPECT_EQ(tituloCheque, "Cheque");
    const std::vector<std::string> cheque = {"QUANTIDADE_LINHAS", "LARGURA", "LINHA_VALOR", "COLUNA_VALOR"};
    std::vector<std::string> guardado;
    for (const std::string& c : cheque) {
        const Value v = db().queryValue("SELECT " + c + " FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 745");
        guardado.push_back(v.isNull() ? "" : v.asText());
    }
    EXPECT_EQ(guardado, (std::vector<std::string> {"30", "80", "3", "55"}));
    bancos->Hide();
    bancos->Free();
}

} // namespace
