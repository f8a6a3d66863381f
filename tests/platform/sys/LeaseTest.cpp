#include "platform/sys/Lease.h"
#include "platform/sys/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::sys::Lease;

namespace {

struct LeaseFile : ::testing::Test {
    std::string folder = platform::sys::createTempDirectory("lease");
    std::string path = folder + "/x.lease";
    ~LeaseFile() override { std::filesystem::remove_all(folder); }
};

// A key's lease is refused to a second holder of this process, while other keys are free; it is
// free again once its holder goes. The file is its owner's only.
TEST_F(LeaseFile, OneHolderAKeyInThisProcess)
{
    auto a = Lease::tryTake(path, 7);
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(Lease::tryTake(path, 7).has_value());
    EXPECT_TRUE(Lease::tryTake(path, 8).has_value());
    EXPECT_TRUE(Lease::tryTake(path, 10'000'000'000ULL).has_value());
    EXPECT_FALSE(Lease::tryTake(path, 7).has_value()) << "a refused try does not drop the holder's lease";
    Lease moved = std::move(*a);
    a.reset();
    EXPECT_FALSE(Lease::tryTake(path, 7).has_value()) << "moved, still held";
    moved = std::move(*Lease::tryTake(path, 9));
    EXPECT_TRUE(Lease::tryTake(path, 7).has_value());
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

// Another process's lease refuses this one's, and is free once that process ends, killed or not.
TEST_F(LeaseFile, AnotherProcessHoldsItUntilItEnds)
{
    int ida[2], volta[2];
    ASSERT_EQ(pipe(ida), 0);
    ASSERT_EQ(pipe(volta), 0);
    const pid_t filho = fork();
    ASSERT_NE(filho, -1);
    if (filho == 0) {
        auto l = Lease::tryTake(path, 3);
        char c = l ? 'y' : 'n';
        if (write(volta[1], &c, 1) != 1 || read(ida[0], &c, 1) != 1)
            _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(volta[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(Lease::tryTake(path, 3).has_value());
    EXPECT_TRUE(Lease::tryTake(path, 4).has_value());
    ::kill(filho, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(filho, &status, 0), filho);
    EXPECT_TRUE(Lease::tryTake(path, 3).has_value());
}

// A file that cannot be opened is an error that names the file and its folder (never the whole
// path) and says in Portuguese what to do about it.
TEST_F(LeaseFile, AFileThatCannotBeOpenedIsAnErrorSaidInPortuguese)
{
    std::filesystem::create_directory(folder + "/pasta.lease");
    const std::string pasta = std::filesystem::path(folder).filename().string();
    struct Caso {
        std::string caminho, arquivo, pasta, motivo;
    } casos[] = {
        {folder + "/pasta.lease", "pasta.lease", pasta, "há uma pasta com esse nome no lugar do arquivo"},
        {folder + "/no/such/folder.lease", "folder.lease", "such", "a pasta não existe mais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho);
        try {
            Lease::tryTake(c.caminho, 1);
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_EQ(
                m.rfind("Não foi possível abrir o arquivo de controle " + c.arquivo + " da pasta " + c.pasta + ": ", 0),
                0u)
                << m;
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
            EXPECT_EQ(m.find(folder), std::string::npos) << m;
            for (const char* ingles : {"Is a directory", "No such file"})
                EXPECT_EQ(m.find(ingles), std::string::npos) << m;
        }
    }
}

// The file removed, or another renamed over it, while a lease on it is held: a new taker gets the
// lease on the file now at the path, and holds it against the takers after it.
TEST_F(LeaseFile, AReplacedFileIsLeasedAgainOnTheFileAtItsPath)
{
    auto a = Lease::tryTake(path, 5);
    ASSERT_TRUE(a.has_value());
    for (const bool renomeia : {true, false}) {
        SCOPED_TRACE(renomeia ? "renamed over" : "removed");
        if (renomeia) {
            const std::string outro = folder + "/outro";
            std::ofstream(outro) << "x";
            ASSERT_EQ(std::rename(outro.c_str(), path.c_str()), 0);
        } else {
            ASSERT_EQ(std::remove(path.c_str()), 0);
        }
        auto b = Lease::tryTake(path, 5);
        ASSERT_TRUE(b.has_value());
        EXPECT_FALSE(Lease::tryTake(path, 5).has_value()) << "held on the file at the path";
    }
}

} // namespace
