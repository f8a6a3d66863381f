#pragma once
// Internal: one stored value of a row in 16 bytes: a number or a date in place, a text or a
// BLOB as the engine's value moved to a block of its own. Rows of an open dataset are arrays
// of cells.
#include "platform/db/engine/Value.h"
#include <cstdint>
#include <utility>

namespace platform::db::detail {

class Cell {
public:
    Cell() noexcept : i_(0), kind_(Value::Kind::Null) {}
    explicit Cell(const Value& v) : Cell() { set(v); }
    explicit Cell(Value&& v) : Cell() { set(std::move(v)); }
    Cell(const Cell& o) : Cell() { copy(o); }
    Cell(Cell&& o) noexcept : i_(o.i_), kind_(o.kind_) { o.kind_ = Value::Kind::Null; o.p_ = nullptr; }
    Cell& operator=(const Cell& o) {
        if (this != &o) { release(); copy(o); }
        return *this;
    }
    Cell& operator=(Cell&& o) noexcept {
        if (this != &o) {
            release();
            i_ = o.i_; kind_ = o.kind_;
            o.kind_ = Value::Kind::Null; o.p_ = nullptr;
        }
        return *this;
    }
    Cell& operator=(const Value& v) { release(); set(v); return *this; }
    Cell& operator=(Value&& v) { release(); set(std::move(v)); return *this; }
    ~Cell() { release(); }

    bool isNull() const { return kind_ == Value::Kind::Null; }
    Value::Kind kind() const { return kind_; }
    Value value() const {
        switch (kind_) {
        case Value::Kind::Null: return Value();
        case Value::Kind::Integer: return Value(i_);
        case Value::Kind::Number: return Value(d_);
        case Value::Kind::Date: return Value::date(d_);
        case Value::Kind::Text:
        case Value::Kind::Blob: return *p_;
        }
        return Value();
    }

private:
    bool heap() const { return kind_ == Value::Kind::Text || kind_ == Value::Kind::Blob; }
    void release() noexcept {
        if (heap()) delete p_;
        kind_ = Value::Kind::Null;
    }
    void set(Value v) {
        kind_ = v.kind();
        switch (kind_) {
        case Value::Kind::Null: break;
        case Value::Kind::Integer: i_ = v.asInteger(); break;
        case Value::Kind::Number: d_ = v.asNumber(); break;
        case Value::Kind::Date: d_ = v.asDate(); break;
        case Value::Kind::Text:
        case Value::Kind::Blob: p_ = new Value(std::move(v)); break;
        }
    }
    void copy(const Cell& o) {
        if (o.heap()) p_ = new Value(*o.p_);
        else i_ = o.i_;
        kind_ = o.kind_;
    }

    union {
        std::int64_t i_;
        double d_;
        Value* p_;
    };
    Value::Kind kind_;
};

} // namespace platform::db::detail
