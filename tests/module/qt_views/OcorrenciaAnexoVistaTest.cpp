// The occurrences and attachments of a title on real Qt widgets, on the detail of a stored title
// of 1.000,00 shown modally: on "Ocorrências", "Adiciona" opens the occurrence dialog, the kind typed
// and left shows its description, the complement and observation typed and "&Grava" store the
// occurrence, and "Exclui" with the question answered removes it; on "Anexos", "&Adiciona" opens
// the attachment dialog, the file chosen in the file dialog and the description typed are stored
// with "&Grava", and a click on the row opens the file from a private folder.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Files.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::F_Titulo_Pagar_Detalhe_Anexos;
using zepta::payables::F_Titulo_Pagar_Detalhe_Ocorrencia;
using zepta::payables::TF_Titulo_Pagar;
using zepta::test::Clica;
using zepta::test::Digita;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::WidgetQt;

class OcorrenciaAnexoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"titulo_pagar.sql"}; }

    void SetUp() override
    {
        TelaQt::SetUp();
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR,"
                     " PERMITE_EXCLUIR_OCORRENCIA) VALUES (1, 'Comprador', 'DEMO', 1, 1)");
        db().execute("INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO,"
                     " CAMPO_MODIFICACAO, TIPO_MODIFICACAO, COMPLEMENTO, ATUALIZA_TITULO) VALUES (1, 'Abatimento',"
                     " 'N', 'A', 'A', 1, 1)");
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                     " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                     " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                     " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                     " DESCONTO) VALUES (900001, 1, 1, 1001, 10, 'D', 'T-1', '.', TRUNC(SYSDATE),"
                     " TRUNC(SYSDATE) + 20, TRUNC(SYSDATE) + 20, 1000, 1, 'N', 'DEMO', '00', 'P', 0)");
        lista_ = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
        lista_->Q_Empresa.Open();
        lista_->AbreTitulo(900001);
        lista_->Q_TituloPagar.Edit();
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    }
    void TearDown() override
    {
        lista_->Free();
        TelaQt::TearDown();
    }
    // A person clicks the tab captioned `aba` of the detail's page control.
    static void abreAba(const char* aba)
    {
        QWidget* w = WidgetQt(*F_Titulo_Pagar_Detalhe->PageControl1);
        auto* abas = qobject_cast<QTabWidget*>(w);
        if (abas == nullptr)
            abas = w->findChild<QTabWidget*>();
        ASSERT_NE(abas, nullptr);
        QTabBar* barra = abas->tabBar();
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i).remove('&') == QString::fromUtf8(aba)) {
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tab " << aba;
    }
    static QTableView* tabela(ui::TDBGrid& grade)
    {
        QWidget* w = WidgetQt(grade);
        auto* t = qobject_cast<QTableView*>(w);
        return t != nullptr ? t : w->findChild<QTableView*>();
    }
    double conta(const char* tabela)
    {
        return db()
            .queryValue(std::string("SELECT COUNT(1) FROM ") + tabela + " WHERE SEQUENCIAL_TITULO_PAGAR = 900001")
            .asNumber();
    }
    TF_Titulo_Pagar* lista_ = nullptr;
};

TEST_F(OcorrenciaAnexoVista, OcorrenciaAdicionadaPeloDialogoEExcluida)
{
    zepta::test::VigiaModal vigia;
    std::string descricao;
    int linhas = -1, linhasDepois = -1;
    double guardadas = -1;
    std::string complemento;
    bool porLetra = false;
    QTimer::singleShot(0, [&] {
        auto& detalhe = *F_Titulo_Pagar_Detalhe;
        abreAba("Ocorrências");
        QuandoModal([&](QWidget*) {
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Ocorrencia, nullptr);
            auto& d = *F_Titulo_Pagar_Detalhe_Ocorrencia;
            Digita(*d.DBEdit1, "1");
            QTest::keyClick(WidgetQt(*d.DBEdit1), Qt::Key_Tab);
            QCoreApplication::processEvents();
            descricao = qobject_cast<QLabel*>(WidgetQt(*d.DBText_Descricao))->text().toStdString();
            DigitaSobre(*d.WimbelMaskEdit1, "50");
            Digita(*d.DBMemo1, "Desconto negociado");
            Clica(*d.B_Grava);
        });
        Clica(*detalhe.Ocorrencias.B_AdicionaOcorrencia);
        QCoreApplication::processEvents();
        linhas = tabela(*detalhe.Ocorrencias.DBGridOcorrencia)->model()->rowCount();
        guardadas = conta("ZEPTA_FIN.HISTORICO_OCORRENCIA");
        complemento = detalhe.Ocorrencias.Q_HistoricoOcorrencia.FieldByName("COMPLEMENTO").AsString();
        zepta::test::RespondeMensagem("Deseja excluir registro?", 0);
        Clica(*detalhe.Ocorrencias.B_ExcluiOcorrencia);
        QCoreApplication::processEvents();
        linhasDepois = tabela(*detalhe.Ocorrencias.DBGridOcorrencia)->model()->rowCount();
        // Alt+A is the tab's "&Adiciona": the occurrence dialog again, left with Esc and its new row dropped
        QuandoModal([&](QWidget*) {
            porLetra = F_Titulo_Pagar_Detalhe_Ocorrencia != nullptr && F_Titulo_Pagar_Detalhe_Ocorrencia->Visible();
            zepta::test::RespondeMensagem("Dados alterados", 1); // the new row: Não
            zepta::test::Tecla(Qt::Key_Escape);
        });
        zepta::test::Tecla(Qt::Key_A, Qt::AltModifier);
        QCoreApplication::processEvents();
        detalhe.Close();
    });
    F_Titulo_Pagar_Detalhe->ShowModal();
    EXPECT_EQ(descricao, "Abatimento");
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(guardadas, 1);
    EXPECT_EQ(complemento, "50");
    EXPECT_EQ(linhasDepois, 0);
    EXPECT_EQ(conta("ZEPTA_FIN.HISTORICO_OCORRENCIA"), 0);
    EXPECT_TRUE(porLetra);
}

TEST_F(OcorrenciaAnexoVista, AnexoEscolhidoGuardadoEAbertoComUmClique)
{
    const std::string pasta = sys::createTempDirectory("zepta-vista-anexo");
    const std::string arquivo = pasta + "/recibo 7.pdf";
    const std::string bytes = std::string("%PDF-1.4\n\0\x01\x02 fim", 16);
    sys::writeFile(arquivo, bytes);
    std::vector<std::string> abertos;
    sys::ScopedOpenFileHook gancho([&](const std::string& p) { abertos.push_back(p); });
    zepta::test::VigiaModal vigia;
    int linhas = -1;
    std::string nome;
    QTimer::singleShot(0, [&] {
        auto& detalhe = *F_Titulo_Pagar_Detalhe;
        abreAba("Anexos");
        QuandoModal([&](QWidget*) {
            ASSERT_NE(F_Titulo_Pagar_Detalhe_Anexos, nullptr);
            auto& d = *F_Titulo_Pagar_Detalhe_Anexos;
            QuandoModal([&](QWidget* w) {
                auto* escolha = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(escolha, nullptr) << w->metaObject()->className();
                // The path typed into the dialog's name field, as a person may.
                auto* nome = escolha->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(nome, nullptr);
                nome->setText(QString::fromStdString(arquivo));
                static_cast<QDialog*>(escolha)->accept();
            });
            Clica(*d.B_Anexo);
            QCoreApplication::processEvents();
            Digita(*d.DBMemo1, "Recibo do fornecedor");
            Clica(*d.B_Grava);
        });
        Clica(*detalhe.Anexos.B_AdicionaAnexo);
        QCoreApplication::processEvents();
        QTableView* t = tabela(*detalhe.Anexos.DBGridAnexos);
        linhas = t->model()->rowCount();
        if (linhas == 1) {
            nome = detalhe.Anexos.Q_TituloPagarAnexos.FieldByName("NOME_ARQUIVO").AsString();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
            QCoreApplication::processEvents();
        }
        detalhe.Close();
    });
    F_Titulo_Pagar_Detalhe->ShowModal();
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(nome, "recibo 7.pdf");
    const auto guardado = db().queryValue("SELECT ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS"
                                          " WHERE SEQUENCIAL_TITULO_PAGAR = 900001")
                              .asBlob();
    EXPECT_EQ(std::string(guardado.begin(), guardado.end()), bytes);
    ASSERT_EQ(abertos.size(), 1u);
    const std::filesystem::path aberto = abertos[0];
    EXPECT_EQ(aberto.filename(), "recibo 7.pdf");
    EXPECT_NE(aberto.parent_path(), std::filesystem::path(pasta)) << "opened from a copy, not the chosen file";
    EXPECT_EQ(sys::readFile(aberto), bytes);
    std::filesystem::remove_all(aberto.parent_path());
    std::filesystem::remove_all(pasta);
}

} // namespace
