#pragma once
// ItemFlicker: makes a set of a room's items flicker in random bursts (a faulty light), with an optional
// sound and a script hook at the start of each burst. A room member. Main thread only.
#include "game/SpyGame/Rooms/RoomEffects.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Qorv {
class aSound;
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CRoomBase;
class CSpyItem;

class ItemFlicker {
public:
    ItemFlicker();
    ~ItemFlicker();

    // Reads "Lighters" and the ranges of the section, then restarts the schedule.
    void Load(CRoomBase* room, Qorv::aFileSystem::aOptionsFile& file, const std::wstring& section);
    // The sound may be null; the user function runs at the start of each burst.
    void Update(float dt, Qorv::aSound* sound, const std::wstring& functionName);
    // The schedule and its timers; not the items.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    // Draws every step of the schedule anew (50 steps, made on the first call).
    void GenerateSteps();
    // Every item and its flicker alpha to that alpha (with linked items).
    void SetAllAlphas(float alpha);
    // The flicker alpha of the item of that name; 1 when it does not flicker.
    float GetItemAlpha(const std::wstring& name) const;

    // A step whose fade time is 0 never fades: the burst it starts stands still with the items at alpha 1.
    static constexpr std::size_t kStepCount = 50;

    const std::vector<std::pair<CSpyItem*, float>>& GetItems() const { return mItems; }
    const std::vector<FlickerStep>& GetSteps() const { return mSteps; }
    std::uint32_t GetStepIndex() const { return mStepIndex; }
    bool IsWaiting() const { return mWaiting; }
    std::int32_t GetFlickerCount() const { return mFlickerCount; }

private:
    void StartFlicker(const FlickerStep& step);

    CRoomBase* mOwner = nullptr;
    std::vector<std::pair<CSpyItem*, float>> mItems;
    std::vector<FlickerStep> mSteps;
    std::uint32_t mStepIndex = 0;
    float mWaitTimer = 0.0f;
    float mFadeTimer = 0.0f;
    float mRate = 0.0f;
    // Ranges; the key defaults until a section sets them.
    float mWaitMin = 1.0f;
    float mWaitMax = 3.0f;
    float mAlphaMin = 0.0f;
    float mAlphaMax = 0.2f;
    float mFadeMin = 0.01f;
    float mFadeMax = 0.05f;
    std::int32_t mFlickerCount = 0;
    bool mWaiting = true;
};
