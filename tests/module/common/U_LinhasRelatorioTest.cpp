// A dataset as the rows of a page report: typed values, the walk, and the row kept after it.
#include "module/common/U_LinhasRelatorio.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
namespace rpt = platform::report;

TEST(LinhasDataSet, ReadsTypedValuesAndWalksTheRows)
{
    db::MemoryDataSet ds;
    ds.AddFieldDef("N", db::FieldType::Integer);
    ds.AddFieldDef("V", db::FieldType::Float);
    ds.AddFieldDef("D", db::FieldType::Date);
    ds.AddFieldDef("T", db::FieldType::String, 10);
    ds.AddFieldDef("B", db::FieldType::Blob);
    ds.CreateDataSet();
    ds.AppendRecord({db::Variant(std::int64_t(7)), db::Variant(2.5), db::Variant(45000.0), db::Variant("um"),
                     db::Variant(db::Blob {1, 2})});
    ds.AppendRecord({db::Variant(std::int64_t(8)), db::Variant(), db::Variant(), db::Variant(), db::Variant()});
    ds.AppendRecord(
        {db::Variant(std::int64_t(9)), db::Variant(1.0), db::Variant(), db::Variant("três"), db::Variant()});

    zepta::TLinhasDataSet linhas(ds);
    linhas.first();
    EXPECT_TRUE(linhas.value("N").isInteger());
    EXPECT_EQ(linhas.value("N").asNumber(), 7);
    EXPECT_DOUBLE_EQ(linhas.value("v").asNumber(), 2.5); // names without regard to case
    EXPECT_TRUE(linhas.value("D").isDate());
    EXPECT_EQ(linhas.value("T").asText(), "um");
    ASSERT_TRUE(linhas.value("B").isBlob());
    EXPECT_EQ(linhas.value("B").asBlob()->size(), 2u);
    EXPECT_FALSE(linhas.hasField("X"));
    EXPECT_THROW(linhas.value("X"), rpt::ReportError);
    linhas.next();
    EXPECT_TRUE(linhas.value("V").isNull());

    // A report over it, with the dataset on its second row: every row printed, the row kept.
    ds.First();
    ds.Next();
    rpt::Report r;
    r.source = &linhas;
    r.detail().height = 5;
    r.detail().addField("T", 0, 0, 30, 5);
    rpt::Document d;
    {
        zepta::TParadaDataSet parada(ds);
        d = rpt::layout(r, rpt::FixedMeasurer());
        EXPECT_TRUE(ds.ControlsDisabled());
    }
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(ds.RecNo(), 2);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(d.pages[0].hasText("um"));
    EXPECT_TRUE(d.pages[0].hasText("três"));
}

} // namespace
