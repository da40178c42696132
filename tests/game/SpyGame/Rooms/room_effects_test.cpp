// The room effect helpers that need no room: colour blending, random values and weighted choices, the
// drag-rotation step, the wandering light value, list keys and the saved forms of values and steps.
#include "game/SpyGame/Rooms/ItemFlicker.h"
#include "game/SpyGame/Rooms/Lighter.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/util/a_random.h"
#include "support/capture_log.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kTwoPi = 6.2831855f;

// A rotator whose fields the test sets.
class TestRotator : public CRotator {
public:
    void Set(Qorv::aVector2 centre, float dead, Qorv::aVector2 last, float maximum, float value, float scale = 1.0f)
    {
        m_center = centre;
        m_deadRadius = dead;
        m_lastPos = last;
        m_maxValue = maximum;
        m_value = value;
        m_scale = scale;
    }
    float Value() const { return m_value; }
    const Qorv::aVector2& Last() const { return m_lastPos; }
};

// The cursor whose direction from the centre has the polar angle a (the centre minus the cursor points at a).
Qorv::aVector2 CursorAt(const Qorv::aVector2& centre, float a)
{
    return centre - Qorv::aVector2(std::cos(a), std::sin(a)) * 100.0f;
}

} // namespace

TEST(RoomEffects, LerpColorBlendsEachChannelAndTruncates)
{
    struct Case {
        std::uint32_t a, b;
        float t;
        std::uint32_t expected;
    };
    const std::vector<Case> cases{
        {0x00000000u, 0xFFFFFFFFu, 0.5f, 0x7F7F7F7Fu},
        {0x12345678u, 0xFFFFFFFFu, 0.0f, 0x12345678u},
        {0x00000000u, 0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
        // Each channel on its own: alpha falls while red rises; green and blue stay.
        {0xFF00FF00u, 0x00FFFF00u, 0.25f, 0xBF3FFF00u},
        {0x80808080u, 0x00000000u, 0.5f, 0x40404040u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LerpColor(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}

TEST(RoomEffects, RandomFloatAndWeightedChoiceFollowTheSeededRand)
{
    Qorv::SRand(7);
    const int r = Qorv::Rand();
    Qorv::SRand(7);
    EXPECT_FLOAT_EQ(RandomFloat(2.0f, 4.0f), 2.0f + static_cast<float>(r) * 2.0f / 32767.0f);
    Qorv::SRand(7);
    EXPECT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(Qorv::Rand(), r) << "equal ends draw nothing";

    EXPECT_EQ(PickWeightedIndex({}), -1);
    EXPECT_EQ(PickWeightedIndex({0, 0, 0}), -1);
    EXPECT_EQ(PickWeightedIndex({-5, 0}), -1);
    for (unsigned seed = 1; seed < 200; ++seed) {
        Qorv::SRand(seed);
        const int draw = Qorv::Rand() % 10;
        Qorv::SRand(seed);
        EXPECT_EQ(PickWeightedIndex({0, 3, 0, 7}), draw < 3 ? 1 : 3) << "draw " << draw;
    }
}

// A draw over any two finite bounds, in either order, is finite and between them, also where the bounds
// lie so far apart that their difference times the random number passes the float range; an ordinary range
// gives the float formula's value within its rounding. Each draw takes one random number, equal bounds none.
TEST(RoomEffects, RandomFloatOverAnyRangeIsFiniteAndWithinIt)
{
    const float most = std::numeric_limits<float>::max();
    struct Case {
        float a, b;
        bool ordinary;
    } const cases[] = {
        {2.0f, 4.0f, true},     {4.0f, 2.0f, true},      {-1.5f, 0.25f, true},   {0.0f, 1e35f, false},
        {-1e35f, 0.0f, false},  {-1e35f, 1e35f, false},  {1e35f, -1e35f, false}, {-most, most, false},
        {most, -most, false},   {0.0f, most, false},     {-most, 0.0f, false},   {1e-39f, 3e-39f, false},
        {3.0f, 3.0f, true},     {most, most, true},      {-1e35f, -1e35f, true},
    };
    constexpr int kDraws = 2000;
    Qorv::SRand(11);
    std::vector<int> numbers(kDraws + 1);
    for (int& number : numbers)
        number = Qorv::Rand();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        Qorv::SRand(11);
        for (int i = 0; i < kDraws; ++i) {
            const float value = RandomFloat(c.a, c.b);
            ASSERT_TRUE(std::isfinite(value) && value >= low && value <= high) << value << " at draw " << i;
            // Within the rounding of the float formula, whose steps round at the bounds' scale.
            const float roundingStep = 2.0f * std::max(std::abs(c.a), std::abs(c.b)) * std::numeric_limits<float>::epsilon();
            if (c.ordinary) {
                ASSERT_NEAR(value, c.a + static_cast<float>(numbers[static_cast<std::size_t>(i)]) * (c.b - c.a) / 32767.0f,
                            roundingStep);
            }
        }
        EXPECT_EQ(Qorv::Rand(), numbers[c.a == c.b ? 0 : kDraws]) << "one number a draw, none for equal bounds";
    }
}

// The drag step: the shorter way across the ray, the clamps at 0 and the maximum, the dead zone and the
// angle kept within [0, 2π).
TEST(RoomEffects, StepDragAngleWrapsClampsAndKeepsTheAngleInRange)
{
    const Qorv::aVector2 centre(400.0f, 300.0f);
    struct Case {
        const char* what;
        float lastAngle, cursorAngle; // polar angles of centre - cursor
        float maximum, value, angle;
        float expectedStep, expectedValue, expectedAngle;
    };
    const std::vector<Case> cases{
        {"raw 6 becomes 6 - 2π", 6.1f, 0.1f, 0.0f, 5.0f, 1.0f, 6.0f - kTwoPi, 5.0f + 6.0f - kTwoPi, 1.0f + 6.0f - kTwoPi},
        {"raw -6 becomes 2π - 6", 0.1f, 6.1f, 0.0f, 1.0f, 1.0f, kTwoPi - 6.0f, 1.0f + kTwoPi - 6.0f, 1.0f + kTwoPi - 6.0f},
        {"clamped at the maximum", 1.0f, 0.5f, 2.0f, 1.9f, 1.0f, 0.0f, 2.0f, 1.1f},
        {"clamped at 0", 0.5f, 1.0f, 2.0f, 0.3f, 1.0f, 0.0f, 0.0f, 0.7f},
        {"free below the maximum", 1.0f, 0.5f, 2.0f, 1.0f, 1.0f, 0.5f, 1.5f, 1.5f},
        {"no limit lets the value go below 0", 0.5f, 1.0f, 0.0f, 0.3f, 1.0f, -0.5f, -0.2f, 0.5f},
        {"angle wraps past 2π", 1.0f, 0.5f, 0.0f, 0.0f, 6.2f, 0.5f, 0.5f, 6.7f - kTwoPi},
        {"angle wraps below 0", 0.5f, 1.0f, 0.0f, 0.0f, 0.2f, -0.5f, -0.5f, kTwoPi - 0.3f},
    };
    for (const Case& c : cases) {
        TestRotator rotator;
        rotator.Set(centre, 5.0f, CursorAt(centre, c.lastAngle), c.maximum, c.value);
        float angle = c.angle;
        const Qorv::aVector2 cursor = CursorAt(centre, c.cursorAngle);
        EXPECT_NEAR(rotator.StepDragAngle(angle, cursor), c.expectedStep, 1e-4f) << c.what;
        EXPECT_NEAR(rotator.Value(), c.expectedValue, 1e-4f) << c.what;
        EXPECT_NEAR(angle, c.expectedAngle, 1e-4f) << c.what;
        EXPECT_EQ(rotator.Last(), cursor) << c.what;
    }

    // Inside the dead zone only the last cursor moves; the integer form steps the same way.
    TestRotator rotator;
    rotator.Set(centre, 5.0f, CursorAt(centre, 1.0f), 0.0f, 1.0f);
    float angle = 2.0f;
    EXPECT_EQ(rotator.Step(angle, 403, 303), 0.0f);
    EXPECT_EQ(rotator.Value(), 1.0f);
    EXPECT_EQ(angle, 2.0f);
    EXPECT_EQ(rotator.Last(), Qorv::aVector2(403.0f, 303.0f));
    // From (403, 303) to (300, 300): centre - cursor turns from 5π/4 to 0, the shorter way is -3π/4.
    const float pi = std::acos(-1.0f);
    EXPECT_NEAR(rotator.Step(angle, 300, 300), -0.75f * pi, 1e-4f);
    EXPECT_NEAR(angle, 2.0f - 0.75f * pi + kTwoPi, 1e-4f);

    // Init keeps the maximum and the value absolute.
    TestRotator initialised;
    initialised.Init(0.0f, 0.0f, 5.0f, -3.0f, -1.0f, 2);
    float turned = 3.0f;
    initialised.Step(turned, CursorAt({}, 0.0f).x, CursorAt({}, 0.0f).y);
    EXPECT_EQ(initialised.Step(turned, CursorAt({}, 2.5f).x, CursorAt({}, 2.5f).y), 0.0f);
    EXPECT_NEAR(turned, 2.0f, 1e-4f) << "clamped at 0 from the value 1";
    EXPECT_NEAR(initialised.Step(turned, CursorAt({}, 0.0f).x, CursorAt({}, 0.0f).y), 2.5f, 1e-4f);
    EXPECT_EQ(initialised.Step(turned, CursorAt({}, -1.0f).x, CursorAt({}, -1.0f).y), 0.0f);
    EXPECT_NEAR(initialised.Value(), 3.0f, 1e-5f) << "clamped at the maximum 3";
}

// The light value pauses for its delay, then moves at its speed to its target and turns round there: down
// and up alternate, each after a pause, always within the limits.
// The lighter's unnamed child unit holds one version byte, then its ten values; a save of an earlier build
// with a second version byte reads back all the same.
TEST(RoomEffects, TheLighterSavesOneVersionByteThenItsValues)
{
    using Qorv::aSerialize::aSerializeUnit;
    Qorv::SRand(3);
    CLighter lighter;
    lighter.Init(0.2f, 0.8f, 1.0f, 2.0f, 0.1f, 0.3f);
    const auto bytes = QorvTest::SaveWith([&](aSerializeUnit& unit) { lighter.Serialize(unit); });
    QorvTest::RestoreWith(bytes, [&](aSerializeUnit& unit) {
        const auto child = unit.GetChildSystem(Qorv::aSerialize::EmptyEntityName());
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetRemainingBytes(), 1u + 10u * 4u);
    });
    const auto older = QorvTest::SaveWith([&](aSerializeUnit& unit) {
        const auto child = unit.GetChildSystem(Qorv::aSerialize::EmptyEntityName());
        std::uint8_t versions[2] = {0, 0};
        child->SerializeBytes(versions, 2);
        float values[10] = {0.25f, 0.75f, 0.5f, 0.6f, 1.0f, 2.0f, 1.5f, 0.1f, 0.3f, 0.2f};
        child->SerializeBytes(values, sizeof values);
        child->Finish();
    });
    CLighter restored;
    QorvTest::RestoreWith(older, [&](aSerializeUnit& unit) { restored.Serialize(unit); });
    EXPECT_EQ(restored.GetValue(), 0.5f);
    EXPECT_EQ(restored.GetTarget(), 0.6f);
}

TEST(RoomEffects, LighterAlternatesWithAPauseBeforeEachMove)
{
    Qorv::SRand(3);
    CLighter lighter;
    lighter.Init(0.2f, 0.8f, 1.0f, 1.0f, 0.1f, 0.1f);
    EXPECT_GE(lighter.GetValue(), 0.2f);
    EXPECT_LE(lighter.GetValue(), 0.8f);
    EXPECT_EQ(lighter.GetTarget(), lighter.GetValue());

    int moves = 0, pauseFrames = 0, lastDirection = 0, directionChanges = 0;
    float previous = lighter.GetValue();
    for (int frame = 0; frame < 3000; ++frame) {
        lighter.Update(0.01f);
        const float value = lighter.GetValue();
        ASSERT_GE(value, 0.2f - 1e-5f) << frame;
        ASSERT_LE(value, 0.8f + 1e-5f) << frame;
        const float change = value - previous;
        previous = value;
        if (change == 0.0f) {
            ++pauseFrames;
            continue;
        }
        const int direction = change > 0.0f ? 1 : -1;
        if (direction != lastDirection) {
            if (lastDirection != 0) {
                ++directionChanges;
                EXPECT_GE(pauseFrames, 9) << "a turn without its pause at frame " << frame;
            }
            lastDirection = direction;
        }
        pauseFrames = 0;
        ++moves;
    }
    EXPECT_GT(moves, 100);
    EXPECT_GT(directionChanges, 4);
}

TEST(RoomEffects, ReadCommaListKeyAppendsPiecesAndAnswersFalseForAnAbsentKey)
{
    Qorv::aFileSystem::aOptionsFile file;
    const std::string text = "[Room]\nLighters = Lamp1,, Lamp2 ,Lamp3\n";
    ASSERT_TRUE(file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(file.SetCurrentSection(L"Room"));
    std::vector<std::wstring> list{L"First"};
    EXPECT_TRUE(ReadCommaListKey(file, L"Lighters", list, L", "));
    EXPECT_EQ(list, (std::vector<std::wstring>{L"First", L"Lamp1", L"Lamp2", L"Lamp3"}));

    QorvTest::CaptureLog log;
    EXPECT_FALSE(ReadCommaListKey(file, L"Missing", list, L", "));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Cannot find key \"Missing\" in section [Room] !"});
}

// Value vectors: a 4-byte count, then 4 raw bytes each. Steps: a 4-byte count, then one child unit each.
TEST(RoomEffects, ValueAndStepVectorsRoundTripAndRejectImpossibleCounts)
{
    std::vector<float> floats{1.5f, -2.0f};
    std::vector<std::int32_t> ints{7, -9, 11};
    std::vector<std::uint32_t> words{0xDEADBEEFu};
    std::vector<FlickerStep> steps{{1.25f, 0.1f, 0.03f, 2}, {2.5f, 0.2f, 0.04f, 3}};
    const auto bytes = QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) {
        SerializeValueVector(unit, floats);
        SerializeValueVector(unit, ints);
        SerializeValueVector(unit, words);
        SerializeStepVector(unit, steps);
    });
    std::vector<float> floats2{9.0f};
    std::vector<std::int32_t> ints2;
    std::vector<std::uint32_t> words2{1, 2, 3};
    std::vector<FlickerStep> steps2(5);
    QorvTest::RestoreWith(bytes, [&](Qorv::aSerialize::aSerializeUnit& unit) {
        SerializeValueVector(unit, floats2);
        SerializeValueVector(unit, ints2);
        SerializeValueVector(unit, words2);
        SerializeStepVector(unit, steps2);
    });
    EXPECT_EQ(floats2, floats);
    EXPECT_EQ(ints2, ints);
    EXPECT_EQ(words2, words);
    ASSERT_EQ(steps2.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(steps2[i].wait, steps[i].wait);
        EXPECT_EQ(steps2[i].minAlpha, steps[i].minAlpha);
        EXPECT_EQ(steps2[i].fadeTime, steps[i].fadeTime);
        EXPECT_EQ(steps2[i].repeats, steps[i].repeats);
    }

    // A count larger than the data holds fails the load instead of allocating.
    std::vector<float> lying;
    const auto corrupt = QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) {
        std::int32_t count = 0x10000000;
        unit.SerializeBytes(&count, 4);
        float one = 1.0f;
        unit.SerializeBytes(&one, 4);
    });
    EXPECT_THROW(QorvTest::RestoreWith(corrupt, [&](Qorv::aSerialize::aSerializeUnit& unit) { SerializeValueVector(unit, lying); }),
                 Qorv::aSerialize::aSerializeException);
    std::vector<FlickerStep> lyingSteps;
    EXPECT_THROW(
        QorvTest::RestoreWith(corrupt, [&](Qorv::aSerialize::aSerializeUnit& unit) { SerializeStepVector(unit, lyingSteps); }),
        Qorv::aSerialize::aSerializeException);
}

// A float vector holding values that are not finite is saved as the nearest finite values (NaN as 0, the
// infinities as the largest floats), the vector itself kept, and reads back; the same bytes made by hand
// with a NaN are refused.
TEST(RoomEffects, AFloatVectorIsSavedFiniteAndOneThatIsNotIsRefused)
{
    constexpr float kMost = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> floats{std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.5f};
    const auto bytes = QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) { SerializeValueVector(unit, floats); });
    EXPECT_TRUE(std::isnan(floats[0]));
    EXPECT_EQ(floats[1], inf);
    std::vector<float> restored;
    QorvTest::RestoreWith(bytes, [&](Qorv::aSerialize::aSerializeUnit& unit) { SerializeValueVector(unit, restored); });
    EXPECT_EQ(restored, (std::vector<float>{0.0f, kMost, -kMost, 1.5f}));

    const auto byHand = QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) {
        std::int32_t count = 1;
        unit.SerializeBytes(&count, 4);
        float nan = std::numeric_limits<float>::quiet_NaN();
        unit.SerializeBytes(&nan, 4);
    });
    EXPECT_THROW(QorvTest::RestoreWith(byHand, [&](Qorv::aSerialize::aSerializeUnit& unit) { SerializeValueVector(unit, restored); }),
                 Qorv::aSerialize::aSerializeException);
}
