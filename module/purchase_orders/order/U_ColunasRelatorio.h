#pragma once
// The settlement report's and the slaughter slips' captions with their fields, as band rows (their
// tables are the report tables of module/common/U_LinhasRelatorio.h).
#include "module/common/U_LinhasRelatorio.h"
#include "platform/report/Report.h"

#include <map>
#include <string>

namespace zepta::purchase_orders {
// A caption and its field on a new line (the field named "fld" + field).
platform::report::BandRow ParRelatorio(const char* rotulo, const std::string& nomeRotulo, const char* campo,
                                       double largura = 0, const char* formato = "");
// The row on the line of the row before.
platform::report::BandRow NaMesmaLinha(platform::report::BandRow r);

// One row of values a band prints beside its captions (summaries, footers), by field name.
class ValoresRelatorio : public platform::report::RowSource {
public:
    std::map<std::string, platform::report::Value, std::less<>> campos;
    void first() override { }
    void next() override { }
    void prior() override { }
    bool eof() const override { return false; }
    bool isEmpty() const override { return false; }
    bool hasField(std::string_view n) const override { return campos.count(n) > 0; }
    platform::report::Value value(std::string_view n) const override
    {
        const auto c = campos.find(n);
        return c == campos.end() ? platform::report::Value() : c->second;
    }
};

} // namespace zepta::purchase_orders
