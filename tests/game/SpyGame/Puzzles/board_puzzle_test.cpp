// The circles board's circle: a turn of any size lasts the turn time (at once when it is 0), the angle
// wraps into one turn, and the home test's tolerance.
#include "game/SpyGame/Puzzles/BoardPuzzle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kQuarter = 90.0f * CBoardPuzzle::kDegrees;

// Turns a circle without items from its angle by `to` radians over frames of dt; returns the frames run.
int Turn(CBoardPuzzle::CCircle& circle, float to, float turnTime, float dt)
{
    circle.turnTime = turnTime;
    circle.referenceHeight = 240.0f;
    circle.Init(0.0f, to, 240.0f);
    circle.Start();
    int frames = 0;
    while (circle.IsRunning() && frames < 1000) {
        circle.ApplyStep(dt, {});
        ++frames;
    }
    return frames;
}

} // namespace

TEST(BoardCircle, ATurnLastsTheTurnTimeOrHappensAtOnceAndWrapsIntoOneTurn)
{
    struct Case {
        const char* what;
        float start, to, turnTime;
        int frames;
        float angle;
    } const cases[] = {
        {"a quarter in 0.5 s at 0.02 s a frame", 0.0f, kQuarter, 0.5f, 25, kQuarter},
        {"a quarter back from 0 wraps to three quarters", 0.0f, -kQuarter, 0.5f, 25, 3.0f * kQuarter},
        {"turn time 0 turns at once", 0.0f, kQuarter, 0.0f, 1, kQuarter},
        {"a negative turn time turns at once", 0.0f, -kQuarter, -1.0f, 1, 3.0f * kQuarter},
        {"past a whole turn wraps", 3.0f * kQuarter, 2.0f * kQuarter, 0.25f, 13, kQuarter},
    };
    for (const Case& c : cases) {
        CBoardPuzzle::CCircle circle;
        circle.angle = c.start;
        const int frames = Turn(circle, c.to, c.turnTime, 0.02f);
        EXPECT_NEAR(frames, c.frames, 1) << c.what;
        EXPECT_NEAR(circle.angle, c.angle, 1e-4f) << c.what;
        EXPECT_FALSE(std::isnan(circle.angle)) << c.what;
        EXPECT_EQ(circle.direction, c.to < 0.0f ? -1.0f : 1.0f) << c.what;
    }
}

TEST(BoardCircle, HomeLiesWithinTheTolerance)
{
    const struct {
        float offset;
        bool home;
    } cases[] = {{0.0f, true}, {0.01f, true}, {-0.01f, true}, {0.02f, false}, {-0.02f, false}};
    for (const auto& c : cases) {
        CBoardPuzzle::CCircle circle;
        circle.angle = CBoardPuzzle::kHome + c.offset;
        EXPECT_EQ(circle.IsAtHome(), c.home) << c.offset;
    }
    CBoardPuzzle::CCircle circle;
    circle.startAngle = 0.5f;
    circle.angle = 4.0f;
    circle.ResetToHome();
    EXPECT_TRUE(circle.IsAtHome());
    EXPECT_FALSE(circle.IsRunning());
}

// A turn time so short that the speed is beyond the float ("Time = 1e-39") turns at once rather than turn the
// angle into NaN, and a turn of more than a turn (a "Segment" near 3e38 degrees) leaves the indicator within
// one turn: the angle and the saved speed stay finite.
TEST(BoardCircle, ATurnBeyondTheFloatEndsAtOnceWithinOneTurn)
{
    const float far = 3e38f * CBoardPuzzle::kDegrees;
    const struct {
        const char* what;
        float to, turnTime;
        int frames;
        float angle; // NaN: anywhere within the turn
    } cases[] = {
        {"a quarter with turn time 1e-39", kQuarter, 1e-39f, 1, kQuarter},
        {"a quarter back with turn time 1e-39", -kQuarter, 1e-39f, 1, 3.0f * kQuarter},
        {"segment 3e38 with turn time 1e-39", far, 1e-39f, 1, std::nanf("")},
        {"segment 3e38 in half a second", far, 0.5f, 26, std::nanf("")},
        {"segment -3e38 in half a second", -far, 0.5f, 26, std::nanf("")},
    };
    for (const auto& c : cases) {
        CBoardPuzzle::CCircle circle;
        const int frames = Turn(circle, c.to, c.turnTime, 0.02f);
        EXPECT_LE(frames, c.frames) << c.what;
        EXPECT_FALSE(circle.IsRunning()) << c.what;
        EXPECT_TRUE(std::isfinite(circle.GetSpeed())) << c.what;
        EXPECT_GE(circle.angle, 0.0f) << c.what;
        EXPECT_LE(circle.angle, 6.2831855f) << c.what;
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(circle.angle, c.angle, 1e-4f) << c.what;
        }
    }
}
