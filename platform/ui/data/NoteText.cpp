/*
 * Turns a note's markup into lines of styled runs, resolves colour text and joins lines back into
 * plain text. ParseNoteText walks the input once, gathers characters in a pending buffer and hands
 * them to a Builder just before a tag takes effect, so text gets the style that was in force when
 * it was read. The Builder opens a line only when something needs one and keeps the character
 * style apart from the paragraph's settings. Input without a '<' takes a separate path that splits
 * at line feeds and decodes nothing.
 */
#include "platform/ui/data/NoteText.h"
#include "platform/sys/Text.h"
#include <cctype>
#include <cstdlib>

namespace platform::ui {

std::string NoteLine::Text() const
{
    std::string s;
    for (const auto& r : runs)
        s += r.text;
    return s;
}

std::optional<Color> ParseNoteColor(const std::string& raw)
{
    std::string t = raw;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.erase(t.begin());
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.pop_back();
    if (t.empty())
        return std::nullopt;
    if (t[0] == '#') {
        if (t.size() != 7)
            return std::nullopt;
        // strtol stops at the first character it can't read and returns what it has so far, so
        // "#12G456" would pass as 0x12 without this check.
        for (size_t i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(t[i])))
                return std::nullopt;
        long v = std::strtol(t.c_str() + 1, nullptr, 16);
        // "#FF8000" gives v = 0xFF8000, which splits into red 255, green 128 and blue 0. Six
        // digits need 24 bits, so v can't overflow a long.
        return RGB(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    std::string name = sys::upperCase(t);
    // Both spellings get the prefix, so "red" and "clRed" become "CLRED" and substr(2) below is
    // "RED" for either.
    if (name.rfind("CL", 0) != 0)
        name = "CL" + name;
    try {
        std::string proper = "cl" + name.substr(2);
        // StringToColor knows the names in their usual spelling ("clRed"); try that spelling
        static const char* names[] = {"Black",         "Maroon",     "Green",   "Olive", "Navy",    "Purple",
                                      "Teal",          "Gray",       "Silver",  "Red",   "Lime",    "Yellow",
                                      "Blue",          "Fuchsia",    "Aqua",    "White", "BtnFace", "Window",
                                      "WindowText",    "MoneyGreen", "SkyBlue", "Cream", "MedGray", "Highlight",
                                      "HighlightText", "Menu"};
        for (const char* n : names)
            if (sys::upperCase(n) == name.substr(2))
                return StringToColor(std::string("cl") + n);
        // A name outside the table still gets a try, in upper case after the prefix. If
        // StringToColor throws, the catch turns that into nullopt.
        return StringToColor(proper);
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

struct Style {
    bool bold = false, italic = false, underline = false;
    std::optional<Color> color, background;
};

struct Tag {
    std::string name; // upper case, "/" first for a closing tag
    std::vector<std::pair<std::string, std::string>> attrs; // names upper case
    // The first attribute of that name wins. A missing one gives an empty string, just like one
    // without a value. n must be in upper case, as the stored names are.
    std::string attr(const std::string& n) const
    {
        for (auto& a : attrs)
            if (a.first == n)
                return a.second;
        return {};
    }
};

Tag parseTag(const std::string& s)
{
    Tag t;
    size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    };
    skip();
    size_t b = i;
    if (i < s.size() && s[i] == '/')
        ++i;
    // A '/' ends the name too, so "BR/" is read as BR. The slash left over is dropped further
    // down, where "/" is refused as an attribute name.
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '/')
        ++i;
    t.name = sys::upperCase(s.substr(b, i - b));
    while (i < s.size()) {
        skip();
        size_t nb = i;
        while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        std::string name = sys::upperCase(s.substr(nb, i - nb));
        skip();
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            skip();
            // A quoted value may hold blanks and ends at the kind of quote that opened it, or at
            // the end of the tag if that quote is missing. Values keep their case; only names are
            // put in upper case.
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                char q = s[i++];
                size_t vb = i;
                while (i < s.size() && s[i] != q)
                    ++i;
                value = s.substr(vb, i - vb);
                if (i < s.size())
                    ++i;
            } else {
                size_t vb = i;
                while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
                    ++i;
                value = s.substr(vb, i - vb);
            }
        }
        if (!name.empty() && name != "/")
            t.attrs.emplace_back(name, value);
        if (nb == i)
            ++i;
    }
    return t;
}

// Names match in lower case only. An empty result means unknown, and ParseNoteText then keeps the
// '&' as ordinary text.
std::string entity(const std::string& name)
{
    if (name == "amp")
        return "&";
    if (name == "lt")
        return "<";
    if (name == "gt")
        return ">";
    if (name == "quot")
        return "\"";
    if (name == "nbsp")
        return " ";
    return {};
}

// The open flag tells whether lines.back() still takes text. A line copies align and
// paragraphBackground when it is created, so changing them later doesn't touch lines already
// there.
class Builder {
public:
    std::vector<NoteLine> lines;
    Style style;
    std::vector<Style> fonts;
    Alignment align = Alignment::LeftJustify;
    std::optional<Color> paragraphBackground;
    bool open = false;

    NoteLine& line()
    {
        if (!open) {
            lines.push_back(NoteLine {align, paragraphBackground, {}});
            open = true;
        }
        return lines.back();
    }
    // Text of the same style joins the last run, so a skipped tag in the middle of a word doesn't
    // split it. Empty text returns before line() is called and so doesn't open a line.
    void text(const std::string& s)
    {
        if (s.empty())
            return;
        NoteLine& l = line();
        if (!l.runs.empty()) {
            NoteRun& last = l.runs.back();
            if (last.bold == style.bold && last.italic == style.italic && last.underline == style.underline &&
                last.color == style.color && last.background == style.background) {
                last.text += s;
                return;
            }
        }
        l.runs.push_back(NoteRun {s, style.bold, style.italic, style.underline, style.color, style.background});
    }
    void breakLine()
    {
        // With no line open, one is created and closed at once. This is how two BR tags in a row
        // leave a blank line between the texts around them.
        if (!open)
            line();
        open = false;
    }
    void endParagraph()
    {
        // The character style is left alone, so bold that is still on carries into the next
        // paragraph.
        open = false;
        align = Alignment::LeftJustify;
        paragraphBackground.reset();
    }
};

} // namespace

std::vector<NoteLine> ParseNoteText(const std::string& text)
{
    Builder b;
    if (text.find('<') == std::string::npos) {
        size_t start = 0;
        // The last round may start at the very end of the text, so "a\n" gives two lines, "a" and
        // an empty one.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string l = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            b.text(l);
            b.breakLine();
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // The loop makes one blank line even for empty input, but an empty note gives no lines.
        if (text.empty())
            b.lines.clear();
        return b.lines;
    }
    std::string pending;
    bool lastSpace = false;
    auto flush = [&] {
        b.text(pending);
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '<') {
            size_t end = text.find('>', i);
            if (end == std::string::npos) {
                // A '<' with no '>' after it starts no tag. The rest of the text is kept as it
                // stands, and the flush after the loop writes it out.
                pending += text.substr(i);
                break;
            }
            Tag t = parseTag(text.substr(i + 1, end - i - 1));
            i = end + 1;
            // This must come before the tag is acted on, as the pending text belongs to the old
            // style and the old line. It may also open a line, which the b.open tests below rely
            // on.
            flush();
            if (t.name == "P") {
                if (b.open)
                    b.endParagraph();
                std::string a = sys::upperCase(t.attr("ALIGN"));
                // Only the builder's settings change here; the line itself waits for text, so two
                // P tags in a row don't add a blank line.
                b.align = a == "CENTER" ? Alignment::Center
                    : a == "RIGHT"      ? Alignment::RightJustify
                                        : Alignment::LeftJustify;
                b.paragraphBackground = ParseNoteColor(t.attr("BGCOLOR"));
                lastSpace = true;
            } else if (t.name == "/P") {
                // An empty paragraph still takes up a line.
                if (!b.open)
                    b.line();
                b.endParagraph();
                lastSpace = true;
            } else if (t.name == "BR") {
                b.breakLine();
                lastSpace = true;
            } else if (t.name == "B")
                b.style.bold = true;
            else if (t.name == "/B")
                b.style.bold = false;
            else if (t.name == "I")
                b.style.italic = true;
            else if (t.name == "/I")
                b.style.italic = false;
            else if (t.name == "U")
                b.style.underline = true;
            else if (t.name == "/U")
                b.style.underline = false;
            else if (t.name == "FONT") {
                b.fonts.push_back(b.style);
                if (auto col = ParseNoteColor(t.attr("COLOR")))
                    b.style.color = col;
                if (auto bg = ParseNoteColor(t.attr("BGCOLOR")))
                    b.style.background = bg;
            } else if (t.name == "/FONT") {
                if (!b.fonts.empty()) {
                    // Only the colours go back to what they were before the FONT tag. Bold
                    // switched on inside it stays on until its own closing tag.
                    Style kept = b.style;
                    b.style = b.fonts.back();
                    b.fonts.pop_back();
                    b.style.bold = kept.bold;
                    b.style.italic = kept.italic;
                    b.style.underline = kept.underline;
                }
            }
            continue;
        }
        if (c == '&') {
            size_t end = text.find(';', i);
            // The name may have at most five characters, so a stray '&' isn't paired with a
            // semicolon far along in the text.
            if (end != std::string::npos && end - i <= 6) {
                std::string e = entity(text.substr(i + 1, end - i - 1));
                if (!e.empty()) {
                    pending += e;
                    // An nbsp counts as a character, not as white space: two in a row stay two,
                    // and one can start a line.
                    lastSpace = false;
                    i = end + 1;
                    continue;
                }
            }
        }
        if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            // white space collapses; none at the start of a line
            if (!lastSpace && (b.open || !pending.empty()))
                pending += ' ';
            // Set even when the blank was dropped, and kept across style tags. A blank on each
            // side of a B tag thus gives a single one, in the run before the tag.
            lastSpace = true;
            ++i;
            continue;
        }
        pending += c;
        lastSpace = false;
        ++i;
    }
    flush();
    // trailing blanks of each run end
    for (auto& l : b.lines)
        if (!l.runs.empty())
            while (!l.runs.back().text.empty() && l.runs.back().text.back() == ' ')
                l.runs.back().text.pop_back();
    return b.lines;
}

std::string NotePlainText(const std::string& text)
{
    std::string s;
    auto lines = ParseNoteText(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only, so blank lines survive but the last line gets no break
        // after it.
        if (i)
            s += '\n';
        s += lines[i].Text();
    }
    return s;
}

} // namespace platform::ui
