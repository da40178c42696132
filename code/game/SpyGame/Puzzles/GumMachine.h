#pragma once
// CGumMachine ("GumMachine"): a gum machine with a lever and a pointer. A press on "LEVER" plays its
// animation; once it has run, the pointer "STRELKA" steps to the next position item (STRELKA1, STRELKA2,
// ..., wrapping round). The script asks "CheckResult": "GumOk" when the pointer rests on a winning
// position ([SETUP] "WinIndex" of room_ext.ini), "GumFail" otherwise. Each reset puts the pointer on a
// random losing position. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <vector>

class CGumMachine : public CRoomBase {
public:
    CGumMachine();
    ~CGumMachine() override;

    static std::wstring GetClassStaticName() { return L"GumMachine"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, the pointer, the positions, the pointer index, the winning indices, the lever and
    // whether a pull runs.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;

    std::int32_t GetPointerIndex() const { return mPointerIndex; }
    std::size_t GetPositionCount() const { return mPositions.size(); }
    const std::vector<std::int32_t>& GetWinningIndices() const { return mWinning; }
    bool IsLeverPulled() const { return mLeverPulled; }

private:
    // The pointer goes onto the position item of the pointer index (nothing without one).
    void PlacePointer();

    CSpyItem* mPointer = nullptr;
    std::vector<CSpyItem*> mPositions;
    std::int32_t mPointerIndex = 0;
    std::vector<std::int32_t> mWinning;
    CSpyItem* mLever = nullptr;
    bool mLeverPulled = false;
    Qorv::aPlayEndWait mLeverWait; // the pull's end: a looping lever ends it at the end of its run
};
