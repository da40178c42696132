#pragma once
// Slows the mouse pointer down: while enabled, every movement of the pointer over the game window is
// scaled by a factor and the pointer put where the scaled movement ends. The original's low-level system
// hook exists here only inside our window (the input server's pointer hook and warp); where the system
// does not let a program move the pointer, movements stay unscaled, as with a hook that cannot be
// installed. Owned by the gameplay controller, switched by the click-spam penalty. Main thread only.
#include "qorv_base/templates/a_singleton.h"

class cMouse : public Qorv::Templates::aSingleton<cMouse> {
public:
    cMouse();
    ~cMouse();
    cMouse(const cMouse&) = delete;
    cMouse& operator=(const cMouse&) = delete;

    // On installs the hook (when none is installed); off removes it.
    void SetEnabled(bool enabled);
    // The fraction of each movement the pointer follows; takes effect with the next movement.
    void SetSpeedFactor(float factor);
    // The application lost the foreground: removes the hook.
    void Deactivate();
    // The application is in front again: installs the hook when the slow-down is enabled.
    void Activate();
    // The hook's work for a movement to (x, y), client pixels of the window.
    void MoveCursor(float x, float y);

    bool IsEnabled() const { return mEnabled; }
    bool IsHookInstalled() const { return mHooked; }
    float GetSpeedFactor() const { return mSpeedFactor; }

private:
    void InstallHook();
    void RemoveHook();

    bool mEnabled = false;
    float mSpeedFactor = 0.01f;
    bool mHooked = false;
    float mLastX = 0.0f;
    float mLastY = 0.0f;
};
