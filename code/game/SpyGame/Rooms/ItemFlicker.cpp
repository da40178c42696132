/*
 * Dims a set of items and brings them back in short bursts separated by pauses, following a
 * schedule of random steps. Load picks the items and ranges; Update then alternates between
 * waiting and flickering, where one flicker is a fade out and a fade back governed by the sign of
 * mRate. The step index moves on after each flicker, not after each burst, and the whole schedule
 * is drawn again when it runs out.
 */
#include "game/SpyGame/Rooms/ItemFlicker.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"

#include <algorithm>
#include <cmath>

using Qorv::aSerialize::aSerializeUnit;

ItemFlicker::ItemFlicker() = default;
ItemFlicker::~ItemFlicker() = default;

void ItemFlicker::Load(CRoomBase* room, Qorv::aFileSystem::aOptionsFile& file, const std::wstring& section)
{
    mOwner = room;
    // A missing section keeps the items and ranges already held, but the schedule below still
    // restarts.
    if (file.SetCurrentSection(section)) {
        mItems.clear();
        std::vector<std::wstring> names;
        ReadCommaListKey(file, L"Lighters", names, L", ");
        for (const std::wstring& name : names) {
            if (!room || !room->HasItem(name)) continue;
            CSpyItem* item = room->GetItem(name);
            mItems.emplace_back(item, item->GetAlpha());
        }
        mWaitMin = file.GetCurrentFloat(L"TimerLeft", 1.0f);
        mWaitMax = file.GetCurrentFloat(L"TimerRight", 3.0f);
        mAlphaMin = file.GetCurrentFloat(L"AlphaLeft", 0.0f);
        mAlphaMax = file.GetCurrentFloat(L"AlphaRight", 0.2f);
        mFadeMin = file.GetCurrentFloat(L"PeriodLeft", 0.01f);
        mFadeMax = file.GetCurrentFloat(L"PeriodRight", 0.05f);
    }
    GenerateSteps();
    mStepIndex = 0;
    mWaitTimer = 0.0f;
    mFlickerCount = 0;
    mWaiting = true;
}

void ItemFlicker::GenerateSteps()
{
    if (mSteps.empty()) mSteps.resize(kStepCount);
    for (FlickerStep& step : mSteps) {
        step.wait = RandomFloat(mWaitMin, mWaitMax);
        step.minAlpha = RandomFloat(mAlphaMin, mAlphaMax);
        step.fadeTime = RandomFloat(mFadeMin, mFadeMax);
        // One to three: a draw of 7 leaves 1 and gives 2.
        step.repeats = Qorv::Rand() % 3 + 1;
    }
}

void ItemFlicker::StartFlicker(const FlickerStep& step)
{
    // Alpha lost per second: fading to 0.2 in 0.04 s gives 0.8 / 0.04 = 20. Update flips the sign
    // for the way back.
    mRate = (1.0f - step.minAlpha) / step.fadeTime;
    mFadeTimer = 0.0f;
}

void ItemFlicker::SetAllAlphas(float alpha)
{
    for (auto& [item, itemAlpha] : mItems) {
        itemAlpha = alpha;
        item->SetAlpha(alpha, true);
    }
}

float ItemFlicker::GetItemAlpha(const std::wstring& name) const
{
    for (const auto& [item, alpha] : mItems)
        if (item->NameEquals(name)) return alpha;
    return 1.0f;
}

void ItemFlicker::Update(float dt, Qorv::aSound* sound, const std::wstring& functionName)
{
    if (mSteps.empty()) GenerateSteps();
    if (mStepIndex >= mSteps.size()) mStepIndex = 0;
    // The step of the frame's start, in place: a redraw of the schedule below redraws it too, and the
    // burst's repeat test reads it as redrawn.
    const FlickerStep& step = mSteps[mStepIndex];

    if (mWaiting) {
        mWaitTimer += dt;
        if (step.wait > mWaitTimer) return;
        mFlickerCount = 0;
        mWaiting = false;
        StartFlicker(step);
        if (mOwner && !functionName.empty()) mOwner->RunUserFunctionIfExist(functionName);
    }

    if (step.fadeTime <= mFadeTimer) return;
    mFadeTimer += dt;

    if (mFadeTimer < step.fadeTime) {
        // The frame that reaches the fade time does not come here, so the alphas stop a little
        // short of the step's minimum; SetAllAlphas at the flicker's end removes what is left
        // over.
        for (auto& [item, alpha] : mItems) {
            alpha -= dt * mRate;
            if (alpha > 0.9999f) alpha = 1.0f;
            if (alpha < 0.0001f) alpha = 0.0f;
            item->SetAlpha(alpha, true);
        }
        if (sound) {
            PlaySoundIfIdle(sound);
            // The volume climbs from near 0 towards 1 in both halves of a flicker: 0.01 s into a
            // fade of 0.04 s gives 0.25.
            sound->SetVolume(mFadeTimer / step.fadeTime);
        }
        return;
    }
    // A step whose minimum alpha is 1 has a rate of 0, so it skips the fade back and ends after
    // one pass.
    if (mRate > 0.0f) { // faded out: fade back in the same time
        mRate = -mRate;
        mFadeTimer = 0.0f;
        return;
    }

    if (++mStepIndex >= mSteps.size()) {
        GenerateSteps();
        mStepIndex = 0;
    }
    // The count is held against the step just finished, while the next flicker runs on the
    // following one. A burst starting on step 5 with 3 repeats goes on to step 6; if that one has
    // 1 repeat, the count of 2 ends the burst and step 7 supplies the next wait.
    ++mFlickerCount;
    if (mFlickerCount < step.repeats) {
        StartFlicker(mSteps[mStepIndex]);
    } else {
        mWaiting = true;
        mWaitTimer = 0.0f;
    }
    SetAllAlphas(1.0f);
}

void ItemFlicker::Serialize(aSerializeUnit& unit)
{
    // The order and sizes here are the save format, the same for reading and writing.
    SerializeStepVector(unit, mSteps);
    unit.SerializeBytes(&mStepIndex, 4);
    Qorv::aSerialize::SerializeFloat(unit, mWaitTimer);
    Qorv::aSerialize::SerializeFloat(unit, mFadeTimer);
    // A step of no fade time gives an infinite rate (NaN when it fades to 1), a huge fade an infinite one:
    // saved as they stand. NaN is checked below: it is never written for a step that fades.
    unit.SerializeBytes(&mRate, 4);
    for (float* value : {&mWaitMin, &mWaitMax, &mAlphaMin, &mAlphaMax, &mFadeMin, &mFadeMax})
        Qorv::aSerialize::SerializeFloat(unit, *value);
    unit.SerializeBytes(&mFlickerCount, 4);
    Qorv::aSerialize::SerializeFlag(unit, mWaiting);
    if (!unit.IsReading()) return;
    // A save may hold an index past the steps.
    if (mStepIndex >= mSteps.size()) mStepIndex = 0;
    if (std::isnan(mRate) && !mSteps.empty() && mSteps[mStepIndex].fadeTime > 0.0f)
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
}
