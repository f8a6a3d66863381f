#include "platform/sys/WriteTransaction.h"

#include <atomic>

namespace platform::sys {

namespace {
std::atomic<WriteTransactionProbe> probe {nullptr};
} // namespace

void setWriteTransactionProbe(WriteTransactionProbe p) { probe.store(p); }

bool writeTransactionOpen()
{
    const WriteTransactionProbe p = probe.load();
    return p != nullptr && p();
}

} // namespace platform::sys
