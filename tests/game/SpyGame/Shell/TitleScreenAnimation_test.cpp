#include "game/SpyGame/Shell/TitleScreenAnimation.h"

#include "qorv/util/a_random.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kDeg = 3.1415927f / 180.0f;

struct Tree {
    TitleScreenAnimation animation;

    Tree(const std::wstring& layout, const std::string& settings)
    {
        Qorv::aFileSystem::aStringFile lines;
        lines.InsertText(layout, 0, false);
        Qorv::aFileSystem::aOptionsFile ini;
        ini.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(settings.data()), settings.size());
        animation.LoadLines(lines, ini);
    }
    const TitleScreenElement* Find(const std::wstring& name) const
    {
        for (const auto& e : animation.elements)
            if (e->name == name) return e.get();
        return nullptr;
    }
};

TEST(TitleScreenAnimation, LayoutListPicksTreeElementsTheirPivotsAndSettings)
{
    QorvTest::CaptureLog log;
    Qorv::SRand(7);
    const Tree tree(L"sky {X=1, Y=2}\n"
                    L"  branch_1 { X = 90 , Y=40,, Width=5 }\n"
                    L"@p_branch_1 {X=100, Y=50, Width=20, Height=40}\n"
                    L"@p_branch_1 {X=0, Y=0, Width=2, Height=2}\n"
                    L"tree {X=3, Y=4}\n"
                    L"old_branch {X=7}\n"
                    L"treetop\n"
                    L"branch_2 {X=1}\n"
                    L"@p_branch_2 {X=10, Y=10, Width=4, Height=4\n"
                    L"branch_3\n",
                    "[General]\nUpdateMult=2\n"
                    "[branch_1]\nAngle=5 10\nPeriodTime=2, 3\nUpdateMult=0.5\n"
                    "[tree]\nAngle=5 5\nPeriodTime=1\n"
                    "[treetop]\nAngle=1 1\nPeriodTime=4\n"
                    "[branch_2]\nAngle=1, 2\nPeriodTime=1 1\n"
                    "[branch_3]\nUpdateMult=1\n");
    ASSERT_EQ(tree.animation.elements.size(), 6u); // "sky" is not part of the tree; pivot lines are no elements
    EXPECT_EQ(tree.animation.updateMult, 2.0f);
    EXPECT_EQ(tree.animation.elements[0]->name, L"branch_1");

    const TitleScreenElement& branch = *tree.Find(L"branch_1");
    EXPECT_EQ(branch.x, 90.0f);
    EXPECT_EQ(branch.y, 40.0f);
    EXPECT_EQ(branch.pivotX, 110.0f); // the first pivot line wins
    EXPECT_EQ(branch.pivotY, 70.0f);
    EXPECT_EQ(branch.updateMult, 0.5f);
    EXPECT_FALSE(branch.isStatic);
    EXPECT_EQ(branch.direction, 1);
    EXPECT_EQ(branch.time, 0.0f);
    EXPECT_GE(branch.period, 2.0f);
    EXPECT_LE(branch.period, 3.0f);
    EXPECT_GE(branch.knot0, -10.0f * kDeg);
    EXPECT_LE(branch.knot0, -5.0f * kDeg);
    EXPECT_GE(branch.knot1, 5.0f * kDeg);
    EXPECT_LE(branch.knot1, 10.0f * kDeg);

    EXPECT_TRUE(tree.Find(L"tree")->isStatic);         // exactly "tree": never rotates
    EXPECT_TRUE(tree.Find(L"old_branch")->isStatic);   // no settings section
    const TitleScreenElement& top = *tree.Find(L"treetop"); // a section without pivot: not reset
    EXPECT_FALSE(top.isStatic);
    EXPECT_EQ(top.period, 10.0f);
    EXPECT_EQ(top.periodMin, 4.0f); // one number sets both ends
    EXPECT_EQ(top.periodMax, 4.0f);
    EXPECT_EQ(top.pivotX, 0.0f);
    EXPECT_EQ(tree.Find(L"branch_2")->pivotX, 12.0f); // "}" missing: the parameters run to the line's end
    EXPECT_EQ(tree.Find(L"branch_2")->amplitudeMax, 2.0f * kDeg);

    // Without "Angle" the range is 0 0 in silence; a missing "PeriodTime" is the reader's one line.
    const TitleScreenElement& bare = *tree.Find(L"branch_3");
    EXPECT_EQ(bare.amplitudeMin, 0.0f);
    EXPECT_EQ(bare.amplitudeMax, 0.0f);
    EXPECT_EQ(bare.periodMin, 1.0f);
    EXPECT_EQ(log.CountErrors(L"\"Angle\""), 0u);
    EXPECT_EQ(log.CountErrors(L"\"PeriodTime\" in section [branch_3]"), 1u);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(TitleScreenAnimation, SwingRunsAlongTheSmoothCurveAndDrawsTheFarEndAnew)
{
    TitleScreenElement e;
    e.amplitudeMin = e.amplitudeMax = 0.2f;
    e.periodMin = e.periodMax = 2.0f;
    e.Reset();
    EXPECT_EQ(e.knot0, -0.2f);
    EXPECT_EQ(e.knot1, 0.2f);
    e.Advance(1.0f); // half way: the mean of the knots
    EXPECT_NEAR(e.angle, 0.0f, 1e-6f);
    e.Advance(0.5f); // t = 0.75: 3t^2 - 2t^3 = 0.84375 of the way
    EXPECT_NEAR(e.angle, -0.2f + 0.4f * 0.84375f, 1e-6f);

    e.amplitudeMin = e.amplitudeMax = 0.5f; // the next end points drawn
    e.Advance(0.5f);                         // the far end reached: turns back
    EXPECT_EQ(e.direction, 0);
    EXPECT_EQ(e.time, 2.0f);
    EXPECT_EQ(e.knot0, -0.5f); // the end it swings back to is drawn anew...
    EXPECT_EQ(e.knot1, 0.2f);  // ...the one it is at stays, so the motion is continuous
    EXPECT_NEAR(e.angle, 0.2f, 1e-6f);
    e.Advance(2.0f);
    EXPECT_EQ(e.direction, 1);
    EXPECT_EQ(e.knot1, 0.5f);
    EXPECT_NEAR(e.angle, -0.5f, 1e-6f);

    TitleScreenElement still;
    still.isStatic = true;
    still.knot1 = 1.0f;
    still.Advance(3.0f);
    EXPECT_EQ(still.angle, 0.0f);
    EXPECT_EQ(still.time, 0.0f);
}

TEST(TitleScreenAnimation, MultipliersScaleTheStepAndAZeroPeriodGivesNoInvalidAngle)
{
    QorvTest::CaptureLog log;
    Tree tree(L"branch {X=0}\n@p_branch {X=0, Y=0, Width=2, Height=2}\nbranch_zero {X=0}\n"
              L"@p_branch_zero {X=0, Y=0, Width=2, Height=2}\n",
              "[General]\nUpdateMult=2\n[branch]\nAngle=10 10\nPeriodTime=8\nUpdateMult=0.5\n"
              "[branch_zero]\nAngle=10 10\nPeriodTime=0\n");
    tree.animation.Update(1.0f); // 1 s x 2 x 0.5
    EXPECT_EQ(tree.Find(L"branch")->time, 1.0f);
    for (int frame = 0; frame < 5; ++frame) {
        tree.animation.Update(0.02f);
        EXPECT_TRUE(std::isfinite(tree.Find(L"branch_zero")->angle));
    }
}

} // namespace
