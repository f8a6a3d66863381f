#pragma once
// An in-memory dataset with declared fields (criteria grids, rows built in code). Its rows
// never reach a database; Close empties it.
#include "platform/db/dataset/DataSet.h"

namespace platform::db {

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
};

class MemoryDataSet : public DataSet {
public:
    std::vector<FieldDef> FieldDefs;
    void AddFieldDef(std::string name, FieldType type, int size = 0, bool required = false)
    {
        FieldDefs.push_back({std::move(name), type, size, required});
    }
    // Opens empty with the declared fields.
    void CreateDataSet()
    {
        Close();
        Open();
    }
    // Removes every row, keeping the dataset open.
    void EmptyDataSet()
    {
        Close();
        Open();
    }

protected:
    void openData() override;
    bool memoryOnly() const override { return true; }
};

} // namespace platform::db
