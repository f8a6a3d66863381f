#pragma once
// Internal: one stored value of a row in 16 bytes. Numbers, dates and texts of up to 14 bytes
// are kept in place; a longer text or a BLOB is the engine's value moved to a block of its own.
// Rows of an open dataset are arrays of cells.
#include "platform/db/engine/Value.h"
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform::db::detail {

class Cell {
public:
    Cell() noexcept = default;
    explicit Cell(const Value& v) { set(v); }
    Cell(const Cell& o) { copy(o); }
    Cell(Cell&& o) noexcept { steal(o); }
    Cell& operator=(const Cell& o) {
        if (this != &o) { release(); copy(o); }
        return *this;
    }
    Cell& operator=(Cell&& o) noexcept {
        if (this != &o) { release(); steal(o); }
        return *this;
    }
    Cell& operator=(const Value& v) { release(); set(v); return *this; }
    Cell& operator=(Value&& v) { release(); set(std::move(v)); return *this; }
    ~Cell() { release(); }

    bool isNull() const { return tag_ == Tag::Null; }
    Value value() const {
        switch (tag_) {
        case Tag::Null: return Value();
        case Tag::Integer: return Value(load<std::int64_t>());
        case Tag::Number: return Value(load<double>());
        case Tag::Date: return Value::date(load<double>());
        case Tag::ShortText: return Value(std::string(raw_, len_));
        case Tag::Heap: return *load<Value*>();
        }
        return Value();
    }

private:
    enum class Tag : std::uint8_t { Null, Integer, Number, Date, ShortText, Heap };
    static constexpr std::size_t kInline = 14;

    template <class T> T load() const { T v; std::memcpy(&v, raw_, sizeof v); return v; }
    template <class T> void save(T v) { std::memcpy(raw_, &v, sizeof v); }

    void release() noexcept {
        if (tag_ == Tag::Heap) delete load<Value*>();
        tag_ = Tag::Null;
    }
    void steal(Cell& o) noexcept {
        std::memcpy(raw_, o.raw_, sizeof raw_);
        len_ = o.len_;
        tag_ = o.tag_;
        o.tag_ = Tag::Null;
    }
    void set(Value v) {
        switch (v.kind()) {
        case Value::Kind::Null: tag_ = Tag::Null; break;
        case Value::Kind::Integer: save(v.asInteger()); tag_ = Tag::Integer; break;
        case Value::Kind::Number: save(v.asNumber()); tag_ = Tag::Number; break;
        case Value::Kind::Date: save(v.asDate()); tag_ = Tag::Date; break;
        case Value::Kind::Text: {
            std::string s = v.asText();
            if (s.size() <= kInline) {
                std::memcpy(raw_, s.data(), s.size());
                len_ = static_cast<std::uint8_t>(s.size());
                tag_ = Tag::ShortText;
                break;
            }
            save(new Value(std::move(v)));
            tag_ = Tag::Heap;
            break;
        }
        case Value::Kind::Blob: save(new Value(std::move(v))); tag_ = Tag::Heap; break;
        }
    }
    void copy(const Cell& o) {
        if (o.tag_ == Tag::Heap) save(new Value(*o.load<Value*>()));
        else std::memcpy(raw_, o.raw_, sizeof raw_);
        len_ = o.len_;
        tag_ = o.tag_;
    }

    char raw_[kInline] = {};
    std::uint8_t len_ = 0;
    Tag tag_ = Tag::Null;
};

static_assert(sizeof(Cell) == 16);

} // namespace platform::db::detail
