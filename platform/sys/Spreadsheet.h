#pragma once
// Spreadsheet files (.xlsx): sheets of typed cells, as the listing and print forms export them.
#include "platform/sys/DateTime.h"
#include <memory>
#include <string>
#include <vector>

namespace platform::sys {

// One cell value: blank, text, number, whole number or date (a day number).
struct Cell {
    enum class Kind { Blank, Text, Number, Integer, Date };
    Kind kind = Kind::Blank;
    std::string text;
    double number = 0;
    long long integer = 0;

    static Cell blank() { return {}; }
    static Cell ofText(std::string t)
    {
        Cell c;
        c.kind = Kind::Text;
        c.text = std::move(t);
        return c;
    }
    static Cell ofNumber(double v)
    {
        Cell c;
        c.kind = Kind::Number;
        c.number = v;
        return c;
    }
    static Cell ofInteger(long long v)
    {
        Cell c;
        c.kind = Kind::Integer;
        c.integer = v;
        return c;
    }
    static Cell ofDate(DateTime v)
    {
        Cell c;
        c.kind = Kind::Date;
        c.number = v;
        return c;
    }
};

class SpreadsheetWriter;

class Worksheet {
public:
    const std::string& name() const { return name_; }
    // Rows and columns count from 0. Dates show as "dd/mm/yyyy", with " hh:mm:ss" when they
    // carry a time. Throws std::runtime_error when the cell cannot be written (a text beyond the
    // format's 32767 characters, a row or column out of range).
    void write(int row, int column, const Cell& cell);
    void writeText(int row, int column, const std::string& text) { write(row, column, Cell::ofText(text)); }
    void writeNumber(int row, int column, double v) { write(row, column, Cell::ofNumber(v)); }
    void writeInteger(int row, int column, long long v) { write(row, column, Cell::ofInteger(v)); }
    void writeDate(int row, int column, DateTime v) { write(row, column, Cell::ofDate(v)); }
    // Column widths in characters; a column nobody set has the default width 8.43.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    // Row 0 holds the titles, the rows below the values.
    void writeTable(const std::vector<std::string>& titles, const std::vector<std::vector<Cell>>& rows);

private:
    friend class SpreadsheetWriter;
    Worksheet(SpreadsheetWriter& owner, void* sheet, std::string name);
    SpreadsheetWriter& owner_;
    void* sheet_;
    std::string name_;
    std::vector<double> widths_;
};

class SpreadsheetWriter {
public:
    // Starts a workbook that save() writes to the path.
    explicit SpreadsheetWriter(const std::string& path);
    // A workbook that was never saved leaves no file behind.
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Appends a sheet; an empty name gives "Sheet1", "Sheet2" ... Throws std::runtime_error for
    // a name the format refuses (more than 31 characters, one of []:*?/\, a repeated name).
    Worksheet& addSheet(const std::string& name = "");
    Worksheet& sheet(std::size_t index) { return *sheets_.at(index); }
    std::size_t sheetCount() const { return sheets_.size(); }
    // Writes the file; throws std::runtime_error with the reason when it cannot.
    void save();

private:
    friend class Worksheet;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
};

} // namespace platform::sys
