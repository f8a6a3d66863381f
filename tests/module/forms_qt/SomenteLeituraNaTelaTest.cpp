// The bases' view-only modes, the grid listing and the accounting-inconsistency report on real Qt
// widgets over the demo database, driven by keys: a user without rights opens a bank only to see
// it (typing there saves nothing and the close asks nothing); the bank list prints its grid into
// the preview; a "CTB_ONLINE" error shows the report of the session's inconsistencies, which Esc
// closes and which is then cleared.
#include "module/forms/C_EntryGrid2.h"
#include "module/forms/U_Listagem5.h"
#include "module/forms/U_Preview.h"
#include "module/frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Printing.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
using platform::db::Value;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::Tecla;
using zepta::test::WidgetQt;

class SomenteLeituraNaTela : public zepta::test::TelaQt {
protected:
    void SetUp() override
    {
        TelaQt::SetUp();
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (745, 'Citibank')");
    }
    // The bank list shown with the focus on the row of bank 745.
    zepta::payables::TF_Banco& listaDeBancos()
    {
        auto* bancos = static_cast<zepta::payables::TF_Banco*>(zepta::payables::BancoDemonstracao(&ui::Application()));
        bancos->Show();
        QApplication::setActiveWindow(WidgetQt(*bancos)->window());
        QCoreApplication::processEvents();
        EXPECT_TRUE(bancos->MainTable.Locate("CODIGO_BANCO", Value(745)));
        bancos->DBGrid1->SetFocus();
        QCoreApplication::processEvents();
        return *bancos;
    }
    static std::string texto(ui::TControl& c)
    {
        auto* e = qobject_cast<QLineEdit*>(WidgetQt(c));
        return e ? e->text().toStdString() : std::string("(no line edit)");
    }
    // Whether the picture holds something darker than its background (text drawn on it).
    static bool temTinta(const QImage& imagem)
    {
        for (int y = 0; y < imagem.height(); y += 2)
            for (int x = 0; x < imagem.width(); x += 2)
                if (qGray(imagem.pixel(x, y)) < 96)
                    return true;
        return false;
    }
    zepta::test::VigiaModal vigia;
};

// Without the right to change, Alt+A opens the bank only to see it: every button but "Sair" is off
// on the screen, Ctrl+S saves nothing of what was typed, Esc closes without a question, and the
// list and the database keep the bank as it was. Insert and delete are off in the list itself.
TEST_F(SomenteLeituraNaTela, SemDireitoDeAlterarOBancoSoSeVe)
{
    db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                 " VALUES ('DEMO', NULL, 1, 1, 1)");
    zepta::payables::TF_Banco& bancos = listaDeBancos();
    EXPECT_FALSE(WidgetQt(*bancos.B_Novo)->isEnabled());
    EXPECT_FALSE(WidgetQt(*bancos.B_Exclui)->isEnabled());
    EXPECT_TRUE(WidgetQt(*bancos.B_Altera)->isEnabled()) << "the dialog opens to be seen";
    bool visto = false;
    QuandoModal([&](QWidget*) {
        auto& d = *bancos.F_BancoDetalhe;
        visto = true;
        EXPECT_EQ(texto(*d.DBEdit2), "Citibank");
        EXPECT_FALSE(WidgetQt(*d.B_Grava)->isEnabled());
        EXPECT_FALSE(WidgetQt(*d.B_Novo)->isEnabled());
        EXPECT_TRUE(WidgetQt(*d.B_Sair)->isEnabled());
        EXPECT_FALSE(WidgetQt(*d.B_AdicionaConfig)->isEnabled()) << "the layout rows are not added to";
        EXPECT_FALSE(d.Grava1->Enabled());
        DigitaSobre(*d.DBEdit2, "Banco Digitado");
        Tecla(Qt::Key_S, Qt::ControlModifier);
        Tecla(Qt::Key_Escape);
    });
    Tecla(Qt::Key_A, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto);
    EXPECT_FALSE(bancos.F_BancoDetalhe->Visible());
    EXPECT_EQ(bancos.MainTable.State(), platform::db::DataSetState::Browse);
    EXPECT_FALSE(bancos.MainTable.UpdatesPending());
    EXPECT_EQ(bancos.MainTable.FieldByName("NOME").AsString(), "Citibank");
    EXPECT_EQ(db().queryValue("SELECT NOME FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 745").asText(), "Citibank");

    // With the rights back, the next new bank's dialog has its buttons again.
    db().execute("DELETE FROM ZEPTA.PERMISSAO_FORMULARIO WHERE USUARIO = 'DEMO'");
    bool novo = false;
    QuandoModal([&](QWidget*) {
        auto& d = *bancos.F_BancoDetalhe;
        EXPECT_TRUE(WidgetQt(*d.B_Grava)->isEnabled());
        EXPECT_TRUE(WidgetQt(*d.B_Novo)->isEnabled());
        EXPECT_TRUE(WidgetQt(*d.B_AdicionaConfig)->isEnabled());
        novo = true;
        d.MainTable->Cancel(); // nothing typed: the close asks nothing
        Tecla(Qt::Key_Escape);
    });
    bancos.F_BancoDetalhe->NovoRegistro(bancos.MainTable); // the list read its rights when shown
    EXPECT_TRUE(novo);
    bancos.Hide();
    bancos.Free();
}

// The older list without the right to change: its button reads "Visualiza" on the screen and Alt+V
// opens the row to be seen; insert and delete are off.
struct ListaAntiga : zepta::forms::TF_EntryGrid2 {
    using TF_EntryGrid2::TF_EntryGrid2;
    int vistas = 0;
    void B_AlteraClick(ui::Component*) override { ++vistas; }
};

TEST_F(SomenteLeituraNaTela, SemDireitoDeAlterarAListaAntigaSoVisualiza)
{
    db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                 " VALUES ('DEMO', NULL, 1, 1, 1)");
    platform::db::Query q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("SELECT CODIGO_BANCO, NOME FROM ZEPTA_FIN.BANCO ORDER BY CODIGO_BANCO");
    auto* lista = ui::TForm::Create<ListaAntiga>(&ui::Application());
    lista->SetName("F_ListaAntiga");
    lista->MainTable = &q;
    lista->Show();
    QCoreApplication::processEvents();
    auto* altera = qobject_cast<QAbstractButton*>(WidgetQt(*lista->B_Altera));
    ASSERT_NE(altera, nullptr);
    EXPECT_EQ(altera->text().toStdString(), "&Visualiza");
    EXPECT_FALSE(WidgetQt(*lista->B_Novo)->isEnabled());
    EXPECT_FALSE(WidgetQt(*lista->B_Exclui)->isEnabled());
    QApplication::setActiveWindow(WidgetQt(*lista)->window());
    QCoreApplication::processEvents();
    Tecla(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(lista->vistas, 1);
    Tecla(Qt::Key_N, Qt::AltModifier); // "Novo" is off: nothing
    EXPECT_EQ(q.State(), platform::db::DataSetState::Browse);
    lista->Hide();
    lista->Free();
}

// Alt+I prints what the list's grid shows: one listing column per grid column under the list's
// title, drawn on the preview's page; Esc closes the preview and the listing goes with it.
TEST_F(SomenteLeituraNaTela, ImprimeListaAGradeNaPrevia)
{
    zepta::payables::TF_Banco& bancos = listaDeBancos();
    std::vector<std::string> titulosGrade;
    for (int i = 0; i < bancos.DBGrid1->ColumnCount(); ++i)
        titulosGrade.push_back(bancos.DBGrid1->Columns(i).Title.Caption);
    std::string titulo;
    std::vector<std::string> colunas;
    bool desenhada = false;
    QuandoModal([&](QWidget*) {
        for (ui::Component* c : ui::Application().ComponentList())
            if (auto* l = dynamic_cast<zepta::forms::TF_Listagem5*>(c)) {
                titulo = l->QRLabel1->text;
                for (const auto& coluna : l->Colunas())
                    colunas.push_back(coluna.Titulo->text);
            }
        for (ui::Component* c : ui::Application().ComponentList())
            if (auto* p = dynamic_cast<zepta::forms::TF_Preview*>(c))
                desenhada = temTinta(WidgetQt(*p->ImagemPagina)->grab().toImage());
        Tecla(Qt::Key_Escape);
    });
    Tecla(Qt::Key_I, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(titulo, "Listagem " + bancos.Caption());
    EXPECT_EQ(colunas, titulosGrade);
    EXPECT_TRUE(desenhada) << "the page shows the listing";
    for (ui::Component* c : ui::Application().ComponentList()) {
        EXPECT_EQ(dynamic_cast<zepta::forms::TF_Listagem5*>(c), nullptr);
        EXPECT_EQ(dynamic_cast<zepta::forms::TF_Preview*>(c), nullptr);
    }
    bancos.Hide();
    bancos.Free();
}

// A print queue that keeps the titles of what it is handed.
struct Fila : platform::report::PrintQueue {
    std::vector<std::string> trabalhos;
    std::vector<std::string> printers() override { return {"P1"}; }
    std::string defaultPrinter() override { return "P1"; }
    void submit(const std::string&, const platform::report::PrintJob& job) override { trabalhos.push_back(job.title); }
};

// An error of the accounting's online posting shows its inconsistencies: the grid lists them with
// their count in the footer, Alt+I prints the report, Esc closes it; the session's
// inconsistencies are cleared and no error box follows.
TEST_F(SomenteLeituraNaTela, InconsistenciasContabeisListadasImpressasEFechadasPorTeclas)
{
    Fila fila;
    platform::report::ScopedPrintQueue usa(fila);
    for (const char* especie : {"NFE", "NFS"})
        db().execute("BEGIN ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(1, SYSDATE, 10, :s, 'NF 1',"
                     " 'Conta contábil não informada'); END;",
                     {{"s", Value(especie)}});
    int linhas = -1;
    std::string titulo, rodape, especie;
    QuandoModal([&](QWidget* janela) {
        auto& r = *zepta::frame::F_ProcessarContabilizacaoInconsistencia;
        titulo = janela->windowTitle().toStdString();
        auto* grade = WidgetQt(*r.cxGrid1)->findChild<QTableView*>();
        if (grade == nullptr)
            grade = qobject_cast<QTableView*>(WidgetQt(*r.cxGrid1));
        ASSERT_NE(grade, nullptr);
        linhas = grade->model()->rowCount();
        especie = grade->model()->index(0, 3).data().toString().toStdString();
        rodape = r.cxGrid1DBTableView1->FooterText(*r.cxGrid1DBTableView1->Columns(0));
        Tecla(Qt::Key_I, Qt::AltModifier);
        Tecla(Qt::Key_Escape);
    });
    auto* f = ui::TForm::Create<ui::TForm>(&ui::Application());
    auto* b = ui::Make<ui::TButton>(f, "B");
    b->SetParent(f);
    b->OnClick = [](ui::Component*) {
        throw std::runtime_error("ORA-20900: Falha na contabilização (CTB_ONLINE): lançamento sem conta");
    };
    b->UserClick();
    f->Free();
    EXPECT_EQ(titulo, "Inconsistências Contábeis");
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(especie, "NFE");
    EXPECT_EQ(rodape, "Total:2");
    EXPECT_EQ(fila.trabalhos, std::vector<std::string> {"Relação Inconsistências Contabilização"});
    EXPECT_EQ(zepta::frame::F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIS.INCONSISTENCIA_CONTABILIZACAO").asNumber(), 0);
}

} // namespace
