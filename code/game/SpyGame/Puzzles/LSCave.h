#pragma once
// CLSCave ("LSCave"): a dark cave whose glints ("BLIK" + j + k) shimmer with one flickering light: while the
// room is active a CLighter wanders between the alpha limits of [LIGHTER] in "room_ext.ini" and every glint
// takes its value. The light is not saved; a reset starts it at a random level. Main thread only.
#include "game/SpyGame/Rooms/Lighter.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <vector>

class CLSCave : public CRoomBase {
public:
    CLSCave();
    ~CLSCave() override;

    static std::wstring GetClassStaticName() { return L"LSCave"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;

    const std::vector<CSpyItem*>& GetGlints() const { return mGlints; }
    const CLighter& GetLighter() const { return mLighter; }

private:
    CLighter mLighter;
    std::vector<CSpyItem*> mGlints;
};
