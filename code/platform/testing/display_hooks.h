#pragma once
// Hooks for headless tests, in the testing library (linked by tests only): injected input, focus and
// display facts, forced device results, and a recorder of draw calls. Main thread.
#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/display_state.h"
#include "platform/display/render_device.h"
#include "platform/display/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Qorv::Platform::Test {

// Key (DirectInput code) or mouse button (0 left, 1 right, 2 middle) goes down or up, as if the
// system had reported it; seen by the next poll.
void InjectKey(uint8_t code, bool down);
void InjectButton(int button, bool down);
// Wheel notches (positive away from the user); lZ grows by 120 per notch.
void InjectWheel(int notches);
// Relative motion seen as lX/lY by the next mouse poll. While the pointer slow-down is installed and
// the pointer is a test's (SetCursorPos), the motion also moves that pointer and reaches the hook, as
// a movement of the system's pointer does.
void InjectMotion(int dx, int dy);
// Pointer position in client coordinates of the main window; nullopt returns to the real pointer.
void SetCursorPos(std::optional<Point> clientPos);
// Input as a desktop session brings it: system events put on the queue that the window's message pump
// reads (PeekMsg and WaitMsg, or PumpEvents at once), which then fill the polled devices and the pointer
// position. Pointer events name client points of the main window: a motion moves from the point of the
// last pointer event sent (its relative movement) and first enters the window when the pointer was not
// over it; a button event happens at the point of the last motion sent; a leave takes the pointer off
// the window.
void SendMotionEvent(Point clientPos);
void SendButtonEvent(int button, bool down);
void SendKeyEvent(uint8_t code, bool down);
void SendWheelEvent(int notches);
void SendLeaveEvent();
// Handles the queued system events now, as the message pump does first (their messages wait in the
// queue for the next PeekMsg).
void PumpEvents();
// Focus of the main window as the pump reports it: posts WM_ACTIVATEAPP and drops the input devices
// on loss, like a real focus change.
void SetFocus(bool focused);
// Replaces the display facts (nullopt: the system's again).
void SetModes(std::optional<std::vector<DisplayMode>> modes);
void SetDesktop(std::optional<DisplayMode> desktop);
void SetWorkArea(std::optional<Rect> area);
// Full-screen requests the window handed to the system, in order (Off, Desktop, ModeChange); cleared
// by ClearFullscreenRequests.
using FullscreenRequest = Detail::FullscreenRequest;
std::vector<FullscreenRequest> FullscreenRequests();
void ClearFullscreenRequests();
// While on, the system takes every full-screen request and does nothing with it, as X does without a
// window manager (the window stays where and as large as it was).
void IgnoreFullscreenRequests(bool on);
// Text typed on the keyboard, as a text-input event would bring it (sets the layout name's guess).
void InjectText(const std::wstring& text);
// Forces TestCooperativeLevel's result (D3D_OK restores).
void ForceCooperativeLevel(int32_t result);
// The next RenderDevice::Create fails with the result.
void FailNextDeviceCreate(int32_t result);
// While on, every shader the device compiles is refused by the driver (Create then fails).
void FailShaderCompile(bool on);
// While on, devices made (or reset) draw into the separate back buffer that Present copies to the
// window, as on a window that cannot take the frames itself.
void UseSeparateBackBuffer(bool on);
// Whether the back buffer chosen last (device made or reset) is the window's own framebuffer.
bool DrawsIntoWindow();
// While on, draws, clears and presents aimed at the frame are recorded and counted but not rasterized
// (render textures still draw): a run whose checks read no pixels of the frame is spared the rasterizer.
void SkipScreenRaster(bool on);
// While on, draws and clears aimed at the frame go through GL as always but fill only its top left
// corner: a frame that no check reads still takes the whole drawing path, without the fill.
void ClipScreenRaster(bool on);
// While on, a picture file whose very bytes were decoded before in this process is handed out as those pixels
// again instead of being decoded anew (any thread; off forgets them): the plays of one test program decode
// each of the game's pictures once. Other bytes, a damaged file among them, are decoded as always.
void RememberDecodedPictures(bool on);
// Releases every key and button and clears injected state and the pointer the events placed.
void ResetInput();
// Runs the function at the start of every keyboard poll, before the state is read: the input server
// polls once a frame, so this is a frame hook at which a test injects the frame's input and looks at
// the program between two frames (null removes it).
void SetBeforePollHook(std::function<void()> hook);

using DrawCall = Detail::DrawCall;

// Records every draw call made through the device while on; GLDrawCount counts the GL draws that
// went out (a sprite batch is one).
void RecordDraws(bool on);
std::vector<DrawCall> RecordedDraws();
void ClearRecordedDraws();
uint64_t GLDrawCount();

} // namespace Qorv::Platform::Test
