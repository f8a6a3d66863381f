#include "platform/db/dataset/UpdateSQL.h"
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/Text.h"
#include "platform/db/engine/Tokenizer.h"
#include <functional>

namespace platform::db {

StringList& UpdateSQL::SQL(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify:
        return modify_;
    case UpdateKind::Insert:
        return insert_;
    case UpdateKind::Delete:
        return delete_;
    }
    return modify_;
}

namespace {
bool blank(const StringList& l)
{
    for (const auto& line : l.Lines())
        if (line.find_first_not_of(" \t\r\n") != std::string::npos)
            return false;
    return true;
}
} // namespace

bool UpdateSQL::Empty() const { return blank(modify_) && blank(insert_) && blank(delete_); }

namespace {

// The modify statement as it is run for one row: only the assignments of fields whose value
// changed (and of those the select computed), each guarded by the value this row read for it, so
// that a column another session wrote meanwhile is never overwritten and the columns nobody
// changed are left alone.
struct GuardedModify {
    bool recognised = false; // an UPDATE ... SET ... [WHERE ...] of the plain form
    bool nothingToWrite = false;
    std::string text;
    std::vector<std::pair<std::string, Field*>> oldBinds; // engine name -> field whose old value it takes
    std::vector<std::pair<std::string, Field*>> newBinds; // engine name -> field whose new value it takes
    std::vector<std::pair<Field*, Field*>> storedBeside; // computed field written -> field reading its column
};

// Tokens [b, e) split at commas outside parentheses.
std::vector<std::pair<std::size_t, std::size_t>> splitTopLevel(const detail::Tokens& t, std::size_t b, std::size_t e)
{
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    int depth = 0;
    std::size_t from = b;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && t[i].isOp(",")) {
            parts.emplace_back(from, i);
            from = i + 1;
        }
    }
    parts.emplace_back(from, e);
    return parts;
}

GuardedModify guardModify(
    const std::string& engineText, const std::function<Field*(const std::string&)>& fieldOfBind, bool guardValues,
    const std::function<bool(const Field&)>& checkable,
    const std::function<std::string(const Field&, const std::string&)>& computedOver,
    const std::function<DataSet::ComputedSource(const Field&, const std::string&, const std::string&)>& computedFrom)
{
    GuardedModify g;
    detail::Tokens t = detail::tokenize(engineText);
    if (t.empty() || !t[0].isWord("UPDATE"))
        return g;
    std::size_t set = 0, where = t.size();
    int depth = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].isOp("("))
            ++depth;
        else if (t[i].isOp(")"))
            --depth;
        else if (depth == 0 && t[i].kind == detail::Tok::Ident) {
            if (t[i].text == "SET" && set == 0)
                set = i;
            else if (t[i].text == "WHERE" && set != 0) {
                where = i;
                break;
            } else if (t[i].text == "RETURNING")
                return g;
        }
    }
    if (set < 2 || set + 1 >= where)
        return g;
    for (std::size_t i = where; i < t.size(); ++i)
        if (t[i].isWord("RETURNING"))
            return g;

    // the table written, without its alias
    std::size_t tableEnd = set;
    if ((set == 3 || set == 5) && t[set - 1].kind != detail::Tok::Op)
        --tableEnd;
    const std::string table = detail::dialectText(t, 1, tableEnd);
    std::vector<std::string> kept, guards;
    bool fieldAssignments = false, otherAssignments = false, changed = false;
    int n = 0;
    // Where the stored row still holds, as `seen` shows it, the value `was` read, or the value `is`
    // writes already: this change applied again in the same transaction, or another session that
    // wrote the same value. Neither loses anything. An empty column counts as either of them empty.
    const auto guard = [&](const std::string& seen, Field* was, Field* is) {
        const std::string o = "ZQOLD" + std::to_string(++n) + "_", w = "ZQNEW" + std::to_string(n) + "_";
        g.oldBinds.emplace_back(o, was);
        g.newBinds.emplace_back(w, is);
        guards.push_back("(" + seen + " = :" + o + " OR " + seen + " = :" + w + " OR " + seen + " IS NULL AND (:" + o +
                         " IS NULL OR :" + w + " IS NULL))");
    };
    for (const auto& [b, e] : splitTopLevel(t, set + 1, where)) {
        std::size_t eq = b;
        while (eq < e && !t[eq].isOp("="))
            ++eq;
        if (eq == b || eq + 1 >= e)
            return g; // not "column = expression"
        for (std::size_t i = b; i < eq; ++i)
            if (t[i].isOp("("))
                return g; // (a, b) = (...)
        const std::string assignment = detail::dialectText(t, b, e);
        Field* f = eq + 2 == e && t[eq + 1].kind == detail::Tok::Bind ? fieldOfBind(t[eq + 1].text) : nullptr;
        if (!f) {
            otherAssignments = true;
            kept.push_back(assignment);
            continue;
        }
        fieldAssignments = true;
        const bool computed = !checkable(*f), unchanged = f->Value() == f->OldValue();
        if (!computed && unchanged)
            continue;
        if (!guardValues) {
            // a row this dataset inserted: its columns hold what its insert wrote
            kept.push_back(assignment);
            changed = true;
            continue;
        }
        const std::string column = detail::dialectText(t, b, eq);
        // A value the select computed (a default in place of an empty column, say) is checked
        // through the select's expression: what the stored row would show now.
        const std::string over = computed ? computedOver(*f, table) : column;
        if (computed && over.empty()) {
            // Computed from other tables too: written when what the row shows is not what its
            // column held as read beside it (when the select reads it; else when changed), and
            // only where the column still holds that and the row still holds the columns the
            // value was computed from.
            const DataSet::ComputedSource src = computedFrom(*f, table, detail::dialectText(t, eq - 1, eq));
            if (src.stored ? f->Value() == src.stored->OldValue() : unchanged)
                continue;
            kept.push_back(assignment);
            changed = true;
            if (src.stored) {
                guard(column, src.stored, f);
                g.storedBeside.emplace_back(f, src.stored);
            }
            for (const auto& [input, field] : src.inputs)
                guard(input, field, field);
            continue;
        }
        changed = true;
        if (computed && unchanged) {
            const std::string old = "ZQOLD" + std::to_string(++n) + "_";
            g.oldBinds.emplace_back(old, f);
            // Shown, not typed: the column takes what the row showed (an empty column its default),
            // unless another session stored something else since, which stays.
            kept.push_back(column + " = CASE WHEN (" + over + ") = :" + old + " OR ((" + over + ") IS NULL AND :" +
                           old + " IS NULL) THEN " + detail::dialectText(t, eq + 1, e) + " ELSE " + column + " END");
            continue;
        }
        kept.push_back(assignment);
        guard(over == column ? column : "(" + over + ")", f, f);
    }
    g.recognised = true;
    if (kept.empty() || (fieldAssignments && !otherAssignments && !changed)) {
        g.nothingToWrite = true;
        return g;
    }
    std::string text = "UPDATE " + detail::dialectText(t, 1, set) + " SET ";
    for (std::size_t i = 0; i < kept.size(); ++i)
        text += (i ? ", " : "") + kept[i];
    std::string condition = where < t.size() ? "(" + detail::dialectText(t, where + 1, t.size()) + ")" : "";
    for (const std::string& guard : guards)
        condition += (condition.empty() ? "" : " AND ") + guard;
    if (!condition.empty())
        text += " WHERE " + condition;
    g.text = std::move(text);
    return g;
}

} // namespace

void UpdateSQL::Apply(DataSet& ds, UpdateKind kind)
{
    StringList& sql = SQL(kind);
    if (blank(sql))
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No SQL statement available");
    std::string text = sql.Text();
    if (detail::isOnlyComment(text))
        return;
    Session* s = ds.updateSession();
    if (!s)
        throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No database for the update statements");
    detail::ParsedSql p = detail::parseSql(text);
    // The dataset's field for an engine parameter name, and whether it takes the old value.
    const auto target = [&](const std::string& engineName, bool& old) -> Field* {
        std::string name = engineName;
        for (const auto& r : p.renamed)
            if (detail::equalsNoCase(r.first, engineName))
                name = r.second;
        old = false;
        if (name.size() > 4 && detail::equalsNoCase(std::string_view(name).substr(0, 4), "OLD_")) {
            if (Field* f = ds.FindField(std::string_view(name).substr(4))) {
                old = true;
                return f;
            }
        }
        return ds.FindField(name);
    };
    GuardedModify guarded;
    if (kind == UpdateKind::Modify) {
        guarded = guardModify(
            p.text,
            [&](const std::string& engineName) -> Field* {
                bool old = false;
                Field* f = target(engineName, old);
                return f && !old && !f->Calculated() ? f : nullptr;
            },
            ds.RowStoredAsRead(), [&ds](const Field& f) { return ds.ReadFromColumn(f); },
            [&ds](const Field& f, const std::string& table) { return ds.ComputedOver(f, table); },
            [&ds](const Field& f, const std::string& table, const std::string& column) {
                return ds.ComputedFrom(f, table, column);
            });
        if (guarded.nothingToWrite)
            return;
    }
    std::unique_ptr<Cursor> c = s->prepare(guarded.recognised ? guarded.text : p.text);
    for (const std::string& engineName : c->parameterNames()) {
        bool bound = false;
        for (const auto& [oldName, f] : guarded.oldBinds)
            if (detail::equalsNoCase(oldName, engineName)) {
                c->bind(engineName, f->OldValue());
                bound = true;
            }
        for (const auto& [newName, f] : guarded.newBinds)
            if (detail::equalsNoCase(newName, engineName)) {
                c->bind(engineName, f->Value());
                bound = true;
            }
        if (bound)
            continue;
        bool old = false;
        Field* f = target(engineName, old);
        if (!f) {
            std::string name = engineName;
            for (const auto& r : p.renamed)
                if (detail::equalsNoCase(r.first, engineName))
                    name = r.second;
            throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No value for parameter '" + name + "'");
        }
        c->bind(engineName, old ? f->OldValue() : f->Value());
    }
    while (c->step()) { }
    // No row left that still holds what this workstation read: another one changed or removed it.
    if (guarded.recognised && c->rowsAffected() == 0)
        throw RecordChangedError();
    for (const auto& [shown, stored] : guarded.storedBeside)
        ds.WroteStored(*stored, shown->Value());
}

} // namespace platform::db
