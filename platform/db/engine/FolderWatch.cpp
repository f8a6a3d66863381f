#include "platform/db/engine/FolderWatch.h"
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::db::detail {

namespace {

// What may change a path's way to its file: an entry removed or renamed (from or onto), a
// folder's rights changed, the folder itself removed or moved.
constexpr std::uint32_t kWatched =
    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
// After these a watch is gone or no longer on the path: the look asks the file system from then on.
constexpr std::uint32_t kWatchLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// File systems on a disk of this machine, whose every change goes through this kernel (a network
// share, FUSE or an overlay's layers can change without this kernel's knowledge).
bool localDisk(const fs::path& folder)
{
    struct statfs s { };
    if (::statfs(folder.c_str(), &s) != 0)
        return false;
    constexpr unsigned long kLocal[] = {
        0xEF53, // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x01021994, // tmpfs
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
        0xCA451A4E, // bcachefs
        0x2011BAB0, // exfat
        0x4D44, // vfat
    };
    return std::find(std::begin(kLocal), std::end(kLocal), static_cast<unsigned long>(s.f_type)) != std::end(kLocal);
}

} // namespace

FolderWatch::FolderWatch(const std::vector<std::string>& files)
    : stale_(files.size(), true)
{
    if (files.empty())
        return;
    const fs::path folder = fs::path(files.front()).parent_path();
    for (const std::string& file : files) {
        const fs::path p(file);
        if (!p.is_absolute() || p.lexically_normal() != p || p.parent_path() != folder)
            return;
        names_.push_back(p.filename().string());
    }
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    bool set = inotify_ >= 0 && epoll_ >= 0 && mounts_ >= 0 && localDisk(folder);
    if (set)
        folderWatch_ = ::inotify_add_watch(inotify_, folder.c_str(), kWatched);
    set = set && folderWatch_ >= 0;
    for (fs::path child = folder; set && child.has_relative_path(); child = child.parent_path()) {
        const fs::path above = child.parent_path();
        const int wd = localDisk(above) ? ::inotify_add_watch(inotify_, above.c_str(), kWatched) : -1;
        set = wd >= 0;
        above_.emplace_back(wd, child.filename().string());
    }
    epoll_event events {};
    events.events = EPOLLIN;
    events.data.fd = inotify_;
    set = set && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, inotify_, &events) == 0;
    // the mount table answers EPOLLPRI once after each change of its own
    events.events = EPOLLPRI;
    events.data.fd = mounts_;
    set = set && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, mounts_, &events) == 0;
    broken_ = !set;
    if (broken_)
        stop();
}

FolderWatch::~FolderWatch() { stop(); }

void FolderWatch::stop()
{
    broken_ = true;
    for (int* fd : {&epoll_, &inotify_, &mounts_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool FolderWatch::mayHaveChanged(std::size_t i)
{
    if (broken_)
        return true;
    epoll_event ready[2];
    int n;
    do
        n = ::epoll_wait(epoll_, ready, 2, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        stop();
    for (int k = 0; k < n && !broken_; ++k) {
        if (ready[k].data.fd == mounts_)
            allStale();
        else
            readEvents();
    }
    return broken_ || stale_[i];
}

void FolderWatch::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0) {
            stop();
            return;
        }
        for (const char* p = buffer; p < buffer + got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + e->len;
            if (e->mask & kWatchLost) {
                stop();
                return;
            }
            // a lost queue, or a watched folder's own rights changed
            if ((e->mask & IN_Q_OVERFLOW) || e->len == 0) {
                allStale();
                continue;
            }
            const std::string_view name(e->name);
            if (e->wd == folderWatch_) {
                for (std::size_t j = 0; j < names_.size(); ++j)
                    if (names_[j] == name)
                        stale_[j] = true;
            } else if (std::any_of(above_.begin(), above_.end(),
                                   [&](const auto& a) { return a.first == e->wd && a.second == name; })) {
                allStale();
            }
        }
    }
}

} // namespace platform::db::detail
