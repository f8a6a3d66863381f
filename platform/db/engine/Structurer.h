#pragma once
// The clause pass over a query or DML statement's tokens: it copies them into out, rewriting
// the clauses SQLite reads otherwise.
#include "platform/db/engine/TranslatorPasses.h"

namespace platform::db::detail {

// Aliases for every select item (names as the database reports them), NULLS LAST/FIRST in every
// ORDER BY, ROWNUM conditions to LIMIT, table positions marked, INSERT and UPDATE values wrapped
// in the column conversion.
struct Structurer {
    const Tokens& t;
    const Dictionary& dict;
    const Catalog& catalog;
    Tokens out;
    std::vector<ColumnType> hints;
    bool topList = true;
    const ObjectDef* target = nullptr;
    std::vector<std::string> returningInto;
    int level = 0; // sub-query nesting
    std::vector<const ColumnDef*> insertColumns; // INSERT ... SELECT: the target column of each item
    // How deep the pass has gone: queries inside one another, and each rewrite of a select that is
    // structured again; past the limit the statement is refused, so no rewrite recurses without end.
    int depth = 0;

    void emit(std::size_t b, std::size_t e) { out.insert(out.end(), t.begin() + b, t.begin() + e); }
    // "SELECT * FROM", before a sub-query that stands for rows
    void selectAllFrom();
    // A sub-query of a FROM or WITH: its select list is not the statement's.
    void subQuery(std::size_t b, std::size_t e);
    // Expressions: copies, recursing into sub-queries and window clauses.
    void expr(std::size_t b, std::size_t e);
    // LISTAGG(x, sep) WITHIN GROUP (ORDER BY k [DESC]) -> ZLISTAGG(x, sep, k, 'A'|'D')
    std::size_t listagg(std::size_t i, std::size_t e);
    void overClause(std::size_t b, std::size_t e);
    void orderItems(std::size_t b, std::size_t e);
    // A compound query: selects joined by set operators, then an ORDER BY.
    void query(std::size_t b, std::size_t e);
    std::size_t clause(std::size_t b, std::size_t e, const char* w);
    static bool outerMark(const Tokens& x, std::size_t i, std::size_t e);
    // Oracle's (+) outer joins over a comma list become LEFT JOINs: the conditions that mark a table
    // optional (however parentheses group the WHERE's ANDs) become its ON clause, every other one
    // stays in WHERE, and each table joins after the tables its ON names. Returns false when the
    // select has none (OuterJoins.cpp).
    bool outerJoins(std::size_t b, std::size_t e, bool inCompound);
    void simpleSelect(std::size_t b, std::size_t e, bool inCompound);
    // FROM (SELECT * FROM source WHERE conds LIMIT n) alias, for a select that aggregates:
    // ROWNUM numbers the rows before they are grouped. Over several sources the sub-query gives
    // each table's rowid (the row number of a sub-query, view or WITH name), and each source is
    // read again by it under its own name. False (nothing written) when the sources cannot be
    // named apart or the select list reads every column (a row number would be among them).
    bool derivedRows(std::size_t from, std::size_t fe, std::size_t listB, std::size_t listE, Ranges& conds,
                     Tokens& limit);
    // One item of a FROM list: the source [b, source), its alias to end (the name it is read by
    // is the alias, else the table's bare name, else a name given here), and whether it has no
    // rowid, so that its rows are numbered.
    struct FromItem {
        std::size_t b, source, end;
        Token name;
        bool numbered;
    };
    // Each item of a FROM list of sources and joins; none when two take one name or the joins
    // merge columns.
    std::vector<FromItem> joinedItems(std::size_t b, std::size_t e) const;
    // An item as the joined rows read it: a source with no rowid gets the column ZROWID numbering
    // its rows.
    void fromItem(const FromItem& item);
    void selectList(std::size_t b, std::size_t e);
    // The heading of an unaliased select item: its text as written, without blanks.
    std::string heading(std::size_t b, std::size_t e) const;
    static bool joinWord(const Token& x);
    // One table reference at i; returns the index after it and its alias.
    std::size_t tableRef(std::size_t i, std::size_t e, bool allowAlias);
    void fromClause(std::size_t b, std::size_t e, bool expectTable = true);
    // The ROWNUM conditions of a WHERE (b is the keyword) that become a LIMIT, put in limit;
    // returns the other conditions, or the whole condition when there is no limit.
    Ranges rownumLimit(std::size_t b, std::size_t e, Tokens& limit) const;
    // WHERE and its conditions joined by AND; nothing when there are none.
    void whereClause(const Ranges& conds);
    // Whether a select reduces its rows: GROUP BY, HAVING, DISTINCT or an aggregate in its list.
    bool reduces(std::size_t listB, std::size_t listE, bool grouped) const;
    // How deep aggregates nest in [b, e), sub-queries and windows apart (1: no aggregate of one).
    int aggregateDepth(std::size_t b, std::size_t e) const;
    // The table an INSERT, UPDATE or DELETE writes, at i: copied and marked; returns the
    // index after its name. A missing name is ORA-00903.
    std::size_t writeTarget(std::size_t i, std::size_t e);
    void wrapValue(std::size_t b, std::size_t e, const ColumnDef* col);
    const ColumnDef* column(const std::string& name) const;
    void returning(std::size_t b, std::size_t e);
    // ORA-00957 when a statement names one column twice (INSERT's list, UPDATE's SET).
    static void duplicateColumns(std::vector<std::string> names);
    void insert(std::size_t b, std::size_t e);
    void update(std::size_t b, std::size_t e);
    void del(std::size_t b, std::size_t e);
};

} // namespace platform::db::detail
