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
    explicit MasterLink(Query &q) : q_(q) {}
    void DataChanged(Field *field) override {
        if (!field) q_.masterChanged();
    }
    void StateChanged() override {}

private:
    Query &q_;
};

Query::Query() {
    sql_.OnChange = [this] { sqlChanged(); };
}

Query::Query(DatabaseComponent *database) : Query() { SetDatabase(database); }

Query::~Query() {
    closeWithoutEvents();
    if (registeredWith_) registeredWith_->unregisterDataSet(this);
}

void Query::SetDatabaseName(std::string name) {
    Close();
    databaseName_ = std::move(name);
    database_ = nullptr;
}

void Query::SetDatabase(DatabaseComponent *db) {
    Close();
    database_ = db;
    if (db) databaseName_ = db->DatabaseName();
    if (registeredWith_ && registeredWith_ != db) {
        registeredWith_->unregisterDataSet(this);
        registeredWith_ = nullptr;
    }
    if (db) {
        db->registerDataSet(this);
        registeredWith_ = db;
    }
}

DatabaseComponent *Query::GetDatabase() const {
    if (database_) return database_;
    return DatabaseComponent::FindDatabase(databaseName_);
}

DatabaseComponent &Query::database() {
    DatabaseComponent *db = GetDatabase();
    if (!db) throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "Unknown database: " + databaseName_);
    if (registeredWith_ != db) {
        if (registeredWith_) registeredWith_->unregisterDataSet(this);
        db->registerDataSet(this);
        registeredWith_ = db;
    }
    return *db;
}

void Query::databaseGone() {
    cursor_.reset();
    if (database_ == registeredWith_) database_ = nullptr;
    registeredWith_ = nullptr;
}

Session *Query::updateSession() { return &database().session(); }

void Query::sqlChanged() {
    Close();
    cursor_.reset();
    Params old = std::move(params_);
    params_ = Params();
    detail::ParsedSql p = detail::parseSql(sql_.Text());
    ++parseCount_;
    for (const auto &n : p.names) params_.CreateParam(FieldType::Unknown, n);
    params_.AssignValues(old);
    engineText_ = std::move(p.text);
    renamed_ = std::move(p.renamed);
    computedKnown_ = false;
}

namespace {

// The aliases of the items of a select list that are not a plain column ("C.OBSERVACAO" and
// "C.OBSERVACAO \"Observação\"" are; "NVL(...) \"Valor Total\"", "0 AS TOTAL", "SYSDATE D" are not).
// A select of "X.*" from a subquery takes the subquery's.
void computedAliases(const detail::Tokens &t, std::size_t i, std::vector<std::string> &out) {
    if (i >= t.size() || !t[i].isWord("SELECT")) return;
    ++i;
    if (i < t.size() && (t[i].isWord("DISTINCT") || t[i].isWord("UNIQUE") || t[i].isWord("ALL"))) ++i;
    const auto name = [](const detail::Token &k) {
        return k.kind == detail::Tok::Ident || k.kind == detail::Tok::QIdent;
    };
    const auto pseudo = [](const detail::Token &k) {
        return k.kind == detail::Tok::Ident && (k.text == "SYSDATE" || k.text == "USER" || k.text == "UID" ||
                                                k.text == "ROWNUM" || k.text == "NULL" || k.text == "LEVEL");
    };
    bool star = false;
    const auto item = [&](std::size_t b, std::size_t e) {
        if (e <= b) return;
        if (t[e - 1].isOp("*")) {
            star = true;
            return;
        }
        std::size_t exprEnd = e;
        const detail::Token *alias = nullptr;
        if (name(t[e - 1]) && e - b >= 2 && !t[e - 2].isOp(".")) {
            alias = &t[e - 1];
            exprEnd = e - 1;
            if (exprEnd - b >= 2 && t[exprEnd - 1].isWord("AS")) --exprEnd;
        }
        bool plain = (exprEnd - b) % 2 == 1;
        for (std::size_t k = b; plain && k < exprEnd; ++k)
            plain = (k - b) % 2 == 0 ? name(t[k]) && !pseudo(t[k]) : t[k].isOp(".");
        if (!plain && alias) out.push_back(alias->text);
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
    if (star && i + 2 < t.size() && t[i + 1].isOp("(")) computedAliases(t, i + 2, out);
}

std::vector<std::string> computedAliases(const std::string &text) {
    std::vector<std::string> out;
    try {
        computedAliases(detail::tokenize(text), 0, out);
    } catch (const std::exception &) { out.clear(); }
    return out;
}

} // namespace

bool Query::ReadFromColumn(const Field &field) const {
    if (!computedKnown_) {
        computed_ = computedAliases(engineText_);
        computedKnown_ = true;
    }
    for (const std::string &alias : computed_)
        if (detail::equalsNoCase(alias, field.FieldName())) return false;
    return true;
}

void Query::prepareCursor(Session &s) {
    if (cursor_) return;
    cursor_ = s.prepare(engineText_);
}

void Query::Prepare() { prepareCursor(database().session()); }
void Query::UnPrepare() {
    Close();
    cursor_.reset();
}

void Query::bindParams() {
    for (const std::string &engineName : cursor_->parameterNames()) {
        std::string name = engineName;
        for (const auto &r : renamed_)
            if (detail::equalsNoCase(r.first, engineName)) name = r.second;
        Param *p = params_.FindParam(name);
        if (!p) continue;
        if (!p->Bound() && p->DataType() == FieldType::Unknown)
            throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No value for parameter '" + p->Name() +
                               "'");
        cursor_->bind(engineName, p->Value());
    }
}

void Query::masterChanged() {
    if (!Active() || !master_ || !master_->GetDataSet()) return;
    Close();
    Open();
}

void Query::SetDataSource(DataSource *master) {
    master_ = master;
    if (!master) {
        masterLink_.reset();
        return;
    }
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetDataSource(master);
}

namespace {
FieldType fieldTypeOf(const ColumnType &t, Value::Kind first) {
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

void Query::openData() {
    Session &s = database().session();
    prepareCursor(s);
    if (master_ && master_->GetDataSet() && master_->GetDataSet()->Active()) {
        DataSet &m = *master_->GetDataSet();
        for (int i = 0; i < params_.Count(); ++i)
            if (Field *f = m.FindField(params_[i].Name())) params_[i].SetValue(f->Value());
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
            Field &f = addDataField(cursor_->columnName(i), ft, ft == FieldType::String ? ct.size : 0);
            if (ft == FieldType::Float && ct.precision > 0) f.SetPrecision(ct.precision, ct.scale);
        }
        while (row) {
            detail::Cell *cells = newRowCells();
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

void Query::closeData() {}

void Query::ExecSQL() {
    Close();
    Session &s = database().session();
    prepareCursor(s);
    try {
        cursor_->reset();
        bindParams();
        while (cursor_->step()) {}
        rowsAffected_ = cursor_->rowsAffected();
    } catch (...) {
        cursor_.reset();
        throw;
    }
}

} // namespace platform::db
