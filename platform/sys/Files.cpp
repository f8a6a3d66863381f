#include "platform/sys/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform::sys {

namespace {

std::string errnoText() { return std::strerror(errno); }

// Children started by the default hook, reaped as later calls come.
std::vector<pid_t> &children() {
    static std::vector<pid_t> list;
    return list;
}

void reapChildren() {
    auto &list = children();
    for (auto it = list.begin(); it != list.end();) {
        int status = 0;
        const pid_t r = waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = list.erase(it);
        else
            ++it;
    }
}

void defaultOpen(const std::string &path) {
    reapChildren();
    std::string target = path;
    // An address goes as it is; a file goes as its absolute path, so it never reads as an option.
    if (target.find("://") == std::string::npos) target = std::filesystem::absolute(path).string();
    std::string program = "xdg-open";
    char *argv[] = {program.data(), target.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("Cannot start xdg-open: " + std::string(std::strerror(rc)));
    children().push_back(pid);
}

OpenFileHook &currentHook() {
    static OpenFileHook hook;
    return hook;
}

std::string uniqueName(const std::string &prefix) {
    for (char c : prefix)
        if (c == '/') throw std::invalid_argument("A temporary name prefix cannot hold a folder");
    return tempDirectory() + "/" + prefix + "XXXXXX";
}

} // namespace

std::string tempDirectory() {
    const char *env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "";
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string createTempFile(const std::string &prefix, const std::string &extension) {
    for (char c : extension)
        if (c == '/') throw std::invalid_argument("A file extension cannot hold a folder");
    std::string name = uniqueName(prefix) + extension;
    const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (fd < 0) throw std::runtime_error("Cannot create a temporary file in " + tempDirectory() + ": " + errnoText());
    close(fd);
    return name;
}

std::string createTempDirectory(const std::string &prefix) {
    std::string name = uniqueName(prefix);
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Cannot create a temporary folder in " + tempDirectory() + ": " + errnoText());
    return name;
}

bool fileExists(const std::string &path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read " + path);
    return out.str();
}

void writeFile(const std::string &path, const std::string &contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + path);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + path);
}

void openWithAssociatedProgram(const std::string &path) {
    const OpenFileHook &hook = currentHook();
    if (hook)
        hook(path);
    else
        defaultOpen(path);
}

void setOpenFileHook(OpenFileHook hook) { currentHook() = std::move(hook); }

ScopedOpenFileHook::ScopedOpenFileHook(OpenFileHook hook) : previous_(currentHook()) {
    setOpenFileHook(std::move(hook));
}

ScopedOpenFileHook::~ScopedOpenFileHook() { setOpenFileHook(std::move(previous_)); }

} // namespace platform::sys
