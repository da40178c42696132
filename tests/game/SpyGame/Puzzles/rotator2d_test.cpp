// The rotation helpers: steps towards a target at a constant speed, endless runs, the saved form, and the
// turn within one turn that takes the shorter way.
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "qorv/serialize/a_serialize_archive.h"

#include <gtest/gtest.h>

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
