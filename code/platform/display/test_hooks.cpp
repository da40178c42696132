/*
 * Lets tests stand in for the system by writing straight into the shared input, override and test
 * records of the display layer. Most hooks just store a value that takes effect when the layer
 * next reads it; SetFocus also applies the change and posts a message.
 */
#include "platform/display/test_hooks.h"

#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/display_state.h"

#include <algorithm>

namespace Qorv::Platform::Test {

void InjectKey(uint8_t code, bool down) { Detail::Input().keys[code] = down ? 0x80 : 0; }

void InjectButton(int button, bool down)
{
    // Other button numbers are ignored.
    if (button >= 0 && button < 3) Detail::Input().buttons[button] = down;
}

// Adds up until consumed: 3 notches and then -1 leave 240.
void InjectWheel(int notches) { Detail::Input().dz += notches * 120; }

void InjectMotion(int dx, int dy)
{
    Detail::Input().dx += dx;
    Detail::Input().dy += dy;
}

void SetCursorPos(std::optional<Point> clientPos) { Detail::Input().injectedCursor = clientPos; }

void SetFocus(bool focused)
{
    // Repeating the current focus posts no second message.
    if (Detail::Input().focused == focused) return;
    Detail::ApplyFocus(focused);
    // Without a main window the focus still changes, but no message goes out.
    if (Window* window = MainWindow()) PostMsg(window, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
}

void SetModes(std::optional<std::vector<DisplayMode>> modes) { Detail::Overrides().modes = std::move(modes); }
void SetDesktop(std::optional<DisplayMode> desktop) { Detail::Overrides().desktop = desktop; }
void SetWorkArea(std::optional<Rect> area) { Detail::Overrides().workArea = area; }

void InjectText(const std::wstring& text) { Detail::NoteTypedText(text); }

void ForceCooperativeLevel(int32_t result) { Detail::Tests().forcedCooperativeLevel = result; }
void FailNextDeviceCreate(int32_t result) { Detail::Tests().failNextCreate = result; }

// Focus, display overrides and forced device results are left alone; a test puts those back
// itself.
void ResetInput()
{
    Detail::InputState& in = Detail::Input();
    std::fill(std::begin(in.keys), std::end(in.keys), uint8_t{0});
    std::fill(std::begin(in.buttons), std::end(in.buttons), false);
    in.dx = in.dy = in.dz = 0;
    in.injectedCursor.reset();
    in.cyrillicTyped = false;
    in.forcedLayout.clear();
}

void RecordDraws(bool on) { Detail::Tests().record = on; }
// A copy, so later draws or a clear do not change it.
std::vector<DrawCall> RecordedDraws() { return Detail::Tests().draws; }
// The GL draw count is not reset, so compare it before and after.
void ClearRecordedDraws() { Detail::Tests().draws.clear(); }
uint64_t GLDrawCount() { return Detail::Tests().glDraws; }

} // namespace Qorv::Platform::Test
