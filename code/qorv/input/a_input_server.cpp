/*
 * Polls the keyboard and mouse through the platform layer and keeps the results as key and button
 * states, wheel and movement deltas, and a cursor position in screen coordinates. Update drives
 * it: while the application is active it reads the keys, then the buttons, and in every case it
 * finishes with the position. NextState turns each raw down bit and the state before it into the
 * new state, so one poll per frame is what makes an edge last exactly one frame. The getters only
 * read the stored arrays. The pointer functions near the end are static and reach the window
 * through the current application instead.
 */
#include "qorv/input/a_input_server.h"

#include "platform/display/input.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Qorv {

namespace {

std::wstring WithName(const wchar_t* text, int32_t result)
{
    return std::wstring(text) + Platform::InputErrorName(result);
}

bool IsLost(int32_t result)
{
    return result == Platform::DIERR_INPUTLOST || result == Platform::DIERR_NOTACQUIRED;
}

} // namespace

aInputServer::aInputServer()
{
    aApplication* app = aApplication::GetApplication();
    if (!app)
        Log::LogError(L"aInputServer. aApplication object not created!");
    else
        app->SetInputServer(this, this);

    // The platform's devices always exist; only acquiring them can fail (no focus yet).
    mHasKeyboard = true;
    // A failure here is only logged, because UpdateKeyboard acquires again when a poll reports the
    // device lost or not acquired.
    if (const int32_t r = Platform::Keyboard::Acquire(); r != Platform::DI_OK)
        Log::LogMessage(WithName(L"aInputServer. Keyboard Acquire failed ", r));

    std::fill(std::begin(mKeyStates), std::end(mKeyStates), STATE_UP);
    std::fill(std::begin(mRawKeys), std::end(mRawKeys), uint8_t{0});
    std::fill(std::begin(mButtonStates), std::end(mButtonStates), STATE_UP);

    mHasMouse = true;
    if (const int32_t r = Platform::Mouse::Acquire(); r != Platform::DI_OK)
        Log::LogMessage(WithName(L"aInputServer. Mouse Acquire failed ", r));
    mRawMouse = MouseState{};
}

aInputServer::~aInputServer()
{
    // Unregisters only itself, so destroying a server that has since been replaced leaves the
    // newer one registered.
    if (aApplication* app = aApplication::GetApplication(); app && app->GetInputServer() == this)
        app->SetInputServer(nullptr, nullptr);
    if (mHasKeyboard) Platform::Keyboard::Unacquire();
    if (mHasMouse) Platform::Mouse::Unacquire();
}

// From STATE_UP, the polls down, down, up, up give PRESSED (2), HELD (3), RELEASED (1), UP (0). A
// key that goes down again right after RELEASED becomes PRESSED at once.
int32_t aInputServer::NextState(int32_t previous, bool down)
{
    if (previous == STATE_PRESSED || previous == STATE_HELD) return down ? STATE_HELD : STATE_RELEASED;
    return down ? STATE_PRESSED : STATE_UP;
}

bool aInputServer::IsInsideScreen(int32_t x, int32_t y, int width, int height)
{
    // The narrowing wraps: 40000 becomes -25536 and so counts as outside.
    const int16_t sx = static_cast<int16_t>(x);
    const int16_t sy = static_cast<int16_t>(y);
    return sx >= 0 && sx < width && sy >= 0 && sy < height;
}

aInputServer::Point aInputServer::MapClientToScreen(int32_t clientX, int32_t clientY, const MouseMapping& m)
{
    const aScreenPoint p = Qorv::MapClientToScreen(clientX, clientY, m);
    return {p.x, p.y};
}

aInputServer::MouseMapping aInputServer::CurrentMapping() const
{
    aApplication* app = aApplication::GetApplication();
    const aGraphServer* gs = app ? app->GetGraphServer() : nullptr;
    return gs ? gs->GetPointerMapping() : MouseMapping{};
}

void aInputServer::UpdateKeyboard()
{
    if (!mHasKeyboard) return;
    if (const int32_t r = Platform::Keyboard::Poll(mRawKeys); r != Platform::DI_OK) {
        Log::LogMessage(WithName(L"aInputServer. Keyboard GetDeviceState failed ", r));
        // With the raw bytes cleared, keys that were down go through RELEASED to UP instead of
        // sticking. A successful Acquire below only helps the next poll, since this frame's states
        // come from the zeros.
        std::fill(std::begin(mRawKeys), std::end(mRawKeys), uint8_t{0});
        if (IsLost(r))
            if (const int32_t a = Platform::Keyboard::Acquire(); a != Platform::DI_OK)
                Log::LogMessage(WithName(L"aInputServer. Keyboard Acquire failed ", a));
    }
    for (int i = 0; i < kKeyCount; ++i) mKeyStates[i] = NextState(mKeyStates[i], (mRawKeys[i] & 0x80) != 0);
}

void aInputServer::UpdateMouseButtons()
{
    if (!mHasMouse) return;
    Platform::MouseState raw;
    if (const int32_t r = Platform::Mouse::Poll(raw); r != Platform::DI_OK) {
        Log::LogMessage(WithName(L"aInputServer. Mouse GetDeviceState failed ", r));
        // Clears the movement and wheel too, so the last deltas are not reported again.
        mRawMouse = MouseState{};
        if (IsLost(r))
            if (const int32_t a = Platform::Mouse::Acquire(); a != Platform::DI_OK)
                Log::LogMessage(WithName(L"aInputServer. Mouse Acquire failed ", a));
    } else {
        mRawMouse.lX = raw.lX;
        mRawMouse.lY = raw.lY;
        mRawMouse.lZ = raw.lZ;
        std::memcpy(mRawMouse.rgbButtons, raw.buttons, sizeof(mRawMouse.rgbButtons));
        // Swaps the fresh copy on each poll, so index 0 follows the system's button setting.
        if (Platform::SwapButtons()) std::swap(mRawMouse.rgbButtons[0], mRawMouse.rgbButtons[1]);
    }

    // Presses count only inside the logical screen (the side bars of a letterbox are outside);
    // releases always count.
    bool inside = true;
    aApplication* app = aApplication::GetApplication();
    // The position tested is the one stored by the previous Update, as UpdateMousePosition runs
    // after this. Without a graphics server each press counts.
    if (const aGraphServer* gs = app ? app->GetGraphServer() : nullptr)
        inside = IsInsideScreen(mMouseX, mMouseY, gs->GetScreenWidth(), gs->GetScreenHeight());
    for (int i = 0; i < kButtonCount; ++i) {
        const bool down = (mRawMouse.rgbButtons[i] & 0x80) != 0;
        // A button that is down outside keeps the state it had. If it was UP, it turns PRESSED
        // once the pointer is inside with the button still down.
        if (inside || !down) mButtonStates[i] = NextState(mButtonStates[i], down);
    }
}

void aInputServer::UpdateMousePosition()
{
    aApplication* app = aApplication::GetApplication();
    const Platform::Window* window = app ? app->GetWindow() : nullptr;
    if (!mHasMouse || !window) {
        mMouseX = mMouseY = 0;
        return;
    }
    const Platform::Point client = Platform::CursorPos(*window);
    const Point p = MapClientToScreen(client.x, client.y, CurrentMapping());
    mMouseX = p.x;
    mMouseY = p.y;
}

namespace {

const Platform::Window* AppWindow()
{
    const aApplication* app = aApplication::GetApplication();
    return app ? app->GetWindow() : nullptr;
}

} // namespace

bool aInputServer::InstallPointerMoveHook(PointerMoveHook hook)
{
    // Calling an empty std::function throws, so an empty hook is refused before it is installed.
    if (!hook) return false;
    return Platform::MouseSlowdown::Install([hook = std::move(hook)](Platform::Point p) { hook(p.x, p.y); });
}

void aInputServer::RemovePointerMoveHook()
{
    Platform::MouseSlowdown::Remove();
}

// Leaves mMouseX and mMouseY alone; they show the new place after the next Update.
bool aInputServer::WarpPointer(int32_t clientX, int32_t clientY)
{
    const Platform::Window* window = AppWindow();
    return window && Platform::WarpCursor(*window, {clientX, clientY});
}

bool aInputServer::GetClientPointer(int32_t& x, int32_t& y)
{
    const Platform::Window* window = AppWindow();
    if (!window) return false;
    const Platform::Point p = Platform::CursorPos(*window);
    x = p.x;
    y = p.y;
    return true;
}

void aInputServer::Update()
{
    aApplication* app = aApplication::GetApplication();
    const bool active = app && app->IsActive();
    // While inactive, key and button states stay frozen at their last values, and only the
    // position is followed.
    if (active) {
        UpdateKeyboard();
        UpdateMouseButtons();
    }
    UpdateMousePosition();
}

int32_t aInputServer::GetKeyState(int code) const
{
    // Valid codes are 0 to 291: 256 keys, then 36 extra states.
    return code >= 0 && code < kKeyCount + kExtraStates ? mKeyStates[code] : STATE_UP;
}

int32_t aInputServer::GetButtonState(int index) const
{
    return index >= 0 && index < kButtonCount ? mButtonStates[index] : STATE_UP;
}

bool aInputServer::IsKeyDown(int code) const
{
    const int32_t s = GetKeyState(code);
    return s == STATE_PRESSED || s == STATE_HELD;
}

bool aInputServer::IsAnyKeyPressed() const
{
    // Looks at the 256 real keys only and matches just the press edge, so a held key does not
    // count.
    return std::any_of(std::begin(mKeyStates), std::begin(mKeyStates) + kKeyCount,
                       [](int32_t s) { return s == STATE_PRESSED; });
}

bool aInputServer::IsAnyMouseButtonPressed() const
{
    return std::any_of(std::begin(mButtonStates), std::end(mButtonStates),
                       [](int32_t s) { return s == STATE_PRESSED; });
}

bool aInputServer::IsMouseButtonPressed(int index) const
{
    const int32_t s = GetButtonState(index);
    return s == STATE_PRESSED || s == STATE_HELD;
}

void aInputServer::GetMousePos(int32_t& x, int32_t& y) const
{
    x = mMouseX;
    y = mMouseY;
}

} // namespace Qorv
