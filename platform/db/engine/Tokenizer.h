#pragma once
// Tokens of the suite's dialect: string literals, quoted identifiers, comments and bind
// parameters are recognised as such; comments are dropped.
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::detail {

enum class Tok { Ident, QIdent, String, Number, Bind, Op };

struct Token {
    Tok kind;
    std::string text; // Ident: upper case; QIdent/String: content unescaped; Bind: upper name
    std::string raw; // Ident: as written
    unsigned char mark = 0; // set by the translator: 1 table name, 2 table name that gets an alias
    // set by the concatenation pass on the calls it writes, which a column's heading does not show:
    // 1 a concatenation (headed as its operands joined by ||), 2 a conversion of one operand
    unsigned char written = 0;
    bool isWord(std::string_view w) const { return kind == Tok::Ident && text == w; }
    bool isOp(std::string_view o) const { return kind == Tok::Op && text == o; }
    // =, <>, <, >, <= or >= (the tokenizer writes != and ^= as <>)
    bool isComparison() const { return isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">="); }
};

using Tokens = std::vector<Token>;

// Throws DatabaseError for an unterminated literal or comment.
Tokens tokenize(std::string_view sql);
// Dialect text of tokens [b, e), for statements of a block and error-free round trips.
std::string dialectText(const Tokens& t, std::size_t b, std::size_t e);
std::string upperAscii(std::string_view s);
// UTF-8 aware case folding of Latin letters (accented ones included).
std::string upperText(std::string_view s);
std::string lowerText(std::string_view s);

} // namespace platform::db::detail
