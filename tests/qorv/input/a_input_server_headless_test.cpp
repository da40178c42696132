/*
 * Drives the input server with injected keys, buttons, wheel and pointer positions on the headless
 * engine and checks the state it reports after each poll. Injected input only becomes visible
 * through Update, while focus changes and window events must first be dispatched by Pump. Each
 * test sets the display before it makes the servers, because the expected mouse positions follow
 * from the window or screen that results. The last test covers who owns the server and what it
 * does without an application.
 */
#include "support/engine/headless_engine.h"
#include "qorv/input/a_input_server.h"
#include "support/capture_log.h"

#include "platform/display/input.h"

#include <gtest/gtest.h>

using Qorv::aInputServer;
namespace Inject = Qorv::Platform::Test;

namespace {

class InputDevices : public QorvTest::HeadlessEngine {
protected:
    // Takes the window's pending messages (focus changes) as the frame loop would.
    void Pump()
    {
        Qorv::Platform::Msg msg;
        // Runs until the queue is empty. A quit message is taken off the queue but not dispatched.
        while (Qorv::Platform::PeekMsg(msg))
            if (msg.id != Qorv::Platform::WM_QUIT) Qorv::Platform::DispatchMsg(msg);
    }

    // Polls once per entry of presses and returns the state seen after each poll: 1 presses the
    // key first, 0 releases it, and a negative entry only polls. A change therefore shows in the
    // same entry that injects it.
    std::vector<int32_t> KeyStates(uint8_t code, std::initializer_list<int> presses)
    {
        std::vector<int32_t> seen;
        for (int p : presses) {
            if (p >= 0) Inject::InjectKey(code, p == 1);
            input->Update();
            seen.push_back(input->GetKeyState(code));
        }
        return seen;
    }
};

} // namespace

// The expected numbers are pressed 2, held 3, released 1 and up 0. Pressed and released each last
// a single poll: the second poll with Space down already gives 3, and the one after the release
// gives 0.
TEST_F(InputDevices, KeysGoThroughTheTransitionsOncePerPoll)
{
    UseDisplay({{1024, 768}});
    MakeServers();
    // -1: nothing injected before the poll.
    EXPECT_EQ(KeyStates(Qorv::Platform::Key::Space, {1, -1, -1, 0, -1}), (std::vector<int32_t>{2, 3, 3, 1, 0}));
    EXPECT_TRUE(input->IsKeyDown(Qorv::Platform::Key::Space) == false);

    // Pressed and released between two polls: never seen.
    Inject::InjectKey(Qorv::Platform::Key::Escape, true);
    Inject::InjectKey(Qorv::Platform::Key::Escape, false);
    input->Update();
    EXPECT_EQ(input->GetKeyState(Qorv::Platform::Key::Escape), aInputServer::STATE_UP);
    EXPECT_FALSE(input->IsAnyKeyPressed());

    Inject::InjectKey(Qorv::Platform::Key::Up, true);
    input->Update();
    EXPECT_TRUE(input->IsAnyKeyPressed());
    EXPECT_TRUE(input->IsKeyDown(Qorv::Platform::Key::Up));
}

TEST_F(InputDevices, FocusLossKeepsStatesAndTheFirstPollAfterwardsReadsAllUp)
{
    UseDisplay({{1024, 768}});
    MakeServers();
    Inject::SetCursorPos(Qorv::Platform::Point{10, 10});
    Inject::InjectKey(Qorv::Platform::Key::LShift, true);
    Inject::InjectButton(0, true);
    // Two polls are needed: the first gives pressed, the second held.
    input->Update();
    input->Update();
    EXPECT_EQ(input->GetKeyState(Qorv::Platform::Key::LShift), aInputServer::STATE_HELD);
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_HELD);

    Inject::SetFocus(false);
    Pump();
    ASSERT_FALSE(app->IsActive());
    // While the application is inactive a poll changes nothing, so both stay held instead of
    // turning into released.
    input->Update();
    EXPECT_EQ(input->GetKeyState(Qorv::Platform::Key::LShift), aInputServer::STATE_HELD);
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_HELD);

    Inject::SetFocus(true);
    Pump();
    ASSERT_TRUE(app->IsActive());
    QorvTest::CaptureLog log;
    // Neither the key nor the button was let go by injection. This first poll after the focus
    // returns reads them as up, which turns held into released.
    input->Update();
    EXPECT_EQ(input->GetKeyState(Qorv::Platform::Key::LShift), aInputServer::STATE_RELEASED);
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_RELEASED);
    EXPECT_TRUE(log.HasMessage(L"aInputServer. Keyboard GetDeviceState failed DIERR_INPUTLOST"));
}

TEST_F(InputDevices, MouseFollowsTheScaledWindowWheelAndButtons)
{
    // A work area of 511 x 383 scales the 1024 x 768 window down to 512 x 384 (on a portrait desktop,
    // which never switches to full screen instead).
    UseDisplay({{1024, 1280}});
    Inject::SetWorkArea(Qorv::Platform::Rect{0, 0, 511, 383});
    MakeServers();
    ASSERT_EQ(graph->GetWindowWidth(), 512);
    // The window is half the logical size, so client (100, 51) becomes (200, 102). The motion
    // below is not scaled, and each wheel notch counts 120, so 2 notches give 240.
    Inject::SetCursorPos(Qorv::Platform::Point{100, 51});
    Inject::InjectWheel(2);
    Inject::InjectMotion(3, -4);
    input->Update();
    int32_t x = 0, y = 0;
    input->GetMousePos(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 102);
    EXPECT_EQ(input->GetMouseWheel(), 240);
    EXPECT_EQ(input->GetMouseMoveX(), 3);
    EXPECT_EQ(input->GetMouseMoveY(), -4);

    Inject::InjectButton(1, true);
    input->Update();
    EXPECT_EQ(input->GetMouseButtonState(1), aInputServer::STATE_PRESSED);
    EXPECT_TRUE(input->IsAnyMouseButtonPressed());
    EXPECT_TRUE(input->IsMouseButtonPressed(1));
    // Wheel movement belongs to one poll: with no new notch the next poll reports 0.
    EXPECT_EQ(input->GetMouseWheel(), 0);
}

TEST_F(InputDevices, PressInALetterboxBarIsOutsideTheScreen)
{
    // 1920 x 1200 desktop, automatic 1280 x 768 screen: scale 1.5, bars of 24 pixels above and below.
    UseDisplay({{1920, 1200}});
    MakeServers(0, 768, true);
    ASSERT_TRUE(graph->IsFullscreen() && graph->IsWide());
    ASSERT_FLOAT_EQ(graph->GetLetterboxOffsetY(), 24.0f);

    // In the bottom bar: below the logical screen, though inside the display mode.
    Inject::SetCursorPos(Qorv::Platform::Point{300, 1190});
    input->Update();
    // (1190 - 24) / 1.5 is 777.3, cut to 777, which lies past the last logical row, 767.
    EXPECT_EQ(input->GetMousePoint().y, 777);
    Inject::InjectButton(0, true);
    input->Update();
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_UP);
    // Let go before the pointer moves onto the screen, so that the later press is a new one. The
    // ignored press leaves no released state behind either.
    Inject::InjectButton(0, false);
    input->Update();
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_UP);

    Inject::SetCursorPos(Qorv::Platform::Point{300, 174});
    input->Update();
    // 300 / 1.5 = 200 across, and (174 - 24) / 1.5 = 100 down.
    EXPECT_EQ(input->GetMousePoint().x, 200);
    EXPECT_EQ(input->GetMousePoint().y, 100);
    Inject::InjectButton(0, true);
    input->Update();
    EXPECT_EQ(input->GetButtonState(0), aInputServer::STATE_PRESSED);
}

TEST_F(InputDevices, WindowEventsPlaceTheMouseOnTheLetterboxedScreen)
{
    // As above, but the pointer moved and pressed by the window's events, as at a desktop.
    UseDisplay({{1920, 1200}});
    MakeServers(0, 768, true);
    ASSERT_TRUE(graph->IsFullscreen() && graph->IsWide());
    struct Case {
        Qorv::Platform::Point client;
        int32_t x, y;
        int32_t pressState; // the button's state at the press
    };
    const Case cases[] = {
        {{300, 174}, 200, 100, aInputServer::STATE_PRESSED},
        {{300, 1190}, 200, 777, aInputServer::STATE_UP}, // in the bottom bar
        {{1919, 24}, 1279, 0, aInputServer::STATE_PRESSED},
        {{0, 0}, 0, -15, aInputServer::STATE_UP}, // in the top bar
    };
    for (const Case& c : cases) {
        Inject::SendMotionEvent(c.client);
        // The motion event reaches the server only when dispatched, so each event is pumped before
        // the poll that checks it.
        Pump();
        input->Update();
        EXPECT_EQ(input->GetMousePoint().x, c.x) << c.client.x << " " << c.client.y;
        EXPECT_EQ(input->GetMousePoint().y, c.y) << c.client.x << " " << c.client.y;
        Inject::SendButtonEvent(0, true);
        Pump();
        input->Update();
        EXPECT_EQ(input->GetButtonState(0), c.pressState) << c.client.x << " " << c.client.y;
        Inject::SendButtonEvent(0, false);
        Pump();
        input->Update();
        // The first poll after an accepted press and its release gives released, the second up, so
        // the next case starts from up.
        input->Update();
    }
}

TEST_F(InputDevices, ServerRegistersWithTheApplicationAndLeavesOnDelete)
{
    UseDisplay({{1024, 768}});
    MakeServers();
    EXPECT_EQ(app->GetInputServer(), input.get());
    (void)input.release(); // deleted by the application
    // The fixture's pointer had to give up the server first, or it would be deleted twice.
    app->DeleteInputServer();
    EXPECT_EQ(app->GetInputServer(), nullptr);

    app.reset();
    QorvTest::CaptureLog log;
    // Construction without an application logs an error and still completes, so the test can go on
    // to read the log.
    aInputServer orphan;
    EXPECT_TRUE(log.HasError(L"aInputServer. aApplication object not created!"));
}
