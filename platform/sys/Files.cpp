#include "platform/sys/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::sys {

namespace {

std::string errnoText() { return std::strerror(errno); }

// Children started by the default hook, reaped as later calls come.
std::vector<pid_t>& children()
{
    static std::vector<pid_t> list;
    return list;
}

void reapChildren()
{
    auto& list = children();
    for (auto it = list.begin(); it != list.end();) {
        int status = 0;
        const pid_t r = waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = list.erase(it);
        else
            ++it;
    }
}

void defaultOpen(const std::string& path)
{
    reapChildren();
    std::string target = path;
    // An address goes as it is; a file goes as its absolute path, so it never reads as an option.
    if (target.find("://") == std::string::npos)
        target = std::filesystem::absolute(path).string();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), target.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("Cannot start xdg-open: " + std::string(std::strerror(rc)));
    children().push_back(pid);
}

OpenFileHook& currentHook()
{
    static OpenFileHook hook;
    return hook;
}

std::string uniqueName(const std::string& prefix)
{
    for (char c : prefix)
        if (c == '/')
            throw std::invalid_argument("A temporary name prefix cannot hold a folder");
    return tempDirectory() + "/" + prefix + "XXXXXX";
}

} // namespace

std::string tempDirectory()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "";
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
        dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string createTempFile(const std::string& prefix, const std::string& extension)
{
    for (char c : extension)
        if (c == '/')
            throw std::invalid_argument("A file extension cannot hold a folder");
    std::string name = uniqueName(prefix) + extension;
    const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        throw std::runtime_error("Cannot create a temporary file in " + tempDirectory() + ": " + errnoText());
    close(fd);
    return name;
}

std::string createTempDirectory(const std::string& prefix)
{
    std::string name = uniqueName(prefix);
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Cannot create a temporary folder in " + tempDirectory() + ": " + errnoText());
    return name;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("Cannot read " + path);
    return out.str();
}

namespace {

// The bytes writeFile may still write under a ScopedWriteLimit; negative is no limit.
long long& writeAllowance()
{
    static long long bytes = -1;
    return bytes;
}

std::runtime_error notWritten(const std::string& path, const std::string& why)
{
    return std::runtime_error("Não foi possível gravar o arquivo \"" + path + "\": " + why);
}

// A new file beside path, of a name no other file has: ".name.XXXXXX".
std::string siblingTemporary(const std::string& path, int& fd)
{
    const std::filesystem::path p(path);
    if (p.filename().empty())
        throw notWritten(path, "o caminho não nomeia um arquivo");
    std::filesystem::path dir = p.parent_path();
    std::string name =
        ((dir.empty() ? std::filesystem::path(".") : dir) / ("." + p.filename().string() + ".XXXXXX")).string();
    fd = mkstemp(name.data());
    if (fd < 0)
        throw notWritten(path, errnoText());
    // a file replaced keeps its rights; a new one is its owner's
    struct stat old { };
    if (stat(path.c_str(), &old) == 0)
        (void)fchmod(fd, old.st_mode & 07777);
    return name;
}

void writeAll(int fd, const std::string& contents)
{
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        std::size_t chunk = left;
        long long& allowance = writeAllowance();
        if (allowance >= 0) {
            if (allowance == 0) {
                errno = ENOSPC;
                throw std::system_error(errno, std::generic_category());
            }
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(allowance));
        }
        const ssize_t n = ::write(fd, p, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category());
        }
        if (allowance >= 0)
            allowance -= n;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Gives the temporary file path's name, or removes it and says why.
void putInPlace(const std::string& temporary, const std::string& path)
{
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = errnoText();
        std::remove(temporary.c_str());
        throw notWritten(path, why);
    }
}

} // namespace

void writeFile(const std::string& path, const std::string& contents)
{
    int fd = -1;
    const std::string temporary = siblingTemporary(path, fd);
    try {
        writeAll(fd, contents);
        if (fsync(fd) != 0)
            throw std::system_error(errno, std::generic_category());
    } catch (const std::system_error& e) {
        close(fd);
        std::remove(temporary.c_str());
        throw notWritten(path, std::strerror(e.code().value()));
    }
    if (close(fd) != 0) {
        const std::string why = errnoText();
        std::remove(temporary.c_str());
        throw notWritten(path, why);
    }
    putInPlace(temporary, path);
}

PendingFile::PendingFile(std::string path)
    : path_(std::move(path))
{
    int fd = -1;
    temporary_ = siblingTemporary(path_, fd);
    close(fd);
}

PendingFile::~PendingFile()
{
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
}

void PendingFile::commit()
{
    const std::string t = std::exchange(temporary_, std::string());
    putInPlace(t, path_);
}

ScopedWriteLimit::ScopedWriteLimit(std::size_t bytes) { writeAllowance() = static_cast<long long>(bytes); }
ScopedWriteLimit::~ScopedWriteLimit() { writeAllowance() = -1; }

void openWithAssociatedProgram(const std::string& path)
{
    const OpenFileHook& hook = currentHook();
    if (hook)
        hook(path);
    else
        defaultOpen(path);
}

void setOpenFileHook(OpenFileHook hook) { currentHook() = std::move(hook); }

ScopedOpenFileHook::ScopedOpenFileHook(OpenFileHook hook)
    : previous_(currentHook())
{
    setOpenFileHook(std::move(hook));
}

ScopedOpenFileHook::~ScopedOpenFileHook() { setOpenFileHook(std::move(previous_)); }

} // namespace platform::sys
