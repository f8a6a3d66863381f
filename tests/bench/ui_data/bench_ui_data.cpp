#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/data/Data.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace platform::ui;
namespace db = platform::db;

namespace {

constexpr int kRows = 100000;

struct Fixture {
    db::MemoryDataSet rows;
    db::DataSource source {nullptr};
    std::unique_ptr<TcxGridDBTableView> view;
    TcxGridDBColumn* name = nullptr;
    TcxGridDBColumn* value = nullptr;

    Fixture()
    {
        rows.AddFieldDef("ID", db::FieldType::Integer);
        rows.AddFieldDef("NAME", db::FieldType::String, 30);
        rows.AddFieldDef("VALUE", db::FieldType::Float);
        rows.CreateDataSet();
        for (int i = 0; i < kRows; ++i)
            rows.AppendRecord({i, "Seller " + std::to_string((i * 7919) % kRows), (i % 1000) * 1.25});
        rows.First();
        source.SetDataSet(&rows);
        view = std::make_unique<TcxGridDBTableView>(nullptr);
        view->SetDataSource(&source);
        view->CreateColumn()->SetFieldName("ID");
        name = view->CreateColumn();
        name->SetFieldName("NAME");
        value = view->CreateColumn();
        value->SetFieldName("VALUE");
        value->Summary.FooterKind = SummaryKind::Sum;
        value->Summary.FooterFormat = "##,###,##0.00";
    }
};

// One screen of 30 rows x 3 columns of display text, as a repaint reads them.
void BM_ScreenOfCells(benchmark::State& state)
{
    Fixture f;
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 30; ++r)
            for (int c = 0; c < f.view->ColumnCount(); ++c)
                benchmark::DoNotOptimize(f.view->DisplayText(r, *f.view->Columns(c)));
        top = (top + 997) % (kRows - 30);
    }
}
BENCHMARK(BM_ScreenOfCells)->Unit(benchmark::kMicrosecond);

// A footer sum over every row after a change (the cache is dropped each time).
void BM_FooterSum(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.view->Invalidate();
        benchmark::DoNotOptimize(f.view->FooterText(*f.value));
    }
}
BENCHMARK(BM_FooterSum)->Unit(benchmark::kMillisecond);

// Sorting the view by a text column, then reading its first row.
void BM_SortByText(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.view->ClearSorting();
        f.name->SetSortOrder(SortOrder::Ascending);
        benchmark::DoNotOptimize(f.view->DisplayText(0, *f.name));
    }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);

// Focusing a row far away: the dataset moves there.
void BM_FocusRow(benchmark::State& state)
{
    Fixture f;
    int row = 0;
    for (auto _ : state) {
        row = (row + 50021) % kRows;
        f.view->SetFocusedRowIndex(row);
    }
}
BENCHMARK(BM_FocusRow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
