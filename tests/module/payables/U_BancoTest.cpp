// The bank registry: a new bank saved through its dialog stores its cheque defaults and opens
// the cheque dialog; the default account by number within the bank; the layout rows' order;
// the layout copy by type, all or nothing.
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_BancoConfigBoleto.h"
#include "module/payables/banks/U_BancoCopiaConfigBoleto.h"
#include "module/payables/banks/U_BancoDetalhe.h"
#include "module/payables/banks/U_BancoDetalheCheque.h"
#include "platform/sys/LocalFormat.h"
#include "tests/module/forms/RegistroFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::payables;

class Banco : public zepta::test::RegistroTest {
protected:
    void SetUp() override
    {
        RegistroTest::SetUp();
        lista = ui::TForm::Create<TF_Banco>(&ui::Application());
        F_Banco = lista;
        lista->MainTable.Open();
    }
    void TearDown() override
    {
        lista->Free();
        RegistroTest::TearDown();
    }
    std::int64_t valor(const std::string& sql) { return db().queryValue(sql).asInteger(); }
    void layout(int seq, int ordem, int banco, const char* campo, int tipo)
    {
        db().execute(
            "INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
            " POSICAO, TAMANHO, DESCRICAO, TIPO) VALUES (:s, :o, :b, :c, 1, 3, 'X', :t)",
            {{"s", 1000 + seq}, {"o", ordem}, {"b", banco}, {"c", db::Value(std::string(campo))}, {"t", tipo}});
    }
    TF_Banco* lista = nullptr;
};

TEST_F(Banco, NewBankStoresChequeDefaultsAndOpensTheChequeDialog)
{
    driver.OnModal("F_BancoDetalhe", [this](ui::TForm& t) {
        auto& f = static_cast<TF_BancoDetalhe&>(t);
        EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
        db::Query& b = lista->MainTable;
        b.FieldByName("CODIGO_BANCO").SetAsInteger(999);
        b.FieldByName("NOME").SetAsString("BANCO DE TESTE");
        f.B_Grava->Click();
    });
    // The save and the cheque button share one handler: the saved row is then in the cheque
    // dialog, whose exit stores a width typed and not yet left.
    driver.OnModal("F_BancoDetalheCheque", [this](ui::TForm& t) {
        auto& c = static_cast<TF_BancoDetalheCheque&>(t);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 999"), 1);
        c.DBEdit2->SetFocus();
        c.DBEdit2->UserSetText("80");
        c.B_Sair->Click();
    });
    driver.Answer(ui::mrYes, ""); // the closing question: the width changed the row
    lista->B_Novo->Click();
    EXPECT_EQ(valor("SELECT QUANTIDADE_CHEQUES FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 999"), 1);
    EXPECT_EQ(valor("SELECT LINHA_VALOR + COLUNA_VALOR + COLUNA_ANO_CHEQUE3 + IMPRESSAO_OITAVOS FROM ZEPTA_FIN.BANCO"
                    " WHERE CODIGO_BANCO = 999"),
              0);
    EXPECT_EQ(valor("SELECT LARGURA FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 999"), 80);
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_F(Banco, DefaultAccountByNumberWithinTheBank)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
    db().execute("INSERT INTO ZEPTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO) VALUES (1, 341)");
    db().execute("INSERT INTO ZEPTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO) VALUES (2, 237)");
    // The same number in two banks: the bank's own account is taken.
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE VALUES (10, 1, '12345', '0', 'CONTA ITAU')");
    db().execute("INSERT INTO ZEPTA_FIN.CONTA_CORRENTE VALUES (20, 2, '12345', '0', 'CONTA BRADESCO')");
    lista->MainTable.Close();
    lista->MainTable.Open();
    db::Query& b = lista->MainTable;
    b.Edit();
    b.FieldByName("NUMERO_CONTA").SetAsString("12345");
    lista->F_BancoDetalhe->MainTable = &b;
    lista->F_BancoDetalhe->DBEdit4Exit(nullptr);
    EXPECT_EQ(b.FieldByName("NOME_CONTA_CORRENTE").AsString(), "CONTA BRADESCO");
    b.Post();
    b.ApplyUpdates();
    b.CommitUpdates();
    EXPECT_EQ(valor("SELECT SEQUENCIAL_CONTA_CORRENTE FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 237"), 20);
    // An unknown number is refused, and the row keeps its account: nothing shows an account the
    // bank does not store.
    b.Edit();
    b.FieldByName("NUMERO_CONTA").SetAsString("99999");
    EXPECT_THROW(b.Post(), platform::sys::ConvertError);
    b.Cancel();
    EXPECT_EQ(b.FieldByName("NUMERO_CONTA").AsString(), "12345");
    EXPECT_EQ(valor("SELECT SEQUENCIAL_CONTA_CORRENTE FROM ZEPTA_FIN.BANCO WHERE CODIGO_BANCO = 237"), 20);
}

TEST_F(Banco, LayoutRowOrderContinuesOverTheWholeTable)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BB')");
    lista->MainTable.Close();
    lista->MainTable.Open();
    TF_BancoDetalhe& d = *lista->F_BancoDetalhe;
    d.MainTable = &lista->MainTable;
    d.AbreConfigBoleto();
    d.Q_Config_Boleto.Append();
    EXPECT_EQ(d.Q_Config_Boleto.FieldByName("ORDEM").AsInteger(), 0); // the first row ever
    EXPECT_EQ(d.Q_Config_Boleto.FieldByName("TIPO").AsInteger(), 0);
    EXPECT_EQ(d.Q_Config_Boleto.FieldByName("CODIGO_BANCO").AsInteger(), 1);
    d.Q_Config_Boleto.Cancel();
    layout(1, 7, 341, "CAMPO_LIVRE", 0);
    d.Q_Config_Boleto.Append();
    EXPECT_EQ(d.Q_Config_Boleto.FieldByName("ORDEM").AsInteger(), 8); // after another bank's rows
    d.Q_Config_Boleto.Cancel();
}

TEST_F(Banco, LayoutRowNamesOnlyABoletoPiece)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BB')");
    lista->MainTable.Close();
    lista->MainTable.Open();
    TF_BancoDetalhe& d = *lista->F_BancoDetalhe;
    d.MainTable = &lista->MainTable;
    driver.OnModal("F_BancoConfigBoleto", [&d](ui::TForm& t) {
        auto& c = static_cast<TF_BancoConfigBoleto&>(t);
        d.Q_Config_Boleto.FieldByName("NOME_CAMPO").SetAsString("VALOR"); // an amount of the row
        c.B_Grava->Click();
        EXPECT_TRUE(d.Q_Config_Boleto.InEditMode());
        d.Q_Config_Boleto.FieldByName("NOME_CAMPO").SetAsString("MOEDA");
        d.Q_Config_Boleto.FieldByName("POSICAO").SetAsInteger(4);
        d.Q_Config_Boleto.FieldByName("TAMANHO").SetAsInteger(1);
        c.B_Grava->Click();
    });
    driver.Answer(ui::mrOk, "Nome de Campo Inválido!");
    d.B_AdicionaConfig->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE NOME_CAMPO = 'MOEDA' AND CODIGO_BANCO = 1"), 1);
    EXPECT_EQ(d.Q_Config_Boleto.RecordCount(), 1); // reopened after the dialog
}

TEST_F(Banco, LayoutCopyReplacesOnlyTheChosenTypes)
{
    layout(1, 1, 237, "CAMPO_LIVRE", 0);
    layout(2, 2, 237, "MOEDA", 1);
    layout(3, 3, 237, "FATOR_VENCIMENTO", 1);
    layout(4, 4, 341, "CARTEIRA", 0);
    layout(5, 5, 341, "NOSSO_NUMERO", 1);
    const char* const contaTipo = "SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 341 AND TIPO = ";
    // Only the typeable line: the destination's bar-code row stays.
    EXPECT_EQ(CopiaConfigBoleto(237, 341, false, true), 2);
    EXPECT_EQ(valor(std::string(contaTipo) + "1"), 2);
    EXPECT_EQ(valor(std::string(contaTipo) + "0"), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE NOME_CAMPO = 'CARTEIRA'"), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE NOME_CAMPO = 'NOSSO_NUMERO'"), 0);
    // Both types replace all of the destination's rows.
    EXPECT_EQ(CopiaConfigBoleto(237, 341, true, true), 3);
    EXPECT_EQ(valor(std::string(contaTipo) + "0"), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE NOME_CAMPO = 'CARTEIRA'"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 237"), 3);
    // Neither type: nothing deleted.
    EXPECT_EQ(CopiaConfigBoleto(237, 341, false, false), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 341"), 3);
}

TEST(BancoCopia, BanksAndTypesRefusedWithTheFocusWhereTheFaultIs)
{
    const std::string mesmo = "Não é permitido fazer a copia para o mesmo banco!", informe = "Informe o Banco Destino!";
    const struct {
        const char *origem, *destino;
        std::string mensagem; // empty: accepted
    } casos[] = {{"237", "341", ""},    {"237", " 237 ", mesmo}, {"237", "0237", mesmo}, {"237", "", informe},
                 {"237", "0", informe}, {"237", "34A", informe}, {"", "341", ""}};
    for (const auto& c : casos) {
        const std::optional<zepta::Recusa> r = RecusaBancosDaCopia(c.origem, c.destino);
        EXPECT_EQ(r ? r->Mensagem : "", c.mensagem) << c.origem << " -> " << c.destino;
        if (r) {
            EXPECT_EQ(r->Foco, "edtBancoDestino");
        }
    }
    EXPECT_FALSE(RecusaTiposDaCopia(false, true));
    const std::optional<zepta::Recusa> nenhum = RecusaTiposDaCopia(false, false);
    ASSERT_TRUE(nenhum);
    EXPECT_EQ(nenhum->Mensagem, "Nenhum tipo de configuração a copiar!");
    EXPECT_EQ(nenhum->Foco, "chkCodigoBarras");
    EXPECT_FALSE(RecusaNomeCampoBoleto(" MOEDA "));
    EXPECT_FALSE(RecusaNomeCampoBoleto(""));
    ASSERT_TRUE(RecusaNomeCampoBoleto("VALOR"));
    EXPECT_EQ(RecusaNomeCampoBoleto("VALOR")->Foco, "DBEdit2");
}

TEST_F(Banco, CopyDialogRefusalsAndQuestions)
{
    layout(1, 1, 237, "CAMPO_LIVRE", 0);
    layout(2, 2, 341, "CARTEIRA", 1);
    auto* f = ui::TForm::Create<TF_BancoCopiaConfigBoleto>(&ui::Application());
    f->edtBancoOrigem->SetText("237");
    f->ShowForm();
    EXPECT_TRUE(f->chkCodigoBarras->Checked());
    EXPECT_TRUE(f->chkLinhaDigitavel->Checked());
    // The same bank.
    f->edtBancoDestino->SetText("237");
    driver.Answer(ui::mrOk, "Não é permitido fazer a copia para o mesmo banco!");
    f->B_OK->Click();
    // The origin has no typeable line: asked, Yes copies the bar code alone (the destination
    // has none of it: no second question); the destination's typeable line stays.
    f->edtBancoDestino->SetText("341");
    driver.Answer(ui::mrYes, "não possui configurações para Linha Digitável");
    driver.Answer(ui::mrOk, "Copia Efetuada!");
    f->B_OK->Click();
    EXPECT_FALSE(f->chkLinhaDigitavel->Checked());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 341"), 2);
    // Again: now the destination has bar-code rows, and No keeps them.
    driver.Answer(ui::mrNo, "O Banco Destino já possui configurações! Deseja regravá-las?");
    f->B_OK->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 341"), 2);
    // Unchecking the only type left refuses the copy instead of deleting everything.
    f->chkCodigoBarras->SetChecked(false);
    driver.Answer(ui::mrOk, "Nenhum tipo de configuração a copiar!");
    f->B_OK->Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZEPTA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 341"), 2);
    // Without the right to delete, nothing runs.
    f->chkCodigoBarras->SetChecked(true);
    f->NO_Delete = true;
    driver.Answer(ui::mrOk, "");
    f->B_OK->Click();
    f->Free();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

} // namespace
