#pragma once
// CCH_Exterior ("CH_Exterior"): an exterior scene with a bush that rustles now and then. After a random
// wait the bush item ([Kust] "Item" of "room.ini") swings about its pivot along a new damped zig-zag curve
// for a random time while one of the sounds chex_bush0..2 plays, then waits again. Runs only while the
// room is active and the bush unlocked; nothing of it is saved. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCH_Exterior : public CRoomBase {
public:
    // The swinging bush.
    struct BushShaker {
        enum State : std::int32_t { kSwinging = 1, kWaiting = 2 };

        CSpyItem* item = nullptr;
        float elapsed = 0.0f;
        float duration = 0.0f;
        std::shared_ptr<Qorv::Math::aInterpolator<float, 0>> curve;
        std::int32_t state = kWaiting;
        Qorv::aVector2 angleRange;  // degrees
        Qorv::aVector2 swingTime;   // seconds
        Qorv::aVector2 waitTime;    // seconds
        std::int32_t iterationsMin = 0;
        std::int32_t iterationsMax = 0;
        std::int32_t iterations = 0; // back-and-forth swings of the current curve

        // Reads the current section ("Kust") of the file: the item, the ranges and the pivot; the first
        // swing starts on the next frame. Without the item there is no bush.
        void Load(CRoomBase& room, const Qorv::aFileSystem::aOptionsFile& file);
        // A new random curve and a new wait.
        void NewCycle();
        // One frame; a swing's start plays one of the sounds.
        void Update(float dt, const std::vector<Qorv::aSound*>& sounds);
    };

    CCH_Exterior();
    ~CCH_Exterior() override;

    static std::wstring GetClassStaticName() { return L"CH_Exterior"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;

    const BushShaker& GetBush() const { return mBush; }
    const std::vector<Qorv::aSound*>& GetBushSounds() const { return mBushSounds; }

private:
    std::vector<Qorv::aSound*> mBushSounds;
    BushShaker mBush;
};
