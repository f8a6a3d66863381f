#pragma once
// Files and temporary folders, and opening a file with the program the desktop associates
// with it.
#include <functional>
#include <string>

namespace platform::sys {

// The temporary folder: $TMPDIR when it names a folder, else /tmp. Ends without a slash.
std::string tempDirectory();
// Creates a new empty file in the temporary folder named prefix + unique part + extension
// (extension with its dot, e.g. ".pdf") and returns its path. Never reuses an existing name.
std::string createTempFile(const std::string &prefix, const std::string &extension = "");
// Creates a new folder in the temporary folder and returns its path.
std::string createTempDirectory(const std::string &prefix);
bool fileExists(const std::string &path);
// Whole file as bytes in a string; throws std::runtime_error when it cannot be read.
std::string readFile(const std::string &path);
// Replaces the file's contents; throws std::runtime_error when it cannot be written.
void writeFile(const std::string &path, const std::string &contents);

// Opens the file (or address) with its associated program. The default runs "xdg-open" with the
// absolute path as its one argument (no shell) and does not wait for the program.
// Throws std::runtime_error when the program cannot be started.
using OpenFileHook = std::function<void(const std::string &path)>;
void openWithAssociatedProgram(const std::string &path);
// Replaces the hook (nullptr restores the default); tests install a recording hook.
void setOpenFileHook(OpenFileHook hook);

class ScopedOpenFileHook {
public:
    explicit ScopedOpenFileHook(OpenFileHook hook);
    ~ScopedOpenFileHook();
    ScopedOpenFileHook(const ScopedOpenFileHook &) = delete;
    ScopedOpenFileHook &operator=(const ScopedOpenFileHook &) = delete;

private:
    OpenFileHook previous_;
};

} // namespace platform::sys
