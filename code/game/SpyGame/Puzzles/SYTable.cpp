/*
 * Turns mouse input into two movements, a cover sliding up and a bug wiggled between two limits,
 * and runs the room's script function at the end of each. ProcessMouse and ProcessMouseWithItem
 * only note that a drag or a grip has begun; Update applies the motion of each active, non-busy
 * frame through SlideCover or TurnBug until the button is up. Reset has to find the items and
 * measure their places first.
 */
#include "game/SpyGame/Puzzles/SYTable.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cmath>

SPY_REGISTER_ROOM_CLASS(CSYTable);

namespace {

constexpr wchar_t kTweezers[] = L"TWEEZER";

Qorv::aVector2 RoomOffset(const CSpyItem* item)
{
    const CSpyItem::ScrAdapterPtr adapter = item ? item->GetScrAdapter() : nullptr;
    return adapter ? adapter->GetObjectOffset() : Qorv::aVector2();
}

// The room offset of the item's place at the room's position and zoom; its linked items follow.
void PlaceAtOffset(CSpyItem& item, const Qorv::aVector2& offset)
{
    const CSpyItem::ScrAdapterPtr adapter = item.GetScrAdapter();
    if (!adapter) return;
    // With base 100 and scale 2, an offset of 50 gives position 200.
    const Qorv::aVector2& base = adapter->GetBase();
    const Qorv::aVector2& scale = adapter->GetScale();
    item.SetPos(Qorv::aVector2(base.x + offset.x * scale.x, base.y + offset.y * scale.y), true);
}

// The end of a cover's path: its height above where it lay.
float CoverEnd(const SlidingCover& cover)
{
    // The item must not be null; SlideCover checks it first. A cover that started at 300 with a
    // height of 120 ends at 180.
    return cover.startOffset.y - cover.item->GetHeight();
}

} // namespace

CSYTable::CSYTable() = default;
CSYTable::~CSYTable() = default;

void CSYTable::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mCoverSound = GetSound(L"syht_cover_move");
    mCoverHold.sound = mCoverSound;
    mBugSound = GetSound(L"syht_bug_move");
    mBugHold.sound = mBugSound;
}

void CSYTable::Reset(bool full)
{
    CRoomBase::Reset(full);
    mBug = GetItem(L"BUG");
    mBugAngle = mBug ? mBug->GetAngle() : 0.0f;
    // The play is centred on the bug's present angle, so a reset drops the widening won so far and
    // starts again at ten degrees.
    mLimits.Set(mBugAngle - kHalfPlay, mBugAngle + kHalfPlay);
    ResetCover(mFirstCover, L"COVER", L"CoverRemoved1");
    ResetCover(mSecondCover, L"COVER2", L"CoverRemoved2");
    mDragged = nullptr;
    mDragging = false;
    mGripping = false;
    mArrow.SetArrow(GetItem(L"DIR_ARROW"));
}

void CSYTable::ResetCover(SlidingCover& cover, const wchar_t* itemName, const wchar_t* eventName)
{
    cover.item = GetItem(itemName);
    cover.startOffset = RoomOffset(cover.item);
    cover.currentOffset = cover.startOffset;
    cover.eventName = eventName;
}

// ---- Mouse ------------------------------------------------------------------------------------------------

void CSYTable::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    // An empty spot is ruled out first: a cover whose item was not found is null too and would
    // match it.
    if (ReadPuzzleMouse().leftPressed && under) {
        if (under == mFirstCover.item)
            StartDrag(mFirstCover);
        else if (under == mSecondCover.item)
            StartDrag(mSecondCover);
    }
    CRoomBase::ProcessMouse(dt);
}

// The drag goes on from the cover's current offset; a cover dragged again past its end runs its event again.
void CSYTable::StartDrag(SlidingCover& cover)
{
    mDragged = &cover;
    mDragging = true;
}

void CSYTable::ProcessMouseWithItem(float dt)
{
    const CSpyItem* held = GetHeldItem();
    const CSpyItem* under = GetItemUnderCursor();
    if (ReadPuzzleMouse().leftPressed && mBug && under == mBug && held && held->NameEquals(kTweezers)) {
        // The grip uses up this click, so the base class does not get it as well.
        mGripping = true;
        return;
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

// ---- Frames -----------------------------------------------------------------------------------------------

RoomState CSYTable::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive() && !busy) {
        const PuzzleMouse mouse = ReadPuzzleMouse();
        // Stays true in frames without a turn, so that the bug's sound runs out.
        bool bugIdle = true;
        if (mouse.leftDown) {
            if (mDragging)
                SlideCover(mouse.moveY);
            else if (mGripping)
                bugIdle = TurnBug(mouse.moveX, mouse.moveY);
        } else {
            mDragging = false;
            mGripping = false;
        }
        mCoverHold.Update(dt, !(mDragging && mouse.moveY != 0.0f));
        mBugHold.Update(dt, bugIdle || !mGripping);
    }
    mArrow.Update(dt, !(mGripping && !busy));
    return state;
}

void CSYTable::SlideCover(float dy)
{
    SlidingCover& cover = *mDragged;
    if (!cover.item) {
        mDragging = false;
        return;
    }
    PlaySoundLooped(mCoverSound);
    // A dy of -50 takes the offset from 300 to 260. Landing exactly on the end does not finish the
    // drag; the offset has to pass it and is then set back onto it.
    cover.currentOffset.y += dy * kCoverSpeed;
    const float end = CoverEnd(cover);
    if (cover.startOffset.y < cover.currentOffset.y) {
        cover.currentOffset.y = cover.startOffset.y;
    } else if (cover.currentOffset.y < end) {
        cover.currentOffset.y = end;
        mDragging = false;
        RunUserFunctionIfExist(cover.eventName);
    }
    PlaceAtOffset(*cover.item, cover.currentOffset);
}

bool CSYTable::TurnBug(float dx, float dy)
{
    PlaySoundLooped(mBugSound);
    // The mean of both motions counts as degrees: dx 4 and dy 2 take 3 degrees off the angle.
    const float turn = static_cast<float>((dx + dy) * 0.5f) * kDegree;
    mBugAngle -= turn;
    // From a rest angle of 0, striking the lower end first, the play in degrees grows from -5..5
    // to -5..6, -6..6, -6..7, -7..7 and -7..8.
    const bool struck = mLimits.Clamp(mBugAngle, kDegree);
    const bool idle = struck || std::fabs(turn) < 0.00001f;
    if (mBug) mBug->SetAngle(mBugAngle, false);
    if (IsLoose(mLimits.lower, mLimits.upper)) {
        mBugHold.Stop();
        // Without this the event would run again in the next frames while the button is still
        // held.
        mGripping = false;
        RunUserFunctionIfExist(L"ExplodeBug");
    }
    return idle;
}

// ---- Skip, sounds, saving -----------------------------------------------------------------------------------

void CSYTable::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CSYTable::StopSounds()
{
    CRoomBase::StopSounds();
    EndHold();
}

void CSYTable::EndHold()
{
    mCoverHold.Stop();
    mBugHold.Stop();
}

void CSYTable::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    // Saves of earlier builds end with a loose-bug byte; it is read and dropped.
    if (unit.IsReading() && unit.GetRemainingBytes() == 1) {
        // Only gives the old byte somewhere to go; the value is not used.
        bool dropped = false;
        SerializePuzzleFlag(unit, dropped);
    }
}
