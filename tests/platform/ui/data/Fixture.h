#pragma once
// A shown form with a scripted driver and an in-memory dataset of orders.
#include "platform/db/dataset/DatasetLayer.h"
#include "platform/ui/UI.h"
#include "platform/ui/data/Data.h"
#include <gtest/gtest.h>
#include <memory>

namespace datatest {

using namespace platform::ui;
namespace db = platform::db;

// The typings a lookup cell lists: key CODE, description DESCRIPTION ("C" "MORTO VIAGEM", "P"
// "MORTO SEQUESTRO", "N" "Normal").
inline void FillKinds(db::MemoryDataSet& kinds)
{
    kinds.AddFieldDef("CODE", db::FieldType::String, 1);
    kinds.AddFieldDef("DESCRIPTION", db::FieldType::String, 30);
    kinds.CreateDataSet();
    for (auto [code, text] : {std::pair {"C", "MORTO VIAGEM"}, {"P", "MORTO SEQUESTRO"}, {"N", "Normal"}})
        kinds.AppendRecord({code, text});
}

class DataUiTest : public ::testing::Test {
protected:
    DataUiTest()
        : driver([](const std::string& what) { ADD_FAILURE() << what; })
    {
        Application().Reset();
        Application().SetDriver(&driver);
        orders.Name = "Orders";
        orders.AddFieldDef("ID", db::FieldType::Integer);
        orders.AddFieldDef("NAME", db::FieldType::String, 30);
        orders.AddFieldDef("VALUE", db::FieldType::Float);
        orders.AddFieldDef("ACTIVE", db::FieldType::String, 1);
        orders.AddFieldDef("KIND", db::FieldType::String, 1);
        orders.AddFieldDef("DAY", db::FieldType::DateTime);
        orders.CreateDataSet();
        source.SetDataSet(&orders);
    }
    ~DataUiTest() override
    {
        Application().Reset();
        Application().SetDriver(nullptr);
    }
    void Add(int id, const std::string& name, double value, const std::string& active = "1",
             const std::string& kind = "C", double day = 0)
    {
        orders.AppendRecord({id, name, value, active, kind, day == 0 ? db::Variant() : db::Variant::date(day)});
    }
    TForm* ShownForm()
    {
        form = TForm::Create<TForm>(&Application());
        form->SetName("F_Test");
        return form;
    }
    void Show() { form->ShowForm(); }
    // The window's "Sair" on Esc, as the module's screens have it; `leaves` counts its runs.
    void LeaveOnEscape()
    {
        auto* menu = Make<TPopupMenu>(form, "PopupMenu1");
        menu->AddItem("Sair1", "&Sair", VK_ESCAPE, [this](Component*) { ++leaves; });
        form->SetPopupMenu(menu);
    }
    int leaves = 0;

    ScriptedDriver driver;
    db::MemoryDataSet orders;
    db::DataSource source {nullptr};
    TForm* form = nullptr;
};

} // namespace datatest
