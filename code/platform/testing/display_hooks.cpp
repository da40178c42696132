/*
 * Feeds tests' input and forced results into the display layer by two routes. The Inject functions
 * write straight into the polled input state, so they take effect without a message pump, while
 * the Send functions push SDL events that do nothing until the queue is pumped, by PumpEvents or
 * by the window's own message loop. The Send functions share one record of the last pointer point,
 * from which relative movement and button positions are taken. The remaining hooks set fields of
 * the shared override and device records, which stay set until they are changed back; ResetInput
 * covers input alone.
 */
#include "platform/testing/display_hooks.h"

#include "platform/display/detail/decode_memo.h"
#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/display_state.h"

#include "platform/display/input.h"

#include <SDL.h>

#include <algorithm>

namespace Qorv::Platform::Test {

namespace {

// Keeps the draws while recording; counts GL draws from its first use on.
class DrawRecorder : public Detail::DrawObserver {
public:
    void OnDraw(const DrawCall& call) override { draws.push_back(call); }
    void OnGLDraw() override { ++glDraws; }

    std::vector<DrawCall> draws;
    uint64_t glDraws = 0;
};

// The point of the last pointer event sent, and whether it was over the window.
struct SentPointer {
    Point at{0, 0};
    bool over = false;
};

// Shared by the Send functions and ResetInput. It starts at (0,0) and off the window, so the first
// motion sent is measured from the client origin.
SentPointer& Sent()
{
    static SentPointer sent;
    return sent;
}

// Gives 0 when there is no main window or it has no native handle yet; SDL numbers its windows
// from 1, so 0 matches none of them.
uint32_t MainWindowId()
{
    const Window* window = MainWindow();
    auto* sdl = window ? static_cast<SDL_Window*>(window->NativeHandle()) : nullptr;
    return sdl ? SDL_GetWindowID(sdl) : 0;
}

void PushWindowEvent(uint8_t event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = MainWindowId();
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Every call installs the recorder as the device's observer again, so merely calling this has an
// effect: GL draws made before the first call are not in the count.
DrawRecorder& Recorder()
{
    static DrawRecorder recorder;
    Detail::DeviceSeam().observer = &recorder;
    return recorder;
}

} // namespace

// 0x80 is the bit with which DirectInput marks a key as down; the whole byte is replaced, so a
// repeated call changes nothing.
void InjectKey(uint8_t code, bool down) { Detail::Input().keys[code] = down ? 0x80 : 0; }

void InjectButton(int button, bool down)
{
    if (button >= 0 && button < 3) Detail::Input().buttons[button] = down;
}

// Adds up until the state is read or reset: 2 notches and then -1 leave dz at 240 - 120 = 120.
void InjectWheel(int notches) { Detail::Input().dz += notches * 120; }

void InjectMotion(int dx, int dy)
{
    Detail::InputState& in = Detail::Input();
    in.dx += dx;
    in.dy += dy;
    // With no slow-down hook, or with the real pointer in use, only the relative motion counts and
    // no position moves.
    if (!in.slowdownHook || !in.injectedCursor) return;
    const Point target{in.injectedCursor->x + dx, in.injectedCursor->y + dy};
    // Stored before the notification, so whatever NotePointerMove runs already finds the new
    // position. From (100,50) a motion of (5,-3) gives (105,47).
    in.injectedCursor = target;
    Detail::NotePointerMove(target);
}

void SetCursorPos(std::optional<Point> clientPos) { Detail::Input().injectedCursor = clientPos; }

void SendMotionEvent(Point clientPos)
{
    if (!Detail::EnsureVideo()) return;
    SentPointer& sent = Sent();
    // The enter event has to be queued ahead of the motion, in the order a desktop delivers them.
    if (!sent.over) PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = MainWindowId();
    e.motion.x = clientPos.x;
    e.motion.y = clientPos.y;
    // After a motion to (10,20), one to (15,18) reports a relative movement of (5,-2).
    e.motion.xrel = clientPos.x - sent.at.x;
    e.motion.yrel = clientPos.y - sent.at.y;
    SDL_PushEvent(&e);
    sent.at = clientPos;
    sent.over = true;
}

void SendButtonEvent(int button, bool down)
{
    // Indexed by the hooks' order of left, right, middle; SDL numbers the middle button before the
    // right one, so the index cannot be passed through.
    static constexpr uint8_t kButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button >= 3 || !Detail::EnsureVideo()) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = MainWindowId();
    e.button.button = kButtons[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = Sent().at.x;
    e.button.y = Sent().at.y;
    SDL_PushEvent(&e);
}

void SendKeyEvent(uint8_t code, bool down)
{
    if (!Detail::EnsureVideo()) return;
    // Searches the scancode table backwards: the first scancode that maps to the code is sent.
    // Code 0, or a code that no scancode maps to, sends nothing.
    int scancode = 0;
    while (scancode < SDL_NUM_SCANCODES && KeyCodeFromScancode(scancode) != code) ++scancode;
    if (code == 0 || scancode == SDL_NUM_SCANCODES) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = MainWindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
}

void SendWheelEvent(int notches)
{
    if (!Detail::EnsureVideo()) return;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = MainWindowId();
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void SendLeaveEvent()
{
    if (!Detail::EnsureVideo()) return;
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    // Makes the next motion send an enter event again. The point is kept, so that motion is still
    // measured from where the pointer left.
    Sent().over = false;
}

void PumpEvents() { Detail::PumpSystemEvents(); }

void SetFocus(bool focused)
{
    // Without a real change nothing is posted, so repeated calls do not pile up WM_ACTIVATEAPP
    // messages.
    if (Detail::Input().focused == focused) return;
    Detail::ApplyFocus(focused);
    if (Window* window = MainWindow()) PostMsg(window, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
}

void SetModes(std::optional<std::vector<DisplayMode>> modes) { Detail::Overrides().modes = std::move(modes); }
void SetDesktop(std::optional<DisplayMode> desktop) { Detail::Overrides().desktop = desktop; }
void SetWorkArea(std::optional<Rect> area) { Detail::Overrides().workArea = area; }

std::vector<FullscreenRequest> FullscreenRequests() { return Detail::FullscreenRequests(); }
void ClearFullscreenRequests() { Detail::FullscreenRequests().clear(); }
void IgnoreFullscreenRequests(bool on) { Detail::Overrides().fullscreenIgnored = on; }

void InjectText(const std::wstring& text) { Detail::NoteTypedText(text); }

void ForceCooperativeLevel(int32_t result) { Detail::DeviceSeam().cooperativeLevel = result; }
void FailNextDeviceCreate(int32_t result) { Detail::DeviceSeam().nextCreate = result; }
void FailShaderCompile(bool on) { Detail::DeviceSeam().shaderCompileFails = on; }
void UseSeparateBackBuffer(bool on) { Detail::DeviceSeam().separateBackBuffer = on; }
bool DrawsIntoWindow() { return Detail::DeviceSeam().drawsIntoWindow; }
void SkipScreenRaster(bool on) { Detail::DeviceSeam().skipScreenRaster = on; }

void RememberDecodedPictures(bool on) { Detail::SetRememberDecodedPictures(on); }
void ClipScreenRaster(bool on) { Detail::DeviceSeam().clipScreenRaster = on; }

// Leaves the focus and the before-poll hook as they are, along with events already queued; a test
// that used those must undo them itself.
void ResetInput()
{
    Detail::InputState& in = Detail::Input();
    std::fill(std::begin(in.keys), std::end(in.keys), uint8_t{0});
    std::fill(std::begin(in.buttons), std::end(in.buttons), false);
    in.dx = in.dy = in.dz = 0;
    in.injectedCursor.reset();
    in.pointer.reset();
    in.pointerOver = false;
    Sent() = SentPointer{};
    in.slowdownHook = nullptr;
    in.pendingWarp.reset();
    in.cyrillicTyped = false;
    in.forcedLayout.clear();
}

void SetBeforePollHook(std::function<void()> hook)
{
    Detail::Input().beforePoll = std::move(hook);
}

void RecordDraws(bool on)
{
    // Called for its side effect: the observer must be in place before recording starts.
    Recorder();
    Detail::DeviceSeam().recordDraws = on;
}
std::vector<DrawCall> RecordedDraws() { return Recorder().draws; }
// Drops the kept calls but not the GL draw count, which keeps rising; compare two readings of
// GLDrawCount to measure a stretch.
void ClearRecordedDraws() { Recorder().draws.clear(); }
uint64_t GLDrawCount() { return Recorder().glDraws; }

} // namespace Qorv::Platform::Test
