// The shared lookups against the demo database.
#include "module/common/U_FuncoesBanco.h"

#include "platform/db/dataset/Query.h"
#include "platform/report/Picture.h"
#include "platform/sys/LocalFormat.h"
#include "tests/module/common/BancoFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace zepta;
using platform::db::Binds;
using platform::db::DatabaseError;
using platform::db::Value;

using Funcoes = zepta::test::BancoTest;

TEST_F(Funcoes, BuscaCampoFindsByKeyWithItsOwnTypeAndAnExtraCondition)
{
    // An empty Value as the expected result stands both for no row and for a null column: the
    // lookup does not tell them apart.
    struct Caso {
        const char* nome;
        const char* tabela;
        const char* campo;
        const char* chaveCampo;
        Value chave;
        const char* condicao;
        Binds binds;
        Value esperado;
    };
    // The float key on a text column must be compared as "12345678909", without a decimal part or
    // exponent. The parentheses case depends on precedence: without them, key = 99 AND UF = 'GO'
    // OR UF = 'MS' would find company 1 through the second half. A null key finds nothing, since
    // nothing equals null in SQL.
    const Caso casos[] = {
        {"found",
         "ZEPTA_FIS.EMPRESA",
         "RAZAO_SOCIAL",
         "CODIGO_EMPRESA",
         Value(1),
         "",
         {},
         Value("Frigorífico Demonstração Ltda")},
        {"key as text", "ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", Value("2"), "", {}, Value("GO")},
        {"key column with blanks", "ZEPTA_FIS.EMPRESA", "UF", " CODIGO_EMPRESA ", Value(1), "", {}, Value("MS")},
        {"key as a float", "ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", Value(2.0), "", {}, Value("GO")},
        {"float key on a text column",
         "ZEPTA_VEN.ENTIDADE",
         "CODIGO_ENTIDADE",
         "CPF_CNPJ",
         Value(12345678909.0),
         "",
         {},
         Value(1001.0)},
        {"not found", "ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", Value(99), "", {}, Value()},
        {"null column", "ZEPTA_FIS.EMPRESA", "INSCRICAO_ESTADUAL", "CODIGO_EMPRESA", Value(1), "", {}, Value()},
        {"expression",
         "ZEPTA_FIS.EMPRESA",
         "SUBSTR(RAZAO_SOCIAL,1,3)",
         "CODIGO_EMPRESA",
         Value(1),
         "",
         {},
         Value("Fri")},
        {"condition met", "ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", Value(1), " UF = 'MS' ", {}, Value("MS")},
        {"condition not met", "ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", Value(2), " UF = 'MS' ", {}, Value()},
        {"condition kept in parentheses",
         "ZEPTA_FIS.EMPRESA",
         "UF",
         "CODIGO_EMPRESA",
         Value(99),
         "UF = 'GO' OR UF = 'MS'",
         {},
         Value()},
        {"null key", "ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", Value(), "", {}, Value()},
        {"condition with a bound value",
         "ZEPTA_FIS.EMPRESA",
         "UF",
         "CODIGO_EMPRESA",
         Value(2),
         "UF = :uf",
         {{"uf", Value("GO")}},
         Value("GO")},
        {"several tables with aliases",
         "ZEPTA_FIS.EMPRESA E, ZEPTA_VEN.ENTIDADE V",
         "V.NOME",
         "E.CODIGO_EMPRESA",
         Value(1),
         "V.CODIGO_ENTIDADE = 1001",
         {},
         Value("João da Silva Pecuária")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(BuscaCampo(c.tabela, c.campo, c.chaveCampo, c.chave, c.condicao, c.binds), c.esperado);
    }
}

TEST_F(Funcoes, NameArgumentsThatAreNotPlainNamesAreRefusedBeforeAnyStatementRuns)
{
    struct Caso {
        const char* tabela;
        const char* campo;
        const char* chaveCampo;
    };
    // Table, field and key names become part of the statement text, as names cannot be bound; a
    // quote, comment, semicolon, operator or bind mark in them is refused. A field may still be a
    // function call, as the SUBSTR case above shows. Blank names and a name with an empty part
    // ("E..CODIGO") are refused as well.
    const Caso casos[] = {
        {"ZEPTA_FIS.EMPRESA; DELETE ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "UF FROM DUAL --", "CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "'x'", "CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "UF /* */", "CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "", "CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA = 1 OR CODIGO_EMPRESA"},
        {"ZEPTA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA = :x"},
        {"ZEPTA_FIS.EMPRESA", "UF", "E..CODIGO"},
        {"  ", "UF", "CODIGO_EMPRESA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " | " + c.campo + " | " + c.chaveCampo);
        // Both lookups get the same arguments, so neither can drift away from the common check.
        EXPECT_THROW(BuscaCampo(c.tabela, c.campo, c.chaveCampo, Value(1)), EIdentificadorInvalido);
        EXPECT_THROW(BuscaRegistro(c.tabela, c.campo, c.chaveCampo, Value(1)), EIdentificadorInvalido);
    }
    EXPECT_THROW(ValorConfiguracao("ATIVA_LOG_AUDITORIA FROM DUAL UNION SELECT 1"), EIdentificadorInvalido);
    // The first case carries a DELETE on this table; two companies left show that it did not run.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIS.EMPRESA").asInteger(), 2);
}

TEST_F(Funcoes, BuscaRegistroGivesTheRowAsAParameterList)
{
    // The field argument may be a list separated by commas, and each column becomes one parameter.
    auto registro = BuscaRegistro("ZEPTA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, INSCRICAO_ESTADUAL",
                                  "CODIGO_EMPRESA", Value(2));
    // Count and pointer are asserted, because the following lines index into the list.
    ASSERT_NE(registro, nullptr);
    ASSERT_EQ(registro->Count(), 3);
    EXPECT_EQ((*registro)[0].Name(), "CODIGO_EMPRESA");
    // The company code is a number in the database and arrives as a float parameter, not as an
    // integer.
    EXPECT_EQ((*registro)[0].DataType(), platform::db::FieldType::Float);
    EXPECT_EQ((*registro)[0].GetParamType(), platform::db::ParamType::InputOutput);
    // Parameters are found without regard to case.
    EXPECT_EQ(registro->ParamByName("codigo_empresa").AsFloat(), 2.0);
    EXPECT_EQ(registro->ParamByName("RAZAO_SOCIAL").AsString(), "Frigorífico Demonstração Filial Goiás");
    EXPECT_EQ(registro->ParamByName("INSCRICAO_ESTADUAL").AsString(), "");

    // No row gives a null pointer and not an empty list, so callers have to test the result before
    // using it.
    EXPECT_EQ(BuscaRegistro("ZEPTA_FIS.EMPRESA", "*", "CODIGO_EMPRESA", Value(99)), nullptr);
}

TEST_F(Funcoes, ValorConfiguracaoReadsTheOneRow)
{
    EXPECT_EQ(ValorConfiguracao("ativa_log_auditoria"), Value(1.0));
    EXPECT_EQ(ValorConfiguracao(" MOEDA_NACIONAL "), Value(1.0));
    // A well-formed name passes the name check, so the error comes from the database. That is why
    // the type differs from the one expected for malformed names.
    EXPECT_THROW(ValorConfiguracao("NAO_EXISTE"), DatabaseError);
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET MOEDA_NACIONAL = NULL");
    // A null column and, below, an empty table both give a null value; only an unknown column
    // throws.
    EXPECT_TRUE(ValorConfiguracao("MOEDA_NACIONAL").isNull());
    db().execute("DELETE ZEPTA.CONFIG_ZEPTA");
    EXPECT_TRUE(ValorConfiguracao("ATIVA_LOG_AUDITORIA").isNull());
}

TEST_F(Funcoes, ProximoSequencialKeepsTheOriginalErrorAsTechnicalText)
{
    // The starting number depends on the demo data, so only the step of one is checked. The second
    // call also shows that the blanks around the name do not matter.
    const double primeiro = ProximoSequencial("  ZEPTA_VEN.SQ_ENTIDADE ");
    EXPECT_EQ(ProximoSequencial("ZEPTA_VEN.SQ_ENTIDADE"), primeiro + 1);

    struct Caso {
        const char* nome;
        const char* sequencia;
        const char* mensagem;
        const char* tecnica; // part of the original error
    };
    // The message shows the name trimmed. The first case fails in the database and keeps its error
    // number, the second is stopped by the name check and keeps that check's text.
    const Caso casos[] = {
        {"missing sequence", " ZEPTA_PEC.SQ_NAO_EXISTE ", "Sequence ZEPTA_PEC.SQ_NAO_EXISTE não existe!", "ORA-02289"},
        {"not a name", "SQ_X.NEXTVAL FROM DUAL --", "Sequence SQ_X.NEXTVAL FROM DUAL -- não existe!", "Sequencia"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            ProximoSequencial(c.sequencia);
            ADD_FAILURE() << "no error";
        } catch (const EErroDetalhado& e) {
            // what() carries the sentence for the user, MensagemTecnica the error that caused it.
            EXPECT_STREQ(e.what(), c.mensagem);
            EXPECT_NE(e.MensagemTecnica().find(c.tecnica), std::string::npos) << e.MensagemTecnica();
        }
    }

    // A lost connection gives the same message.
    base->SetHandle(nullptr);
    try {
        ProximoSequencial("ZEPTA_VEN.SQ_ENTIDADE");
        ADD_FAILURE() << "no error";
    } catch (const EErroDetalhado& e) {
        // The message names the sequence even though the connection is the cause, so the technical
        // text is the only place that can tell the two apart.
        EXPECT_STREQ(e.what(), "Sequence ZEPTA_VEN.SQ_ENTIDADE não existe!");
        EXPECT_FALSE(e.MensagemTecnica().empty());
    }
}

TEST_F(Funcoes, SessionValues)
{
    const double agora = db().queryValue("SELECT SYSDATE FROM DUAL").asNumber();
    // Dates are numbers of days, so 1/24/60 is one minute. The two readings happen at different
    // moments and cannot be expected to be equal.
    EXPECT_NEAR(DataHoraServidor(), agora, 1.0 / 24 / 60);
    EXPECT_EQ(UsuarioBanco(), "DEMO");
    EXPECT_EQ(CodigoUsuarioBanco(), db().userId());
    // A session that has not chosen a company reports 0. The value lives in the session's package,
    // so the call that sets it must use the session the lookups use.
    EXPECT_EQ(EmpresaAtual(), Value(0));
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(2); END;");
    EXPECT_EQ(EmpresaAtual(), Value(2));
}

TEST_F(Funcoes, DescricaoEmpresaCapitalisesOnlyAToZ)
{
    // Zero and negative codes both mean all companies.
    EXPECT_EQ(DescricaoEmpresa(0), "<Todas>");
    EXPECT_EQ(DescricaoEmpresa(-5), "<Todas>");
    // The accented letters keep their case, so "Frigorífico" becomes "FRIGORíFICO". A change to
    // full Unicode capitals would alter this text.
    EXPECT_EQ(DescricaoEmpresa(1), "FRIGORíFICO DEMONSTRAçãO LTDA");
    EXPECT_EQ(DescricaoEmpresa(99), "");
    // No database access for "<Todas>".
    base->SetHandle(nullptr);
    // Without a connection a query could not succeed, so the answer must be given before the
    // database is touched.
    EXPECT_EQ(DescricaoEmpresa(0), "<Todas>");
}

TEST_F(Funcoes, LogotipoEmpresaIsNoneWithoutAUsablePicture)
{
    const platform::db::Blob png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                                    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                                    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // LogotipoEmpresa takes no argument; the session's company decides whose picture is read, so
    // it has to be set first.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no logo
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1", {{"l", Value(png)}});
    auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 1);
    // The picture keeps the bytes exactly as stored, without encoding them again.
    EXPECT_EQ(logo->bytes(), png);
    db().execute("UPDATE ZEPTA_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 1",
                 {{"l", Value(platform::db::Blob {1, 2, 3})}});
    // Bytes that cannot be read as a picture give null, not an exception. The same holds for an
    // absent row and a lost connection, so callers need one test only, but do not learn the cause.
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // not a picture
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(99); END;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no row
    base->SetHandle(nullptr);
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no database
}

TEST_F(Funcoes, EntidadeAtivaIsZeroForInactiveMissingOrNull)
{
    // Entities 50 and 51 add the two flags tested apart from plain 1 and 0: null, and a number
    // other than 1.
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (50, 'Sem flag', NULL)");
    db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (51, 'Ativa', 3)");
    EXPECT_EQ(EntidadeAtiva(1), 1);
    EXPECT_EQ(EntidadeAtiva(2), 0);
    EXPECT_EQ(EntidadeAtiva(50), 0);
    // The stored number comes back as it is, so callers should compare with zero and not with 1.
    EXPECT_EQ(EntidadeAtiva(51), 3);
    EXPECT_EQ(EntidadeAtiva(99), 0);
}

TEST_F(Funcoes, RecursoApiHabilitadoMatchesTheApiNameAnywhereAndTheResourceExactly)
{
    // The stored name has text before and after "QuorvantWebhooks", so only a match inside the
    // name finds it.
    db().execute(
        "INSERT INTO ZEPTA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, 'XQuorvantWebhooksTest', "
        "'http://127.0.0.1:1/')");
    db().execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
                 "VALUES (1, 1, 'OrdemCompraAnimais')");
    // An interface without an address, but with the same resource, so that the missing address
    // alone decides its case.
    db().execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (2, 'SemUrl')");
    db().execute("INSERT INTO ZEPTA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
                 "VALUES (2, 2, 'OrdemCompraAnimais')");
    struct Caso {
        const char* api;
        const char* recurso;
        bool esperado;
    };
    // Case is ignored for both names. The resource must match in full: "OrdemCompra" is only the
    // beginning of the stored name and gives false.
    const Caso casos[] = {
        {"QuorvantWebhooks", "OrdemCompraAnimais", true}, {"quorvantwebhooks", "ORDEMCOMPRAANIMAIS", true},
        {"QuorvantWebhooks", "OrdemCompra", false},       {"Outra", "OrdemCompraAnimais", false},
        {"SemUrl", "OrdemCompraAnimais", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecursoApiHabilitado(c.api, c.recurso), c.esperado) << c.api << " / " << c.recurso;
}

TEST_F(Funcoes, VerificaLiberacaoVencimentoAsksTheFinancePackage)
{
    // The release is stored with dia + 0.5, which is noon, and asked for with dia, which is
    // midnight. It has to match by the day, while dia + 1 must not.
    const double dia = platform::sys::encodeDate(2026, 3, 10);
    db().execute("INSERT INTO ZEPTA_FIN.LIBERACAO_VENCIMENTO_PAGAR (CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, "
                 "USUARIO_LIBERADO, DATA_VENCIMENTO) VALUES (1, 1001, 'NF-10', 'DEMO', :d)",
                 {{"d", Value::date(dia + 0.5)}});
    // The user is stored as DEMO and found as "demo", so the case of the user name does not count.
    EXPECT_EQ(VerificaLiberacaoVencimento(1, 1001, "NF-10", "demo", dia), 1);
    EXPECT_EQ(VerificaLiberacaoVencimento(1, 1001, "NF-10", "DEMO", dia + 1), 0);
    EXPECT_EQ(VerificaLiberacaoVencimento(1, 1001, "NF-11", "DEMO", dia), 0);
}

TEST_F(Funcoes, AbreConsultaGivesAnOpenQuery)
{
    // The caller owns the query through this pointer; the returned reference is to the same object
    // and lives no longer than it.
    std::unique_ptr<platform::db::Query> q;
    auto& aberta = AbreConsulta(q, "SELECT CODIGO_EMPRESA FROM ZEPTA_FIS.EMPRESA\nORDER BY CODIGO_EMPRESA");
    EXPECT_EQ(&aberta, q.get());
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 2);
    // The same pointer serves a second statement, and its fields must be those of the new one.
    AbreConsulta(q, "SELECT 1 X FROM DUAL");
    EXPECT_EQ(q->FieldByName("X").AsInteger(), 1);
}

TEST_F(Funcoes, RegistroAlteradoByState)
{
    platform::db::Query q(base.get());
    q.SQL().Add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c");
    // Posted changes stay in the data set until they are applied, which makes a record possible
    // that is posted but not yet saved, as further down.
    q.SetCachedUpdates(true);
    q.ParamByName("c").SetAsInteger(1);
    // A null data set and a closed one count as unchanged, so a caller need not test for them
    // first.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q)); // closed

    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q)); // browse, nothing written
    q.Edit();
    // Entering the edit state is not a change; a field has to differ.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Frigorífico Demonstração Ltda");
    EXPECT_FALSE(RegistroAlterado(&q)); // the same text again
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Outra");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();

    // What a screen wrote by itself is no change while the field still holds it; a person's
    // change of that field, or of another, is.
    q.Edit();
    // The texts have to be taken before the screen writes and compared right after it, or a
    // person's typing in between would pass as the screen's own.
    const std::vector<std::string> antes = TextosDoRegistro(q);
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Escrita pela tela");
    const EscritasDaTela daTela = EscritasDesde(antes, q);
    EXPECT_FALSE(RegistroAlterado(&q, daTela));
    // The same state without the screen's writes counts as changed, so the argument alone makes
    // the difference.
    EXPECT_TRUE(RegistroAlterado(&q));
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Digitada");
    // The field no longer holds the text recorded for it, so its exemption ends.
    EXPECT_TRUE(RegistroAlterado(&q, daTela));
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Escrita pela tela");
    q.FieldByName("CODIGO_EMPRESA").SetAsInteger(8);
    // The first field is back to the screen's text and exempt again; the company code, which the
    // screen did not write, is what counts here.
    EXPECT_TRUE(RegistroAlterado(&q, daTela));
    // The record has three fields and this picture only one entry. It cannot be matched field by
    // field and is ignored.
    EXPECT_TRUE(RegistroAlterado(&q, EscritasDaTela(1, std::string("8"))))
        << "a picture of another shape counts for nothing";
    q.Cancel();

    q.Insert();
    EXPECT_FALSE(RegistroAlterado(&q)); // every field still null
    q.FieldByName("CODIGO_EMPRESA").SetAsInteger(7);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();

    q.Edit();
    q.FieldByName("LOGOTIPO").SetAsBlob({1, 2});
    q.Post();
    // Posting ended the edit state, so the state alone would suggest that nothing is pending.
    EXPECT_EQ(q.State(), platform::db::DataSetState::Browse);
    EXPECT_TRUE(RegistroAlterado(&q)); // a large object written and not saved

    q.Close();
    // The parameter is changed while the query is closed and takes effect with the next Open;
    // company 99 does not exist.
    q.ParamByName("c").SetAsInteger(99);
    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q)); // no rows
    q.Insert();
    q.FieldByName("RAZAO_SOCIAL").SetAsString("Nova");
    EXPECT_TRUE(RegistroAlterado(&q)); // the first row of an empty list
}

// The environment variable "ClientName" for the duration of a test.
class ClientName {
public:
    // Null stands for a variable that is not set, which differs from the empty text. The old value
    // is copied, because the pointer from getenv need not stay valid once the variable changes.
    explicit ClientName(const char* valor)
    {
        if (const char* v = std::getenv("ClientName"))
            antes_ = v;
        if (valor)
            ::setenv("ClientName", valor, 1);
        else
            ::unsetenv("ClientName");
    }
    // The destructor puts the old state back however the block is left, so objects in nested or
    // repeated blocks do not affect each other.
    ~ClientName()
    {
        if (antes_)
            ::setenv("ClientName", antes_->c_str(), 1);
        else
            ::unsetenv("ClientName");
    }

private:
    // Empty when the variable did not exist before; it is then unset again instead of being set to
    // an empty text.
    std::optional<std::string> antes_;
};

TEST(NomeComputadorCliente, TheTerminalClientNameWhenUsableElseTheHostName)
{
    std::string host;
    {
        // The inner block ends the change at once, and the host name found without the variable
        // becomes the reference for the table below.
        ClientName semVariavel(nullptr);
        host = NomeComputadorCliente();
    }
    ASSERT_FALSE(host.empty());
    EXPECT_LE(host.size(), 15u);
    for (char c : host)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << host;

    struct Caso {
        const char* valor;
        const char* esperado; // nullptr: the host name
    };
    // Three characters are refused and four accepted. Accented letters such as ç and ã pass, while
    // "?" and "ÿ" cause the fallback to the host name, as do two complete names that have the
    // right length and characters.
    const Caso casos[] = {
        {"", nullptr},         {"   ", nullptr},
        {"Console", nullptr},  {"MS Sans Serif", nullptr},
        {"abc", nullptr},      {"esta?cao", nullptr},
        {"estaÿcao", nullptr}, {" estação-01 ", " ESTAçãO-01 "}, // untrimmed, only a to z capitalised
        {"abcd", "ABCD"},
    };
    for (const auto& c : casos) {
        // Lives for one round only, so each case starts from the original environment.
        ClientName v(c.valor);
        EXPECT_EQ(NomeComputadorCliente(), c.esperado ? std::string(c.esperado) : host) << "[" << c.valor << "]";
    }
}

TEST(ValorCondicional, ChoosesByTheConditionAsABoolean)
{
    // The chosen value is returned with its own type, so the two branches may differ: a text for
    // one, a number for the other.
    EXPECT_EQ(ValorCondicional(Value(1), Value("sim"), Value("não")), Value("sim"));
    EXPECT_EQ(ValorCondicional(Value(0), Value("sim"), Value(2)), Value(2));
    EXPECT_EQ(ValorCondicional(Value(true), Value(1), Value(2)), Value(1));
    // The texts for true and false are understood as booleans, and a null is a valid result of a
    // branch.
    EXPECT_EQ(ValorCondicional(Value("True"), Value(1), Value()), Value(1));
    EXPECT_EQ(ValorCondicional(Value("false"), Value(1), Value()), Value());
    // A null condition is an error and does not count as false, and so is a text that is no
    // boolean.
    EXPECT_THROW(ValorCondicional(Value(), Value(1), Value(2)), platform::sys::ConvertError);
    EXPECT_THROW(ValorCondicional(Value("talvez"), Value(1), Value(2)), platform::sys::ConvertError);
}

} // namespace
