#include "platform/testing/display_hooks.h"

#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/display_state.h"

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

DrawRecorder& Recorder()
{
    static DrawRecorder recorder;
    Detail::DeviceSeam().observer = &recorder;
    return recorder;
}

} // namespace

void InjectKey(uint8_t code, bool down) { Detail::Input().keys[code] = down ? 0x80 : 0; }

void InjectButton(int button, bool down)
{
    if (button >= 0 && button < 3) Detail::Input().buttons[button] = down;
}

void InjectWheel(int notches) { Detail::Input().dz += notches * 120; }

void InjectMotion(int dx, int dy)
{
    Detail::InputState& in = Detail::Input();
    in.dx += dx;
    in.dy += dy;
    if (!in.slowdownHook || !in.injectedCursor) return;
    const Point target{in.injectedCursor->x + dx, in.injectedCursor->y + dy};
    in.injectedCursor = target;
    Detail::NotePointerMove(target);
}

void SetCursorPos(std::optional<Point> clientPos) { Detail::Input().injectedCursor = clientPos; }

void SetFocus(bool focused)
{
    if (Detail::Input().focused == focused) return;
    Detail::ApplyFocus(focused);
    if (Window* window = MainWindow()) PostMsg(window, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
}

void SetModes(std::optional<std::vector<DisplayMode>> modes) { Detail::Overrides().modes = std::move(modes); }
void SetDesktop(std::optional<DisplayMode> desktop) { Detail::Overrides().desktop = desktop; }
void SetWorkArea(std::optional<Rect> area) { Detail::Overrides().workArea = area; }

std::vector<FullscreenRequest> FullscreenRequests() { return Detail::FullscreenRequests(); }
void ClearFullscreenRequests() { Detail::FullscreenRequests().clear(); }

void InjectText(const std::wstring& text) { Detail::NoteTypedText(text); }

void ForceCooperativeLevel(int32_t result) { Detail::DeviceSeam().cooperativeLevel = result; }
void FailNextDeviceCreate(int32_t result) { Detail::DeviceSeam().nextCreate = result; }
void FailShaderCompile(bool on) { Detail::DeviceSeam().shaderCompileFails = on; }
void UseSeparateBackBuffer(bool on) { Detail::DeviceSeam().separateBackBuffer = on; }
bool DrawsIntoWindow() { return Detail::DeviceSeam().drawsIntoWindow; }
void SkipScreenRaster(bool on) { Detail::DeviceSeam().skipScreenRaster = on; }

void ResetInput()
{
    Detail::InputState& in = Detail::Input();
    std::fill(std::begin(in.keys), std::end(in.keys), uint8_t{0});
    std::fill(std::begin(in.buttons), std::end(in.buttons), false);
    in.dx = in.dy = in.dz = 0;
    in.injectedCursor.reset();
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
    Recorder();
    Detail::DeviceSeam().recordDraws = on;
}
std::vector<DrawCall> RecordedDraws() { return Recorder().draws; }
void ClearRecordedDraws() { Recorder().draws.clear(); }
uint64_t GLDrawCount() { return Recorder().glDraws; }

} // namespace Qorv::Platform::Test
