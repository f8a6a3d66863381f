/*
 * Checks the text document that slips are typed into: a grid of characters and styles addressed by
 * line and column from 1, which must be open before it is printed on. The same content is read
 * back as single lines, as plain file text and as printer bytes with style codes. Writing the file
 * must replace it whole or leave it alone.
 */
#include "platform/report/TextPrinter.h"

#include "platform/sys/Files.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace platform::report;

TEST(TextPrinter, PlacesOverwritesAndWritesTheFixedFileFormat)
{
    TextDocument doc;
    doc.lines = 5;
    doc.columns = 20;
    doc.open();
    doc.print(1, 1, "PECUARISTA:");
    doc.print(1, 14, "João");
    doc.print(2, 3, "12345678");
    // The text at column 3 has its 4 and 5 in columns 6 and 7, so the line becomes 123AB678.
    doc.print(2, 6, "AB", TextStyle::Bold); // overwrites "45"
    doc.print(0, 1, "dropped"); // before line 1
    doc.print(3, -1, "xyz"); // only "z" lands in column 1
    doc.newPage();
    doc.print(2, 5, "fim  ");
    doc.print(7, 1, "past the end"); // the page grows
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.lineText(2, 1), "");
    EXPECT_EQ(doc.lineText(1, 2), "  123AB678");
    EXPECT_EQ(doc.styleAt(1, 2, 6), TextStyle::Bold);
    EXPECT_EQ(doc.styleAt(1, 2, 5), TextStyle::Normal);
    EXPECT_EQ(doc.fileText(),
              "PECUARISTA:  João\r\n"
              "  123AB678\r\n"
              "z\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "    fim\r\n"
              "\r\n\r\n\r\n\r\n"
              "past the end\r\n");
    EXPECT_EQ(doc.fileText(TextEncoding::Ascii).substr(0, 19), "PECUARISTA:  Joao\r\n");

    auto path = std::filesystem::temp_directory_path() / ("slip-" + std::to_string(::getpid()) + ".txt");
    doc.writeTextFile(path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), doc.fileText());
    // a write that fails half-way leaves the earlier file as it was, never a short one
    {
        platform::sys::ScopedWriteLimit full(5);
        EXPECT_THROW(doc.writeTextFile(path.string()), platform::report::ReportError);
    }
    std::ifstream again(path, std::ios::binary);
    std::stringstream kept;
    kept << again.rdbuf();
    EXPECT_EQ(kept.str(), doc.fileText());
    std::filesystem::remove(path);
}

TEST(TextPrinter, TransliteratesAccents)
{
    // A character with no plain equivalent, such as the euro sign, becomes a question mark.
    EXPECT_EQ(transliterate("AÇÃO Pecuária São João ñ º €"), "ACAO Pecuaria Sao Joao n o ?");
}

TEST(TextPrinter, PrinterBytesCarryStyleCodes)
{
    TextDocument doc;
    // 66 is 0x42, the byte sent after ESC C below.
    doc.lines = 66;
    doc.open();
    doc.print(1, 1, "AB");
    doc.print(1, 3, "CD", TextStyle::Bold | TextStyle::Expanded);
    doc.print(2, 1, "é", TextStyle::Condensed17);
    std::string bytes = doc.printerBytes();
    const std::string esc = "\x1B";
    // Styles are switched off again before each line ends. "CD" stands apart from "\x01" because
    // its letters would be read as hex digits, and "W\0" needs an explicit length to keep its zero
    // byte.
    std::string expected = esc + "@" + esc + "2" + esc + "C" + std::string(1, '\x42') + esc + "P" + "AB" + esc + "E" +
        esc + "W\x01" + "CD" + esc + "F" + esc + std::string("W\0", 2) + "\r\n" + esc + "P\x0F" + "e" + "\x12" + esc +
        "P" + "\r\n" + "\x0C";
    EXPECT_EQ(bytes, expected);
}

TEST(TextPrinter, RequiresAnOpenDocument)
{
    TextDocument doc;
    EXPECT_THROW(doc.print(1, 1, "x"), ReportError);
    doc.open();
    // A page grows to take a line past its end, but not without limit.
    EXPECT_THROW(doc.print(100000, 1, "x"), ReportError);
    doc.close();
    EXPECT_THROW(doc.print(1, 1, "x"), ReportError);
}
