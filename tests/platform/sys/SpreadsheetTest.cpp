#include "platform/sys/Spreadsheet.h"
#include "platform/sys/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tests/support/Unzip.h"

using namespace platform::sys;

using zepta::test::unzip;

TEST(Spreadsheet, WritesTypedCellsUnderTitles)
{
    const std::string path = createTempFile("zsys-sheet-", ".xlsx");
    {
        SpreadsheetWriter book(path);
        Worksheet& sheet = book.addSheet("Relatório");
        book.addSheet();
        EXPECT_EQ(book.sheet(1).name(), "Sheet2");
        sheet.writeTable({"Código", "Nome", "Valor", "Data"},
                         {{Cell::ofInteger(12), Cell::ofText("Fazenda <Boa> & Vista"), Cell::ofNumber(1234.5),
                           Cell::ofDate(encodeDate(2024, 3, 7))},
                          {Cell::ofInteger(13), Cell::blank(), Cell::ofNumber(0), Cell::ofDate(0)}});
        EXPECT_EQ(sheet.columnWidth(1), 8.43);
        sheet.setColumnWidth(1, 24);
        EXPECT_EQ(sheet.columnWidth(1), 24);
        book.save();
    }
    const auto files = unzip(readFile(path));
    ASSERT_TRUE(files.count("xl/workbook.xml"));
    EXPECT_NE(files.at("xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
    EXPECT_NE(files.at("xl/workbook.xml").find("name=\"Sheet2\""), std::string::npos);
    const std::string& strings = files.at("xl/sharedStrings.xml");
    EXPECT_NE(strings.find("Código"), std::string::npos);
    EXPECT_NE(strings.find("Fazenda &lt;Boa&gt; &amp; Vista"), std::string::npos);
    const std::string& cells = files.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(cells.find("<c r=\"A2\"><v>12</v></c>"), std::string::npos);
    EXPECT_NE(cells.find("<v>1234.5</v>"), std::string::npos);
    EXPECT_NE(cells.find("<v>45358</v>"), std::string::npos); // the date serial of 2024-03-07
    EXPECT_EQ(cells.find("r=\"B3\""), std::string::npos); // a blank writes nothing
    EXPECT_NE(cells.find("width=\"24"), std::string::npos);
    EXPECT_NE(files.at("xl/styles.xml").find("dd/mm/yyyy"), std::string::npos);
    std::remove(path.c_str());
}

TEST(Spreadsheet, ReportsWhatItCannotWrite)
{
    const std::string dir = createTempDirectory("zsys-sheet-");
    {
        SpreadsheetWriter book(dir + "/unsaved.xlsx");
        Worksheet& s = book.addSheet("Dados");
        EXPECT_THROW(book.addSheet("Dados"), std::runtime_error);
        EXPECT_THROW(book.addSheet("a/b"), std::runtime_error);
        EXPECT_THROW(book.addSheet(std::string(32, 'x')), std::runtime_error);
        EXPECT_THROW(s.writeText(0, 0, std::string(40000, 'x')), std::runtime_error);
        EXPECT_THROW(s.writeNumber(-1, 0, 1), std::runtime_error);
    }
    EXPECT_FALSE(fileExists(dir + "/unsaved.xlsx")); // never saved: no file
    EXPECT_THROW(SpreadsheetWriter(dir + "/missing/folder/x.xlsx"), std::runtime_error);
    // written under a temporary name: an unsaved book leaves the file already there as it was,
    // a saved one replaces it and leaves nothing else
    writeFile(dir + "/antiga.xlsx", "antiga");
    {
        SpreadsheetWriter book(dir + "/antiga.xlsx");
        book.addSheet("Dados").writeText(0, 0, "x");
    }
    EXPECT_EQ(readFile(dir + "/antiga.xlsx"), "antiga");
    {
        SpreadsheetWriter book(dir + "/antiga.xlsx");
        book.addSheet("Dados").writeText(0, 0, "x");
        book.save();
    }
    EXPECT_EQ(readFile(dir + "/antiga.xlsx").substr(0, 2), "PK");
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
}
