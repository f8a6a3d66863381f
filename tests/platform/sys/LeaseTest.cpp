#include "platform/sys/Files.h"
#include "platform/sys/Lease.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(LeaseFile, AFileThatCannotBeOpenedIsAnError)
{
    EXPECT_THROW(Lease::tryTake(folder + "/no/such/folder.lease", 1), std::runtime_error);
}

} // namespace
