// Installment generation on the demo database: the series stored with its numbers, due dates,
// values and cost rows, the entry invoice's remainder on the last one, the duplicate stop and the
// refusals before anything is written, the whole series in one transaction, and the detail's
// button opening the dialog and showing the last installment.
#include "module/payables/titles/U_GerarParcelasContasPagar.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include "platform/sys/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::TF_GerarParcelasContasPagar;

class Parcelas : public zepta::test::TituloPagarTeste {
protected:
    void TearDown() override
    {
        if (dialogo_ != nullptr)
            dialogo_->Free();
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    // A stored title 55-1 of `valor` due 10/01/2025 with two cost rows (100 and the rest), of
    // the entry invoice `nota` when given; open in the list's dataset.
    double fonte(double valor = 250, std::optional<double> notaTotal = std::nullopt)
    {
        Value nota = Value::null();
        if (notaTotal) {
            db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, ESPECIE, SERIE,"
                         " DATA_ENTRADA, DATA_EMISSAO, VALOR_TOTAL, ORIGEM) VALUES (501, 4501, 'NF', '1', SYSDATE,"
                         " SYSDATE, :v, 'M')",
                         {{"v", Value(*notaTotal)}});
            nota = Value(501.0);
        }
        const double chave = 900001;
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                     " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                     " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                     " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                     " DESCONTO, SEQUENCIAL_NOTA_ENTRADA, OBSERVACAO) VALUES (:k, 1, 1, 1001, 10, 'D', '55-1', '.',"
                     " TO_DATE('02/01/2025', 'DD/MM/YYYY'), TO_DATE('10/01/2025', 'DD/MM/YYYY'),"
                     " TO_DATE('10/01/2025', 'DD/MM/YYYY'), :v, 1, 'N', 'DEMO', '00', 'P', 0, :n, 'Fornecimento')",
                     {{"k", Value(chave)}, {"v", Value(valor)}, {"n", nota}});
        for (const auto& [objeto, v] : {std::pair {10.0, 100.0}, std::pair {20.0, valor - 100}})
            db().execute("INSERT INTO ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                         " CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES"
                         " (ZEPTA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :k, '3101', :o, :v)",
                         {{"k", Value(chave)}, {"o", Value(objeto)}, {"v", Value(v)}});
        lista().AbreTitulo(chave);
        detalhe().AtivaOuDesativa = true;
        return chave;
    }
    TF_GerarParcelasContasPagar& dialogo(const std::string& quantidade, int modo = 2)
    {
        if (dialogo_ != nullptr)
            dialogo_->Free();
        dialogo_ = ui::TForm::Create<TF_GerarParcelasContasPagar>(&lista(), detalhe().ContextoDasParcelas());
        dialogo_->Edit1->SetText(quantidade);
        dialogo_->cxDateEdit1->SetDate(campo("DATA_VENCIMENTO_ORIGINAL").AsDateTime());
        dialogo_->WimbelRadioGroup1->SetItemIndex(modo);
        dialogo_->WimbelRadioGroup1Click(dialogo_->WimbelRadioGroup1);
        return *dialogo_;
    }
    void confirma(TF_GerarParcelasContasPagar& d)
    {
        driver.Answer(ui::mrYes, "Confirma a criação das parcelas?");
        driver.Answer(ui::mrOk, "Parcelas geradas com sucesso !");
        d.B_OK->Click();
        driver.VerifyAllUsed();
    }
    // The installments stored, by number: number, due date, value, origin.
    std::vector<std::string> parcelas()
    {
        std::vector<std::string> r;
        auto q = db().prepare("SELECT NUMERO_TITULO || ' ' || TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') || ' ' ||"
                              " TO_CHAR(VALOR, 'FM9990.00') || ' ' || ORIGEM || ' ' ||"
                              " (SELECT TO_CHAR(SUM(C.VALOR), 'FM9990.00') FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR C"
                              "   WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
                              " FROM ZEPTA_FIN.TITULO_PAGAR T WHERE SEQUENCIAL_TITULO_PAGAR <> 900001"
                              " ORDER BY NUMERO_TITULO");
        while (q.step())
            r.push_back(q.value(0).asText());
        return r;
    }

private:
    TF_GerarParcelasContasPagar* dialogo_ = nullptr;
};

TEST_F(Parcelas, TresParcelasPorProjecaoCopiamOTituloEOsCustos)
{
    fonte();
    auto& d = dialogo("3");
    confirma(d);
    EXPECT_EQ(parcelas(),
              (std::vector<std::string> {"55-2 09/02/2025 250.00 D 250.00", "55-3 11/03/2025 250.00 D 250.00",
                                         "55-4 10/04/2025 250.00 D 250.00"}));
    EXPECT_GT(d.v_new_sequencial, 0);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR WHERE OBSERVACAO = 'Fornecimento'"
                              " AND CODIGO_FORNECEDOR = 1001 AND SEQUENCIAL_ESPECIE_TITULO = 10")
                  .asInteger(),
              4);
    // The source title is not changed.
    EXPECT_EQ(db().queryValue("SELECT NUMERO_TITULO || ' ' || VALOR FROM ZEPTA_FIN.TITULO_PAGAR"
                              " WHERE SEQUENCIAL_TITULO_PAGAR = 900001")
                  .asText(),
              "55-1 250");
}

TEST_F(Parcelas, DiaFixoDoDia31EDataFixa)
{
    fonte();
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO_ORIGINAL = TO_DATE('31/01/2025', 'DD/MM/YYYY')");
    lista().AbreTitulo(900001);
    confirma(dialogo("3", 1));
    EXPECT_EQ(parcelas(),
              (std::vector<std::string> {"55-2 28/02/2025 250.00 D 250.00", "55-3 31/03/2025 250.00 D 250.00",
                                         "55-4 30/04/2025 250.00 D 250.00"}));
    db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR <> 900001");
    auto& fixa = dialogo("2", 0);
    fixa.cxDateEdit1->SetDate(sys::encodeDate(2025, 2, 15));
    confirma(fixa);
    EXPECT_EQ(parcelas(),
              (std::vector<std::string> {"55-2 15/02/2025 250.00 D 250.00", "55-3 15/02/2025 250.00 D 250.00"}));
}

TEST_F(Parcelas, RestoDaNotaNaUltimaParcelaComOsCustosAjustados)
{
    const struct {
        double nota;
        const char* ultima;
    } casos[] = {{1000, "55-4 10/04/2025 250.00 D 250.00"},
                 {1100, "55-4 10/04/2025 350.00 D 350.00"},
                 {700, "55-4 10/04/2025 250.00 D 250.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        db().execute("DELETE FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR");
        db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR");
        db().execute("DELETE FROM ZEPTA_MAT.NOTA_ENTRADA");
        fonte(250, c.nota);
        confirma(dialogo("3"));
        const auto p = parcelas();
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0], "55-2 09/02/2025 250.00 D 250.00");
        EXPECT_EQ(p[2], c.ultima);
    }
    // The adjustment falls on the last cost row: 100 stays, the other takes the rest.
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR C, ZEPTA_FIN.TITULO_PAGAR T"
                              " WHERE T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR AND C.VALOR = 100")
                  .asInteger(),
              4);
}

TEST_F(Parcelas, SegundaExecucaoParaNoDuplicadoSemGravarNada)
{
    fonte();
    confirma(dialogo("2"));
    ASSERT_EQ(parcelas().size(), 2u);
    // Three now: 55-2 and 55-3 exist, so nothing of the series is written, 55-4 neither.
    auto& d = dialogo("3");
    driver.Answer(ui::mrYes, "Confirma a criação das parcelas?");
    driver.Answer(ui::mrOk, "Já existe um título a pagar com este mesmo número");
    d.B_OK->Click();
    driver.VerifyAllUsed();
    EXPECT_EQ(parcelas().size(), 2u);
}

TEST_F(Parcelas, FalhaNoMeioNaoDeixaSerieParcial)
{
    fonte();
    // The third installment's number is too long for the column: the insert fails part-way.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET NUMERO_TITULO = RPAD('5', 28, '5') || '-7'");
    lista().AbreTitulo(900001);
    auto& d = dialogo("3");
    driver.Answer(ui::mrYes, "Confirma a criação das parcelas?");
    driver.OnModal("F_Erro", [](ui::TForm& f) { f.Close(); });
    d.B_OK->Click();
    driver.VerifyAllUsed();
    EXPECT_TRUE(parcelas().empty());
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR").asInteger(), 2);
    EXPECT_EQ(d.v_new_sequencial, 0);
}

TEST_F(Parcelas, PrevisaoRecusadaAntesDeGravarEGravadaComLocalEEmissao)
{
    fonte();
    auto& d = dialogo("2");
    d.cxRadioGroup1->SetItemIndex(1);
    d.cxRadioGroup1Click(d.cxRadioGroup1);
    EXPECT_TRUE(d.Panel2->Visible());
    EXPECT_EQ(d.EditEmpresaLocal->Text(), "1");
    const struct {
        const char* local;
        bool emissao;
        const char* mensagem;
    } casos[] = {{"", true, "É necessário informar a Empresa Local!"},
                 {"77", true, "Empresa não permitida!"},
                 {"1", false, "É necessário informar data de Emissão!"}};
    for (const auto& c : casos) {
        d.EditEmpresaLocal->SetText(c.local);
        d.cxDateEdit2->SetDate(c.emissao ? sys::encodeDate(2025, 1, 5) : 0.0);
        driver.Answer(ui::mrOk, c.mensagem);
        d.B_OK->Click();
        driver.VerifyAllUsed();
    }
    EXPECT_TRUE(parcelas().empty());
    d.EditEmpresaLocal->SetText("1");
    d.cxDateEdit2->SetDate(sys::encodeDate(2025, 1, 5));
    confirma(d);
    EXPECT_EQ(parcelas(),
              (std::vector<std::string> {"55-2 09/02/2025 250.00 P 250.00", "55-3 11/03/2025 250.00 P 250.00"}));
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR WHERE ORIGEM = 'P'"
                              " AND DATA_EMISSAO = TO_DATE('05/01/2025', 'DD/MM/YYYY') AND CODIGO_EMPRESA_LOCAL = 1")
                  .asInteger(),
              2);
}

TEST_F(Parcelas, NaoNaConfirmacaoEQuantidadeInvalida)
{
    fonte();
    auto& d = dialogo("3");
    driver.Answer(ui::mrNo, "Confirma a criação das parcelas?");
    d.B_OK->Click();
    driver.VerifyAllUsed();
    EXPECT_TRUE(parcelas().empty());
    d.Edit1->SetText("2,5");
    driver.OnModal("F_Erro", [](ui::TForm& f) { f.Close(); });
    d.B_OK->Click();
    driver.VerifyAllUsed();
    EXPECT_TRUE(parcelas().empty());
}

TEST_F(Parcelas, BotaoDoDetalheAbreODialogoEMostraAUltimaParcela)
{
    fonte();
    titulos().Edit();
    driver.OnModal("F_GerarParcelasContasPagar", [&](ui::TForm& f) {
        auto& d = static_cast<TF_GerarParcelasContasPagar&>(f);
        EXPECT_EQ(d.Edit1->Text(), "1");
        EXPECT_EQ(d.Label7->Caption(), "250,00");
        EXPECT_EQ(d.WimbelRadioGroup1->ItemIndex(), 2);
        EXPECT_FALSE(d.Label6->Visible());
        d.Edit1->SetText("2");
        driver.Answer(ui::mrYes, "Confirma a criação das parcelas?");
        driver.Answer(ui::mrOk, "Parcelas geradas com sucesso !");
        d.B_OK->Click();
        d.B_Sair->Click();
    });
    mostraDetalhe();
    ASSERT_TRUE(detalhe().b_parcela->Enabled());
    detalhe().b_parcela->Click();
    driver.VerifyAllUsed();
    EXPECT_EQ(campo("NUMERO_TITULO").AsString(), "55-3");
    EXPECT_EQ(detalhe().gerou_parcela, 1);
}

} // namespace
