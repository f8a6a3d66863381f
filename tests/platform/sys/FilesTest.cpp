/*
 * Exercises temporary files, whole-file writes, opening a document in its associated program, and
 * the workstation name. These depend on state of the whole process, such as environment variables,
 * the open hook and the write limit, so each change is made by a scoped object that undoes it when
 * its block ends. Tests that touch the disk work in a fresh folder of their own and delete it as
 * their last step.
 */
#include "platform/sys/Files.h"
#include "platform/sys/Workstation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::sys;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope and restores it after.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string because the pointer
    // from getenv may stop being valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, const char* value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    // Tells a variable that was unset from one that was set but empty; the destructor removes the
    // first and writes the second back.
    bool had_ = false;
};

// Builds the name expected when the environment gives no usable one: the host name cut to 15
// bytes, with only ASCII a to z turned to capitals.
std::string hostName()
{
    // The buffer starts zeroed and its last byte is never offered to gethostname, so the text is
    // terminated even if a long name gets cut.
    char b[256] = {};
    gethostname(b, sizeof b - 1);
    std::string h = b;
    if (h.size() > 15)
        h.resize(15);
    for (char& c : h)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return h;
}

} // namespace

TEST(Files, TempNamesAreNewFilesInTheTempFolder)
{
    const std::string dir = createTempDirectory("zsys-test-");
    ScopedEnv tmp("TMPDIR", dir.c_str());
    EXPECT_EQ(tempDirectory(), dir);
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string f = createTempFile("romaneio_", ".txt");
        EXPECT_EQ(fs::path(f).parent_path().string(), dir);
        EXPECT_EQ(fs::path(f).extension().string(), ".txt");
        EXPECT_TRUE(fileExists(f));
        // The insert reports false for a name already in the set, so this fails if two calls
        // return the same file.
        EXPECT_TRUE(names.insert(f).second);
    }
    // The explicit length of 3 keeps the zero byte in the string; built from the bare literal it
    // would end after "a".
    writeFile(*names.begin(), std::string("a\0b", 3));
    EXPECT_EQ(readFile(*names.begin()), std::string("a\0b", 3));
    EXPECT_THROW(readFile(dir + "/missing"), std::runtime_error);
    // A prefix with a folder part would put the file outside the temporary folder, so it is
    // refused.
    EXPECT_THROW(createTempFile("../escape"), std::invalid_argument);
    {
        // A TMPDIR that names no existing folder is passed over in favour of /tmp. The end of this
        // block brings back the test's own folder.
        ScopedEnv bad("TMPDIR", "/nonexistent-folder");
        EXPECT_EQ(tempDirectory(), "/tmp");
    }
    fs::remove_all(dir);
}

TEST(Files, OpenFileGoesThroughTheHook)
{
    std::vector<std::string> opened;
    {
        // The lambda writes to the vector by reference, so the vector is declared outside the
        // hook's scope and can be read after the hook is gone.
        ScopedOpenFileHook hook([&](const std::string& p) { opened.push_back(p); });
        openWithAssociatedProgram("/tmp/relatorio.pdf");
        openWithAssociatedProgram("/tmp/planilha; rm -rf x.xlsx");
    }
    EXPECT_EQ(opened, (std::vector<std::string> {"/tmp/relatorio.pdf", "/tmp/planilha; rm -rf x.xlsx"}));
}

TEST(Files, DefaultOpenPassesThePathAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open on PATH that records its arguments.
    const std::string dir = createTempDirectory("zsys-open-");
    const std::string script = dir + "/xdg-open";
    // The script writes one line per argument it receives, into a file beside itself. A path split
    // at its spaces would therefore show up as several lines.
    writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    fs::permissions(script, fs::perms::owner_all);
    // The test folder comes first so that its xdg-open is the one found; the system folders stay
    // because the script itself calls dirname.
    ScopedEnv path("PATH", (dir + ":/usr/bin:/bin").c_str());
    const std::string odd = dir + "/-a file; $(echo x) 'q'.pdf";
    openWithAssociatedProgram(odd);
    int status = 0;
    // The script runs in its own process, so its output may be absent or incomplete until that
    // process has ended. The fatal check stops the test before it reads such a file.
    ASSERT_GT(wait(&status), 0); // the child started by the call
    EXPECT_EQ(readFile(dir + "/args"), odd + "\n");
    {
        // With PATH cut down to the test folder and the script deleted, there is nothing left to
        // start, and the caller must learn of that through an exception.
        ScopedEnv none("PATH", dir.c_str());
        fs::remove(script);
        EXPECT_THROW(openWithAssociatedProgram(odd), std::runtime_error); // no program to start
    }
    fs::remove_all(dir);
}

TEST(Workstation, ClientNameOrHostName)
{
    struct Case {
        const char* value;
        const char* expected;
    }; // nullptr: the host name
    // Length is judged without the outer blanks, so " ab " is too short although it has four
    // characters, yet an accepted name keeps its blanks. The "ÿ" literal is split in two because a
    // hex escape would otherwise take in the digits "01" after it.
    const Case cases[] = {
        {nullptr, nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"Console", nullptr},
        {"MS Sans Serif", nullptr},
        {"abc", nullptr}, // fewer than 4 characters
        {" ab ", nullptr},
        {"pc-?01", nullptr},
        {"pc-\xC3\xBF"
         "01",
         nullptr}, // 'ÿ'
        {"balanca01", "BALANCA01"},
        {" balança-02 ", " BALANçA-02 "}, // untrimmed; only a to z turned to capitals
        {"abcd", "ABCD"},
    };
    for (const Case& c : cases) {
        ScopedEnv env("ClientName", c.value);
        EXPECT_EQ(workstationName(), c.expected ? std::string(c.expected) : hostName())
            << (c.value ? c.value : "(unset)");
    }
}

namespace {

// The names in a folder, hidden ones included.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

} // namespace

// A write that fails half-way (a full disk) leaves no partial file and the file already there as
// it was; a whole write replaces it and leaves no temporary name behind.
TEST(Files, WrittenWholeOrNotAtAll)
{
    const fs::path dir = createTempDirectory("whole-");
    const std::string path = (dir / "slip.txt").string();
    const std::string big(100000, 'x');
    {
        // The limit is far below the 100000 bytes to be written, so the write fails with part of
        // the data still to go.
        ScopedWriteLimit full(4096);
        try {
            writeFile(path, big);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("Não foi possível gravar o arquivo \"" + path + "\""), std::string::npos) << m;
            EXPECT_NE(m.find("No space left on device"), std::string::npos) << m;
        }
    }
    EXPECT_TRUE(namesIn(dir).empty()) << "no partial file, no temporary one";

    writeFile(path, "antigo");
    {
        // Here not even the first byte can be written, and the older, shorter file must still
        // survive.
        ScopedWriteLimit full(0);
        EXPECT_THROW(writeFile(path, big), std::runtime_error);
    }
    EXPECT_EQ(readFile(path), "antigo");
    writeFile(path, big);
    EXPECT_EQ(readFile(path), big);
    EXPECT_EQ(namesIn(dir), (std::set<std::string> {"slip.txt"}));

    // a file a library writes by name: only a committed one takes the name
    {
        // Leaving the scope without a commit must discard the temporary file, and "meio" must
        // never reach the real name.
        PendingFile pending(path);
        writeFile(pending.temporary(), "meio");
    }
    EXPECT_EQ(readFile(path), big);
    {
        PendingFile pending(path);
        writeFile(pending.temporary(), "novo");
        pending.commit();
    }
    EXPECT_EQ(readFile(path), "novo");
    EXPECT_EQ(namesIn(dir), (std::set<std::string> {"slip.txt"}));
    // A missing parent folder is an error; it is not created on the way.
    EXPECT_THROW(writeFile((dir / "nao-existe" / "x.txt").string(), "x"), std::runtime_error);
    fs::remove_all(dir);
}
