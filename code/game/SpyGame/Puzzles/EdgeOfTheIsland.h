#pragma once
// CEdgeOfTheIsland ("EdgeOfTheIsland"): a scene where leaves fall from the trees in gusts. The room owns
// the falling-leaves effect (section "Leaves" of "room.ini"), restarts it on reset and runs it while the
// room is active; items of the group "Leaves" advance faster or slower by their falling leaf's speed
// factor. Nothing of the leaves is saved. Main thread only.
#include "game/SpyGame/Puzzles/FallingLeaves.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CEdgeOfTheIsland : public CRoomBase {
public:
    CEdgeOfTheIsland();
    ~CEdgeOfTheIsland() override;

    static std::wstring GetClassStaticName() { return L"EdgeOfTheIsland"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit only.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    // The items in creation order, those of the group "Leaves" (exactly so) at their leaf's speed factor.
    void UpdateObjects(float dt) override;

    const FallingLeaves& GetLeaves() const { return mLeaves; }

private:
    FallingLeaves mLeaves;
};
