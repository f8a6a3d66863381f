// The tax guides on the modality screen: the tax page's panels and period as a form of payment is
// shown, the payment-code lookup on exit and through its search (F3 only where the search shows),
// HSBC's silent lookup, the Unibanco social-security searches over the 74 codes and the FGTS box
// of a new Banco Real row.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using namespace zepta::payables;

// Opens the modality screen over a demo database and checks its tax controls while it is showing.
// A test stores its bank and row first, opens the title with abre(), then registers an OnModal
// handler that holds the checks. AlteraModalidade or NovaModalidade comes last, because that call
// opens the screen and so runs the handler. Inside it, controle() reaches the screen's controls
// and the modality query shows what they wrote. Every handler ends by cancelling the row and
// clicking B_Sair. The list form and the title's key are the state the helpers share.
class TributosNaTela : public zepta::test::ModuloTest {
protected:
    // The clock stands at 10/01/2025, 0.4 of a day in (09:36), which is before the title's due
    // date of 31/01/2025. As a member it is in place before SetUp runs.
    sys::ScopedClock relogio {sys::encodeDate(2025, 1, 10) + 0.4};

    void SetUp() override
    {
        ModuloTest::SetUp();
        zepta::test::loadDemoCalendar(folder(), "titulo_pagar.sql");
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR)"
                     " VALUES (1, 'Comprador', 'DEMO', 1)");
        // Created without an owner, so nothing else frees it and TearDown has to.
        lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa.Open();
        // The key comes from the sequence and is kept in chave, because linha() ties its row to
        // this title and abre() opens the title by it.
        chave = db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber();
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
            " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
            " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO)"
            " VALUES (:k, 1, 1, 1001, 10, 'D', 'T-1', '.', TO_DATE('01/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'), 1000, 1, 'N', 'DEMO',"
            " '00', 'P', 0)",
            {{"k", Value(chave)}});
    }
    void TearDown() override
    {
        // The form goes first, while the database its queries were opened on is still there; the
        // base class is torn down after it.
        lista->Free();
        ModuloTest::TearDown();
    }
    // A stored modality row of the bank paying the form, the bank set up for electronic payment.
    void linha(int banco, const char* forma, const char* leiaute = "CNAB 240")
    {
        // The bank is inserted along with the row, so a test calls this once for its bank. The
        // layout matters as well as the bank number: PaineisTributo takes a flag for it.
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                     " VALUES (:b, 'BANCO', :l, 'REMESSA')",
                     {{"b", banco}, {"l", Value(std::string(leiaute))}});
        // The row takes 100 of the title's 1000 and has the fixed id 1. It must be stored before
        // abre(), which reloads the rows.
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
            " VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE) VALUES (1, :k, 100, :f, :b)",
            {{"k", Value(chave)}, {"f", Value(std::string(forma))}, {"b", banco}});
    }
    // The order counts: AbreTitulo brings up the detail form that the global pointer is read from,
    // Edit puts the title in edit state, and Reabre then reads the modality rows stored by the
    // test. The reference returned belongs to that form and is good only while the form lives.
    TModalidadesTitulo& abre()
    {
        lista->AbreTitulo(chave);
        lista->Q_TituloPagar.Edit();
        auto& m = F_Titulo_Pagar_Detalhe->Modalidades.Linhas();
        m.Reabre();
        return m;
    }
    TF_Titulo_Pagar_Detalhe_Modalidade& tela() { return F_Titulo_Pagar_Detalhe->Modalidades.Linhas().Tela(); }
    // Throws instead of returning null, so a renamed control fails the test with its name rather
    // than crashing on a null pointer.
    template <class T = ui::TControl> T& controle(const std::string& nome)
    {
        T* c = tela().FindComponent<T>(nome);
        if (!c)
            throw std::runtime_error("no control " + nome);
        return *c;
    }
    // False means the control exists and is hidden; a control that does not exist throws in
    // controle().
    bool visivel(const std::string& nome) { return controle(nome).Visible(); }
    // The search dialog's rows (column `coluna`), then the row whose first column is `escolhe`.
    void respondePesquisa(std::vector<std::string>* linhas, const std::string& escolhe, int coluna = 0)
    {
        // The handler runs after this method has returned, hence the capture by copy. The vector
        // is held by pointer, so it must still be alive when the search opens. Register the answer
        // before the key or click that opens the dialog.
        driver.OnModal("F_PesquisaGlobal5", [=](ui::TForm& d) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(d);
            // A null vector means the caller does not care about the rows. Otherwise the whole
            // result is read, in the order the dialog shows it.
            if (linhas)
                for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                    linhas->push_back(p.Query.Fields(coluna).AsString());
            // An empty choice stands for the user closing the search without picking.
            if (escolhe.empty()) {
                p.B_Cancela->Click();
                return;
            }
            // The cursor is left on the chosen row, which is what OK takes. The choice is compared
            // with column 0 whatever `coluna` is, and it has to be one of the rows.
            for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
                if (p.Query.Fields(0).AsString() == escolhe)
                    break;
            p.B_OK->Click();
        });
    }

    TF_Titulo_Pagar* lista = nullptr;
    double chave = 0;
};

TEST_F(TributosNaTela, SicoobMostraReferenciaECodigoSoNoDarfNormal)
{
    linha(756, "16");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    // Nothing here runs yet: the checks wait until AlteraModalidade opens the screen.
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_TRUE(controle<ui::TTabSheet>("TbSTributoSicoob").TabVisible());
        EXPECT_TRUE(visivel("pnlNumReferenciaSicoob"));
        EXPECT_TRUE(visivel("pnlCodigoPagamentoSicoob"));
        EXPECT_FALSE(visivel("PnlFavorecidoSicoob"));
        EXPECT_EQ(controle<ui::TLabel>("lblExercicioSicoob").Caption(), "Exercício (DDMMAAAA)");
        EXPECT_EQ(controle<ui::TDBEdit>("dbeExercicioSicoob").MaxLength(), 8);
        // The period typed as the label asks goes into the row whole.
        auto& exercicio = controle<ui::TDBEdit>("dbeExercicioSicoob");
        // Eight characters, 30 November 2026, fill the MaxLength of 8 exactly. With the GPS length
        // of 6 the year would not fit.
        exercicio.UserSetText("30112026");
        exercicio.FinishEdit();
        EXPECT_EQ(q.FieldByName("EXERCICIO").AsString(), "30112026");
        // CNPJ is "2" on this bank's tax page.
        EXPECT_EQ(controle<ui::TDBRadioGroup>("rgTipoContribuinteSicoob").Values().at(0), "2");
        // GPS: reference and payment code hidden, the month's period.
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("17");
        // The form of payment was written straight to the field and not picked in the combo, so
        // the test itself asks the screen to rearrange its panels.
        t.MostraFormaLancamento();
        EXPECT_FALSE(visivel("pnlNumReferenciaSicoob"));
        EXPECT_FALSE(visivel("pnlCodigoPagamentoSicoob"));
        EXPECT_EQ(controle<ui::TLabel>("lblExercicioSicoob").Caption(), "Exercício (MMAAAA)");
        EXPECT_EQ(controle<ui::TDBEdit>("dbeExercicioSicoob").MaxLength(), 6);
        // F3 in the hidden payment code opens nothing.
        ui::Key f3 = ui::VK_F3;
        controle<ui::TDBEdit>("Edt_CodigoPagamentoSicoob").KeyDown(f3, {});
        // The one modal form counted is the modality screen itself; a search opened by F3 would
        // make it two.
        EXPECT_TRUE(driver.ModalForms().size() == 1u) << driver.ModalForms().back();
        // Cancelled before leaving, so the typed period and the changed form of payment are
        // dropped with the edit.
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TributosNaTela, CodigoDePagamentoProcuradoAoSairEPelaPesquisa)
{
    // The seeded payment codes: 1007 is row 1, 2100 row 2, five rows in all.
    linha(341, "16");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        auto& edicao = controle<ui::TDBEdit>("dbtCodigoPagamentoItau");
        EXPECT_TRUE(visivel("pnlCodigoPagamento"));
        EXPECT_FALSE(visivel("pnlParcelaTributoItau"));
        // Writes only the code field. The lookup belongs to the edit's exit event, so each case
        // calls OnExit afterwards.
        auto codigo = [&](const char* c) { q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(c); };
        // Found: its key and description.
        codigo("2100");
        edicao.OnExit(&edicao);
        EXPECT_EQ(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(), "2");
        EXPECT_EQ(q.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), "EMPRESAS EM GERAL CNPJ");
        // 0 is not looked up: nothing said, nothing changed.
        const std::size_t antes = driver.Messages().size();
        codigo("0");
        edicao.OnExit(&edicao);
        EXPECT_EQ(driver.Messages().size(), antes);
        // Still the key found for 2100, which shows that "0" left the earlier result alone and did
        // not empty it.
        EXPECT_EQ(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(), "2");
        // Unknown (and not a number): the message once each, key and description emptied, the code kept.
        for (const char* desconhecido : {"9999", "21A0"}) {
            codigo(desconhecido);
            // The answer is queued first because the message appears inside OnExit.
            driver.Answer(ui::mrOk, "Código de Pagamento não localizado!");
            edicao.OnExit(&edicao);
            EXPECT_TRUE(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").IsNull()) << desconhecido;
            EXPECT_TRUE(q.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").IsNull()) << desconhecido;
            EXPECT_EQ(q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString(), desconhecido);
        }
        EXPECT_EQ(driver.Messages().size(), antes + 2);
        // F3: the search by word, the chosen code looked up; a search closed changes nothing.
        std::vector<std::string> codigos;
        respondePesquisa(&codigos, "1007");
        ui::Key f3 = ui::VK_F3;
        edicao.KeyDown(f3, {});
        // KeyDown returns only after the dialog has been answered, so the rows are already
        // collected here.
        EXPECT_EQ(codigos.size(), 5u);
        EXPECT_EQ(q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString(), "1007");
        // The unknown codes had left the key null, so a key of "1" can only come from a lookup
        // made after the choice.
        EXPECT_EQ(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(), "1");
        EXPECT_EQ(q.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").AsString(),
                  "CONTRIBUINTE INDIVIDUAL - RECOLHIMENTO MENSAL - NIT/PIS/PASEP");
        // The button opens the same search as F3; cancelled this time, it must leave 1007 in
        // place.
        respondePesquisa(nullptr, "");
        controle<ui::TSpeedButton>("psqCodigoPagamentoItau").Click();
        EXPECT_EQ(q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString(), "1007");
        // GARE: the payment code hidden, instalment, registration, debt and fees shown.
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("22");
        t.MostraFormaLancamento();
        EXPECT_FALSE(visivel("pnlCodigoPagamento"));
        for (const char* p :
             {"pnlParcelaTributoItau", "pnlIeTributoItau", "pnlDividaAtivaTributoItau", "pnlHonorarioItau"})
            EXPECT_TRUE(visivel(p)) << p;
        EXPECT_EQ(controle<ui::TLabel>("lblExercicioItau").Caption(), "Exercício (MMAAAA)");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TributosNaTela, HsbcEsvaziaSoADescricaoSemAviso)
{
    linha(399, "34");
    // Stored before abre() so that the row is loaded with key 5. The test needs a key already
    // there to show that the failed lookup keeps it.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET ID_PARAMETRO_PAGAMENTO_INSS = 5");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_TRUE(visivel("pnlCodigoPagamentoHSBC"));
        const std::size_t antes = driver.Messages().size();
        q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("4321");
        // Gives the lookup a description to empty; on a null field the check below would prove
        // nothing.
        q.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString("OUTRA");
        // OnExit is called by hand with the control as its sender. MembroCodigoPagamentoDe maps
        // this name to bank 399 with the HSBC flag set, which selects the silent outcome.
        controle<ui::TDBEdit>("DBEdit11").OnExit(&controle("DBEdit11"));
        EXPECT_EQ(driver.Messages().size(), antes);
        EXPECT_TRUE(q.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").IsNull());
        EXPECT_EQ(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(), "5");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TributosNaTela, UnibancoPesquisaOsCodigosDaPrevidencia)
{
    linha(409, "07");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        EXPECT_TRUE(visivel("psqCodPagGPSUnb"));
        EXPECT_TRUE(visivel("pnlTipoDocumentoTribUnb"));
        EXPECT_TRUE(controle("dbeReferenciaTributoUnb").Enabled());
        // The revenue-code search lists the 74 codes grouped by identifier kind.
        std::vector<std::string> tipos;
        // Collects column 2, the identifier kind, while the choice of 2100 is still matched on
        // column 0.
        respondePesquisa(&tipos, "2100", 2);
        ui::Key f3 = ui::VK_F3;
        controle<ui::TDBEdit>("dbeCodReceitaUnb").KeyDown(f3, {});
        ASSERT_EQ(tipos.size(), 74u);
        // The kinds are single digits, so comparing them as text gives the same order as comparing
        // numbers.
        EXPECT_TRUE(std::is_sorted(tipos.begin(), tipos.end()));
        EXPECT_EQ(q.FieldByName("CODIGO_RECEITA_TRIBUTO").AsString(), "2100");
        // The document-type search writes the code's identifier kind.
        respondePesquisa(nullptr, "2208");
        controle<ui::TSpeedButton>("psqTipoDocUnb").Click();
        // The search picks a code but stores its kind: 2208 is a CEI code, and its kind is "6".
        EXPECT_EQ(q.FieldByName("TIPO_DOCUMENTO").AsString(), "6");
        // DARF simples: no GPS search, no document type, the reference closed.
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("05");
        t.MostraFormaLancamento();
        EXPECT_FALSE(visivel("psqCodPagGPSUnb"));
        EXPECT_FALSE(visivel("pnlTipoDocumentoTribUnb"));
        EXPECT_TRUE(visivel("pnlReceitaTributoUnb"));
        EXPECT_FALSE(controle("dbeReferenciaTributoUnb").Enabled());
        // Two searches have already been opened here, so the count is compared with itself and not
        // with a fixed number.
        const std::size_t modais = driver.ModalForms().size();
        controle<ui::TDBEdit>("dbeCodReceitaUnb").KeyDown(f3, {});
        EXPECT_EQ(driver.ModalForms().size(), modais);
        // Its service types are the bank's fixed list.
        auto& servico = controle<ui::TDBLookupComboBox>("cmbTipoServicoTributoUnb");
        // The four are the values 14, 22, 90 and 98 that ServicosTributo gives for bank 409.
        EXPECT_EQ(servico.ItemCount(), 4);
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(TributosNaTela, CaixaDoFgtsNaNovaLinhaDoBancoReal)
{
    // Only the bank is stored, with no modality row, because this test goes through NovaModalidade
    // and fills a row that starts empty.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (356, 'REAL', 'CNAB 240', 'REMESSA')");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(356);
        // The bank was set through the field, so the screen has to be told to show that bank's tab
        // before its controls are used.
        t.MostraTabBanco();
        auto& forma = controle<ui::TDBComboBox>("dbFormaLancamentoReal");
        // The entry is found by its caption, so the test does not depend on its position. -1 means
        // not found and stops the test before UserSelect gets a bad index.
        int contas = -1;
        for (int i = 0; i < forma.ItemCount(); ++i)
            if (forma.Items()[static_cast<std::size_t>(i)] == "Pagamento de Contas e Tributos com Código de Barras")
                contas = i;
        ASSERT_GE(contas, 0);
        forma.UserSelect(contas);
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "11");
        auto& caixa = controle<ui::TDBCheckBox>("ckPagFGTSReal");
        EXPECT_TRUE(caixa.Visible());
        // Code 11 alone is not a tax guide: until the box is ticked, the row is an ordinary
        // bar-code payment and the tax page stays away.
        EXPECT_FALSE(controle<ui::TTabSheet>("TabTributoReal").TabVisible());
        caixa.UserClick();
        EXPECT_EQ(q.FieldByName("PAGAMENTO_FGTS").AsString(), "1");
        // Ticking the box on a new row also fills the contributor type, the "2" that
        // TipoContribuinteDoFgts returns when both its flags are true.
        EXPECT_EQ(q.FieldByName("TIPO_CONTRIBUINTE").AsString(), "2");
        EXPECT_TRUE(controle<ui::TTabSheet>("TabTributoReal").TabVisible());
        EXPECT_TRUE(controle<ui::TTabSheet>("TabDupBancariaReal").TabVisible());
        EXPECT_TRUE(visivel("pnlFGTSReal"));
        // Banco Real's period panel has no bank suffix in its name. It stays hidden because FGTS
        // shows its own panel alone.
        EXPECT_FALSE(visivel("pnlDataExercicio"));
        // The second click unticks the box: the field goes to "0", not null, and the tax page is
        // hidden again.
        caixa.UserClick();
        EXPECT_EQ(q.FieldByName("PAGAMENTO_FGTS").AsString(), "0");
        EXPECT_FALSE(controle<ui::TTabSheet>("TabTributoReal").TabVisible());
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "98");
        q.Cancel();
        t.B_Sair->Click();
    });
    m.NovaModalidade();
}

} // namespace
