// The gauge needle: the jitter's swing, the clamps and report flags of its value, the amplitude that keeps
// the swing time, and its saved form.
#include "game/SpyGame/Puzzles/XMeter.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

TEST(XMeter, TheJitterSwingsBetweenTheBoundsAroundTheValue)
{
    CXMeter gauge;
    gauge.Init(2.0f, -1.0f, 0.5f, 1.0f, 0.25f, -0.75f);
    EXPECT_FLOAT_EQ(gauge.GetUpperAngle(), 1.25f);
    EXPECT_FLOAT_EQ(gauge.GetLowerAngle(), -1.75f);
    EXPECT_FLOAT_EQ(gauge.GetAngle(), -0.5f);
    EXPECT_FLOAT_EQ(gauge.GetRange(), 3.0f);
    // 0.1 s at speed 1: up to +0.5, turned there, down to -0.5 and back.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 0.4f, 0.3f};
    for (float jitter : expected)
        EXPECT_NEAR(gauge.Update(0.1f), 0.25f + jitter - 0.75f, 1e-5f);
    for (int frame = 0; frame < 100; ++frame) {
        const float angle = gauge.Update(0.1f);
        ASSERT_LE(std::fabs(angle - gauge.GetAngle()), 0.5f + 1e-5f) << frame;
    }

    // Amplitude 0: the jitter flips to ±0 every frame.
    CXMeter still;
    still.Init(1.0f, -1.0f, 0.0f, 1.0f, 0.5f, 0.25f);
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_EQ(still.Update(0.02f), 0.75f) << frame;
}

TEST(XMeter, ValuesStayWithinTheLimitsAndReportAsAsked)
{
    struct Case {
        float value;
        bool reportUpper, reportLower;
        bool result;
        float stored;
    };
    const std::vector<Case> cases{
        {3.0f, false, true, false, 2.0f}, {3.0f, true, false, true, 2.0f},  {-4.0f, false, true, true, -1.0f},
        {-4.0f, true, false, false, -1.0f}, {0.5f, true, true, false, 0.5f},
    };
    for (const Case& c : cases) {
        CXMeter gauge;
        gauge.Init(2.0f, -1.0f, 0.1f, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(gauge.SetValue(&c.value, c.reportUpper, c.reportLower), c.result) << c.value;
        EXPECT_EQ(gauge.GetValue(), c.stored) << c.value;
    }
    CXMeter gauge;
    gauge.Init(2.0f, -1.0f, 0.1f, 1.0f, 0.0f, 0.0f);
    for (const float delta : {1.5f, 100.0f, -0.5f, -1e9f, 0.25f}) {
        gauge.AddValue(&delta);
        EXPECT_GE(gauge.GetValue(), -1.0f) << delta;
        EXPECT_LE(gauge.GetValue(), 2.0f) << delta;
    }
    EXPECT_EQ(gauge.GetValue(), -0.75f);
}

// The speed follows the amplitude so that a swing keeps its time; a gauge set up with amplitude 0 (the
// valve room's "Delta" 0) has no swing time and keeps its speed instead of dividing by zero.
TEST(XMeter, SetAmplitudeKeepsTheSwingTime)
{
    CXMeter gauge;
    gauge.Init(1.0f, -1.0f, 0.2f, 4.0f, 0.0f, 0.0f);
    const float doubled = 0.4f;
    gauge.SetAmplitude(&doubled);
    EXPECT_FLOAT_EQ(gauge.GetSpeed(), 8.0f);

    for (const float speed : {4.0f, 0.0f}) {
        CXMeter flat;
        flat.Init(1.0f, -1.0f, 0.0f, speed, 0.0f, 0.0f);
        for (const float amplitude : {0.0f, 0.3f}) {
            flat.SetAmplitude(&amplitude);
            EXPECT_EQ(flat.GetSpeed(), speed) << amplitude;
            EXPECT_TRUE(std::isfinite(flat.Update(0.02f))) << amplitude;
        }
    }
}

// Saved and loaded, the needle keeps its jitter phase; the swing time comes from the loading gauge's Init.
TEST(XMeter, SavedGaugeKeepsItsJitterPhase)
{
    CXMeter saved;
    saved.Init(2.0f, -1.0f, 0.5f, 1.0f, 0.25f, -0.75f);
    for (int frame = 0; frame < 7; ++frame)
        saved.Update(0.1f);
    const std::vector<std::uint8_t> bytes = QorvTest::SaveWith([&](auto& unit) { CXMeter::SerializeUnit(unit, saved); });
    CXMeter loaded;
    loaded.Init(9.0f, -9.0f, 1.0f, 2.0f, 0.0f, 0.0f); // swing time 0.5
    QorvTest::RestoreWith(bytes, [&](auto& unit) { CXMeter::SerializeUnit(unit, loaded); });
    EXPECT_EQ(loaded.GetJitter(), saved.GetJitter());
    EXPECT_EQ(loaded.GetDirection(), -1.0f);
    EXPECT_EQ(loaded.GetUpperAngle(), saved.GetUpperAngle());
    EXPECT_EQ(loaded.GetAngle(), saved.GetAngle());
    EXPECT_EQ(loaded.Update(0.1f), saved.Update(0.1f));
    const float amplitude = 0.25f;
    loaded.SetAmplitude(&amplitude);
    EXPECT_FLOAT_EQ(loaded.GetSpeed(), 0.5f) << "amplitude per speed of the loading gauge's Init";
}
