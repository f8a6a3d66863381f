#include "FakeSession.h"
#include "platform/db/dataset/Query.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::db;

TEST(DatabaseComponent, AliasFoundWithoutRegardToCaseAndParameterList)
{
    zepta::test::FakeDb f;
    EXPECT_EQ(DatabaseComponent::FindDatabase("data_base"), &f.db);
    EXPECT_EQ(DatabaseComponent::FindDatabase("Data_base"), &f.db);
    EXPECT_EQ(DatabaseComponent::FindDatabase("other"), nullptr);

    f.db.Params().SetText("LANGUAGE=2\nDEFAULT COMPANY=5\nSERVER NAME=/srv/db\n");
    EXPECT_EQ(f.db.Params().Values("default company"), "5");
    EXPECT_EQ(f.db.Params().Names(2), "SERVER NAME");
    f.db.Params().SetValues("LANGUAGE", "3");
    EXPECT_EQ(f.db.Params()[0], "LANGUAGE=3");
    EXPECT_EQ(f.db.Params().Values("PASSWORD"), "");

    f.state.results["SELECT 1 X FROM DUAL"] = {{"X"}, {zepta::test::numCol()}, {{Value(1)}}};
    Query q;
    q.SetDatabaseName("DATA_BASE");
    q.SQL().SetText("SELECT 1 X FROM DUAL");
    q.Open();
    EXPECT_EQ(q.GetDatabase(), &f.db);
    EXPECT_EQ(f.db.DataSetCount(), 1);
    f.db.Close(); // closes every dataset that uses it
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(f.db.Connected());
    EXPECT_THROW(q.Open(), DatabaseError); // connects by itself: no database at /srv/db

    Query lost;
    lost.SetDatabaseName("NoSuchDb");
    lost.SQL().SetText("SELECT 1 X FROM DUAL");
    EXPECT_THROW(lost.Open(), DataSetError);
    EXPECT_FALSE(lost.Active());
}

TEST(DatabaseComponent, AttachingRunsNoAfterConnectAndTransactionsReachTheSession)
{
    zepta::test::FakeState st;
    DatabaseComponent db("Data_Base");
    int connects = 0;
    db.AfterConnect = [&](DatabaseComponent&) { ++connects; };
    db.SetSession(std::make_unique<zepta::test::FakeSession>(st));
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(db.InTransaction());
    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    EXPECT_THROW(db.StartTransaction(), DataSetError);
    db.Commit();
    EXPECT_FALSE(db.InTransaction());
    db.StartTransaction();
    db.Rollback();
    EXPECT_EQ(st.commits, 1);
    EXPECT_EQ(st.rollbacks, 1);
    db.Close();
    EXPECT_FALSE(db.Connected());
    EXPECT_THROW(db.StartTransaction(), DataSetError);
}

TEST(DatabaseComponent, AnOpenThatFailsLeavesTheQueryClosed)
{
    zepta::test::FakeDb f;
    f.state.onExecute = [](const zepta::test::Executed&) { throw DatabaseError(942, "table or view does not exist"); };
    f.state.results["SELECT * FROM NADA"] = {{"A"}, {}, {}};
    Query q(&f.db);
    q.SQL().SetText("SELECT * FROM NADA");
    EXPECT_THROW(q.Open(), DatabaseError);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.FieldCount(), 0);
}

TEST(OwnTransaction, BeginsUnlessOneIsOpenAndEndsOnlyItsOwn)
{
    zepta::test::FakeState st;
    DatabaseComponent db("Data_Base");
    db.SetSession(std::make_unique<zepta::test::FakeSession>(st));
    {
        OwnTransaction t(db);
        EXPECT_TRUE(t.began());
        EXPECT_TRUE(db.InTransaction());
        t.commit();
        EXPECT_FALSE(db.InTransaction());
    }
    EXPECT_EQ(st.commits, 1);
    EXPECT_EQ(st.rollbacks, 0) << "nothing left to roll back after the commit";
    {
        OwnTransaction t(db);
    }
    EXPECT_EQ(st.rollbacks, 1) << "left uncommitted";
    EXPECT_THROW(
        {
            OwnTransaction t(db);
            throw std::runtime_error("save failed");
        },
        std::runtime_error);
    EXPECT_EQ(st.rollbacks, 2) << "an exception rolls back";
    EXPECT_FALSE(db.InTransaction());

    // Inside the caller's transaction: neither its commit nor its scope exit ends the outer one.
    db.StartTransaction();
    {
        OwnTransaction t(db);
        EXPECT_FALSE(t.began());
        t.commit();
        EXPECT_TRUE(db.InTransaction());
    }
    EXPECT_THROW(
        {
            OwnTransaction t(db);
            throw std::runtime_error("nested save failed");
        },
        std::runtime_error);
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(st.commits, 1);
    EXPECT_EQ(st.rollbacks, 2);
    db.Rollback();

    // Nested own transactions: the outer one commits once, for both.
    {
        OwnTransaction outer(db);
        {
            OwnTransaction inner(db);
            inner.commit();
        }
        EXPECT_TRUE(db.InTransaction());
        outer.commit();
    }
    EXPECT_EQ(st.commits, 2);
    EXPECT_EQ(st.rollbacks, 3);
}

// What waits for a commit runs at once outside a transaction, at the commit inside one, never
// after a rollback, and once a statement's own COMMIT has ended the transaction.
TEST(DatabaseComponent, AfterCommitWaitsForTheOpenTransaction)
{
    zepta::test::FakeState st;
    DatabaseComponent db("Data_Base");
    db.SetSession(std::make_unique<zepta::test::FakeSession>(st));
    int ran = 0;
    db.AfterCommit([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    db.StartTransaction();
    db.AfterCommit([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    db.Commit();
    EXPECT_EQ(ran, 2);

    db.StartTransaction();
    db.AfterCommit([&] { ++ran; });
    db.Rollback();
    db.StartTransaction();
    db.Commit();
    EXPECT_EQ(ran, 2) << "a rollback forgets it";

    db.StartTransaction();
    db.AfterCommit([&] { ++ran; });
    st.inTransaction = false; // a block's own COMMIT
    db.AfterCommit([&] { ran += 10; });
    EXPECT_EQ(ran, 13);

    // One that fails leaves the others to run; its error comes once they have.
    db.StartTransaction();
    db.AfterCommit([] { throw std::runtime_error("primeiro"); });
    db.AfterCommit([&] { ran += 100; });
    try {
        db.Commit();
        ADD_FAILURE() << "the failure is reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "primeiro");
    }
    EXPECT_EQ(ran, 113);
    EXPECT_FALSE(db.InTransaction());
}
