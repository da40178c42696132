// The pointer slow-down on the headless engine: motion injected as the system reports it, the pointer
// read back where the slow-down put it.
#include "game/SpyGame/Shell/Mouse.h"

#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace Inject = Qorv::Platform::Test;

class MouseSlowdown : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        Inject::SetCursorPos(Qorv::Platform::Point{100, 100});
        mouse = std::make_unique<cMouse>();
    }
    void TearDown() override
    {
        mouse.reset();
        HeadlessEngine::TearDown();
    }
    // The pointer in client pixels, and the relative motion the next mouse poll reports.
    Qorv::Platform::Point Pointer()
    {
        int32_t x = 0;
        int32_t y = 0;
        Qorv::aInputServer::GetClientPointer(x, y);
        return {x, y};
    }

    std::unique_ptr<cMouse> mouse;
};

TEST_F(MouseSlowdown, ThePointerFollowsTheMotionScaledByTheFactor)
{
    struct Case {
        float factor;
        int x, y; // after two movements of (+40, +20)
    };
    for (const Case c : {Case{1.0f, 180, 140}, Case{0.5f, 140, 120}, Case{0.25f, 120, 110}, Case{0.1f, 108, 104}}) {
        SCOPED_TRACE(c.factor);
        Inject::SetCursorPos(Qorv::Platform::Point{100, 100});
        mouse->SetSpeedFactor(c.factor);
        mouse->SetEnabled(true);
        input->Update(); // forgets earlier motion
        Inject::InjectMotion(40, 20);
        Inject::InjectMotion(40, 20);
        EXPECT_EQ(Pointer().x, c.x);
        EXPECT_EQ(Pointer().y, c.y);
        input->Update();
        EXPECT_EQ(input->GetMouseMoveX(), c.x - 100); // the relative motion is the scaled one
        EXPECT_EQ(input->GetMouseMoveY(), c.y - 100);
        mouse->SetEnabled(false);
    }
}

// A factor with no finite result leaves the pointer where the motion took it; a huge finite one throws
// it to the edge of what a pointer position holds, never into undefined behaviour.
TEST_F(MouseSlowdown, AFactorBeyondReasonKeepsThePointerDefined)
{
    struct Case {
        float factor;
        bool unscaled; // the pointer at (180, 140) after two movements of (+40, +20)
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), true},
                          {std::numeric_limits<float>::infinity(), true},
                          {1e10f, false},
                          {-1e10f, false},
                          {3e38f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Inject::SetCursorPos(Qorv::Platform::Point{100, 100});
        mouse->SetSpeedFactor(c.factor);
        mouse->SetEnabled(true);
        input->Update();
        Inject::InjectMotion(40, 20);
        Inject::InjectMotion(40, 20);
        if (c.unscaled) {
            EXPECT_EQ(Pointer().x, 180);
            EXPECT_EQ(Pointer().y, 140);
        }
        input->Update();
        mouse->SetEnabled(false);
    }
}

TEST_F(MouseSlowdown, OutsideTheWindowAndInTheBackgroundThePointerMovesAtFullSpeed)
{
    mouse->SetSpeedFactor(0.5f);
    mouse->SetEnabled(true);
    mouse->SetEnabled(true); // one hook however often enabled
    EXPECT_TRUE(mouse->IsHookInstalled());

    Inject::SetCursorPos(Qorv::Platform::Point{-50, 100}); // left of the client area
    mouse->Deactivate();
    mouse->Activate(); // takes the pointer's place again
    Inject::InjectMotion(20, 0);
    EXPECT_EQ(Pointer().x, -30);

    mouse->Deactivate(); // another program has the foreground: the system's motion is left alone
    EXPECT_FALSE(mouse->IsHookInstalled());
    input->Update();
    Inject::InjectMotion(20, 0);
    input->Update();
    EXPECT_EQ(input->GetMouseMoveX(), 20);

    Inject::SetCursorPos(Qorv::Platform::Point{100, 100});
    mouse->Activate();
    Inject::InjectMotion(20, 0);
    EXPECT_EQ(Pointer().x, 110);

    mouse->SetEnabled(false);
    mouse->Activate(); // disabled: no hook comes back
    EXPECT_FALSE(mouse->IsHookInstalled());
}

TEST_F(MouseSlowdown, InLetterboxedFullScreenTheScreenPointerMovesTheScaledFraction)
{
    mouse.reset();
    input.reset();
    graph.reset();
    // A 1920 x 1080 desktop shows the 1024 x 768 screen at 1.40625 times its size, 240 pixels in.
    UseDisplay({{1920, 1080}});
    MakeServers(1024, 768, true);
    ASSERT_TRUE(graph->IsFullscreen() && graph->IsLetterboxed());
    mouse = std::make_unique<cMouse>();
    Inject::SetCursorPos(Qorv::Platform::Point{381, 141}); // the screen point (100, 100)
    input->Update();
    ASSERT_EQ(input->GetMousePoint().x, 100);
    ASSERT_EQ(input->GetMousePoint().y, 100);
    mouse->SetSpeedFactor(0.5f);
    mouse->SetEnabled(true);
    // The mouse moves by 200 screen pixels (281 on the desktop); the pointer goes half of that.
    Inject::InjectMotion(281, 0);
    input->Update();
    EXPECT_EQ(input->GetMousePoint().x, 200);
    EXPECT_EQ(input->GetMousePoint().y, 100);
    mouse->SetEnabled(false);
}

} // namespace
