/*
 * Runs a lever that moves a pointer through a ring of positions, and tells the script whether the
 * pointer rests on a winning one. Loading gathers the items, and a reset then draws the start
 * index from the losing positions. A press sets mLeverPulled, which blocks further presses until
 * Update sees the animation end, steps the index and clears the flag. The result is worked out
 * only when the script asks for it.
 */
#include "game/SpyGame/Puzzles/GumMachine.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"

#include <algorithm>
#include <string>

SPY_REGISTER_ROOM_CLASS(CGumMachine);

CGumMachine::CGumMachine() = default;
CGumMachine::~CGumMachine() = default;

void CGumMachine::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mPointer = GetItem(L"STRELKA");
    mPositions.clear();
    // Numbering has to be unbroken: the first missing number ends the list, and later items are
    // not collected.
    for (int n = 1; HasItem(L"STRELKA" + std::to_wstring(n)); ++n)
        mPositions.push_back(GetItem(L"STRELKA" + std::to_wstring(n)));
    mLever = GetItem(L"LEVER");
}

void CGumMachine::Reset(bool full)
{
    CRoomBase::Reset(full);
    mWinning.clear();
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    std::vector<int> winning;
    if (ext.SetCurrentSection(L"SETUP") && ext.HasKey(L"WinIndex")) ext.GetIntList(L"WinIndex", winning, L", ");
    mWinning.assign(winning.begin(), winning.end());
    // Indices count from 0 while the item names count from 1, so index 0 is STRELKA1. With four
    // positions and WinIndex "1, 3" the candidates are 0 and 2, and the draw picks one of those.
    std::vector<std::int32_t> candidates;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(mPositions.size()); ++k)
        if (std::find(mWinning.begin(), mWinning.end(), k) == mWinning.end()) candidates.push_back(k);
    if (candidates.empty()) {
        // Every position wins, or there is none: nothing to draw from.
        LogPuzzleError(*this, L"CGumMachine::Reset", L"no losing position for the pointer; it starts on the first");
        mPointerIndex = 0;
    } else {
        mPointerIndex = candidates[static_cast<std::size_t>(Qorv::Rand()) % candidates.size()];
    }
    PlacePointer();
    if (mLever) mLever->SetAnimPause(true, false, false);
    mLeverPulled = false;
}

void CGumMachine::PlacePointer()
{
    if (!mPointer || mPointerIndex < 0 || mPointerIndex >= static_cast<std::int32_t>(mPositions.size())) return;
    mPointer->SetPos(mPositions[static_cast<std::size_t>(mPointerIndex)]->GetPos(), false);
}

RoomState CGumMachine::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (!mLever) return state;
    // The lever gets two frame times here, after the base update has run.
    if (mLever->IsAnimPlaying()) mLever->Update(2.0f * dt);
    mLever->SetVisible(true);
    // The wait is asked only during a pull, and clearing the flag below makes each pull move the
    // pointer one step. With five positions, index 4 becomes 5 and wraps to 0.
    if (mLeverPulled && !mLeverWait.IsWaiting(mLever->GetMainAnimProgress(), dt)) {
        ++mPointerIndex;
        if (mPointerIndex >= static_cast<std::int32_t>(mPositions.size())) mPointerIndex = 0;
        PlacePointer();
        mLeverPulled = false;
    }
    return state;
}

void CGumMachine::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mouse.leftPressed && mLever && !mLeverPulled && GetItemUnderCursor() == mLever) {
        mLever->SetAnimPause(false, false, false);
        mLever->RestartAnimation(false);
        mLever->SetVisible(false); // shown again by the next update, which starts its sounds
        mLeverPulled = true;
        mLeverWait.Cancel();
    }
    CRoomBase::ProcessMouse(dt);
}

void CGumMachine::RunUserFuncFromCode(const std::wstring& functionName)
{
    // Without winning indices neither script function runs, so the script gets no answer.
    if (functionName != L"CheckResult" || mWinning.empty()) return;
    const bool won = std::find(mWinning.begin(), mWinning.end(), mPointerIndex) != mWinning.end();
    RunUserFunctionIfExist(won ? L"GumOk" : L"GumFail");
}

void CGumMachine::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CGumMachine::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeSpyItemRef(unit, mPointer);
    SavedPartCheck(unit, this, L"CGumMachine::Serialize").SerializeItems(unit, mPositions, L"pointer positions");
    SerializeFourBytes(unit, mPointerIndex);
    SerializeRawVector(unit, mWinning);
    SerializeSpyItemRef(unit, mLever);
    SerializePuzzleFlag(unit, mLeverPulled);
    // The limit is at least 1, so index 0 is accepted without an error even when there are no
    // positions.
    if (unit.IsReading() &&
        (mPointerIndex < 0 || mPointerIndex >= static_cast<std::int32_t>(std::max<std::size_t>(mPositions.size(), 1)))) {
        LogPuzzleError(*this, L"CGumMachine::Serialize",
                       L"the saved pointer index " + std::to_wstring(mPointerIndex) + L" is out of range; it is 0");
        mPointerIndex = 0;
    }
}
