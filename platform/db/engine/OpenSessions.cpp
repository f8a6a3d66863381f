// The sessions open in this process, and whether one opened on the asking thread holds a write
// transaction. A session of another thread is another workstation's (a test's second one, a
// loopback peer's): its transactions are not this screen's.
#include "platform/db/engine/Session.h"
#include "platform/sys/WriteTransaction.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::db::detail {

namespace {

struct Listed {
    Connection::Impl* session;
    std::thread::id thread;
};

// Never freed: a session closed while the process ends still finds them.
std::mutex& sessionsMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

std::vector<Listed>& sessions()
{
    static auto* s = new std::vector<Listed>;
    return *s;
}

bool writing(sqlite3* h) { return h != nullptr && sqlite3_txn_state(h, nullptr) == SQLITE_TXN_WRITE; }

bool thisThreadWrites()
{
    const std::lock_guard<std::mutex> lock(sessionsMutex());
    const std::thread::id self = std::this_thread::get_id();
    return std::any_of(sessions().begin(), sessions().end(), [&](const Listed& l) {
        return l.thread == self && (writing(l.session->db) || writing(l.session->adb));
    });
}

} // namespace

void listSession(Connection::Impl* s)
{
    {
        const std::lock_guard<std::mutex> lock(sessionsMutex());
        sessions().push_back({s, std::this_thread::get_id()});
    }
    sys::setWriteTransactionProbe(&thisThreadWrites);
}

void unlistSession(Connection::Impl* s)
{
    const std::lock_guard<std::mutex> lock(sessionsMutex());
    auto& all = sessions();
    all.erase(std::remove_if(all.begin(), all.end(), [s](const Listed& l) { return l.session == s; }), all.end());
}

} // namespace platform::db::detail
