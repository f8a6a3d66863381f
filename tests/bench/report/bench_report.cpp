// A 200-page report of 40 detail lines a page, laid out and written to PDF.
#include "platform/report/Render.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace platform::report;

namespace {

// The rows are built on the first call and kept for the whole run, so every report reads the same
// data and the pointer that build() stores stays valid after each Report is gone.
MemoryRowSource& rows()
{
    static MemoryRowSource r = [] {
        MemoryRowSource m({"ID", "NOME", "CIDADE", "PESO", "VALOR", "DATA"});
        // 8000 rows at 40 detail lines a page give the 200 pages.
        for (int i = 0; i < 8000; ++i)
            m.addRow({i, "Pecuarista número " + std::to_string(i), "Campo Grande - MS", 450.25 + i % 100,
                      1234.5 * (i % 37), Value::date(45356 + i % 30)});
        return m;
    }();
    return r;
}

// Expects a fresh Report, since the bands' labels and fields are added to whatever is there
// already.
void build(Report& r)
{
    r.source = &rows();
    r.pageHeader().height = 17;
    auto& t = r.pageHeader().addLabel("Relação de Pesagens", 0, 0, 190, 8);
    t.font.size = 14;
    t.font.bold = true;
    auto& rule = r.pageHeader().add<Line>();
    rule.setBounds(0, 15, 190, 1);
    r.detail().height = 6.25; // 250 mm of body: 40 lines a page
    r.detail().addField("ID", 0, 0, 15, 5, "00000");
    r.detail().addField("NOME", 17, 0, 60, 5);
    r.detail().addField("CIDADE", 79, 0, 40, 5);
    r.detail().addField("PESO", 120, 0, 20, 5, "#,##0.00").alignment = Alignment::Right;
    r.detail().addField("VALOR", 142, 0, 25, 5, "#,##0.00").alignment = Alignment::Right;
    r.detail().addField("DATA", 170, 0, 20, 5, "dd/mm/yyyy");
    r.pageFooter().height = 10;
    auto& pn = r.pageFooter().add<SystemField>();
    pn.variable = SystemVariable::PageNofM;
    pn.setBounds(140, 2, 50, 5);
}

void BM_ReportToPdf(benchmark::State& state)
{
    // The process id in the name keeps runs going on at the same time from writing to one file.
    auto path =
        (std::filesystem::temp_directory_path() / ("bench-report-" + std::to_string(::getpid()) + ".pdf")).string();
    {
        // This untimed layout gives the page count and also makes rows() fill its data before the
        // first timed iteration.
        Report r;
        build(r);
        state.counters["pages"] = layout(r, *makeCairoMeasurer()).pageCount();
    }
    for (auto _ : state) {
        Report r;
        build(r);
        if (!exportPdf(r, path))
            state.SkipWithError("no pdf");
    }
    std::filesystem::remove(path);
}
// The count is fixed at 3, so the library does not search for one by elapsed time.
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Layout happens once before the loop, so only the rendering of page index 0 is timed.
void BM_PagePng(benchmark::State& state)
{
    Report r;
    build(r);
    auto measurer = makeCairoMeasurer();
    Document doc = layout(r, *measurer);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPng(doc, 0, 1.0));
}
BENCHMARK(BM_PagePng)->Unit(benchmark::kMillisecond);

// Same preparation as BM_PagePng, so the two figures differ by the render call alone.
void BM_PageImage(benchmark::State& state)
{
    Report r;
    build(r);
    auto measurer = makeCairoMeasurer();
    Document doc = layout(r, *measurer);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderImage(doc, 0, 1.0));
}
BENCHMARK(BM_PageImage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
