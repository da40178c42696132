#pragma once
// CFootprint ("Footprint"): with a section "INV3" in "room_ext.ini" the dust is brushed off a footprint
// with the brush "SHETKA" (DustBrushing, settings read from "INV3" by name); once enough of it is gone
// "WinPuzzle" runs, once. Without that section the room is a plain scene that hides "BOTTLE" and "MASK"
// at reset. The dust starts afresh each time the room's pictures are made ready; saves keep the erased
// pixels. Main thread only.
#include "game/SpyGame/Puzzles/DustBrushing.h"
#include "game/SpyGame/Rooms/RoomBase.h"

class CFootprint : public CRoomBase {
public:
    CFootprint();
    ~CFootprint() override;

    static std::wstring GetClassStaticName() { return L"Footprint"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    void Leave() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void Draw() override;
    void StopSounds() override;

    bool IsBrushMode() const { return mBrushMode; }
    const DustBrushing& GetDust() const { return mDust; }

private:
    bool mBrushMode = false;
    DustBrushing mDust;
};
