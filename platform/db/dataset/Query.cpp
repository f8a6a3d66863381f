/*
 * Runs a SQL statement as a dataset. A change of the text closes the dataset and parses it again
 * into parameters and engine text. Opening prepares a cursor, takes parameter values from an
 * active master, binds them and copies the rows into cells; ExecSQL runs the statement without
 * keeping rows. A second part reads the select list on demand to tell plain columns from computed
 * ones, so that ComputedOver and ComputedFrom can say how a computed field depends on the table
 * being updated.
 */
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/Text.h"
#include "platform/db/engine/Tokenizer.h"
#include <algorithm>
#include <functional>

namespace platform::db {

// Passes record changes of the master on to the query. A null field means the record as a whole; a
// change of a single field is ignored and does not reopen the query.
class Query::MasterLink : public DataLink {
public:
    explicit MasterLink(Query& q)
        : q_(q)
    {
    }
    void DataChanged(Field* field) override
    {
        if (!field)
            q_.masterChanged();
    }
    void StateChanged() override { }

private:
    Query& q_;
};

Query::Query()
{
    sql_.OnChange = [this] { sqlChanged(); };
}

Query::Query(DatabaseComponent* database)
    : Query()
{
    SetDatabase(database);
}

Query::~Query()
{
    closeWithoutEvents();
    // The database component knows this dataset by its address while it is registered, so the
    // registration has to end here.
    if (registeredWith_)
        registeredWith_->unregisterDataSet(this);
}

void Query::SetDatabaseName(std::string name)
{
    Close();
    databaseName_ = std::move(name);
    database_ = nullptr;
}

void Query::SetDatabase(DatabaseComponent* db)
{
    Close();
    database_ = db;
    if (db)
        databaseName_ = db->DatabaseName();
    // A null database comes through here too and leaves the query unregistered; the database name
    // is kept, so a later lookup goes by that name.
    if (registeredWith_ && registeredWith_ != db) {
        registeredWith_->unregisterDataSet(this);
        registeredWith_ = nullptr;
    }
    if (db) {
        db->registerDataSet(this);
        registeredWith_ = db;
    }
}

DatabaseComponent* Query::GetDatabase() const
{
    if (database_)
        return database_;
    return DatabaseComponent::FindDatabase(databaseName_);
}

// Resolves the database and moves the registration to it if another one, or none, was held. Throws
// if the name is unknown, so the callers can use the reference at once.
DatabaseComponent& Query::database()
{
    DatabaseComponent* db = GetDatabase();
    if (!db)
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Unknown database: " + databaseName_);
    if (registeredWith_ != db) {
        if (registeredWith_)
            registeredWith_->unregisterDataSet(this);
        db->registerDataSet(this);
        registeredWith_ = db;
    }
    return *db;
}

void Query::databaseGone()
{
    cursor_.reset();
    // Has to run before registeredWith_ is cleared. A pointer to some other component is kept; the
    // matching one is dropped and GetDatabase falls back to the name.
    if (database_ == registeredWith_)
        database_ = nullptr;
    registeredWith_ = nullptr;
}

Session* Query::updateSession() { return &database().session(); }

std::uint64_t Query::openTransaction() const
{
    // GetDatabase, unlike database(), neither registers the query nor throws when the database is
    // unknown; the answer is then 0.
    const DatabaseComponent* db = GetDatabase();
    return db ? db->TransactionSerial() : 0;
}

// The cursor has to go, as prepareCursor would otherwise keep the one made from the old text.
// Values survive by name: going from "A = :A" to "A = :A AND B = :B" keeps value and type of A,
// while B starts untyped and unbound. The computed items are just marked stale and read again when
// asked for.
void Query::sqlChanged()
{
    Close();
    cursor_.reset();
    Params old = std::move(params_);
    params_ = Params();
    detail::ParsedSql p = detail::parseSql(sql_.Text());
    ++parseCount_;
    for (const auto& n : p.names)
        params_.CreateParam(FieldType::Unknown, n);
    params_.AssignValues(old);
    engineText_ = std::move(p.text);
    renamed_ = std::move(p.renamed);
    computedKnown_ = false;
}

namespace {

bool nameToken(const detail::Token& k) { return k.kind == detail::Tok::Ident || k.kind == detail::Tok::QIdent; }

// The tables of a FROM list of the plain form "schema.table alias, (subquery) alias, table, ..."
// starting at i, each as (name as written, alias or name); a subquery has no name. Empty for
// anything else (joins). `end` is left at the token that ends the list.
std::vector<std::pair<std::string, std::string>> fromTables(const detail::Tokens& t, std::size_t i,
                                                            std::size_t* end = nullptr)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto ends = [](const detail::Token& k) {
        return k.isOp(")") || k.isWord("WHERE") || k.isWord("GROUP") || k.isWord("ORDER") || k.isWord("CONNECT") ||
            k.isWord("START") || k.isWord("HAVING") || k.isWord("UNION") || k.isWord("MINUS") ||
            k.isWord("INTERSECT") || k.isWord("FOR");
    };
    std::size_t from = i;
    int depth = 0;
    // Runs one step past the last token, so that the end of the text closes the last table as a
    // comma does. Commas and clause words inside parentheses are skipped.
    for (;; ++i) {
        if (i < t.size() && t[i].isOp("(")) {
            ++depth;
            continue;
        }
        if (i < t.size() && depth > 0) {
            if (t[i].isOp(")"))
                --depth;
            continue;
        }
        if (i < t.size() && !ends(t[i]) && !t[i].isOp(","))
            continue;
        if (end)
            *end = i;
        std::size_t e = i, n = e - from;
        if (n == 0)
            return {};
        if (t[from].isOp("(")) {
            // a subquery: its alias after the closing parenthesis
            if (!t[e - 1].isOp(")") && !(nameToken(t[e - 1]) && e - 2 > from && t[e - 2].isOp(")")))
                return {};
            out.emplace_back(std::string(), t[e - 1].isOp(")") ? std::string() : t[e - 1].text);
        } else {
            std::string alias;
            // Two tokens are "TABLE T" and four are "SCHEMA.TABLE T", the last being the alias;
            // one and three have none. The tokens of a join fail the shape test below, which
            // empties the whole result.
            if (n == 2 || n == 4) {
                if (!nameToken(t[e - 1]))
                    return {};
                alias = t[e - 1].text;
                --e;
            }
            if (!(e - from == 1 || (e - from == 3 && t[from + 1].isOp("."))) || !nameToken(t[from]) ||
                !nameToken(t[e - 1]))
                return {};
            std::string name = detail::dialectText(t, from, e);
            out.emplace_back(name, alias.empty() ? t[e - 1].text : alias);
        }
        if (i >= t.size() || !t[i].isOp(","))
            break;
        from = i + 1;
    }
    return out;
}

// The conditions of a WHERE clause starting at i, split at its top-level ANDs (those of a
// BETWEEN and of a CASE excepted), each as its tokens.
std::vector<detail::Tokens> whereConditions(const detail::Tokens& t, std::size_t i)
{
    std::vector<detail::Tokens> out;
    if (i >= t.size() || !t[i].isWord("WHERE"))
        return out;
    // "A = 1 AND B BETWEEN 2 AND 3 AND C = 4" gives three conditions: BETWEEN sets the flag, the
    // next AND clears it instead of splitting, and the one after that splits again.
    int depth = 0, cases = 0;
    bool between = false;
    std::size_t from = ++i;
    const auto take = [&](std::size_t e) {
        if (e > from)
            out.emplace_back(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(e));
    };
    for (; i < t.size(); ++i) {
        const detail::Token& k = t[i];
        if (k.isOp("(")) {
            ++depth;
        } else if (k.isOp(")")) {
            // A closing parenthesis not opened here ends the subquery this WHERE belongs to.
            if (--depth < 0)
                break;
        } else if (depth > 0) {
            continue;
        } else if (k.isWord("CASE")) {
            ++cases;
        } else if (k.isWord("END") && cases > 0) {
            --cases;
        } else if (k.isWord("BETWEEN")) {
            between = true;
        } else if (k.isWord("AND") && cases == 0) {
            if (between) {
                between = false;
                continue;
            }
            take(i);
            from = i + 1;
        } else if (k.isWord("GROUP") || k.isWord("ORDER") || k.isWord("CONNECT") || k.isWord("START") ||
                   k.isWord("HAVING") || k.isWord("UNION") || k.isWord("MINUS") || k.isWord("INTERSECT") ||
                   k.isWord("FOR")) {
            break;
        }
    }
    take(i);
    return out;
}

// The items of a select list that are not a plain column ("C.OBSERVACAO" and
// "C.OBSERVACAO \"Observação\"" are; "NVL(...) \"Valor Total\"", "0 AS TOTAL", "SYSDATE D" are not),
// and of each select its FROM list, its plain columns and its WHERE conditions. A select of "X.*"
// from a subquery takes the subquery's.
template <class Computed, class Select>
void computedItems(const detail::Tokens& t, std::size_t i, std::vector<Computed>& out, std::vector<Select>& selects)
{
    if (i >= t.size() || !t[i].isWord("SELECT"))
        return;
    ++i;
    if (i < t.size() && (t[i].isWord("DISTINCT") || t[i].isWord("UNIQUE") || t[i].isWord("ALL")))
        ++i;
    // These words look like column names but have no table column behind them, so an item made of
    // one counts as computed. A quoted identifier of the same spelling stays a column.
    const auto pseudo = [](const detail::Token& k) {
        return k.kind == detail::Tok::Ident &&
            (k.text == "SYSDATE" || k.text == "USER" || k.text == "UID" || k.text == "ROWNUM" || k.text == "NULL" ||
             k.text == "LEVEL");
    };
    bool star = false;
    const std::size_t first = out.size();
    Select select;
    const auto item = [&](std::size_t b, std::size_t e) {
        if (e <= b)
            return;
        if (t[e - 1].isOp("*")) {
            star = true;
            return;
        }
        std::size_t exprEnd = e;
        const detail::Token* alias = nullptr;
        // A last name not preceded by a dot is the alias: "C.X" has none, "C.X Y" has Y, and "0 AS
        // TOTAL" has TOTAL, with AS taken off the expression as well.
        if (nameToken(t[e - 1]) && e - b >= 2 && !t[e - 2].isOp(".")) {
            alias = &t[e - 1];
            exprEnd = e - 1;
            if (exprEnd - b >= 2 && t[exprEnd - 1].isWord("AS"))
                --exprEnd;
        }
        // A plain column is names and dots in turn, so its token count is odd: "C.X" has 3 tokens
        // and passes, "NVL(X, 0)" has 6 and fails.
        bool plain = (exprEnd - b) % 2 == 1;
        for (std::size_t k = b; plain && k < exprEnd; ++k)
            plain = (k - b) % 2 == 0 ? nameToken(t[k]) && !pseudo(t[k]) : t[k].isOp(".");
        if (plain)
            select.plain.push_back({exprEnd - b >= 3 ? t[exprEnd - 3].text : std::string(), t[exprEnd - 1].text,
                                    alias ? alias->text : t[exprEnd - 1].text});
        else if (alias)
            out.push_back({alias->text,
                           detail::Tokens(t.begin() + static_cast<std::ptrdiff_t>(b),
                                          t.begin() + static_cast<std::ptrdiff_t>(exprEnd)),
                           0});
    };
    // Parentheses are counted so that the comma in "NVL(A, 0)" or the FROM of a subquery in the
    // list does not end the item.
    int depth = 0;
    std::size_t from = i;
    for (; i < t.size(); ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && t[i].isOp(",")) {
            item(from, i);
            from = i + 1;
        } else if (depth == 0 && t[i].isWord("FROM"))
            break;
    }
    item(from, i);
    if (i < t.size()) {
        std::size_t end = t.size();
        select.from = fromTables(t, i + 1, &end);
        // An empty FROM list means its form was not understood; end may then lie in the middle of
        // it, so the conditions are not read.
        if (!select.from.empty())
            select.conditions = whereConditions(t, end);
    }
    // Has to come before the recursion, whose items belong to later selects; first leaves out
    // those of an outer one.
    for (std::size_t k = first; k < out.size(); ++k)
        out[k].select = selects.size();
    selects.push_back(std::move(select));
    // The first entry after FROM is followed if it is a parenthesis; i + 2 is then the subquery's
    // first word, and a star in there leads further down the same way.
    if (star && i + 2 < t.size() && t[i + 1].isOp("("))
        computedItems(t, i + 2, out, selects);
}

// Whether a word of an expression is the language's own rather than a column.
bool keyword(const detail::Token& k)
{
    static const char* const words[] = {"CASE", "WHEN", "THEN", "ELSE", "END",  "AND",     "OR",
                                        "NOT",  "IS",   "NULL", "IN",   "LIKE", "BETWEEN", "ESCAPE"};
    for (const char* w : words)
        if (k.isWord(w))
            return true;
    return false;
}

} // namespace

// Reads the select list on the first call after a change of the text and keeps the result. A text
// that fails to tokenize counts as having no computed items, and the flag is set even then, so the
// attempt is not repeated.
const std::vector<Query::Computed>& Query::computed() const
{
    if (!computedKnown_) {
        computed_.clear();
        selects_.clear();
        try {
            computedItems(detail::tokenize(engineText_), 0, computed_, selects_);
        } catch (const std::exception&) {
            computed_.clear();
            selects_.clear();
        }
        computedKnown_ = true;
    }
    return computed_;
}

// The last match wins: with one alias at two levels it is the subquery's item, which is appended
// after the outer select's. The pointer leads into computed_ and lasts until that list is read
// again.
const Query::Computed* Query::computedField(const Field& field) const
{
    const Computed* c = nullptr;
    for (const Computed& k : computed())
        if (detail::equalsNoCase(k.alias, field.FieldName()))
            c = &k;
    return c;
}

bool Query::ReadFromColumn(const Field& field) const { return computedField(field) == nullptr; }

namespace {

bool sameQualifier(const detail::Token& w, const std::string& alias)
{
    return w.kind == detail::Tok::Ident ? w.text == alias : detail::equalsNoCase(w.text, alias);
}

} // namespace

// The alias under which the computed item's select reads the update's table: by its full name or,
// where either leaves the schema out, by its last part. A table read twice is told apart by the
// alias the expression names or, failing that, the one whose column the update writes is read
// beside it; empty when none or still more than one.
std::string Query::tableAlias(const Computed& c, const std::string& table, const std::string& column) const
{
    const auto lastPart = [](const std::string& n) {
        const std::size_t dot = n.rfind('.');
        return dot == std::string::npos ? n : n.substr(dot + 1);
    };
    const auto unspaced = [](std::string n) {
        n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
        return n;
    };
    const std::string wanted = unspaced(table);
    const Select& s = selects_[c.select];
    std::vector<std::string> aliases;
    for (const auto& [written, a] : s.from) {
        const std::string name = unspaced(written);
        if (name.empty())
            continue;
        // "S.T" matches "T" by the last part but not "R.T", since there both names carry a schema.
        const bool same = name.find('.') != std::string::npos && wanted.find('.') != std::string::npos
            ? detail::equalsNoCase(name, wanted)
            : detail::equalsNoCase(lastPart(name), lastPart(wanted));
        if (same)
            aliases.push_back(a);
    }
    if (aliases.size() <= 1 || column.empty())
        return aliases.size() == 1 ? aliases[0] : std::string();
    // Returns the alias that fits if there is exactly one; a second fit makes the result empty.
    const auto only = [&](const std::function<bool(const std::string&)>& fits) {
        std::string found;
        for (const std::string& a : aliases)
            if (fits(a)) {
                if (!found.empty())
                    return std::string();
                found = a;
            }
        return found;
    };
    // With a table read as A and B, "A.X + 1" names A alone. "A.X + B.X" names both and leaves the
    // choice to the plain columns.
    std::string a = only([&](const std::string& a) {
        for (std::size_t k = 0; k + 1 < c.expr.size(); ++k)
            if (nameToken(c.expr[k]) && c.expr[k + 1].isOp(".") && sameQualifier(c.expr[k], a))
                return true;
        return false;
    });
    if (a.empty())
        a = only([&](const std::string& a) {
            for (const PlainColumn& p : s.plain)
                if (detail::equalsNoCase(p.qualifier, a) && detail::equalsNoCase(p.column, column))
                    return true;
            return false;
        });
    return a;
}

// Rewrites the expression token by token in the update's own terms: for alias C, "NVL(C.X, 0)"
// becomes "NVL(X, 0)". An empty result means that it cannot be stated over that table alone.
std::string Query::ComputedOver(const Field& field, const std::string& table) const
{
    const Computed* c = computedField(field);
    if (!c || selects_[c->select].from.empty())
        return {};
    // a table read twice is ambiguous here: which one the expression means is not told
    const std::string alias = tableAlias(*c, table, std::string());
    if (alias.empty())
        return {};
    // With a single table an unqualified name is taken as its column; with several it could belong
    // to another one, and the expression is given up.
    const bool only = selects_[c->select].from.size() == 1;
    const detail::Tokens& e = c->expr;
    detail::Tokens over;
    for (std::size_t k = 0; k < e.size(); ++k) {
        const detail::Token& w = e[k];
        // A parameter and a subquery bring in values from outside the table's row, so such an
        // expression is given up.
        if (w.kind == detail::Tok::Bind || w.isWord("SELECT"))
            return {};
        if (!nameToken(w)) {
            over.push_back(w);
            continue;
        }
        if (k + 2 < e.size() && e[k + 1].isOp(".")) {
            // a qualified column: of the update's table only, named as the update names it
            if (!sameQualifier(w, alias))
                return {};
            over.push_back(e[k + 2]);
            k += 2;
            continue;
        }
        // a function, a word of the language, or (with one table) that table's column
        if (!(k + 1 < e.size() && e[k + 1].isOp("(")) && !keyword(w) && !only)
            return {};
        over.push_back(w);
    }
    return detail::dialectText(over, 0, over.size());
}

// Finds the fields a computed field depends on: stored reads the column written, inputs read other
// columns of the same table that the expression names or reaches through join conditions. Both
// stay empty when the table's alias is not clear.
DataSet::ComputedSource Query::ComputedFrom(const Field& field, const std::string& table, const std::string& column)
{
    ComputedSource out;
    const Computed* c = computedField(field);
    if (!c || selects_[c->select].from.empty())
        return out;
    const std::string alias = tableAlias(*c, table, column);
    if (alias.empty())
        return out;
    const Select& s = selects_[c->select];
    // An unqualified column counts for the table just when the FROM list has a single entry. Null
    // if no plain item reads the column.
    const auto fieldReading = [&](const std::string& col) -> Field* {
        for (const PlainColumn& p : s.plain)
            if ((detail::equalsNoCase(p.qualifier, alias) || (p.qualifier.empty() && s.from.size() == 1)) &&
                detail::equalsNoCase(p.column, col))
                return FindField(p.field);
        return nullptr;
    };
    out.stored = fieldReading(column);
    // The table's columns a list of tokens names, and the other aliases of the FROM list it names.
    const auto names = [&](const detail::Tokens& e, std::vector<std::string>& columns,
                           std::vector<std::string>& others) {
        // Collects "alias.column" pairs. A name that follows a dot is passed over, so the T.C
        // within "S.T.C" is not taken for an alias and its column.
        for (std::size_t k = 0; k + 2 < e.size(); ++k) {
            if (!nameToken(e[k]) || !e[k + 1].isOp(".") || !nameToken(e[k + 2]) || (k > 0 && e[k - 1].isOp(".")))
                continue;
            if (sameQualifier(e[k], alias))
                columns.push_back(e[k + 2].text);
            else
                for (const auto& [name, a] : s.from)
                    if (sameQualifier(e[k], a))
                        others.push_back(a);
        }
    };
    std::vector<std::string> columns, reached;
    names(c->expr, columns, reached);
    // the conditions that join the tables the expression reads, and those joined to them, to
    // the update's table
    std::vector<bool> used(s.conditions.size(), false);
    // Repeats until a pass adds nothing, since the conditions may stand in any order. Take
    // "NVL(B.Z, 0)" with "T.X = A.X AND A.Y = B.Y", T being the table: the first pass uses the
    // second condition and reaches A, the next uses the first and adds X. A condition is used
    // once, so the loop ends.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t k = 0; k < s.conditions.size(); ++k) {
            if (used[k])
                continue;
            std::vector<std::string> cols, others;
            names(s.conditions[k], cols, others);
            bool joins = false;
            for (const std::string& o : others)
                for (const std::string& r : reached)
                    joins = joins || o == r;
            if (!joins)
                continue;
            used[k] = more = true;
            columns.insert(columns.end(), cols.begin(), cols.end());
            reached.insert(reached.end(), others.begin(), others.end());
        }
    }
    for (const std::string& col : columns) {
        bool seen = detail::equalsNoCase(col, column); // the column written has its own check
        for (const auto& [name, f] : out.inputs)
            seen = seen || detail::equalsNoCase(name, col);
        if (seen)
            continue;
        if (Field* f = fieldReading(col))
            out.inputs.emplace_back(col, f);
    }
    return out;
}

void Query::prepareCursor(Session& s)
{
    if (cursor_)
        return;
    cursor_ = s.prepare(engineText_);
}

void Query::Prepare() { prepareCursor(database().session()); }
void Query::UnPrepare()
{
    Close();
    cursor_.reset();
}

// Goes by the cursor's names, not by the list: ZQP1_ is turned back through renamed_ into the
// quoted name before the lookup. A parameter with a type but no value is bound as NULL; one with
// neither is an error. Names absent from the list are skipped.
void Query::bindParams()
{
    for (const std::string& engineName : cursor_->parameterNames()) {
        std::string name = engineName;
        for (const auto& r : renamed_)
            if (detail::equalsNoCase(r.first, engineName))
                name = r.second;
        Param* p = params_.FindParam(name);
        if (!p)
            continue;
        if (!p->Bound() && p->DataType() == FieldType::Unknown)
            throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No value for parameter '" + p->Name() +
                               "'");
        cursor_->bind(engineName, p->Value());
    }
}

void Query::masterChanged()
{
    if (!Active() || !master_ || !master_->GetDataSet())
        return;
    // Reopening is what brings in the new values, as openData takes them from the master. A closed
    // query stays closed.
    Close();
    Open();
}

void Query::SetDataSource(DataSource* master)
{
    master_ = master;
    if (!master) {
        masterLink_.reset();
        return;
    }
    if (!masterLink_)
        masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetDataSource(master);
}

namespace {
// The declared column type decides. If it is unknown, the kind of the first row's value does;
// without a row, or with a null there, the field becomes a String.
FieldType fieldTypeOf(const ColumnType& t, Value::Kind first)
{
    switch (t.kind) {
    case ColumnType::Kind::Integer:
    case ColumnType::Kind::Number:
        return FieldType::Float;
    case ColumnType::Kind::Text:
        return FieldType::String;
    case ColumnType::Kind::Date:
        return FieldType::DateTime;
    case ColumnType::Kind::Blob:
        return FieldType::Blob;
    case ColumnType::Kind::Clob:
        return FieldType::Memo;
    case ColumnType::Kind::Unknown:
        break;
    }
    switch (first) {
    case Value::Kind::Integer:
    case Value::Kind::Number:
        return FieldType::Float;
    case Value::Kind::Date:
        return FieldType::DateTime;
    case Value::Kind::Blob:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}
} // namespace

void Query::openData()
{
    Session& s = database().session();
    prepareCursor(s);
    // Fields of an active master overwrite the parameters of the same name; the others keep the
    // values set by hand. With the master closed, the values last used stay.
    if (master_ && master_->GetDataSet() && master_->GetDataSet()->Active()) {
        DataSet& m = *master_->GetDataSet();
        for (int i = 0; i < params_.Count(); ++i)
            if (Field* f = m.FindField(params_[i].Name()))
                params_[i].SetValue(f->Value());
    }
    try {
        cursor_->reset();
        bindParams();
        // The first row is fetched before the fields are made, as its values may settle a column's
        // type. The loop below therefore stores the current row before it steps.
        bool row = cursor_->step();
        int n = cursor_->columnCount();
        std::vector<char> asFloat; // integers of a Float field are kept as numbers
        for (int i = 0; i < n; ++i) {
            ColumnType ct = cursor_->columnType(i);
            FieldType ft = fieldTypeOf(ct, row ? cursor_->view(i).kind : Value::Kind::Null);
            asFloat.push_back(ft == FieldType::Float);
            Field& f = addDataField(cursor_->columnName(i), ft, ft == FieldType::String ? ct.size : 0);
            if (ft == FieldType::Float && ct.precision > 0)
                f.SetPrecision(ct.precision, ct.scale);
        }
        while (row) {
            detail::Cell* cells = newRowCells();
            for (int i = 0; i < n; ++i) {
                ValueView v = cursor_->view(i);
                // Integers of a Float field are stored as doubles, 5 as 5.0, so that one column
                // does not mix two kinds of number.
                if (v.kind == Value::Kind::Integer && asFloat[static_cast<size_t>(i)]) {
                    v.kind = Value::Kind::Number;
                    v.number = static_cast<double>(v.integer);
                }
                readCell(cells, static_cast<size_t>(i), v);
            }
            row = cursor_->step();
        }
    } catch (...) {
        // Dropping the cursor after a failure makes the next open prepare a new one.
        cursor_.reset();
        throw;
    }
}

// The cursor is kept for the next open; UnPrepare is there to release it.
void Query::closeData() { }

void Query::ExecSQL()
{
    Close();
    Session& s = database().session();
    prepareCursor(s);
    try {
        cursor_->reset();
        bindParams();
        // Steps to the end, discarding any rows, before the affected count is read. Master values
        // are not taken here; the parameters go in as they were set.
        while (cursor_->step()) { }
        rowsAffected_ = cursor_->rowsAffected();
    } catch (...) {
        cursor_.reset();
        throw;
    }
}

} // namespace platform::db
