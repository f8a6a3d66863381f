#pragma once
// Random outer joins of the dialect's (+) form, each written several ways that must answer alike.
#include <string>
#include <string_view>

namespace zepta::fuzz {

// One statement over two to four small tables (inline views of a few rows, NULLs among them),
// chosen by the bytes of choices: tables inner-joined, cross-joined or outer-joined to earlier
// ones (to one, to several, to constants only, in chains), filters after the joins. It runs as
// written with (+) marks in a shuffled FROM list and WHERE, with its WHERE in parentheses and a
// run of its conditions grouped, with its FROM list reversed, and as its ANSI form with LEFT
// JOINs. Returns "" when every form answers the same rows; otherwise the forms and their answers.
std::string compareOuterJoinForms(std::string_view choices);

} // namespace zepta::fuzz
