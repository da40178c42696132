/*
 * Checks the timer against a platform clock set by hand, so that elapsed times are exact and no
 * test has to sleep. The fake clock must exist before the timer is built, because the timer takes
 * its marks from it.
 */
#include "qorv/util/a_timer.h"

#include "platform/system/clock.h"
#include "platform/testing/system_hooks.h"

#include <gtest/gtest.h>

namespace {
// Drives the platform clock by hand for the lifetime of the object.
struct FakeClock {
    explicit FakeClock(int64_t ns) { Set(ns); }
    ~FakeClock() { Qorv::Platform::Test::ClearFakeClock(); }
    void Set(int64_t ns) { Qorv::Platform::Test::SetFakeClockNs(ns); }
};
} // namespace

TEST(Timer, ElapsedMsTruncatesAfterReset)
{
    FakeClock clock(5'000'000'000);
    Qorv::aTimer timer;
    EXPECT_EQ(timer.GetElapsedMs(), 0u);
    // 1,999,600,000 ns are 1999.6 ms, which the millisecond reader cuts to 1999 while the seconds
    // keep the fraction.
    clock.Set(5'000'000'000 + 1'999'600'000);
    EXPECT_EQ(timer.GetElapsedMs(), 1999u);
    EXPECT_DOUBLE_EQ(timer.GetElapsedSeconds(), 1.9996);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsedMs(), 0u);
}

TEST(Timer, DeltaMovesOnlyTheLastMark)
{
    FakeClock clock(1'000'000'000);
    Qorv::aTimer timer;
    clock.Set(1'250'000'000);
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.25f);
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.0f); // twice in a row: nothing passed
    clock.Set(1'500'000'000);
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.25f);
    EXPECT_DOUBLE_EQ(timer.GetElapsedSeconds(), 0.5); // the start mark stays
}

TEST(Timer, FrequencySharedByAllTimers)
{
    Qorv::aTimer a;
    Qorv::aTimer b;
    // The clock ticks in nanoseconds, hence a billion a second.
    EXPECT_EQ(Qorv::aTimer::GetFrequency(), 1'000'000'000);
}
