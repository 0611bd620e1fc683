#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Logged lines are checked through Log::lines(); keep the test output readable.
    zentle::Log::setEcho(std::getenv("ZENTLE_TEST_LOG") != nullptr);
    // Every run writes under a fresh folder of its own, removed at the end: nothing is left in the
    // shared temporary folder, and a second user's run never meets this one's files.
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "zentle-test-XXXXXX").string();
    if (ec) tmpl = "/tmp/zentle-test-XXXXXX";
    const char* own = mkdtemp(tmpl.data());
    if (!own) {
        std::perror(("cannot make a temporary folder " + tmpl).c_str());
        return 1;
    }
    const std::string dir = own;
    setenv("TMPDIR", dir.c_str(), 1);       // std::filesystem::temp_directory_path()
    setenv("TEST_TMPDIR", dir.c_str(), 1);  // ::testing::TempDir()
    const int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(dir, ec);
    return status;
}
