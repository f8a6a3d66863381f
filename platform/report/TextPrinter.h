#pragma once
// Text-printer pages: a document of pages of a fixed number of lines by columns on which texts
// are placed at a 1-based line and column. A later text overwrites the characters it covers.
// Texts that fall before line or column 1 are dropped; lines past the page's end are kept (the
// page grows), as are texts past the last column, up to line 10000 and column 1000 (further
// out is a ReportError).
//
// Text file format: UTF-8 (or ASCII with accents transliterated), lines ended by CR LF with
// their trailing blanks removed; every page but the last is written to its full number of lines
// (so the file prints page by page on a form of that length) and the last ends at its last line
// holding text. Styles are not written to files. Raw printing writes ESC/P codes for the styles
// and the pitch, and a form feed after every page.
#include "platform/report/Printing.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::report {

namespace TextStyle {
enum : unsigned {
    Normal = 0,
    Bold = 1u << 0,
    Italic = 1u << 1,
    Underline = 1u << 2,
    Expanded = 1u << 3,
    Condensed12 = 1u << 4, // 12 characters per inch
    Condensed15 = 1u << 5,
    Condensed17 = 1u << 6,
    Condensed20 = 1u << 7,
};
}
using TextStyles = unsigned;

enum class TextEncoding { Utf8, Ascii }; // Ascii: accents transliterated, others as "?"
enum class Pitch { Cpi10, Cpi12 }; // the document's default characters per inch

class TextDocument {
public:
    int lines = 66;
    int columns = 80;
    int linesPerInch = 6;
    Pitch pitch = Pitch::Cpi10;
    int copies = 1;
    std::string printer; // empty: the default printer
    std::string title;

    void open(); // a new document with one empty page
    void close();
    bool isOpen() const { return open_; }
    void print(int line, int column, std::string_view utf8, TextStyles styles = TextStyle::Normal);
    void newPage();
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // The text of one line (1-based page and line) without trailing blanks.
    std::string lineText(int page, int line) const;
    TextStyles styleAt(int page, int line, int column) const;

    std::string fileText(TextEncoding encoding = TextEncoding::Utf8) const;
    void writeTextFile(const std::string& path, TextEncoding encoding = TextEncoding::Utf8) const;
    std::string printerBytes() const;
    // Sends the printer bytes to the raw print queue.
    void printRaw() const;
    // The set-up step of a text printer: the queue's printers, this document's printer proposed
    // and its copies go to `ask` (the print dialog); confirmed, the choice is kept in `printer`
    // and `copies` and the document goes raw to that printer. False when cancelled: nothing is
    // sent. Throws ReportError when no printer is configured.
    bool setup(const std::function<bool(PrinterChoice&)>& ask);

private:
    struct Cell {
        char32_t ch = U' ';
        TextStyles style = 0;
    };
    using PageLines = std::vector<std::vector<Cell>>;
    void requireOpen() const;
    std::vector<PageLines> pages_;
    bool open_ = false;
};

// Accented Latin letters to their plain letters ("ç" to "c", "Ã" to "A"); other characters
// outside ASCII become "?".
std::string transliterate(std::string_view utf8);

} // namespace platform::report
