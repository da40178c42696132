#pragma once
// CSY_HutInterior_CupboardLock ("SY_HutInterior_CupboardLock"): six drum counters, each an advanced
// animation showing the digits 0-9. A click turns a drum on by one digit, frame by frame at 30 frames a
// second. The room's script sets the target digits by coin commands and may let every drum run to its
// target ("SOLVE"); all drums at rest on their targets run "OnPuzzleWin". Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <vector>

namespace Qorv {
class aAdvAnim;
}

class CSY_HutInterior_CupboardLock : public CRoomBase {
public:
    static constexpr std::size_t kCounters = 6;
    static constexpr float kStepDelay = 1.0f / 30.0f;

    struct Counter {
        Qorv::aAdvAnim* anim = nullptr;
        std::int32_t digit = -1;
        std::int32_t target = -2; // -1 unset, -2 for a counter without an item
        std::int32_t frame = -1;
        std::int32_t frameCount = -1;
        std::vector<float> steps; // delays of the frame steps still to show
    };

    CSY_HutInterior_CupboardLock();
    ~CSY_HutInterior_CupboardLock() override;

    static std::wstring GetClassStaticName() { return L"SY_HutInterior_CupboardLock"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;

    bool IsSolved() const { return mSolved; }
    const std::vector<Counter>& GetCounters() const { return mCounters; }
    // One digit on: the frame steps of one digit queue behind the earlier ones.
    void StepCounter(Counter& counter);

private:
    void SetUp();
    void BindAnimations();
    void AnimateCounter(Counter& counter, float dt);
    void Solve();
    void TakeCoin(const std::wstring& name);

    bool mSolved = false;
    std::vector<CSpyItem*> mCounterItems;
    std::vector<Counter> mCounters{kCounters};
    Qorv::aSound* mClickSound = nullptr;
};
