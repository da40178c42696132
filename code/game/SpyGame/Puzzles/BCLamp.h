#pragma once
// CBCLamp ("BCLamp"): a scene lit with a match. The matches ("MATCHES") or the burning match ("MATCH") on
// the cursor over the room burn: the cursor item becomes this room's "MATCH" with the flame
// ("FIRE_EFFECTS_ON") drawn over it; off the room the match goes out and the inventory's "MATCHES" returns
// to the cursor; dropping the burning match puts the matches back into the inventory. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CBCLamp : public CRoomBase {
public:
    CBCLamp();
    ~CBCLamp() override;

    static std::wstring GetClassStaticName() { return L"BCLamp"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only: a loaded room starts unlit.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SkipPuzzle() override;
    void SetHeldItem(CSpyItem* item) override;
    void UpdateHeldItem(float dt) override;

    bool IsLit() const { return mLit; }

private:
    CSpyItem* mFlame = nullptr;
    bool mLit = false;
};
