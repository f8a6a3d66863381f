#pragma once
// Data types of fields and parameters. Columns of the database arrive as String, Float,
// DateTime, Memo or Blob (numbers always as floating point); the other types appear in
// in-memory datasets and in parameters typed by the caller.
#include <string>

namespace platform::db {

enum class FieldType {
    Unknown,
    String,
    Smallint,
    Integer,
    Word,
    Float,
    Currency,
    BCD,
    Largeint,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
    Boolean
};

const char* fieldTypeName(FieldType t); // "String", "Float", ...
bool isNumericType(FieldType t); // Smallint .. Largeint
bool isIntegerType(FieldType t); // Smallint, Integer, Word, Largeint
bool isDateType(FieldType t); // Date, Time, DateTime
bool isBlobType(FieldType t); // Memo, Blob

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

} // namespace platform::db
