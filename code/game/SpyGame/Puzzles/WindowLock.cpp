/*
 * Puts a field of lock tiles into a room: CLockField holds the tile logic, while this code owns
 * the field, hands it clicks, position and drawing, and keeps the started and solved flags. Reset
 * deals a field, "StartPuzzle" opens it to clicks, and Win, reached by a click or a skip, closes
 * it. There is no field before the first Reset or Serialize, so the other methods test for one.
 */
#include "game/SpyGame/Puzzles/WindowLock.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/serialize/a_serialize_helpers.h"

SPY_REGISTER_ROOM_CLASS(CWindowLock);

namespace {

constexpr wchar_t kFieldSection[] = L"TileFieldData";

} // namespace

CWindowLock::CWindowLock() = default;
CWindowLock::~CWindowLock() = default;

void CWindowLock::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mSolveSound = GetSound(L"solve");
    mMoveSound = GetSound(L"lsal_detail_move");
    mLockSound = GetSound(L"lsal_detail_lock");
    mUnlockSound = GetSound(L"lsal_detail_unlock");
}

// A new field at every reset; input waits for the script's "StartPuzzle".
void CWindowLock::Reset(bool full)
{
    CRoomBase::Reset(full);
    CLockTile::ClearOverlayCache();
    // The old field is destroyed before the new one is built; the assignment alone would have both
    // alive for a moment.
    mField.reset();
    mField = std::make_unique<CLockField>(this, kFieldSection);
    ReadTopLayer();
    mStarted = false;
    mSolved = false;
    mReserved = 1;
}

void CWindowLock::ReadTopLayer()
{
    mTopLayer.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (ini.HasSectionKey(kFieldSection, L"TopLayer")) {
        std::vector<std::wstring> names;
        ini.GetStringList(kFieldSection, L"TopLayer", names, L", ");
        for (const std::wstring& name : names)
            if (HasItem(name)) mTopLayer.push_back(GetItem(name));
    }
    // One entry for each top-layer item: Draw uses the same index for both lists, so their sizes
    // must match.
    mTopLayerVisible.assign(mTopLayer.size(), 0);
}

void CWindowLock::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    // The field is given the new position directly, since the base is told of it only on the next
    // line.
    if (mField) mField->UpdateScreenRects(position, GetZoom());
    CRoomBase::SetPosition(position, screenRect);
}

void CWindowLock::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"StartPuzzle") mStarted = true;
}

void CWindowLock::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mStarted && !mSolved && mouse.leftPressed && mField) {
        const CLockField::ClickResult result = mField->Click(
            {static_cast<float>(mouse.x), static_cast<float>(mouse.y)}, GetPosition());
        if (result != CLockField::kNothing) {
            // Asked before a sound is chosen, so the solving click plays the solve sound and not
            // the one for its move. A click that hits nothing in the field goes on to the base.
            if (mField->IsSolved())
                Win();
            else
                PlaySoundOnce(result == CLockField::kTile ? mMoveSound : result == CLockField::kLatched ? mLockSound : mUnlockSound);
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CWindowLock::Win()
{
    PlaySoundOnce(mSolveSound);
    mSolved = true;
    // This closes the field to clicks, while mSolved keeps Draw showing it.
    mStarted = false;
    RunUserFunctionIfExist(L"OnWinPuzzle");
    ShowRoomButtons(*this, false, 0.0f);
    GetFlags().solveButton = false;
}

void CWindowLock::SkipPuzzle()
{
    // A lock not yet started or already solved goes straight to the base skip, so Win does not run
    // twice.
    if (mStarted && !mSolved && mField) {
        mField->AutoSolve();
        Win();
    }
    CRoomBase::SkipPuzzle();
}

// While the lock is open to play or solved, the top-layer items leave the base draw and come after the
// field, so they lie above it.
void CWindowLock::Draw()
{
    const bool shown = mStarted || mSolved;
    if (shown) {
        for (std::size_t i = 0; i < mTopLayer.size(); ++i) {
            // The visibility is noted afresh each frame, so an item the script has hidden stays
            // hidden when it is restored after the field.
            mTopLayerVisible[i] = mTopLayer[i]->IsVisible() ? 1 : 0;
            mTopLayer[i]->SetVisible(false);
        }
    }
    CRoomBase::Draw();
    if (!shown || !mField) return;
    mField->Draw(GetPosition(), GetZoom(), GetAlpha());
    for (std::size_t i = 0; i < mTopLayer.size(); ++i) {
        mTopLayer[i]->SetVisible(mTopLayerVisible[i] != 0);
        mTopLayer[i]->SetAlpha(GetAlpha(), false);
        mTopLayer[i]->Draw(false);
    }
}

// The field goes into a child of its own with its tile and switch counts. A field that a damaged save
// leaves incomplete is logged and dealt anew.
void CWindowLock::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    // A load can come before any Reset, and the child needs a field to read into.
    if (!mField) mField = std::make_unique<CLockField>(this, kFieldSection);
    SerializeChild(unit, *mField);
    SerializePuzzleFlag(unit, mStarted);
    SerializePuzzleFlag(unit, mSolved);
    SerializeSoundPtr(mSolveSound, unit);
    SerializeFourBytes(unit, mReserved);
    if (!unit.IsReading() || mField->IsWhole()) return;
    LogPuzzleError(*this, L"CWindowLock::Serialize", L"the saved field is not two whole rows with one empty cell; a new field is dealt");
    CLockTile::ClearOverlayCache();
    mField = std::make_unique<CLockField>(this, kFieldSection);
    // The new field has not been through SetPosition, so it gets its screen rectangles here.
    mField->UpdateScreenRects(GetPosition(), GetZoom());
    // The new field is still to be solved, so a saved win is dropped; mStarted stays as loaded.
    mSolved = false;
}
