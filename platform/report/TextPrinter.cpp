#include "platform/report/TextPrinter.h"

#include <cstdio>

namespace platform::report {
namespace {

// Guards against a runaway line counter: far past any page, but not past memory.
constexpr int kMaxLine = 10000;
constexpr int kMaxColumn = 1000;

std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char plain(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<char>(cp);
    // Latin-1 letters U+00C0..U+00FF to their base letters.
    static const char* latin = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (cp >= 0xC0 && cp <= 0xFF)
        return latin[cp - 0xC0];
    switch (cp) {
    case 0xAA:
        return 'a';
    case 0xBA:
    case 0xB0:
        return 'o';
    case 0xA0:
        return ' ';
    case 0x2013:
    case 0x2014:
        return '-';
    case 0x2018:
    case 0x2019:
        return '\'';
    case 0x201C:
    case 0x201D:
        return '"';
    default:
        return '?';
    }
}

void encode(std::string& out, char32_t cp, TextEncoding e)
{
    if (e == TextEncoding::Utf8)
        appendUtf8(out, cp);
    else
        out.push_back(plain(cp));
}

} // namespace

std::string transliterate(std::string_view utf8)
{
    std::string out;
    for (char32_t cp : decodeUtf8(utf8))
        out.push_back(plain(cp));
    return out;
}

void TextDocument::open()
{
    pages_.assign(1, PageLines {});
    open_ = true;
}

void TextDocument::close() { open_ = false; }

void TextDocument::requireOpen() const
{
    if (pages_.empty())
        throw ReportError("the text document is not open");
}

void TextDocument::print(int line, int column, std::string_view utf8, TextStyles styles)
{
    requireOpen();
    if (!open_)
        throw ReportError("the text document is closed");
    if (line < 1)
        return;
    if (line > kMaxLine || column > kMaxColumn)
        throw ReportError("text placed far outside the page");
    PageLines& page = pages_.back();
    if (page.size() < static_cast<std::size_t>(line))
        page.resize(static_cast<std::size_t>(line));
    auto& cells = page[static_cast<std::size_t>(line - 1)];
    std::u32string text = decodeUtf8(utf8);
    for (std::size_t k = 0; k < text.size(); ++k) {
        long col = column + static_cast<long>(k);
        if (col < 1)
            continue;
        if (text[k] == U'\r' || text[k] == U'\n')
            continue;
        auto idx = static_cast<std::size_t>(col - 1);
        if (cells.size() <= idx)
            cells.resize(idx + 1);
        cells[idx] = Cell {text[k] == U'\t' ? U' ' : text[k], styles};
    }
}

void TextDocument::newPage()
{
    requireOpen();
    pages_.emplace_back();
}

std::string TextDocument::lineText(int page, int line) const
{
    if (page < 1 || page > pageCount())
        throw ReportError("no such page");
    const PageLines& p = pages_[static_cast<std::size_t>(page - 1)];
    if (line < 1 || static_cast<std::size_t>(line) > p.size())
        return {};
    std::string out;
    const auto& cells = p[static_cast<std::size_t>(line - 1)];
    std::size_t end = cells.size();
    while (end > 0 && cells[end - 1].ch == U' ')
        --end;
    for (std::size_t i = 0; i < end; ++i)
        appendUtf8(out, cells[i].ch);
    return out;
}

TextStyles TextDocument::styleAt(int page, int line, int column) const
{
    if (page < 1 || page > pageCount())
        return 0;
    const PageLines& p = pages_[static_cast<std::size_t>(page - 1)];
    if (line < 1 || static_cast<std::size_t>(line) > p.size())
        return 0;
    const auto& cells = p[static_cast<std::size_t>(line - 1)];
    if (column < 1 || static_cast<std::size_t>(column) > cells.size())
        return 0;
    return cells[static_cast<std::size_t>(column - 1)].style;
}

std::string TextDocument::fileText(TextEncoding encoding) const
{
    std::string out;
    for (std::size_t pi = 0; pi < pages_.size(); ++pi) {
        const PageLines& p = pages_[pi];
        bool last = pi + 1 == pages_.size();
        std::size_t used = p.size();
        while (used > 0 && lineText(static_cast<int>(pi + 1), static_cast<int>(used)).empty())
            --used;
        std::size_t count = last ? used : std::max(used, static_cast<std::size_t>(std::max(lines, 0)));
        for (std::size_t li = 0; li < count; ++li) {
            if (li < p.size()) {
                const auto& cells = p[li];
                std::size_t end = cells.size();
                while (end > 0 && cells[end - 1].ch == U' ')
                    --end;
                for (std::size_t i = 0; i < end; ++i)
                    encode(out, cells[i].ch, encoding);
            }
            out += "\r\n";
        }
    }
    return out;
}

void TextDocument::writeTextFile(const std::string& path, TextEncoding encoding) const
{
    requireOpen();
    std::string text = fileText(encoding);
    writeWhole(path, text);
}

namespace {
const char ESC = '\x1B';
std::string pitchCode(Pitch p) { return p == Pitch::Cpi12 ? std::string {ESC, 'M'} : std::string {ESC, 'P'}; }

// Codes that switch from one style set to another.
std::string transition(TextStyles from, TextStyles to, Pitch base)
{
    std::string out;
    auto off = [&](unsigned bit) { return (from & bit) && !(to & bit); };
    auto on = [&](unsigned bit) { return !(from & bit) && (to & bit); };
    if (off(TextStyle::Bold))
        out += {ESC, 'F'};
    if (off(TextStyle::Italic))
        out += {ESC, '5'};
    if (off(TextStyle::Underline))
        out += {ESC, '-', '\0'};
    if (off(TextStyle::Expanded))
        out += {ESC, 'W', '\0'};
    constexpr unsigned pitchBits =
        TextStyle::Condensed12 | TextStyle::Condensed15 | TextStyle::Condensed17 | TextStyle::Condensed20;
    if ((from & pitchBits) != (to & pitchBits)) {
        if (from & (TextStyle::Condensed17 | TextStyle::Condensed20))
            out += '\x12'; // DC2: condensed off
        if (to & TextStyle::Condensed12)
            out += {ESC, 'M'};
        else if (to & TextStyle::Condensed15)
            out += {ESC, 'g'};
        else if (to & TextStyle::Condensed17) {
            out += pitchCode(Pitch::Cpi10);
            out += '\x0F';
        } else if (to & TextStyle::Condensed20) {
            out += {ESC, 'M'};
            out += '\x0F';
        } else
            out += pitchCode(base);
    }
    if (on(TextStyle::Bold))
        out += {ESC, 'E'};
    if (on(TextStyle::Italic))
        out += {ESC, '4'};
    if (on(TextStyle::Underline))
        out += {ESC, '-', '\x01'};
    if (on(TextStyle::Expanded))
        out += {ESC, 'W', '\x01'};
    return out;
}
} // namespace

std::string TextDocument::printerBytes() const
{
    requireOpen();
    std::string out {ESC, '@'};
    out += linesPerInch == 8 ? std::string {ESC, '0'} : std::string {ESC, '2'};
    if (lines > 0 && lines < 128) {
        out += {ESC, 'C'};
        out.push_back(static_cast<char>(lines));
    }
    out += pitchCode(pitch);
    for (const PageLines& p : pages_) {
        for (const auto& cells : p) {
            std::size_t end = cells.size();
            while (end > 0 && cells[end - 1].ch == U' ' && cells[end - 1].style == 0)
                --end;
            TextStyles cur = 0;
            for (std::size_t i = 0; i < end; ++i) {
                if (cells[i].style != cur) {
                    out += transition(cur, cells[i].style, pitch);
                    cur = cells[i].style;
                }
                encode(out, cells[i].ch, TextEncoding::Ascii);
            }
            out += transition(cur, 0, pitch);
            out += "\r\n";
        }
        out += '\x0C';
    }
    return out;
}

void TextDocument::printRaw() const
{
    PrintJob job;
    job.printer = printer;
    job.copies = copies;
    job.title = title;
    job.raw = true;
    printBytes(printerBytes(), job, ".prn");
}

bool TextDocument::setup(const std::function<bool(PrinterChoice&)>& ask)
{
    requireOpen();
    PrinterChoice choice = offerPrinters(printQueue(), printer, copies);
    if (!ask(choice))
        return false;
    printer = choice.printer;
    copies = choice.copies < 1 ? 1 : choice.copies;
    printRaw();
    return true;
}

} // namespace platform::report
