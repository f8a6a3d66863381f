// The plant's road after approval on real Qt widgets, on the stand-in host's demo database as the
// programs make it: a lot added in the schedule dialog of an approved order (active, in the
// order's line, its lot buttons usable at once), cancelled and returned; on the received order's
// lot 601 its heads as the corrals give them, the weighings generated, reclassified with the typing
// of a head dead in transit typed in the grid, the lot closed with its dead-animal counts, a lot price changed with
// its reason, the lot released for billing and the release undone; on the live-weight lot 602 its farm weight
// and negotiated yield typed in the lots' negotiation grid; the settlement report of lot 601 previewed and its
// texts read back. Each step is read back from the database.
#include "module/forms/U_Preview.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ImpressorasFalsas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace po = zepta::purchase_orders;
namespace fs = std::filesystem;
using zepta::test::WidgetQt;

// The lots grid's focused-lot step run on the row it focuses, as a focus change runs it.
void focaLoteDaLista(po::TF_OrdemCompraDetalhe& d)
{
    ui::TcxGridDBTableView& lotes = *po::ControlesDe(d.Lotes).cxGrid2DBTableView1;
    lotes.OnFocusedRecordChanged(lotes, lotes.FocusedRowIndex(), lotes.FocusedRowIndex());
}

class EstradaAbateVista : public zepta::test::TelaQt {
protected:
    // The stand-in host's demo database.
    bool DemoDosProgramas() const override { return true; }
    void TearDown() override
    {
        fecha();
        TelaQt::TearDown();
    }
    void fecha()
    {
        if (detalhe)
            detalhe->Free();
        detalhe = nullptr;
        po::F_OrdemCompraDetalhe = nullptr;
    }
    // The order's detail opened as Alter opens it, on its lots tab.
    po::TF_OrdemCompraDetalhe& abre(double ordem)
    {
        fecha();
        if (po::F_OrdemCompra == nullptr) {
            auto* principal = ui::TForm::Create<po::TF_OrdemCompra>(&ui::Application());
            po::F_OrdemCompra = principal;
            principal->ShowForm();
            principal->SetVisible(false);
        }
        po::F_OrdemCompra->LeOrdem(ordem);
        detalhe =
            ui::TForm::Create<po::TF_OrdemCompraDetalhe>(&ui::Application(), po::ContextoDaLista(*po::F_OrdemCompra));
        po::F_OrdemCompraDetalhe = detalhe;
        detalhe->PreparaAlteracao(po::F_OrdemCompra->MainTable);
        detalhe->Show();
        WidgetQt(*detalhe)->activateWindow();
        detalhe->PageControl2->SetActivePage(detalhe->TabSheet12);
        detalhe->PageControl2Change(detalhe->PageControl2);
        QCoreApplication::processEvents();
        return *detalhe;
    }
    static void clica(ui::TControl& c)
    {
        auto* b = qobject_cast<QAbstractButton*>(WidgetQt(c));
        ASSERT_NE(b, nullptr) << c.Name();
        ASSERT_TRUE(b->isEnabled()) << c.Name();
        b->click();
        QCoreApplication::processEvents();
    }
    QString celula(ui::TcxGrid* g, ui::TcxGridDBTableView& v, int linha, const char* campo)
    {
        auto* t = qobject_cast<QTableView*>(WidgetQt(*g));
        const auto cols = v.VisibleColumns();
        const int col = int(std::find(cols.begin(), cols.end(), v.GetColumnByFieldName(campo)) - cols.begin());
        return t->model()->data(t->model()->index(linha, col)).toString();
    }
    db::Value lote(double id, const char* colunas)
    {
        return db().queryValue(std::string("SELECT ") + colunas + " FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                               {{"l", db::Value(id)}});
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

TEST_F(EstradaAbateVista, ALotAddedInTheScheduleIsActiveInItsLineAndCanBeCancelledAndReturned)
{
    // the demo's company uses the purchase authority, so that the cancel and return buttons show
    ASSERT_EQ(
        db().queryValue("SELECT ATIVA_ALCADA_COMPRA FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1").asNumber(), 1);
    const double ordem =
        db().queryValue("SELECT MIN(O.ID_ORDEM_COMPRA_GADO) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                        " WHERE O.SITUACAO = 'AP' AND O.CODIGO_EMPRESA = 1 AND O.ID_LINHA_PRODUCAO = 1"
                        " AND O.DATA_ABATE > TRUNC(SYSDATE) + 1 AND NOT EXISTS (SELECT 1 FROM"
                        " ZEPTA_PEC.LOTE_ABATE L WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)"
                        " AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.RECEBIMENTO_GADO R"
                        " WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)")
            .asNumber();
    ASSERT_GT(ordem, 0);
    po::TF_OrdemCompraDetalhe& d = abre(ordem);
    ASSERT_EQ(ConsultasDe(d.Lotes).Q_LoteAbate.RecordCount(), 0);
    EXPECT_FALSE(ControlesDe(PartesDe(d.Lotes).Romaneio).SpeedButton3->Enabled());

    zepta::test::VigiaModal vigia;
    bool viu = false;
    zepta::test::QuandoModal([&](QWidget*) {
        auto* e = d.FindComponent<po::TF_OrdemCompraAlteraEscalaAbate>("F_OrdemCompraAlteraEscalaAbate");
        ASSERT_NE(e, nullptr);
        viu = true;
        clica(*e->B_Novo);
        EXPECT_EQ(e->MainTable.RecordCount(), 1) << "the new lot is listed for the day";
        e->Close();
    });
    clica(*ControlesDe(d.Lotes).SpeedButton39);
    EXPECT_TRUE(viu);
    const double novo = db().queryValue("SELECT MAX(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE WHERE"
                                        " ID_ORDEM_COMPRA_GADO = :o",
                                        {{"o", db::Value(ordem)}})
                            .asNumber();
    ASSERT_GT(novo, 0);
    EXPECT_EQ(lote(novo, "SITUACAO || '/' || ID_LINHA_PRODUCAO || '/' || SEQUENCIA").asText(), "A/1/1");
    ASSERT_EQ(ConsultasDe(d.Lotes).Q_LoteAbate.RecordCount(), 1);
    EXPECT_TRUE(ControlesDe(PartesDe(d.Lotes).Romaneio).SpeedButton3->Enabled())
        << "the lot buttons follow the reopened list at once";
    EXPECT_TRUE(WidgetQt(*ControlesDe(PartesDe(d.Lotes).Liberacao).btnCancelaLote)->isVisible());

    // the lot is named by the number the schedule gave it, which the list's "Lote" shows
    const std::string nome = lote(novo, "NUMERO_LOTE").asText();
    ASSERT_FALSE(nome.empty());
    EXPECT_EQ(celula(ControlesDe(d.Lotes).cxGrid2, *ControlesDe(d.Lotes).cxGrid2DBTableView1, 0, "Lote").toStdString(),
              nome);
    zepta::test::RespondeMensagem(QString::fromStdString("Confirma o cancelamento do Lote " + nome + "?"));
    clica(*ControlesDe(PartesDe(d.Lotes).Liberacao).btnCancelaLote);
    EXPECT_EQ(lote(novo, "SITUACAO").asText(), "C");
    EXPECT_EQ(
        celula(ControlesDe(d.Lotes).cxGrid2, *ControlesDe(d.Lotes).cxGrid2DBTableView1, 0, "SITUACAO_LOTE_DESCRICAO"),
        "Sim");
    zepta::test::RespondeMensagem(QString::fromStdString("Confirma o retono do Lote " + nome + "?"));
    clica(*ControlesDe(PartesDe(d.Lotes).Liberacao).btnRetornaLote);
    EXPECT_EQ(lote(novo, "SITUACAO").asText(), "A");
}

TEST_F(EstradaAbateVista, TheReceivedLotIsWeighedReclassifiedClosedPricedAndReleased)
{
    const double l =
        db().queryValue("SELECT ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE WHERE NUMERO_LOTE = 601").asNumber();
    const double ordem = lote(l, "ID_ORDEM_COMPRA_GADO").asNumber();
    po::TF_OrdemCompraDetalhe& d = abre(ordem);
    ASSERT_EQ(ConsultasDe(d.Lotes).Q_LoteAbate.RecordCount(), 1);
    EXPECT_EQ(celula(ControlesDe(d.Lotes).cxGrid2, *ControlesDe(d.Lotes).cxGrid2DBTableView1, 0, "Quantidade"), "80")
        << "the corrals' heads";
    EXPECT_FALSE(ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento->Enabled()) << "a carcass lot not closed";
    zepta::test::VigiaModal vigia;

    // the weighings generated as the plant does, the lot being in its corrals: the lots' hidden menu
    // entry "Visualizar Tudo", reached by Ctrl+Shift+F12 on the lots grid, takes the user's password
    // in its hidden box and shows "Gera Pesagem das Carcaças", which generates 80 heads of the lot's
    // first species at 260 kg
    ASSERT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l",
                              {{"l", db::Value(l)}})
                  .asInteger(),
              0);
    EXPECT_FALSE(ControlesDe(PartesDe(d.Lotes).Pesagens).SpeedButton2->Visible());
    zepta::test::QuandoModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Login"));
        zepta::test::Teclas("demo");
        zepta::test::Tecla(Qt::Key_Return);
    });
    // a click on the lot's row gives the lots grid the keyboard
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(d.Lotes).cxGrid2));
    ASSERT_NE(grade, nullptr);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(grade->hasFocus()) << "the lots grid takes the keyboard";
    zepta::test::Tecla(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(ControlesDe(PartesDe(d.Lotes).Pesagens).SpeedButton2->Visible())
        << "the password shows the weighing generation";
    const auto digita = [](ui::TControl& c, const char* texto) {
        zepta::test::DigitaSobre(c, texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    bool gerou = false;
    zepta::test::QuandoModal([&](QWidget*) {
        auto* g = d.FindComponent<po::TF_GeraPesagemCarcaca>("F_GeraPesagemCarcaca");
        ASSERT_NE(g, nullptr);
        digita(*g->NumEdit1, "80");
        digita(*g->NumEdit3, "4");
        digita(*g->NumEdit2, "130");
        zepta::test::QuandoModal(
            [&](QWidget* m) {
                zepta::test::RespondeMensagem(QString::fromUtf8("Processamento Concluído"));
                qobject_cast<QMessageBox*>(m)->buttons().front()->click();
            },
            true);
        clica(*g->B_Sair);
        gerou = true;
        clica(*g->SpeedButton1);
    });
    clica(*ControlesDe(PartesDe(d.Lotes).Pesagens).SpeedButton2);
    EXPECT_TRUE(gerou);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l"
                              " AND ID_TIPIFICACAO_GADO = 54",
                              {{"l", db::Value(l)}})
                  .asInteger(),
              80);
    focaLoteDaLista(d);
    EXPECT_EQ(ConsultasDe(d.Lotes).Q_LoteAbate.RecordCount(), 1) << "a weighed lot stays listed";

    // reclassified: the first weighing's typing typed by its name into the grid's cell and left
    // with Tab, the head that died in transit
    auto* r = ui::TForm::Create<po::TF_ReclassificacaoPesagens>(&ui::Application());
    r->Prepara({.IdLote = l, .Empresa = 1, .InformarAnimaisMortos = true});
    r->Show();
    WidgetQt(*r)->activateWindow();
    QCoreApplication::processEvents();
    ui::TcxGridDBTableView& v = *r->CXG_PesagensDBTV;
    auto* pesagens = qobject_cast<QTableView*>(WidgetQt(*r->CXG_Pesagens));
    ASSERT_NE(pesagens, nullptr);
    const auto colunas = v.VisibleColumns();
    const int tipificacao =
        int(std::find(colunas.begin(), colunas.end(), v.GetColumnByFieldName("TIPIFICACAO_A")) - colunas.begin());
    ASSERT_LT(tipificacao, int(colunas.size()));
    {
        zepta::test::VigiaModal vigia;
        QTest::mouseClick(pesagens->viewport(), Qt::LeftButton, {},
                          pesagens->visualRect(pesagens->model()->index(0, tipificacao)).center());
        QCoreApplication::processEvents();
        zepta::test::Teclas("MORTO VIAGEM");
        ASSERT_TRUE(v.Editing()) << "the name typed opens the cell's editor";
        zepta::test::Tecla(Qt::Key_Tab);
        EXPECT_FALSE(v.Editing());
    }
    EXPECT_EQ(pesagens->model()->data(pesagens->model()->index(0, tipificacao)).toString(), "MORTO VIAGEM");
    EXPECT_EQ(r->Q_Pesagens.FieldByName("TIPIFICACAO_A").AsInteger(), 55) << "the row holds the typing's key";
    clica(*r->B_Confirma);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l"
                              " AND MODIFICADO = 1",
                              {{"l", db::Value(l)}})
                  .asInteger(),
              80);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = :l"
                              " AND ID_TIPIFICACAO_GADO = 55",
                              {{"l", db::Value(l)}})
                  .asInteger(),
              1);

    // closed: one dead in transit (the corrals' dead, as weighed), none in sequestration
    zepta::test::QuandoModal(
        [&](QWidget* caixa) {
            zepta::test::QuandoModal([&](QWidget*) {
                auto* m = r->FindComponent<po::TF_LoteAbateQuantidadeMortos>("F_LoteAbateQuantidadeMortos");
                ASSERT_NE(m, nullptr);
                zepta::test::DigitaSobre(*m->DBEdit9, "0");
                zepta::test::Clica(*m->B_Grava);
            });
            qobject_cast<QMessageBox*>(caixa)->buttons().front()->click(); // Yes
        },
        true);
    clica(*r->btnEncerrarLote);
    r->Free();
    EXPECT_EQ(lote(l,
                   "NVL2(DATA_ENCERRAMENTO, 'encerrado', 'aberto') || ' por ' || USUARIO_ENCERRAMENTO || ' '"
                   " || QTDE_MORTOS_VIAGEM || '/' || QTDE_MORTOS_SEQUESTRO")
                  .asText(),
              "encerrado por DEMO 1/0");

    // the lot list read again: closed, so it can be priced and released
    d.Lotes.AbaLotes();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento->Enabled());
    ASSERT_TRUE(ControlesDe(PartesDe(d.Lotes).Precos).SpeedButton1->Enabled());

    // a unit value changed in the price-edit mode asks its reason (the re-login is driven in the
    // module's tests)
    EstadoDe(PartesDe(d.Lotes).Precos).permite_alterar_precos_lote = true;
    EstadoDe(PartesDe(d.Lotes).Precos).login_alteracao_LoteAbatePreco = true;
    PartesDe(d.Lotes).Precos.Q_LoteAbatePreco.First();
    PartesDe(d.Lotes).Precos.Q_LoteAbatePreco.Edit();
    PartesDe(d.Lotes).Precos.Q_LoteAbatePreco.FieldByName("VALOR_UNITARIO").SetAsFloat(300);
    zepta::test::QuandoModal([&](QWidget*) {
        auto* j = d.FindComponent<po::TF_OrdemCompraDetalheJustificativa>("F_OrdemCompraDetalheJustificativa");
        ASSERT_NE(j, nullptr);
        j->DBLookupComboBox1->SetKeyValue(db::Variant(1.0));
        clica(*j->B_OK);
    });
    PartesDe(d.Lotes).Precos.Q_LoteAbatePreco.Post();
    EXPECT_EQ(
        db().queryValue("SELECT VALOR_UNITARIO || '/' || ID_MOTIVO_RECLASSIFICACAO FROM"
                        " ZEPTA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = :p",
                        {{"p", PartesDe(d.Lotes).Precos.Q_LoteAbatePreco.FieldByName("ID_LOTE_ABATE_PRECO").Value()}})
            .asText(),
        "300/1");

    // released for billing, with the discount control on: the demo links the lot's carcass
    // combinations to the order's discount tables; the settlement billing opened for the lot keeps
    // it released, and once billing cancels it the release can be undone
    db().execute("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = 1 WHERE CODIGO_EMPRESA = 1");
    d.Contexto().ParametroCompra.Close();
    d.Contexto().ParametroCompra.Open();
    zepta::test::RespondeMensagem(QString::fromUtf8("Deseja liberar a ordem de compra para o faturamento?"));
    clica(*ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento);
    EXPECT_FALSE(lote(l, "DATA_LIBERACAO_FAT").isNull());
    EXPECT_FALSE(ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento->Enabled()) << "the lot has a settlement";
    db().execute("UPDATE ZEPTA_PEC.ACERTO SET CANCELADO = 1 WHERE ID_ACERTO IN"
                 " (SELECT ID_ACERTO FROM ZEPTA_PEC.ACERTO_LOTE WHERE ID_LOTE_ABATE = :l)",
                 {{"l", db::Value(l)}});
    focaLoteDaLista(d);
    EXPECT_TRUE(ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento->Enabled());
    EXPECT_FALSE(EstadoDe(d.Lotes).liberado_faturamento) << "the button now undoes";
    zepta::test::RespondeMensagem(QString::fromUtf8("Deseja desfazer a liberação"));
    clica(*ControlesDe(PartesDe(d.Lotes).Liberacao).b_LiberaFaturamento);
    EXPECT_TRUE(lote(l, "DATA_LIBERACAO_FAT").isNull());
    EXPECT_TRUE(EstadoDe(d.Lotes).liberado_faturamento);

    // the text slip through the print dialog, the job caught by stand-ins for the print commands
    zepta::test::ImpressorasFalsas lp(fs::path(folder()) / "lp", {"Matricial"}, "Matricial");
    zepta::test::QuandoModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Imprimir"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    clica(*ControlesDe(PartesDe(d.Lotes).Romaneio).SpeedButton3);
    const auto trabalhos = lp.Trabalhos();
    ASSERT_EQ(trabalhos.size(), 1u);
    EXPECT_NE(trabalhos[0].argumentos.find("-d\nMatricial\n"), std::string::npos) << trabalhos[0].argumentos;
    EXPECT_NE(trabalhos[0].bytes.find("601"), std::string::npos) << "the lot's slip";
}

TEST_F(EstradaAbateVista, ANegotiatedValueTypedInTheLiveWeightGrid)
{
    // the live-weight order's lot 602, negotiated lot by lot (the demo company's choice)
    const double l =
        db().queryValue("SELECT ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE WHERE NUMERO_LOTE = 602 AND CODIGO_EMPRESA = 1")
            .asNumber();
    ASSERT_GT(l, 0);
    po::TF_OrdemCompraDetalhe& d = abre(lote(l, "ID_ORDEM_COMPRA_GADO").asNumber());
    ASSERT_TRUE(d.TabPesoVivoLote->TabVisible());
    d.PageControl2->SetActivePage(d.TabSheet2);
    d.PageControl1->SetActivePage(d.TabPesoVivoLote);
    d.PageControl1Change(d.PageControl1);
    QCoreApplication::processEvents();
    auto* grade = qobject_cast<QTableView*>(WidgetQt(*ControlesDe(d.Negociacao).cxGrid6));
    ASSERT_NE(grade, nullptr);
    grade->window()->activateWindow();
    QCoreApplication::processEvents();
    ui::TcxGridDBBandedTableView& v = *ControlesDe(d.Negociacao).cxGrid6DBBandedTableView1;
    ASSERT_EQ(grade->model()->rowCount(), 1);
    const auto colunas = v.VisibleColumns();
    const auto celula = [&](const char* campo) {
        const int c = int(std::find(colunas.begin(), colunas.end(), v.GetColumnByFieldName(campo)) - colunas.begin());
        return grade->visualRect(grade->model()->index(0, c)).center();
    };

    zepta::test::VigiaModal vigia;
    // "Fazenda": the digits typed over the cell open its editor, Tab hands them over
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula("PESO_FAZENDA"));
    QCoreApplication::processEvents();
    zepta::test::Teclas("10500");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "\"Fazenda\" opens an editor";
    zepta::test::Tecla(Qt::Key_Tab);
    EXPECT_FALSE(v.Editing());
    // "Negociado": opened with F2, typed over, and the row stored as it is left downwards
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula("RENDIMENTO_NEGOCIADO"));
    QCoreApplication::processEvents();
    zepta::test::Tecla(Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "\"Negociado\" opens an editor";
    zepta::test::Teclas("53");
    zepta::test::Tecla(Qt::Key_Down);
    EXPECT_FALSE(v.Editing());
    EXPECT_EQ(d.Negociacao.Q_LoteAbateNegociacao.State(), db::DataSetState::Browse);
    EXPECT_EQ(lote(l, "PESO_FAZENDA || '/' || RENDIMENTO_NEGOCIADO").asText(), "10500/53");
}

TEST_F(EstradaAbateVista, TheSettlementReportOfTheSettledLot)
{
    // lot 601 with the settlement billing opened for it: "Imprimir Acerto", then "Visualizar"
    const double l =
        db().queryValue("SELECT ID_LOTE_ABATE FROM ZEPTA_PEC.LOTE_ABATE WHERE NUMERO_LOTE = 601").asNumber();
    po::TF_OrdemCompraDetalhe& d = abre(lote(l, "ID_ORDEM_COMPRA_GADO").asNumber());
    ASSERT_EQ(ConsultasDe(d.Lotes).Q_LoteAbate.FieldByName("ID_LOTE_ABATE").AsFloat(), l);
    zepta::test::VigiaModal vigia;
    double adiantamento = -1;
    int paginas = 0;
    std::string textos;
    zepta::test::QuandoModal([&](QWidget*) {
        auto* r = po::F_OrdemCompraDetalheRelAdiantamento;
        ASSERT_NE(r, nullptr);
        adiantamento = r->edtValorAdiantamento->Value();
        zepta::test::QuandoModal([&](QWidget*) {
            auto& p = *zepta::forms::F_Preview;
            paginas = p.ppViewer1.pageCount();
            for (const auto& pagina : p.ppViewer1.document().pages)
                for (const std::string& t : pagina.texts())
                    textos += t + "\n";
            zepta::test::Clica(*p.B_Sair);
        });
        zepta::test::Clica(*r->B_Visualiza);
        QCoreApplication::processEvents();
        zepta::test::Clica(*r->B_Sair);
    });
    clica(*ControlesDe(PartesDe(d.Lotes).Acerto).SpeedButton5);
    EXPECT_EQ(adiantamento, 20000) << "the settlement's advance is proposed";
    EXPECT_EQ(paginas, 1);
    // 40 heads of each item at 10,400 kg, at 295 and 310 an arroba; the 2.05 % Funrural of a
    // company seller; the settlement's advance
    for (const char* texto : {"Ordem Compra:", "601", "204.533,3333", "214.933,3333", "419.466,6666", "Adiantamento",
                              "20.000,00", "Funrural", "8.599,06", "Total Geral", "390.867,61", "Mato Grosso do Sul"})
        EXPECT_NE(textos.find(texto), std::string::npos) << texto << "\n" << textos;
}

} // namespace
