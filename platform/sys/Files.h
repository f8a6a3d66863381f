#pragma once
// Files and temporary folders, and opening a file with the program the desktop associates
// with it.
#include <cstddef>
#include <functional>
#include <string>

namespace platform::sys {

// The temporary folder: $TMPDIR when it names a folder, else /tmp. Ends without a slash.
std::string tempDirectory();
// Creates a new empty file in the temporary folder named prefix + unique part + extension
// (extension with its dot, e.g. ".pdf") and returns its path. Never reuses an existing name.
std::string createTempFile(const std::string& prefix, const std::string& extension = "");
// Creates a new folder in the temporary folder and returns its path.
std::string createTempDirectory(const std::string& prefix);
bool fileExists(const std::string& path);
// Whole file as bytes in a string; throws std::runtime_error when it cannot be read.
std::string readFile(const std::string& path);
// Writes the file whole or not at all: the contents go to a new file of a temporary name in the
// same folder, which takes the file's name once every byte is on the disk. On any failure the
// temporary file is removed, a file already of that name is left as it was, and
// std::runtime_error says in Portuguese which file and why.
void writeFile(const std::string& path, const std::string& contents);
// The same for a file a library writes by its name: the library writes temporary(), a new file
// beside path; commit() gives it path's name; a file never committed is removed with the object.
class PendingFile {
public:
    explicit PendingFile(std::string path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    const std::string& temporary() const { return temporary_; }
    void commit();

private:
    std::string path_;
    std::string temporary_;
};

// For tests: while it lives, writeFile's writes fail as on a full disk once `bytes` bytes in all
// were written.
class ScopedWriteLimit {
public:
    explicit ScopedWriteLimit(std::size_t bytes);
    ~ScopedWriteLimit();
    ScopedWriteLimit(const ScopedWriteLimit&) = delete;
    ScopedWriteLimit& operator=(const ScopedWriteLimit&) = delete;
};

// Opens the file (or address) with its associated program. The default runs "xdg-open" with the
// absolute path as its one argument (no shell) and does not wait for the program.
// Throws std::runtime_error when the program cannot be started.
using OpenFileHook = std::function<void(const std::string& path)>;
void openWithAssociatedProgram(const std::string& path);
// Replaces the hook (nullptr restores the default); tests install a recording hook.
void setOpenFileHook(OpenFileHook hook);

class ScopedOpenFileHook {
public:
    explicit ScopedOpenFileHook(OpenFileHook hook);
    ~ScopedOpenFileHook();
    ScopedOpenFileHook(const ScopedOpenFileHook&) = delete;
    ScopedOpenFileHook& operator=(const ScopedOpenFileHook&) = delete;

private:
    OpenFileHook previous_;
};

} // namespace platform::sys
