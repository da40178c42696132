/*
 * Turns rapid left clicks into a temporary slow-down of the cursor. CountClick gathers presses in
 * a timed window and starts the freeze at the limit; Update then moves the speed factor down,
 * waits, and calls Interrupt to begin the recovery. mFrozen covers the fade in and the slow
 * stretch, while mMode tells which fade is running, so a recovering cursor is no longer frozen.
 * LoadSettings has to run first, as it finds the sounds and sets the times.
 */
#include "game/SpyGame/Investigation/MouseFreeze.h"

#include "game/SpyGame/Shell/Mouse.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Null when there is no resource manager or the resource is not a sound; PlaySound then stays
// silent.
Qorv::aSound* FindSound(const wchar_t* name)
{
    Qorv::aResManager* resManager = Qorv::aResManager::GetSingletonPtr();
    if (!resManager) return nullptr;
    return dynamic_cast<Qorv::aSound*>(resManager->GetResource(name, L"", Qorv::ResKind::Sound, false));
}

bool LeftButtonWentDown()
{
    const Qorv::aApplication* application = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = application ? application->GetInputServer() : nullptr;
    return input && input->GetButtonState(0) == Qorv::aInputServer::STATE_PRESSED;
}

// A time of the freeze ("nan" or "inf" reads 0, as a word that is not a number does); at most an hour, so the float timers, which
// stop growing by a frame's dt after a few days, reach it and the cursor is let go.
float FreezeTime(const Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key, float fallback)
{
    constexpr float kLongest = 3600.0f;
    return std::min(Qorv::Math::FiniteOr(ini.GetCurrentFloat(key, fallback), fallback), kLongest);
}

} // namespace

CMouseFreeze::CMouseFreeze() = default;

CMouseFreeze::~CMouseFreeze() = default;

void CMouseFreeze::LoadSettings()
{
    // These values hold when the section is missing; the same numbers serve as fallbacks for
    // single missing keys.
    mClicksLimit = 3;
    mTimeBetweenClicks = 1.1f;
    mFreezingTime = 5.0f;
    mSpeedDivisor = 10.0f;
    mFadeInTime = 0.3f;
    mFadeOutTime = 1.0f;
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    if (ini.SetCurrentSection(L"MouseFreeze")) {
        // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping to a negative
        // limit.
        mClicksLimit = static_cast<std::int16_t>(std::clamp<std::int32_t>(
            ini.GetCurrentInt(L"clicks_limit", 3), std::numeric_limits<std::int16_t>::min(),
            std::numeric_limits<std::int16_t>::max()));
        mTimeBetweenClicks = FreezeTime(ini, L"time_between_clicks", 1.1f);
        mFreezingTime = FreezeTime(ini, L"freezing_time", 5.0f);
        const float divisor = ini.GetCurrentFloat(L"freezing_msSpeedKf", 10.0f);
        // The speed factor is its inverse: zero or less would make the cursor race or run backwards, a
        // divisor so small that the inverse is infinite would throw it off the screen.
        if (divisor > 0.0f && std::isfinite(divisor) && std::isfinite(1.0f / divisor))
            mSpeedDivisor = divisor;
        else
            Qorv::Log::LogError(L"CMouseFreeze::LoadSettings(). Bad freezing_msSpeedKf " + std::to_wstring(divisor) +
                                L", 10 is used.");
        mFadeInTime = FreezeTime(ini, L"freezing_fadeInTime", 0.3f);
        mFadeOutTime = FreezeTime(ini, L"freezing_fadeOutTime", 1.0f);
    }
    // With the defaults this is 5 + 0.3 + 1 = 6.3 seconds. Update takes the fade out off again, so
    // recovery starts after 5.3.
    mFreezeTotal = mFreezingTime + mFadeInTime + mFadeOutTime;
    mFreezeSound = FindSound(L"cursor_freeze");
    mUnfreezeSound = FindSound(L"cursor_unfreeze");
    mWindowTimer = 0.0f;
    mFreezeTimer = 0.0f;
    mClickCount = 0;
    SetSpeedFactor(1.0f / mSpeedDivisor);
    mFrozen = false;
    mSkipNext = false;
    mMode = MODE_STEADY;
}

// A full interrupt clears mFrozen first, so the last block is passed over: no recovery and no
// sound. A partial one leaves the mouse hooked until Update has finished the fade.
void CMouseFreeze::Interrupt(bool full)
{
    if (full) {
        HookMouse(false);
        mFadeTimer = 0.0f;
        mFrozen = false;
        mSkipNext = false;
        mMode = MODE_STEADY;
    }
    mWindowTimer = 0.0f;
    mSkipNext = false;
    mClickCount = 0;
    mEnabled = true;
    if (mFrozen) {
        mFrozen = false;
        mMode = MODE_RECOVERING;
        PlaySound(mUnfreezeSound);
    }
}

// Touches only the counting; a freeze that is already running goes on.
void CMouseFreeze::Reset(bool skipNext)
{
    mWindowTimer = 0.0f;
    mClickCount = 0;
    mSkipNext = skipNext;
}

void CMouseFreeze::CountClick(float dt)
{
    // The skipped call adds neither its click nor its dt to the window.
    if (mSkipNext) {
        mSkipNext = false;
        return;
    }
    // Clicks made during the recovery count again, because Interrupt has already cleared mFrozen.
    if (!mEnabled || mFrozen) return;
    // The window runs from its own start, not from the last click. At 1.1 seconds, presses at 0.2,
    // 0.6 and 1.0 reach a limit of 3. The call that overruns it only clears the count, so a press
    // in that frame is lost.
    mWindowTimer += dt;
    if (mWindowTimer > mTimeBetweenClicks) {
        mWindowTimer = 0.0f;
        mClickCount = 0;
        mSkipNext = false;
        return;
    }
    if (!LeftButtonWentDown()) return;
    ++mClickCount;
    // A limit of 1 or less freezes on the first click.
    if (mClickCount < mClicksLimit) return;
    mFrozen = true;
    HookMouse(true);
    // The fade in starts from full speed, whatever factor was set before.
    SetSpeedFactor(1.0f);
    mFreezeTimer = 0.0f;
    mWindowTimer = 0.0f;
    mMode = MODE_SLOWING;
    mSkipNext = false;
    mClickCount = 0;
    PlaySound(mFreezeSound);
}

void CMouseFreeze::Update(float dt, bool enabled)
{
    // A change of state only switches the factor and uses up the frame. While disabled no timer
    // advances, so an open freeze picks up where it stopped.
    if (enabled != mEnabled) {
        mEnabled = enabled;
        SetSpeedFactor(enabled ? 1.0f / mSpeedDivisor : 1.0f);
        return;
    }
    if (!mEnabled) return;
    if (mFrozen) {
        mFreezeTimer += dt;
        // Interrupt sets MODE_RECOVERING, so the recovery branch below already takes its first
        // step in this same call.
        if (mFreezeTimer > mFreezeTotal - mFadeOutTime) Interrupt(false);
    }
    const float slow = 1.0f / mSpeedDivisor;
    if (mMode == MODE_SLOWING) {
        mFadeTimer += dt;
        if (mFadeTimer < mFadeInTime) {
            // Falls evenly from 1 to slow: with a divisor of 10 and a fade of 0.3, at 0.15 seconds
            // the factor is 1 - 0.9 * 0.5 = 0.55.
            SetSpeedFactor(1.0f - (1.0f - slow) * (mFadeTimer / mFadeInTime));
        } else {
            // A fade time of zero comes straight here, so the division above never sees it.
            // Clearing the timer lets the recovery fade start from zero.
            SetSpeedFactor(slow);
            mFadeTimer = 0.0f;
            mMode = MODE_STEADY;
        }
    } else if (mMode == MODE_RECOVERING) {
        mFadeTimer += dt;
        if (mFadeTimer < mFadeOutTime) {
            // The reverse climb: a quarter of the way through the fade the factor is 0.1 + 0.25 *
            // 0.9 = 0.325.
            SetSpeedFactor(slow + (mFadeTimer / mFadeOutTime) * (1.0f - slow));
        } else {
            HookMouse(false);
            mFadeTimer = 0.0f;
            mMode = MODE_STEADY;
        }
    }
}

// The factor is recorded even when there is no mouse object to receive it; HookMouse does the same
// with its flag.
void CMouseFreeze::SetSpeedFactor(float factor)
{
    mSpeedFactor = factor;
    if (cMouse* mouse = cMouse::GetSingletonPtr()) mouse->SetSpeedFactor(factor);
}

void CMouseFreeze::HookMouse(bool hook)
{
    mHooked = hook;
    if (cMouse* mouse = cMouse::GetSingletonPtr()) mouse->SetEnabled(hook);
}

void CMouseFreeze::PlaySound(Qorv::aSound* sound)
{
    if (sound) sound->Play(false, false);
}
