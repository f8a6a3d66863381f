// A grid on screen over a long in-memory dataset of ten columns, for both grid kinds (the
// component pack's table view and the plain data grid):
//  - Open: the form holding the grid gets its window, the grid its table widget and model, laid
//    out and shown offscreen, not yet painted (then the form is freed, untimed);
//  - Paint: one screenful drawn offscreen into an image, each time at another scroll position.
// Run with 1,000 / 100,000 / 1,000,000 rows; the figures should not follow the row count.
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/qt/FormView.h"
#include "platform/qt/FrontEnd.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace ui = platform::ui;
namespace db = platform::db;
namespace pq = platform::qt;

namespace {

enum class Kind { CxGrid, DBGrid };

// Ten columns: numbers, short texts and a date, as a list of purchase orders would show.
std::unique_ptr<db::MemoryDataSet> MakeRows(int count)
{
    auto rows = std::make_unique<db::MemoryDataSet>();
    rows->AddFieldDef("ID", db::FieldType::Integer);
    rows->AddFieldDef("SELLER", db::FieldType::String, 14);
    rows->AddFieldDef("CITY", db::FieldType::String, 14);
    rows->AddFieldDef("HEADS", db::FieldType::Integer);
    rows->AddFieldDef("WEIGHT", db::FieldType::Float);
    rows->AddFieldDef("PRICE", db::FieldType::Float);
    rows->AddFieldDef("TOTAL", db::FieldType::Float);
    rows->AddFieldDef("SLAUGHTER", db::FieldType::Date);
    rows->AddFieldDef("STATUS", db::FieldType::String, 2);
    rows->AddFieldDef("LINE", db::FieldType::Integer);
    rows->CreateDataSet();
    static const char* const cities[] = {"Araguaina", "Goiania", "Cuiaba", "Campo Grande", "Maraba"};
    static const char* const states[] = {"AB", "FE", "AP", "LI", "CA", "EN"};
    for (int i = 0; i < count; ++i) {
        const int heads = 10 + i % 90;
        const double weight = 15.5 + (i % 37) * 0.25, price = 230.0 + (i % 11);
        rows->AppendRecord({i + 1, "Seller " + std::to_string(i % 99991), cities[i % 5], heads, weight, price,
                            heads * weight * price, db::Value::date(45000 + i % 365), states[i % 6], 1 + i % 2});
    }
    rows->First();
    return rows;
}

// One dataset per row count, built once for the whole run.
db::MemoryDataSet& Rows(int count)
{
    static std::map<int, std::unique_ptr<db::MemoryDataSet>> cache;
    auto& rows = cache[count];
    if (!rows)
        rows = MakeRows(count);
    return *rows;
}

// A form with the grid filling it, over the rows given.
class TGridForm : public ui::TForm {
public:
    ZEPTA_UI_CLASS(TGridForm, ui::TForm)
    TGridForm(ui::Component* owner, db::DataSet& rows, Kind kind)
        : TForm(owner)
    {
        SetCaption("Ordens de Compra");
        SetBounds(0, 0, 1000, 600);
        source.SetDataSet(&rows);
        if (kind == Kind::CxGrid) {
            auto* g = ui::Make<ui::TcxGrid>(this, "cxGrid1");
            g->SetParent(this);
            g->SetAlign(ui::Align::Client);
            auto* view = ui::Make<ui::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
            view->SetDataSource(&source);
            for (const db::FieldDef& f : static_cast<db::MemoryDataSet&>(rows).FieldDefs) {
                ui::TcxGridDBColumn* c = view->CreateColumn();
                c->SetFieldName(f.name);
                c->SetWidth(95);
            }
            g->SetActiveView(view);
            grid = g;
        } else {
            auto* g = ui::Make<ui::TDBGrid>(this, "DBGrid1");
            g->SetParent(this);
            g->SetAlign(ui::Align::Client);
            g->SetDataSource(&source); // default columns: every field
            grid = g;
        }
    }
    db::DataSource source {nullptr};
    ui::TControl* grid = nullptr;
};

pq::FrontEnd& Front()
{
    static pq::FrontEnd* front = new pq::FrontEnd(true); // lives as long as the process
    return *front;
}

// The form's window built, laid out and shown as on a screen (without one), not painted yet.
void ShowOffscreen(pq::FrontEnd& front, TGridForm& form)
{
    pq::FormView& view = front.ViewOf(form);
    view.LayoutAll();
    QWidget* window = view.Window();
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    QCoreApplication::sendPostedEvents();
}

// Frees the form once its window is hidden again (the widgets go at once, not at the next loop).
void Close(pq::FrontEnd& front, TGridForm* form)
{
    front.ViewOf(*form).Window()->hide();
    form->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Open(benchmark::State& state, Kind kind)
{
    pq::FrontEnd& front = Front();
    db::MemoryDataSet& rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* form = ui::TForm::Create<TGridForm>(&ui::Application(), rows, kind);
        ShowOffscreen(front, *form);
        auto* table = qobject_cast<QTableView*>(front.WidgetOf(*form->grid));
        benchmark::DoNotOptimize(table->model()->rowCount());
        state.PauseTiming();
        Close(front, form);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void Paint(benchmark::State& state, Kind kind)
{
    pq::FrontEnd& front = Front();
    const int count = static_cast<int>(state.range(0));
    auto* form = ui::TForm::Create<TGridForm>(&ui::Application(), Rows(count), kind);
    ShowOffscreen(front, *form);
    auto* table = qobject_cast<QTableView*>(front.WidgetOf(*form->grid));
    QImage image(table->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = table->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + 7919) % (bar->maximum() + 1); // jump as a dragged scroll bar does
        bar->setValue(position);
        table->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    const int top = table->rowAt(0), bottom = table->rowAt(table->viewport()->height() - 1);
    state.counters["rows"] = count;
    state.counters["rows_on_screen"] = bottom >= top ? bottom - top + 1 : 0;
    state.counters["columns"] = table->model()->columnCount();
    Close(front, form);
}

void BM_OpenCxGrid(benchmark::State& s) { Open(s, Kind::CxGrid); }
void BM_PaintCxGrid(benchmark::State& s) { Paint(s, Kind::CxGrid); }
void BM_OpenDBGrid(benchmark::State& s) { Open(s, Kind::DBGrid); }
void BM_PaintDBGrid(benchmark::State& s) { Paint(s, Kind::DBGrid); }

#define ROW_COUNTS Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_OpenCxGrid)->ROW_COUNTS;
BENCHMARK(BM_PaintCxGrid)->ROW_COUNTS;
BENCHMARK(BM_OpenDBGrid)->ROW_COUNTS;
BENCHMARK(BM_PaintDBGrid)->ROW_COUNTS;

} // namespace

int main(int argc, char** argv)
{
    // No screen is needed: Qt draws offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Front();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
