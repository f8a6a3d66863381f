// The Filter text of a dataset: comparisons of fields with literals joined by AND, OR and NOT,
// with parentheses: "SITUACAO = 'PE' AND (VALOR > 10 OR [Data Abate] IS NULL)". A text literal
// ending in "*" matches by its beginning.
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Text.h"
#include <cctype>
#include <charconv>
#include <cmath>

namespace platform::db {

namespace {

// Keywords have no kind of their own: AND, OR, NOT, IS and NULL arrive as Name and are told apart
// by isWord. The text of a literal or quoted name comes without its delimiters.
struct Tok {
    enum Kind { End, Name, Text, Number, Op, LParen, RParen } kind = End;
    std::string text;
};

// Evaluates the filter against the current row while parsing it; no tree is kept. expr, term and
// factor call one another, so NOT binds tighter than AND, and AND tighter than OR. tok_ is the one
// token of lookahead: each method starts with it on its first token and leaves it on the first one
// it did not use.
class FilterParser {
public:
    FilterParser(DataSet& ds, std::string_view src)
        : ds_(ds)
        , s_(src)
    {
        advance();
    }

    bool parse()
    {
        bool v = expr();
        // Anything left over is an error, as the B in "A = 1 B". A blank filter fails earlier,
        // because factor needs a name.
        if (tok_.kind != Tok::End)
            fail();
        return v;
    }

private:
    [[noreturn]] void fail() { throw DataSetError("Invalid filter expression: " + std::string(s_)); }

    void advance()
    {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
        // The default kind is End, so running out of text needs no further step.
        tok_ = Tok {};
        if (pos_ >= s_.size())
            return;
        char c = s_[pos_];
        if (c == '(') {
            tok_.kind = Tok::LParen;
            ++pos_;
            return;
        }
        if (c == ')') {
            tok_.kind = Tok::RParen;
            ++pos_;
            return;
        }
        if (c == '\'') {
            std::string t;
            ++pos_;
            while (pos_ < s_.size()) {
                if (s_[pos_] == '\'') {
                    // A doubled quote stands for one quote within the literal: 'D''Oeste' is read
                    // as D'Oeste.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                        t += '\'';
                        pos_ += 2;
                        continue;
                    }
                    break;
                }
                t += s_[pos_++];
            }
            if (pos_ >= s_.size())
                fail();
            ++pos_;
            tok_ = {Tok::Text, t};
            return;
        }
        if (c == '[' || c == '"') {
            char close = c == '[' ? ']' : '"';
            size_t e = s_.find(close, pos_ + 1);
            if (e == std::string_view::npos)
                fail();
            tok_ = {Tok::Name, std::string(s_.substr(pos_ + 1, e - pos_ - 1))};
            pos_ = e + 1;
            return;
        }
        if (c == '=' || c == '<' || c == '>') {
            std::string op(1, c);
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '=' || (c == '<' && s_[pos_] == '>')))
                op += s_[pos_++];
            tok_ = {Tok::Op, op};
            return;
        }
        // The minus sign belongs to the literal, as the grammar has no arithmetic. The scan
        // accepts several points, as in "1.2.3", and leaves it to number() to refuse them.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            size_t b = pos_++;
            const auto digit = [this](size_t i) {
                return i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i]));
            };
            while (digit(pos_) || (pos_ < s_.size() && s_[pos_] == '.'))
                ++pos_;
            // an exponent: "1e5", "2.5E-3"
            if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
                // The "e" is taken only when a digit follows it, with or without a sign. In "2E"
                // the number is "2" and "E" becomes the next token.
                size_t e = pos_ + 1;
                if (e < s_.size() && (s_[e] == '+' || s_[e] == '-'))
                    ++e;
                if (digit(e)) {
                    pos_ = e;
                    while (digit(pos_))
                        ++pos_;
                }
            }
            tok_ = {Tok::Number, std::string(s_.substr(b, pos_ - b))};
            return;
        }
        // A bare name ends at a blank, a parenthesis or a comparison sign, so "VALOR>10" needs no
        // blanks. The branches above have ruled these out as first character, so at least one
        // character is consumed and the scan moves on.
        size_t b = pos_;
        while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_])) && s_[pos_] != '(' &&
               s_[pos_] != ')' && s_[pos_] != '=' && s_[pos_] != '<' && s_[pos_] != '>')
            ++pos_;
        tok_ = {Tok::Name, std::string(s_.substr(b, pos_ - b))};
    }

    // A number literal of the filter, written with a point whatever the locale; anything else
    // ("-", "..5", "1e999") is not a filter.
    double number(const std::string& t)
    {
        double v = 0;
        const char *b = t.data(), *e = b + t.size();
        const auto [end, ec] = std::from_chars(b, e, v);
        // All of the text must be used: "1.2.3" stops at the second point and is refused.
        if (ec != std::errc() || end != e || !std::isfinite(v))
            fail();
        return v;
    }

    bool isWord(const char* w) const { return tok_.kind == Tok::Name && detail::equalsNoCase(tok_.text, w); }

    bool expr()
    {
        bool v = term();
        while (isWord("OR")) {
            advance();
            // The right side is parsed into r before the two are joined. With v || term() a true
            // left side would skip the call, and the tokens of the right side would be left
            // unread.
            bool r = term();
            v = v || r;
        }
        return v;
    }
    bool term()
    {
        bool v = factor();
        while (isWord("AND")) {
            advance();
            // Parsed first for the same reason as in expr: a false left side must not leave the
            // right side's tokens behind.
            bool r = factor();
            v = v && r;
        }
        return v;
    }
    bool factor()
    {
        if (isWord("NOT")) {
            advance();
            // Applies to the next factor only: "NOT A = 1 AND B = 2" means (NOT A = 1) AND B = 2.
            return !factor();
        }
        if (tok_.kind == Tok::LParen) {
            advance();
            bool v = expr();
            if (tok_.kind != Tok::RParen)
                fail();
            advance();
            return v;
        }
        if (tok_.kind != Tok::Name)
            fail();
        // The field is looked up before advance(), which overwrites the token's text.
        Field& f = ds_.FieldByName(tok_.text);
        advance();
        Variant have = f.Value();
        if (isWord("IS")) {
            advance();
            bool neg = false;
            if (isWord("NOT")) {
                neg = true;
                advance();
            }
            if (!isWord("NULL"))
                fail();
            advance();
            // For a NULL field, IS NULL gives true != false, which is true, and IS NOT NULL gives
            // true != true, which is false.
            return have.isNull() != neg;
        }
        if (tok_.kind != Tok::Op)
            fail();
        std::string op = tok_.text;
        advance();
        // Copied because advance() replaces tok_, while the literal is needed down to the
        // comparison.
        Tok lit = tok_;
        if (lit.kind != Tok::Text && lit.kind != Tok::Number && !isWord("NULL"))
            fail();
        // Converted before the NULL test below, so a malformed number fails the filter even on a
        // row whose field is NULL.
        const double litNumber = lit.kind == Tok::Number ? number(lit.text) : 0; // checked on every row
        advance();
        // The only Name let through above is NULL. "= NULL" and "<> NULL" act as IS NULL and IS
        // NOT NULL; the ordering operators give false.
        if (lit.kind == Tok::Name)
            return op == "=" ? have.isNull() : op == "<>" ? !have.isNull() : false;
        // NULL meets no comparison with a value, not even "<>". The result is a plain false,
        // though, so "NOT A = 1" is true on a row where A is NULL.
        if (have.isNull())
            return false;
        int cmp = 0;
        // Text is compared as text only if the literal is quoted and the field is neither numeric
        // nor date. An unquoted number against a String field is compared by number.
        if (lit.kind == Tok::Text && !isNumericType(f.DataType()) && !isDateType(f.DataType())) {
            std::string a = detail::valueToText(have);
            std::string b = lit.text;
            // 'PE*' loses its star and is compared with the first two characters of the value:
            // "PENDENTE" matches, "P" does not. A lone '*' matches any value that is not NULL.
            // With the ordering operators the star is an ordinary character.
            if (!b.empty() && b.back() == '*' && (op == "=" || op == "<>")) {
                b.pop_back();
                bool m = a.compare(0, b.size(), b) == 0;
                return op == "=" ? m : !m;
            }
            // Plain string order, so upper and lower case differ.
            cmp = a < b ? -1 : a > b ? 1 : 0;
        } else {
            // Dates are compared as numbers too, so a date field can stand against a quoted date
            // or a bare number.
            double a = isDateType(f.DataType()) ? detail::valueToDateTime(have) : detail::valueToFloat(have);
            double b = 0;
            if (lit.kind == Tok::Number)
                b = litNumber;
            else
                b = isDateType(f.DataType()) ? detail::textToDateTime(lit.text) : detail::textToFloat(lit.text);
            cmp = a < b ? -1 : a > b ? 1 : 0;
        }
        if (op == "=")
            return cmp == 0;
        if (op == "<>")
            return cmp != 0;
        if (op == "<")
            return cmp < 0;
        if (op == ">")
            return cmp > 0;
        if (op == "<=")
            return cmp <= 0;
        if (op == ">=")
            return cmp >= 0;
        // Reached by "==", which advance() reads as one operator but no branch knows. fail() does
        // not return, so no value is needed here.
        fail();
    }

    DataSet& ds_;
    // A view, not a copy: the filter's text must outlive the parser.
    std::string_view s_;
    size_t pos_ = 0;
    Tok tok_;
};

} // namespace

// A new parser for each call, so the text is parsed again for every row tested, and the fields
// give the values of the row that is current at that moment.
bool DataSet::evalFilter() { return FilterParser(*this, Filter).parse(); }

} // namespace platform::db
