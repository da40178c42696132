#pragma once
// CMouseFreeze: the click-spam penalty. Too many clicks in a short window while a listed room task is open
// slow the cursor down for a while (fade in, freeze, fade out). Owned by the investigation; settings from
// section "MouseFreeze" of "quest_engine.ini". Main thread only.
#include <cstdint>

class CMouseFreeze {
public:
    enum Mode : std::int32_t {
        MODE_STEADY = 0,
        MODE_SLOWING = 1,    // the slow-down fades in
        MODE_RECOVERING = 2, // the slow-down fades out
    };

    CMouseFreeze();
    ~CMouseFreeze();
    CMouseFreeze(const CMouseFreeze&) = delete;
    CMouseFreeze& operator=(const CMouseFreeze&) = delete;

    // Reads the settings and the two sounds; steady, not frozen.
    void LoadSettings();
    // Ends the freeze: a full interrupt at once, a partial one through the recovery fade.
    void Interrupt(bool full);
    // Clears the counting window; skipNext skips the next counting call.
    void Reset(bool skipNext);
    // Counts this frame's click; the limit starts the freeze.
    void CountClick(float dt);
    // Advances the timers and the cursor slow-down; enabled is false while the in-game menu is open.
    void Update(float dt, bool enabled);

    bool IsFrozen() const;
    bool IsEnabled() const;
    Mode GetMode() const;
};
