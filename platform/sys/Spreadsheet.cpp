#include "platform/sys/Spreadsheet.h"
#include "platform/sys/Files.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <xlsxwriter.h>

namespace platform::sys {

struct SpreadsheetWriter::Impl {
    std::string path;
    std::unique_ptr<PendingFile> file; // written under a temporary name, renamed once saved
    lxw_workbook* workbook = nullptr;
    lxw_format* dateFormat = nullptr;
    lxw_format* dateTimeFormat = nullptr;
    bool saved = false;
};

namespace {

constexpr double kDefaultWidth = 8.43;

[[noreturn]] void fail(const std::string& what, lxw_error e)
{
    throw std::runtime_error(what + ": " + lxw_strerror(e));
}

void checkPosition(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(LXW_ROW_MAX) || column < 0 || column >= static_cast<int>(LXW_COL_MAX))
        throw std::runtime_error("Cell outside the sheet");
}

} // namespace

Worksheet::Worksheet(SpreadsheetWriter& owner, void* sheet, std::string name)
    : owner_(owner)
    , sheet_(sheet)
    , name_(std::move(name))
{
}

void Worksheet::write(int row, int column, const Cell& cell)
{
    checkPosition(row, column);
    auto* ws = static_cast<lxw_worksheet*>(sheet_);
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    lxw_error e = LXW_NO_ERROR;
    switch (cell.kind) {
    case Cell::Kind::Blank:
        return;
    case Cell::Kind::Text:
        e = worksheet_write_string(ws, r, c, cell.text.c_str(), nullptr);
        break;
    case Cell::Kind::Number:
        if (!std::isfinite(cell.number))
            return;
        e = worksheet_write_number(ws, r, c, cell.number, nullptr);
        break;
    case Cell::Kind::Integer:
        e = worksheet_write_number(ws, r, c, static_cast<double>(cell.integer), nullptr);
        break;
    case Cell::Kind::Date: {
        if (!std::isfinite(cell.number))
            return;
        // The day number is the spreadsheet's own date serial from March 1900 on.
        const bool hasTime = cell.number != std::floor(cell.number);
        e = worksheet_write_number(ws, r, c, cell.number,
                                   hasTime ? owner_.impl_->dateTimeFormat : owner_.impl_->dateFormat);
        break;
    }
    }
    if (e != LXW_NO_ERROR)
        fail("Cannot write the cell", e);
}

void Worksheet::setColumnWidth(int column, double width)
{
    checkPosition(0, column);
    const lxw_error e = worksheet_set_column(static_cast<lxw_worksheet*>(sheet_), static_cast<lxw_col_t>(column),
                                             static_cast<lxw_col_t>(column), width, nullptr);
    if (e != LXW_NO_ERROR)
        fail("Cannot set the column width", e);
    if (widths_.size() <= static_cast<std::size_t>(column))
        widths_.resize(static_cast<std::size_t>(column) + 1, kDefaultWidth);
    widths_[static_cast<std::size_t>(column)] = width;
}

double Worksheet::columnWidth(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= widths_.size())
        return kDefaultWidth;
    return widths_[static_cast<std::size_t>(column)];
}

void Worksheet::writeTable(const std::vector<std::string>& titles, const std::vector<std::vector<Cell>>& rows)
{
    for (std::size_t c = 0; c < titles.size(); ++c)
        writeText(0, static_cast<int>(c), titles[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            write(static_cast<int>(r + 1), static_cast<int>(c), rows[r][c]);
}

SpreadsheetWriter::SpreadsheetWriter(const std::string& path)
    : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    lxw_workbook_options options {};
    options.constant_memory = LXW_FALSE;
    impl_->file = std::make_unique<PendingFile>(path);
    impl_->workbook = workbook_new_opt(impl_->file->temporary().c_str(), &options);
    if (!impl_->workbook)
        throw std::runtime_error("Cannot start the spreadsheet " + path);
    impl_->dateFormat = workbook_add_format(impl_->workbook);
    format_set_num_format(impl_->dateFormat, "dd/mm/yyyy");
    impl_->dateTimeFormat = workbook_add_format(impl_->workbook);
    format_set_num_format(impl_->dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (impl_->saved || !impl_->workbook)
        return;
    // Closing writes the temporary file, which goes with the pending file: an unsaved workbook
    // leaves nothing behind, and a file already of that name is left as it was.
    workbook_close(impl_->workbook);
}

Worksheet& SpreadsheetWriter::addSheet(const std::string& name)
{
    if (impl_->saved)
        throw std::runtime_error("The spreadsheet is already saved");
    if (!name.empty()) {
        const lxw_error e = workbook_validate_sheet_name(impl_->workbook, name.c_str());
        if (e != LXW_NO_ERROR)
            fail("Invalid sheet name \"" + name + "\"", e);
    }
    lxw_worksheet* ws = workbook_add_worksheet(impl_->workbook, name.empty() ? nullptr : name.c_str());
    if (!ws)
        throw std::runtime_error("Cannot add the sheet \"" + name + "\"");
    const std::string actual = name.empty() ? "Sheet" + std::to_string(sheets_.size() + 1) : name;
    sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(*this, ws, actual)));
    return *sheets_.back();
}

void SpreadsheetWriter::save()
{
    if (impl_->saved)
        throw std::runtime_error("The spreadsheet is already saved");
    impl_->saved = true; // the workbook is freed by close whatever it returns
    const lxw_error e = workbook_close(impl_->workbook);
    impl_->workbook = nullptr;
    if (e != LXW_NO_ERROR)
        fail("Não foi possível gravar a planilha \"" + impl_->path + "\"", e);
    impl_->file->commit();
}

} // namespace platform::sys
