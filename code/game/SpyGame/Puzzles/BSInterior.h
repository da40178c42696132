#pragma once
// CBSInterior ("BSInterior"): a scene that plays one of its animated items at a time, picked at random by
// weight from [SETUP] "AnimList" of "room_ext.ini" ("ITEM:weight" entries); an item whose animation has
// ended is hidden and the next is picked. Runs while the room is active; the list is loaded once, after the
// room's load. Main thread only.
#include "game/SpyGame/Rooms/RoomAnimObject.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CBSInterior : public CRoomBase {
public:
    CBSInterior();
    ~CBSInterior() override;

    static std::wstring GetClassStaticName() { return L"BSInterior"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only: the items come back shown as saved, the list's choice stays as it was.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;

    const RoomAnimObject& GetAnimations() const { return mAnimations; }

private:
    void LoadAnimList();

    RoomAnimObject mAnimations;
};
