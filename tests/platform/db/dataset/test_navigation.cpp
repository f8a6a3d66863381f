/*
 * Checks how a dataset moves through its rows, searches, filters and marks them, and how queries
 * refresh and follow a master. Most tests share four in-memory rows whose ID equals their starting
 * position, so an expected ID also tells where the cursor should be. The last two tests use a fake
 * database instead, changing its prepared results or reading its log of bound parameters to see
 * what a query asked for.
 */
#include "FakeSession.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Nav : ::testing::Test {
    MemoryDataSet ds;
    void SetUp() override
    {
        ds.AddFieldDef("ID", FieldType::Float);
        ds.AddFieldDef("Cidade", FieldType::String, 30);
        ds.AddFieldDef("UF", FieldType::String, 2);
        ds.CreateDataSet();
        ds.AppendRecord({Value(1.0), Value("São Paulo"), Value("SP")});
        ds.AppendRecord({Value(2.0), Value("Campinas"), Value("SP")});
        ds.AppendRecord({Value(3.0), Value("Cuiabá"), Value("MT")});
        ds.AppendRecord({Value(4.0), Value("Campo Grande"), Value("MS")});
    }
    // Collects the IDs the cursor can reach under the current filter. It starts from First, so the
    // earlier position doesn't matter, and it leaves the cursor at Eof.
    std::vector<int> walk()
    {
        std::vector<int> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids.push_back(static_cast<int>(ds.FieldByName("ID").AsInteger()));
        return ids;
    }
};

} // namespace

TEST_F(Nav, FirstNextPriorLastMoveBy)
{
    EXPECT_EQ(walk(), (std::vector<int> {1, 2, 3, 4}));
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    // Prior on the first row stays there and keeps Bof set.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.MoveBy(2), 2);
    EXPECT_EQ(ds.RecNo(), 3);
    // MoveBy returns the rows really moved: from row 3 only one of the five steps is possible, and
    // falling short sets Eof.
    EXPECT_EQ(ds.MoveBy(5), 1);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 4);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Eof());
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(ds.RecordCount(), 4);

    // With no rows Bof and Eof hold together and RecNo is 0; Next must leave it so.
    MemoryDataSet empty;
    empty.AddFieldDef("A", FieldType::String, 1);
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    empty.Next();
    EXPECT_TRUE(empty.Eof());
}

TEST_F(Nav, LocateAndLookup)
{
    // found is the ID of the row expected, or 0 when nothing should match.
    struct Case {
        const char* keys;
        std::vector<Value> values;
        LocateOptions opt;
        int found;
    };
    // "Camp" fits both Campinas and Campo Grande, and the first in row order wins. With several
    // keys one row must match them all: "MT" and "Campinas" both exist, but in different rows.
    const std::vector<Case> cases = {
        {"ID", {Value(3.0)}, 0, 3},
        {"ID", {Value("3")}, 0, 3}, // a key as text against a number field
        {"Cidade", {Value("cuiabá")}, 0, 0},
        {"Cidade", {Value("CUIABÁ")}, loCaseInsensitive, 3},
        {"Cidade", {Value("Camp")}, loPartialKey, 2},
        {"cidade", {Value("campo")}, loPartialKey | loCaseInsensitive, 4},
        {"UF;Cidade", {Value("SP"), Value("Campinas")}, 0, 2},
        {"UF;Cidade", {Value("MT"), Value("Campinas")}, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting again at row 1 gives a failed search a known place to stay: ID 1.
        ds.First();
        bool ok = ds.Locate(c.keys, c.values, c.opt);
        EXPECT_EQ(ok, c.found != 0) << c.keys;
        EXPECT_EQ(ds.FieldByName("ID").AsInteger(), c.found ? c.found : 1) << c.keys; // not found: stays
    }
    ds.First();
    EXPECT_EQ(ds.Lookup("UF", Value("MS"), "Cidade").asText(), "Campo Grande");
    EXPECT_TRUE(ds.Lookup("UF", Value("RJ"), "Cidade").isNull());
    EXPECT_EQ(ds.RecNo(), 1); // lookup does not move
}

TEST_F(Nav, BookmarksAndFilters)
{
    ds.SetRecNo(3);
    Bookmark b = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    EXPECT_TRUE(ds.BookmarkValid(b));
    // A bookmark belongs to its row, not to its position: once row 3 is gone, the bookmark is
    // invalid even though another row now stands third.
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), DataSetError);

    // The trailing * matches any ending, so Campo Grande passes. Row 3 was deleted above, which
    // leaves 1, 2 and 4.
    ds.SetFilter("UF = 'SP' OR Cidade = 'Campo*'");
    ds.SetFiltered(true);
    EXPECT_EQ(walk(), (std::vector<int> {1, 2, 4}));
    EXPECT_EQ(ds.RecordCount(), 3);
    // Changing the text while the filter is on takes effect at once. Row 4 passes the ID test but
    // is dropped for its "MS".
    ds.SetFilter("ID >= 2 AND NOT (UF = 'MS')");
    EXPECT_EQ(walk(), (std::vector<int> {2}));
    ds.SetFilter("");
    ds.OnFilterRecord = [](DataSet& d, bool& accept) { accept = d.FieldByName("ID").AsInteger() % 2 == 0; };
    EXPECT_EQ(walk(), (std::vector<int> {2, 4}));
    ds.SetFiltered(false);
    EXPECT_EQ(walk(), (std::vector<int> {1, 2, 4}));
    // With filtering off the broken text is accepted; the error comes when the filter is switched
    // on.
    ds.SetFilter("UF = ");
    EXPECT_THROW(ds.SetFiltered(true), DataSetError);
}

// Number literals of a filter: written with a point, an exponent allowed; anything else is a bad
// filter (DataSetError), whether or not the row's value is empty, never a library exception.
TEST_F(Nav, FilterNumbersAndBadLiterals)
{
    // Adds a fifth row with a null ID, which must match none of the accepted number filters; it is
    // why "ID < -1.5E+1" still finds nothing.
    ds.Append();
    ds.FieldByName("ID").Clear();
    ds.FieldByName("UF").SetAsString("y");
    ds.Post();
    // ".5e1" reads as 5 and "3." as 3, so only ID 4 is left. Numbers too large or too small for a
    // double, such as 1e999 and 1e-999999, are refused rather than turned into infinity or zero.
    const struct {
        const char* filter;
        bool refused;
        std::vector<int> ids;
    } casos[] = {
        {"ID >= 2.5", false, {3, 4}},
        {"ID = 3e0", false, {3}},
        {"ID < -1.5E+1", false, {}},
        {"ID <= .5e1 AND ID > 3.", false, {4}},
        {"ID = 99999999999999999999999", false, {}},
        {"A = ..5 OR B <> 'y'", true, {}},
        {"ID = ..5 OR UF <> 'y'", true, {}},
        {"ID = -", true, {}},
        {"ID = 1e999", true, {}},
        {"ID > 1e-999999", true, {}},
        {"ID = 1.2.3", true, {}},
        {"ID = 1e", true, {}},
        {"ID = -e5", true, {}},
        {"ID = 5 OR UF = -", true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filter);
        // Switched off first, so that a bad filter is refused by SetFiltered(true), where the
        // throw is expected, and not by SetFilter.
        ds.SetFiltered(false);
        ds.SetFilter(c.filter);
        if (c.refused) {
            EXPECT_THROW(ds.SetFiltered(true), DataSetError);
            continue;
        }
        ds.SetFiltered(true);
        EXPECT_EQ(walk(), c.ids);
    }
}

TEST_F(Nav, RowsReadWithoutMoving)
{
    int scrolls = 0;
    ds.AfterScroll = [&](DataSet&) { ++scrolls; };
    ds.SetRecNo(2);
    // SetRecNo itself fires the event, so the count starts again here; the reads below must add
    // nothing to it.
    scrolls = 0;
    ds.Edit();
    ds.FieldByName("UF").SetAsString("RJ");
    ASSERT_EQ(ds.rowCount(), 4);
    // Rows and columns count from 0 here, unlike RecNo: row 1 is the record that SetRecNo(2)
    // chose, and column 2 is UF. A row out of range gives null.
    EXPECT_EQ(ds.rowValue(1, 2).asText(), "RJ"); // the edit buffer of the row being edited
    EXPECT_EQ(ds.rowValue(3, 1).asText(), "Campo Grande");
    EXPECT_TRUE(ds.rowValue(9, 1).isNull());
    EXPECT_EQ(ds.currentRow(), 1);
    // Undoes the "RJ", so that row 1 is "SP" again for the filter check below.
    ds.Cancel();
    ds.OnFilterRecord = [](DataSet& d, bool& accept) { accept = d.FieldByName("UF").AsString() == "SP"; };
    ds.Filtered = true;
    EXPECT_TRUE(ds.rowAccepted(1));
    EXPECT_FALSE(ds.rowAccepted(2));
    ds.Filtered = false;
    ds.GotoBookmark(ds.rowBookmark(3));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 4);
    EXPECT_EQ(scrolls, 1); // only the move to the bookmark
    ds.Append();
    // The appended row is not stored yet, so it has no current row; insertRow gives its place,
    // just after rows 0 to 3.
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_EQ(ds.insertRow(), 4);
}

TEST_F(Nav, ScrollEventsFireOnEveryMove)
{
    int before = 0, after = 0;
    ds.BeforeScroll = [&](DataSet&) { ++before; };
    ds.AfterScroll = [&](DataSet&) { ++after; };
    walk();
    EXPECT_EQ(before, 5); // First and four Next, the last one at the end
    EXPECT_EQ(after, 5);
}

TEST(QueryRefresh, RereadsTheRowsKeepsThePositionAndRefusesWithPendingChanges)
{
    zepta::test::FakeDb f;
    const char* sql = "SELECT ID FROM LOTE";
    f.state.results[sql] = {{"ID"}, {zepta::test::intCol()}, {{Value(1)}, {Value(2)}, {Value(3)}}};
    Query q(&f.db);
    q.SQL().SetText(sql);
    // Needed for the last part: cached, the posted 21 stays pending, and that is what makes
    // Refresh throw.
    q.SetCachedUpdates(true);
    int refreshed = 0, closed = 0;
    q.AfterRefresh = [&](DataSet&) { ++refreshed; };
    q.Open();
    q.SetRecNo(2);
    // Changes the prepared data behind the open query; the 20 shows up only because Refresh reads
    // the rows again.
    f.state.results[sql].rows[1][0] = Value(20);
    q.Refresh();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 20);
    q.Edit();
    q.FieldByName("ID").SetAsInteger(21);
    q.Post();
    EXPECT_THROW(q.Refresh(), DataSetError);
    q.AfterClose = [&](DataSet&) { ++closed; };
    // Unlike Refresh, Close goes through with the change still pending.
    q.Close();
    EXPECT_EQ(closed, 1);
}

TEST(MasterDetail, DetailFollowsTheMastersRowByParameters)
{
    zepta::test::FakeDb f;
    f.state.results["SELECT ID FROM LOTE"] = {{"ID"}, {zepta::test::intCol()}, {{Value(1)}, {Value(2)}}};
    f.state.results["SELECT * FROM PRECO WHERE ID_LOTE = :id"] = {{"ID_LOTE"}, {zepta::test::intCol()}, {{Value(7)}}};
    Query master(&f.db), detail(&f.db);
    master.SQL().SetText("SELECT ID FROM LOTE");
    detail.SQL().SetText("SELECT * FROM PRECO WHERE ID_LOTE = :id");
    // The link through which detail gets its :id from the ID field of master's current row; the
    // log lists the parameter in upper case.
    DataSource src(&master);
    detail.SetDataSource(&src);
    // The master opens first so that detail has a row to take its parameter from: the last logged
    // statement binds 1.
    master.Open();
    detail.Open();
    ASSERT_EQ(f.state.log.back().binds.at("ID").asNumber(), 1);
    // Moving the master alone runs the detail again, now with 2, and leaves it open.
    master.Next();
    EXPECT_TRUE(detail.Active());
    EXPECT_EQ(f.state.log.back().binds.at("ID").asNumber(), 2);
    EXPECT_EQ(f.db.DataSetCount(), 2);
    f.db.CloseDataSets();
    EXPECT_FALSE(master.Active());
    EXPECT_FALSE(detail.Active());
}
