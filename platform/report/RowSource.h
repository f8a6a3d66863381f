#pragma once
// The data a report walks: an abstract cursor over rows with fields looked up by name.
// The dataset layer plugs its queries in through an adapter; MemoryRowSource serves tests and
// reports built from values in memory.
#include "platform/report/ReportError.h"
#include "platform/sys/DateTime.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::report {

// One field value. Dates are day numbers (platform::sys::DateTime) tagged as dates so that
// they are formatted as dates; blobs carry pictures.
class Value {
public:
    struct Date {
        sys::DateTime value;
        bool operator==(const Date&) const = default;
    };
    using Blob = std::shared_ptr<const std::vector<std::uint8_t>>;

    Value() = default;
    Value(double v)
        : v_(v)
    {
    }
    Value(int v)
        : v_(static_cast<std::int64_t>(v))
    {
    }
    Value(std::int64_t v)
        : v_(v)
    {
    }
    Value(std::string v)
        : v_(std::move(v))
    {
    }
    Value(const char* v)
        : v_(std::string(v))
    {
    }
    Value(Date v)
        : v_(v)
    {
    }
    Value(Blob v)
        : v_(std::move(v))
    {
    }
    static Value date(sys::DateTime d) { return Value(Date {d}); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_) || std::holds_alternative<std::int64_t>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isBlob() const { return std::holds_alternative<Blob>(v_); }

    // Numbers and dates as a number (null and texts that are not numbers give 0).
    double asNumber() const;
    // The plain text of the value: texts as they are, numbers in the neutral "." form,
    // dates as "YYYY-MM-DD HH24:MI:SS"; null gives the empty text. Used for group keys.
    std::string asText() const;
    const Blob& asBlob() const;

private:
    std::variant<std::monostate, double, std::int64_t, std::string, Date, Blob> v_;
};

// A forward and backward cursor with the dataset semantics of the suite's client: next() on the
// last row sets eof() and stays on that row, so the row is still readable.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool hasField(std::string_view name) const = 0;
    // The value of a field of the current row; throws ReportError for an unknown field.
    virtual Value value(std::string_view name) const = 0;
};

// Rows held in memory, field names matched without regard to case.
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(std::vector<std::string> fields);
    MemoryRowSource& addRow(std::vector<Value> row); // throws when the width differs
    std::size_t rowCount() const { return rows_.size(); }
    std::size_t position() const { return pos_; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    bool isEmpty() const override { return rows_.empty(); }
    bool hasField(std::string_view name) const override;
    Value value(std::string_view name) const override;

private:
    int indexOf(std::string_view name) const;
    std::vector<std::string> fields_;
    std::vector<std::vector<Value>> rows_;
    std::size_t pos_ = 0;
    bool eof_ = true;
};

} // namespace platform::report
