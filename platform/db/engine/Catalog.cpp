/*
 * Keeps the process-wide tables of routines and package variables under upper-case names, and one
 * session's store of prepared SQLite statements. Each registration advances a generation number; a
 * session that sees it changed drops its translations and kept statements. A statement leaves the
 * store through take and returns through give, so one side at a time owns it and must finalize it.
 */
#include "platform/db/engine/Catalog.h"
#include "platform/db/engine/Errors.h"
#include <algorithm>
#include <cctype>
#include <sqlite3.h>

namespace platform::db {

namespace {
std::string upper(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
} // namespace

const Value& RoutineCall::arg(std::size_t i) const
{
    // Static because a reference to it is returned; an index past the arguments reads as NULL.
    static const Value null;
    return i < args.size() ? args[i] : null;
}

Catalog& Catalog::global()
{
    static Catalog c;
    return c;
}

void Catalog::addFunction(std::string_view name, std::vector<std::string> parameters, RoutineBody body)
{
    for (auto& p : parameters)
        p = upper(p);
    std::string n = upper(name);
    // A name registered again is overwritten in place: a pointer from find stays valid but then
    // shows the new routine.
    routines_[n] = Routine {n, std::move(parameters), true, std::move(body)};
    ++generation_;
}

void Catalog::addProcedure(std::string_view name, std::vector<std::string> parameters, RoutineBody body)
{
    for (auto& p : parameters)
        p = upper(p);
    std::string n = upper(name);
    routines_[n] = Routine {n, std::move(parameters), false, std::move(body)};
    ++generation_;
}

void Catalog::addVariable(std::string_view name, const Value& initial)
{
    variables_[upper(name)] = initial;
    ++generation_;
}

const Routine* Catalog::find(std::string_view name) const
{
    auto it = routines_.find(upper(name));
    return it == routines_.end() ? nullptr : &it->second;
}

const Value* Catalog::variableDefault(std::string_view name) const
{
    auto it = variables_.find(upper(name));
    return it == variables_.end() ? nullptr : &it->second;
}

std::vector<const Routine*> Catalog::routines() const
{
    std::vector<const Routine*> r;
    for (auto& [k, v] : routines_)
        r.push_back(&v);
    return r;
}

sqlite3_stmt* StatementCache::take(sqlite3* h, std::string_view sql)
{
    auto [b, e] = kept_.equal_range(sql);
    for (auto it = b; it != e; ++it)
        if (it->second.handle == h) {
            sqlite3_stmt* st = it->second.statement;
            // Erased without finalizing, since the caller owns the statement now.
            kept_.erase(it);
            return st;
        }
    return nullptr;
}

void StatementCache::give(sqlite3* h, std::string_view sql, sqlite3_stmt* st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    auto [b, e] = kept_.equal_range(sql);
    // Zero capacity must drop here, or the eviction below would dereference the end of an empty
    // map.
    bool drop = closed_ || capacity_ == 0;
    for (auto it = b; it != e && !drop; ++it)
        drop = it->second.handle == h;
    if (drop) {
        sqlite3_finalize(st);
        return;
    }
    if (kept_.size() >= capacity_) {
        // With 64 kept at ticks 5 to 68, the one at 5 goes and the newcomer gets 69.
        auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                       [](auto& x, auto& y) { return x.second.lastUse < y.second.lastUse; });
        sqlite3_finalize(oldest->second.statement);
        kept_.erase(oldest);
    }
    kept_.emplace(std::string(sql), Kept {h, st, ++tick_});
}

void StatementCache::clear()
{
    for (auto& [sql, k] : kept_)
        sqlite3_finalize(k.statement);
    kept_.clear();
}

void StatementCache::close()
{
    clear();
    // Statements share ownership of the cache and can outlive the session; a late give then
    // finalizes at once.
    closed_ = true;
}

} // namespace platform::db
