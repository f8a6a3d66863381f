#pragma once
// Resident memory of the benchmark's own process, from /proc/self: the current figure, the peak,
// and starting a new peak at the current figure, so that a counter covers one step alone.
#include <fstream>
#include <string>

namespace zepta::bench {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in kilobytes (0 when unreadable).
inline double statusKb(const std::string& key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size()));
    return 0;
}

inline double residentKb() { return statusKb("VmRSS:"); }
inline double peakResidentKb() { return statusKb("VmHWM:"); }

// Starts a new peak of resident memory at the current figure.
inline void resetPeak()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

} // namespace zepta::bench
