/*
 * Takes the place of a real database under a DatabaseComponent, so that dataset code can be tested
 * without a server. A test fills FakeState, and FakeSession passes a reference to it on to each
 * FakeCursor it prepares. The cursor looks up its trimmed text in the results once, on
 * construction: a text found there acts as a query, any other as a statement that affects one row.
 * Results must therefore be set before the statement is prepared, and the state must outlive the
 * session and its cursors.
 */
#pragma once
// A scripted session: queries answer with the rows given for their text; every other
// statement is recorded with its binds. Transactions are tracked, and a statement can be made
// to fail.
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Params.h"
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/Text.h"
#include <functional>
#include <map>
#include <stdexcept>

namespace zepta::test {

using platform::db::ColumnType;
using platform::db::Value;

struct FakeResult {
    std::vector<std::string> columns;
    std::vector<ColumnType> types;
    std::vector<std::vector<Value>> rows;
};

struct Executed {
    std::string sql;
    std::map<std::string, Value> binds; // upper-case names
};

struct FakeState {
    std::map<std::string, FakeResult> results; // by trimmed statement text
    std::vector<Executed> log;
    bool inTransaction = false;
    int commits = 0, rollbacks = 0;
    std::function<void(const Executed&)> onExecute; // may throw
};

inline std::string trimmed(std::string_view s)
{
    // Text of nothing but blanks gives an empty string. For " a b ", b is 1 and e is 3, so three
    // characters are kept.
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

class FakeCursor : public platform::db::Cursor {
public:
    FakeCursor(FakeState& st, std::string sql)
        : st_(st)
        , sql_(trimmed(sql))
    {
        for (auto& n : platform::db::Params::Parse(sql_))
            names_.push_back(platform::db::detail::upperCase(n));
        auto it = st_.results.find(sql_);
        if (it != st_.results.end())
            result_ = &it->second;
    }
    const std::vector<std::string>& parameterNames() const override { return names_; }
    void bind(std::string_view name, const Value& v) override { binds_[platform::db::detail::upperCase(name)] = v; }
    // A query is recorded on its first step only, then walks its rows: with two rows, row_ goes 0,
    // 1, 2 and the third call returns false. Any other statement runs once and never has a row.
    bool step() override
    {
        if (result_) {
            if (row_ == -1)
                record();
            ++row_;
            return row_ < static_cast<int>(result_->rows.size());
        }
        if (!ran_) {
            ran_ = true;
            record();
        }
        return false;
    }
    // The binds are kept, so the next step runs with the values last bound and is recorded again.
    void reset() override
    {
        row_ = -1;
        ran_ = false;
    }
    int columnCount() const override { return result_ ? static_cast<int>(result_->columns.size()) : 0; }
    const std::string& columnName(int i) const override { return result_->columns[static_cast<size_t>(i)]; }
    ColumnType columnType(int i) const override
    {
        // The types may be fewer than the columns; a column without one gets a default type.
        return static_cast<size_t>(i) < result_->types.size() ? result_->types[static_cast<size_t>(i)] : ColumnType {};
    }
    Value value(int i) const override { return result_->rows[static_cast<size_t>(row_)][static_cast<size_t>(i)]; }
    std::int64_t rowsAffected() const override { return result_ ? 0 : 1; }
    bool isQuery() const override { return result_ != nullptr; }

private:
    void record()
    {
        Executed e {sql_, binds_};
        // The hook runs before the entry is logged, so a statement it fails by throwing is absent
        // from the log.
        if (st_.onExecute)
            st_.onExecute(e);
        st_.log.push_back(std::move(e));
    }
    FakeState& st_;
    std::string sql_;
    std::vector<std::string> names_;
    std::map<std::string, Value> binds_;
    const FakeResult* result_ = nullptr;
    int row_ = -1;
    bool ran_ = false;
};

class FakeSession : public platform::db::Session {
public:
    explicit FakeSession(FakeState& st)
        : st_(st)
    {
    }
    std::unique_ptr<platform::db::Cursor> prepare(std::string_view sql) override
    {
        return std::make_unique<FakeCursor>(st_, std::string(sql));
    }
    void begin() override { st_.inTransaction = true; }
    void commit() override
    {
        // Counted only while a transaction is open; a commit outside one leaves the counter alone.
        if (st_.inTransaction)
            ++st_.commits;
        st_.inTransaction = false;
    }
    void rollback() override
    {
        if (st_.inTransaction)
            ++st_.rollbacks;
        st_.inTransaction = false;
    }
    bool inTransaction() const override { return st_.inTransaction; }

private:
    FakeState& st_;
};

inline ColumnType textCol(int size) { return ColumnType {ColumnType::Kind::Text, size, 0, 0}; }
inline ColumnType numCol() { return ColumnType {ColumnType::Kind::Number, 0, 0, 0}; }
inline ColumnType intCol() { return ColumnType {ColumnType::Kind::Integer, 0, 10, 0}; }
inline ColumnType dateCol() { return ColumnType {ColumnType::Kind::Date, 0, 0, 0}; }
inline ColumnType blobCol() { return ColumnType {ColumnType::Kind::Blob, 0, 0, 0}; }

// A database component "Data_Base" on a scripted session.
struct FakeDb {
    // Declared before db so that it is destroyed after it, as the session given to db refers to
    // it.
    FakeState state;
    platform::db::DatabaseComponent db {"Data_Base"};
    FakeDb() { db.SetSession(std::make_unique<FakeSession>(state)); }
};

} // namespace zepta::test
