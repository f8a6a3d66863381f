#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/Convert.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/Text.h"
#include "platform/db/engine/Tokenizer.h"

namespace platform::db {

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
    if (database_ == registeredWith_)
        database_ = nullptr;
    registeredWith_ = nullptr;
}

Session* Query::updateSession() { return &database().session(); }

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

// The tables of a FROM list of the plain form "schema.table alias, table, ..." starting at i, each
// as (name as written, alias or name); empty for anything else (joins, subqueries).
std::vector<std::pair<std::string, std::string>> fromTables(const detail::Tokens& t, std::size_t i)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto ends = [](const detail::Token& k) {
        return k.isOp(")") || k.isWord("WHERE") || k.isWord("GROUP") || k.isWord("ORDER") || k.isWord("CONNECT") ||
            k.isWord("START") || k.isWord("HAVING") || k.isWord("UNION") || k.isWord("MINUS") ||
            k.isWord("INTERSECT") || k.isWord("FOR");
    };
    std::size_t from = i;
    for (;; ++i) {
        if (i < t.size() && !ends(t[i]) && !t[i].isOp(","))
            continue;
        std::size_t e = i, n = e - from;
        if (n == 0)
            return {};
        std::string alias;
        if (n == 2 || n == 4) {
            if (!nameToken(t[e - 1]))
                return {};
            alias = t[e - 1].text;
            --e;
        }
        if (!(e - from == 1 || (e - from == 3 && t[from + 1].isOp("."))) || !nameToken(t[from]) || !nameToken(t[e - 1]))
            return {};
        std::string name = detail::dialectText(t, from, e);
        out.emplace_back(name, alias.empty() ? t[e - 1].text : alias);
        if (i >= t.size() || !t[i].isOp(","))
            break;
        from = i + 1;
    }
    return out;
}

// The items of a select list that are not a plain column ("C.OBSERVACAO" and
// "C.OBSERVACAO \"Observação\"" are; "NVL(...) \"Valor Total\"", "0 AS TOTAL", "SYSDATE D" are not).
// A select of "X.*" from a subquery takes the subquery's.
template <class Computed> void computedItems(const detail::Tokens& t, std::size_t i, std::vector<Computed>& out)
{
    if (i >= t.size() || !t[i].isWord("SELECT"))
        return;
    ++i;
    if (i < t.size() && (t[i].isWord("DISTINCT") || t[i].isWord("UNIQUE") || t[i].isWord("ALL")))
        ++i;
    const auto pseudo = [](const detail::Token& k) {
        return k.kind == detail::Tok::Ident &&
            (k.text == "SYSDATE" || k.text == "USER" || k.text == "UID" || k.text == "ROWNUM" || k.text == "NULL" ||
             k.text == "LEVEL");
    };
    bool star = false;
    const std::size_t first = out.size();
    const auto item = [&](std::size_t b, std::size_t e) {
        if (e <= b)
            return;
        if (t[e - 1].isOp("*")) {
            star = true;
            return;
        }
        std::size_t exprEnd = e;
        const detail::Token* alias = nullptr;
        if (nameToken(t[e - 1]) && e - b >= 2 && !t[e - 2].isOp(".")) {
            alias = &t[e - 1];
            exprEnd = e - 1;
            if (exprEnd - b >= 2 && t[exprEnd - 1].isWord("AS"))
                --exprEnd;
        }
        bool plain = (exprEnd - b) % 2 == 1;
        for (std::size_t k = b; plain && k < exprEnd; ++k)
            plain = (k - b) % 2 == 0 ? nameToken(t[k]) && !pseudo(t[k]) : t[k].isOp(".");
        if (!plain && alias)
            out.push_back({alias->text,
                           detail::Tokens(t.begin() + static_cast<std::ptrdiff_t>(b),
                                          t.begin() + static_cast<std::ptrdiff_t>(exprEnd)),
                           {}});
    };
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
        const auto tables = fromTables(t, i + 1);
        for (std::size_t k = first; k < out.size(); ++k)
            out[k].from = tables;
    }
    if (star && i + 2 < t.size() && t[i + 1].isOp("("))
        computedItems(t, i + 2, out);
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

const std::vector<Query::Computed>& Query::computed() const
{
    if (!computedKnown_) {
        computed_.clear();
        try {
            computedItems(detail::tokenize(engineText_), 0, computed_);
        } catch (const std::exception&) {
            computed_.clear();
        }
        computedKnown_ = true;
    }
    return computed_;
}

bool Query::ReadFromColumn(const Field& field) const
{
    for (const Computed& c : computed())
        if (detail::equalsNoCase(c.alias, field.FieldName()))
            return false;
    return true;
}

std::string Query::ComputedOver(const Field& field, const std::string& table) const
{
    const Computed* c = nullptr;
    for (const Computed& k : computed())
        if (detail::equalsNoCase(k.alias, field.FieldName()))
            c = &k;
    if (!c || c->from.empty())
        return {};
    // the update's table among the select's, by its full name or, where either leaves the
    // schema out, by its last part
    const auto lastPart = [](const std::string& n) {
        const std::size_t dot = n.rfind('.');
        return dot == std::string::npos ? n : n.substr(dot + 1);
    };
    std::string alias;
    for (const auto& [name, a] : c->from) {
        const bool same = name.find('.') != std::string::npos && table.find('.') != std::string::npos
            ? detail::equalsNoCase(name, table)
            : detail::equalsNoCase(lastPart(name), lastPart(table));
        if (!same)
            continue;
        if (!alias.empty())
            return {}; // the table twice: which one is ambiguous
        alias = a;
    }
    if (alias.empty())
        return {};
    const bool only = c->from.size() == 1;
    const detail::Tokens& e = c->expr;
    detail::Tokens over;
    for (std::size_t k = 0; k < e.size(); ++k) {
        const detail::Token& w = e[k];
        if (w.kind == detail::Tok::Bind || w.isWord("SELECT"))
            return {};
        if (!nameToken(w)) {
            over.push_back(w);
            continue;
        }
        if (k + 2 < e.size() && e[k + 1].isOp(".")) {
            // a qualified column: of the update's table only, named as the update names it
            if (!(w.kind == detail::Tok::Ident ? w.text == alias : detail::equalsNoCase(w.text, alias)))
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
    if (master_ && master_->GetDataSet() && master_->GetDataSet()->Active()) {
        DataSet& m = *master_->GetDataSet();
        for (int i = 0; i < params_.Count(); ++i)
            if (Field* f = m.FindField(params_[i].Name()))
                params_[i].SetValue(f->Value());
    }
    try {
        cursor_->reset();
        bindParams();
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
                if (v.kind == Value::Kind::Integer && asFloat[static_cast<size_t>(i)]) {
                    v.kind = Value::Kind::Number;
                    v.number = static_cast<double>(v.integer);
                }
                readCell(cells, static_cast<size_t>(i), v);
            }
            row = cursor_->step();
        }
    } catch (...) {
        cursor_.reset();
        throw;
    }
}

void Query::closeData() { }

void Query::ExecSQL()
{
    Close();
    Session& s = database().session();
    prepareCursor(s);
    try {
        cursor_->reset();
        bindParams();
        while (cursor_->step()) { }
        rowsAffected_ = cursor_->rowsAffected();
    } catch (...) {
        cursor_.reset();
        throw;
    }
}

} // namespace platform::db
