#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/sys/Errors.h"
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Editing : ::testing::Test {
    MemoryDataSet ds;
    std::vector<std::string> log;
    void SetUp() override
    {
        ds.AddFieldDef("CODIGO", FieldType::Integer);
        ds.AddFieldDef("NOME", FieldType::String, 30);
        ds.CreateDataSet();
        ds.AppendRecord({Value(1), Value("um")});
        ds.AppendRecord({Value(2), Value("dois")});
        ds.First();
        auto rec = [this](const char* n) { return [this, n](DataSet&) { log.push_back(n); }; };
        ds.BeforeInsert = rec("BeforeInsert");
        ds.AfterInsert = rec("AfterInsert");
        ds.BeforeEdit = rec("BeforeEdit");
        ds.AfterEdit = rec("AfterEdit");
        ds.BeforePost = rec("BeforePost");
        ds.AfterPost = rec("AfterPost");
        ds.BeforeCancel = rec("BeforeCancel");
        ds.AfterCancel = rec("AfterCancel");
        ds.BeforeDelete = rec("BeforeDelete");
        ds.AfterDelete = rec("AfterDelete");
        ds.BeforeScroll = rec("BeforeScroll");
        ds.AfterScroll = rec("AfterScroll");
        ds.OnNewRecord = [this](DataSet& d) {
            log.push_back("OnNewRecord");
            d.FieldByName("NOME").SetAsString("novo");
        };
    }
    using Log = std::vector<std::string>;
};

} // namespace

TEST_F(Editing, StatesAndTheOrderOfEvents)
{
    ds.Edit();
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    ds.Edit(); // nothing when already editing
    ds.FieldByName("NOME").SetAsString("UM");
    EXPECT_TRUE(ds.Modified());
    ds.Post();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(log, (Log {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));

    log.clear();
    ds.Append();
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "novo");
    EXPECT_FALSE(ds.Modified()); // defaults of a new row are no change
    ds.FieldByName("CODIGO").SetAsInteger(3);
    ds.Post();
    EXPECT_EQ(
        log,
        (Log {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}));
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.RecNo(), 3);

    log.clear();
    ds.First();
    ds.Insert(); // before the current row
    ds.FieldByName("CODIGO").SetAsInteger(0);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FieldByName("CODIGO").AsInteger(), 1);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(log,
              (Log {"BeforeScroll", "AfterScroll", "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                    "AfterScroll", "BeforeCancel", "AfterCancel", "BeforeDelete", "BeforeScroll", "AfterDelete",
                    "AfterScroll"}));
}

TEST_F(Editing, SilentAbortRefusesTheStepAndKeepsTheState)
{
    auto abort = [](DataSet&) { platform::sys::Abort(); };
    struct Case {
        const char* name;
        DataSet::Event DataSet::*event;
        std::function<void(DataSet&)> prepare, step;
        DataSetState state;
    };
    const Case cases[] = {
        {"BeforeEdit", &DataSet::BeforeEdit, [](DataSet&) {}, [](DataSet& d) { d.Edit(); }, DataSetState::Browse},
        {"BeforeInsert", &DataSet::BeforeInsert, [](DataSet&) {}, [](DataSet& d) { d.Insert(); }, DataSetState::Browse},
        {"BeforePost", &DataSet::BeforePost,
         [](DataSet& d) {
             d.Edit();
             d.FieldByName("NOME").SetAsString("x");
         },
         [](DataSet& d) { d.Post(); }, DataSetState::Edit},
        {"BeforeDelete", &DataSet::BeforeDelete, [](DataSet&) {}, [](DataSet& d) { d.Delete(); }, DataSetState::Browse},
        {"BeforeCancel", &DataSet::BeforeCancel, [](DataSet& d) { d.Edit(); }, [](DataSet& d) { d.Cancel(); },
         DataSetState::Edit},
    };
    for (const auto& c : cases) {
        ds.Cancel();
        ds.First();
        (ds.*c.event) = nullptr;
        c.prepare(ds);
        (ds.*c.event) = abort;
        EXPECT_THROW(c.step(ds), platform::sys::SilentAbort) << c.name;
        EXPECT_EQ(ds.State(), c.state) << c.name;
        EXPECT_EQ(ds.RecordCount(), 2) << c.name;
        (ds.*c.event) = nullptr;
    }
    // after an aborted post the row is still being edited with its new value; Edit changes nothing
    ds.Cancel();
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("changed");
    ds.BeforePost = abort;
    EXPECT_THROW(ds.Post(), platform::sys::SilentAbort);
    ds.Edit();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "changed");
    // a handler that cancels and then aborts puts the row back to its stored values
    ds.BeforePost = [](DataSet& d) {
        d.Cancel();
        platform::sys::Abort();
    };
    EXPECT_THROW(ds.Post(), platform::sys::SilentAbort);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "um");
}

TEST_F(Editing, RequiredFieldsAndEditOnAnEmptyDataset)
{
    MemoryDataSet m;
    m.AddFieldDef("A", FieldType::String, 5, true);
    m.Open();
    EXPECT_TRUE(m.IsEmpty());
    m.Edit(); // an empty dataset inserts
    EXPECT_EQ(m.State(), DataSetState::Insert);
    EXPECT_THROW(m.Post(), DataSetError);
    m.FieldByName("A").SetAsString("x");
    m.Post();
    EXPECT_EQ(m.RecordCount(), 1);
    m.Close();
    m.Open();
    EXPECT_TRUE(m.IsEmpty()); // close and reopen empties it
    EXPECT_THROW(m.Delete(), DataSetError);
}

TEST_F(Editing, DataSourceHearsDataStateAndFieldChanges)
{
    struct Link : DataLink {
        std::vector<std::string>& log;
        explicit Link(std::vector<std::string>& l)
            : log(l)
        {
        }
        void DataChanged(Field* f) override { log.push_back(f ? "field " + f->FieldName() : "data"); }
        void StateChanged() override { log.push_back("state"); }
        void UpdateData() override { log.push_back("update"); }
    };
    DataSource src(&ds);
    std::vector<std::string> seen;
    Link link(seen);
    link.SetDataSource(&src);
    int changes = 0;
    src.OnDataChange = [&](DataSource&, Field*) { ++changes; };
    log.clear();
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("x");
    ds.Post();
    EXPECT_EQ(seen, (std::vector<std::string> {"state", "data", "field NOME", "update", "state", "data"}));
    EXPECT_EQ(changes, 3);

    seen.clear();
    ds.DisableControls();
    ds.Next();
    ds.Prior();
    EXPECT_TRUE(seen.empty());
    ds.EnableControls();
    EXPECT_EQ(seen, (std::vector<std::string> {"data"}));
    EXPECT_EQ(link.GetDataSet(), &ds);
}
