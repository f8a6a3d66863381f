#include "platform/db/dataset/UpdateSQL.h"
#include "platform/db/dataset/Session.h"
#include "platform/db/dataset/Text.h"

namespace platform::db {

StringList& UpdateSQL::SQL(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::Modify: return modify_;
    case UpdateKind::Insert: return insert_;
    case UpdateKind::Delete: return delete_;
    }
    return modify_;
}

namespace {
bool blank(const StringList& l) {
    for (const auto& line : l.Lines())
        if (line.find_first_not_of(" \t\r\n") != std::string::npos) return false;
    return true;
}
} // namespace

bool UpdateSQL::Empty() const { return blank(modify_) && blank(insert_) && blank(delete_); }

void UpdateSQL::Apply(DataSet& ds, UpdateKind kind) {
    StringList& sql = SQL(kind);
    if (blank(sql)) throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No SQL statement available");
    std::string text = sql.Text();
    if (detail::isOnlyComment(text)) return;
    Session* s = ds.updateSession();
    if (!s) throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No database for the update statements");
    detail::ParsedSql p = detail::parseSql(text);
    std::unique_ptr<Cursor> c = s->prepare(p.text);
    for (const std::string& engineName : c->parameterNames()) {
        std::string name = engineName;
        for (const auto& r : p.renamed)
            if (detail::equalsNoCase(r.first, engineName)) name = r.second;
        bool old = name.size() > 4 && detail::equalsNoCase(std::string_view(name).substr(0, 4), "OLD_");
        if (old) {
            if (Field* f = ds.FindField(std::string_view(name).substr(4))) { c->bind(engineName, f->OldValue()); continue; }
        }
        Field* f = ds.FindField(name);
        if (!f) throw DataSetError((Name.empty() ? std::string() : Name + ": ") + "No value for parameter '" + name + "'");
        c->bind(engineName, f->Value());
    }
    while (c->step()) {}
}

} // namespace platform::db
