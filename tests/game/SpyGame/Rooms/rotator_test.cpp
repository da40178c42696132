// The rotation control as the turning puzzles use it: the drag step's table (dead radius, seam, clamps,
// scale), the setters and its saved form.
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Slightly more than 4π (about 12.56637), so a value that reaches it has made two full turns.
constexpr float kTwoTurns = 12.566448f;
const float kRotatorPi = std::acos(-1.0f);

// The cursor at the screen angle a (counter-clockwise on the screen, y downwards) and distance r.
Qorv::aVector2 OnCircle(const Qorv::aVector2& centre, float a, float r)
{
    // The sine is subtracted because y grows downwards: a quarter turn at distance 50 from (300,
    // 200) gives (300, 150), above the centre.
    return centre + Qorv::aVector2(std::cos(a) * r, -std::sin(a) * r);
}

} // namespace

TEST(Rotator, DragStepsFollowTheCursorAroundTheCentre)
{
    const Qorv::aVector2 centre(300.0f, 200.0f);
    struct Case {
        const char* what;
        // A maximum of 0 means no clamping in either direction: both rows with scale 0.5 start at
        // value 0, and the clockwise one ends below it.
        float deadRadius, maximum, value, scale;
        float fromAngle, toAngle, radius; // screen angles of the last and the new cursor
        float angle;                       // the turned item's angle before the step
        // The returned step and the change of the angle differ when a clamp cuts the step. From
        // 12.5 a turn of 0.2 has 0.066448 left to the maximum, so the angle goes from 1 to
        // 1.066448 while the step returned is 0.
        float step, newValue, newAngle;
    };
    // In the seam row a plain difference of angles kept in (-π, π] would be about -6.08; the
    // expected step is the short way round, 0.2. In the last row 0.2 - 0.5 is negative, so the
    // angle gains a full turn and ends near 5.98, while the value keeps its -0.5.
    const std::vector<Case> cases{
        {"counter-clockwise is positive", 20, kTwoTurns, 1, 1, 0.0f, 0.3f, 50, 1, 0.3f, 1.3f, 1.3f},
        {"clockwise is negative", 20, kTwoTurns, 1, 1, 0.3f, 0.0f, 50, 1, -0.3f, 0.7f, 0.7f},
        {"the seam gives a small step", 20, 0, 5, 1, kRotatorPi - 0.1f, kRotatorPi + 0.1f, 50, 1, 0.2f, 5.2f, 1.2f},
        {"exactly at the dead radius nothing turns", 20, 0, 5, 1, 0.5f, 0.0f, 20, 1, 0.0f, 5.0f, 1.0f},
        {"a pixel beyond it turns", 20, 0, 5, 1, 0.5f, 0.0f, 21, 1, -0.5f, 4.5f, 0.5f},
        {"clamped at the maximum", 20, kTwoTurns, 12.5f, 1, 0.0f, 0.2f, 50, 1, 0.0f, kTwoTurns, 1.066448f},
        {"clamped at 0", 20, kTwoTurns, 0.05f, 1, 0.2f, 0.0f, 50, 1, 0.0f, 0.0f, 0.95f},
        {"scale 0.5, quarter turn counter-clockwise", 5, 0, 0, 0.5f, 0.0f, kRotatorPi / 2, 50, 1, kRotatorPi / 4, kRotatorPi / 4, 1 + kRotatorPi / 4},
        {"scale 0.5, quarter turn clockwise", 5, 0, 0, 0.5f, kRotatorPi / 2, 0.0f, 50, 1, -kRotatorPi / 4, -kRotatorPi / 4, 1 - kRotatorPi / 4},
        {"the angle wraps into [0, 2π)", 5, 0, 0, 1, 0.0f, -0.5f, 50, 0.2f, -0.5f, -0.5f, 0.2f - 0.5f + 2 * kRotatorPi},
    };
    for (const Case& c : cases) {
        CRotator rotator;
        rotator.Init(centre, c.deadRadius, c.maximum, c.value, 1);
        rotator.SetScale(c.scale);
        // The last position lies 50 from the centre in every row, outside the dead radius, so the
        // new cursor's distance alone decides whether the step turns anything.
        rotator.SetLastPos(OnCircle(centre, c.fromAngle, 50.0f));
        float angle = c.angle;
        const Qorv::aVector2 cursor = OnCircle(centre, c.toAngle, c.radius);
        EXPECT_NEAR(rotator.StepDragAngle(angle, cursor), c.step, 1e-4f) << c.what;
        EXPECT_NEAR(rotator.GetValue(), c.newValue, 1e-4f) << c.what;
        EXPECT_NEAR(angle, c.newAngle, 1e-4f) << c.what;
        // It moves even when the dead radius or a clamp stops the turn, so the next step is
        // measured from this cursor and not from an older one.
        EXPECT_EQ(rotator.GetLastPos(), cursor) << c.what << ": the last position always follows";
    }

    // At the maximum, further steps in the same direction move neither value nor angle.
    CRotator full;
    full.Init(centre, 20.0f, kTwoTurns, kTwoTurns, 1);
    full.SetLastPos(OnCircle(centre, 0.0f, 50.0f));
    float angle = 2.0f;
    // Nothing is left up to the maximum, so the turn of 0.3 is cut to zero for the angle as well
    // as for the value.
    EXPECT_EQ(full.Step(angle, OnCircle(centre, 0.3f, 50.0f).x, OnCircle(centre, 0.3f, 50.0f).y), 0.0f);
    EXPECT_EQ(full.GetValue(), kTwoTurns);
    EXPECT_FLOAT_EQ(angle, 2.0f);
    EXPECT_FLOAT_EQ(full.GetRatio(), 1.0f);
}

TEST(Rotator, SettersKeepValuesAbsoluteAndRatiosClamped)
{
    CRotator rotator;
    // The signs of the maximum and the value are dropped: -8 and -2 become 8 and 2, which makes
    // the ratio 2 / 8 = 0.25.
    rotator.Init(1.0f, 2.0f, 5.0f, -8.0f, -2.0f, 0);
    EXPECT_EQ(rotator.GetMaxValue(), 8.0f);
    EXPECT_EQ(rotator.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(rotator.GetRatio(), 0.25f);
    // The ratio is limited to 0..1 before it is applied, and the resulting value is returned: 1.5
    // counts as 1 and gives 8.
    EXPECT_EQ(rotator.SetRatio(1.5f), 8.0f);
    EXPECT_EQ(rotator.SetRatio(-1.0f), 0.0f);
    EXPECT_EQ(rotator.SetRatio(0.5f), 4.0f);
    rotator.SetValue(-3.0f);
    EXPECT_EQ(rotator.GetValue(), 3.0f);
    rotator.SetValue(20.0f);
    EXPECT_EQ(rotator.GetValue(), 20.0f) << "SetValue does not clamp";
    rotator.SetMaxValue(-4.0f);
    EXPECT_EQ(rotator.GetMaxValue(), 4.0f);
    float x = 0.0f;
    float y = 0.0f;
    rotator.GetCenter(&x, &y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);

    // The integer getter cuts towards zero, so -2.7 reads as -2; rounding down would give -3.
    rotator.SetLastPos(-2.7f, 2.7f);
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    rotator.GetLastPos(&ix, &iy);
    EXPECT_EQ(ix, -2);
    EXPECT_EQ(iy, 2);
}

// Every field comes back; of the mode only its low byte.
TEST(Rotator, SavedControlRestoresEveryFieldAndTheModesLowByte)
{
    CRotator saved;
    saved.Init(10.5f, -4.0f, 20.0f, kTwoTurns, 3.25f, 0x1234);
    saved.SetLastPos(7.5f, 8.5f);
    saved.SetScale(-0.5f);
    // One SerializeUnit serves both directions, so the order of the fields cannot differ between
    // saving and loading.
    const std::vector<std::uint8_t> bytes = QorvTest::SaveWith([&](auto& unit) { CRotator::SerializeUnit(unit, saved); });
    CRotator loaded;
    // A high byte set beforehand shows what loading leaves alone: 0x56 stays and 0x34 comes from
    // the saved 0x1234, giving 0x5634.
    loaded.SetMode(0x5600);
    QorvTest::RestoreWith(bytes, [&](auto& unit) { CRotator::SerializeUnit(unit, loaded); });
    EXPECT_EQ(loaded.GetCenter(), saved.GetCenter());
    EXPECT_EQ(loaded.GetDeadRadius(), 20.0f);
    EXPECT_EQ(loaded.GetLastPos(), saved.GetLastPos());
    EXPECT_EQ(loaded.GetMaxValue(), kTwoTurns);
    EXPECT_EQ(loaded.GetRatio(), saved.GetRatio());
    EXPECT_EQ(loaded.GetValue(), 3.25f);
    EXPECT_EQ(loaded.GetScale(), -0.5f);
    EXPECT_EQ(loaded.GetMode(), 0x5634);
}
