/*
 * Exercises a window and its message queue on SDL, offscreen by default, then the message boxes in
 * headless mode. The fixture's procedure records what reaches it and passes it on to the default
 * one, so a test can tell a message that waits in the queue from one that was sent or dispatched.
 * Queue, main window, close request and hooks are shared by the process, so the fixture drains the
 * queue before and after a test and withdraws what was injected. Display facts, focus and
 * full-screen requests are set or recorded through those hooks.
 */
#include "platform/display/message_box.h"
#include "platform/testing/display_hooks.h"
#include "platform/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qorv::Platform;
namespace Hooks = Qorv::Platform::Test;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Msg m;
        while (PeekMsg(m)) {
        }
    }
    void TearDown() override
    {
        // Empty values withdraw the injected facts, so the next test sees the system's own display
        // again.
        Hooks::SetModes(std::nullopt);
        Hooks::SetDesktop(std::nullopt);
        Hooks::SetWorkArea(std::nullopt);
        Hooks::IgnoreFullscreenRequests(false);
        Hooks::SetFocus(true);
        Msg m;
        while (PeekMsg(m)) {
        }
    }

    // Makes the window with a procedure that records every message and then does the default.
    void Make()
    {
        // A failed assertion here leaves only Make, not the test that called it. The rectangle is
        // 110 - 10 = 100 wide and 70 - 20 = 50 high.
        ASSERT_TRUE(window.Create(L"Wnd", {10, 20, 110, 70}, WindowStyle::Framed,
                                  [this](Window& w, const Msg& m) -> intptr_t {
                                      seen.push_back(m.id);
                                      if (m.id == WM_DESTROY) PostQuit(7);
                                      return DefaultProc(w, m);
                                  }));
    }

    Window window;
    // Ids in the order the procedure got them; a message that was only peeked is not among them.
    std::vector<uint32_t> seen;
};

TEST_F(WindowTest, ClientAreaIsTheAskedRectangle)
{
    Make();
    const Point size = window.ClientSize();
    EXPECT_EQ(size.x, 100);
    EXPECT_EQ(size.y, 50);
    EXPECT_EQ(MainWindow(), &window);
    const Rect r = AdjustWindowRect({0, 0, -1, -1}, WindowStyle::Framed);
    EXPECT_EQ(r.Width(), -1); // the window manager adds the frame outside the client area
}

TEST_F(WindowTest, PostedMessagesComeOutInOrderAndSendCallsTheProcedureAtOnce)
{
    Make();
    PostMsg(&window, WM_USER, 1, 2);
    PostMsg(&window, WM_USER + 1, 3, 4);
    // Sending goes past the two waiting messages, so the procedure has seen one message and the
    // queue still holds both.
    EXPECT_EQ(SendMsg(&window, WM_SETCURSOR), 1); // default: arrow shown
    ASSERT_EQ(seen.size(), 1u);
    Msg m;
    ASSERT_TRUE(PeekMsg(m));
    EXPECT_EQ(m.id, WM_USER);
    EXPECT_EQ(m.w, 1u);
    EXPECT_EQ(m.l, 2);
    EXPECT_EQ(m.window, &window);
    DispatchMsg(m);
    ASSERT_TRUE(PeekMsg(m));
    EXPECT_EQ(m.id, WM_USER + 1u);
    EXPECT_FALSE(PeekMsg(m));
}

TEST_F(WindowTest, CloseDestroysTheWindowAndQuitEndsTheWait)
{
    Make();
    // Dispatching WM_CLOSE makes the default procedure destroy the window, which calls the
    // procedure again with WM_DESTROY; that posts the quit, and the next WaitMsg returns false
    // with the code in w.
    PostMsg(&window, WM_CLOSE);
    Msg m;
    ASSERT_TRUE(WaitMsg(m));
    DispatchMsg(m);
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(WaitMsg(m));
    EXPECT_EQ(m.id, WM_QUIT);
    EXPECT_EQ(m.w, 7u);
}

TEST_F(WindowTest, ACaughtTermOrInterruptSignalIsOneCloseOfTheMainWindowKeptUntilThereIsOne)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction former {};
        sigaction(signal, nullptr, &former);
        CatchCloseSignals();
        Msg m;
        std::raise(signal);
        std::raise(signal); // repeated before the pump: still one request
        EXPECT_TRUE(IsCloseRequested()) << signal;
        EXPECT_FALSE(PeekMsg(m)) << signal; // no window yet: the request waits
        // The second pass makes the window again: the close of the first has destroyed it, and its
        // ids must go from the record.
        seen.clear();
        Make();
        // With a window there, the pump turns the mark into WM_CLOSE and clears it, so the second
        // peek finds nothing.
        ASSERT_TRUE(PeekMsg(m)) << signal;
        EXPECT_EQ(m.id, WM_CLOSE);
        EXPECT_EQ(m.window, &window);
        EXPECT_FALSE(IsCloseRequested());
        EXPECT_FALSE(PeekMsg(m)) << signal;
        DispatchMsg(m);
        EXPECT_EQ(seen, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY})) << signal;
        std::raise(signal); // during the shut-down: marked, nothing cut short
        EXPECT_TRUE(IsCloseRequested());
        ReleaseCloseSignals();
        EXPECT_FALSE(IsCloseRequested());
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, former.sa_handler) << signal;
        // Takes the quit posted on WM_DESTROY, so it isn't left in the queue for the second
        // signal.
        ASSERT_FALSE(WaitMsg(m));
        EXPECT_EQ(m.id, WM_QUIT);
    }
}

// SDL's end leaves the close signals caught, whether SDL started before they were caught or after: a
// signal after it is still only a request. Each order in a fresh process (SDL not yet started).
TEST_F(WindowTest, CloseSignalsStayCaughtThroughTheEndOfSDL)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool sdlFirst : {true, false}) {
        // Both signals start at their default action, which ends the process: if SDL_Quit gave
        // that back, the first raise would kill the child and no exit code would come. Code 0
        // means both raises returned and left a request; _Exit skips the clean-up at exit.
        EXPECT_EXIT(
            {
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGINT, SIG_DFL);
                if (sdlFirst) SDL_InitSubSystem(SDL_INIT_EVENTS);
                CatchCloseSignals();
                Make();
                SDL_InitSubSystem(SDL_INIT_AUDIO);
                window.Destroy();
                SDL_Quit();
                std::raise(SIGTERM);
                std::raise(SIGINT);
                std::_Exit(IsCloseRequested() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (sdlFirst ? "SDL started first" : "signals caught first");
    }
}

TEST_F(WindowTest, FocusChangesArriveAsActivateMessages)
{
    Make();
    // A new window counts as focused, so the first loss is a change: 0 for lost, 1 for gained.
    Hooks::SetFocus(false);
    Hooks::SetFocus(false); // no change, no message
    Hooks::SetFocus(true);
    Msg m;
    std::vector<uintptr_t> activations;
    while (PeekMsg(m))
        if (m.id == WM_ACTIVATEAPP) activations.push_back(m.w);
    EXPECT_EQ(activations, (std::vector<uintptr_t>{0, 1}));
}

TEST_F(WindowTest, SystemWindowEventsBecomeTheirMessages)
{
    Make();
    // SDL events name their window by id, so the pushed ones need the id of this window.
    const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(window.NativeHandle()));
    auto push = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_MAXIMIZED);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_WINDOWEVENT_CLOSE);
    struct Seen {
        uint32_t id;
        uintptr_t w;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> got;
    Msg m;
    while (PeekMsg(m))
        if (m.id != WM_PAINT) got.push_back({m.id, m.w});
    // The three size changes share one message and differ only in w.
    const std::vector<Seen> expected = {{WM_ACTIVATEAPP, 0},       {WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED},
                                        {WM_SIZE, SIZE_MAXIMIZED}, {WM_ACTIVATEAPP, 1},       {WM_CLOSE, 0}};
    EXPECT_TRUE(got == expected);
}

TEST_F(WindowTest, InvalidateQueuesOnePaint)
{
    Make();
    window.Invalidate();
    window.Invalidate();
    int paints = 0;
    Msg m;
    while (PeekMsg(m)) paints += m.id == WM_PAINT;
    EXPECT_EQ(paints, 1);
}

TEST_F(WindowTest, SystemModesComeWithTheirSixteenBitTwinsAndPositionsAsIndexes)
{
    const std::vector<DisplayMode> modes = EnumDisplayModes();
    ASSERT_GE(modes.size(), 2u); // an empty system list gives the desktop mode
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].index, i);
        EXPECT_GT(modes[i].width, 0u);
    }
    // Entries go in pairs, 32-bit at the even place and 16-bit after it, both of the same width.
    for (size_t i = 0; i + 1 < modes.size(); i += 2) {
        EXPECT_EQ(modes[i].format, FORMAT_X8R8G8B8);
        EXPECT_EQ(modes[i + 1].format, FORMAT_R5G6B5);
        EXPECT_EQ(modes[i].width, modes[i + 1].width);
    }
    DisplayMode desktop;
    ASSERT_TRUE(DesktopMode(desktop));
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(WorkArea().Width(), 0);
}

TEST_F(WindowTest, InjectedDisplayFactsReplaceTheSystemOnes)
{
    const std::vector<DisplayMode> modes = {{1920, 1080, 60, FORMAT_X8R8G8B8, 0}, {1024, 768, 75, FORMAT_R5G6B5, 1}};
    Hooks::SetModes(modes);
    Hooks::SetDesktop(DisplayMode{1920, 1080, 60, FORMAT_X8R8G8B8, 0});
    Hooks::SetWorkArea(Rect{0, 0, 1920, 1040});
    const auto got = EnumDisplayModes();
    // An injected list is taken as it is: no twins are added, so two entries stay two.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].height, 768u);
    DisplayMode desktop;
    ASSERT_TRUE(DesktopMode(desktop));
    EXPECT_EQ(desktop.width, 1920u);
    EXPECT_EQ(RefreshRate(), 60u);
    EXPECT_EQ(WorkArea().bottom, 1040);
}

TEST_F(WindowTest, FullScreenTakesTheDesktopWithoutAModeChangeAndComesBack)
{
    Make();
    // The system's mode before the switch; the same size during full screen shows that no mode was
    // changed.
    SDL_DisplayMode before{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &before), 0);
    // Requests pile up in the process, so earlier ones must go before the list is compared.
    Hooks::ClearFullscreenRequests();
    EXPECT_TRUE(window.SetFullscreen());
    EXPECT_TRUE(window.IsFullscreen());
    DisplayMode desktop;
    ASSERT_TRUE(DesktopMode(desktop));
    EXPECT_EQ(window.ClientSize().x, int32_t(desktop.width));
    EXPECT_EQ(window.ClientSize().y, int32_t(desktop.height));
    // An injected desktop larger than the system's is the full-screen size.
    Hooks::SetDesktop(DisplayMode{1920, 1080, 75, FORMAT_X8R8G8B8, 0});
    // The size is worked out when asked: the new desktop counts without another SetFullscreen.
    EXPECT_EQ(window.ClientSize().x, 1920);
    EXPECT_EQ(window.ClientSize().y, 1080);
    EXPECT_EQ(RefreshRate(), 75u);
    SDL_DisplayMode during{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &during), 0);
    EXPECT_EQ(during.w, before.w);
    EXPECT_EQ(during.h, before.h);

    window.SetWindowed({5, 5, 85, 65}, false);
    EXPECT_FALSE(window.IsFullscreen());
    // 85 - 5 = 80 and 65 - 5 = 60; the size from before full screen, 100 x 50, doesn't return.
    EXPECT_EQ(window.ClientSize().x, 80);
    EXPECT_EQ(window.ClientSize().y, 60);
    // One request each way: the injected change of desktop in between made none.
    EXPECT_EQ(Hooks::FullscreenRequests(),
              (std::vector<Hooks::FullscreenRequest>{Hooks::FullscreenRequest::Desktop, Hooks::FullscreenRequest::Off}));
}

// Whether the system carries the full-screen request out or takes it and does nothing (X without a
// window manager), the window itself covers the display, so the drawing and the pointer's client points
// agree with ClientSize; windowed again it is the asked rectangle.
TEST_F(WindowTest, FullScreenWindowCoversTheDisplayAlsoWhenTheSystemIgnoresTheRequest)
{
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "request ignored" : "request taken");
        Make();
        window.Show();
        Hooks::IgnoreFullscreenRequests(ignored);
        SDL_Rect bounds{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        // The handle belongs to this pass's window, since each pass destroys its own at the end.
        auto* sdl = static_cast<SDL_Window*>(window.NativeHandle());
        Hooks::ClearFullscreenRequests();
        EXPECT_TRUE(window.SetFullscreen());
        EXPECT_EQ(Hooks::FullscreenRequests(), (std::vector<Hooks::FullscreenRequest>{Hooks::FullscreenRequest::Desktop}));
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        SDL_GetWindowSize(sdl, &w, &h);
        EXPECT_EQ(x, bounds.x);
        EXPECT_EQ(y, bounds.y);
        EXPECT_EQ(w, bounds.w);
        EXPECT_EQ(h, bounds.h);
        EXPECT_EQ(window.ClientSize().x, w);
        EXPECT_EQ(window.ClientSize().y, h);

        window.SetWindowed({5, 5, 85, 65}, false);
        // The ignoring hook is still on in the second pass, so position and size must come back
        // without the system's help too.
        SDL_GetWindowPosition(sdl, &x, &y);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 5);
        EXPECT_EQ(window.ClientSize().x, 80);
        EXPECT_EQ(window.ClientSize().y, 60);
        window.Destroy();
    }
}

TEST_F(WindowTest, ScreenStaysOnOnlyWhileFocusedInFullScreen)
{
    Make();
    Msg m;
    auto pump = [&] {
        while (PeekMsg(m)) {
        }
        return SDL_IsScreenSaverEnabled() == SDL_TRUE;
    };
    EXPECT_TRUE(pump()); // a focused window may blank
    window.SetFullscreen();
    EXPECT_FALSE(pump());
    // Losing the focus frees the screen though the window stays full screen; regaining it holds
    // the screen again without another SetFullscreen.
    Hooks::SetFocus(false);
    EXPECT_TRUE(pump());
    Hooks::SetFocus(true);
    EXPECT_FALSE(pump());
    window.SetWindowed({5, 5, 85, 65}, false);
    EXPECT_TRUE(pump());
}

TEST(MessageBox, HeadlessBoxesAreRecordedNotShown)
{
    SetHeadless(true);
    ClearRecordedBoxes();
    ShowMessageBox(nullptr, L"Critical error!", L"Error!", BoxIcon::Error);
    ShowMessageBox(nullptr, L"Careful", L"Warning!", BoxIcon::Warning);
    const auto boxes = RecordedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Critical error!");
    EXPECT_EQ(boxes[0].caption, L"Error!");
    EXPECT_EQ(boxes[1].icon, BoxIcon::Warning);
    ClearRecordedBoxes();
    EXPECT_TRUE(RecordedBoxes().empty());
}

} // namespace

TEST_F(WindowTest, AWindowDeletedByItsDestroyMessageIsNotTouchedAfterIt)
{
    // A program's shut-down runs on WM_DESTROY and deletes the graphics server that owns the window.
    auto owned = std::make_unique<Window>();
    // Starts true, so the false checked below can only come from the procedure.
    bool created = true;
    ASSERT_TRUE(owned->Create(L"Owned", {0, 0, 50, 50}, WindowStyle::Framed, [&](Window& w, const Msg& m) -> intptr_t {
        if (m.id == WM_DESTROY) {
            // Read before the reset, because w is the object being deleted.
            created = w.IsCreated();
            owned.reset();
            // Neither w nor the default procedure may be used from here on: the window is gone
            // while its own close is still on the stack.
            return 0;
        }
        return DefaultProc(w, m);
    }));
    SendMsg(owned.get(), WM_CLOSE);
    EXPECT_EQ(owned, nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(MainWindow(), nullptr);
}
