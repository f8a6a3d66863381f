#pragma once
// The error raised by the report layer: bad models, unreadable pictures, output and print failures.
#include <stdexcept>
#include <string>

namespace platform::report {

struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes a file of the layer (PDF, PNG, text) whole or not at all; a failure is a ReportError
// that names the file and the cause.
void writeWhole(const std::string& path, const std::string& bytes);

} // namespace platform::report
