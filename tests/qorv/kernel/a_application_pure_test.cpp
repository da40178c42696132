/*
 * Checks the parts of the application class that work without start-up: the frame limiter's sleep
 * time, the folder suffix, the texts for fatal result codes and the singleton check in the
 * constructor. The first three are static and depend on their arguments alone, so they are tested
 * by tables and direct comparisons. The last one constructs two applications at once and reads the
 * resulting error from a captured log.
 */
#include "qorv/kernel/a_application.h"
#include "support/capture_log.h"

#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <limits>

using Qorv::aApplication;

TEST(FrameLimiter, SleepsOutTheFrameOnlyInAWindowWithVerticalSync)
{
    struct Case {
        float elapsed;
        uint32_t refresh;
        bool windowed, vsync;
        uint32_t sleepMs;
    };
    // The sleep is the frame time less the elapsed time, in whole milliseconds. With the rate
    // taken as 100 Hz a frame lasts 10 ms, so 1.5 ms elapsed leaves 8.5, cut to 8.
    const Case cases[] = {
        {0.005f, 60, true, true, 11},   // 16.666 - 5 = 11.666, truncated
        {0.017f, 60, true, true, 0},    // already longer than a frame
        {0.005f, 60, false, true, 0},   // full screen
        {0.005f, 60, true, false, 0},   // no vertical sync
        {0.0015f, 0, true, true, 8},    // 0 Hz counts as 100
        {0.0015f, 1200, true, true, 8}, // so does more than 1000
        {0.0f, 1000, true, true, 1},
        // Never more than one frame, whatever the clock gives.
        {-1.0e30f, 60, true, true, 16},
        {-0.5f, 60, true, true, 16},
        {std::numeric_limits<float>::quiet_NaN(), 60, true, true, 16},
        {std::numeric_limits<float>::infinity(), 60, true, true, 0},
        {1.0e30f, 60, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aApplication::FrameLimiterSleepMs(c.elapsed, c.refresh, c.windowed, c.vsync), c.sleepMs)
            << c.elapsed << " s at " << c.refresh << " Hz";
}

TEST(ApplicationTexts, FolderSuffixLeavesOutAnEmptyCompany)
{
    EXPECT_EQ(aApplication::FolderSuffix(L"Quillfen Games", L"SPY2"), L"Quillfen Games\\SPY2\\");
    // With no company the separator goes too; otherwise the suffix would start with a backslash.
    EXPECT_EQ(aApplication::FolderSuffix(L"", L"SPY2"), L"SPY2\\");
}

TEST(ApplicationTexts, FatalErrorMapsResultCodesToTexts)
{
    EXPECT_EQ(aApplication::FatalErrorText(0x80070002u), L"Could not load required media.");
    EXPECT_EQ(aApplication::FatalErrorText(0x8A76000Bu), L"Could not load required media.");
    EXPECT_EQ(aApplication::FatalErrorText(0x88760827u),
              L"A serious problem occurred with the display driver.\nPlease install latest drivers.");
    EXPECT_EQ(aApplication::FatalErrorText(0x8A760001u), aApplication::FatalErrorText(0x8A760003u));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the long text is not compared.
    EXPECT_EQ(aApplication::FatalErrorText(0x8A760003u).rfind(L"Could not initialize Direct3D.\nTo solve", 0), 0u);
    EXPECT_EQ(aApplication::FatalErrorText(0x8A760002u), L"Game error. Please reinstall.");
    EXPECT_EQ(aApplication::FatalErrorText(0x1234u), L"Unknown error. Please reinstall or contact user support.");
}

TEST(ApplicationTexts, SecondApplicationFailsTheSingletonCheckAndBecomesCurrent)
{
    // Must exist before the first application, so that an error from its constructor would be
    // caught as well.
    QorvTest::CaptureLog log;
    aApplication first;
    EXPECT_TRUE(log.errors.empty());
    {
        aApplication second;
        // Fatal on purpose: the next check reads element 0, which an empty list does not have.
        ASSERT_EQ(log.errors.size(), 1u);
        // Only the part up to the opening bracket is fixed here; what follows it may change
        // without breaking the test.
        EXPECT_EQ(log.errors[0].rfind(L"Qorv::aApplication::aApplication: lpSingleton == NULL (", 0), 0u)
            << Qorv::Platform::ToUtf8(log.errors[0]);
        EXPECT_EQ(aApplication::GetApplication(), &second);
    }
}
