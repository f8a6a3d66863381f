#pragma once
// The kernel's word on whether a database file's path may have changed since it was last found
// in place: an inotify watch on the file's folder and on each folder above it, and the mount
// table's changes, all read through one epoll set. The kernel queues an event in the call that
// removes, renames or mounts (not later), so an empty set means the path still leads where it
// led: the look at the files asks the file system only after an event that may concern them.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform::db::detail {

class FolderWatch {
public:
    // Watches the paths of the given files, all in one folder, each an absolute path without
    // symbolic links or dots (as SQLite names an open file). Without inotify, past its limits or
    // on a file system whose changes may come from elsewhere (a share, FUSE, overlay layers), the
    // watch stays off and every look asks the file system.
    explicit FolderWatch(const std::vector<std::string>& files);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool active() const { return !broken_; }
    // Whether file i may have been removed, replaced or moved since it was last settled (always
    // true with the watch off); the first time, until a look settles it.
    bool mayHaveChanged(std::size_t i);
    // File i was found in place after mayHaveChanged(i) answered: quiet until the next event.
    void settled(std::size_t i) { stale_[i] = false; }

private:
    void readEvents();
    void stop(); // the watch off for good: every look asks the file system
    void allStale() { stale_.assign(stale_.size(), true); }

    int epoll_ = -1;
    int inotify_ = -1;
    int mounts_ = -1;
    int folderWatch_ = -1;
    // each folder above the files' one: its watch and the name in it that leads to the files
    std::vector<std::pair<int, std::string>> above_;
    std::vector<std::string> names_; // the files' names in their folder
    std::vector<bool> stale_;
    bool broken_ = true;
};

} // namespace platform::db::detail
