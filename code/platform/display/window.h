#pragma once
// The main window, its message queue and the display modes.
//
// Messages keep the numbers the engine's window procedure expects. The pump (PeekMsg, WaitMsg) turns
// system events into messages: close (a caught SIGTERM or SIGINT too) -> WM_CLOSE, focus -> WM_ACTIVATEAPP
// (w 1/0), minimise / restore / maximise -> WM_SIZE, expose -> WM_PAINT, pointer motion -> WM_MOUSEMOVE then
// WM_SETCURSOR. Keyboard and mouse events feed the polled devices of input.h. Everything here runs on the
// main thread but the signal handler and IsCloseRequested.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Qorv::Platform {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_NCRBUTTONDOWN = 0x00A4;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_NCMOUSELEAVE = 0x02A2;
constexpr uint32_t WM_USER = 0x0400;

// WM_SIZE w values.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;
// WM_SYSCOMMAND w values (never generated here; kept for the procedure's table).
constexpr uintptr_t SC_KEYMENU = 0xF100;
constexpr uintptr_t SC_MONITORPOWER = 0xF170;
// Non-client hit codes.
constexpr uintptr_t HTMINBUTTON = 8;
constexpr uintptr_t HTMAXBUTTON = 9;
constexpr uintptr_t HTCLOSE = 20;

// Pixel formats of display modes and surfaces (the numbers of the original formats).
constexpr uint32_t FORMAT_UNKNOWN = 0;
constexpr uint32_t FORMAT_R8G8B8 = 20;
constexpr uint32_t FORMAT_A8R8G8B8 = 21;
constexpr uint32_t FORMAT_X8R8G8B8 = 22;
constexpr uint32_t FORMAT_R5G6B5 = 23;
constexpr uint32_t FORMAT_X1R5G5B5 = 24;
constexpr uint32_t FORMAT_A1R5G5B5 = 25;
constexpr uint32_t FORMAT_A4R4G4B4 = 26;
constexpr uint32_t FORMAT_D24S8 = 75;

class Window;

struct Msg {
    Window* window = nullptr; // null for thread messages (WM_QUIT)
    uint32_t id = 0;
    uintptr_t w = 0;
    intptr_t l = 0;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Left/top inclusive, right/bottom exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refresh = 0; // Hz, 0 = unknown
    uint32_t format = 0;  // FORMAT_X8R8G8B8 or FORMAT_R5G6B5
    uint32_t index = 0;   // position in EnumDisplayModes
};

using WindowProc = std::function<intptr_t(Window& window, const Msg& msg)>;

// Framed: title bar, system menu and minimise box. Popup: no decoration (full screen).
enum class WindowStyle { Framed, Popup };

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the window, hidden, at the rectangle (window decorations are added by the window manager
    // outside it, so the client area is the rectangle's size). The procedure receives every message
    // dispatched to this window. False with the reason in Platform::LastError() when it cannot be made.
    bool Create(const std::wstring& title, const Rect& rect, WindowStyle style, WindowProc proc);
    // Destroys the window without sending messages.
    void Destroy();
    bool IsCreated() const;

    void Show();     // shown, normal size
    void Minimize(); // iconified; WM_SIZE SIZE_MINIMIZED follows
    void Restore();  // back from minimised; WM_SIZE SIZE_RESTORED follows
    void Raise();    // to the front with the focus (a window manager may refuse)
    // Framed window at the rectangle, leaving full screen (and a maximised state) when it was in it.
    void SetWindowed(const Rect& rect, bool topmost);
    // Desktop full screen: a borderless window over the whole display it is on, in the display's own
    // mode (the display's mode is never changed). The window is placed and sized over the display itself
    // before the system is asked, so it covers the display also where no window manager carries the
    // request out. The client size is then the desktop's size.
    bool SetFullscreen();
    bool IsFullscreen() const;
    void SetTitle(const std::wstring& title);
    std::wstring GetTitle() const;
    // The picture the system shows for the window (title bar, task switcher): A8R8G8B8 pixels, top row
    // first. False, keeping the previous icon, for an empty picture or one without a window.
    bool SetIcon(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
    // Width and height of the icon last set (0 x 0 before any).
    Point IconSize() const;

    // The client area; in full screen the size of the desktop the window covers (the injected desktop
    // in tests), whatever the window manager has made of the window yet.
    Point ClientSize() const;
    Point ClientToScreen(Point p) const;
    // Posts WM_PAINT (once until it is taken).
    void Invalidate();
    // The window has the keyboard focus.
    bool IsForeground() const;

    // The system window (SDL_Window*), for the render device.
    void* NativeHandle() const;

    // Delivers a message to the procedure now; DefaultProc when there is none.
    intptr_t Dispatch(const Msg& msg);


private:
    struct Impl;
    Impl* mImpl;
};

// The window made last (and not yet destroyed), or null.
Window* MainWindow();

// Takes the next message without blocking; false when there is none.
bool PeekMsg(Msg& msg);
// Waits for the next message; false when it is WM_QUIT (msg holds it then).
bool WaitMsg(Msg& msg);
// Sends the message to its window's procedure (nothing for thread messages); returns its result.
intptr_t DispatchMsg(const Msg& msg);
// Queues a message for the window (null: a thread message).
void PostMsg(Window* window, uint32_t id, uintptr_t w = 0, intptr_t l = 0);
// Calls the window's procedure now and returns its result.
intptr_t SendMsg(Window* window, uint32_t id, uintptr_t w = 0, intptr_t l = 0);
// Default handling: WM_CLOSE destroys the window after sending WM_DESTROY; WM_SETCURSOR shows the arrow
// (result 1); everything else results 0.
intptr_t DefaultProc(Window& window, const Msg& msg);
// Queues WM_QUIT with the exit code in w.
void PostQuit(int exitCode);

// Close requests from outside the window. From CatchCloseSignals until the process exits, SIGTERM and
// SIGINT only mark a request (every later one too, so a repeated signal cannot cut the shut-down short,
// not even after the window, the log and SDL are gone); the pump hands a marked request to the main window
// as one WM_CLOSE, and keeps it while there is no main window. Each CatchCloseSignals drops a request not
// handed out (one left by an earlier start in this process). ReleaseCloseSignals, for a host that runs
// programs in its own process (tests), gives both signals their former actions back and drops a request.
void CatchCloseSignals();
void ReleaseCloseSignals();
// A close request is marked and not yet handed out as WM_CLOSE. Any thread.
bool IsCloseRequested();

// Full-screen modes of the first display, each listed in FORMAT_X8R8G8B8 and again as its
// FORMAT_R5G6B5 twin; an empty or invalid system list gives the desktop mode. Index = list position.
std::vector<DisplayMode> EnumDisplayModes();
// The current desktop mode (FORMAT_X8R8G8B8).
bool DesktopMode(DisplayMode& mode);
// The usable desktop area.
Rect WorkArea();
// Refresh rate of the current mode (in full screen, of the display the window is on), 0 when unknown.
uint32_t RefreshRate();
// Window decorations around a client rectangle: none from our side (the window manager adds them
// outside the client area), so this returns the rectangle as given.
Rect AdjustWindowRect(const Rect& client, WindowStyle style);

} // namespace Qorv::Platform
