#pragma once
// Internal: conversions of values between the data types of fields and parameters.
#include "platform/db/dataset/FieldType.h"
#include "platform/db/engine/Value.h"
#include <filesystem>
#include <string>

namespace platform::db::detail {

std::string valueToText(const Value& v); // pt-BR: "1234,5", "31/12/2024 10:00:00"; NULL -> ""
double valueToFloat(const Value& v); // NULL -> 0; a text in pt-BR format
std::int64_t valueToInteger(const Value& v); // rounds halves away from zero
sys::DateTime valueToDateTime(const Value& v); // NULL -> 0; a text "dd/mm/yyyy[ hh:nn:ss]"
Blob valueToBlob(const Value& v);
// The value as the given type holds it (a text converted; "" is NULL); throws ConversionError.
Value convertValue(const Value& v, FieldType t);
// The type a value has when nothing else says.
FieldType typeOfValue(const Value& v);
// A file's whole content as one value (LoadFromFile); a file larger than one value may be is
// refused before it is read (ORA-22835), one that cannot be read with DataSetError.
Blob readFileValue(const std::filesystem::path& file);

} // namespace platform::db::detail
