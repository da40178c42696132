#include "platform/display/window.h"

#include "platform/display/cursor.h"
#include "platform/display/detail/display_state.h"
#include "platform/display/input.h"
#include "platform/display/render_device.h"
#include "platform/system/instance_lock.h"
#include "platform/system/last_error.h"
#include "platform/system/text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <deque>
#include <iterator>

namespace Qorv::Platform {

namespace Detail {

InputState& Input()
{
    static InputState state;
    return state;
}

DisplayOverrides& Overrides()
{
    static DisplayOverrides overrides;
    return overrides;
}

std::vector<FullscreenRequest>& FullscreenRequests()
{
    static std::vector<FullscreenRequest> requests;
    return requests;
}

bool EnsureVideo()
{
    static int state = 0; // 0 not tried, 1 up, -1 failed
    if (state != 0) return state > 0;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The screen may blank as the system likes; the pump keeps it on only while needed.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A press that gives the window the focus is a press: a window manager that focuses on a press and
    // replays it would otherwise lose the first click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetLastError(std::string("video start failed: ") + SDL_GetError());
        state = -1;
        return false;
    }
    // Held for the life of the process: unloading the GL driver with the last window would lose the
    // driver's symbols (and leak reports would name no module).
    if (SDL_GL_LoadLibrary(nullptr) != 0) SetLastError(std::string("GL library not loaded: ") + SDL_GetError());
    state = 1;
    return true;
}

void NoteTypedText(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c >= 0x400 && c <= 0x4FF) {
            Input().cyrillicTyped = true;
            return;
        }
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
            Input().cyrillicTyped = false;
            return;
        }
    }
}

void ApplyFocus(bool focused)
{
    InputState& in = Input();
    if (in.focused == focused) return;
    in.focused = focused;
    if (!focused) {
        // The devices are lost with the focus and read all up afterwards.
        if (in.keyboardAcquired) in.keyboardLost = true;
        if (in.mouseAcquired) in.mouseLost = true;
        in.keyboardAcquired = false;
        in.mouseAcquired = false;
        std::fill(std::begin(in.keys), std::end(in.keys), uint8_t{0});
        std::fill(std::begin(in.buttons), std::end(in.buttons), false);
        in.dx = in.dy = in.dz = 0;
    }
}

} // namespace Detail

namespace {

std::deque<Msg> gQueue;
Window* gMainWindow = nullptr;
intptr_t PackPoint(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// Every full-screen change goes through here, so that tests see what the system was asked.
int SetSystemFullscreen(SDL_Window* sdl, Uint32 flags)
{
    using Detail::FullscreenRequest;
    Detail::FullscreenRequests().push_back(flags == 0 ? FullscreenRequest::Off
                                           : (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP
                                               ? FullscreenRequest::Desktop
                                               : FullscreenRequest::ModeChange);
    if (Detail::Overrides().fullscreenIgnored) return 0;
    return SDL_SetWindowFullscreen(sdl, flags);
}

// The desktop mode of the display the window is on (the injected desktop in tests); false when unknown.
bool WindowDesktop(SDL_Window* sdl, DisplayMode& mode)
{
    if (const auto& o = Detail::Overrides().desktop) {
        mode = *o;
        return true;
    }
    SDL_DisplayMode m{};
    const int display = sdl ? std::max(0, SDL_GetWindowDisplayIndex(sdl)) : 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(display, &m) != 0 || m.w <= 0 || m.h <= 0)
        return DesktopMode(mode);
    mode = {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), static_cast<uint32_t>(std::max(0, m.refresh_rate)),
            FORMAT_X8R8G8B8, 0};
    return true;
}

bool HasQueued(Window* window, uint32_t id)
{
    return std::any_of(gQueue.begin(), gQueue.end(),
                       [&](const Msg& m) { return m.window == window && m.id == id; });
}

} // namespace

struct Window::Impl {
    SDL_Window* sdl = nullptr;
    WindowProc proc;
    WindowStyle style = WindowStyle::Framed;
    bool created = false;
    bool fullscreen = false;
    Point iconSize;
};

Window::Window() : mImpl(new Impl) {}

Window::~Window()
{
    Destroy();
    if (mImpl->sdl) {
        if (RenderDevice* device = RenderDevice::Current(); device && device->IsCreated())
            SetLastError("window destroyed before its render device");
        SDL_DestroyWindow(mImpl->sdl);
    }
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(), [this](const Msg& m) { return m.window == this; }),
                 gQueue.end());
    delete mImpl;
}

bool Window::Create(const std::wstring& title, const Rect& rect, WindowStyle style, WindowProc proc)
{
    if (mImpl->created) Destroy();
    if (!Detail::EnsureVideo()) return false; // the reason is the last error
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style == WindowStyle::Popup) flags |= SDL_WINDOW_BORDERLESS;
    int w = std::max(1, rect.Width());
    int h = std::max(1, rect.Height());
    if (!mImpl->sdl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The render device draws straight into the window when it can: it needs the stencil there, and
        // destination alpha, asked for off screen only (an on-screen alpha could show through).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        const char* driver = SDL_GetCurrentVideoDriver();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, driver && std::strcmp(driver, "offscreen") == 0 ? 8 : 0);
        mImpl->sdl = SDL_CreateWindow(ToUtf8(title).c_str(), rect.left, rect.top, w, h, flags);
        if (!mImpl->sdl) {
            SetLastError(std::string("window not made: ") + SDL_GetError());
            return false;
        }
    } else {
        // A window destroyed by WM_CLOSE keeps its system window until the object goes; reuse it.
        SDL_SetWindowTitle(mImpl->sdl, ToUtf8(title).c_str());
        SDL_SetWindowBordered(mImpl->sdl, style == WindowStyle::Popup ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(mImpl->sdl, w, h);
        SDL_SetWindowPosition(mImpl->sdl, rect.left, rect.top);
    }
    mImpl->proc = std::move(proc);
    mImpl->style = style;
    mImpl->created = true;
    mImpl->fullscreen = false;
    gMainWindow = this;
    return true;
}

void Window::Destroy()
{
    if (!mImpl->created) return;
    mImpl->created = false;
    // The system window stays (hidden) until the object goes: the render device may still use it.
    if (mImpl->sdl) {
        if (mImpl->fullscreen) SetSystemFullscreen(mImpl->sdl, 0);
        SDL_HideWindow(mImpl->sdl);
    }
    mImpl->fullscreen = false;
    if (gMainWindow == this) gMainWindow = nullptr;
}

bool Window::IsCreated() const { return mImpl->created; }

void Window::Show()
{
    if (!mImpl->sdl) return;
    SDL_ShowWindow(mImpl->sdl);
    if (SDL_GetWindowFlags(mImpl->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(mImpl->sdl);
}

bool Window::SetIcon(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    if (!mImpl->sdl || width == 0 || height == 0 || argb.size() < std::size_t(width) * height) return false;
    // SDL copies the pixels, so the surface may wrap the caller's vector.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), int(width),
                                                              int(height), 32, int(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        SetLastError(std::string("icon surface: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(mImpl->sdl, surface);
    SDL_FreeSurface(surface);
    mImpl->iconSize = {int32_t(width), int32_t(height)};
    return true;
}

Point Window::IconSize() const { return mImpl->iconSize; }

std::wstring Window::GetTitle() const
{
    return mImpl->sdl ? FromUtf8(SDL_GetWindowTitle(mImpl->sdl)) : std::wstring();
}

void Window::Minimize()
{
    if (mImpl->sdl) SDL_MinimizeWindow(mImpl->sdl);
}

void Window::Restore()
{
    if (mImpl->sdl) SDL_RestoreWindow(mImpl->sdl);
}

void Window::Raise()
{
    if (mImpl->sdl) SDL_RaiseWindow(mImpl->sdl);
}

void Window::SetWindowed(const Rect& rect, bool topmost)
{
    if (!mImpl->sdl) return;
    if (mImpl->fullscreen) SetSystemFullscreen(mImpl->sdl, 0);
    mImpl->fullscreen = false;
    mImpl->style = WindowStyle::Framed;
    // A window maximised by the window manager (which takes it to full screen) comes back at its size.
    if (SDL_GetWindowFlags(mImpl->sdl) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(mImpl->sdl);
    SDL_SetWindowBordered(mImpl->sdl, SDL_TRUE);
    SDL_SetWindowAlwaysOnTop(mImpl->sdl, topmost ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(mImpl->sdl, std::max(1, rect.Width()), std::max(1, rect.Height()));
    SDL_SetWindowPosition(mImpl->sdl, rect.left, rect.top);
}

bool Window::SetFullscreen()
{
    if (!mImpl->sdl) return false;
    mImpl->style = WindowStyle::Popup;
    mImpl->fullscreen = true;
    const auto coverDisplay = [this] {
        SDL_Rect bounds{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(mImpl->sdl));
        if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = {};
        SDL_SetWindowBordered(mImpl->sdl, SDL_FALSE);
        const Point size = ClientSize();
        SDL_SetWindowSize(mImpl->sdl, size.x, size.y);
        SDL_SetWindowPosition(mImpl->sdl, bounds.x, bounds.y);
    };
    // On X full screen is only a request to the window manager: without one the window would stay where
    // and as large as it was while SDL reports the display's size. The window first covers the display
    // as a borderless window of its own (so does a test's system that ignores the request).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (Detail::Overrides().fullscreenIgnored || (driver && std::strcmp(driver, "x11") == 0)) coverDisplay();
    // Drivers without full screen: a borderless window over the display.
    if (SetSystemFullscreen(mImpl->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) coverDisplay();
    return true;
}

bool Window::IsFullscreen() const { return mImpl->fullscreen; }

void Window::SetTitle(const std::wstring& title)
{
    if (mImpl->sdl) SDL_SetWindowTitle(mImpl->sdl, ToUtf8(title).c_str());
}

Point Window::ClientSize() const
{
    if (DisplayMode desktop; mImpl->fullscreen && WindowDesktop(mImpl->sdl, desktop))
        return {static_cast<int32_t>(desktop.width), static_cast<int32_t>(desktop.height)};
    Point p;
    if (mImpl->sdl) SDL_GetWindowSize(mImpl->sdl, &p.x, &p.y);
    return p;
}

Point Window::ClientToScreen(Point p) const
{
    if (!mImpl->sdl) return p;
    int x = 0, y = 0;
    SDL_GetWindowPosition(mImpl->sdl, &x, &y);
    return {p.x + x, p.y + y};
}

void Window::Invalidate()
{
    if (mImpl->created && !HasQueued(this, WM_PAINT)) gQueue.push_back({this, WM_PAINT, 0, 0});
}

bool Window::IsForeground() const { return mImpl->created && Detail::Input().focused; }

void* Window::NativeHandle() const { return mImpl->sdl; }

intptr_t Window::Dispatch(const Msg& msg)
{
    if (mImpl->proc) {
        WindowProc proc = mImpl->proc; // the procedure may replace itself
        return proc(*this, msg);
    }
    return DefaultProc(*this, msg);
}

Window* MainWindow() { return gMainWindow; }

namespace {

void Post(Window* window, uint32_t id, uintptr_t w, intptr_t l) { gQueue.push_back({window, id, w, l}); }

void Translate(const SDL_Event& e)
{
    Detail::InputState& in = Detail::Input();
    Window* win = gMainWindow;
    switch (e.type) {
    case SDL_QUIT:
        if (win) Post(win, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (!win) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Post(win, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!in.focused) {
                Detail::ApplyFocus(true);
                Post(win, WM_ACTIVATEAPP, 1, 0);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (in.focused) {
                Detail::ApplyFocus(false);
                Post(win, WM_ACTIVATEAPP, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED: Post(win, WM_SIZE, SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Some window managers report a full-screen switch as maximised; only a windowed maximise counts.
            if (!win->IsFullscreen()) Post(win, WM_SIZE, SIZE_MAXIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED: Post(win, WM_SIZE, SIZE_RESTORED, 0); break;
        case SDL_WINDOWEVENT_EXPOSED: win->Invalidate(); break;
        case SDL_WINDOWEVENT_ENTER: in.pointerOver = true; break;
        case SDL_WINDOWEVENT_LEAVE: in.pointerOver = false; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        const uint8_t code = KeyCodeFromScancode(e.key.keysym.scancode);
        if (code) in.keys[code] = e.type == SDL_KEYDOWN ? 0x80 : 0;
        break;
    }
    case SDL_TEXTINPUT: Detail::NoteTypedText(FromUtf8(e.text.text)); break;
    case SDL_MOUSEMOTION:
        in.dx += e.motion.xrel;
        in.dy += e.motion.yrel;
        in.pointer = Point{e.motion.x, e.motion.y};
        in.pointerOver = true;
        Detail::NotePointerMove({e.motion.x, e.motion.y});
        if (win) {
            Post(win, WM_MOUSEMOVE, 0, PackPoint(e.motion.x, e.motion.y));
            Post(win, WM_SETCURSOR, 0, static_cast<intptr_t>(1 | (WM_MOUSEMOVE << 16))); // HTCLIENT
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int index = -1;
        if (e.button.button == SDL_BUTTON_LEFT) index = 0;
        else if (e.button.button == SDL_BUTTON_RIGHT) index = 1;
        else if (e.button.button == SDL_BUTTON_MIDDLE) index = 2;
        if (index >= 0) in.buttons[index] = e.type == SDL_MOUSEBUTTONDOWN;
        in.pointer = Point{e.button.x, e.button.y};
        break;
    }
    case SDL_MOUSEWHEEL: {
        int y = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        in.dz += y * 120;
        break;
    }
    default: break;
    }
}

// The system's request to power the monitor off is refused only while the program has the focus in
// full screen.
void KeepScreenOn()
{
    const bool keepOn = gMainWindow && gMainWindow->IsFullscreen() && Detail::Input().focused;
    const bool allowed = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (keepOn && allowed) SDL_DisableScreenSaver();
    else if (!keepOn && !allowed) SDL_EnableScreenSaver();
}

// Written by the signal handler, so lock-free.
std::atomic<bool> gCloseRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
constexpr int kCloseSignals[] = {SIGTERM, SIGINT};
struct sigaction gFormerActions[std::size(kCloseSignals)];
bool gSignalsCaught = false;

void MarkCloseRequest(int) { gCloseRequested.store(true); }

void HandOutCloseRequest()
{
    if (gMainWindow && gCloseRequested.exchange(false)) Post(gMainWindow, WM_CLOSE, 0, 0);
}

void Pump()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Detail::PumpSystemEvents();
        StepCursorAnimation();
        KeepScreenOn();
    }
    HandOutCloseRequest();
    if (InstanceLock::TakeRaiseRequest() && gMainWindow) {
        gMainWindow->Show();
        gMainWindow->Restore();
        gMainWindow->Raise();
    }
}

bool Take(Msg& msg)
{
    if (gQueue.empty()) return false;
    msg = gQueue.front();
    gQueue.pop_front();
    return true;
}

} // namespace

void Detail::PumpSystemEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

bool PeekMsg(Msg& msg)
{
    if (gQueue.empty()) Pump();
    return Take(msg);
}

bool WaitMsg(Msg& msg)
{
    while (!Take(msg)) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 50)) Translate(e);
        } else {
            SDL_Delay(10);
        }
        Pump();
    }
    return msg.id != WM_QUIT;
}

intptr_t DispatchMsg(const Msg& msg)
{
    if (!msg.window) return 0;
    return msg.window->Dispatch(msg);
}

void PostMsg(Window* window, uint32_t id, uintptr_t w, intptr_t l) { Post(window, id, w, l); }

intptr_t SendMsg(Window* window, uint32_t id, uintptr_t w, intptr_t l)
{
    if (!window) return 0;
    return window->Dispatch({window, id, w, l});
}

intptr_t DefaultProc(Window& window, const Msg& msg)
{
    switch (msg.id) {
    case WM_CLOSE:
        if (window.IsCreated()) {
            // Destroyed before WM_DESTROY goes out: its handler may delete the window object (a
            // program's shut-down deletes the graphics server that owns it), so nothing here may
            // touch the window after the message.
            window.Destroy();
            SendMsg(&window, WM_DESTROY);
        }
        return 0;
    case WM_SETCURSOR:
        ApplyCursor(SystemCursor(IDC_ARROW));
        return 1;
    default: return 0;
    }
}

void PostQuit(int exitCode) { Post(nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0); }

void CatchCloseSignals()
{
    gCloseRequested.store(false);
    if (gSignalsCaught) return;
    // SDL would otherwise make its own handlers at its start and drop them (back to the default) at its end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = MarkCloseRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) sigaction(kCloseSignals[i], &action, &gFormerActions[i]);
    gSignalsCaught = true;
}

void ReleaseCloseSignals()
{
    if (!gSignalsCaught) return;
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) sigaction(kCloseSignals[i], &gFormerActions[i], nullptr);
    gSignalsCaught = false;
    gCloseRequested.store(false);
}

bool IsCloseRequested() { return gCloseRequested.load(); }

std::vector<DisplayMode> EnumDisplayModes()
{
    if (const auto& o = Detail::Overrides().modes) return *o;
    std::vector<DisplayMode> modes;
    auto add = [&](uint32_t w, uint32_t h, uint32_t refresh) {
        for (const DisplayMode& m : modes)
            if (m.width == w && m.height == h && m.refresh == refresh) return;
        modes.push_back({w, h, refresh, FORMAT_X8R8G8B8, 0});
        modes.push_back({w, h, refresh, FORMAT_R5G6B5, 0});
    };
    if (Detail::EnsureVideo()) {
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
                add(static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), static_cast<uint32_t>(std::max(0, m.refresh_rate)));
        }
    }
    if (modes.empty()) {
        DisplayMode desktop;
        if (DesktopMode(desktop)) add(desktop.width, desktop.height, desktop.refresh);
    }
    for (size_t i = 0; i < modes.size(); ++i) modes[i].index = static_cast<uint32_t>(i);
    return modes;
}

bool DesktopMode(DisplayMode& mode)
{
    if (const auto& o = Detail::Overrides().desktop) {
        mode = *o;
        return true;
    }
    if (!Detail::EnsureVideo()) return false;
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0) return false;
    mode = {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), static_cast<uint32_t>(std::max(0, m.refresh_rate)),
            FORMAT_X8R8G8B8, 0};
    return true;
}

Rect WorkArea()
{
    if (const auto& o = Detail::Overrides().workArea) return *o;
    SDL_Rect r{};
    if (Detail::EnsureVideo() && SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0)
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    DisplayMode desktop;
    if (DesktopMode(desktop)) return {0, 0, static_cast<int32_t>(desktop.width), static_cast<int32_t>(desktop.height)};
    return {0, 0, 1024, 768};
}

uint32_t RefreshRate()
{
    DisplayMode desktop;
    if (gMainWindow && gMainWindow->IsFullscreen())
        return WindowDesktop(static_cast<SDL_Window*>(gMainWindow->NativeHandle()), desktop) ? desktop.refresh : 0;
    return DesktopMode(desktop) ? desktop.refresh : 0;
}

Rect AdjustWindowRect(const Rect& client, WindowStyle) { return client; }

} // namespace Qorv::Platform
