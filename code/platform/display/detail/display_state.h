#pragma once
// State shared by the window pump, the polled devices and the test hooks (main thread only).
#include "platform/display/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Qorv::Platform::Detail {

struct InputState {
    uint8_t keys[256] = {};   // 0x80 while down
    bool buttons[3] = {};
    int32_t dx = 0, dy = 0, dz = 0;
    bool focused = true;      // the application starts active
    bool keyboardAcquired = false;
    bool mouseAcquired = false;
    bool keyboardLost = false; // focus went away while acquired: the next poll reports the loss
    bool mouseLost = false;
    std::optional<Point> injectedCursor;
    // The pointer as the window's own events place it (client coordinates of their last motion, button
    // or warp), and whether it is over the window (entered or moved over it, not left since; a held
    // button keeps it there).
    std::optional<Point> pointer;
    bool pointerOver = false;
    bool cyrillicTyped = false;     // the last letter of a text-input event was Cyrillic
    std::wstring forcedLayout;
    std::function<void()> beforePoll; // a test's frame hook, run at the start of each keyboard poll
    std::function<void(Point)> slowdownHook; // the pointer slow-down, while installed
    std::optional<Point> pendingWarp;        // where the last warp put the pointer, until its motion arrives
};

// A pointer movement to the client point: handed to the slow-down hook unless it is the echo of a warp.
void NotePointerMove(Point clientPos);

// A typed text (text-input event): records whether its first letter is Cyrillic or Latin.
void NoteTypedText(const std::wstring& text);

struct DisplayOverrides {
    std::optional<std::vector<DisplayMode>> modes;
    std::optional<DisplayMode> desktop;
    std::optional<Rect> workArea;
    // The system takes every full-screen request and changes nothing (X without a window manager).
    bool fullscreenIgnored = false;
};

// What the window asked of the system for full screen: leave it, the desktop's own mode, or an
// exclusive mode of its own (a display-mode change).
enum class FullscreenRequest { Off, Desktop, ModeChange };
// Every full-screen request handed to the system, in order (read by tests).
std::vector<FullscreenRequest>& FullscreenRequests();

InputState& Input();
DisplayOverrides& Overrides();

// Starts SDL's video part once; false (with the reason as the last error) when it cannot.
bool EnsureVideo();
// Focus change as reported by the system or a test.
void ApplyFocus(bool focused);
// Takes every queued system event into the input state and the message queue, as the pump does.
void PumpSystemEvents();

} // namespace Qorv::Platform::Detail
