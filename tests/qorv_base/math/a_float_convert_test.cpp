/*
 * Pins down how floating-point values become integers: one table drives SaturatingCast through
 * three target widths, and single checks cover NaN, 64-bit and unsigned targets, rounding,
 * flooring and the fallback for non-finite input. Out-of-range input needs a rule of its own
 * because a plain C++ cast of such a value is undefined.
 */
#include "qorv_base/math/a_float_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Qorv::Math::SaturatingCast;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatConvert, SaturatingCastTruncatesInRangeClampsBeyondAndStatesNaN)
{
    struct Case {
        float value;
        std::int32_t i32;
        std::int16_t i16;
        std::uint8_t u8;
    };
    // One input with its result per width: 32768.0f fits int32_t but stops at 32767 for int16_t
    // and at 255 for uint8_t. Negative input ends at 0 for uint8_t.
    const Case cases[] = {
        {0.0f, 0, 0, 0},
        {1.9f, 1, 1, 1},
        {-1.9f, -1, -1, 0},
        {255.5f, 255, 255, 255},
        {256.0f, 256, 256, 255},
        {-0.5f, 0, 0, 0},
        {32767.0f, 32767, 32767, 255},
        {32768.0f, 32768, 32767, 255},
        {-40000.0f, -40000, -32768, 0},
        {2147483520.0f, 2147483520, 32767, 255},  // the largest float below 2^31 fits
        {2147483648.0f, 2147483647, 32767, 255},  // 2^31, which INT32_MAX rounds to as a float
        {-2147483648.0f, -2147483647 - 1, -32768, 0},
        {1e10f, 2147483647, 32767, 255},
        {-1e10f, -2147483647 - 1, -32768, 0},
        {kInf, 2147483647, 32767, 255},
        {-kInf, -2147483647 - 1, -32768, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingCast<std::int32_t>(c.value), c.i32) << c.value;
        EXPECT_EQ(SaturatingCast<std::int16_t>(c.value), c.i16) << c.value;
        EXPECT_EQ(SaturatingCast<std::uint8_t>(c.value), c.u8) << c.value;
    }
    // NaN has no nearest limit, so it yields the second argument, or 0 when that is omitted.
    EXPECT_EQ(SaturatingCast<std::int32_t>(kNaN), 0);
    EXPECT_EQ(SaturatingCast<std::int32_t>(kNaN, 7), 7);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-kNaN, std::uint8_t{255}), 255);
    EXPECT_EQ(SaturatingCast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturatingCast<std::uint32_t>(4294967040.0f), 4294967040u);
}

TEST(FloatConvert, RoundAndFloorKeepTheRules)
{
    // Halves round away from zero: -2.5 gives -3, where rounding half up would give -2.
    EXPECT_EQ(Qorv::Math::SaturatingRound<int>(2.5f), 3);
    EXPECT_EQ(Qorv::Math::SaturatingRound<int>(-2.5f), -3);
    EXPECT_EQ(Qorv::Math::SaturatingFloor<int>(-0.5f), -1);
    EXPECT_EQ(Qorv::Math::SaturatingFloor<int>(kNaN, -1), -1);
    EXPECT_EQ(Qorv::Math::SaturatingRound<std::int16_t>(1e9f), 32767);
    EXPECT_EQ(Qorv::Math::FiniteOr(kNaN, 2.0f), 2.0f);
    // Infinity yields the fallback here, whereas SaturatingCast clamps it to a limit.
    EXPECT_EQ(Qorv::Math::FiniteOr(-kInf, 2.0f), 2.0f);
    EXPECT_EQ(Qorv::Math::FiniteOr(-3.0f, 2.0f), -3.0f);
}

} // namespace
