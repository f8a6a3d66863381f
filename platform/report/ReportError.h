#pragma once
// The error raised by the report layer: bad models, unreadable pictures, output and print failures.
#include <stdexcept>
#include <string>

namespace platform::report {

struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace platform::report
