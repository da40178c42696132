/*
 * Checks the small value types: vector arithmetic and polar conversion, scaling and multiplying of
 * packed colours, and rectangle tests. Results are compared exactly where the rounding is part of
 * the contract, and with a small tolerance where trigonometry or a square root makes the last bits
 * uncertain.
 */
#include "qorv/util/a_color.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cmath>
#include <gtest/gtest.h>

using Qorv::aVector2;

TEST(Vector2, ArithmeticAndLength)
{
    EXPECT_EQ(aVector2(3, 4).Length(), 5.0f);
    EXPECT_EQ(aVector2(1, 2) / 0.5f, aVector2(2, 4));
    EXPECT_EQ(aVector2(1, 2) + aVector2(3, 5), aVector2(4, 7));
    EXPECT_EQ(aVector2(1, 2) - aVector2(3, 5), aVector2(-2, -3));
    EXPECT_EQ(aVector2(2, 3) * aVector2(4, 5), aVector2(8, 15));
    EXPECT_EQ(aVector2(8, 15) / aVector2(4, 5), aVector2(2, 3));
    aVector2 v(1, 1);
    // (1, 1) times 3 is (3, 3), and less (1, 0) that is (2, 3).
    v *= 3.0f;
    v -= aVector2(1, 0);
    EXPECT_EQ(v, aVector2(2, 3));
    EXPECT_TRUE(v != aVector2(2, 3.5f));
    // Division multiplies by the float reciprocal: 3 * (1/3) rounds differently from 3 / 3 only in
    // the reciprocal's precision, which this checks is the path taken.
    const float r = 1.0f / 10.0f;
    EXPECT_EQ((aVector2(7, 7) / 10.0f).x, 7.0f * r);
    EXPECT_NEAR(aVector2(3, 4).Normalized().x, 0.6f, 1e-6f);
}

TEST(Vector2, PolarConversions)
{
    struct Case { aVector2 v; float length; float angle; };
    // Angles run from 0 up to a full turn, so straight down along negative y is three quarters of
    // a turn and not minus a quarter. The zero vector has no direction and gets angle 0.
    const Case cases[] = {
        {{0, -1}, 1.0f, 3.0f * 3.14159265f / 2.0f},
        {{1, 0}, 1.0f, 0.0f},
        {{0, 0}, 0.0f, 0.0f},
        {{-1, 0}, 1.0f, 3.14159265f},
    };
    for (const auto& c : cases) {
        aVector2 p = c.v;
        // The polar form is kept in the same two fields: the length in x, the angle in radians in
        // y.
        p.ToPolar();
        EXPECT_NEAR(p.x, c.length, 1e-6f);
        EXPECT_NEAR(p.y, c.angle, 1e-5f);
        aVector2 q;
        c.v.CartesianToPolar(q);
        // The version that writes to another vector must agree exactly with the one that works in
        // place.
        EXPECT_EQ(q, p);
    }
    const aVector2 back = aVector2(2, 3.14159265f / 2).PolarToCartesian();
    EXPECT_NEAR(back.x, 0.0f, 1e-6f);
    EXPECT_NEAR(back.y, 2.0f, 1e-6f);
}

TEST(Color, AlphaScalingTruncatesAndKeepsRgb)
{
    // 255 x 0.5 = 127.5 is cut to 127, which is 0x7F; rounding would give 0x80.
    EXPECT_EQ(Qorv::MultiplyColorAlpha(0xFF102030u, 0.5f), 0x7F102030u);
    EXPECT_EQ(Qorv::MultiplyColorAlpha(0x80FFFFFFu, 0.0f), 0x00FFFFFFu);
    EXPECT_EQ(Qorv::MultiplyColorAlpha(0x80000000u, 1.0f), 0x80000000u);
    EXPECT_EQ(Qorv::MultiplyColorAlpha(0x80000000u, 2.0f), 0x00000000u); // 256: low eight bits kept

    Qorv::aFColor c(0.5f, 1.0f, 0.25f, 0.8f);
    c.MultiplyRgb(2.0f);
    c.MultiplyAlpha(0.5f);
    EXPECT_EQ(c, Qorv::aFColor(1.0f, 2.0f, 0.5f, 0.4f));
}

TEST(Color, ProductMultipliesEachChannelAsAFractionOf255)
{
    struct Case {
        uint32_t a, b, product;
    };
    const Case cases[] = {
        {0x80402010u, 0xFFFFFFFFu, 0x80402010u}, // white leaves a colour as it is
        {0xFFFFFFFFu, 0x00000000u, 0x00000000u},
        {0xFF808080u, 0x80FF4000u, 0x80802000u}, // 128 x 64 / 255 = 32.1
        {0xC0C0C0C0u, 0xC0C0C0C0u, 0x91919191u}, // 192 x 192 / 255 = 144.6, rounded
    };
    for (const Case& c : cases) EXPECT_EQ(Qorv::MultiplyColors(c.a, c.b), c.product) << std::hex << c.a << " " << c.b;
}

TEST(ShortRect, IntersectionOverlapTouchAndApart)
{
    using Qorv::aShortRect;
    struct Case { aShortRect a, b, expected; };
    // Rectangles are x, y, width and height. In the first row the right edge is min(100, 150) =
    // 100 and the bottom edge min(50, 125) = 50, so from (50, 25) the overlap is 50 wide and 25
    // high.
    const Case cases[] = {
        {{0, 0, 100, 50}, {50, 25, 100, 100}, {50, 25, 50, 25}},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}}, // touching: width 0
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},    // apart: zero rectangle
        {{-20, -20, 1044, 808}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        aShortRect out;
        // Filled with ones first, so the rectangles that lie apart show that zeros are really
        // written.
        Qorv::RectSet(out, 1, 1, 1, 1);
        Qorv::RectIntersection(c.a, c.b, out);
        EXPECT_EQ(out, c.expected);
    }
    aShortRect copy;
    Qorv::RectCopy(copy, {-1, 2, 3, 4});
    EXPECT_EQ(copy, (aShortRect{-1, 2, 3, 4}));
}

TEST(ShortRect, PointAndOverlapTestsExcludeRightAndBottomEdges)
{
    const Qorv::aShortRect r{10, 20, 5, 5};
    EXPECT_TRUE(Qorv::RectContainsPoint(r, 10, 20));
    // The rectangle covers x from 10 to 14 and y from 20 to 24; 10 + 5 = 15 is the first column
    // outside.
    EXPECT_TRUE(Qorv::RectContainsPoint(r, 14, 24));
    EXPECT_FALSE(Qorv::RectContainsPoint(r, 15, 20));
    EXPECT_FALSE(Qorv::RectContainsPoint(r, 10, 25));
    EXPECT_TRUE(Qorv::RectsOverlap(r, {14, 24, 10, 10}));
    EXPECT_FALSE(Qorv::RectsOverlap(r, {15, 20, 10, 10})); // touching only
    EXPECT_FALSE(Qorv::RectsOverlap(r, {0, 0, 10, 20}));
}
