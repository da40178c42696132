// The rotation helpers: steps towards a target at a constant speed, endless runs, the saved form, and the
// turn within one turn that takes the shorter way.
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "qorv/serialize/a_serialize_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct RotatorCase {
    const char* what;
    float from, to, speed, dt;
    std::vector<float> steps; // one per update
    bool runningAfter;
};

} // namespace

TEST(Rotator2D, StepsTowardsTheTargetOrEndlessly)
{
    const RotatorCase cases[] = {
        {"endless: both ends 0", 0.0f, 0.0f, 2.0f, 0.25f, {0.5f, 0.5f, 0.5f}, true},
        {"to 1.5 at 3 per second", 0.0f, 1.5f, 3.0f, 0.2f, {0.6f, 0.6f, 0.3f, 0.0f}, false},
        {"a target below the start is reached at once", 1.0f, 0.0f, 2.0f, 0.1f, {-1.0f, 0.0f}, false},
        {"equal non-zero ends stop at once", 2.0f, 2.0f, 1.0f, 0.1f, {0.0f, 0.0f}, false},
    };
    for (const RotatorCase& c : cases) {
        CRotator2D rotator;
        rotator.Init(c.from, c.to, c.speed);
        EXPECT_FALSE(rotator.IsRunning()) << c.what;
        EXPECT_EQ(rotator.Update(c.dt), 0.0f) << c.what << ": not started";
        rotator.Start();
        float sum = 0.0f;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const float step = rotator.Update(c.dt);
            EXPECT_NEAR(step, c.steps[i], 1e-5f) << c.what << ", update " << i;
            sum += step;
        }
        EXPECT_EQ(rotator.IsRunning(), c.runningAfter) << c.what;
        if (!rotator.IsEndless()) {
            EXPECT_NEAR(sum, c.to - c.from, 1e-5f) << c.what;
            EXPECT_EQ(rotator.GetCurrent(), c.from == c.to ? c.from : c.to) << c.what;
        }
    }
}

TEST(Rotator2D, EndlessOnlyStopsWhenTold)
{
    CRotator2D rotator;
    rotator.Init(0.0f, 0.0f, 3.0f);
    rotator.Start();
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(rotator.Update(0.02f), 0.06f, 1e-6f);
    EXPECT_EQ(rotator.GetCurrent(), 0.0f);
    rotator.Stop();
    EXPECT_EQ(rotator.Update(0.02f), 0.0f);
    rotator.Init(1.0f, 2.0f, 1.0f); // Init never clears endless
    EXPECT_TRUE(rotator.IsEndless());
}

TEST(Rotator2D, SavedChildRestoresAllSixFields)
{
    CRotator2D saved;
    saved.Init(0.0f, 0.0f, 1.5f);
    saved.Init(0.25f, 4.0f, 1.5f);
    saved.Start();
    saved.Update(0.5f);

    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        CRotator2D::SerializeChild(archive, saved);
        archive.Close();
    }
    CRotator2D loaded;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    CRotator2D::SerializeChild(archive, loaded);
    archive.Close();
    EXPECT_EQ(loaded.GetFrom(), 0.25f);
    EXPECT_EQ(loaded.GetTo(), 4.0f);
    EXPECT_EQ(loaded.GetSpeed(), 1.5f);
    EXPECT_EQ(loaded.GetCurrent(), saved.GetCurrent());
    EXPECT_TRUE(loaded.IsRunning());
    EXPECT_TRUE(loaded.IsEndless());
}

TEST(Rotator2DEx, InitWrapsIntoOneTurnAndPicksTheShorterWay)
{
    const struct {
        float from, to, wrappedFrom;
        bool negative;
    } cases[] = {
        {7.0f, 1.0f, 7.0f - CRotator2DEx::kTwoPi, false}, // 0.717 -> 1.0: the direct way
        {-0.5f, 6.0f, CRotator2DEx::kTwoPi - 0.5f, false}, // 5.78 -> 6.0: the direct way
        {CRotator2DEx::kTwoPi, 1.0f, CRotator2DEx::kTwoPi, false},
        {0.5f, 6.0f, 0.5f, true},       // through 0
        {0.0f, 3.1415927f, 0.0f, true}, // both ways equal: through 0
        {6.0f, 0.5f, 6.0f, false},      // through 2π
    };
    for (const auto& c : cases) {
        CRotator2DEx rotator;
        rotator.Init(c.from, c.to, -2.0f);
        EXPECT_NEAR(rotator.GetFrom(), c.wrappedFrom, 1e-5f) << c.from;
        EXPECT_EQ(rotator.GetCurrent(), rotator.GetFrom()) << c.from;
        EXPECT_FALSE(rotator.IsRunning());
        EXPECT_EQ(rotator.GetSpeed() < 0.0f, c.negative) << c.from << " -> " << c.to;
    }
}

// Each run ends exactly on its target, the steps summing to the way taken; equal ends (a repeated symbol,
// a turn to rest at rest) end at once, and 0 and 2π are one place.
TEST(Rotator2DEx, TurnsEndExactlyOnTheTargetAndEqualEndsEndAtOnce)
{
    const struct {
        const char* what;
        float from, to, way;
    } cases[] = {
        {"0.5 to 6.0 through 0", 0.5f, 6.0f, -0.5f - (CRotator2DEx::kTwoPi - 6.0f)},
        {"6.0 to 0.5 through 2π", 6.0f, 0.5f, CRotator2DEx::kTwoPi - 6.0f + 0.5f},
        {"1 to 2 directly", 1.0f, 2.0f, 1.0f},
        {"equal ends", 1.5707963f, 1.5707963f, 0.0f},
        {"6.0 to 0 across 2π", 6.0f, 0.0f, CRotator2DEx::kTwoPi - 6.0f},
        {"6.0 to 2π", 6.0f, CRotator2DEx::kTwoPi, CRotator2DEx::kTwoPi - 6.0f},
        {"0.3 to 0", 0.3f, 0.0f, -0.3f},
    };
    for (const auto& c : cases) {
        CRotator2DEx rotator;
        rotator.Init(c.from, c.to, 1.0f);
        rotator.Start();
        float sum = 0.0f;
        int updates = 0;
        while (rotator.IsRunning() && updates < 1000) {
            sum += rotator.Update(0.07f);
            ++updates;
        }
        EXPECT_FALSE(rotator.IsRunning()) << c.what;
        EXPECT_NEAR(sum, c.way, 1e-4f) << c.what;
        EXPECT_EQ(rotator.GetCurrent(), rotator.GetTo()) << c.what;
        EXPECT_EQ(rotator.Update(0.07f), 0.0f) << c.what;
    }
}

// A run that could never pass its target (a speed of 0, below 0, NaN, or too small to move the value) and one
// whose step the float cannot hold (an infinite speed, a turn time near 0) land on the target on their first
// frame with a finite step; a frame of no time moves nothing, and an ordinary speed keeps its steps.
TEST(Rotator2D, ARunThatCouldNeverPassItsTargetOrWouldOverflowEndsOnItAtOnce)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RotatorCase cases[] = {
        {"speed 0", 0.0f, 1.5f, 0.0f, 0.02f, {1.5f, 0.0f}, false},
        {"speed NaN", 0.0f, 1.5f, nan, 0.02f, {1.5f, 0.0f}, false},
        {"speed below 0", 0.0f, 1.5f, -3.0f, 0.02f, {1.5f, 0.0f}, false},
        {"a speed too small to move 1000", 1000.0f, 1001.5f, 1e-5f, 0.02f, {1.5f, 0.0f}, false},
        {"an infinite speed", 0.0f, 1.5f, inf, 0.02f, {1.5f, 0.0f}, false},
        {"a speed of 3e38", 0.0f, 1.5f, 3e38f, 0.02f, {1.5f, 0.0f}, false},
        {"an ordinary speed", 0.0f, 1.5f, 3.0f, 0.2f, {0.6f, 0.6f, 0.3f}, false},
    };
    for (const RotatorCase& c : cases) {
        CRotator2D rotator;
        rotator.Init(c.from, c.to, c.speed);
        rotator.Start();
        EXPECT_EQ(rotator.Update(0.0f), 0.0f) << c.what << ": a frame of no time";
        EXPECT_TRUE(rotator.IsRunning()) << c.what << ": a frame of no time";
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const float step = rotator.Update(c.dt);
            EXPECT_TRUE(std::isfinite(step)) << c.what << ", update " << i;
            EXPECT_NEAR(step, c.steps[i], 1e-5f) << c.what << ", update " << i;
        }
        EXPECT_EQ(rotator.IsRunning(), c.runningAfter) << c.what;
        if (!c.runningAfter) {
            EXPECT_EQ(rotator.GetCurrent(), c.to) << c.what;
        }
    }
}

// The dial lock's turn at a speed of 0 (a "SpeedRotate" of 0 or a word), NaN, one too small for the angle, one
// of a whole turn a frame or more, or an infinite one ends on its first frame, returning the rest of the
// shorter way; an ordinary speed still takes its frames.
TEST(Rotator2DEx, ATurnThatWouldNeverOvershootOrStepsAWholeTurnEndsAtOnce)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float speed;
        int frames;
    } speeds[] = {
        {"speed 0", 0.0f, 1},
        {"speed NaN", std::numeric_limits<float>::quiet_NaN(), 1},
        {"SpeedRotate 1e-39", 1e-39f * 0.0174534f, 1},
        {"SpeedRotate 3e38", 3e38f * 0.0174534f, 1},
        {"an infinite speed", inf, 1},
        {"a negative infinite speed", -inf, 1},
        {"SpeedRotate 180", 180.0f * 0.0174534f, 40},
    };
    const struct {
        float from, to, way;
    } turns[] = {
        {1.5707963f, 5.4977875f, -(1.5707963f + CRotator2DEx::kTwoPi - 5.4977875f)}, // rest to 315 degrees
        {0.5f, 6.0f, -0.5f - (CRotator2DEx::kTwoPi - 6.0f)},                         // through 0
        {6.0f, 0.5f, CRotator2DEx::kTwoPi - 6.0f + 0.5f},                            // through 2π
        {1.0f, 2.0f, 1.0f},
    };
    for (const auto& s : speeds) {
        for (const auto& t : turns) {
            SCOPED_TRACE(testing::Message() << s.what << ", " << t.from << " to " << t.to);
            CRotator2DEx rotator;
            rotator.Init(t.from, t.to, s.speed);
            rotator.Start();
            EXPECT_EQ(rotator.Update(0.0f), 0.0f);
            float sum = 0.0f;
            int frames = 0;
            while (rotator.IsRunning() && frames < 10000) {
                const float step = rotator.Update(0.02f);
                ASSERT_TRUE(std::isfinite(step));
                sum += step;
                ++frames;
            }
            EXPECT_LE(frames, s.frames);
            EXPECT_NEAR(sum, t.way, 1e-4f);
            EXPECT_EQ(rotator.GetCurrent(), rotator.GetTo());
        }
    }
}

// An owner's angle turned by steps of any size stays finite: ordinary sums are the float sums, angles past a
// thousand turns come back within one turn, pointing the same way.
TEST(Rotator2D, AnAngleTurnedFarComesBackWithinOneTurn)
{
    EXPECT_EQ(CRotator2D::AddTurn(1.25f, 0.5f, 0.5), 1.25f + 0.5f);
    EXPECT_EQ(CRotator2D::AddTurn(-3.0f, -2.5f, -2.5), -3.0f - 2.5f);
    const float far = CRotator2D::AddTurn(6000.0f, 1000.0f, 1000.0);
    EXPECT_LT(std::fabs(far), 6.2831855f);
    EXPECT_NEAR(std::cos(far), std::cos(7000.0), 1e-3);
    float angle = 0.5f;
    for (int i = 0; i < 1000; ++i) {
        // 3e38 degrees a second and a slot factor of 3e38: the float product alone is infinite.
        const float step = 3e38f * 0.0174534f * 0.02f;
        angle = CRotator2D::AddTurn(angle, step * 3e38f, static_cast<double>(step) * 3e38);
        ASSERT_TRUE(std::isfinite(angle)) << i;
        ASSERT_LE(std::fabs(angle), CRotator2D::kFarAngle) << i;
    }
}
