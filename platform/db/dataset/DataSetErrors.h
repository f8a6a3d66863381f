#pragma once
// Errors of the dataset layer (database errors come from the engine as DatabaseError).
#include "platform/sys/LocalFormat.h"
#include <stdexcept>
#include <string>

namespace platform::db {

// A misuse of a dataset, a field or a parameter: "Field 'X' not found", "Dataset not in edit
// or insert mode", "No SQL statement available", ...
class DataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cached change that found its row no longer as this session read it: another session
// changed one of the columns it writes, or removed the row. Nothing of it was written.
class RecordChangedError : public DataSetError {
public:
    RecordChangedError()
        : DataSetError("Registro alterado por outro usuário. Reabra o registro.")
    {
    }
};

// A text that does not convert to the type asked for: "'abc' is not a valid floating point
// value" (the system layer's conversion error).
using ConversionError = sys::ConvertError;

} // namespace platform::db
