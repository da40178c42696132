/*
 * Checks that the clock never runs backwards, how the tick count is cut from it under a fake time,
 * and the ranges of the local time fields.
 */
#include "platform/system/clock.h"
#include "platform/testing/system_hooks.h"

#include <gtest/gtest.h>

using namespace Qorv::Platform;

TEST(PlatformClock, MonotonicNeverGoesBack)
{
    int64_t last = Clock::NowNs();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = Clock::NowNs();
        ASSERT_GE(now, last);
        last = now;
    }
    Clock::SleepMs(0); // yields, returns
}

TEST(PlatformClock, TickCountIsMillisecondsOfTheClockIn32Bits)
{
    // 1999.6 ms: the tick count drops the fraction and gives 1999.
    Qorv::Platform::Test::SetFakeClockNs(1'999'600'000);
    EXPECT_EQ(Clock::TickCountMs(), 1999u);
    Qorv::Platform::Test::SetFakeClockNs((int64_t{1} << 32) * 1'000'000 + 5'000'000); // past the 32-bit wrap
    EXPECT_EQ(Clock::TickCountMs(), 5u);
    // The fake time would otherwise stay for the tests after this one.
    Qorv::Platform::Test::ClearFakeClock();
    EXPECT_GT(Clock::NowNs(), 0);
}

TEST(PlatformClock, LocalTimeFieldsAreInRange)
{
    const LocalDateTime t = Clock::LocalTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.dayOfWeek >= 0 && t.dayOfWeek <= 6);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
    EXPECT_TRUE(t.minute >= 0 && t.minute <= 59);
    // 60 is a leap second.
    EXPECT_TRUE(t.second >= 0 && t.second <= 60);
    EXPECT_TRUE(t.milliseconds >= 0 && t.milliseconds <= 999);
}
