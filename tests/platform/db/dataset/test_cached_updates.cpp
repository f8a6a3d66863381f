/*
 * Checks which statements a Query with an UpdateSQL object sends, and with which binds, when edits
 * are held in memory until ApplyUpdates. The fixture opens a three-row result on a FakeDb, the
 * tests edit it, and the session's log shows what reached the database. ApplyUpdates writes the
 * changes but leaves them pending; CommitUpdates then accepts them as saved, while CancelUpdates
 * drops them. The last tests cover posting without cached updates and a select that returns no
 * rows.
 */
#include "FakeSession.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
#include "platform/sys/Errors.h"
#include <gtest/gtest.h>

using namespace platform::db;
using namespace zepta::test;

namespace {

const char* kSelect = "SELECT I.*, 0 AS TOTAL FROM ITEM I";
// The quoted parameter has spaces in its name, so it is bound under a generated name, which the
// first test finds by its prefix.
const char* kModify = "UPDATE ITEM SET DESCRICAO = :DESCRICAO WHERE ID = :OLD_ID AND N = :\"OLD_Número Ordem Compra\"";
// The lower-case :descricao must still find the field DESCRICAO; the fake cursor upper-cases bind
// names, so the tests look it up in capitals.
const char* kInsert = "INSERT INTO ITEM (ID, DESCRICAO) VALUES (:ID, :descricao)";
const char* kDelete = "DELETE FROM ITEM WHERE ID = :OLD_ID";

struct Cached : ::testing::Test {
    FakeDb f;
    Query q {&f.db};
    UpdateSQL upd;
    void SetUp() override
    {
        // Set before Open, since the cursor looks for its result when it is prepared. The key must
        // be the select's exact text, without blanks around it.
        f.state.results[kSelect] = {{"ID", "Número Ordem Compra", "DESCRICAO", "TOTAL"},
                                    {intCol(), intCol(), textCol(40), numCol()},
                                    {{Value(1), Value(100), Value("boi"), Value(0)},
                                     {Value(2), Value(100), Value("vaca"), Value(0)},
                                     {Value(3), Value(100), Value("novilha"), Value(0)}}};
        q.SQL().SetText(kSelect);
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        upd.ModifySQL().SetText(kModify);
        upd.InsertSQL().SetText(kInsert);
        upd.DeleteSQL().SetText(kDelete);
        q.Open();
        // Opening the query records its select; clearing here leaves only what the test itself
        // causes.
        f.state.log.clear();
    }
    // the statements run, without the query's own select
    std::vector<std::string> ran() const
    {
        std::vector<std::string> out;
        // UPDATE, INSERT and DELETE are six letters each, so the first six characters name the
        // statement.
        for (const auto& e : f.state.log)
            out.push_back(e.sql.substr(0, 6));
        return out;
    }
    // Leaves one change of each kind: row 1 modified, row 4 inserted, row 2 deleted. The count
    // stays at three, as 3 + 1 - 1 = 3.
    void change()
    {
        q.Edit();
        q.FieldByName("descricao").SetAsString("BOI GORDO");
        q.FieldByName("TOTAL").SetAsFloat(99); // not a column of the table
        q.Post();
        q.Append();
        q.FieldByName("ID").SetAsInteger(4);
        q.FieldByName("DESCRICAO").SetAsString("bezerro");
        q.Post();
        q.First();
        q.Next();
        q.Delete();
    }
};

} // namespace

TEST_F(Cached, ApplyRunsTheChangesInOrderWithNewAndOldValues)
{
    change();
    EXPECT_TRUE(f.state.log.empty()); // nothing written before apply
    EXPECT_TRUE(q.UpdatesPending());
    q.ApplyUpdates();
    // Row order would put the deleted row 2 before the new row 4; the changes are expected in the
    // order change() made them.
    ASSERT_EQ(ran(), (std::vector<std::string> {"UPDATE", "INSERT", "DELETE"}));
    auto& upd1 = f.state.log[0].binds;
    EXPECT_EQ(upd1.at("DESCRICAO").asText(), "BOI GORDO");
    EXPECT_EQ(upd1.at("OLD_ID").asNumber(), 1);
    // Two more than the three parameters kModify names, and TOTAL is not among them although it
    // was edited.
    ASSERT_EQ(upd1.size(), 5u);
    bool quoted = false, guarded = false;
    // Only the prefixes of the generated names are relied on, not what follows them.
    for (auto& [name, v] : upd1) {
        if (name.rfind("ZQP", 0) == 0)
            quoted = v.asNumber() == 100;
        if (name.rfind("ZQOLD", 0) == 0)
            guarded = v.asText() == "boi";
    }
    EXPECT_TRUE(quoted) << "the old value of \"Número Ordem Compra\"";
    EXPECT_TRUE(guarded) << "the changed column is written only where it still holds what was read";
    EXPECT_EQ(f.state.log[1].binds.at("ID").asNumber(), 4);
    EXPECT_EQ(f.state.log[1].binds.at("DESCRICAO").asText(), "bezerro");
    EXPECT_EQ(f.state.log[2].binds.at("OLD_ID").asNumber(), 2);
}

TEST_F(Cached, ApplyAgainAfterARollbackThenCommitUpdates)
{
    change();
    f.db.StartTransaction();
    q.ApplyUpdates();
    f.db.Rollback();
    // The rollback undoes the database's side only; the changes stay in the query, ready for
    // another apply.
    EXPECT_TRUE(q.UpdatesPending());
    f.state.log.clear();
    f.db.StartTransaction();
    q.ApplyUpdates(); // the same changes run again
    EXPECT_EQ(ran(), (std::vector<std::string> {"UPDATE", "INSERT", "DELETE"}));
    f.db.Commit();
    // Called after the database commit, because from here on the changes are no longer pending and
    // could not be applied again.
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    q.First();
    EXPECT_EQ(q.FieldByName("DESCRICAO").OldValue().asText(), "BOI GORDO"); // the saved value
    // TOTAL was never written, yet the edited value stays in the row in memory.
    EXPECT_EQ(q.FieldByName("TOTAL").AsFloat(), 99);
    EXPECT_EQ(q.RecordCount(), 3);
    f.state.log.clear();
    q.ApplyUpdates();
    EXPECT_TRUE(f.state.log.empty());
}

// Inside one transaction a change is written once: a second apply writes nothing, a row changed
// since is written from what the first apply wrote, and a rollback leaves every change to be
// written whole again.
TEST_F(Cached, ApplyWritesEachChangeOnceInOneTransaction)
{
    change();
    f.db.StartTransaction();
    q.ApplyUpdates();
    f.state.log.clear();
    q.ApplyUpdates();
    EXPECT_TRUE(f.state.log.empty());
    // Row 4 was inserted by the first apply in this same transaction, so editing it now must give
    // an UPDATE with OLD_ID 4, not a second INSERT.
    ASSERT_TRUE(q.Locate("ID", Value(4)));
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("bezerra");
    q.Post();
    q.ApplyUpdates();
    ASSERT_EQ(ran(), (std::vector<std::string> {"UPDATE"}));
    EXPECT_EQ(f.state.log[0].binds.at("OLD_ID").asNumber(), 4);
    EXPECT_EQ(f.state.log[0].binds.at("DESCRICAO").asText(), "bezerra");
    f.db.Rollback();
    EXPECT_TRUE(q.UpdatesPending());
    f.state.log.clear();
    f.db.StartTransaction();
    q.ApplyUpdates();
    ASSERT_EQ(ran(), (std::vector<std::string> {"UPDATE", "INSERT", "DELETE"}));
    // With the first insert rolled back, row 4 is new again: a single INSERT carries its latest
    // text and no separate UPDATE follows.
    EXPECT_EQ(f.state.log[1].binds.at("DESCRICAO").asText(), "bezerra");
    f.db.Commit();
}

TEST_F(Cached, OldValuesStatusAndCancelUpdates)
{
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("x");
    EXPECT_EQ(q.FieldByName("DESCRICAO").OldValue().asText(), "boi");
    q.Post();
    EXPECT_EQ(q.GetUpdateStatus(), UpdateStatus::Modified);
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("y");
    q.Post();
    EXPECT_EQ(q.FieldByName("DESCRICAO").OldValue().asText(), "boi"); // as read, until committed
    q.Append();
    // An appended row was never read from the database, so it has no old value.
    EXPECT_TRUE(q.FieldByName("ID").OldValue().isNull());
    q.FieldByName("ID").SetAsInteger(9);
    q.Post();
    EXPECT_EQ(q.GetUpdateStatus(), UpdateStatus::Inserted);
    q.First();
    q.Next();
    q.Delete();
    // One row added and one deleted give three, the same count as after the cancel; that is why
    // the descriptions are compared at the end.
    EXPECT_EQ(q.RecordCount(), 3);
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.RecordCount(), 3);
    q.First();
    std::vector<std::string> rows;
    for (; !q.Eof(); q.Next())
        rows.push_back(q.FieldByName("DESCRICAO").AsString());
    EXPECT_EQ(rows, (std::vector<std::string> {"boi", "vaca", "novilha"}));
}

TEST_F(Cached, CommentOnlyStatementsAndMissingOnes)
{
    // A statement holding only a comment counts as defined but sends nothing, so the apply neither
    // fails nor logs.
    upd.ModifySQL().SetText("/* inserido para permitir alterar */");
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("x");
    q.Post();
    q.ApplyUpdates();
    EXPECT_TRUE(f.state.log.empty());
    q.CommitUpdates();

    upd.ModifySQL().Clear(); // other statements remain: a defined failure
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("y");
    q.Post();
    EXPECT_THROW(q.ApplyUpdates(), DataSetError);
    // Drops the change that could not be applied, so that the next case starts with nothing
    // pending.
    q.CancelUpdates();

    upd.InsertSQL().Clear(); // no statement at all: memory only
    upd.DeleteSQL().Clear();
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("z");
    q.Post();
    q.Delete();
    q.ApplyUpdates();
    EXPECT_TRUE(f.state.log.empty());
}

TEST_F(Cached, ErrorsOnUpdateErrorAndOnUpdateRecord)
{
    // Only updates fail. The fake calls this before logging, so the failed UPDATE does not show up
    // in ran().
    f.state.onExecute = [](const Executed& e) {
        if (e.sql.rfind("UPDATE", 0) == 0)
            throw DatabaseError(1, "unique constraint violated");
    };
    change();
    EXPECT_THROW(q.ApplyUpdates(), DatabaseError);
    EXPECT_TRUE(q.UpdatesPending());

    std::vector<UpdateKind> seen;
    q.OnUpdateError = [&](DataSet&, const std::exception& e, UpdateKind k, UpdateAction& a) {
        seen.push_back(k);
        EXPECT_NE(std::string(e.what()).find("unique constraint"), std::string::npos);
        // Skip passes over the failed change and goes on, so the INSERT and DELETE still run.
        a = UpdateAction::Skip;
    };
    f.state.log.clear();
    q.ApplyUpdates();
    EXPECT_EQ(seen, (std::vector<UpdateKind> {UpdateKind::Modify}));
    EXPECT_EQ(ran(), (std::vector<std::string> {"INSERT", "DELETE"}));

    q.OnUpdateError = [](DataSet&, const std::exception&, UpdateKind, UpdateAction& a) { a = UpdateAction::Abort; };
    // Abort ends the apply with SilentAbort in place of the database's own error.
    EXPECT_THROW(q.ApplyUpdates(), platform::sys::SilentAbort);

    std::vector<std::string> handled;
    q.OnUpdateRecord = [&](DataSet& ds, UpdateKind, UpdateAction& a) {
        handled.push_back(ds.FieldByName("ID").AsString() + "/" + ds.FieldByName("ID").OldValue().asText());
        // Applied tells the query that the handler did the work. No statement is sent, so the hook
        // that still fails updates is not reached.
        a = UpdateAction::Applied;
    };
    q.ApplyUpdates();
    // All three changes come again, though two of them ran under Skip, as no CommitUpdates came
    // between. Row 4 has no old value, hence "4/", and the deleted row 2 can still be read.
    EXPECT_EQ(handled, (std::vector<std::string> {"1/1", "4/", "2/2"}));
}

TEST_F(Cached, WithoutCachedUpdatesAPostWritesAtOnce)
{
    q.Close();
    q.SetCachedUpdates(false);
    q.Open();
    // Reopening recorded the select once more.
    f.state.log.clear();
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("já");
    q.Post();
    ASSERT_EQ(ran(), (std::vector<std::string> {"UPDATE"}));
    // The post has already saved the row, so the old value is the new text without any
    // CommitUpdates.
    EXPECT_EQ(q.FieldByName("DESCRICAO").OldValue().asText(), "já");
    f.state.onExecute = [](const Executed&) { throw DatabaseError(1400, "cannot insert NULL"); };
    q.Edit();
    q.FieldByName("DESCRICAO").SetAsString("falha");
    EXPECT_THROW(q.Post(), DatabaseError);
    EXPECT_EQ(q.State(), DataSetState::Edit); // the row stays in edit to be corrected
    q.Cancel();
    q.SetUpdateObject(nullptr);
    EXPECT_THROW(q.Edit(), DataSetError); // neither cached nor an update object
}

TEST(CachedEmpty, SelectOfLiteralsWithAFalseConditionGivesAnEditableEmptyDataset)
{
    FakeDb f;
    const char* sql = "SELECT '  ' SEL, '                              ' CAMPO FROM DUAL WHERE 1 = 0";
    // Columns but no rows: the result is still a query with typed fields, and the size 30 checked
    // below comes from textCol(30).
    f.state.results[sql] = {{"SEL", "CAMPO"}, {textCol(2), textCol(30)}, {}};
    Query q(&f.db);
    UpdateSQL upd;
    upd.InsertSQL().SetText("/* inserido para permitir inserir */");
    upd.ModifySQL().SetText("/* inserido para permitir alterar */");
    q.SQL().SetText(sql);
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName("CAMPO").Size(), 30);
    q.Append();
    q.FieldByName("CAMPO").SetAsString("NOME");
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(q.RecordCount(), 1);
    // The comment-only insert stored nothing, so the appended row lived in memory alone and is
    // gone after reopening.
    q.Close();
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
}
