/*
 * Checks how keyboard, mouse, pointer, typed text and clipboard behave behind a window made for
 * the test. Input arrives by two paths: SDL events are pushed or sent and reach the state once the
 * message loop is drained, while injected keys, buttons and motion show up in the next poll
 * without it. A poll then reports what is held at that moment, plus the motion since the poll
 * before. Focus and injected input live outside the fixture object, so it resets them before and
 * after a test.
 */
#include "platform/display/input.h"
#include "platform/testing/display_hooks.h"
#include "platform/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Qorv::Platform;
namespace Hooks = Qorv::Platform::Test;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Focus has to be set before the two Acquire calls, because Acquire is refused without it. The
    // final drain throws away messages left over from creating the window, so they cannot mix with
    // what a test sends.
    void SetUp() override
    {
        // The last argument, 0, keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(window.Create(L"in", {0, 0, 64, 48}, WindowStyle::Framed, nullptr));
        Hooks::SetFocus(true);
        Hooks::ResetInput();
        ASSERT_EQ(Keyboard::Acquire(), DI_OK);
        ASSERT_EQ(Mouse::Acquire(), DI_OK);
        Drain();
    }
    void TearDown() override
    {
        Hooks::ResetInput();
        Hooks::SetFocus(true);
        Drain();
    }
    // Taking messages off the queue is also what carries pushed SDL events into the polled state,
    // so tests call this between pushing and polling.
    static void Drain()
    {
        Msg m;
        while (PeekMsg(m)) {
        }
    }

    Window window;
};

TEST(KeyCodes, ScancodesMapToDirectInputCodes)
{
    struct Case {
        int scancode;
        uint8_t code;
    };
    // Several right-hand and keypad keys have the code of their plain twin plus 0x80: left Alt is
    // 56 and right Alt 184, Return is 28 and keypad Enter 0x9C, which is 156.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_0, 0x0B},       {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_PRINTSCREEN, 183},
        {SDL_SCANCODE_PAUSE, 197},     {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_DELETE, 0xD3},  {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_LGUI, 0xDB},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << c.scancode;
    // Scancodes on either side of SDL's range give 0; SDL_NUM_SCANCODES is the first value past
    // its end.
    EXPECT_EQ(KeyCodeFromScancode(-1), 0);
    EXPECT_EQ(KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
}

TEST_F(InputTest, SystemKeyEventsReachThePolledState)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RALT;
    // SDL copies the event into its queue, so the same variable can be changed and pushed again
    // for the release.
    SDL_PushEvent(&e);
    Drain();
    uint8_t keys[256];
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[184], 0x80);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Drain();
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[184], 0);
}

TEST_F(InputTest, PressAndReleaseBetweenPollsIsNotSeen)
{
    uint8_t keys[256];
    Hooks::InjectKey(Key::Return, true);
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[Key::Return], 0x80);
    // A poll reads whether a key is down now, not what happened since the last one, so a press
    // already undone leaves no trace.
    Hooks::InjectKey(Key::SysRq, true);
    Hooks::InjectKey(Key::SysRq, false);
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[Key::SysRq], 0);
}

TEST_F(InputTest, PollHookRunsFirstSoWhatItInjectsIsSeenByThatPoll)
{
    int calls = 0;
    // The first poll injects a press, the second a release and then unhooks, so the third leaves
    // calls at 2. The lambda holds calls by reference and must not stay installed after the test
    // ends.
    Hooks::SetBeforePollHook([&] {
        ++calls;
        Hooks::InjectKey(Key::Escape, calls == 1);
        if (calls == 2) Hooks::SetBeforePollHook(nullptr); // a hook may remove itself
    });
    uint8_t keys[256];
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[Key::Escape], 0x80);
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[Key::Escape], 0);
    ASSERT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(calls, 2);
}

TEST_F(InputTest, FocusLossDropsTheDevicesUntilReacquiredWithFocus)
{
    uint8_t keys[256];
    MouseState mouse;
    Hooks::InjectKey(Key::LMenu, true);
    Hooks::InjectButton(0, true);
    Hooks::SetFocus(false);
    EXPECT_EQ(Keyboard::Acquire(), DIERR_OTHERAPPHASPRIO);
    Hooks::SetFocus(true);
    // The first poll after the focus returns fails with everything up.
    EXPECT_EQ(Keyboard::Poll(keys), DIERR_INPUTLOST);
    // Nothing has filled keys before this failed poll, so the poll has to write the array on
    // failure too.
    EXPECT_EQ(keys[Key::LMenu], 0);
    EXPECT_EQ(Mouse::Poll(mouse), DIERR_INPUTLOST);
    EXPECT_EQ(mouse.buttons[0], 0);
    // The loss is reported once; after that the device counts as not acquired until Acquire
    // succeeds.
    EXPECT_EQ(Keyboard::Poll(keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(Keyboard::Acquire(), DI_OK);
    EXPECT_EQ(Mouse::Acquire(), DI_OK);
    EXPECT_EQ(Keyboard::Poll(keys), DI_OK);
    EXPECT_EQ(keys[Key::LMenu], 0); // the key went up with the focus
    EXPECT_STREQ(InputErrorName(DIERR_INPUTLOST), L"DIERR_INPUTLOST");
}

TEST_F(InputTest, MouseMotionAndWheelCountSinceTheLastPoll)
{
    MouseState s;
    Hooks::InjectMotion(3, -2);
    Hooks::InjectMotion(1, 1);
    Hooks::InjectWheel(2);
    Hooks::InjectButton(1, true);
    ASSERT_EQ(Mouse::Poll(s), DI_OK);
    // Motions add up between polls: 3 + 1 = 4 and -2 + 1 = -1. One wheel step counts 120, so two
    // give 240.
    EXPECT_EQ(s.lX, 4);
    EXPECT_EQ(s.lY, -1);
    EXPECT_EQ(s.lZ, 240);
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.buttons[1], 0x80);
    ASSERT_EQ(Mouse::Poll(s), DI_OK);
    // The previous poll used up the motion and the wheel, while a held button goes on being
    // reported.
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lZ, 0);
    EXPECT_EQ(s.buttons[1], 0x80);
}

TEST_F(InputTest, SystemButtonAndWheelEventsReachTheMouse)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_MIDDLE;
    SDL_PushEvent(&e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -1;
    SDL_PushEvent(&w);
    Drain();
    MouseState s;
    ASSERT_EQ(Mouse::Poll(s), DI_OK);
    // SDL numbers the middle button 2 and the right one 3, but in the polled state the middle
    // button is index 2, counted from 0.
    EXPECT_EQ(s.buttons[2], 0x80);
    EXPECT_EQ(s.lZ, -120);
}

// A desktop session's pointer: the window's motion events place it (the system's global position may
// not follow moves it was not told of), a held button keeps it over the window also outside, and once
// it has left, it is not seen inside.
TEST_F(InputTest, PointerFollowsTheWindowsOwnEvents)
{
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH), "1");
    // The position follows events only once they are handled, so the queue is drained before it is
    // read.
    const auto pumped = [this] {
        Drain();
        return CursorPos(window);
    };
    Hooks::SendMotionEvent({20, 10});
    Point p = pumped();
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 10);
    Hooks::SendMotionEvent({30, 40});
    Hooks::SendButtonEvent(0, true);
    p = pumped();
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    MouseState s;
    ASSERT_EQ(Mouse::Poll(s), DI_OK);
    // The two moves add up as if they started at the origin: 20 + 10 across and 10 + 30 down.
    EXPECT_EQ(s.lX, 30);
    EXPECT_EQ(s.lY, 40);
    EXPECT_EQ(s.buttons[0], 0x80);

    Hooks::SendMotionEvent({-5, 60}); // dragged out of the 64 x 48 client area
    p = pumped();
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 60);
    Hooks::SendButtonEvent(0, false);
    Hooks::SendLeaveEvent();
    p = pumped();
    // Only being outside the client area is required here; the exact position after leaving is
    // left open.
    EXPECT_FALSE(p.x >= 0 && p.y >= 0 && p.x < 64 && p.y < 48) << p.x << " " << p.y;
    ASSERT_EQ(Mouse::Poll(s), DI_OK);
    EXPECT_EQ(s.buttons[0], 0);

    Hooks::SendMotionEvent({8, 9}); // back in
    p = pumped();
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 9);
}

TEST_F(InputTest, InjectedCursorIsTheClientPositionEvenOutside)
{
    Hooks::SetCursorPos(Point{-5, 300});
    const Point p = CursorPos(window);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 300);
    EXPECT_FALSE(SwapButtons());
    EXPECT_EQ(DoubleClickTimeMs(), 500u);
}

} // namespace

namespace {

TEST_F(InputTest, LayoutNameFollowsTheLastTypedLetterUnlessForced)
{
    EXPECT_EQ(KeyboardLayoutName(), L"00000409");
    // U+0436 is a Cyrillic letter, which selects the Russian layout 00000419; a Latin letter
    // selects 00000409, US English.
    Hooks::InjectText(L"\x0436");
    EXPECT_EQ(KeyboardLayoutName(), L"00000419");
    Hooks::InjectText(L"1"); // no letter: unchanged
    EXPECT_EQ(KeyboardLayoutName(), L"00000419");
    // The same rule has to hold for text that arrives as an SDL event, which carries UTF-8 rather
    // than wide characters.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "q");
    SDL_PushEvent(&e);
    Drain();
    EXPECT_EQ(KeyboardLayoutName(), L"00000409");
    ForceKeyboardLayoutName(L"00000419");
    EXPECT_EQ(KeyboardLayoutName(), L"00000419");
    ForceKeyboardLayoutName(L"");
}

TEST_F(InputTest, ClipboardKeepsUnicodeText)
{
    // U+0416 lies outside Latin-1, so a round trip through a one-byte Western encoding would lose
    // it.
    ASSERT_TRUE(SetClipboardText(L"Grüße \x0416"));
    EXPECT_EQ(ClipboardText(), L"Grüße \x0416");
}

} // namespace
