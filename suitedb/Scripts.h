#pragma once
// The SQL scripts of suitedb/, embedded at build time, each list ended by a null entry.
namespace suitedb {

struct Script {
    const char* name;
    const char* text;
};

extern const Script schemaScripts[];
extern const Script seedScripts[];
extern const Script demoScripts[];
extern const Script demo_calendarioScripts[]; // the purchase-order calendar's demo month

} // namespace suitedb
