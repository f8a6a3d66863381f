// The payable title on the demo database: the list form's dataset with its defaults, checks and
// guards, the advance's title made and reopened the way the purchase orders do it, the detail's
// modes, its save and close checks and the refresh of the title row.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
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

// Adds the row builders and storage helpers that the tests share. novoAdiantamento leaves a filled
// row in insertion and grava stores it, while insereTitulo writes straight to the table, past the
// form's defaults and checks. armazenado reads the table rather than the dataset, so it shows what
// was really stored.
class TituloPagar : public zepta::test::TituloPagarTeste {
protected:
    // A new advance title as the purchase orders fill it.
    void novoAdiantamento(double valor = 1500)
    {
        lista().AbreVazio();
        lista().titulo = 1;
        // Insert fills in the defaults, so the assignments must come after it; the origin, for
        // instance, starts as "D" and is turned into "A" below.
        titulos().Insert();
        campo("CODIGO_EMPRESA").SetAsInteger(1);
        campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(1);
        campo("CODIGO_FORNECEDOR").SetAsInteger(1001);
        campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
        campo("DATA_EMISSAO").SetAsDateTime(sys::Clock::now());
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(sys::encodeDate(2025, 1, 20));
        campo("DATA_VENCIMENTO").SetAsDateTime(sys::encodeDate(2025, 1, 20));
        campo("CODIGO_INDICE").SetAsInteger(1);
        campo("ORIGEM").SetAsString("A");
        campo("VALOR").SetAsFloat(valor);
        campo("NUMERO_TITULO").SetAsString("4711");
        campo("NUMERO_TITULO_BANCO").SetAsString(".");
        campo("COMPRA_GADO_APROVADA").SetAsInteger(1);
    }
    // Posts and applies the dataset's changes in a transaction of their own.
    void grava()
    {
        // The order matters: Post puts the row in the cache, ApplyUpdates sends it to the
        // database, and CommitUpdates clears the cache only after the commit. If a step throws,
        // neither the commit nor CommitUpdates is reached, and the pending change is not marked as
        // stored.
        db::OwnTransaction t(*titulos().GetDatabase());
        titulos().Post();
        titulos().ApplyUpdates();
        t.commit();
        titulos().CommitUpdates();
    }
    Value armazenado(const std::string& coluna, double chave)
    {
        // The column is pasted into the SQL, so an expression such as LENGTH(OBSERVACAO) works
        // too, while the key is bound. Tests take a null result to mean that no row has this key,
        // so for that purpose pass a column that a stored title has filled.
        return db().queryValue("SELECT " + coluna + " FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                               {{"k", Value(chave)}});
    }
    // A stored title of origin "D", created by `usuario`.
    double insereTitulo(const std::string& usuario = "DEMO", const char* origem = "D")
    {
        // The key is drawn first because the caller needs it to open the title and read it back.
        const double chave = db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber();
        // Tests rely on these values: species 10, value 100, due date 31/01/2025, situation 'N',
        // no favoured party and an observation of exactly 600 characters.
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
            " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
            " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO, OBSERVACAO)"
            " VALUES (:k, 1, 1, 1001, 10, :o, 'T-1', '.', TO_DATE('01/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'), 100, 1, 'N', :u, '00',"
            " 'P', 0, RPAD('x', 600, 'y'))",
            {{"k", Value(chave)}, {"o", Value(origem)}, {"u", Value(usuario)}});
        return chave;
    }
};

TEST_F(TituloPagar, NovoTituloRecebeChaveNovaEOsValoresPadrao)
{
    lista().AbreVazio();
    EXPECT_TRUE(titulos().IsEmpty());
    titulos().Insert();
    EXPECT_GE(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat(), 1000);
    // The form keeps the new key apart from the field, and the two must agree.
    EXPECT_EQ(lista().ChaveInserida, campo("SEQUENCIAL_TITULO_PAGAR").AsFloat());
    EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
    EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA").AsString(), "Frigorífico Demonstração Ltda");
    EXPECT_EQ(campo("ORIGEM").AsString(), "D");
    EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), "00");
    EXPECT_EQ(campo("USUARIO_CRIACAO").AsString(), "DEMO");
    EXPECT_EQ(campo("TIPO_DESCONTO").AsString(), "P");
    EXPECT_EQ(campo("DESC_TIPO_DESCONTO").AsString(), "%");
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), "DUP");
    EXPECT_EQ(campo("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 10);
    EXPECT_EQ(campo("CODIGO_INDICE").AsInteger(), 1);
    // The demo clock stands at 10/01/2025, and the default emission date carries no time of day.
    EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime(), sys::encodeDate(2025, 1, 10));
    EXPECT_EQ(campo("VALOR").AsFloat(), 0);
    titulos().Cancel();
}

TEST_F(TituloPagar, EspecieDoNovoTituloPelaPreferenciaDoUsuario)
{
    // Species 10 is DUP, the first preference; once its link is gone, the user's TIT is chosen
    // instead.
    db().execute("DELETE FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO WHERE USUARIO = 'DEMO' AND ID_ESPECIE_TITULO = 10");
    lista().AbreVazio();
    titulos().Insert();
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), "TIT");
    titulos().Cancel();

    db().execute("DELETE FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO WHERE USUARIO = 'DEMO'");
    // The dataset is not reopened after the links are deleted, so this Insert has to look the
    // species up again. With none linked, the key is 0 and the code empty.
    titulos().Insert();
    EXPECT_EQ(campo("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 0);
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), "");
    // Without a species the post is refused with the species message, not a conversion error.
    campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
    // The answer is queued before the post, which shows the message while it runs. The supplier
    // name was filled in just above because an empty one has a refusal of its own.
    driver.Answer(ui::mrOk, "Espécie de título não permitida para o usuário!");
    EXPECT_THROW(titulos().Post(), sys::SilentAbort);
    // SilentAbort leaves the row in insertion, so the user could correct it and post again.
    EXPECT_EQ(titulos().State(), db::DataSetState::Insert);
    titulos().Cancel();
}

TEST_F(TituloPagar, AdiantamentoGravadoComAsConversoesDeEntrada)
{
    novoAdiantamento();
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // Both fields are emptied on purpose, to show that storing turns them into "." and 0 instead
    // of null.
    campo("NUMERO_TITULO_BANCO").Clear();
    campo("MULTA").Clear();
    grava();
    EXPECT_EQ(lista().TituloGravado(), chave);
    EXPECT_EQ(armazenado("NUMERO_TITULO_BANCO", chave).asText(), ".");
    EXPECT_EQ(armazenado("MULTA", chave).asNumber(), 0);
    EXPECT_EQ(armazenado("DATA_EMISSAO", chave).asDate(), sys::encodeDate(2025, 1, 10)); // cut to the date
    EXPECT_EQ(armazenado("ORIGEM", chave).asText(), "A");
    EXPECT_EQ(armazenado("SEQUENCIAL_ESPECIE_TITULO", chave).asInteger(), 10);
    // The title has no occurrences, so its rebate is stored as 0.
    EXPECT_EQ(armazenado("ABATIMENTO", chave).asNumber(), 0);
}

TEST_F(TituloPagar, RecusasAntesDeGravarDeixamALinhaEmInsercao)
{
    struct Caso {
        const char* nome;
        // std::function is needed here because the steps capture the fixture, to change either the
        // database or the current row.
        std::function<void()> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"fornecedor inativo",
         [&] { db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 1001"); },
         "ATENÇÃO: Este fornecedor está inativo !"},
        {"desconto sem data", [&] { campo("DESCONTO").SetAsFloat(10); },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto."},
        {"sem fornecedor", [&] { campo("RAZAO_SOCIAL_FORNECEDOR").Clear(); }, "Fornecedor inexistente ou inativo!"},
        {"contrato", [&] { campo("ORIGEM").SetAsString("T"); }, "É necessário informar o contrato !"},
    };
    for (const Caso& c : casos) {
        novoAdiantamento();
        // Runs after the row is complete, so the fault it brings in is the one that the post
        // meets.
        c.prepara();
        driver.Answer(ui::mrOk, c.mensagem);
        EXPECT_THROW(titulos().Post(), sys::SilentAbort) << c.nome;
        EXPECT_EQ(titulos().State(), db::DataSetState::Insert) << c.nome;
        titulos().Cancel();
        // Restores every supplier, since the first case made one inactive; otherwise the next
        // cases would start with that fault still in place.
        db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET SITUACAO = 'A'");
    }
}

TEST_F(TituloPagar, AbatimentoVemDasOcorrenciasDeAbatimento)
{
    novoAdiantamento();
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // This typed value must not survive: the stored rebate is worked out from the occurrences.
    campo("ABATIMENTO").SetAsFloat(99);
    // The two occurrence types differ, besides key and name, in the last column: 1 makes its
    // history rows count as rebate, 0 leaves them out.
    db().execute("INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR VALUES (1, 'Abatimento', 'N', 'A', 'A', NULL, 1)");
    db().execute("INSERT INTO ZEPTA_FIN.OCORRENCIA_PAGAR VALUES (2, 'Outra', 'N', 'A', 'A', NULL, 0)");
    // The amounts are held as text in COMPLEMENTO. The two rows of type 1 add up to 12.5 + 7.5 =
    // 20, and the 50 of type 2 is ignored.
    db().execute("INSERT INTO ZEPTA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR,"
                 " ID_OCORRENCIA_PAGAR, COMPLEMENTO) VALUES (1, :k, 1, '12.5'), (2, :k, 1, '7.5'), (3, :k, 2, '50')",
                 {{"k", Value(chave)}});
    grava();
    EXPECT_EQ(armazenado("ABATIMENTO", chave).asNumber(), 20);
}

TEST_F(TituloPagar, JanelaDeEmissaoDeTituloAvulso)
{
    // The demo window is 3 days; today is 10/01/2025.
    struct Caso {
        sys::DateTime emissao;
        bool aceita;
    };
    // One day before the window, its first day and the day after today.
    const Caso casos[] = {{sys::encodeDate(2025, 1, 6), false},
                          {sys::encodeDate(2025, 1, 7), true},
                          {sys::encodeDate(2025, 1, 11), false}};
    for (const Caso& c : casos) {
        novoAdiantamento();
        // The emission window applies to origin "D", so the advance's "A" has to be replaced for
        // the check to run.
        campo("ORIGEM").SetAsString("D");
        campo("DATA_EMISSAO").SetAsDateTime(c.emissao);
        if (c.aceita) {
            grava();
            // A stored title locks the emission date, while after a refusal below the control
            // stays enabled so that the date can be corrected.
            EXPECT_FALSE(detalhe().Documento.DBDateEdit1->Enabled());
            continue;
        }
        driver.Answer(ui::mrOk, "Data de Emissão não permitida!\r Informe uma data entre 07/01/2025 e 10/01/2025");
        EXPECT_THROW(titulos().Post(), sys::SilentAbort);
        EXPECT_TRUE(detalhe().Documento.DBDateEdit1->Enabled());
        titulos().Cancel();
    }
    // Two of the three dates are refused, hence two messages. The ASSERT also protects the
    // indexing on the next line.
    ASSERT_EQ(driver.Messages().size(), 2u);
    EXPECT_EQ(driver.Messages()[0].request.title, "Atenção");
}

TEST_F(TituloPagar, ChaveAbreSoOTituloQueOUsuarioPodeVer)
{
    const double meu = insereTitulo("DEMO");
    const double outro = insereTitulo("PEDRO");
    lista().AbreTitulo(meu);
    EXPECT_EQ(titulos().RecordCount(), 1);
    // The title was inserted with situation 'N' and has no approval rows, which reads as pending.
    EXPECT_EQ(campo("SITUACAO").AsString(), "Pendente");
    lista().AbreTitulo(outro);
    EXPECT_EQ(titulos().RecordCount(), 1); // DEMO may see every title (VISUALIZAR_TITULO_PAGAR 1)

    // Without the staff flag, or without a staff row, only his own titles; the species link always
    // applies.
    db().execute("UPDATE ZEPTA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 0 WHERE USERNAME = 'DEMO'");
    lista().AbreTitulo(outro);
    EXPECT_TRUE(titulos().IsEmpty());
    // A missing staff row must act like a flag of 0, not like an unrestricted user.
    db().execute("DELETE FROM ZEPTA_RH.FUNCIONARIO WHERE USERNAME = 'DEMO'");
    lista().AbreTitulo(outro);
    EXPECT_TRUE(titulos().IsEmpty());
    lista().AbreTitulo(meu);
    EXPECT_EQ(titulos().RecordCount(), 1);
    // Stored titles use species 10, so removing its links hides even the title that DEMO created.
    db().execute("DELETE FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = 10");
    lista().AbreTitulo(meu);
    EXPECT_TRUE(titulos().IsEmpty());
}

TEST_F(TituloPagar, IndicadoresDeSituacaoSemChave)
{
    // The expectations below compare complete lists, so titles already in the demo data have to
    // go.
    db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR");
    const double vencido = insereTitulo(); // due 31/01/2025
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = TO_DATE('05/01/2025', 'DD/MM/YYYY')"
                 " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(vencido)}});
    // With today at 10/01, the three titles are one overdue since 05/01, one open until 31/01, and
    // one settled on 08/01 though due on 31/01.
    const double aVencer = insereTitulo();
    const double liquidadoDepois = insereTitulo();
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('08/01/2025', 'DD/MM/YYYY')"
                 " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(liquidadoDepois)}});
    auto abre = [&](const char* a, const char* l, const char* v) {
        titulos().Close();
        // A key of 0 lets the indicators filter; with a real key they would be ignored. The
        // dataset is closed first, so that Open runs the query again with the new parameters.
        titulos().ParamByName("CHAVE").SetAsFloat(0);
        titulos().ParamByName("ABERTO").SetAsString(a);
        titulos().ParamByName("LIQUIDADO").SetAsString(l);
        titulos().ParamByName("VENCIDO").SetAsString(v);
        titulos().Open();
        std::vector<double> chaves;
        for (titulos().First(); !titulos().Eof(); titulos().Next())
            chaves.push_back(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat());
        // The order of the rows is not under test. Sorting by key matches the expected lists,
        // which follow the order of creation.
        std::sort(chaves.begin(), chaves.end());
        return chaves;
    };
    // All "S" and all "N" both mean no filter on the situation, so each returns the three titles.
    EXPECT_EQ(abre("S", "S", "S"), (std::vector<double> {vencido, aVencer, liquidadoDepois}));
    EXPECT_EQ(abre("N", "N", "N"), (std::vector<double> {vencido, aVencer, liquidadoDepois}));
    // Open without overdue leaves out the title due on 05/01 as well as the settled one.
    EXPECT_EQ(abre("S", "N", "N"), (std::vector<double> {aVencer}));
    EXPECT_EQ(abre("N", "S", "S"), (std::vector<double> {vencido})); // misses the settled one due later
    EXPECT_EQ(abre("N", "S", "N"), (std::vector<double> {liquidadoDepois}));
}

TEST_F(TituloPagar, ExclusaoGuardadaPelaOrigemEPelasAprovacoes)
{
    // The approval rows guard a delete only while the approval of payments is switched on.
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET APROVACAO_PAGAMENTO = 1");
    const double avulso = insereTitulo();
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_APROVACAO VALUES (:k, 'V', 'APROVADOR', SYSDATE)",
                 {{"k", Value(avulso)}});
    // The title now has both a 'V' and an 'A' row, and the approved message must win over the seen
    // one.
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_APROVACAO VALUES (:k, 'A', 'APROVADOR', SYSDATE)",
                 {{"k", Value(avulso)}});
    lista().AbreTitulo(avulso);
    driver.Answer(ui::mrOk, "Atenção! Não é permitido excluir um título já aprovado!");
    EXPECT_THROW(titulos().Delete(), sys::SilentAbort);

    // Once shown as the list screen, an advance is deleted only by its own screen.
    const double adiantamento = insereTitulo("DEMO", "A");
    lista().AbreTitulo(adiantamento);
    // v_origem tells the guard which screen is asking; it is set after the title is opened and
    // before the delete.
    lista().v_origem = "T";
    driver.Answer(ui::mrOk, "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada");
    EXPECT_THROW(titulos().Delete(), sys::SilentAbort);
    EXPECT_FALSE(armazenado("ORIGEM", adiantamento).isNull());
    // The hidden list of the purchase orders is that screen: the delete goes through.
    lista().v_origem = "O";
    // Delete alone only marks the row in the cache. ApplyUpdates removes it from the table, which
    // is what the null read below confirms.
    titulos().Delete();
    titulos().ApplyUpdates();
    titulos().CommitUpdates();
    EXPECT_TRUE(armazenado("ORIGEM", adiantamento).isNull());
}

TEST_F(TituloPagar, FavorecidoDeTituloAprovadoNaoMuda)
{
    const double chave = insereTitulo();
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(chave)}});
    lista().AbreTitulo(chave);
    titulos().Edit();
    campo("VALOR").SetAsFloat(120);
    // The guard looks for a changed favoured party, not for any change, so a new value on an
    // approved title is stored.
    grava(); // the same favoured party passes
    titulos().Edit();
    // The title was inserted without a favoured party, so setting 1002 counts as a change and the
    // post is refused.
    campo("CODIGO_FAVORECIDO").SetAsInteger(1002);
    driver.Answer(ui::mrOk, "Atenção! O Favorecido não pode ser alterado com o Título Aprovado");
    EXPECT_THROW(titulos().Post(), sys::SilentAbort);
    titulos().Cancel();
}

// ---- the detail ----

TEST_F(TituloPagar, AdiantamentoNovoPeloDetalheGravadoOuDescartado)
{
    novoAdiantamento();
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // Has to be set before ShowModal for the form to open for editing.
    detalhe().AtivaOuDesativa = true;
    // The handler must be registered before ShowModal, because it plays the user while the modal
    // call is still running.
    driver.OnModal("F_Titulo_Pagar_Detalhe", [](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
        // What the purchase orders lock stays locked; an advance cannot change its origin or supplier.
        EXPECT_FALSE(d.Origem.RG_Origem->Enabled());
        EXPECT_FALSE(d.Partes.DBEdit2->Enabled());
        EXPECT_TRUE(d.Documento.DBEdit7->Enabled());
        d.B_Grava->UserClick();
    });
    detalhe().ShowModal();
    EXPECT_EQ(lista().TituloGravado(), chave);
    EXPECT_EQ(armazenado("VALOR", chave).asNumber(), 1500);

    // Left without saving: nothing is stored and the caller learns it, whatever title 1 holds.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = 1 WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(chave)}});
    // The saved title now has key 1, the same number that novoAdiantamento puts in lista().titulo.
    // TituloGravado must not mistake that row for the new title, which is never stored.
    novoAdiantamento();
    const double outra = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    driver.Answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
    driver.OnModal("F_Titulo_Pagar_Detalhe",
                   [](ui::TForm& f) { static_cast<TF_Titulo_Pagar_Detalhe&>(f).B_Sair->UserClick(); });
    detalhe().ShowModal();
    // The caller learns of the discard in two ways, this flag and an empty TituloGravado. The null
    // read and the dataset state confirm that no row was stored or left in insertion.
    EXPECT_TRUE(detalhe().nao_gravou);
    EXPECT_FALSE(lista().TituloGravado());
    EXPECT_TRUE(armazenado("VALOR", outra).isNull());
    EXPECT_NE(titulos().State(), db::DataSetState::Insert);
}

TEST_F(TituloPagar, FecharComCancelarMantemOValorDigitado)
{
    novoAdiantamento();
    // Cancel means neither save nor discard: the form stays visible, the typed value is kept, and
    // the later save still works.
    driver.Answer(ui::mrCancel, "Dados alterados. Deseja gravar o registro?");
    driver.OnModal("F_Titulo_Pagar_Detalhe", [&](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
        d.B_Sair->UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(campo("VALOR").AsFloat(), 1500);
        d.B_Grava->UserClick();
    });
    detalhe().ShowModal();
    EXPECT_TRUE(lista().TituloGravado());
}

TEST_F(TituloPagar, PrazoMinimoNoFecharComOPrazoDoEmpenho)
{
    db().execute("UPDATE ZEPTA_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 5 WHERE CODIGO_EMPRESA = 1");
    // A save is not held back by the term: it is looked at on closing.
    novoAdiantamento();
    // Three days after the demo date of 10/01, below the minimum of 5 set above.
    campo("DATA_VENCIMENTO").SetAsDateTime(sys::encodeDate(2025, 1, 13)); // 3 days
    driver.OnModal("F_Titulo_Pagar_Detalhe",
                   [](ui::TForm& f) { static_cast<TF_Titulo_Pagar_Detalhe&>(f).B_Grava->UserClick(); });
    detalhe().ShowModal();
    ASSERT_TRUE(lista().TituloGravado());
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();

    // A change posted into the cache and left there (no right to update: nothing is asked).
    const auto fechaComCache = [&](bool recusa) {
        lista().AbreTitulo(chave);
        titulos().Edit();
        campo("OBSERVACAO").SetAsString("prazo");
        // Posted but not applied, so the form finds a pending change when it closes. That is what
        // makes it look at the term.
        titulos().Post();
        detalhe().NO_Update = true;
        if (recusa)
            driver.Answer(ui::mrOk, "O prazo de vencimento deve ser maior que 5 dias!");
        bool aberto = false;
        driver.OnModal("F_Titulo_Pagar_Detalhe", [&](ui::TForm& f) {
            auto& d = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
            // A refusal is recognised by the message count growing during the click, as the click
            // itself returns nothing.
            const std::size_t antes = driver.Messages().size();
            d.B_Sair->UserClick();
            aberto = driver.Messages().size() > antes;
            if (aberto) {
                // The pending change would hold the form back again, so it is dropped before the
                // second attempt to leave.
                titulos().CancelUpdates();
                d.B_Sair->UserClick();
            }
        });
        detalhe().AtivaOuDesativa = true;
        detalhe().ShowModal();
        // The same detail form serves the next call and must not keep the restriction.
        detalhe().NO_Update = false;
        return aberto;
    };
    // The term of 3 days is under the local's minimum of 5, so closing is refused.
    EXPECT_TRUE(fechaComCache(true));
    // The commitment of a stored cost row allows 2 days: its term replaces the local's.
    db().execute("INSERT INTO ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                 " CODIGO_EMPENHO, VALOR) VALUES (ZEPTA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :k, 'E-PRAZO', 1500)",
                 {{"k", Value(chave)}});
    db().execute("INSERT INTO ZEPTA_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO)"
                 " VALUES (1, 'E-PRAZO', 2)");
    // The same 3 days now satisfy the commitment's minimum of 2, although the local's 5 is still
    // stored. No answer is queued, because no message may appear.
    EXPECT_FALSE(fechaComCache(false));
}

TEST_F(TituloPagar, TituloAprovadoAbreSomenteConsultaENaoGrava)
{
    const double chave = insereTitulo();
    // The approval is recorded in both places, as a row of its own and in the title's situation.
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_APROVACAO VALUES (:k, 'A', 'APROVADOR', SYSDATE)",
                 {{"k", Value(chave)}});
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(chave)}});
    lista().AbreTitulo(chave);
    driver.OnModal("F_Titulo_Pagar_Detalhe", [&](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
        // The form opens in view mode by itself: the dataset stays in browse and the controls are
        // disabled.
        EXPECT_FALSE(d.AtivaOuDesativa);
        EXPECT_EQ(titulos().State(), db::DataSetState::Browse);
        EXPECT_FALSE(d.Documento.DBEdit7->Enabled());
        EXPECT_FALSE(d.b_parcela->Enabled());
        EXPECT_FALSE(d.Documento.DBEdit4->Enabled());
        // A save reached anyway is refused: the user may only view this title.
        titulos().Edit();
        campo("VALOR").SetAsFloat(1);
        driver.Answer(ui::mrOk, "Usuário sem permissão para alterar registros nesta tela!");
        EXPECT_THROW(titulos().Post(), sys::SilentAbort);
        titulos().Cancel();
        d.B_Sair->UserClick();
    });
    // Opens the detail as a modal form, so the handler above has finished by the time this
    // returns.
    lista().B_Altera->Click();
    // Read from the table, this shows that the refused value of 1 left no trace.
    EXPECT_EQ(armazenado("VALOR", chave).asNumber(), 100);

    // The company may change approved titles: the same button opens it for editing.
    db().execute("UPDATE ZEPTA_FIN.PARAMETROS SET ALTERA_TITULO_PAGAR = 1 WHERE CODIGO_EMPRESA = 1");
    // The title is still approved; only the company's parameter has changed, and that is enough to
    // open it in edit state.
    driver.OnModal("F_Titulo_Pagar_Detalhe", [&](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe&>(f);
        EXPECT_TRUE(d.AtivaOuDesativa);
        EXPECT_EQ(titulos().State(), db::DataSetState::Edit);
        campo("VALOR").SetAsFloat(110);
        d.B_Grava->UserClick();
    });
    lista().B_Altera->Click();
    EXPECT_EQ(armazenado("VALOR", chave).asNumber(), 110);
    // The observation is written back whole.
    EXPECT_EQ(armazenado("LENGTH(OBSERVACAO)", chave).asInteger(), 600);
}

TEST_F(TituloPagar, AtualizacaoDoTituloLeSemEscrever)
{
    const double chave = insereTitulo();
    lista().AbreTitulo(chave);
    // The row is put in edit first, so the refresh has to work on a row being edited while the
    // database value changes underneath it.
    titulos().Edit();
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET VALOR = 333 WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                 {{"k", Value(chave)}});
    // Counting the rows before and after shows that the refresh reads the title without leaving
    // any in this table.
    const auto antes = db().queryValue("SELECT COUNT(1) FROM ZEPTA.CLAUSULA_IN").asInteger();
    detalhe().AtualizaTituloDoBanco();
    EXPECT_EQ(campo("VALOR").AsFloat(), 333);
    EXPECT_EQ(db().queryValue("SELECT COUNT(1) FROM ZEPTA.CLAUSULA_IN").asInteger(), antes);
    EXPECT_FALSE(detalhe().Documento.DBEdit7->Enabled());
    // Saving after the refresh must write back 333 and not the 100 that was first loaded.
    grava();
    EXPECT_EQ(armazenado("VALOR", chave).asNumber(), 333);
}

} // namespace

namespace {

TEST_F(TituloPagar, LinhaDeAuditoriaSoComAAuditoriaLigada)
{
    const auto linhas = [&] { return db().queryValue("SELECT COUNT(1) FROM ZEPTA.LOG_ZEPTA").asInteger(); };
    const auto antes = linhas();
    std::string log = "Chave: 1";
    // The setting is inverted: 1 turns the audit off and 0 turns it on. While it is off, the text
    // is left as it was and no row is written.
    lista().Registra_Log_Zepta(log, "ALTERA", "F_Titulo_Pagar"); // the demo configuration: 1, off
    EXPECT_EQ(log, "Chave: 1");
    EXPECT_EQ(linhas(), antes);
    db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET ATIVA_LOG_AUDITORIA = 0");
    lista().Registra_Log_Zepta(log, "ALTERA", "F_Titulo_Pagar");
    // The text is passed by reference and emptied once its row is written, so the caller can start
    // collecting the next one.
    EXPECT_EQ(log, "");
    EXPECT_EQ(linhas(), antes + 1);
}

} // namespace

namespace {

TEST_F(TituloPagar, SemDireitoDeInserirNenhumTituloNovoNemAoFazerOAdiantamento)
{
    // This row takes away DEMO's right to insert on the title form.
    db().execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO VALUES ('DEMO', 'F_Titulo_Pagar', 1, 0, 0)");
    // Makes the purchase order form the current one in the session, as it is when an advance is
    // created from there.
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_FORMULARIO('F_OrdemCompraDetalhe'); END;");
    lista().AbreVazio();
    driver.Answer(ui::mrOk, "Usuário sem permissão para incluir registros nesta tela!");
    // The right is checked at Insert, before a row exists, so the dataset stays in browse and
    // there is nothing to cancel.
    EXPECT_THROW(titulos().Insert(), sys::SilentAbort);
    EXPECT_EQ(titulos().State(), db::DataSetState::Browse);
    // The caller's own rights are read for its own form afterwards.
    EXPECT_EQ(db().queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_FORMULARIO FROM DUAL").asText(), "F_OrdemCompraDetalhe");
}

} // namespace
