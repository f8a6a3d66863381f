#pragma once
// Internal: the rows of an open dataset. A row is an array of 8-byte cells; what a cell holds
// is read through the dataset's RowStore, which keeps whatever does not fit in a cell.
//
// A cell is a double, or a boxed value in the space of negative quiet NaNs: NULL, an integer
// of up to 48 bits, a text of up to 6 bytes (no NUL byte) in place, a text read at Open kept
// in the store's text chunks, or an engine value of its own (longer integers, texts written
// later, BLOBs, NaNs, and a number in a date column or a date in another column). Whether a
// plain double is a number or a date is the column's: date fields hold dates.
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Value.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::db::detail {

struct Cell {
    std::uint64_t bits;
};

// Bytes of the texts read at Open, in large chunks; everything goes at once when the rows go.
// A text is found again by its handle: chunk, offset and length (a length of 255 or more is
// written in front of the bytes).
class TextStore {
public:
    static constexpr std::uint64_t kNoRoom = ~std::uint64_t {0};

    // The handle of a copy of s (48 bits), or kNoRoom when the store cannot address it.
    std::uint64_t keep(std::string_view s)
    {
        std::size_t head = s.size() >= kLongLength ? sizeof(std::uint64_t) : 0;
        std::size_t need = head + s.size();
        if (chunks_.size() >= kMaxChunks - 1)
            return kNoRoom;
        std::size_t chunk, offset;
        if (need > kChunk / 4) {
            // a long text has a block of its own
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(need));
            chunk = chunks_.size() - 1;
            offset = 0;
        } else {
            if (left_ < need) {
                chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
                current_ = chunks_.size() - 1;
                left_ = kChunk;
            }
            chunk = current_;
            offset = kChunk - left_;
            left_ -= need;
        }
        char* p = chunks_[chunk].get() + offset;
        if (head) {
            std::uint64_t n = s.size();
            std::memcpy(p, &n, sizeof n);
        }
        std::memcpy(p + head, s.data(), s.size());
        std::uint64_t length = head ? kLongLength : s.size();
        return (std::uint64_t {chunk} << 24) | (std::uint64_t {offset} << 8) | length;
    }
    std::string_view text(std::uint64_t handle) const
    {
        const char* p = chunks_[handle >> 24].get() + ((handle >> 8) & 0xFFFF);
        std::size_t n = handle & 0xFF;
        if (n == kLongLength) {
            std::uint64_t m;
            std::memcpy(&m, p, sizeof m);
            return std::string_view(p + sizeof m, static_cast<std::size_t>(m));
        }
        return std::string_view(p, n);
    }
    void clear()
    {
        chunks_.clear();
        current_ = 0;
        left_ = 0;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024; // offsets fit in 16 bits
    static constexpr std::size_t kLongLength = 0xFF;
    static constexpr std::size_t kMaxChunks = std::size_t {1} << 24;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t current_ = 0;
    std::size_t left_ = 0;
};

class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Which columns are date columns; set before the first row is taken.
    void setColumns(std::vector<char> dateColumns) { dates_ = std::move(dateColumns); }
    std::size_t columns() const { return dates_.size(); }

    // n NULL cells that stay where they are until clearAll.
    Cell* take(std::size_t n)
    {
        if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
            // blocks grow from about 1 KB to about 64 KB: small datasets stay small, large
            // ones take few allocations
            constexpr std::size_t kFirst = 1024 / sizeof(Cell), kLargest = 64 * 1024 / sizeof(Cell);
            std::size_t cap = blocks_.empty() ? kFirst : std::min(blocks_.back().capacity * 2, kLargest);
            cap = std::max(cap, n);
            blocks_.push_back(Block {std::make_unique_for_overwrite<Cell[]>(cap), cap, 0});
        }
        Block& b = blocks_.back();
        Cell* c = b.cells.get() + b.used;
        b.used += n;
        for (std::size_t i = 0; i < n; ++i)
            c[i].bits = kNull;
        return c;
    }
    // Calls f(cells) for every run of n cells taken, in the order taken (when every take was
    // of n cells).
    template <class F> void forEachRow(std::size_t n, F f) const
    {
        for (const Block& b : blocks_)
            for (std::size_t i = 0; i + n <= b.used; i += n)
                f(b.cells.get() + i);
    }
    std::size_t cellsTaken() const
    {
        std::size_t n = 0;
        for (const Block& b : blocks_)
            n += b.used;
        return n;
    }

    // Every row goes.
    void clearAll()
    {
        blocks_.clear();
        texts_.clear();
        heap_.clear();
        freeHeap_.clear();
        dates_.clear();
    }

    bool isNull(const Cell& c) const { return c.bits == kNull; }

    Value value(const Cell& c, std::size_t column) const
    {
        std::uint64_t b = c.bits;
        if (!boxed(b)) {
            double d;
            std::memcpy(&d, &b, sizeof d);
            return isDate(column) ? Value::date(d) : Value(d);
        }
        std::uint64_t p = b & kPayload;
        switch (tagOf(b)) {
        case kTagNull:
            return Value();
        case kTagInteger:
            return Value(static_cast<std::int64_t>(p << 16) >> 16);
        case kTagShort: {
            char s[6];
            std::size_t n = 0;
            for (; n < 6 && ((p >> (8 * n)) & 0xFF) != 0; ++n)
                s[n] = static_cast<char>((p >> (8 * n)) & 0xFF);
            return Value(std::string_view(s, n));
        }
        case kTagStored:
            return Value(texts_.text(p));
        case kTagHeap:
            return heap_[static_cast<std::size_t>(p)];
        }
        return Value();
    }

    // A value read at Open into a NULL cell (one just taken); a long text goes to the text
    // chunks.
    void assignRead(Cell& c, std::size_t column, const ValueView& v)
    {
        switch (v.kind) {
        case Value::Kind::Null:
            return;
        case Value::Kind::Number:
        case Value::Kind::Date:
            if (putDouble(c, column, v.number, v.kind == Value::Kind::Date))
                return;
            break;
        case Value::Kind::Integer:
            if (putInteger(c, v.integer))
                return;
            break;
        case Value::Kind::Text: {
            if (putShort(c, v.bytes))
                return;
            std::uint64_t h = texts_.keep(v.bytes);
            if (h != TextStore::kNoRoom) {
                c.bits = box(kTagStored, h);
                return;
            }
            break;
        }
        case Value::Kind::Blob:
            break;
        }
        keepRead(c, v);
    }

    // Any value, written after Open.
    void assign(Cell& c, std::size_t column, const Value& v)
    {
        clear(c);
        switch (v.kind()) {
        case Value::Kind::Null:
            return;
        case Value::Kind::Number:
            if (putDouble(c, column, v.asNumber(), false))
                return;
            break;
        case Value::Kind::Date:
            if (putDouble(c, column, v.asDate(), true))
                return;
            break;
        case Value::Kind::Integer:
            if (putInteger(c, v.asInteger()))
                return;
            break;
        case Value::Kind::Text:
            if (putShort(c, v.asTextRef()))
                return;
            break;
        case Value::Kind::Blob:
            break;
        }
        putHeap(c, v);
    }

    // Back to NULL, giving up a value of its own.
    void clear(Cell& c)
    {
        if (boxed(c.bits) && tagOf(c.bits) == kTagHeap) {
            std::size_t i = static_cast<std::size_t>(c.bits & kPayload);
            heap_[i] = Value();
            freeHeap_.push_back(i);
        }
        c.bits = kNull;
    }

private:
    static constexpr std::uint64_t kBox = 0xFFF8'0000'0000'0000; // sign, exponent and quiet bit
    static constexpr std::uint64_t kPayload = 0x0000'FFFF'FFFF'FFFF;
    enum : std::uint64_t { kTagNull, kTagInteger, kTagShort, kTagStored, kTagHeap };
    static constexpr std::uint64_t box(std::uint64_t tag, std::uint64_t payload)
    {
        return kBox | (tag << 48) | payload;
    }
    static constexpr std::uint64_t kNull = kBox; // box(kTagNull, 0)
    static bool boxed(std::uint64_t b) { return (b & kBox) == kBox; }
    static std::uint64_t tagOf(std::uint64_t b) { return (b >> 48) & 7; }
    bool isDate(std::size_t column) const { return column < dates_.size() && dates_[column]; }

    bool putDouble(Cell& c, std::size_t column, double d, bool date)
    {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        if (d != d || isDate(column) != date)
            return false; // NaNs and the other kind live apart
        c.bits = b;
        return true;
    }
    static bool putInteger(Cell& c, std::int64_t v)
    {
        constexpr std::int64_t kLimit = std::int64_t {1} << 47;
        if (v < -kLimit || v >= kLimit)
            return false;
        c.bits = box(kTagInteger, static_cast<std::uint64_t>(v) & kPayload);
        return true;
    }
    static bool putShort(Cell& c, std::string_view s)
    {
        if (s.size() > 6)
            return false;
        std::uint64_t p = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\0')
                return false;
            p |= std::uint64_t {static_cast<unsigned char>(s[i])} << (8 * i);
        }
        c.bits = box(kTagShort, p);
        return true;
    }
    // A value read that does not fit in the cell becomes a value of its own.
    [[gnu::noinline]] void keepRead(Cell& c, const ValueView& v)
    {
        Value own;
        switch (v.kind) {
        case Value::Kind::Number:
            own = Value(v.number);
            break;
        case Value::Kind::Date:
            own = Value::date(v.number);
            break;
        case Value::Kind::Integer:
            own = Value(v.integer);
            break;
        case Value::Kind::Text:
            own = Value(v.bytes);
            break;
        case Value::Kind::Blob: {
            auto p = reinterpret_cast<const std::uint8_t*>(v.bytes.data());
            own = Value(Blob(p, p + v.bytes.size()));
            break;
        }
        case Value::Kind::Null:
            break;
        }
        putHeap(c, std::move(own));
    }
    void putHeap(Cell& c, Value v)
    {
        std::size_t i;
        if (!freeHeap_.empty()) {
            i = freeHeap_.back();
            freeHeap_.pop_back();
            heap_[i] = std::move(v);
        } else {
            i = heap_.size();
            heap_.push_back(std::move(v));
        }
        c.bits = box(kTagHeap, i);
    }

    struct Block {
        std::unique_ptr<Cell[]> cells;
        std::size_t capacity, used;
    };
    std::vector<Block> blocks_;
    TextStore texts_;
    std::vector<Value> heap_; // values of their own; free slots are reused
    std::vector<std::size_t> freeHeap_;
    std::vector<char> dates_;
};

static_assert(sizeof(Cell) == 8);

} // namespace platform::db::detail
