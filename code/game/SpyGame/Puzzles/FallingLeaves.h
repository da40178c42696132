#pragma once
// FallingLeaves: a room effect that drops some of the room's items as leaves in gusts. After a random pause a
// random few of the leaf items, shuffled, start one after another with random delays; each shows itself,
// plays its own animation (the owning room advances it by the leaf's speed factor, GetLeafFactor) and is done
// when that animation stops; the pause before the next gust runs once the last leaf is done. Restart tints
// every leaf from the colour table. Settings: section "Leaves" of the room's "room.ini". Owned by value by a
// room, which calls Load after its items exist, Restart on reset and Update while active. Nothing is saved.
// Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CSpyItem;
class CSpyItemManager;

class FallingLeaves {
public:
    struct Leaf {
        enum State : std::int32_t { Idle = 0, Waiting = 1, Falling = 2 };

        FallingLeaves* owner = nullptr;
        std::int32_t state = Idle;
        CSpyItem* item = nullptr;
        float delay = 0.0f;       // seconds before the leaf shows; -1 once shown
        float speedFactor = 1.0f; // multiplies the item's frame time while the leaf falls

        // Restarts the item's animation hidden and draws its delay and speed factor.
        void Start();
        // One frame; true on the frame the fall has ended.
        bool Update(float dt);
    };

    FallingLeaves() = default;
    FallingLeaves(const FallingLeaves&) = delete;
    FallingLeaves& operator=(const FallingLeaves&) = delete;

    // Reads [Leaves] of the file and finds the leaf items ("Items"); a name the room lacks is logged and
    // skipped. Without the section the effect has no leaves.
    void Load(Qorv::aFileSystem::aOptionsFile& file, const CSpyItemManager& items);
    // Every leaf idle, hidden and tinted anew; the first pause is drawn.
    void Restart();
    void Update(float dt);
    // The speed factor of the item's first leaf in the current gust; 1 for any other item.
    float GetLeafFactor(const CSpyItem* item) const;

    const std::vector<Leaf>& GetLeaves() const { return mLeaves; }
    const std::vector<std::uint32_t>& GetActive() const { return mActive; }
    const std::vector<std::uint32_t>& GetColours() const { return mColours; }
    float GetWindTimer() const { return mWindTimer; }
    std::int32_t GetMinCount() const { return mMinCount; }
    std::int32_t GetMaxCount() const { return mMaxCount; }

    // How many leaves a gust starts out of n (rand() drawn as the settings say).
    std::int32_t DrawGustCount(std::int32_t n) const;

private:
    void StartGust();

    std::vector<std::uint32_t> mColours;
    std::int32_t mMinCount = 1;
    std::int32_t mMaxCount = 3;
    Qorv::aVector2 mStartDelay{0.0f, 1.0f};
    Qorv::aVector2 mWindTime{1.0f, 5.0f};
    Qorv::aVector2 mSpeedRange{1.0f, 1.0f};
    float mWindTimer = 0.0f;
    std::vector<Leaf> mLeaves;
    std::vector<std::uint32_t> mActive;
};
