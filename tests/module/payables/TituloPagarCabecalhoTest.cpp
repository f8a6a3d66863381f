// The title detail's header fields on the demo database, typed and left as a buyer does: the
// supplier, company and species checks, the number's clean-up, the charges, a new title in a
// foreign currency, F3 giving what typing gives, the change of origin that unlinks the entry
// invoices with the save, and a refused save that leaves no generated cost rows.
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::payables::F_Titulo_Pagar;
using zepta::payables::F_Titulo_Pagar_Detalhe;
using zepta::payables::TF_Titulo_Pagar;
using zepta::payables::TF_Titulo_Pagar_Detalhe;

class TituloCabecalho : public zepta::test::TituloPagarTeste {
protected:
    void TearDown() override
    {
        fechaDetalhe();
        TituloPagarTeste::TearDown();
    }
    TF_Titulo_Pagar_Detalhe& d() { return detalhe(); }

    // A new title of other expenses, shown in the detail.
    // A stored title of the given origin, opened for change in the detail.
    double tituloGravado(const char* origem, Value nota = Value())
    {
        const double chave = db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber();
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
            " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
            " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO, SEQUENCIAL_NOTA_ENTRADA)"
            " VALUES (:k, 1, 1, 1001, 10, :o, 'T-1', '.', TO_DATE('05/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'), 1000, 1, 'N', 'DEMO', '00',"
            " 'P', 0, :n)",
            {{"k", Value(chave)}, {"o", Value(origem)}, {"n", nota}});
        lista().AbreVazio();
        lista().AbreTitulo(chave);
        titulos().Edit();
        mostraDetalhe();
        return chave;
    }
    Value armazenado(const std::string& sql, double chave) { return db().queryValue(sql, {{"k", Value(chave)}}); }
};

TEST_F(TituloCabecalho, FornecedorEncontradoInexistenteInativoOuBloqueado)
{
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (77, 77, 'X', 0)");
    db().execute("INSERT INTO ZEPTA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, TIPO_PESSOA, SITUACAO,"
                 " ID_ENTIDADE) VALUES (1077, 'Inativo Ltda', '1', 'J', 'A', 77)");
    db().execute("INSERT INTO ZEPTA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, TIPO_PESSOA, SITUACAO,"
                 " ID_ENTIDADE, BLOQUEADO) VALUES (1078, 'Bloqueado Ltda', '2', 'J', 'A', 1, 1)");
    novoTitulo();
    struct Caso {
        const char* codigo;
        const char* mensagem; // empty: none
        bool sai;
        const char* nome;
    } casos[] = {
        {"1001", "", true, "João da Silva Pecuária"},
        {"9999", "", true, ""}, // the post refuses it later
        {"1077", "Esse Fornecedor encontra-se inativado", false, "Inativo Ltda"},
        {"1078", "Não é possível realizar esta operação com um fornecedor bloqueado", false, "Bloqueado Ltda"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        driver.ClearRecord();
        if (*c.mensagem)
            driver.Answer(ui::mrOk, c.mensagem);
        EXPECT_EQ(digitaESai(d().Partes.DBEdit2, c.codigo, d().Documento.DBEdit11), c.sai);
        EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), c.nome);
        EXPECT_EQ(driver.Messages().size(), *c.mensagem ? 1u : 0u);
        driver.VerifyAllUsed();
    }
}

TEST_F(TituloCabecalho, F3NoFornecedorDaOMesmoQueDigitar)
{
    db().execute("INSERT INTO ZEPTA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, TIPO_PESSOA, SITUACAO,"
                 " ID_ENTIDADE) VALUES (1078, 'Outro Fornecedor Ltda', '11222333000181', 'J', 'A', 1)");
    novoTitulo();
    digitaESai(d().Partes.DBEdit2, "1078", d().Documento.DBEdit11);
    const std::string nome = campo("RAZAO_SOCIAL_FORNECEDOR").AsString();
    const std::string cnpj = campo("CGC_FORNECEDOR").AsString();
    digitaESai(d().Partes.DBEdit2, "1001", d().Documento.DBEdit11);

    std::vector<std::string> oferecidos;
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
            oferecidos.push_back(p.Query.FieldByName("Nome").AsString());
        ASSERT_TRUE(p.Query.Locate("Código", db::Variant(1078.0)));
        p.B_OK->UserClick();
    });
    d().Partes.DBEdit2->SetFocus();
    d().PressKey(ui::VK_F3);
    driver.VerifyAllUsed();
    EXPECT_EQ(oferecidos.size(), 3u) << "the active suppliers";
    EXPECT_EQ(campo("CODIGO_FORNECEDOR").AsInteger(), 1078);
    EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), nome);
    EXPECT_EQ(campo("CGC_FORNECEDOR").AsString(), cnpj);
}

// The header's searches open on the column their field is searched by: the companies by name,
// the supplier by name, the enrolment by its number.
TEST_F(TituloCabecalho, PesquisasAbremNaColunaDoCampo)
{
    db().execute("INSERT INTO ZEPTA_ACAD.CURSO (ID_CURSO, CODIGO_EMPRESA, DESCRICAO) VALUES (1, 1, 'Curso')");
    db().execute("INSERT INTO ZEPTA_ACAD.SERIE (ID_SERIE, ID_CURSO, ANO) VALUES (1, 1, 2025)");
    db().execute("INSERT INTO ZEPTA_ACAD.MATRICULA (NUMERO_MATRICULA, ID_SERIE, ALUNO, SITUACAO)"
                 " VALUES (77, 1, 'Aluno de Teste', 'A')");
    novoTitulo();
    const struct {
        ui::TSpeedButton* botao;
        const char* campo;
    } casos[] = {
        {d().Partes.B_Local, "Razão Social"},
        {d().Partes.b_Empresa, "Razão Social"},
        {d().Partes.b_Fornecedor, "Nome"},
        {d().Partes.b_Matricula, "Matricula"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->Name());
        std::string campo = "(no search)";
        driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
            auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
            campo = p.ComboBox1->Text();
            p.Close();
        });
        c.botao->Click();
        EXPECT_EQ(campo, c.campo);
    }
}

TEST_F(TituloCabecalho, EmpresaPermitidaOuNao)
{
    novoTitulo();
    // The company field is enabled only for some origins: the local takes the same check, its
    // refusal shown by the error dialog.
    driver.ModalResultFor("F_Erro", ui::mrOk);
    EXPECT_FALSE(digitaESai(d().Partes.DBEdit13, "88", d().Documento.DBEdit11));
    driver.VerifyAllUsed();
    EXPECT_TRUE(digitaESai(d().Partes.DBEdit13, "1", d().Documento.DBEdit11));
    EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL").AsString(), "Frigorífico Demonstração Ltda");
}

TEST_F(TituloCabecalho, EspecieVaziaDesconhecidaOuDoUsuario)
{
    db().execute("INSERT INTO ZEPTA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO)"
                 " VALUES (99, 'NPU', 'De outro usuário')");
    novoTitulo();
    for (const char* codigo : {"", "XYZ", "NPU"}) {
        SCOPED_TRACE(codigo);
        driver.Answer(ui::mrOk, "Espécie de título não permitida para o usuário! Por favor, verifique!");
        EXPECT_FALSE(digitaESai(d().Partes.DBEdit15, codigo, d().Documento.DBEdit11));
        driver.VerifyAllUsed();
        EXPECT_TRUE(campo("CODIGO_ESPECIE").IsNull());
        EXPECT_TRUE(campo("DESCRICAO_ESPECIE_TITULO").IsNull());
    }
    EXPECT_TRUE(digitaESai(d().Partes.DBEdit15, "TIT", d().Documento.DBEdit11));
    EXPECT_EQ(campo("DESCRICAO_ESPECIE_TITULO").AsString(),
              db().queryValue("SELECT DESCRICAO FROM ZEPTA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'TIT'").asText());
}

TEST_F(TituloCabecalho, NumeroLimpoEEncargosAoSair)
{
    novoTitulo();
    digitaESai(d().Partes.DBEdit1, "Nº 12ª$ação", d().Documento.DBEdit11);
    EXPECT_EQ(campo("NUMERO_TITULO").AsString(), "N. 12..açao");

    digitaESai(d().Documento.dbMultaPerc, "2", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("MULTA").AsFloat(), 20);
    digitaESai(d().Documento.DBEdit12, "5", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("VALOR_JUROS").AsFloat(), 5);
    digitaESai(d().Documento.dbMoraPerc, "0,1", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("MORA_DIARIA").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(campo("VALOR_JUROS").AsFloat(), 0);
    // Interest entered last clears the daily charge.
    digitaESai(d().Documento.DBEdit12, "7", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("MORA_DIARIA").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(campo("JUROS_MORA").AsFloat(), 0);
}

TEST_F(TituloCabecalho, LiquidoComDescontoEVencimentoObrigatorio)
{
    novoTitulo();
    // Due the 31st, today the 10th: a discount of 10 "$" up to the 20th, then a daily one.
    campo("DESC_TIPO_DESCONTO").SetAsString("$");
    digitaESai(d().Documento.WimbelDBCalcEdit4, "10", d().Documento.DBEdit11);
    EXPECT_TRUE(d().Documento.DBDateEdit4->Enabled());
    digitaESai(d().Documento.DBDateEdit4, "20/01/2025", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("VALOR_LIQUIDO").AsFloat(), 990);
    digitaESai(d().Documento.DBEdit16, "1", d().Documento.DBEdit11);
    EXPECT_DOUBLE_EQ(campo("DESCONTO").AsFloat(), 0) << "one discount or the other";
    EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());
    EXPECT_DOUBLE_EQ(campo("VALOR_LIQUIDO").AsFloat(), 1000 - 21);

    // A discount date after the due date is refused and cleared.
    digitaESai(d().Documento.WimbelDBCalcEdit4, "10", d().Documento.DBEdit11);
    driver.Answer(ui::mrOk, "A Data Limite para o Desconto não pode ser maior");
    digitaESai(d().Documento.DBDateEdit4, "05/02/2025", d().Documento.DBEdit11);
    driver.VerifyAllUsed();
    EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());

    driver.Answer(ui::mrOk, "Atenção! Informe a data de vencimento! ");
    EXPECT_FALSE(digitaESai(d().Documento.DBDateEdit3, "", d().Documento.DBEdit11));
    driver.VerifyAllUsed();
}

TEST_F(TituloCabecalho, TituloNovoEmMoedaEstrangeira)
{
    db().execute("INSERT INTO ZEPTA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE), 5.2)");
    novoTitulo();
    digitaESai(d().Documento.DBEdit4, "2", d().Documento.DBEdit11);
    EXPECT_EQ(campo("DESCRICAO_INDICE").AsString(), "Dólar Americano");
    EXPECT_TRUE(d().Documento.pnlFechamentoCambio->Visible());
    digitaESai(d().Documento.DBEdit7, "100", d().Documento.DBEdit8);
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 520);
    EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").AsFloat(), 100);
    digitaESai(d().Documento.DBEdit4, "1", d().Documento.DBEdit11);
    EXPECT_FALSE(d().Documento.pnlFechamentoCambio->Visible());
    digitaESai(d().Documento.DBEdit7, "100", d().Documento.DBEdit8);
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").AsFloat(), 100);
}

TEST_F(TituloCabecalho, MudarOrigemDesvinculaAsNotasSoAoGravar)
{
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, VALOR_TOTAL, ORIGEM)"
                 " VALUES (501, 4501, 2000, 'M')");
    const double chave = tituloGravado("M");
    db().execute("INSERT INTO ZEPTA_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, VALOR,"
                 " VALOR_PAGO) VALUES (501, :k, 1000, 1000)",
                 {{"k", Value(chave)}});
    d().Notas.ReabreNotasEntrada();
    ASSERT_FALSE(d().Notas.Q_NotaEntrada.IsEmpty());
    EXPECT_TRUE(d().Notas.TS_NotaEntrada->TabVisible());
    const int outras = zepta::payables::PosicaoOrigem('D', d().UtilizaAcademico);
    const int notas = zepta::payables::PosicaoOrigem('M', d().UtilizaAcademico);
    d().Origem.RG_Origem->SetFocus();

    // No: the earlier choice comes back.
    driver.Answer(ui::mrNo, "As notas relacionadas ao título serão excluidas!");
    d().Origem.RG_Origem->UserSelect(outras);
    driver.VerifyAllUsed();
    EXPECT_EQ(d().Origem.RG_Origem->ItemIndex(), notas);
    EXPECT_TRUE(d().Notas.TS_NotaEntrada->TabVisible());

    // Yes: nothing is written until the title is saved.
    driver.Answer(ui::mrYes, "Confirma a exclusão?");
    d().Origem.RG_Origem->UserSelect(outras);
    driver.VerifyAllUsed();
    EXPECT_TRUE(d().Notas.Q_NotaEntrada.IsEmpty());
    EXPECT_FALSE(d().Notas.TS_NotaEntrada->TabVisible());
    const char* vencimentos = "SELECT COUNT(1) FROM ZEPTA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :k";
    EXPECT_EQ(armazenado(vencimentos, chave).asNumber(), 1);
    d().B_Grava->UserClick();
    EXPECT_EQ(armazenado(vencimentos, chave).asNumber(), 0);
    EXPECT_EQ(
        armazenado("SELECT ORIGEM FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k", chave).asText(),
        "D");
}

TEST_F(TituloCabecalho, MudancaDeOrigemDescartadaMantemAsNotas)
{
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, VALOR_TOTAL, ORIGEM)"
                 " VALUES (502, 4502, 1000, 'M')");
    const double chave = tituloGravado("M", Value(502));
    ASSERT_FALSE(d().Notas.Q_NotaEntrada.IsEmpty());
    d().Origem.RG_Origem->SetFocus();
    driver.Answer(ui::mrYes, "Confirma a exclusão?");
    d().Origem.RG_Origem->UserSelect(zepta::payables::PosicaoOrigem('D', d().UtilizaAcademico));
    driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
    d().B_Sair->UserClick();
    driver.VerifyAllUsed();
    EXPECT_EQ(
        armazenado("SELECT SEQUENCIAL_NOTA_ENTRADA FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                   chave)
            .asNumber(),
        502);
}

TEST_F(TituloCabecalho, GravacaoRecusadaNaoDeixaCustosGerados)
{
    // An invoice with a distribution: the title's save generates its cost rows.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET DATA_SISTEMA_CUSTO_NE = TO_DATE('01/01/2020', 'DD/MM/YYYY')");
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, VALOR_TOTAL, ORIGEM,"
                 " DATA_ENTRADA) VALUES (503, 4503, 1000, 'M', TO_DATE('05/01/2025', 'DD/MM/YYYY'))");
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA_CUSTO (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, VALOR)"
                 " SELECT 503, MIN(CODIGO_EMPENHO), 1000 FROM ZEPTA_GER.EMPENHO");
    const double chave = tituloGravado("M", Value(503));
    const char* custos = "SELECT COUNT(1) FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k";
    ASSERT_EQ(armazenado(custos, chave).asNumber(), 0);
    // A document longer than its column: the title's update fails after the rows were generated.
    campo("VALOR").SetAsFloat(800);
    campo("DOCUMENTO").SetAsString(std::string(100, '9'));
    driver.AllowUnscripted(ui::MsgDlgType::Error);
    try {
        d().Grava();
    } catch (...) {
    }
    EXPECT_EQ(armazenado(custos, chave).asNumber(), 0);
    // The same save with a document that fits stores the title with its rows.
    campo("DOCUMENTO").SetAsString("9");
    d().Grava();
    EXPECT_EQ(armazenado(custos, chave).asNumber(), 1);
}

// The header's refusals: the exact texts, box types and the fields they focus.
TEST(TituloPagarCabecalhoRecusas, TextosTiposEFoco)
{
    using namespace zepta::payables;
    using zepta::Recusa;
    EXPECT_FALSE(VerificaNumeroEEspecie("NF-1", "DUP"));
    EXPECT_EQ(*VerificaNumeroEEspecie("  ", "DUP"),
              (Recusa {.Mensagem = "Numero do Titulo Precisa Ser Preenchido !", .Tipo = ui::MsgDlgType::Error}));
    EXPECT_EQ(VerificaNumeroEEspecie("NF-1", "")->Mensagem,
              "Espécie de Título não permitida para o usuário! Por favor, verifique!");
    const struct {
        std::optional<Recusa> recusa;
        std::string mensagem;
        ui::MsgDlgType tipo;
        std::string foco;
    } casos[] = {
        {VerificaEspeciePermitida(false), "Espécie de título não permitida para o usuário! Por favor, verifique!",
         ui::MsgDlgType::Information, ""},
        {VerificaEntidadeAtiva(false),
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         ui::MsgDlgType::Error, ""},
        {VerificaContratoDoFornecedor(false), "Este contrato não pertence a este fornecedor !", ui::MsgDlgType::Warning,
         "DBEdit18"},
        {VerificaVencimentoInformado(false), "Atenção! Informe a data de vencimento! ", ui::MsgDlgType::Information,
         "DBDateEdit3"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(c.recusa) << c.mensagem;
        EXPECT_EQ(c.recusa->Mensagem, c.mensagem);
        EXPECT_EQ(c.recusa->Tipo, c.tipo);
        EXPECT_EQ(c.recusa->Foco, c.foco);
    }
    EXPECT_FALSE(VerificaEspeciePermitida(true) || VerificaEntidadeAtiva(true) || VerificaContratoDoFornecedor(true) ||
                 VerificaVencimentoInformado(true));
}

} // namespace

namespace {

// Each field of the "Documento" page is named by the caption right before it on its line, a sign
// ("%") with the caption before it: a refusal of "x" typed there names that field.
TEST_F(TituloCabecalho, CadaCampoDoDocumentoRecusaComOSeuProprioNome)
{
    novoTitulo();
    auto& doc = d().Documento;
    const std::pair<ui::TCustomEdit*, const char*> casos[] = {
        {doc.DBDateEdit1, "Emissão"},      {doc.DBDateEdit2, "Vencimento Original"},
        {doc.DBDateEdit3, "Vencimento"},   {doc.WimbelDBCalcEdit4, "Desconto"},
        {doc.DBEdit16, "Desconto Diário"}, {doc.DBEdit8, "Multa"},
        {doc.dbMultaPerc, "Multa %"},      {doc.DBEdit9, "Mora Diária"},
        {doc.dbMoraPerc, "Mora Diária %"}, {doc.DBEdit12, "Valor Juros"},
        {doc.DBEdit14, "Despesas"},        {doc.dbEdtTaxaBoleto, "Taxa de Boleto"},
    };
    for (const auto& [edit, nome] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(edit->RefusalCaption(), nome);
    }
    // Typed: the refusal carries that name, and the field keeps its value.
    const std::string antes = campo("MORA_DIARIA").AsString();
    driver.EsperaErro("Número inválido: x (campo \"Mora Diária\")");
    doc.DBEdit9->SetFocus();
    doc.DBEdit9->UserSetText("x");
    doc.DBEdit12->SetFocus();
    driver.VerifyAllUsed();
    EXPECT_EQ(campo("MORA_DIARIA").AsString(), antes);
}

} // namespace
