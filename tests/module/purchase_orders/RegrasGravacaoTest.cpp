// The order header's save rules on the main screen's list: each rule refuses the smallest order
// that reaches it (every rule before it passing) with its message; the optimistic check across
// two sessions; the effects of a post that passes; the delete's clean-up; the situation guard.
#include "module/frame/U_Library.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "tests/support/ModuloFixture.h"

#include <functional>

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

// Every test starts from one order that SetUp has saved through the screen's own table. Order
// changes go through that table, so that Post runs the rules; the surrounding rows (lots,
// receipts, settlements, blocks, parameters) are written straight to the database with SQL, which
// runs no rule of the screen.
class Regras : public zepta::test::ModuloTest {
protected:
    // Taken from the global F_OrdemCompra once the screen is open; the fixture itself does not
    // delete it.
    TF_OrdemCompra* tela = nullptr;
    // Ids looked up in SetUp. The first two properties are accepted for seller 2001, so a change
    // between them reaches the rules on receipts and lots; fazendaAlheia is refused as another
    // producer's.
    db::Value vendedor, assessor, fazenda, outraFazenda, fazendaAlheia;
    // The same value serves as the order number in Locate and as ID_ORDEM_COMPRA_GADO in the SQL
    // binds, so the tests count on the two being equal.
    double base = 0; // a saved order that every rule accepts

    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        // The frame is given the function that creates the order screen here, so that the
        // Ex_F_OrdemCompra call in SetUp can produce the form.
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    void SetUp() override
    {
        // The base class goes first: the screen and the id lookups below need the database it
        // prepares.
        ModuloTest::SetUp();
        zepta::frame::Ex_F_OrdemCompra(false);
        tela = F_OrdemCompra;
        ASSERT_NE(tela, nullptr);
        vendedor = entidade(2001);
        assessor = entidade(3001);
        fazenda = propriedade("Fazenda Boa Esperança");
        outraFazenda = propriedade("Fazenda São João");
        fazendaAlheia = propriedade("Fazenda Santa Fé");
        m().Insert();
        preenche();
        // Read while the row is still unsaved. preenche does not set the number, so it must
        // already be there from Insert.
        base = m().FieldByName("Número Ordem Compra").AsFloat();
        grava();
        // Any message here would mean that the starting order is not accepted cleanly, and the
        // cases built on it would prove nothing about their own rule.
        ASSERT_TRUE(driver.Messages().empty());
    }
    db::Query& m() { return tela->MainTable; }
    db::Value entidade(int codigo)
    {
        // Tests name people by their code, but the order's owner and assessor fields hold the
        // internal id, so the code is translated here.
        return db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :c",
                               {{"c", db::Value(codigo)}});
    }
    db::Value propriedade(const char* nome)
    {
        return db().queryValue("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.PROPRIEDADE_RURAL WHERE DESCRICAO = :d",
                               {{"d", db::Value(nome)}});
    }
    // An empty value clears the field; the cases pass {} to make a required field missing.
    void campo(const char* nome, const db::Value& v) { m().FieldByName(nome).SetValue(v); }
    // Seller 2001 (natural person, cleared for the European Union) on his property, with the
    // demo buyer and the home-market destination.
    void preenche()
    {
        // The slaughter date is left as Insert gives it. The calendar test relies on this when it
        // counts the other orders of today.
        campo("Código Pecuarista", db::Value(2001));
        campo("Pecuarista", db::Value("Antônio Ferreira de Souza"));
        campo("ID_ENTIDADE_PROPRIETARIO", vendedor);
        campo("ID_PROPRIEDADE_RURAL", fazenda);
        campo("Código Funcionário", db::Value(1));
        // Destination and SIGLA go together: 1 with MI here, 2 with UE in the signature case.
        // Change both when moving an order to another market.
        campo("ID_DESTINO_ABATE", db::Value(1));
        campo("SIGLA", db::Value("MI"));
        campo("CABECA", db::Value(12));
    }
    void grava()
    {
        // Post runs the save rules and throws on a refusal, so the two calls after it are not
        // reached. Until ApplyUpdates the change is only held in the table's cache; CommitUpdates
        // then clears the pending changes.
        m().Post();
        m().ApplyUpdates();
        m().CommitUpdates();
    }
    void editaBase()
    {
        // When the order is not found the helper returns before Edit, so no other row is put into
        // editing by mistake.
        ASSERT_TRUE(m().Locate("Número Ordem Compra", db::Value(base)));
        m().Edit();
    }
    void exec(const std::string& sql, db::Binds b = {}) { db().execute(sql, b); }
    db::Value valor(const std::string& sql, db::Binds b = {}) { return db().queryValue(sql, b); }
    // Today comes from the database, not from the test machine's clock, so it agrees with the
    // SYSDATE used in the inserted rows. dateOf drops the time, leaving a whole day that can be
    // added to or subtracted from.
    double hoje() { return platform::sys::dateOf(valor("SELECT SYSDATE FROM DUAL").asDate()); }
    void lote(int id, const char* extra = "")
    {
        // extra names one date column to fill with today. lote(1, "DATA_FECHAMENTO") gives the
        // columns ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_FECHAMENTO with the values :id, :o,
        // TRUNC(SYSDATE); without it only the first two are written. A column name cannot be a
        // bind, so it is joined into the text and must be a literal of the test.
        exec(std::string("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO") +
                 (*extra ? ", " : "") + extra + ") VALUES (:id, :o" + (*extra ? ", TRUNC(SYSDATE)" : "") + ")",
             {{"id", db::Value(id)}, {"o", db::Value(base)}});
    }
    void acerto(int id, int lote, int cancelado)
    {
        // Two rows make a settled lot: the settlement of the order, then its link to the lot. The
        // lot itself must be inserted by lote. With cancelado at 1 the settlement does not count
        // towards billing.
        exec("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (:a, :o, :c)",
             {{"a", db::Value(id)}, {"o", db::Value(base)}, {"c", db::Value(cancelado)}});
        exec("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (:a, :l)",
             {{"a", db::Value(id)}, {"l", db::Value(lote)}});
    }
    void recebimento(int id, const db::Value& propriedade, int principal, db::Value assinatura = {})
    {
        // The principal flag selects the rule met when the property changes: 1 leads to the flat
        // refusal, 0 to the question about updating receipts and invoices. Without assinatura the
        // receipt has no signature record.
        exec("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL,"
             " ID_ENTIDADE_PROPRIETARIO, PECUARISTA_PRINCIPAL, ID_RECEBIMENTO_GADO_ASSINATURA) VALUES (:id, :o, :p, "
             ":e, :f, :a)",
             {{"id", db::Value(id)},
              {"o", db::Value(base)},
              {"p", propriedade},
              {"e", vendedor},
              {"f", db::Value(principal)},
              {"a", assinatura}});
    }
    void bloqueio(const db::Value& propriedade, const char* tipo, const char* aprovacao, double dia)
    {
        // The id is the highest one plus 1; NVL turns the empty table's null into 0, so the first
        // block gets 1.
        exec("INSERT INTO ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA,"
             " TIPO, SITUACAO_APROVACAO, MOTIVO) VALUES ((SELECT NVL(MAX(ID_HISTORICO_BLOQUEIO), 0) + 1 FROM"
             " ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE), :p, :d, :t, :a, 'Embargo ambiental')",
             {{"p", propriedade}, {"d", db::Value::date(dia)}, {"t", db::Value(tipo)}, {"a", db::Value(aprovacao)}});
    }
    void parametroCompra(const char* coluna, int v)
    {
        // The column name is joined into the statement, as it cannot be bound; only the value is a
        // bind.
        exec(std::string("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ") + coluna +
                 " = :v WHERE CODIGO_EMPRESA = 1",
             {{"v", db::Value(v)}});
        // The open query still holds the row read before the update, so it is reopened for the
        // screen to see the new value.
        tela->Q_Parametro_Compra.Close();
        tela->Q_Parametro_Compra.Open();
    }
    // Posts the row expecting the refusal: one message, then the silent abort, the row still in
    // its state.
    void recusa(const std::string& mensagem, ui::MsgDlgType tipo, bool caixa, ui::ModalResult resposta = ui::mrOk)
    {
        // Kept before the post, because a refused row must stay in edit or insert, whichever it
        // was, for the user to correct.
        const auto estado = m().State();
        // Messages of earlier steps are dropped, so the count of one below belongs to this post
        // alone.
        driver.ClearRecord();
        // The answer is queued before Post, which shows the message while it runs. VerifyAllUsed
        // at the end fails if the answer was not consumed.
        driver.Answer(resposta, mensagem);
        EXPECT_THROW(m().Post(), platform::sys::SilentAbort);
        EXPECT_EQ(m().State(), estado);
        // Fatal on purpose: the next line reads the first message and must not run on an empty
        // list.
        ASSERT_EQ(driver.Messages().size(), 1u);
        const auto& r = driver.Messages()[0].request;
        EXPECT_EQ(r.text, mensagem);
        EXPECT_EQ(r.type, tipo);
        EXPECT_EQ(r.style == ui::MessageRequest::Style::Box, caixa);
        if (caixa) {
            EXPECT_EQ(r.title, "Atenção");
        }
        driver.VerifyAllUsed();
    }
};

// For each rule in its order, the smallest change of the accepted order that reaches it.
TEST_F(Regras, EachRuleRefusesWithItsMessageOnceTheRulesBeforeItPass)
{
    using W = ui::MsgDlgType;
    // The defaults describe the common refusal: a warning that is not a box, answered with OK. A
    // case states only what differs.
    struct Caso {
        const char* regra;
        bool edita; // the saved order edited, else a new one
        // Runs once the row is already in edit or insert, so campo writes into it and preenche
        // cannot overwrite the change.
        std::function<void()> prepara;
        std::string mensagem;
        W tipo = W::Warning;
        bool caixa = false;
        ui::ModalResult resposta = ui::mrOk;
    };
    // Cast to a whole number first: to_string on the double 12.0 would give "12.000000", which
    // does not match the message.
    const std::string numero = std::to_string(static_cast<long long>(base));
    // The messages are built here, once, while each prepara waits for its turn in the loop. Keep
    // the entries in the order of the rules: a case must change nothing that an earlier rule would
    // refuse.
    const Caso casos[] = {
        {"closed schedule", true,
         [&] {
             // A closed lot is combined with a new property, since this refusal concerns changes
             // of seller or property.
             lote(1, "DATA_FECHAMENTO");
             campo("ID_PROPRIEDADE_RURAL", outraFazenda);
         },
         "ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de Compra, não será possivel "
         "alterar Pecuarista e Propriedade Rural."},
        {"seller", false, [&] { campo("Código Pecuarista", {}); }, "ATENÇÃO! É necessário informar o Pecuarista!"},
        {"property", false, [&] { campo("ID_PROPRIEDADE_RURAL", {}); },
         "ATENÇÃO! É necessário informar a Propriedade Rural!"},
        {"receipt of the seller", true,
         [&] {
             recebimento(1, fazenda, 1);
             campo("ID_PROPRIEDADE_RURAL", outraFazenda);
         },
         "Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista e/ou Propriedade da Ordem de "
         "Compra, desmarque primeiro o flag de Fornecedor diferente no Recebimento!",
         W::Warning, true},
        {"cascade declined", true,
         [&] {
             // Differs from the case above only in the principal flag. The question is answered
             // No, and that must stop the save like any refusal.
             recebimento(1, fazenda, 0);
             campo("ID_PROPRIEDADE_RURAL", outraFazenda);
         },
         "Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e Notas Fiscais desta Ordem "
         "de Compra. Deseja continuar?",
         W::Confirmation, false, ui::mrNo},
        {"property of another seller", false, [&] { campo("ID_PROPRIEDADE_RURAL", fazendaAlheia); },
         "ATENÇÃO! A proriedade rural informada não pertence a este produtor."},
        {"billed", true,
         [&] {
             // A lot counts as billed with both a release date and a settlement that is not
             // cancelled. Only the note is changed, so the rules on seller and property have
             // nothing to object to.
             lote(1, "DATA_LIBERACAO_FAT");
             acerto(1, 1, 0);
             campo("Observação", db::Value("x"));
         },
         "Operação não Permitida!\r\nOrdem de Compra Faturada!"},
        {"validity date", true,
         [&] {
             // The validity flag is switched on and no validity date is filled in.
             campo("UTILIZA_VALIDADE_OC", db::Value(1));
             campo("Observação", db::Value("x"));
         },
         "Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade da Ordem de Compra!"},
        {"blocked property", false, [&] { bloqueio(fazenda, "B", "P", hoje()); },
         "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental", W::Warning, true},
        {"blocked receipt property", false,
         [&] {
             // Blocks the receipt property only; the property of the negotiation stays free, so
             // the refusal can come only from the second one.
             bloqueio(outraFazenda, "B", "", hoje());
             campo("ID_PROPRIEDADE_RURAL_RECEB", outraFazenda);
         },
         "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental", W::Warning, true},
        {"slaughter window", false, [&] { campo("Data Abate", db::Value::date(hoje() + 31)); },
         "A Data do Abate deve estar entre: " + platform::sys::formatDateTime("dd/mm/yyyy", hoje() - 30) + " A " +
             platform::sys::formatDateTime("dd/mm/yyyy", hoje() + 30)},
        {"CAR number", false,
         [&] {
             // The number belongs to the property's own row, so it is cleared there and not on the
             // order.
             exec("UPDATE ZEPTA_PEC.PROPRIEDADE_RURAL SET NUMERO_CAR = NULL WHERE ID_PROPRIEDADE_RURAL = :p",
                  {{"p", fazenda}});
         },
         "Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Cadastro "
         "Ambiental."},
        {"buyer", false, [&] { campo("Código Funcionário", {}); },
         "Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Comprador "
         "Informado."},
        {"purchase parameters", false,
         [&] { exec("DELETE FROM ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1"); },
         "Não existe parametros de Ordem de Compra de Gado configurado para a empresa 1."},
        // Without the general parameters the date window gives way to their own message.
        {"general parameters", false, [&] { exec("DELETE FROM ZEPTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1"); },
         "Não existe parametros de Compra de Gado configurado para a empresa 1."},
        {"stock of others", false, [&] { campo("TIPO_ABATE", db::Value("T")); },
         "É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista 2001 - Antônio "
         "Ferreira de Souza"},
        {"traceability", false,
         [&] {
             exec("UPDATE ZEPTA.CONFIG_ZEPTA SET UTILIZA_RASTREABILIDADE = 1");
             // This case clears SIGLA and leaves the destination id; the European Union case below
             // does the reverse.
             campo("SIGLA", {});
         },
         "Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é obrigatório informar a "
         "procedência para todas as compras efetuadas, mesmo não sendo animais Rastreados!"},
        {"European Union", false, [&] { campo("ID_DESTINO_ABATE", {}); },
         "A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União Européia\" marcado.\rÉ "
         "obrigatório informar a PROCEDÊNCIA neste caso."},
        {"assessor inactive", false,
         [&] {
             // The accepted order has no assessor, so one must be assigned as well as made
             // inactive.
             exec("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3001");
             campo("ID_ENTIDADE_ACESSOR", assessor);
         },
         "Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         W::Error},
        {"seller inactive", false,
         [&] { exec("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 2001"); },
         "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", W::Error},
        {"signature check", true,
         [&] {
             // The signature row has its documents not accepted (0) and is linked to the receipt
             // by id 7. The property stays the same, so the receipt raises no question about
             // updating, and the move to UE is what meets the rule.
             exec("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO_ASSINATURA (ID_RECEBIMENTO_GADO_ASSINATURA, "
                  "DOCUMENTACAO_ACEITA)"
                  " VALUES (7, 0)");
             recebimento(1, fazenda, 0, db::Value(7));
             campo("ID_DESTINO_ABATE", db::Value(2));
             campo("SIGLA", db::Value("UE"));
         },
         "Atenção! Não é permitido informar a Procedência UE pois a Ordem de Compra " + numero +
             " possui Recebimento sem Conferência de Assinatura ou com a Documentação Recusada."},
        {"price table", false, [&] { parametroCompra("VALIDAR_COTA_OC", 2); },
         "Atenção! Não existe tabela de Preço vigente na data " + platform::sys::formatDateTime("dd/mm/yyyy", hoje()) +
             ". Por favor verifique!",
         W::Error},
        {"receipt property", false, [&] { campo("ID_PROPRIEDADE_RURAL_RECEB", fazenda); },
         "Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor verifique!",
         W::Error},
    };
    // Each case runs in a transaction of the test's own, rolled back after it.
    driver.AllowWriteTransaction(true);
    // The validity date is checked only while the detail shows the order.
    auto* detalhe = ui::TForm::Create<ui::TForm>(nullptr);
    tela->AcompanhaDetalhe(*detalhe);
    detalhe->Show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Opened before the row is touched, so that the SQL run by prepara is undone with the
        // rest.
        db().begin();
        if (c.edita)
            editaBase();
        else {
            // A new row is filled completely before prepara spoils one part of it.
            m().Insert();
            preenche();
        }
        c.prepara();
        recusa(c.mensagem, c.tipo, c.caixa, c.resposta);
        // The refused row is still being edited; it must be released before the next case can
        // locate or insert.
        m().Cancel();
        db().rollback();
        // The rollback restores the parameter row in the database but not in the open query, so a
        // case such as the price table one would leak its setting into the next.
        tela->Q_Parametro_Compra.Close();
        tela->Q_Parametro_Compra.Open();
    }
    // Created without an owner, so the test frees it itself.
    delete detalhe;
}

// Another session changes the stored situation: the row read before can no longer be saved.
TEST_F(Regras, TheSituationChangedByAnotherSessionRefusesTheSave)
{
    // The row must be read before the other session writes, otherwise it would already carry the
    // new situation and there would be nothing to detect.
    editaBase();
    campo("Observação", db::Value("primeira"));
    auto outra = openAsDemo();
    outra.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE' WHERE ID_ORDEM_COMPRA_GADO = :o",
                  {{"o", db::Value(base)}});
    recusa("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!",
           ui::MsgDlgType::Warning, false);
    m().Cancel();
    // With the stored situation back at PE, the same edit must pass: the refusal comes from the
    // difference, not from the earlier failure.
    outra.execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE' WHERE ID_ORDEM_COMPRA_GADO = :o",
                  {{"o", db::Value(base)}});
    editaBase();
    campo("Observação", db::Value("segunda"));
    grava();
    // Read from the database rather than from the screen's table, to show that the save really
    // arrived there.
    EXPECT_EQ(valor("SELECT OBSERVACAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o",
                    {{"o", db::Value(base)}})
                  .asText(),
              "segunda");
}

// A post that passes writes the calendar row and text; a new order takes the newest price table
// in force, an edit keeps its own; the window takes its edge days.
TEST_F(Regras, AnAcceptedPostKeepsTheCalendarAndThePriceTable)
{
    ASSERT_TRUE(m().Locate("Número Ordem Compra", db::Value(base)));
    // The first twenty characters are "Antônio Ferreira de " with its final space: 7 + 1 + 8 + 1 +
    // 2 + 1. The ô takes two bytes in UTF-8, so a cut at twenty bytes would lose that space. The
    // assessor line stays empty because the order has none.
    EXPECT_EQ(m().FieldByName("NUMERO_DESCRICAO_OC").AsString(),
              "O.C: Nº " + std::to_string(static_cast<long long>(base)) +
                  "\r\nPec: Antônio Ferreira de \r\nAss: \r\nCabeças: 12")
        << "twenty characters of the name, not twenty bytes";
    // The calendar row is the number of other orders on the same day, so the first order of a day
    // gets 0 and the third gets 2.
    const auto doDia =
        valor("SELECT COUNT(1) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = :d AND ID_ORDEM_COMPRA_GADO <> :o",
              {{"d", db::Value::date(hoje())}, {"o", db::Value(base)}});
    EXPECT_EQ(m().FieldByName("CAMPO_RESOURCE").AsInteger(), doDia.asInteger());

    // Both edges are accepted, while the refusal table uses 31 days. Each pass is really saved, so
    // the order is left dated 30 days ahead.
    for (int dias : {-30, 30}) {
        editaBase();
        campo("Data Abate", db::Value::date(hoje() + dias));
        EXPECT_NO_THROW(grava()) << dias;
    }

    parametroCompra("VALIDAR_COTA_OC", 2);
    // Table 5 began ten days ago and table 6 two days ago; both end in five days, so both are in
    // force today and the choice must fall on 6.
    for (auto [id, inicio] : {std::pair {5, -10}, {6, -2}}) {
        exec("INSERT INTO ZEPTA_PEC.PRECO_ORIGINACAO (ID_PRECO_ORIGINACAO, CODIGO_EMPRESA, DESCRICAO, SITUACAO, "
             "ENCERRADA,"
             " VIGENCIA_INICIAL, VIGENCIA_FINAL) VALUES (:id, 1, 'Tabela', 'A', NULL, TRUNC(SYSDATE) + :i, "
             "TRUNC(SYSDATE) + 5)",
             {{"id", db::Value(id)}, {"i", db::Value(inicio)}});
        exec("INSERT INTO ZEPTA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO, ID_ESPECIE_GADO, VALOR_BASE,"
             " VALOR_MARGEM_NEGOCIACAO) VALUES (:id, 1, 300, 5)",
             {{"id", db::Value(id)}});
    }
    m().Insert();
    preenche();
    grava();
    EXPECT_EQ(m().FieldByName("ID_PRECO_ORIGINACAO").AsInteger(), 6) << "the newest table in force";
    // Closes both tables, so a lookup made now would find none in force and a new order would be
    // refused.
    exec("UPDATE ZEPTA_PEC.PRECO_ORIGINACAO SET ENCERRADA = 1");
    // Edits the order just inserted, where the cursor still stands. editaBase would move to the
    // starting order, which has no table 6.
    m().Edit();
    campo("Observação", db::Value("sem tabela vigente"));
    EXPECT_NO_THROW(grava());
    EXPECT_EQ(m().FieldByName("ID_PRECO_ORIGINACAO").AsInteger(), 6);
}

// A status post of an order slaughtered long ago is not held back by today's window; a change of
// its slaughter date is.
TEST_F(Regras, AStatusChangeOfAnOldOrderPassesTheDateWindow)
{
    // Written with SQL because the screen would refuse a date 45 days back.
    exec("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TRUNC(SYSDATE) - 45 WHERE ID_ORDEM_COMPRA_GADO = :o",
         {{"o", db::Value(base)}});
    tela->B_Localiza->UserClick();
    // The list must be read again to show the new date. The parameter is set between Close and
    // Open because it takes effect when the query opens, and editaBase needs the old order in the
    // list.
    m().Close();
    m().ParamByName("ABATE").SetAsInteger(0);
    m().Open();
    editaBase();
    campo("Situação", db::Value("FE"));
    driver.ClearRecord();
    // Posted without ApplyUpdates, so CancelUpdates below can discard the new situation and the
    // next step starts from the stored row.
    EXPECT_NO_THROW(m().Post());
    EXPECT_TRUE(driver.Messages().empty());
    m().CancelUpdates();
    editaBase();
    // One day nearer than the stored date but still outside the 30 days: touching the date brings
    // the check back.
    campo("Data Abate", db::Value::date(hoje() - 44));
    recusa("A Data do Abate deve estar entre: " + platform::sys::formatDateTime("dd/mm/yyyy", hoje() - 30) + " A " +
               platform::sys::formatDateTime("dd/mm/yyyy", hoje() + 30),
           ui::MsgDlgType::Warning, false);
    m().Cancel();
}

// Billing blocks only when every lot is billed under a settlement in force.
TEST_F(Regras, OnlyAnOrderWithEveryLotBilledIsRefused)
{
    // The first two lots each lack a different half of the billing condition, a valid settlement
    // or a release date. Only lot 3 has both, so one lot of three is billed and the order stays
    // open to changes.
    lote(1, "DATA_LIBERACAO_FAT");
    acerto(1, 1, 1); // cancelled settlement: not billed
    lote(2);
    acerto(2, 2, 0); // settled, not released
    lote(3, "DATA_LIBERACAO_FAT");
    acerto(3, 3, 0); // billed
    editaBase();
    campo("Observação", db::Value("um lote faturado"));
    EXPECT_NO_THROW(grava());
    EXPECT_TRUE(driver.Messages().empty());
}

// With a receipt and no settlement, the new property reaches the receipts and invoices once the
// question is answered Yes; with a settlement nothing is asked or changed.
TEST_F(Regras, ANewPropertyReachesReceiptsAndInvoicesOnlyWithoutSettlement)
{
    // The principal flag is 0, so the change of property leads to the question and not to the flat
    // refusal.
    recebimento(1, fazenda, 0);
    exec("INSERT INTO ZEPTA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, "
         "ID_PROPRIEDADE_RURAL,"
         " ID_ENTIDADE) VALUES (1, :o, :p, :e)",
         {{"o", db::Value(base)}, {"p", fazenda}, {"e", vendedor}});
    // Neither query filters by order, so the check relies on each table holding a single row.
    const auto propriedades = [&] {
        return std::pair {valor("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.RECEBIMENTO_GADO").asInteger(),
                          valor("SELECT ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.NOTA_FISCAL_PRODUTOR").asInteger()};
    };
    editaBase();
    campo("ID_PROPRIEDADE_RURAL", outraFazenda);
    // A part of the text is enough to match the question; the answer must be queued before grava
    // posts.
    driver.Answer(ui::mrYes, "Deseja continuar?");
    grava();
    EXPECT_EQ(propriedades(), std::pair(outraFazenda.asInteger(), outraFazenda.asInteger()));

    // The settlement is tied to the order alone, with no lot, so the order does not count as
    // billed and the save can pass.
    exec("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (1, :o, 0)",
         {{"o", db::Value(base)}});
    editaBase();
    campo("ID_PROPRIEDADE_RURAL", fazenda);
    driver.ClearRecord();
    grava();
    EXPECT_TRUE(driver.Messages().empty());
    // The order itself has gone back to the first property, while its receipt and invoice keep the
    // second one.
    EXPECT_EQ(propriedades(), std::pair(outraFazenda.asInteger(), outraFazenda.asInteger()));
}

TEST_F(Regras, DeletingAnOrderRemovesItsModificationsFirst)
{
    // Order 999 gets detail rows with the same modification id 1 as the deleted order. A clean-up
    // that filtered by modification id alone would take them too.
    for (double ordem : {base, 999.0})
        for (const char* t : {"MODIFICA_OC_ITEM", "MODIFICA_OC_PRAZO"})
            exec(std::string("INSERT INTO ZEPTA_PEC.") + t + " (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (1, :o)",
                 {{"o", db::Value(ordem)}});
    exec("INSERT INTO ZEPTA_PEC.MODIFICA_OC (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (1, :o)",
         {{"o", db::Value(base)}});
    exec("INSERT INTO ZEPTA_PEC.MODIFICA_OC (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (2, 999)");
    ASSERT_TRUE(m().Locate("Número Ordem Compra", db::Value(base)));
    // The deletion is held in the cache like an edit and reaches the database with ApplyUpdates.
    m().Delete();
    m().ApplyUpdates();
    m().CommitUpdates();
    for (const char* t : {"MODIFICA_OC_ITEM", "MODIFICA_OC_PRAZO", "MODIFICA_OC", "ORDEM_COMPRA_GADO"})
        EXPECT_EQ(valor(std::string("SELECT COUNT(1) FROM ZEPTA_PEC.") + t + " WHERE ID_ORDEM_COMPRA_GADO = :o",
                        {{"o", db::Value(base)}})
                      .asInteger(),
                  0)
            << t;
    // The neighbour's item row must survive, which shows that the clean-up is limited to the
    // deleted order.
    EXPECT_EQ(valor("SELECT COUNT(1) FROM ZEPTA_PEC.MODIFICA_OC_ITEM WHERE ID_ORDEM_COMPRA_GADO = 999").asInteger(), 1);
}

// The guard of the detail's editing buttons reads the stored situation.
TEST_F(Regras, TheSituationGuardBySituationAndReceipt)
{
    // modificacao goes to the order's ID_MODIFICA_OC, cota to the VALIDAR_COTA_OC parameter and
    // recebimento straight to the guard. A null mensagem means that editing is allowed.
    struct Caso {
        const char* situacao;
        int modificacao, cota;
        bool recebimento, esperado;
        const char* mensagem;
    };
    const char* aprovada = "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!";
    const char* recebida =
        "ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois já foi recebida!";
    // An approved order opens up through either a modification or the quota parameter at 1, but
    // that parameter does not open a cancelled one. A received order is refused only when the
    // receipt flag is passed and the parameter is 0.
    const Caso casos[] = {
        {"PE", 0, 0, true, true, nullptr},
        {"FE", 0, 0, true, true, nullptr},
        {"AP", 0, 0, false, false, aprovada},
        {"AP", 0, 1, false, true, nullptr},
        {"AP", 3, 0, false, true, nullptr},
        {"CA", 0, 1, false, false, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!"},
        {"AC", 0, 0, false, false, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!"},
        {"RE", 0, 0, false, true, nullptr},
        {"RE", 0, 0, true, false, recebida},
        {"RE", 0, 1, true, true, nullptr},
    };
    // Puts the screen on the order whose stored situation each case rewrites; the row itself is
    // not read again in the loop.
    ASSERT_TRUE(m().Locate("Número Ordem Compra", db::Value(base)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + " " + std::to_string(c.modificacao) + std::to_string(c.cota) +
                     std::to_string(c.recebimento));
        exec(
            "UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s, ID_MODIFICA_OC = :m WHERE ID_ORDEM_COMPRA_GADO = :o",
            {{"s", db::Value(c.situacao)}, {"m", db::Value(c.modificacao)}, {"o", db::Value(base)}});
        parametroCompra("VALIDAR_COTA_OC", c.cota);
        // An empty result means no refusal. The local name hides the fixture's helper recusa
        // inside the loop.
        const auto recusa = tela->Servico().RecusaSituacao(c.recebimento);
        EXPECT_EQ(!recusa, c.esperado);
        // When editing is allowed both sides become empty text, so one comparison covers both
        // outcomes.
        EXPECT_EQ(recusa ? recusa->Mensagem : std::string(), c.mensagem ? c.mensagem : "");
    }
}

} // namespace
