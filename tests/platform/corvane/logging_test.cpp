/*
 * Sets the log variable, captures the error stream and compares the lines that pass the chosen
 * level.
 */
#include "platform/corvane/logging.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ledgerbridge {
namespace {

std::string LoggedWith(const char* variable) {
    variable ? setenv("LEDGERBRIDGE_LOG", variable, 1) : unsetenv("LEDGERBRIDGE_LOG");
    testing::internal::CaptureStderr();
    const Logger logger = LoggerFactory::getLogger(L"Test");
    logger.log(LogLevel::Trace, L"fine");
    logger.log(LogLevel::Info, L"%2 after %1", L"100%2", L"键");
    unsetenv("LEDGERBRIDGE_LOG");
    return testing::internal::GetCapturedStderr();
}

TEST(Logging, WritesOnlyFromTheLevelThatTheEnvironmentNames) {
    EXPECT_EQ(LoggedWith(nullptr), "");
    EXPECT_EQ(LoggedWith("loud"), "");
    // Arguments are filled in once: the %2 inside the first argument stays as it is. The level's
    // name is matched without regard to case.
    EXPECT_EQ(LoggedWith("INFO"), "info Test: 键 after 100%2\n");
    EXPECT_EQ(LoggedWith("1"), "trace Test: fine\ninfo Test: 键 after 100%2\n");
}

}  // namespace
}  // namespace ledgerbridge
