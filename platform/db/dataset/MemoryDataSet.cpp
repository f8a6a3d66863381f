/*
 * Opens an in-memory dataset by adding a field for each declared definition; with none declared it
 * throws.
 */
#include "platform/db/dataset/MemoryDataSet.h"

namespace platform::db {

void MemoryDataSet::openData()
{
    if (FieldDefs.empty())
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Missing field definitions");
    for (const auto& d : FieldDefs)
        addDataField(d.name, d.type, d.size).SetRequired(d.required);
}

} // namespace platform::db
