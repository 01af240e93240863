/*
 * Checks that a log capture holds just the lines logged during its own lifetime, and that with two
 * captures nested a line logged inside reaches both.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesExactLinesOnlyWhileAlive) {
    mw::Log::Info("before");
    mw::LogCapture outer;
    mw::Log::Info("Level fail");
    {
        mw::LogCapture inner;
        mw::Log::Error("Corrupt preference file for CompleteLevel");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, spdlog::level::err);
    }
    EXPECT_FALSE(outer.Contains("before"));
    EXPECT_EQ(outer.Count("Level fail"), 1);
    EXPECT_TRUE(outer.Contains("Corrupt preference file for CompleteLevel"));
}
