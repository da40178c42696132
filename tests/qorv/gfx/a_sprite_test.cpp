/*
 * Exercises the cutting of sprite frames and the stepping of animations with no graphics device.
 * Frames carry either an image without a texture or a null image, so only rectangles, hold counts
 * and frame indices are compared. Time passes only through the steps handed to Update, which makes
 * each expected frame computable by hand. A run is set up in a fixed order: add frames, set frame
 * time and flags, call Restart, then Update.
 */
#include "qorv/gfx/a_anim.h"
#include "qorv/gfx/a_image.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

namespace {

using Qorv::aAnim;
using Qorv::aShortRect;
using Qorv::aSprite;

// Narrows to the 16-bit fields of the rectangle, so positions must fit int16_t and sizes uint16_t;
// a larger value would change silently in the cast.
aShortRect Rect(int x, int y, int w, int h)
{
    aShortRect r;
    Qorv::RectSet(r, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                  static_cast<uint16_t>(h));
    return r;
}

TEST(Sprite, StripFramesAreCutRowByRowFromTheRegion)
{
    Qorv::aImage image; // no texture is needed to cut frames
    aSprite sprite;
    // The strip is 96 wide, which gives three columns of 32. Its height of 0 does not limit the
    // rows: ten frames need four of them.
    const aShortRect region = Rect(5, 7, 96, 0);
    sprite.AddFramesFromStrip(&image, &region, 32, 32, 10);
    ASSERT_EQ(sprite.GetFrameCount(), 10u);
    // Frame 4 is row 1, column 1 (4 = 1 * 3 + 1), and frame 9 is row 3, column 0, hence 96 below
    // the top of the region.
    EXPECT_EQ(sprite.GetFrame(4)->rect, Rect(5 + 32, 7 + 32, 32, 32));
    EXPECT_EQ(sprite.GetFrame(9)->rect, Rect(5, 7 + 96, 32, 32));
    EXPECT_EQ(sprite.GetFrameWidth(), 32);
}

TEST(Sprite, FrameWiderThanTheStripIsRefusedWithALogLine)
{
    Qorv::aImage image;
    aSprite sprite;
    const aShortRect region = Rect(0, 0, 20, 0);
    for (uint16_t w : {uint16_t(0), uint16_t(32)}) {
        // A new capture for each width, so that the error of the first refusal cannot satisfy the
        // check of the second.
        QorvTest::CaptureLog log;
        sprite.AddFramesFromStrip(&image, &region, w, 32, 4);
        EXPECT_EQ(sprite.GetFrameCount(), 0u) << w;
        EXPECT_TRUE(log.HasError(L"Qorv::aSprite::AddFramesFromStrip(). ")) << w;
    }
}

TEST(Sprite, StripPastTheFrameLimitStopsAtTheLimitWithOneLogLine)
{
    Qorv::aImage image;
    aSprite sprite;
    const aShortRect region = Rect(0, 0, 64, 0);
    QorvTest::CaptureLog log;
    sprite.AddFramesFromStrip(&image, &region, 1, 1, 70000);
    EXPECT_EQ(sprite.GetFrameCount(), aSprite::kMaxFrames);
    // The excess frames are reported together, not with one line each.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Sprite, AddingAFrameRewindsAndSetFrameIgnoresIndicesPastTheEnd)
{
    aSprite sprite;
    EXPECT_EQ(sprite.GetFrameWidth(), 0);
    EXPECT_FALSE(sprite.NextFrame());
    for (int16_t hold : {int16_t(2), int16_t(1), int16_t(1), int16_t(1)})
        sprite.AddFrame(hold, nullptr, Rect(0, 0, 8, 8));
    sprite.SetFrame(3);
    sprite.AddFrame(5, nullptr, Rect(0, 0, 8, 8));
    // Adding a frame returns to frame 0 and reloads its hold of 2; the new frame's 5 is not taken.
    EXPECT_EQ(sprite.GetCurrentFrame(), 0);
    EXPECT_EQ(sprite.GetHoldCount(), 2);
    sprite.SetFrame(9);
    EXPECT_EQ(sprite.GetCurrentFrame(), 0);
    // The second argument replaces the hold the frame was added with, so 3 is read here instead of
    // 5.
    sprite.SetFrame(4, 3);
    EXPECT_EQ(sprite.GetHoldCount(), 3);
    EXPECT_TRUE(sprite.IsLastFrame());
    sprite.Draw(Qorv::aVector2(0, 0)); // frames without images draw nothing
}

// The frame shown after each tick of an animation of three frames started on frame `start`.
std::vector<int> Ticks(uint32_t flags, int start, int ticks, bool& finished)
{
    aAnim anim;
    for (int i = 0; i < 3; ++i)
        anim.AddFrame(1, nullptr, Rect(i * 8, 0, 8, 8));
    // Restart plays on from the frame set here and does not rewind, which is how a backwards run
    // can start on frame 2.
    anim.SetFrame(static_cast<uint16_t>(start));
    anim.setFrameTime(0.5f);
    anim.mInitFlags = flags;
    anim.Restart();
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        // The step equals the frame time and each hold is 1, so one Update is exactly one tick;
        // 0.5 is exact in binary and no rounding builds up.
        anim.Update(0.5f);
        shown.push_back(anim.GetCurrentFrame());
    }
    finished = anim.IsFinished();
    return shown;
}

TEST(Anim, PlaybackFlagsGiveTheFrameOrder)
{
    struct Case {
        uint32_t flags;
        int start;
        std::vector<int> frames;
        bool finished;
    };
    // Ping-pong spends an extra tick on the frame where it turns, hence 2, 2 and 0, 0. Without the
    // loop flag it ends after the way back. Backwards from frame 0 has nowhere to go and finishes
    // there.
    const std::vector<Case> cases = {
        {aAnim::FLAG_LOOP, 0, {1, 2, 0, 1}, false},
        {0, 0, {1, 2, 2, 2}, true},
        {aAnim::FLAG_BACKWARDS, 0, {0, 0}, true},
        {aAnim::FLAG_BACKWARDS | aAnim::FLAG_LOOP, 0, {2, 1, 0, 2}, false},
        {aAnim::FLAG_PINGPONG | aAnim::FLAG_LOOP, 0, {1, 2, 2, 1, 0, 0, 1, 2}, false},
        {aAnim::FLAG_PINGPONG, 0, {1, 2, 2, 1, 0, 0, 0}, true},
        {aAnim::FLAG_PINGPONG | aAnim::FLAG_BACKWARDS, 2, {1, 0, 0, 1, 2, 2}, true},
    };
    for (const Case& c : cases) {
        bool finished = false;
        EXPECT_EQ(Ticks(c.flags, c.start, static_cast<int>(c.frames.size()), finished), c.frames) << c.flags;
        EXPECT_EQ(finished, c.finished) << c.flags;
    }
}

TEST(Anim, OnceThroughFourFramesStopsOnTheLastAfterItsTick)
{
    aAnim anim;
    for (int i = 0; i < 4; ++i)
        anim.AddFrame(1, nullptr, Rect(0, 0, 4, 4));
    anim.setFrameTime(0.1f);
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetCurrentFrame(), 0); // idle until Restart
    anim.mInitFlags = 0;
    anim.Restart();
    // 0.35 holds three whole ticks of 0.1 and leaves about 0.05. Frame 3 is showing but has not
    // had its own tick yet, so the run is not finished; the next 0.1 completes that tick.
    anim.Update(0.35f);
    EXPECT_EQ(anim.GetCurrentFrame(), 3);
    EXPECT_FALSE(anim.IsFinished());
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsFinished());
    EXPECT_EQ(anim.GetCurrentFrame(), 3);
}

TEST(Anim, FrameTimeNotAboveZeroIsRefusedAndHugeStepsEnd)
{
    aAnim anim;
    anim.AddFrame(1, nullptr, Rect(0, 0, 4, 4));
    for (float t : {0.0f, -1.0f}) {
        QorvTest::CaptureLog log;
        anim.setFrameTime(t);
        EXPECT_TRUE(log.HasError(L"Qorv::aAnim::setFrameTime: t>0 (gfx/a_anim.h, line 36)")) << t;
        EXPECT_EQ(anim.GetFrameTime(), 0.025f);
    }
    anim.setFrameTime(1e-30f);
    anim.Restart();
    // The quotient is about 1e60 ticks, too large for a float and far too many to step through one
    // at a time.
    anim.Update(1e30f); // must come back
    EXPECT_FALSE(anim.IsFinished());
}

// A frame time that is not a finite number (a broken clock, 0/0) is passed over; the next ones count.
TEST(Anim, NonFiniteTimeStepsAreIgnored)
{
    aAnim anim;
    for (int i = 0; i < 3; ++i)
        anim.AddFrame(1, nullptr, Rect(0, 0, 4, 4));
    anim.setFrameTime(0.1f);
    anim.Restart();
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()}) {
        anim.Update(dt);
        EXPECT_EQ(anim.GetCurrentFrame(), 0) << dt;
    }
    // One tick passes and about 0.05 stays over, which the next 0.05 completes. A NaN added to the
    // stored time would have stayed there and spoiled both steps.
    anim.Update(0.15f);
    EXPECT_EQ(anim.GetCurrentFrame(), 1);
    anim.Update(0.05f);
    EXPECT_EQ(anim.GetCurrentFrame(), 2);
}

} // namespace
