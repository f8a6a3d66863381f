// The report-parameter dialogs and the taxpayer dialog on real Qt widgets, driven with the mouse
// and the keyboard: rows ticked in the multi-selection search, a condition built with the
// expression filter's buttons and a bad one refused, the print form's guard around a preview, a
// spreadsheet written by the export dialog, and the taxpayer dialog through to its postal-code
// check against a loopback service. A watch closes any window a failed step leaves open.
#include "module/common/U_Consulta.h"
#include "module/forms/C_Print_Form5.h"
#include "module/forms/U_FiltroGlobal.h"
#include "module/forms/U_PesquisaGlobal5Report.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_RelatorioExportar.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/integrations/WS_CEP.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Report.h"
#include "platform/sys/Files.h"
#include "platform/ui/Application.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/support/Unzip.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>
#include <filesystem>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using zepta::test::Clica;
using zepta::test::Digita;
using zepta::test::EscolheItem;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;

// Runs `passo` on the platform form the next modal loop shows; a step cut short by a failed
// assertion closes it, so that its loop ends.
template <class Form> void NoDialogo(Form*& global, std::function<void(Form&)> passo)
{
    // QuandoModal is handed this step before the modal loop starts, and NoDialogo returns at once.
    // So `passo` is copied into the step, while `global` is held by reference and read only when
    // the dialog shows. The pointer a test passes must therefore outlive that loop, and it may
    // still be null when NoDialogo is called.
    QuandoModal([&global, passo](QWidget*) {
        ASSERT_NE(global, nullptr);
        passo(*global);
        // A failed ASSERT inside `passo` returns only from `passo`, so control still comes back
        // here. A form that is visible with mrNone has not been answered, and the caller's
        // blocking call would never return. ADD_FAILURE is not fatal, so the Close after it still
        // runs.
        if (global->Visible() && global->GetModalResult() == ui::mrNone) {
            ADD_FAILURE() << global->Name() << " was left open";
            global->Close();
        }
    });
}

// The form's picture in the build tree; on a display (ZEPTA_QT_ON_SCREEN), the screen's as well.
void Png(ui::TForm& f, const std::string& nome)
{
    const std::string arquivo = std::string(ZEPTA_QT_TEST_OUTPUT) + "/" + nome;
    zepta::test::FrontEndQt().RenderToPng(f, arquivo);
    if (std::getenv("ZEPTA_QT_ON_SCREEN") != nullptr) {
        // Pending paint events are handled first, so that the screen shows the form's current
        // state when it is captured.
        QCoreApplication::processEvents();
        // The last four characters, ".png", give way to a suffix: "sefaz.png" is captured as
        // "sefaz_tela.png" beside the rendered picture. `nome` must therefore end in a
        // four-character extension, and the path must hold no single quote, which would end the
        // shell's quoting.
        const std::string tela = "import -window root '" + arquivo.substr(0, arquivo.size() - 4) + "_tela.png'";
        EXPECT_EQ(std::system(tela.c_str()), 0);
    }
}

// Gives each test a fresh temporary folder, removed with all it holds after the test, and a modal
// watch that lives as long as the fixture. A derived fixture must call this SetUp before its own
// work and this TearDown after it, since the database and the folder are prepared here.
class PeriferiaNaTela : public zepta::test::TelaQt {
protected:
    void SetUp() override
    {
        TelaQt::SetUp();
        pasta = sys::createTempDirectory("zepta-periferia-");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(pasta);
        TelaQt::TearDown();
    }
    std::string pasta;
    zepta::test::VigiaModal vigia;
};

TEST_F(PeriferiaNaTela, MultiplaSelecaoMarcaTodasDesmarcaUmaNaCaixaEDevolveAsMarcadas)
{
    // The search below takes only ids above 100 and sorts them, so row 0 is 101. Ticking all three
    // and clearing row 0 leaves 102 and 103, which is the result checked at the end.
    for (int i : {101, 102, 103})
        db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:i, 'PECUARISTA ' || :i, 1)",
                     {{"i", db::Value(i)}});
    // A reference to the global pointer, not a copy, because NoDialogo reads the form through it.
    // This form must already exist when the test starts; the test does not create it.
    auto*& f = zepta::forms::F_PesquisaGlobal5Report;
    ASSERT_NE(f, nullptr);
    // SEL comes first and starts at 0, so model column 0 is the tick column used below. The values
    // returned come from the column after it, the id, as text.
    f->parametrosPesquisa.Sql = "SELECT 0 SEL, ID_ENTIDADE \"Código\", NOME \"Nome\" FROM ZEPTA_VEN.ENTIDADE"
                                " WHERE ID_ENTIDADE > 100 ORDER BY ID_ENTIDADE";
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    NoDialogo<zepta::forms::TF_PesquisaGlobal5Report>(f, [](zepta::forms::TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(WidgetQt(*d.pnlMultiplasSelecao)->isVisible());
        Clica(*d.btnSelecionarTodos);
        // The grid's widget may contain the table view or be one itself. findChild looks only at
        // descendants, hence the cast when it finds none.
        auto* grade = WidgetQt(*d.cxGrid1)->findChild<QTableView*>();
        if (!grade)
            grade = qobject_cast<QTableView*>(WidgetQt(*d.cxGrid1));
        ASSERT_NE(grade, nullptr);
        // The first row's tick, taken off with a click on its box.
        QStyleOptionViewItem opcao;
        // The style works out where the tick box lies from the cell's rectangle and the
        // check-indicator feature; without that feature it reserves no room for a box. visualRect
        // is in viewport coordinates, so the click goes to the viewport and not to the grid.
        opcao.initFrom(grade);
        opcao.rect = grade->visualRect(grade->model()->index(0, 0));
        opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect caixa = grade->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, grade);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, caixa.center());
        QCoreApplication::processEvents();
        EXPECT_EQ(grade->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        // The second row still ticked shows that the click cleared one row and not the whole
        // selection.
        EXPECT_EQ(grade->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        Png(d, "multipla_selecao.png");
        Clica(*d.B_OK);
    });
    // Open blocks until the step above clicks B_OK, so the step has to be registered first.
    const auto r = f->Open();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (std::vector<std::string> {"102", "103"}));
}

TEST_F(PeriferiaNaTela, FiltroPorExpressaoMontaACondicaoComOsBotoesERecusaUmaQueEscreve)
{
    db::Query q;
    const std::string sql = "SELECT ID_ORDEM_COMPRA_GADO, SITUACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO";
    // The query and the dialog's SQL_MAINTABLE get the same text, so the fields offered and the
    // command built refer to the same select.
    zepta::PreparaConsulta(q, sql);
    q.Open();
    auto* f = ui::TForm::Create<zepta::forms::TF_FiltroGlobal>(&ui::Application());
    f->SQL_MAINTABLE = sql;
    zepta::forms::TF_FiltroGlobal* dialogo = f;
    NoDialogo<zepta::forms::TF_FiltroGlobal>(dialogo, [](zepta::forms::TF_FiltroGlobal& d) {
        auto* lista = qobject_cast<QListWidget*>(WidgetQt(*d.ListFieldWhere));
        ASSERT_NE(lista, nullptr);
        // Exactly one item must match, so that the click below lands on a known field; an exact
        // match leaves out names that merely contain the text.
        const auto itens = lista->findItems("SITUACAO", Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(itens[0]).center());
        // "=" asks the value in a box of its own.
        QuandoModal([](QWidget* w) {
            auto* caixa = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(caixa, nullptr) << w->metaObject()->className();
            QTest::keyClicks(caixa->findChild<QLineEdit*>(), "FE");
            QTest::keyClick(caixa->findChild<QLineEdit*>(), Qt::Key_Return);
        });
        // This click returns only once the input box has closed, which is why the box's step is
        // registered before it and the memo can be checked right after.
        Clica(*d.B_Igual);
        EXPECT_NE(d.MemoWhere->Text().find("\"SITUACAO\" = 'FE'"), std::string::npos) << d.MemoWhere->Text();
        Png(d, "filtro_expressao.png");
        // A condition that would write is refused and the dialog stays.
        const std::string boa = d.MemoWhere->Text();
        // The part before the semicolon is a complete condition by itself; the statement after it
        // is what makes this text one that writes.
        d.MemoWhere->SetText("1 = (SELECT 1 FROM DUAL); DELETE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO");
        RespondeMensagem("Erro no filtro!");
        Clica(*d.B_OK);
        EXPECT_EQ(d.GetModalResult(), ui::mrNone);
        // The good condition goes back in, because the second click on B_OK has to be accepted for
        // Filtro to return.
        d.MemoWhere->SetText(boa);
        Clica(*d.B_OK);
    });
    // Filtro shows the dialog and returns the whole command, with the memo's condition wrapped in
    // parentheses. The command is kept as a string of its own, so it can be used after the form is
    // freed.
    const std::string comando = f->Filtro(q, false);
    f->Free();
    EXPECT_NE(comando.find("(\"SITUACAO\" = 'FE')"), std::string::npos) << comando;
    // Rows still present show that the refused DELETE did not run against the table.
    EXPECT_GT(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO").asInteger(), 0);
    db::Query filtrada;
    zepta::PreparaConsulta(filtrada, comando);
    filtrada.Open();
    // Running the command proves that it is valid SQL and filters as meant: its row count must
    // equal that of a hand-written WHERE.
    EXPECT_EQ(filtrada.RecordCount(),
              db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE SITUACAO = 'FE'").asInteger());
}

// A print form as the screens derive it: Visualiza previews a page report.
class TelaImpressao : public zepta::forms::TF_Print_Form5 {
public:
    // Builds a report with a single label in its detail band and sets the button's handler. The
    // handler counts before it calls Preview, so a second click reaching it would raise the count
    // even if no second preview opened.
    explicit TelaImpressao(ui::Component* owner)
        : TF_Print_Form5(owner)
    {
        relatorio.title = "Ordens";
        relatorio.detail().height = 12;
        relatorio.detail().addLabel("Ordem de compra", 0, 0, 60, 6);
        B_Visualiza->OnClick = [this](ui::Component* s) {
            ++visualizacoes;
            Preview(s, relatorio);
        };
    }
    platform::report::Report relatorio;
    int visualizacoes = 0;
};

TEST_F(PeriferiaNaTela, FormularioDeImpressaoVisualizaUmaVezMesmoComSegundoClique)
{
    auto* f = ui::TForm::Create<TelaImpressao>(&ui::Application());
    TelaImpressao* dialogo = f;
    NoDialogo<TelaImpressao>(dialogo, [](TelaImpressao& d) {
        // Registered from within the outer step, so it answers the preview's modal loop, which is
        // nested in the print form's own.
        NoDialogo<zepta::forms::TF_Preview>(zepta::forms::F_Preview, [&d](zepta::forms::TF_Preview& p) {
            EXPECT_TRUE(WidgetQt(*p.ImagemPagina)->isVisible());
            // A second click on Visualiza while the preview is up does nothing.
            d.B_Visualiza->Click();
            Clica(*p.B_Sair);
        });
        Clica(*d.B_Visualiza);
        // The click on Visualiza returns after the preview has closed; by then the guard must be
        // down again, or the form would ignore further clicks.
        EXPECT_FALSE(d.BotaoClicado);
        Clica(*d.B_Sair);
    });
    f->ShowModal();
    EXPECT_EQ(f->visualizacoes, 1);
    f->Free();
}

TEST_F(PeriferiaNaTela, ExportacaoPedeOCaminhoEGravaAPlanilha)
{
    db::Query q;
    // The code is text with leading zeros, so a spreadsheet that stored it as a number would show
    // 123 and lose them.
    zepta::PreparaConsulta(q, "SELECT '00123' CODIGO, 'JOÃO' NOME FROM DUAL");
    q.Open();
    // Takes the place of opening the finished file in an external program, for as long as this
    // object lives, so the test starts no other application.
    sys::ScopedOpenFileHook semPrograma([](const std::string&) {});
    auto*& f = zepta::forms::F_RelatorioExportar;
    ui::Application().CreateForm(f);
    // The form is given the query's address, so `q` must stay alive and open until ShowModal
    // returns.
    f->Q_Registro = &q;
    const std::string arquivo = pasta + "/ordens.xlsx";
    NoDialogo<zepta::forms::TF_RelatorioExportar>(f, [&arquivo](zepta::forms::TF_RelatorioExportar& d) {
        EXPECT_EQ(qobject_cast<QComboBox*>(WidgetQt(*d.cxComboFormaExportar))->currentText(), "Excel");
        // No path: said so, and the focus goes to it.
        RespondeMensagem("Não foi informado o caminho");
        Clica(*d.B_Localiza);
        // The same button serves both attempts: the first, without a path, must leave the focus on
        // the path box, and the second exports to the path typed there.
        EXPECT_EQ(d.ActiveControl(), d.caminho);
        Digita(*d.caminho, QString::fromStdString(arquivo));
        RespondeMensagem("Exportação concluída!", 1);
        Clica(*d.B_Localiza);
        EXPECT_TRUE(sys::fileExists(arquivo));
        Png(d, "exportar.png");
        Clica(*d.B_Sair);
    });
    f->ShowModal();
    f->Free();
    const auto partes = zepta::test::unzip(sys::readFile(arquivo));
    // An .xlsx file is a zip package that can keep its text cells in this shared part. The ASSERT
    // comes before `at`, which would throw if the part were absent.
    ASSERT_TRUE(partes.count("xl/sharedStrings.xml"));
    EXPECT_NE(partes.at("xl/sharedStrings.xml").find(">00123<"), std::string::npos) << "kept as text, with its zeros";
}

// The taxpayer dialog against a loopback fiscal-document manager and postal-code service.
class SefazNaTela : public PeriferiaNaTela {
protected:
    // The routes are set before the server starts, and the port is known only afterwards, so the
    // environment variables and the parameter row that carry it are written last.
    void SetUp() override
    {
        PeriferiaNaTela::SetUp();
        peer.server().Post(
            zepta::integrations::kCaminhoSoapIVXQCep, [](const httplib::Request&, httplib::Response& res) {
                res.set_content("<?xml version=\"1.0\"?><soap:Envelope"
                                " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
                                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
                                "<n2:ConsultaCepResponse xmlns:n2=\"urn:U_VXQ-IVXQCep\"><return><item>"
                                "<cod_munic>5003702</cod_munic><cep>79800000</cep><endereco>RUA DAS FLORES"
                                "</endereco><uf>MS</uf><nome_munic>DOURADOS</nome_munic><bairro>CENTRO</bairro>"
                                "</item></return></n2:ConsultaCepResponse></soap:Body></soap:Envelope>",
                                "text/xml");
            });
        // This registry reply gives the same postal code as the service above but another street,
        // "Rua+A" against "RUA DAS FLORES". The test can thus tell which address the dialog kept.
        peer.server().Get("/ManagerAPIWeb/nfe/conscad", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE>"
                            "<CNPJ>11444777000161</CNPJ><UF>MS</UF><cSit>1</cSit><xNome>Fazenda+Boa</xNome><ender>"
                            "<xLgr>Rua+A</xLgr><nro>12</nro><xBairro>Velho</xBairro><xMun>Dourados</xMun>"
                            "<CEP>79800000</CEP></ender></infCad></infCons></retConsCad>",
                            "text/xml");
        });
        peer.start();
        ::setenv("ZEPTA_CEP_HOST", ("http://127.0.0.1:" + std::to_string(peer.port())).c_str(), 1);
        ::setenv("ZEPTA_CEP_HASH_AUT", "h", 1);
        ::setenv("ZEPTA_CEP_INFO", "i", 1);
        // Any row already there for company 1 goes first, so that the dialog finds only the one
        // pointing at the loopback server.
        db().execute("DELETE FROM ZEPTA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
        db().execute("INSERT INTO ZEPTA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO,"
                     " EDOC_USUARIO, EDOC_SENHA) VALUES (1, 'http://127.0.0.1', :porta, 'G', 'edoc', 's')",
                     {{"porta", db::Value(std::to_string(peer.port()))}});
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process, so a later test would otherwise be
        // sent to a server that has gone.
        for (const char* v : {"ZEPTA_CEP_HOST", "ZEPTA_CEP_HASH_AUT", "ZEPTA_CEP_INFO"})
            ::unsetenv(v);
        PeriferiaNaTela::TearDown();
    }
    nettest::HttpPeer peer;
};

TEST_F(SefazNaTela, EstadoEscolhidoProsseguirEEnderecoDoCepConfirmado)
{
    using zepta::integrations::TF_SEFAZ;
    auto* f = ui::TForm::Create<TF_SEFAZ>(&ui::Application());
    TF_SEFAZ* dialogo = f;
    NoDialogo<TF_SEFAZ>(dialogo, [](TF_SEFAZ& d) {
        EXPECT_FALSE(WidgetQt(*d.Panel1)->isVisible()) << "no answer yet";
        // Prosseguir before a state is chosen: said so, nothing asked.
        RespondeMensagem("Selecione a UF");
        Clica(*d.cxButton1);
        EscolheItem(*d.cmbUF, "MS");
        Clica(*d.cxButton1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(WidgetQt(*d.Panel1)->isVisible());
        // The caption joins the service's street, district and city with spaces, then the state
        // after a hyphen.
        EXPECT_EQ(d.R_endereco2->Caption(), "RUA DAS FLORES CENTRO DOURADOS-MS");
        Png(d, "sefaz.png");
        // Clicking the postal-code address chooses it, and b_confirmar then accepts it; the street
        // and city checked after the dialog closes come from that reply.
        Clica(*d.R_endereco2);
        Clica(*d.b_confirmar);
    });
    // The call blocks while the dialog is up and returns 0 on this path. The form outlives its
    // closing, so XMLCadastro is read before Free.
    EXPECT_EQ(f->ConsultaNovoCNPJ(1, "11444777000161"), 0);
    EXPECT_EQ(f->XMLCadastro.Endereco, "RUA DAS FLORES");
    EXPECT_EQ(f->XMLCadastro.Cidade, "DOURADOS");
    f->Free();
    // The reply's 79800000 is looked up here as 79800-000, the form with a hyphen, and must be in
    // the table exactly once.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.CEP WHERE CEP = '79800-000'").asInteger(), 1);
}

} // namespace
