#pragma once
// CScrewDown ("ScrewDown"): the screw-top in two stages. First the dust is brushed off the plate with the
// brush "SHETKA" (DustBrushing, section "SETUP"); once enough of it is gone "CommentScraped" runs and the
// two screws can be turned out with the screwdriver as in the screw-top. The dust starts afresh each time
// the room's pictures are made ready; saves keep the erased pixels. Main thread only.
#include "game/SpyGame/Puzzles/DustBrushing.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"

class CScrewDown : public CScrewTop {
public:
    CScrewDown();
    ~CScrewDown() override;

    static std::wstring GetClassStaticName() { return L"ScrewDown"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    void Leave() override;
    RoomState Update(float dt, bool busy) override;
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void Draw() override;
    void StopSounds() override;

    const DustBrushing& GetDust() const { return mDust; }

private:
    // The screw-top's whole save in an unnamed child unit of its own.
    void SerializeScrewTopUnit(Qorv::aSerialize::aSerializeUnit& unit);

    DustBrushing mDust;
};
