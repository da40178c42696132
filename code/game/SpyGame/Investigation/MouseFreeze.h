#pragma once
// CMouseFreeze: the click-spam penalty. Too many clicks in a short window while a listed room task is open
// slow the cursor down for a while (fade in, freeze, fade out). Owned by the investigation; settings from
// section "MouseFreeze" of "quest_engine.ini"; the slow-down itself is the game mouse object's (cMouse).
// Main thread only.
#include <cstdint>

namespace Qorv {
class aSound;
}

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
    // Counts this frame's click (the left button went down); the limit starts the freeze.
    void CountClick(float dt);
    // Advances the timers and the cursor slow-down; enabled is false while the in-game menu is open.
    void Update(float dt, bool enabled);

    bool IsFrozen() const { return mFrozen; }
    bool IsEnabled() const { return mEnabled; }
    Mode GetMode() const { return static_cast<Mode>(mMode); }
    std::int16_t GetClickCount() const { return mClickCount; }
    // What the mouse object was told last: the speed factor and whether it hooks the mouse.
    float GetSpeedFactor() const { return mSpeedFactor; }
    bool IsMouseHooked() const { return mHooked; }

private:
    void SetSpeedFactor(float factor);
    void HookMouse(bool hook);
    static void PlaySound(Qorv::aSound* sound);

    std::int32_t mMode = MODE_STEADY;
    std::int16_t mClicksLimit = 3;
    std::int16_t mClickCount = 0;
    float mTimeBetweenClicks = 1.1f;
    float mWindowTimer = 0.0f;
    float mFreezeTimer = 0.0f;
    float mFadeTimer = 0.0f;
    float mFreezeTotal = 6.3f;
    float mSpeedDivisor = 10.0f;
    float mFadeInTime = 0.3f;
    float mFadeOutTime = 1.0f;
    float mFreezingTime = 5.0f;
    bool mSkipNext = false;
    bool mFrozen = false;
    bool mEnabled = true;
    Qorv::aSound* mFreezeSound = nullptr;
    Qorv::aSound* mUnfreezeSound = nullptr;
    float mSpeedFactor = 1.0f;
    bool mHooked = false;
};
