/*
 * Handles the grip on the handle and the wiggling that frees it. ProcessMouseWithItem only decides
 * whether a press starts a grip; Update then feeds mouse movement to Wiggle for as long as the
 * button is down and an item is held, and drives the holding sound and the arrow. Angles and
 * limits are kept in radians, while the two settings stay in degrees and are converted with
 * kDegree at each use. AfterLoadInit has to come before Reset, which takes the pivot and starting
 * angle from the handle looked up there.
 */
#include "game/SpyGame/Puzzles/PSPowerPanel.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cmath>

SPY_REGISTER_ROOM_CLASS(CPSPowerPanel);

namespace {

constexpr wchar_t kHandleName[] = L"POWER_HANDLE";
constexpr wchar_t kClip[] = L"CLIP";
constexpr float kStuckCentreX = 74.0f;
constexpr float kStuckCentreY = 128.0f;

} // namespace

CPSPowerPanel::CPSPowerPanel() = default;
CPSPowerPanel::~CPSPowerPanel() = default;

void CPSPowerPanel::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mSound = GetSound(L"pcpp_handle_loosing");
    mHold.sound = mSound;
    mHandle = GetItem(kHandleName);
}

void CPSPowerPanel::Reset(bool full)
{
    CRoomBase::Reset(full);
    mDeltaAngle = 1.0f;
    mAreaAngle = 15.0f;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (ext.SetCurrentSection(L"SETUP")) {
        mDeltaAngle = ext.GetCurrentFloat(L"deltaAngle", 1.0f);
        mAreaAngle = ext.GetCurrentFloat(L"areaAngle", 15.0f);
    }
    if (mHandle) {
        mHandle->SetPivot({kStuckCentreX, kStuckCentreY}, false);
        mHandleAngle = mHandle->GetAngle();
    }
    // Both limits start at the handle's own angle, so the free range is zero wide until Wiggle
    // widens it.
    mLimits.Set(mHandleAngle, mHandleAngle);
    mArrow.SetArrow(GetItem(L"DIR_ARROW"));
}

void CPSPowerPanel::ProcessMouseWithItem(float dt)
{
    const CSpyItem* held = GetHeldItem();
    const CSpyItem* under = GetItemUnderCursor();
    const bool onHandle = under && (under->NameEquals(kHandleName) || under->NameEquals(L"#M_PH"));
    if (!held || !held->NameEquals(L"GLOVES") || !ReadPuzzleMouse().leftPressed || !onHandle) {
        CRoomBase::ProcessMouseWithItem(dt);
        return;
    }
    const CSpyItem* clip = HasItem(kClip) ? GetItem(kClip) : nullptr;
    // The clip must exist and be hidden; a room without the item counts as clip still on and runs
    // the script function.
    if (clip && !clip->IsVisible()) {
        if (mHandle) mHolding = true;
    } else {
        RunUserFunctionIfExist(L"BadUseHandle");
    }
}

RoomState CPSPowerPanel::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive() && !busy) {
        const PuzzleMouse mouse = ReadPuzzleMouse();
        bool still = true;
        // Wiggle uses mHandle unchecked, which holds because mHolding is set only when there is a
        // handle.
        if (mouse.leftDown && GetHeldItem() && mHolding)
            still = Wiggle(mouse.moveX, mouse.moveY);
        if (!mouse.leftDown || !GetHeldItem()) mHolding = false;
        mHold.Update(dt, still || !mHolding);
    }
    mArrow.Update(dt, !(mHolding && !busy));
    return state;
}

bool CPSPowerPanel::Wiggle(float dx, float dy)
{
    PlaySoundLooped(mSound);
    // The two axes are averaged: a move of 4 and 2 gives 3 degrees, while 3 and -3 cancel out.
    const float d = (dx + dy) * 0.5f * kDegree;
    mHandleAngle -= d;
    const bool struck = mLimits.Clamp(mHandleAngle, mDeltaAngle * kDegree);
    const bool still = struck || std::fabs(d) < 0.00001f;
    mHandle->SetAngle(mHandleAngle, false);
    if (mLimits.Range() > mAreaAngle * kDegree) {
        mHold.Stop();
        PivotOnCentre(mHandle);
        mHolding = false;
        RunUserFunction(L"GetHandle");
    }
    return still;
}

void CPSPowerPanel::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CPSPowerPanel::StopSounds()
{
    CRoomBase::StopSounds();
    mHold.Stop();
}

void CPSPowerPanel::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    const SavedPartCheck check(unit, this, L"CPSPowerPanel::Serialize");
    check.SerializeItem(unit, mHandle, L"handle");
    SerializePuzzleFlag(unit, mHolding);
    SerializeFourBytes(unit, mHandleAngle);
    SerializeFourBytes(unit, mLimits.lower);
    SerializePuzzleFlag(unit, mLimits.lowerReached);
    SerializeFourBytes(unit, mLimits.upper);
    SerializePuzzleFlag(unit, mLimits.upperReached);
    if (!unit.IsReading()) return;
    check.Finite(mHandleAngle, L"handle angle").Finite(mLimits.lower, L"handle limit");
    check.Finite(mLimits.upper, L"handle limit");
    // Keeps the rule that a grip implies a handle when the loaded item is null.
    if (!mHandle) mHolding = false;
}
