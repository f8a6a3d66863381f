#pragma once
// The translator's passes, in the order they run over a query or DML statement: concatenation,
// clauses, blank padding, then the SQLite text.
#include "platform/db/engine/TokenRange.h"
#include "platform/db/engine/Translator.h"

namespace platform::db::detail {

// `a || b || c` becomes ZCONCAT(a, b, c); date operands become ZDATETEXT(x).
Tokens concatPass(const Tokens& t, const Dictionary& dict);

// What the clause pass makes of a statement.
struct Structured {
    Tokens tokens;
    std::vector<ColumnType> hints; // inferred types of the top select list
    std::vector<std::string> returningInto;
    const ObjectDef* target = nullptr; // the table an INSERT, UPDATE or DELETE writes
};
Structured structureClauses(const Tokens& t, Translation::Kind kind, const Dictionary& dict, const Catalog& catalog);

// Comparisons of text operands padded as the suite's database pads them, whichever side each
// stands on: a CHAR operand (a CHAR column, UPPER, LOWER or NVL of one) against a VARCHAR2 one
// compares as it is, against a CHAR one or a literal blank-padded (COLLATE words written).
Tokens blankPaddingPass(Tokens t, const Dictionary& dict);

// An expression of + - * / over operands, as a tree in precedence order (root last in nodes).
// Kind is what a part gives (Integer: a whole number for sure; Date: a date); Form is how the
// emitter writes an operator: as SQLite's own (integers, dates) or as the decimal function.
struct Arithmetic {
    enum class Kind { Integer, Number, Date };
    enum class Form { Native, Decimal };
    struct Node {
        std::size_t b, e; // the tokens it covers
        int left, right; // children; -1 for an operand
        std::size_t op; // the operator's token
        Kind kind;
        Form form;
    };
    std::vector<Node> nodes;
    int root = -1;
    std::size_t end = 0; // past the last operand
};
// The arithmetic expression whose first operand starts at i, within [i, e); false when no
// operator follows the first operand.
bool arithmeticAt(const Tokens& t, std::size_t i, std::size_t e, const Dictionary& dict, Arithmetic& out);
// What kind of number tokens [b, e) give (Number when they are not one expression).
Arithmetic::Kind expressionKind(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict);
bool hasArithmetic(const Tokens& t);
// Whether tokens [b, e) surely give a number (a numeric literal, column or function, arithmetic,
// or a choice among results one of which is a number): the type a query's column has before any
// row tells it.
bool isNumberExpr(const Tokens& t, std::size_t b, std::size_t e, const Dictionary& dict);

// Writes structured tokens as SQLite text into tr.sql, numbering the binds into tr.params.
void emitSqlite(const Tokens& t, const Dictionary& dict, const Catalog& catalog, Translation& tr);

} // namespace platform::db::detail
