// The payment road on real Qt widgets over the demo database: an advance added on the order
// detail, "Gera Título", a cost row, then a modality row of each family (credit taking the
// supplier's default account, credit typed equal to it, PIX key, PIX QR code, slip by bar code and
// by typeable line, tax guide), each saved with "&Grava"; every stored row holds what its screen
// showed, and the title opened again lists the same.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Application.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/PassosQt.h"
#include "tests/module/TelaQt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace po = zepta::purchase_orders;
namespace pg = zepta::payables;
using platform::db::Value;
using zepta::test::Clica;
using zepta::test::DigitaSobre;
using zepta::test::QuandoModal;
using zepta::test::RespondeMensagem;
using zepta::test::WidgetQt;
using Tela = pg::TF_Titulo_Pagar_Detalhe_Modalidade;

// The columns a modality row is compared on: the payee's type, document and account, the PIX data,
// the slip.
const char* const kColunas[] = {"CODIGO_BANCO_MODALIDADE",
                                "TIPO_PESSOA_FAVORECIDO",
                                "CNPJ_CPF_FAVORECIDO",
                                "MODALIDADE_PAGAMENTO",
                                "CODIGO_BANCO_FORNECEDOR",
                                "CODIGO_AGENCIA_FORNECEDOR",
                                "DIGITO_AGENCIA_FORNECEDOR",
                                "CONTA_CORRENTE_FORNECEDOR",
                                "DIGITO_CONTA_FORNECEDOR",
                                "TIPO_CHAVE",
                                "CHAVE_PIX",
                                "PIX_QRCODE",
                                "CODIGO_BARRA_BOLETO",
                                "LINHA_DIGITAVEL_BOLETO",
                                "VALOR_DOCUMENTO",
                                "CODIGO_RECEITA_TRIBUTO",
                                "VALOR"};

// Digits of a slip: the bar code of bank 001 for 1.000,00 due at factor 9999 and its typeable line.
int modulo10(const std::string& s)
{
    int soma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}
std::string codigoDeBarras()
{
    const std::string semDv = std::string("0019") + "9999" + "0000100000" + "0000002718281000000314159";
    int soma = 0, peso = 2;
    for (auto it = semDv.rbegin(); it != semDv.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int dv = 11 - soma % 11;
    if (dv == 0 || dv > 9)
        dv = 1;
    return semDv.substr(0, 4) + std::to_string(dv) + semDv.substr(4);
}
std::string linhaDigitavel(const std::string& b)
{
    const std::string c1 = b.substr(0, 4) + b.substr(19, 5), c2 = b.substr(24, 10), c3 = b.substr(34, 10);
    return c1 + std::to_string(modulo10(c1)) + c2 + std::to_string(modulo10(c2)) + c3 + std::to_string(modulo10(c3)) +
        b.substr(4, 1) + b.substr(5, 14);
}

class CaminhoPagamentoVista : public zepta::test::TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "titulo_pagar.sql", "relatorio.sql",
                "titulo_pagar_modalidade.sql"};
    }
    void TearDown() override
    {
        if (detalhe)
            detalhe->Free();
        TelaQt::TearDown();
    }
    po::TF_OrdemCompraDetalhe* detalhe = nullptr;
};

// The edit of the screen bound to `campo` that is on screen now.
ui::TControl* campoNaTela(Tela& tela, const char* campo)
{
    for (ui::Component* c : tela.ComponentList()) {
        auto* e = dynamic_cast<ui::TDBEdit*>(c);
        if (e && e->DataField() == campo && WidgetQt(*e) && WidgetQt(*e)->isVisible())
            return e;
        auto* m = dynamic_cast<ui::TDBMemo*>(c);
        if (m && m->DataField() == campo && WidgetQt(*m) && WidgetQt(*m)->isVisible())
            return m;
    }
    return nullptr;
}

void digitaNoCampo(Tela& tela, const char* campo, const char* texto)
{
    ui::TControl* c = campoNaTela(tela, campo);
    ASSERT_NE(c, nullptr) << campo;
    QWidget* w = WidgetQt(*c);
    if (qobject_cast<QLineEdit*>(w) != nullptr) {
        DigitaSobre(*c, texto);
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->focusProxy() ? w->focusProxy() : w, QString::fromUtf8(texto));
}

// An item of a drop-down list chosen from its open list by its caption's start.
void escolheNaLista(QComboBox* box, const char* inicio)
{
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(QString::fromUtf8(inicio))) {
            QTest::mouseClick(box, Qt::LeftButton);
            QAbstractItemView* lista = box->view();
            lista->setCurrentIndex(lista->model()->index(i, 0));
            QTest::keyClick(lista, Qt::Key_Return);
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no item " << inicio;
}

// The form of payment chosen from the visible tab's list by its caption's start.
void escolheForma(Tela& tela, const char* inicio)
{
    for (auto& a : tela.Abas)
        if (a.Aba->TabVisible() && a.FormaLancamento) {
            escolheNaLista(qobject_cast<QComboBox*>(WidgetQt(*a.FormaLancamento)), inicio);
            return;
        }
    ADD_FAILURE() << "no list of forms for " << inicio;
}

// The slip box of the visible page, its layout set and the code typed and entered.
void digitaBoleto(Tela& tela, const std::string& codigo, bool linha)
{
    for (auto& a : tela.Abas)
        for (auto& p : a.Lista)
            if (a.Aba->TabVisible() && p.Pagina->TabVisible() && p.CodigoBarras &&
                WidgetQt(*p.CodigoBarras)->isVisible()) {
                if (linha) {
                    auto botoes = WidgetQt(*p.TipoLeiaute)->findChildren<QAbstractButton*>();
                    ASSERT_EQ(botoes.size(), 2);
                    QTest::mouseClick(botoes[1], Qt::LeftButton);
                }
                DigitaSobre(*p.CodigoBarras, codigo.c_str());
                QTest::keyClick(WidgetQt(*p.CodigoBarras), Qt::Key_Return);
                QCoreApplication::processEvents();
                return;
            }
    ADD_FAILURE() << "no slip box on screen";
}

// What the screen shows for each compared column: the text of its edit on screen, else the row's.
std::map<std::string, std::string> mostrado(Tela& tela)
{
    std::map<std::string, std::string> v;
    auto& q = tela.Modalidades().Q_Titulo_Modalidade;
    for (const char* c : kColunas) {
        ui::TControl* e = campoNaTela(tela, c);
        QWidget* w = e ? WidgetQt(*e) : nullptr;
        if (auto* l = qobject_cast<QLineEdit*>(w))
            v[c] = l->text().toStdString();
        else if (auto* p = w ? w->findChild<QPlainTextEdit*>() : nullptr; p || qobject_cast<QPlainTextEdit*>(w))
            v[c] = (p ? p : qobject_cast<QPlainTextEdit*>(w))->toPlainText().toStdString();
        else if (auto* t = w ? w->findChild<QTextEdit*>() : nullptr; t || qobject_cast<QTextEdit*>(w))
            v[c] = (t ? t : qobject_cast<QTextEdit*>(w))->toPlainText().toStdString();
        else
            v[c] = q.FieldByName(c).Text();
    }
    return v;
}

TEST_F(CaminhoPagamentoVista, AdiantamentoTituloCustoEModalidadesGuardamOQueMostram)
{
    zepta::test::VigiaModal vigia;
    detalhe = static_cast<po::TF_OrdemCompraDetalhe*>(po::DetalheDemonstracao(&ui::Application()));
    const double ordem = detalhe->IdOrdem();
    detalhe->Show();
    detalhe->PageControl2->SetActivePage(detalhe->TabSheet5);
    QCoreApplication::processEvents();

    // The advance, typed in its dialog.
    QuandoModal([&](QWidget*) {
        auto& f = *po::F_OrdemCompraAdiantamento;
        zepta::test::EscolheItem(*f.DBComboBox1, "FRETE");
        DigitaSobre(*f.DBEdit1, "1000,00");
        escolheNaLista(qobject_cast<QComboBox*>(WidgetQt(*f.DBLookupComboBox1)), "Duplicata Mercantil");
        DigitaSobre(*f.DBEdit6, "3101");
        DigitaSobre(*f.DBEdit2, "Luiz Carlos Pereira");
        DigitaSobre(*f.DBEdit3, "1");
        DigitaSobre(*f.DBEdit4, "3210");
        DigitaSobre(*f.DBEdit8, "9");
        DigitaSobre(*f.DBEdit5, "445566");
        DigitaSobre(*f.DBEdit9, "1");
        Clica(*f.rdgTipoFavorecido);
        RespondeMensagem(QString::fromUtf8("Deseja incluir no cadastro de contas correntes?"));
        Clica(*f.B_Grava);
    });
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton18);
    QCoreApplication::processEvents();

    const std::string barra = codigoDeBarras(), linha = linhaDigitavel(barra);
    struct Familia {
        const char* nome;
        int banco;
        std::function<void(Tela&)> passos;
    };
    const std::vector<Familia> familias = {
        {"crédito com a conta do fornecedor", 1, [](Tela& t) { escolheForma(t, "Crédito em Conta Corrente"); }},
        {"crédito digitado igual à conta", 237,
         [](Tela& t) {
             escolheForma(t, "Crédito em Conta Corrente");
             digitaNoCampo(t, "CODIGO_AGENCIA_FORNECEDOR", "3210");
             digitaNoCampo(t, "CONTA_CORRENTE_FORNECEDOR", "445566");
         }},
        {"PIX por chave", 237, [](Tela& t) { escolheForma(t, "Pix Transfer"); }},
        {"PIX por QR code", 237,
         [](Tela& t) {
             escolheForma(t, "Pix QR-CODE");
             digitaNoCampo(t, "PIX_QRCODE", "00020126360014BR.GOV.BCB.PIX0114+556799990000");
         }},
        {"boleto pelo código de barras", 1,
         [&](Tela& t) {
             escolheForma(t, "Pagamento de Títulos de outros");
             digitaNoCampo(t, "CODIGO_BANCO_FORNECEDOR", "1");
             digitaBoleto(t, barra, false);
         }},
        {"boleto pela linha digitável", 1,
         [&](Tela& t) {
             escolheForma(t, "Pagamento de Títulos de outros");
             digitaNoCampo(t, "CODIGO_BANCO_FORNECEDOR", "1");
             digitaBoleto(t, linha, true);
         }},
        {"guia de tributo", 1,
         [](Tela& t) {
             escolheForma(t, "Tributo - DARF Normal");
             digitaNoCampo(t, "CODIGO_RECEITA_TRIBUTO", "0211");
         }},
    };

    // "Gera Título": the title detail, a cost row, the modality rows, the title saved.
    std::vector<std::map<std::string, std::string>> vistos;
    double titulo = 0;
    QuandoModal([&](QWidget*) {
        ASSERT_NE(pg::F_Titulo_Pagar_Detalhe, nullptr);
        auto& d = *pg::F_Titulo_Pagar_Detalhe;
        titulo = d.MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
        // The cost tab (the second), as a person clicks it.
        auto* abas = WidgetQt(*d.PageControl1)->findChild<QTabWidget*>();
        if (abas == nullptr)
            abas = qobject_cast<QTabWidget*>(WidgetQt(*d.PageControl1));
        ASSERT_NE(abas, nullptr);
        abas->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QuandoModal([&](QWidget*) {
            auto& custo = *pg::F_Titulo_Pagar_Detalhe_Custo;
            DigitaSobre(*custo.DBEdit3, "3102");
            Clica(*custo.B_Grava);
        });
        Clica(*d.Custos.B_AdicionaCusto);
        QCoreApplication::processEvents();
        // The modality tab, clicked: its rows open and the title's portfolio and net values follow.
        const int modalidade = zepta::test::IndiceAba(*abas, WidgetQt(*d.Modalidades.TS_Modalidade));
        ASSERT_GE(modalidade, 0);
        abas->setCurrentIndex(modalidade);
        QCoreApplication::processEvents();
        for (const Familia& f : familias) {
            QuandoModal([&](QWidget*) {
                auto& tela = d.Modalidades.Linhas().Tela();
                auto* banco = qobject_cast<QLineEdit*>(WidgetQt(*tela.DBEdit2));
                QTest::mouseClick(banco, Qt::LeftButton);
                banco->selectAll();
                QTest::keyClicks(banco, QString::number(f.banco));
                QTest::keyClick(banco, Qt::Key_Tab);
                QCoreApplication::processEvents();
                QWidget* valor = WidgetQt(*tela.dbeValor);
                QTest::mouseClick(valor, Qt::LeftButton);
                QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(valor, "100");
                QTest::keyClick(valor, Qt::Key_Tab);
                f.passos(tela);
                QCoreApplication::processEvents();
                vistos.push_back(mostrado(tela));
                vistos.back()["familia"] = f.nome;
                Clica(*tela.B_Grava);
            });
            Clica(*d.Modalidades.B_AdicionaModalidade);
            QCoreApplication::processEvents();
        }
        // The payment history's panel: the new title's original and updated values, as amounts.
        for (auto* t : {d.Pagamentos.DBText_ValorTitulo, d.Pagamentos.DBText_ValorAtualizado}) {
            auto* l = qobject_cast<QLabel*>(WidgetQt(*t));
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text().toStdString(), "1.000,00") << t->Name();
        }
        Clica(*d.B_Grava);
    });
    detalhe->Adiantamentos.Q_Adiantamento.Last();
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton7);
    QCoreApplication::processEvents();
    ASSERT_GT(titulo, 0);
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o"
                              " AND SEQUENCIAL_TITULO_PAGAR = :t",
                              {{"o", Value(ordem)}, {"t", Value(titulo)}})
                  .asNumber(),
              1);
    EXPECT_EQ(db().queryValue("SELECT SUM(VALOR) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t",
                              {{"t", Value(titulo)}})
                  .asNumber(),
              1000);

    // Each stored row, read back, holds what its screen showed.
    ASSERT_EQ(vistos.size(), familias.size());
    for (std::size_t i = 0; i < vistos.size(); ++i)
        for (const char* c : kColunas) {
            const Value v = db().queryValue(std::string("SELECT ") + c +
                                                " FROM (SELECT M.*, ROWNUM N FROM (SELECT * FROM"
                                                " ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = :t"
                                                " ORDER BY ID_TITULO_PAGAR_MODALIDADE) M) WHERE N = :n",
                                            {{"t", Value(titulo)}, {"n", Value(static_cast<double>(i + 1))}});
            std::string guardado = v.isNull() ? "" : v.asText();
            std::string visto = vistos[i][c];
            // The save writes a PIX key in capitals.
            if (std::string(c) == "CHAVE_PIX")
                visto = QString::fromStdString(visto).toUpper().toStdString();
            if (std::string(c) == "VALOR" || std::string(c) == "VALOR_DOCUMENTO") {
                const double n = v.isNull() ? 0 : v.asNumber();
                guardado = n == 0 ? "" : std::to_string(static_cast<long long>(n * 100));
                std::string digitos;
                for (char ch : visto)
                    if (ch >= '0' && ch <= '9')
                        digitos += ch;
                visto = digitos.find_first_not_of('0') == std::string::npos ? "" : std::to_string(std::stoll(digitos));
            }
            EXPECT_EQ(guardado, visto) << vistos[i]["familia"] << ": " << c;
        }
    EXPECT_EQ(vistos[0]["CONTA_CORRENTE_FORNECEDOR"], "445566"); // the supplier's default, shown and stored
    EXPECT_EQ(vistos[4]["CODIGO_BARRA_BOLETO"], barra);
    EXPECT_EQ(vistos[4]["VALOR_DOCUMENTO"], "1.000,00"); // the slip's value, as an amount
    EXPECT_EQ(vistos[5]["VALOR_DOCUMENTO"], "1.000,00");
    EXPECT_EQ(vistos[5]["LINHA_DIGITAVEL_BOLETO"], linha);
    EXPECT_EQ(vistos[2]["CHAVE_PIX"], "luiz.pereira@fazendaparaiso.com.br"); // the supplier's key
    EXPECT_EQ(vistos[6]["CHAVE_PIX"], "");
    // The new advance title carries the supplier's person type and document: the first save stores them.
    EXPECT_FALSE(vistos[0]["TIPO_PESSOA_FAVORECIDO"].empty());
    EXPECT_FALSE(vistos[0]["CNPJ_CPF_FAVORECIDO"].empty());

    // The title opened again lists the same rows with the same accounts.
    std::vector<std::map<std::string, std::string>> reabertos;
    QuandoModal([&](QWidget*) {
        ASSERT_NE(pg::F_Titulo_Pagar_Detalhe, nullptr);
        auto& d = *pg::F_Titulo_Pagar_Detalhe;
        try {
            auto* abas = WidgetQt(*d.PageControl1)->findChild<QTabWidget*>();
            if (abas == nullptr)
                abas = qobject_cast<QTabWidget*>(WidgetQt(*d.PageControl1));
            if (abas)
                abas->setCurrentIndex(zepta::test::IndiceAba(*abas, WidgetQt(*d.Modalidades.TS_Modalidade)));
            QCoreApplication::processEvents();
            auto& q = d.Modalidades.Linhas().Q_Titulo_Modalidade;
            if (!q.Active())
                d.Modalidades.Linhas().Reabre();
            for (q.First(); !q.Eof(); q.Next()) {
                std::map<std::string, std::string> r;
                for (const char* c : kColunas)
                    r[c] = q.FieldByName(c).AsString();
                reabertos.push_back(r);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        d.Close();
    });
    Clica(*ControlesDe(detalhe->Adiantamentos).SpeedButton7);
    QCoreApplication::processEvents();
    ASSERT_EQ(reabertos.size(), vistos.size());
    for (std::size_t i = 0; i < vistos.size(); ++i)
        for (const char* c : {"TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR",
                              "CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
                              "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO"})
            EXPECT_EQ(QString::fromStdString(reabertos[i][c]).toUpper(), QString::fromStdString(vistos[i][c]).toUpper())
                << vistos[i]["familia"] << " reopened: " << c;
}

} // namespace
