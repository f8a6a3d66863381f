#include "platform/db/engine/Errors.h"
#include <cstdio>

namespace platform::db {

namespace {
std::string oraText(int code, const std::string& text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
    return buf + text;
}
} // namespace

DatabaseError::DatabaseError(int code, const std::string& text)
    : std::runtime_error(oraText(code, text)), code_(code), text_(text) {}

} // namespace platform::db
