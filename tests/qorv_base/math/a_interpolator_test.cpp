/*
 * Checks curves built from knots at positions 0 to 1, with the kind of interpolation chosen per
 * segment. A new curve already has two end knots, index 0 at position 0 and index 1 at position 1.
 * AddKnot hands out the following indices in order of insertion, while evaluation goes by
 * position. Evaluate finds the segment for a position, and EvaluateSegment is given the segment
 * directly. AddKnot and Evaluate log a failed check and still carry on, so those tests open a
 * CaptureLog first.
 */
#include "qorv_base/math/a_interpolator.h"

#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cmath>

using Qorv::Math::aInterpolator;
using namespace Qorv::Math;

namespace {

struct Pair {
    float a = 0;
    float b = 0;
};
// The templates find these operators through Pair's own namespace when they are instantiated. The
// factor is accepted on the right only, so an expression written as factor * value would not
// compile for Pair.
Pair operator+(Pair l, Pair r) { return {l.a + r.a, l.b + r.b}; }
Pair operator-(Pair l, Pair r) { return {l.a - r.a, l.b - r.b}; }
Pair operator*(Pair l, float f) { return {l.a * f, l.b * f}; }

} // namespace

TEST(Interpolator, EndKnotsSetByValueGiveLinearMidpoint)
{
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    curve.SetKnotValue(0, 2.0f);
    curve.SetKnotValue(1, 4.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 4.0f);
}

TEST(Interpolator, AddedKnotGetsNextIndexAndSplitsSegment)
{
    // The end knots keep their initial value 0, so the curve climbs to 1 at the middle and falls
    // back: 0.25 and 0.75 both lie halfway along a segment and give 0.5.
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    curve.AddKnot(0.5f, 1.0f, IT_DEFAULT, 1.0f);
    EXPECT_EQ(curve.GetKnotsCount(), 3u);
    EXPECT_FLOAT_EQ(curve.GetKnotValue(2), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.5f);
}

TEST(Interpolator, KindsFollowTheirFormulas)
{
    // Scales exp(x) - 1 so that it runs from 0 at x = 0 to 1 at x = 1, which makes the exponential
    // kinds meet both knot values.
    const float e1 = 1.0f / (std::exp(1.0f) - 1.0f);
    struct Case {
        int kind;
        float periods;
        float x;
        float expected; // L = 2, R = 6
    };
    // The periodic kinds depend on the fraction of x * periods. With two periods, a square at 0.3
    // is at phase 0.6 and gives R, while 0.7 is at phase 0.4 of the second period and gives L. A
    // triangle reaches R at phase 0.5, so one period at 0.25 gives 4 and two periods give 6.
    const Case cases[] = {
        {IT_CONSTANT, 1, 0.7f, 2.0f},
        {IT_LINEAR, 1, 0.25f, 3.0f},
        {IT_EXP_IN, 1, 0.5f, 2.0f + 4.0f * (std::exp(0.5f) - 1.0f) * e1},
        {IT_EXP_OUT, 1, 0.5f, 6.0f - 4.0f * (std::exp(0.5f) - 1.0f) * e1},
        {IT_SMOOTH, 1, 0.25f, 2.0f * (2 * 0.015625f - 3 * 0.0625f + 1) + 6.0f * (3 * 0.0625f - 2 * 0.015625f)},
        // Two knots: tangents are (6 - 2) / 2 = 2 at both ends.
        {IT_SPLINE, 1, 0.5f,
         2.0f * 0.5f + 6.0f * 0.5f + 2.0f * 0.5f * (0.125f - 0.5f + 0.5f) + 2.0f * 0.5f * (0.125f - 0.25f)},
        {IT_SQUARE, 2, 0.2f, 2.0f},
        {IT_SQUARE, 2, 0.3f, 6.0f},
        {IT_SQUARE, 2, 0.5f, 2.0f},
        {IT_SQUARE, 2, 0.7f, 2.0f},
        {IT_SQUARE, 2, 0.8f, 6.0f},
        {IT_TRIANGLE, 1, 0.25f, 4.0f},
        {IT_TRIANGLE, 1, 0.75f, 4.0f},
        {IT_TRIANGLE, 2, 0.25f, 6.0f},
        {IT_SINE, 1, 0.0f, 2.0f},
        {IT_SINE, 2, 0.25f, 6.0f},
        {IT_SAW, 2, 0.25f, 4.0f},
        {IT_SAW, 2, 0.75f, 4.0f},
    };
    for (const auto& c : cases) {
        aInterpolator<float> curve(c.kind, c.periods);
        curve.SetKnotValue(0, 2.0f);
        curve.SetKnotValue(1, 6.0f);
        // With only two knots, segment 0 spans the whole curve, so the same x must give the same
        // result through both calls.
        EXPECT_NEAR(curve.EvaluateSegment(0, c.x), c.expected, 1e-5f) << "kind " << c.kind << " x " << c.x;
        EXPECT_NEAR(curve.Evaluate(c.x), c.expected, 1e-5f) << "kind " << c.kind << " x " << c.x;
    }
}

TEST(Interpolator, SplinePassesThroughEveryKnot)
{
    aInterpolator<float> curve(IT_SPLINE, 1.0f);
    curve.SetKnotValue(1, 3.0f);
    // These knots get indices 2 and 3 although they lie between knots 0 and 1, so SetKnotValue(2,
    // ...) below changes the one at 0.3.
    curve.AddKnot(0.3f, 5.0f);
    curve.AddKnot(0.6f, -1.0f);
    EXPECT_NEAR(curve.Evaluate(0.3f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.6f), -1.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 3.0f, 1e-5f);
    // Changing a value rebuilds the tangents on the next evaluation.
    curve.SetKnotValue(2, 7.0f);
    EXPECT_NEAR(curve.Evaluate(0.3f), 7.0f, 1e-5f);
}

TEST(Interpolator, RecordValuesInterpolateChannelByChannel)
{
    aInterpolator<Pair> curve(IT_LINEAR, 1.0f, Pair{0, 10}, Pair{4, 20});
    const Pair mid = curve.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);
    EXPECT_FLOAT_EQ(mid.b, 12.5f);
}

TEST(Interpolator, FailedChecksAreLoggedWithFunctionExpressionAndLine)
{
    QorvTest::CaptureLog log;
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    // Breaks both preconditions at once, a period count above 0 and a position within 0 to 1, and
    // each one logs its own line.
    curve.AddKnot(1.5f, 1.0f, IT_DEFAULT, 0.0f);
    EXPECT_EQ(curve.GetKnotsCount(), 3u); // added all the same
    ASSERT_EQ(log.errors.size(), 2u);
    // The expected texts include line numbers of a_interpolator.h, so moving the checks in that
    // header means updating them here.
    EXPECT_EQ(log.errors[0],
              L"Qorv::Math::aInterpolator<float,0>::AddKnot: periodsCount > 0 (a_interpolator.h, line 67)");
    EXPECT_EQ(log.errors[1], L"Qorv::Math::aInterpolator<float,0>::AddKnot: pos >= 0.0f && pos <= 1.0f "
                             L"(a_interpolator.h, line 68)");

    log.Clear();
    curve.SetKnotInterpolation(0, IT_DEFAULT);
    EXPECT_TRUE(log.HasError(L"SetKnotInterpolation: index < m_knots.size() && type < IT_N_INTERPOLATORS "
                             L"(a_interpolator.h, line 146)"));
    curve.SetKnotValue(9, 1.0f);
    EXPECT_TRUE(log.HasError(L"SetKnotValue: index < m_knots.size() (a_interpolator.h, line 138)"));
    curve.GetKnotValue(9);
    EXPECT_TRUE(log.HasError(L"GetKnotValue: index < m_knots.size() (a_interpolator.h, line 109)"));
    curve.Evaluate(-0.5f);
    EXPECT_TRUE(log.HasError(L"Evaluate: pos >= 0.0f && pos <= 1.0f (a_interpolator.h, line 168)"));
    curve.EvaluateSegment(7, 0.5f);
    EXPECT_TRUE(log.HasError(L"EvaluateSegment: index < m_sortedKnots.size()-1 (a_interpolator.h, line 249)"));
}

TEST(Interpolator, PositionAboveLastKnotStaysInLastSegment)
{
    QorvTest::CaptureLog log;
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    curve.SetKnotValue(1, 2.0f);
    curve.AddKnot(0.5f, 1.0f);
    // The segment rises from 1 to 2 over half a unit; 1.25 is 1.5 segment lengths past its start,
    // giving 1 + 1.5 * 1 = 2.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 2.5f); // extrapolated along the segment 0.5..1
    EXPECT_TRUE(log.HasError(L"pos >= 0.0f && pos <= 1.0f"));
}

TEST(Interpolator, KnotAtSamePositionAsStartNeverDividesByZero)
{
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    // Two knots now share position 0, making a segment of zero length. The added one wins at 0.0,
    // and the curve then falls from 5 to 0, so 0.5 gives 2.5.
    curve.AddKnot(0.0f, 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.5f);
}

TEST(Interpolator, StoredKindWithoutEvaluatorHoldsStartValue)
{
    QorvTest::CaptureLog log;
    aInterpolator<float> curve(IT_LINEAR, 1.0f);
    curve.SetKnotValue(0, 3.0f);
    // The check logs an error but the kind is stored all the same. Had the segment stayed linear,
    // the middle would be 1.5 instead of the start value 3.
    curve.SetKnotInterpolation(0, IT_DEFAULT);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
}
