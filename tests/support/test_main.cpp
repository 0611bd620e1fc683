#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Logged lines are checked through Log::lines(); keep the test output readable.
    zentle::Log::setEcho(std::getenv("ZENTLE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
