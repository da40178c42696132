/*
 * Answers polls for keyboard, mouse and pointer from the one InputState that Detail::Input()
 * returns, which the window's pump fills between polls. A device must be acquired, which needs the
 * focus, before its poll gives data; a poll without that returns zeros and an error code. Warps
 * and pointer movements are tied together by a pending mark: WarpCursor sets it and
 * NotePointerMove uses it to keep a warp's own motion from the slow-down hook. Nothing here locks,
 * so calls belong on the main thread. Lock keys and the clipboard are asked of SDL directly.
 */
#include "platform/display/input.h"

#include "platform/display/detail/display_state.h"
#include "platform/system/text.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Qorv::Platform {

namespace {

// One row of the map below. Several scancodes may share a code (backslash and the non-US hash key
// both give 0x2B), so the map cannot be turned round to find a single scancode.
struct ScanPair {
    SDL_Scancode scancode;
    uint8_t code;
};

// SDL scancodes (USB usage ids) -> PC set-1 codes, extended keys as 0x80 | code.
constexpr ScanPair kScanMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8}, {SDL_SCANCODE_AC_FORWARD, 0xE9}, {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC}, {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Spreads the pair list into an array indexed by scancode, once at the first call, so that a
// lookup is a single read.
const std::array<uint8_t, SDL_NUM_SCANCODES>& ScanTable()
{
    static const auto table = [] {
        // The braces zero the array: a scancode without a pair reads 0, which callers take as no
        // code.
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const ScanPair& p : kScanMap) t[p.scancode] = p.code;
        return t;
    }();
    return table;
}

// Shared by both devices, which pass their own flags by reference. A refusal for lack of focus
// changes neither flag, so a loss not yet reported still reaches the next poll; success drops it.
int32_t AcquireDevice(bool& acquired, bool& lost)
{
    if (!Detail::Input().focused) return DIERR_OTHERAPPHASPRIO;
    acquired = true;
    lost = false;
    return DI_OK;
}

} // namespace

const wchar_t* InputErrorName(int32_t result)
{
    switch (result) {
    case DI_OK: return L"DI_OK";
    case DIERR_OTHERAPPHASPRIO: return L"DIERR_OTHERAPPHASPRIO";
    case DIERR_NOTACQUIRED: return L"DIERR_NOTACQUIRED";
    case DIERR_INPUTLOST: return L"DIERR_INPUTLOST";
    default: return L"Unknown";
    }
}

// Right Ctrl, for example, gives 0x9D, which is left Ctrl's 0x1D with 0x80 added.
uint8_t KeyCodeFromScancode(int scancode)
{
    // Guards the array index; the cast below would turn a negative scancode into a huge one.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return ScanTable()[static_cast<size_t>(scancode)];
}

namespace Keyboard {

int32_t Acquire()
{
    Detail::InputState& in = Detail::Input();
    return AcquireDevice(in.keyboardAcquired, in.keyboardLost);
}

// Leaves keyboardLost alone: a loss still pending is what the next poll reports, ahead of
// DIERR_NOTACQUIRED.
void Unacquire() { Detail::Input().keyboardAcquired = false; }

// Writes all 256 bytes whatever the result, so the caller never reads stale keys.
int32_t Poll(uint8_t keys[256])
{
    Detail::InputState& in = Detail::Input();
    // The hook runs before the acquired check and the copy, so what it changes in the input state
    // already counts in this poll.
    if (in.beforePoll) {
        const std::function<void()> hook = in.beforePoll; // the hook may replace itself
        hook();
    }
    if (!in.keyboardAcquired) {
        std::memset(keys, 0, 256);
        // Reading clears the flag, so one loss gives DIERR_INPUTLOST once and later polls give
        // DIERR_NOTACQUIRED until Acquire succeeds.
        const bool lost = in.keyboardLost;
        in.keyboardLost = false;
        return lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    }
    std::memcpy(keys, in.keys, 256);
    return DI_OK;
}

} // namespace Keyboard

namespace Mouse {

int32_t Acquire()
{
    Detail::InputState& in = Detail::Input();
    const int32_t r = AcquireDevice(in.mouseAcquired, in.mouseLost);
    // Motion and wheel gathered before the acquire are dropped, or the first poll would report
    // them as one jump.
    if (r == DI_OK) in.dx = in.dy = in.dz = 0;
    return r;
}

void Unacquire() { Detail::Input().mouseAcquired = false; }

// Motion is handed over and used up, while buttons are a snapshot: a second poll with no events
// between gives zero motion but the same buttons.
int32_t Poll(MouseState& state)
{
    Detail::InputState& in = Detail::Input();
    state = MouseState{};
    if (!in.mouseAcquired) {
        const bool lost = in.mouseLost;
        in.mouseLost = false;
        return lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    }
    state.lX = in.dx;
    state.lY = in.dy;
    state.lZ = in.dz;
    in.dx = in.dy = in.dz = 0;
    // Only three buttons are tracked; the fourth byte stays 0 from the reset above.
    for (int i = 0; i < 3; ++i) state.buttons[i] = in.buttons[i] ? 0x80 : 0;
    return DI_OK;
}

} // namespace Mouse

Point CursorPos(const Window& window)
{
    const Detail::InputState& in = Detail::Input();
    if (in.injectedCursor) return *in.injectedCursor;
    // Over the window the pointer is where the window's own events put it: the system's global position
    // follows only the devices' raw events and presses, so a move it was not told of (a remote desktop,
    // an automation tool) would leave a press at the pointer's previous place.
    if (in.pointer && in.pointerOver) return *in.pointer;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return in.pointer.value_or(Point{});
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    // Global minus client origin gives client coordinates: a pointer at 700,400 with the origin at
    // 500,300 becomes 200,100.
    const Point origin = window.ClientToScreen({0, 0});
    const Point global{gx - origin.x, gy - origin.y};
    // Away from the window, a global position inside its client area is one the system has not updated
    // since the pointer left: the point where it left is nearer.
    const Point size = window.ClientSize();
    // The far edges are exclusive: in a client area 800 wide, x 799 is inside and 800 is not.
    const bool inClient = global.x >= 0 && global.y >= 0 && global.x < size.x && global.y < size.y;
    if (in.pointer && inClient) return *in.pointer;
    return global;
}

bool WarpCursor(const Window& window, Point clientPos)
{
    Detail::InputState& in = Detail::Input();
    if (in.injectedCursor) { // a test's pointer: moved as the system would, with its relative motion
        // The motion is taken from the old position, so it must be added before the position is
        // replaced: from x 100 to x 90 adds -10 to dx.
        in.dx += clientPos.x - in.injectedCursor->x;
        in.dy += clientPos.y - in.injectedCursor->y;
        in.injectedCursor = clientPos;
        return true;
    }
    auto* sdl = static_cast<SDL_Window*>(window.NativeHandle());
    if (!sdl || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "wayland") == 0) return false;
    // Both are set before SDL is asked, so the mark is ready when the warp's motion arrives and
    // the stored pointer need not wait for it.
    in.pendingWarp = clientPos;
    in.pointer = clientPos;
    SDL_WarpMouseInWindow(sdl, clientPos.x, clientPos.y);
    return true;
}

namespace MouseSlowdown {

// Replaces any hook already installed; an empty hook or a refusal leaves the earlier one in place.
bool Install(Hook hook)
{
    if (!hook) return false;
    // Without SDL's video part there is no driver to ask, and the hook is accepted.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "wayland") == 0) return false;
    Detail::InputState& in = Detail::Input();
    in.slowdownHook = std::move(hook);
    // A mark left by an earlier warp could otherwise swallow a real movement to that same point.
    in.pendingWarp.reset();
    return true;
}

void Remove()
{
    Detail::Input().slowdownHook = nullptr;
    Detail::Input().pendingWarp.reset();
}

bool IsInstalled() { return static_cast<bool>(Detail::Input().slowdownHook); }

} // namespace MouseSlowdown

namespace Detail {

// Only the first movement after a warp is compared. After a warp to 40,30 a movement to 40,30 is
// dropped, while one to 41,30 goes to the hook.
void NotePointerMove(Point clientPos)
{
    InputState& in = Input();
    if (in.pendingWarp) {
        const bool echo = in.pendingWarp->x == clientPos.x && in.pendingWarp->y == clientPos.y;
        // Cleared before the hook runs, because the hook may warp again and set a new mark that
        // has to survive.
        in.pendingWarp.reset();
        if (echo) return;
    }
    if (in.slowdownHook) {
        // Calling the copy keeps the callable alive if the hook removes or replaces itself while
        // running.
        const std::function<void(Point)> hook = in.slowdownHook; // the hook may remove itself
        hook(clientPos);
    }
}

} // namespace Detail

bool SwapButtons() { return false; }

bool ToggleState(uint8_t code)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const SDL_Keymod mods = SDL_GetModState();
    switch (code) {
    case Key::Capital: return (mods & KMOD_CAPS) != 0;
    case Key::NumLock: return (mods & KMOD_NUM) != 0;
    case Key::Scroll: return (mods & KMOD_SCROLL) != 0;
    default: return false;
    }
}

// A fixed value equal to the Windows default; no system setting is read.
uint32_t DoubleClickTimeMs() { return 500; }

std::wstring KeyboardLayoutName()
{
    const Detail::InputState& in = Detail::Input();
    if (!in.forcedLayout.empty()) return in.forcedLayout;
    // The names stand for Russian and US English; before any letter is typed the answer is US
    // English.
    return in.cyrillicTyped ? L"00000419" : L"00000409";
}

void ForceKeyboardLayoutName(const std::wstring& name) { Detail::Input().forcedLayout = name; }

// Having no text and failing to read it both give an empty string.
std::wstring ClipboardText()
{
    if (!Detail::EnsureVideo() || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::wstring result = FromUtf8(text);
    // SDL allocated the text, so SDL's own free releases it, after the conversion has read it.
    SDL_free(text);
    return result;
}

// Video is started first, since SDL's clipboard depends on it; if that fails the text is not
// handed over.
bool SetClipboardText(const std::wstring& text)
{
    return Detail::EnsureVideo() && SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
}

} // namespace Qorv::Platform
