#pragma once
// Slows the mouse cursor down: while enabled, a low-level mouse hook swallows every movement and moves the
// cursor by only a fraction of it. Owned by the gameplay controller, switched by the click-spam penalty.
// Main thread only (the hook runs on the thread that installed it).
#include "qorv_base/templates/a_singleton.h"

class cMouse : public Qorv::Templates::aSingleton<cMouse> {
public:
    cMouse();
    ~cMouse();

    // On installs the hook (when none is installed); off removes it.
    void SetEnabled(bool enabled);
    // The fraction of each movement the cursor follows; takes effect with the next movement.
    void SetSpeedFactor(float factor);
    // The application lost the foreground: removes the hook.
    void Deactivate();
    // The application is in front again: installs the hook when the slow-down is enabled.
    void Activate();
    // The hook's work for a movement to (x, y), screen pixels.
    void MoveCursor(float x, float y);
};
