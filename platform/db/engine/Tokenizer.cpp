#include "platform/db/engine/Tokenizer.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Text.h"
#include <cctype>

namespace platform::db::detail {

std::string upperAscii(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return r;
}

namespace {
bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }
} // namespace

std::string upperText(std::string_view s) { return sys::upperCase(s); }
std::string lowerText(std::string_view s) { return sys::lowerCase(s); }

Tokens tokenize(std::string_view s)
{
    // A NUL is refused anywhere, literals included: SQLite would stop reading the rebuilt text
    // there and run what came before it.
    if (s.find('\0') != std::string_view::npos)
        throw invalidCharacter();
    Tokens out;
    std::size_t i = 0, n = s.size();
    auto push = [&](Tok k, std::string text, std::string raw = {}) {
        out.push_back(Token {k, std::move(text), std::move(raw)});
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        // Any other control byte is no part of a statement outside a literal or comment.
        if (c < 0x20 || c == 0x7f)
            throw invalidCharacter();
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            auto end = s.find("*/", i + 2);
            if (end == std::string_view::npos)
                throw DatabaseError(1742, "comment not properly terminated");
            i = end + 2;
            continue;
        }
        if (c == '\'') {
            std::string v;
            ++i;
            for (;;) {
                if (i >= n)
                    throw DatabaseError(1756, "quoted string not properly terminated");
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            push(Tok::String, std::move(v));
            continue;
        }
        if (c == '"') {
            std::string v;
            ++i;
            for (;;) {
                if (i >= n)
                    throw DatabaseError(1740, "missing double quote in identifier");
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        v += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            if (v.empty())
                throw DatabaseError(1741, "illegal zero-length identifier");
            push(Tok::QIdent, std::move(v));
            continue;
        }
        // ".5" is a number, but "1..3" is 1, "..", 3: a '.' right after another starts no number
        if (std::isdigit(c) ||
            (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
             !(i > 0 && s[i - 1] == '.'))) {
            std::size_t b = i;
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E') && i + 1 < n &&
                (std::isdigit(static_cast<unsigned char>(s[i + 1])) ||
                 ((s[i + 1] == '+' || s[i + 1] == '-') && i + 2 < n &&
                  std::isdigit(static_cast<unsigned char>(s[i + 2]))))) {
                i += 2;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            push(Tok::Number, std::string(s.substr(b, i - b)));
            continue;
        }
        if (identStart(c)) {
            std::size_t b = i;
            while (i < n && identChar(static_cast<unsigned char>(s[i])))
                ++i;
            std::string raw(s.substr(b, i - b));
            push(Tok::Ident, upperAscii(raw), raw);
            continue;
        }
        if (c == ':') {
            if (i + 1 < n && s[i + 1] == ':') {
                // "::" is a literal colon; "::=" is the assignment.
                if (i + 2 < n && s[i + 2] == '=') {
                    push(Tok::Op, ":=");
                    i += 3;
                } else {
                    push(Tok::Op, ":");
                    i += 2;
                }
                continue;
            }
            if (i + 1 < n && s[i + 1] == '=') {
                push(Tok::Op, ":=");
                i += 2;
                continue;
            }
            if (i + 1 < n && (identChar(static_cast<unsigned char>(s[i + 1])))) {
                std::size_t b = ++i;
                while (i < n && identChar(static_cast<unsigned char>(s[i])))
                    ++i;
                push(Tok::Bind, upperAscii(s.substr(b, i - b)));
                continue;
            }
            if (i + 1 < n && s[i + 1] == '"') {
                auto end = s.find('"', i + 2);
                if (end == std::string_view::npos)
                    throw DatabaseError(1740, "missing double quote in identifier");
                push(Tok::Bind, upperAscii(s.substr(i + 2, end - i - 2)));
                i = end + 1;
                continue;
            }
            push(Tok::Op, ":");
            ++i;
            continue;
        }
        static const char* two[] = {"||", "=>", "<=", ">=", "<>", "!=", "^=", "**"};
        bool done = false;
        if (i + 1 < n) {
            for (auto t : two) {
                if (s[i] == t[0] && s[i + 1] == t[1]) {
                    std::string op(t);
                    if (op == "!=" || op == "^=")
                        op = "<>";
                    push(Tok::Op, op);
                    i += 2;
                    done = true;
                    break;
                }
            }
        }
        if (done)
            continue;
        push(Tok::Op, std::string(1, static_cast<char>(c)));
        ++i;
    }
    return out;
}

std::string dialectText(const Tokens& t, std::size_t b, std::size_t e)
{
    std::string r;
    for (std::size_t i = b; i < e && i < t.size(); ++i) {
        const Token& k = t[i];
        if (!r.empty())
            r += ' ';
        switch (k.kind) {
        case Tok::Ident:
            r += k.raw.empty() ? k.text : k.raw;
            break;
        case Tok::QIdent: {
            r += '"';
            for (char c : k.text) {
                if (c == '"')
                    r += '"';
                r += c;
            }
            r += '"';
            break;
        }
        case Tok::String: {
            r += '\'';
            for (char c : k.text) {
                if (c == '\'')
                    r += '\'';
                r += c;
            }
            r += '\'';
            break;
        }
        case Tok::Number:
            r += k.text;
            break;
        case Tok::Bind:
            r += ':';
            r += k.text;
            break;
        case Tok::Op:
            if (k.text == ":")
                r += "::";
            else if (k.text == ":=")
                r += ":=";
            else
                r += k.text;
            break;
        }
    }
    return r;
}

} // namespace platform::db::detail
