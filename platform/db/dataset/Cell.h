#pragma once
// Internal: one stored value of a row in 16 bytes, and the text store of an open dataset.
// Numbers, dates and texts of up to 14 bytes are kept in place. A longer text read at Open lies
// in the dataset's TextStore (the cell only points at it); a longer text written later, or a
// BLOB, is an engine value of its own on the heap. Rows of an open dataset are arrays of cells.
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Value.h"
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::db::detail {

// Bytes of the texts read at Open, in large chunks; everything goes at once when the rows go.
class TextStore {
public:
    std::string_view keep(std::string_view s) {
        char* p;
        if (s.size() > kChunk / 4) {
            // a long text has a block of its own
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(s.size()));
            p = chunks_.back().get();
        } else {
            if (left_ < s.size()) {
                chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
                next_ = chunks_.back().get();
                left_ = kChunk;
            }
            p = next_;
            next_ += s.size();
            left_ -= s.size();
        }
        std::memcpy(p, s.data(), s.size());
        return std::string_view(p, s.size());
    }
    void clear() {
        chunks_.clear();
        next_ = nullptr;
        left_ = 0;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

class Cell {
public:
    Cell() noexcept = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    Cell& operator=(const Value& v) { release(); set(v); return *this; }
    ~Cell() { release(); }

    // A value read at Open; a long text goes to the store, which must outlive the cell.
    void assignRead(const ValueView& v, TextStore& store) {
        release();
        switch (v.kind) {
        case Value::Kind::Null: break;
        case Value::Kind::Integer: save(v.integer); tag_ = Tag::Integer; break;
        case Value::Kind::Number: save(v.number); tag_ = Tag::Number; break;
        case Value::Kind::Date: save(v.number); tag_ = Tag::Date; break;
        case Value::Kind::Text:
            if (v.bytes.size() <= kInline) { setShort(v.bytes); break; }
            if (v.bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
                save(new Value(std::string(v.bytes)));
                tag_ = Tag::Heap;
                break;
            }
            {
                std::string_view kept = store.keep(v.bytes);
                save(kept.data());
                std::uint32_t n = static_cast<std::uint32_t>(kept.size());
                std::memcpy(raw_ + sizeof(const char*), &n, sizeof n);
                tag_ = Tag::Stored;
            }
            break;
        case Value::Kind::Blob: {
            auto p = reinterpret_cast<const std::uint8_t*>(v.bytes.data());
            save(new Value(Blob(p, p + v.bytes.size())));
            tag_ = Tag::Heap;
            break;
        }
        }
    }
    // Back to NULL, giving up a value of its own.
    void clear() noexcept { release(); }

    bool isNull() const { return tag_ == Tag::Null; }
    Value value() const {
        switch (tag_) {
        case Tag::Null: return Value();
        case Tag::Integer: return Value(load<std::int64_t>());
        case Tag::Number: return Value(load<double>());
        case Tag::Date: return Value::date(load<double>());
        case Tag::ShortText: return Value(std::string(raw_, len_));
        case Tag::Stored: {
            std::uint32_t n;
            std::memcpy(&n, raw_ + sizeof(const char*), sizeof n);
            return Value(std::string(load<const char*>(), n));
        }
        case Tag::Heap: return *load<Value*>();
        }
        return Value();
    }

private:
    enum class Tag : std::uint8_t { Null, Integer, Number, Date, ShortText, Stored, Heap };
    static constexpr std::size_t kInline = 14;

    template <class T> T load() const { T v; std::memcpy(&v, raw_, sizeof v); return v; }
    template <class T> void save(T v) { std::memcpy(raw_, &v, sizeof v); }

    void release() noexcept {
        if (tag_ == Tag::Heap) delete load<Value*>();
        tag_ = Tag::Null;
    }
    void setShort(std::string_view s) {
        std::memcpy(raw_, s.data(), s.size());
        len_ = static_cast<std::uint8_t>(s.size());
        tag_ = Tag::ShortText;
    }
    void set(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::Null: tag_ = Tag::Null; break;
        case Value::Kind::Integer: save(v.asInteger()); tag_ = Tag::Integer; break;
        case Value::Kind::Number: save(v.asNumber()); tag_ = Tag::Number; break;
        case Value::Kind::Date: save(v.asDate()); tag_ = Tag::Date; break;
        case Value::Kind::Text: {
            const std::string& s = v.asTextRef();
            if (s.size() <= kInline) { setShort(s); break; }
            save(new Value(v));
            tag_ = Tag::Heap;
            break;
        }
        case Value::Kind::Blob: save(new Value(v)); tag_ = Tag::Heap; break;
        }
    }

    char raw_[kInline] = {};
    std::uint8_t len_ = 0;
    Tag tag_ = Tag::Null;
};

static_assert(sizeof(Cell) == 16);

// Room for the cells of a number of rows; a row's cells are made when it is taken, so a fresh
// block is written once.
class CellBlock {
public:
    explicit CellBlock(std::size_t cells)
        : p_(static_cast<Cell*>(::operator new(cells * sizeof(Cell)))), capacity_(cells) {}
    CellBlock(CellBlock&& o) noexcept : p_(std::exchange(o.p_, nullptr)), capacity_(o.capacity_), used_(std::exchange(o.used_, 0)) {}
    CellBlock& operator=(CellBlock&&) = delete;
    ~CellBlock() {
        if (!p_) return;
        std::destroy_n(p_, used_);
        ::operator delete(p_);
    }
    // n NULL cells, or nullptr when the block is full.
    Cell* take(std::size_t n) {
        if (capacity_ - used_ < n) return nullptr;
        Cell* c = p_ + used_;
        for (std::size_t i = 0; i < n; ++i) new (c + i) Cell();
        used_ += n;
        return c;
    }
    Cell* cells() const { return p_; }
    std::size_t used() const { return used_; }

private:
    Cell* p_;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

} // namespace platform::db::detail
