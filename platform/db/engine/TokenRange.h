#pragma once
// Helpers over ranges [b, e) of tokens, shared by the translator's passes, the blocks and DDL:
// matching parentheses, name chains, top-level splits, and tokens made on the fly.
#include "platform/db/engine/Tokenizer.h"
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::db::detail {

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// Index of the parenthesis closing the one at open; ORA-00907 when there is none before e.
std::size_t matchParen(const Tokens& t, std::size_t open, std::size_t e);
// Index of the END closing the CASE at i; ORA-00905 when there is none before e.
std::size_t caseEnd(const Tokens& t, std::size_t i, std::size_t e);
// Words of the dialect that are never a name or an alias.
bool isReserved(const Token& t);
bool isNameTok(const Token& t);
// End of a dotted name chain starting at i (exclusive).
std::size_t chainEnd(const Tokens& t, std::size_t i, std::size_t e);
// End of the primary (signs, CASE, parenthesis, name or call, literal) starting at i.
std::size_t primaryEnd(const Tokens& t, std::size_t i, std::size_t e);
// The ranges of [b, e) between top-level separators (an operator or a word).
Ranges splitTop(const Tokens& t, std::size_t b, std::size_t e, std::string_view sep);
// The THEN and ELSE branches of the CASE expression [b, e) (b at CASE, e past its END), in order.
Ranges caseBranches(const Tokens& t, std::size_t b, std::size_t e);
// Index of the first top-level word among words in [b, e), or e.
std::size_t findTop(const Tokens& t, std::size_t b, std::size_t e, std::initializer_list<std::string_view> words);
// Index of the first top-level operator o in [b, e), or e.
std::size_t findTopOp(const Tokens& t, std::size_t b, std::size_t e, std::string_view o);

Token word(std::string w);
Token op(std::string o);
Token qident(std::string s);

} // namespace platform::db::detail
