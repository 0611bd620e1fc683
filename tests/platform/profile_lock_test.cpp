// One game at a time on a profile folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/profile_lock.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

fs::path makeDir() {
    std::string tmpl = (fs::temp_directory_path() / "zentle-lock-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable string. An
    // empty path means the folder could not be made.
    return mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
}

}  // namespace

TEST(ProfileLock, ASecondHolderIsRefusedWithTheFolderAndTheFirstHoldersProcess) {
    const fs::path dir = makeDir();
    std::string error;
    auto first = ProfileLock::take(dir.string(), &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(error, "");
    auto second = ProfileLock::take(dir.string(), &error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("the profile folder " + dir.string() + " is in use by another Zentle"), std::string::npos) << error;
    EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;
    // Another folder is free.
    const fs::path other = makeDir();
    // The lock returned here is a temporary, so it is let go at the end of the statement, before
    // its folder is removed.
    EXPECT_NE(ProfileLock::take(other.string(), &error), nullptr) << error;
    first.reset();
    EXPECT_NE(ProfileLock::take(dir.string(), &error), nullptr) << "released with its holder: " << error;
    fs::remove_all(dir);
    fs::remove_all(other);
}

TEST(ProfileLock, AHolderKilledMidGameLeavesNoLockBehind) {
    const fs::path dir = makeDir();
    // The pipe orders the two processes: the parent's read blocks until the child has tried the
    // lock and written '1' or '0', so the parent's own attempt cannot come first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string e;
        auto lock = ProfileLock::take(dir.string(), &e);
        char c = lock ? '1' : '0';
        [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
        // The child holds the lock here until it is killed, and never returns into the test runner
        // it was forked from.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    std::string error;
    EXPECT_EQ(ProfileLock::take(dir.string(), &error), nullptr);
    EXPECT_NE(error.find("(process " + std::to_string(pid) + ")"), std::string::npos) << error;
    // SIGKILL cannot be caught, so no destructor runs in the child. Waiting for it makes sure the
    // process has ended before the lock is tried again.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(fs::exists(dir / "zentle.lock")) << "the file stays";
    EXPECT_NE(ProfileLock::take(dir.string(), &error), nullptr) << error;
    close(ready[0]);
    close(ready[1]);
    fs::remove_all(dir);
}
