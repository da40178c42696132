#pragma once
// CFountain ("Fountain"): a scene that tells its script, by the user function "InEndDrain", when the
// drain's animation ("WATER_DRAIN") has ended while the drain is shown; in every active frame until the
// script hides the drain or restarts it (a looping drain: once at the end of each run). Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>

class CFountain : public CRoomBase {
public:
    CFountain();
    ~CFountain() override;

    static std::wstring GetClassStaticName() { return L"Fountain"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;

private:
    CSpyItem* mDrain = nullptr;
    Qorv::aPlayEndWait mDrainWait;
};
