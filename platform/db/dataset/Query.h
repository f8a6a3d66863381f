#pragma once
// A query: SQL held as a list of lines, its parameters, and the rows it returns. Changing the
// SQL closes the query and rebuilds its parameters (values of parameters keeping their name
// stay); each change of the SQL is parsed once, and that parse is what the engine prepares. Rows are read whole at
// Open. Numbers arrive as floating-point fields, dates as date-time fields, texts as string fields with the column's
// size.
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/StringList.h"
#include "platform/db/engine/Tokenizer.h"
#include <memory>

namespace platform::db {

class DatabaseComponent;
class Cursor;

class Query : public DataSet {
public:
    Query();
    explicit Query(DatabaseComponent* database);
    ~Query() override;

    // The database by its name ("Data_Base", "data_base": the same component).
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    void SetDatabase(DatabaseComponent* db);
    DatabaseComponent* GetDatabase() const;

    StringList& SQL() { return sql_; }
    const StringList& SQL() const { return sql_; }

    Params& GetParams() { return params_; }
    const Params& GetParams() const { return params_; }
    int ParamCount() const { return params_.Count(); }
    Param& ParamByName(std::string_view name) { return params_.ParamByName(name); }

    void Prepare();
    void UnPrepare();
    bool Prepared() const { return cursor_ != nullptr; }
    // Runs a statement that returns no rows (DML, anonymous blocks, DDL).
    void ExecSQL();
    std::int64_t RowsAffected() const { return rowsAffected_; }
    // How many times the SQL has been parsed for its parameters: once per change of the list.
    int ParseCount() const { return parseCount_; }

    // Master-detail by parameters: parameters named as fields of the master take their values,
    // and the query reopens when the master moves.
    void SetDataSource(DataSource* master);
    DataSource* GetDataSource() const { return master_; }

    Session* updateSession() override;
    // False for a field its select list computes (an expression with an alias); true for a column
    // and for anything the select list does not name.
    bool ReadFromColumn(const Field& field) const override;
    std::string ComputedOver(const Field& field, const std::string& table) const override;
    ComputedSource ComputedFrom(const Field& field, const std::string& table, const std::string& column) override;
    void databaseGone() override;
    std::uint64_t openTransaction() const override;

protected:
    void openData() override;
    void closeData() override;

private:
    class MasterLink;
    void sqlChanged();
    void prepareCursor(Session& s);
    void bindParams();
    void masterChanged();
    DatabaseComponent& database();

    std::string databaseName_;
    DatabaseComponent* database_ = nullptr;
    DatabaseComponent* registeredWith_ = nullptr;
    StringList sql_;
    Params params_;
    std::unique_ptr<Cursor> cursor_;
    std::string engineText_; // the SQL as the engine takes it
    std::vector<std::pair<std::string, std::string>> renamed_;
    int parseCount_ = 0;
    mutable bool computedKnown_ = false;
    // A select of the statement: its FROM list (name as written, alias; empty when the list is
    // not a plain one of tables and subqueries), its plain columns (qualifier, column, field) and
    // its WHERE conditions.
    struct PlainColumn {
        std::string qualifier, column, field;
    };
    struct Select {
        std::vector<std::pair<std::string, std::string>> from;
        std::vector<PlainColumn> plain;
        std::vector<detail::Tokens> conditions;
    };
    // A computed select item: its alias, its expression, and the select it is an item of.
    struct Computed {
        std::string alias;
        detail::Tokens expr;
        std::size_t select;
    };
    const std::vector<Computed>& computed() const;
    const Computed* computedField(const Field& field) const;
    std::string tableAlias(const Computed& c, const std::string& table, const std::string& column) const;
    mutable std::vector<Computed> computed_; // the computed select items
    mutable std::vector<Select> selects_;
    std::int64_t rowsAffected_ = 0;
    DataSource* master_ = nullptr;
    std::unique_ptr<MasterLink> masterLink_;
};

} // namespace platform::db
