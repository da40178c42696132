#pragma once
// Polled keyboard and mouse, fed by the window's message pump (window.h).
//
// Keys are the 256 DirectInput codes (PC set-1 scan codes, extended keys 0x80 | code): Left Alt 56,
// Right Alt 184, Enter 28, PrintScreen 183, Pause 197. Devices follow the focus: after the window
// lost it, the first Poll fails with DIERR_INPUTLOST and an all-up state, and Acquire brings the device
// back once the window has the focus again. A press and release between two polls is not seen.
#include "platform/display/window.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Qorv::Platform {

constexpr int32_t DI_OK = 0;
constexpr int32_t DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005u);
constexpr int32_t DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t DIERR_INPUTLOST = static_cast<int32_t>(0x8007001Eu);

// "DIERR_INPUTLOST", ...; unknown codes give "Unknown".
const wchar_t* InputErrorName(int32_t result);

namespace Key {
constexpr uint8_t Escape = 0x01;
constexpr uint8_t Return = 0x1C;
constexpr uint8_t LControl = 0x1D;
constexpr uint8_t LShift = 0x2A;
constexpr uint8_t RShift = 0x36;
constexpr uint8_t LMenu = 0x38; // left Alt
constexpr uint8_t Space = 0x39;
constexpr uint8_t Capital = 0x3A;
constexpr uint8_t F1 = 0x3B;
constexpr uint8_t NumLock = 0x45;
constexpr uint8_t Scroll = 0x46;
constexpr uint8_t NumpadEnter = 0x9C;
constexpr uint8_t RControl = 0x9D;
constexpr uint8_t SysRq = 0xB7; // PrintScreen
constexpr uint8_t RMenu = 0xB8; // right Alt
constexpr uint8_t Pause = 0xC5;
constexpr uint8_t Home = 0xC7;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t Down = 0xD0;
constexpr uint8_t Delete = 0xD3;
} // namespace Key

// The DirectInput code of an SDL scancode, 0 when it has none.
uint8_t KeyCodeFromScancode(int scancode);

namespace Keyboard {
int32_t Acquire();
void Unacquire();
// 256 bytes, bit 7 set for a key that is down.
int32_t Poll(uint8_t keys[256]);
} // namespace Keyboard

// Mouse state of one poll: motion and wheel since the last poll (wheel 120 per notch, away from the
// user positive), buttons 0 left, 1 right, 2 middle (bit 7 when down).
struct MouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t buttons[4] = {};
};
static_assert(sizeof(MouseState) == 16);

namespace Mouse {
int32_t Acquire();
void Unacquire();
int32_t Poll(MouseState& state);
} // namespace Mouse

// Pointer position in the window's client coordinates, also when outside it. Over the window (and while
// a button held there keeps it) it is the point of the window's last pointer event as the pump took it,
// so a press is seen where the motion before it ended; away from the window it is the system's position.
Point CursorPos(const Window& window);
// Moves the pointer to a client point of the window (also outside the client area). False when the
// system does not let a program move the pointer (Wayland) or there is no window.
bool WarpCursor(const Window& window, Point clientPos);

// The pointer slow-down's hook (the original's low-level mouse hook, which exists only inside our
// window here): while installed, each movement of the pointer over the main window is handed to the
// hook with the client point the pointer moved to, and the hook may put the pointer elsewhere with
// WarpCursor. The movement a warp causes is not handed on; the relative motion of the next mouse poll
// (lX/lY) is what the pointer did in the end. Main thread (called from the message pump).
namespace MouseSlowdown {
using Hook = std::function<void(Point clientTarget)>;
// False, installing nothing, where the pointer cannot be moved: movements then stay unscaled.
bool Install(Hook hook);
void Remove();
bool IsInstalled();
} // namespace MouseSlowdown

// The system swaps the buttons itself; always false here.
bool SwapButtons();
// Caps Lock (0x3A), Num Lock (0x45) or Scroll Lock (0x46) is on.
bool ToggleState(uint8_t code);
uint32_t DoubleClickTimeMs();

// Keyboard layout as a Windows layout name: "00000419" when the last typed letter was Cyrillic,
// else "00000409" (the system gives no layout id; its key codes stay Latin under a Russian layout).
// A forced name (a setting) wins.
std::wstring KeyboardLayoutName();
void ForceKeyboardLayoutName(const std::wstring& name); // empty: follow the typed letters again

// Clipboard text (empty when there is none).
std::wstring ClipboardText();
bool SetClipboardText(const std::wstring& text);

} // namespace Qorv::Platform
