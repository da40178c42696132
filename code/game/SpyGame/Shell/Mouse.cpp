#include "game/SpyGame/Shell/Mouse.h"

#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv_base/math/a_float_convert.h"

#include <cmath>

cMouse::cMouse() = default;

cMouse::~cMouse()
{
    RemoveHook();
}

void cMouse::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    if (enabled)
        InstallHook();
    else
        RemoveHook();
}

void cMouse::SetSpeedFactor(float factor)
{
    mSpeedFactor = factor;
}

void cMouse::Deactivate()
{
    RemoveHook();
}

void cMouse::Activate()
{
    InstallHook();
}

void cMouse::InstallHook()
{
    if (mHooked || !mEnabled)
        return;
    int32_t x = 0;
    int32_t y = 0;
    Qorv::aInputServer::GetClientPointer(x, y);
    mLastX = static_cast<float>(x);
    mLastY = static_cast<float>(y);
    // A hook that cannot be installed leaves movements unscaled; nothing is logged.
    mHooked = Qorv::aInputServer::InstallPointerMoveHook([](int32_t targetX, int32_t targetY) {
        if (cMouse* mouse = cMouse::GetSingletonPtr())
            mouse->MoveCursor(static_cast<float>(targetX), static_cast<float>(targetY));
    });
}

void cMouse::RemoveHook()
{
    if (!mHooked)
        return;
    Qorv::aInputServer::RemovePointerMoveHook();
    mHooked = false;
}

// The pointer already stands at the target when the hook runs: it is put back only when the scaled
// movement ends elsewhere, so a factor of 1 (or a pointer outside the window) is left alone.
void cMouse::MoveCursor(float x, float y)
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    const bool active = app && app->IsActive();
    const bool fullscreen = graphics && graphics->IsFullscreen();
    const int width = graphics ? graphics->GetClientWidth() : 0;
    const int height = graphics ? graphics->GetClientHeight() : 0;
    // Where the pointer stood before this movement (the last place the hook put it).
    const bool inside = mLastX >= 0.0f && mLastX < static_cast<float>(width) && mLastY >= 0.0f &&
                        mLastY < static_cast<float>(height);
    const float targetX = x;
    const float targetY = y;
    if (active && (fullscreen || inside)) {
        // A factor beyond reason would leave no finite place: the pointer then stays where it went.
        x = Qorv::Math::FiniteOr(mLastX + (x - mLastX) * mSpeedFactor, targetX);
        y = Qorv::Math::FiniteOr(mLastY + (y - mLastY) * mSpeedFactor, targetY);
    }
    // Held at 16 bits: no client pixel lies beyond, and the pointer's own arithmetic stays within int.
    const int32_t placedX = Qorv::Math::SaturatingCast<int16_t>(x);
    const int32_t placedY = Qorv::Math::SaturatingCast<int16_t>(y);
    if (placedX != static_cast<int32_t>(targetX) || placedY != static_cast<int32_t>(targetY))
        Qorv::aInputServer::WarpPointer(placedX, placedY);
    mLastX = x;
    mLastY = y;
}
