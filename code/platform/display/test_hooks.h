#pragma once
// Hooks for headless tests: injected input, focus and display facts, forced device results, and a
// recorder of draw calls. Not for game code.
#include "platform/display/render_device.h"
#include "platform/display/window.h"

#include <cstdint>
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
// Relative motion seen as lX/lY by the next mouse poll.
void InjectMotion(int dx, int dy);
// Pointer position in client coordinates of the main window; nullopt returns to the real pointer.
void SetCursorPos(std::optional<Point> clientPos);
// Focus of the main window as the pump reports it: posts WM_ACTIVATEAPP and drops the input devices
// on loss, like a real focus change.
void SetFocus(bool focused);
// Replaces the display facts (nullopt: the system's again).
void SetModes(std::optional<std::vector<DisplayMode>> modes);
void SetDesktop(std::optional<DisplayMode> desktop);
void SetWorkArea(std::optional<Rect> area);
// Text typed on the keyboard, as a text-input event would bring it (sets the layout name's guess).
void InjectText(const std::wstring& text);
// Forces TestCooperativeLevel's result (D3D_OK restores).
void ForceCooperativeLevel(int32_t result);
// The next RenderDevice::Create fails with the result.
void FailNextDeviceCreate(int32_t result);
// Releases every key and button and clears injected state.
void ResetInput();

struct DrawCall {
    enum class Kind { Sprite, UP, Indexed } kind = Kind::Sprite;
    PrimitiveType primitive = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    std::vector<Vertex> vertices; // as drawn (sprites: the 4 corners, top-left, top-right, bottom-left, bottom-right)
    const Texture* texture = nullptr;
    ColorOp colorOp = ColorOp::Modulate;
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dest = BlendFactor::InvSrcAlpha;
    bool alphaTest = false;
    bool stencil = false;
    bool linearFilter = true;
};

// Records every draw call made through the device while on; GLDrawCount counts the GL draws that
// went out (a sprite batch is one).
void RecordDraws(bool on);
std::vector<DrawCall> RecordedDraws();
void ClearRecordedDraws();
uint64_t GLDrawCount();

} // namespace Qorv::Platform::Test
