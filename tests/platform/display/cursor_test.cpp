/*
 * Checks the life of cursors, from the shared system ones to those made from pictures, and the
 * choice of animation frame by time. One cursor is applied at a time for the whole program, so the
 * test that applies cursors goes through hiding, showing, destroying and the default window
 * procedure in a fixed order. The frame choice is tested apart from any window, by passing the
 * elapsed milliseconds directly.
 */
#include "platform/display/cursor.h"
#include "platform/display/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qorv::Platform;

namespace {

// Makes valid 2 × 2 opaque frames whose lowest colour byte is the frame's index, so the frames
// differ from one another.
CursorImage Frames(size_t count)
{
    CursorImage image;
    for (size_t i = 0; i < count; ++i) image.frames.push_back({2, 2, std::vector<uint32_t>(4, 0xFF000000u + static_cast<uint32_t>(i))});
    return image;
}

TEST(Cursor, SystemCursorsExistForTheSixteenNamesOnly)
{
    const int known[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON, IDC_SIZENWSE,
                         IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP};
    for (int idc : known) {
        const Cursor* c = SystemCursor(idc);
        ASSERT_NE(c, nullptr) << idc;
        EXPECT_EQ(c->SystemId(), idc);
        EXPECT_EQ(SystemCursor(idc), c); // one per name
    }
    // 32647 lies in the gap between IDC_SIZEALL (32646) and IDC_NO (32648), so a plain range check
    // would wrongly accept it.
    EXPECT_EQ(SystemCursor(32647), nullptr);
    EXPECT_EQ(SystemCursor(0), nullptr);
}

TEST(Cursor, PicturesWithoutUsableFramesMakeNoCursor)
{
    EXPECT_EQ(Cursor::FromImage({}), nullptr);
    CursorImage shortFrame;
    // A 4 × 4 frame needs 16 pixels and this one has 3; accepting it would mean reading past its
    // data.
    shortFrame.frames.push_back({4, 4, std::vector<uint32_t>(3)});
    EXPECT_EQ(Cursor::FromImage(shortFrame), nullptr);
    EXPECT_NE(Cursor::FromImage(Frames(1)), nullptr);
}

TEST(Cursor, NullHidesAndADestroyedAppliedCursorFallsBackToTheArrow)
{
    // Must come before the window is created, as SDL reads the variable when its video starts. The
    // final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    ASSERT_TRUE(window.Create(L"c", {0, 0, 32, 32}, WindowStyle::Framed, nullptr));
    ApplyCursor(nullptr);
    EXPECT_FALSE(IsCursorShown());
    auto own = Cursor::FromImage(Frames(2));
    ApplyCursor(own.get());
    EXPECT_TRUE(IsCursorShown());
    EXPECT_EQ(AppliedCursor(), own.get());
    StepCursorAnimation();
    // Destroyed while still applied: the applied cursor must move to the arrow instead of pointing
    // at freed memory.
    own.reset();
    EXPECT_EQ(AppliedCursor(), SystemCursor(IDC_ARROW));
    // The default window procedure shows the arrow.
    ApplyCursor(nullptr);
    EXPECT_EQ(SendMsg(&window, WM_SETCURSOR), 1);
    EXPECT_EQ(AppliedCursor(), SystemCursor(IDC_ARROW));
    EXPECT_TRUE(IsCursorShown());
}

TEST(Cursor, AnimationStepsFollowRatesAndSequence)
{
    CursorImage image = Frames(3);
    image.rates = {6, 12, 6}; // 100 ms, 200 ms, 100 ms
    struct Case {
        uint32_t ms;
        size_t frame;
    };
    // The times sit on both sides of each change: frame 1 lasts from 100 to 299 ms, and at 400 ms,
    // the sum of the rates, the animation starts again.
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{299, 1}, Case{300, 2}, Case{400, 0}})
        EXPECT_EQ(CursorFrameAt(image, c.ms), c.frame) << c.ms;
    // Rates belong to steps, not to frames: 150 ms falls in step 1, which here shows frame 0.
    image.sequence = {2, 0, 2};
    EXPECT_EQ(CursorFrameAt(image, 0), 2u);
    EXPECT_EQ(CursorFrameAt(image, 150), 0u);
    image.sequence = {7};
    EXPECT_EQ(CursorFrameAt(image, 0), 0u); // out-of-range frame numbers show the first frame
}

} // namespace
