/*
 * Two valves turned by hand drive a pressure gauge and three steam effects, and the puzzle is won
 * with valve V open and valve H closed. ProcessMouse grabs a valve on a press; Update then turns
 * it frame by frame through Turn, which feeds the gauge and judges win and danger, and afterwards
 * sets the needle and the steam. The ratios of mValveV and mValveH are the shared state behind all
 * of this. Reset prepares the valves, the settings and the gauge, and finds the steam of
 * "LI_Sewer", while SkipPuzzle sets the solved state directly.
 */
#include "game/SpyGame/Puzzles/UCValve.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CUCValve);

namespace {

constexpr wchar_t kValveSetup[] = L"SETUP";
constexpr wchar_t kValveSewer[] = L"LI_Sewer";
constexpr wchar_t kManometer[] = L"MANOMETER";
constexpr wchar_t kWheel[] = L"VALVE_WHEEL";
constexpr wchar_t kValveH[] = L"VALVE_H";
constexpr wchar_t kValveV[] = L"VALVE_V";
constexpr wchar_t kArrowsH[] = L"VALVE_H_ARROWS";
constexpr wchar_t kArrowsV[] = L"VALVE_V_ARROWS";
constexpr float kValveDeadRadius = 20.0f;
// The gauge works in radians. This limit is about 135 degrees, just above Pressure(1, 1), the
// highest reading with both valves fully open.
constexpr float kUpperLimit = 2.3562090f;
constexpr float kLowerLimit = -1.6929798f;
constexpr float kOffset = -0.7854030f;

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Null is accepted because a steam item may be absent here or in the sewer room; SetSteam can then
// pass on what the lookups gave.
void SetValveItemAlpha(CSpyItem* item, float alpha)
{
    if (item) item->SetAlpha(alpha, false);
}

void SetSoundVolume(Qorv::aSound* sound, float volume)
{
    if (sound) sound->SetVolume(volume);
}

CInventory* ValveInventoryOf(const CRoomBase& room)
{
    const CInvestigation* investigation = room.GetInvestigation();
    return investigation ? investigation->GetCurrentInventory() : nullptr;
}

} // namespace

CUCValve::CUCValve() = default;
CUCValve::~CUCValve() = default;

// The result is in degrees, and callers multiply by kDegToRad before handing it to the gauge. A
// closed V costs more than a closed H. Ratios (V, H) of (1, 1) give about 135, (0, 1) gives (150 -
// 140) * 0.9 = 9, the winning (1, 0) gives (150 - 80) * 0.9 = 63, and (0, 0) gives -63.
float CUCValve::Pressure(float rV, float rH)
{
    const float closedV = (1.0f - rV) * 140.0f;
    const float closedH = (1.0f - rH) * 80.0f;
    const float sum = closedV + closedH;
    return (150.0f - sum) * 0.899990975856781f;
}

CSpyItem* CUCValve::FindItem(const wchar_t* name)
{
    return GetItem(name);
}

// Gives null when there is no rooms manager or the sewer has no such item. The pointers belong to
// another room, and Reset looks them up afresh each time.
CSpyItem* CUCValve::SewerItem(const wchar_t* name) const
{
    CRoomsManager* rooms = GetRoomsManager();
    return rooms && rooms->HasItem(kValveSewer, name) ? rooms->GetItem(kValveSewer, name) : nullptr;
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void CUCValve::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    // HasItem is asked first so that a room without this steam skips the lookup; the null is then
    // passed over by SetValveItemAlpha.
    mSteam1 = HasItem(L"STEAM1") ? GetItem(L"STEAM1") : nullptr;
    mSteam3 = HasItem(L"STEAM3") ? GetItem(L"STEAM3") : nullptr;
    mSteam2 = HasItem(L"STEAM2") ? GetItem(L"STEAM2") : nullptr;
    mSteamSound1 = GetSound(L"lisv_steam1");
    mSteamSound2 = GetSound(L"lisv_steam2");
    mSteamSound3 = GetSound(L"lisv_steam3");
    mRotateSound = GetSound(L"lisv_valve_rotate");
    mRotateHold.sound = mRotateSound;
}

void CUCValve::Reset(bool full)
{
    CRoomBase::Reset(full);
    mSewerSteam1 = SewerItem(L"STEAM1");
    mSewerSteam3 = SewerItem(L"STEAM3");
    mSewerSteam2 = SewerItem(L"STEAM2");
    // H starts at kMaxValue and V at 0, the reverse of the winning state. The centre (0, 0) is
    // only a start value, since ProcessMouse sets the real one at each grab.
    mValveH.Init(0.0f, 0.0f, kValveDeadRadius, kMaxValue, kMaxValue, 1);
    mValveV.Init(0.0f, 0.0f, kValveDeadRadius, kMaxValue, 0.0f, 1);
    mActiveValve = nullptr;
    mDragging = false;
    mGrabbed = nullptr;
    for (const wchar_t* name : {kArrowsV, kArrowsH})
        if (HasItem(name)) GetItem(name)->SetAlpha(0.0f, false);
    mArrows = nullptr;
    // Must come before mGauge.Init, which takes mDelta and mSpeed, just as the valves must be set
    // before their ratios are read.
    ReadSetup();
    const float rV = mValveV.GetRatio();
    const float rH = mValveH.GetRatio();
    mGauge.Init(kUpperLimit, kLowerLimit, mDelta * kDegToRad, mSpeed * kDegToRad, Pressure(rV, rH) * kDegToRad, kOffset);
    mNeedle = HasItem(L"ARROW") ? GetItem(L"ARROW") : nullptr;
    SetNeedleCentre();
    // The sewer's steam gets half strength here; CUCLamp::Light doubles the alpha it finds there,
    // capped at 1. Once this room is active, Update writes the sewer's steam at full strength.
    SetSteam(rH, rV, Clamp01(std::fabs(rH - rV)), 0.5f);
    mWon = false;
    mDanger = false;
}

void CUCValve::ReadSetup()
{
    // The defaults are set before the section is looked for, so a room without "SETUP" doesn't
    // keep values from an earlier read. Both are in degrees.
    mDelta = 1.0f;
    mSpeed = 45.0f;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (!ext.SetCurrentSection(kValveSetup)) return;
    mDelta = ext.GetCurrentFloat(L"Delta", 1.0f);
    mSpeed = ext.GetCurrentFloat(L"Speed", 45.0f);
}

// The needle and its first linked item turn about the centre item "ARROW_C"; without it they keep their
// own centres.
void CUCValve::SetNeedleCentre()
{
    if (!mNeedle) return;
    const CSpyItem* centreItem = FindItem(L"ARROW_C");
    if (!centreItem) return;
    const Qorv::aVector2 centre = centreItem->GetPos();
    const auto offsetTo = [&centre](const CSpyItem& item) {
        const Qorv::aVector2 at = item.GetPos();
        // The pivot is relative to each item's own position, so the needle and its linked item get
        // different offsets to the same point. The fraction is cut towards zero: a distance of
        // (10.7, 4.9) becomes (10.5, 4).
        return Qorv::aVector2(std::trunc(centre.x - at.x) + 0.5f, std::trunc(centre.y - at.y));
    };
    mNeedle->SetPivot(offsetTo(*mNeedle), false);
    if (CSpyItem* linked = mNeedle->GetLinkedItem())
        linked->SetPivot(offsetTo(*linked), false);
    else
        LogPuzzleError(*this, L"CUCValve::Reset", L"the needle \"ARROW\" has no linked item");
}

// The steam items here take s1, s3, s2 and those of "LI_Sewer" that times the factor; the steam sounds take
// them as volumes.
void CUCValve::SetSteam(float s1, float s3, float s2, float sewerFactor)
{
    SetValveItemAlpha(mSteam1, s1);
    SetValveItemAlpha(mSewerSteam1, s1 * sewerFactor);
    SetSoundVolume(mSteamSound1, s1);
    SetValveItemAlpha(mSteam3, s3);
    SetValveItemAlpha(mSewerSteam3, s3 * sewerFactor);
    SetSoundVolume(mSteamSound3, s3);
    SetValveItemAlpha(mSteam2, s2);
    SetValveItemAlpha(mSewerSteam2, s2 * sewerFactor);
    SetSoundVolume(mSteamSound2, s2);
}

// The gauge counts as ready while it is still in the inventory as well as when it is visible in
// the room, so the skip can be used before the player has mounted it.
bool CUCValve::IsGaugeReady()
{
    if (CInventory* inventory = ValveInventoryOf(*this); inventory && inventory->IsInInventory(kManometer)) return true;
    const CSpyItem* gauge = FindItem(kManometer);
    return gauge && gauge->IsVisible();
}

bool CUCValve::IsWheelReady()
{
    if (CInventory* inventory = ValveInventoryOf(*this); inventory && inventory->IsInInventory(kWheel)) return true;
    // One visible valve is enough, whichever of the two it is.
    for (const wchar_t* name : {kValveV, kValveH}) {
        const CSpyItem* valve = FindItem(name);
        if (valve && valve->IsVisible()) return true;
    }
    return false;
}

void CUCValve::Enter(CSpyItem* entryItem)
{
    CRoomBase::Enter(entryItem);
    // The same readiness tests guard SkipPuzzle, so the skip isn't offered when it would do
    // nothing for this puzzle.
    if (!mWon && !GetFlags().solveButton && IsGaugeReady() && IsWheelReady()) OfferSkip(*this, 0.0f);
    // The loops start whatever the valves' state, as SetSteam controls how loud each one is.
    // StopSounds ends them, and in this class only Enter starts them again.
    for (Qorv::aSound* sound : {mSteamSound1, mSteamSound2, mSteamSound3})
        PlaySoundLooped(sound);
}

// ---- Mouse and frames -----------------------------------------------------------------------------------

void CUCValve::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (ReadPuzzleMouse().leftPressed && under && !mWon) {
        if (under->NameEquals(kValveH) && under->IsUnlocked())
            mActiveValve = &mValveH;
        else if (under->NameEquals(kValveV) && under->IsUnlocked())
            mActiveValve = &mValveV;
        // The centre item is named after the valve: "VALVE_H" turns about "VALVE_H_C".
        const CSpyItem* centre = mActiveValve ? FindItem((under->GetName() + L"_C").c_str()) : nullptr;
        if (mActiveValve && !centre) mActiveValve = nullptr; // no centre to turn about: nothing is grabbed
        if (mActiveValve) {
            const PuzzleMouse mouse = ReadPuzzleMouse();
            mActiveValve->SetCenter(centre->GetPos());
            mActiveValve->SetLastPos(mouse.x, mouse.y);
            mDragging = true;
            mGrabbed = under;
            PlaySoundLooped(mRotateSound);
        }
    }
    CRoomBase::ProcessMouse(dt);
}

RoomState CUCValve::Update(float dt, bool busy)
{
    if (IsActive()) {
        // Holding the button counts only with a valve grabbed, so pressing elsewhere doesn't keep
        // the arrows shown.
        const bool held = ReadPuzzleMouse().leftDown && mActiveValve;
        const CSpyItem* under = GetItemUnderCursor();
        bool over = false;
        if (under && under->NameEquals(kValveH)) {
            mArrows = HasItem(kArrowsH) ? GetItem(kArrowsH) : nullptr;
            over = true;
        } else if (under && under->NameEquals(kValveV)) {
            mArrows = HasItem(kArrowsV) ? GetItem(kArrowsV) : nullptr;
            over = true;
        }
        UpdateArrows(dt, over, held);
        // Turn runs before the gauge update below, so the needle already follows this frame's
        // pressure. It also ends the drag when the button is up.
        const bool moving = mDragging && Turn(held);
        mRotateHold.Update(dt, !moving);
        if (mNeedle && mNeedle->IsVisible()) mNeedle->SetAngle(mGauge.Update(dt), true);
        const float rV = mValveV.GetRatio();
        const float rH = mValveH.GetRatio();
        // Each of the first two steams grows with its own valve and is damped by half of the
        // other; the third is full until rV * rH exceeds 0.2. Both valves open give 0.5, 0.5 and
        // 0.2; the solved state (V 1, H 0) gives 0, 1 and 1.
        SetSteam(Clamp01(rH - 0.5f * rV), Clamp01(rV - 0.5f * rH), Clamp01(std::fabs(1.0f - rV * rH + 0.2f)), 1.0f);
    }
    return CRoomBase::Update(dt, busy);
}

void CUCValve::UpdateArrows(float dt, bool over, bool held)
{
    // While an item is carried or after the win the arrows stay as they are, which is why Turn
    // sets their alpha to 0 itself when it wins.
    if (!mArrows || GetHeldItem() || mWon) return;
    if (!over && !held) {
        mArrows->SetAlpha(0.0f, false);
        mArrows = nullptr;
        return;
    }
    const float alpha = mArrows->GetAlpha();
    // The arrows fade in over one second but vanish at once when the cursor leaves and nothing is
    // held.
    if (alpha < 1.0f) mArrows->SetAlpha(std::min(1.0f, alpha + dt), false);
}

void CUCValve::EndDrag()
{
    mActiveValve = nullptr;
    mDragging = false;
    mGrabbed = nullptr;
}

bool CUCValve::Turn(bool held)
{
    // A loaded game can have mDragging set without an active valve. Update then passes held as
    // false and the drag ends here, before mActiveValve is used.
    if (!held || !mGrabbed) {
        EndDrag();
        return false;
    }
    const PuzzleMouse mouse = ReadPuzzleMouse();
    float angle = mGrabbed->GetAngle();
    const float oldAngle = angle;
    const float oldValue = mActiveValve->GetValue();
    const float oldRatio = mActiveValve->GetRatio();
    float step = mActiveValve->Step(angle, mouse.x, mouse.y);
    const float dr = mActiveValve->GetRatio() - oldRatio;
    // mDanger still holds the previous turn's verdict, so the step that enters the danger zone is
    // taken and only later closing steps are refused. Opening (dr above 0) is always let through,
    // or the player could not get out again.
    if (mDanger && dr < 0.0f) {
        // Both valves nearly closed: closing further is refused.
        mActiveValve->SetValue(oldValue);
        step = 0.0f;
        angle = oldAngle;
    }
    mGrabbed->SetAngle(angle, true);

    const float rV = mValveV.GetRatio();
    const float rH = mValveH.GetRatio();
    const float pressure = Pressure(rV, rH) * kDegToRad;
    mGauge.SetValue(&pressure, false, true);
    // The needle's swing widens as the valves close: with mDelta 1 it is 1 degree with both open
    // and 3 degrees with both closed.
    const float amplitude = mDelta * (1.0f + (1.0f - rV) + (1.0f - rH)) * kDegToRad;
    mGauge.SetAmplitude(&amplitude);

    // V may stop up to 0.01 short of open, but H has to be exactly at 0.
    if (rV >= 0.99f && rH == 0.0f) {
        if (!mWon) {
            RunUserFunctionIfExist(L"OnWinPuzzle");
            mWon = true;
            for (const wchar_t* name : {kArrowsH, kArrowsV})
                mArrows = HasItem(name) ? GetItem(name) : nullptr;
            for (const wchar_t* name : {kArrowsH, kArrowsV})
                if (HasItem(name)) GetItem(name)->SetAlpha(0.0f, false);
            // This clears mActiveValve, so nothing after this point may use it; the code below
            // works from the local copies and mWon.
            EndDrag();
        }
    } else if (rV >= 0.0f && rV <= 0.1f && rH >= 0.0f && rH <= 0.1f) {
        // dr was measured before a refusal put the valve back, so pushing on against the refusal
        // runs "OnDanger" again for each such step. Opening within the zone doesn't run it.
        if (dr < 0.0f) RunUserFunctionIfExist(L"OnDanger");
        mDanger = true;
    } else {
        mDanger = false;
    }
    if (mWon || step == 0.0f) return false;
    PlaySoundLooped(mRotateSound);
    return true;
}

// ---- Script, skip, sounds -------------------------------------------------------------------------------

void CUCValve::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    // The base skip has already run by now; without the gauge or the wheel, the valves and the
    // script functions below are left alone.
    if (mWon || !IsGaugeReady() || !IsWheelReady()) return;
    if (CInventory* inventory = ValveInventoryOf(*this)) {
        if (inventory->IsInInventory(kManometer)) {
            // The item leaves the inventory before the script function for placing it runs, and
            // both parts are placed before the solved values are set.
            inventory->PopItem(kManometer);
            RunUserFunctionIfExist(L"PutManometer");
        }
        if (inventory->IsInInventory(kWheel)) {
            inventory->PopItem(kWheel);
            RunUserFunctionIfExist(L"PutValveV");
        }
    }
    mValveV.SetRatio(1.0f);
    mValveH.SetRatio(0.0f);
    const float pressure = Pressure(1.0f, 0.0f) * kDegToRad;
    mGauge.SetValue(&pressure, false, true);
    if (mNeedle && mNeedle->IsVisible()) mNeedle->SetAngle(mGauge.Update(0.1f), true);
    const float rV = mValveV.GetRatio();
    const float rH = mValveH.GetRatio();
    // This gives 0, 1 and 1, the values Update computes for the same ratios, so the steam doesn't
    // jump on the next active frame.
    SetSteam(rH, rV, Clamp01(std::fabs(1.0f - rV * rH)), 1.0f);
    EndDrag();
    GetFlags().solveButton = false;
    RunUserFunctionIfExist(L"OnWinPuzzle");
    mWon = true;
}

void CUCValve::RunUserFuncFromCode(const std::wstring& functionName)
{
    // A name that contains "GetValve" can't be empty, so back() below has a character to read.
    if (functionName.find(L"GetValve") == std::wstring::npos || functionName.empty()) return;
    CSpyItem* held = GetHeldItem();
    if (!held || !held->NameEquals(kWheel)) return;
    const wchar_t last = functionName.back();
    const wchar_t* valveName = last == L'H' ? kValveH : last == L'V' ? kValveV : nullptr;
    if (!valveName) return;
    // The wheel in hand takes over the angle of the valve named by the last letter, so "GetValveH"
    // copies from "VALVE_H". Other names, or another held item, change nothing.
    if (const CSpyItem* valve = FindItem(valveName)) held->SetAngle(valve->GetAngle(), false);
}

void CUCValve::StopSounds()
{
    CRoomBase::StopSounds();
    mRotateHold.Stop();
    for (Qorv::aSound* sound : {mSteamSound3, mSteamSound2, mSteamSound1})
        if (sound && sound->IsPlaying()) sound->Stop();
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CUCValve::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using Qorv::aSerialize::SerializeSoundPtr;
    // The same calls read and write, so their order is the save format: moving, adding or dropping
    // one makes existing saves unreadable. mDelta and mSpeed are not in it; Reset reads them from
    // the settings.
    CRoomBase::SerializeBaseUnit(unit, *this);
    CXMeter::SerializeUnit(unit, mGauge);
    SerializeSpyItemRef(unit, mNeedle);
    CRotator::SerializeUnit(unit, mValveH);
    SerializeSpyItemRef(unit, mSteam1);
    SerializeSpyItemRef(unit, mSewerSteam1);
    CRotator::SerializeUnit(unit, mValveV);
    SerializeSpyItemRef(unit, mSteam3);
    SerializeSpyItemRef(unit, mSewerSteam3);
    // The dragged valve is saved as a copy; a load reads it into the active valve or drops it.
    bool active = mActiveValve != nullptr;
    SerializePuzzleFlag(unit, active);
    if (active) {
        // On a load with no active valve the copy still has to be consumed, or the fields after it
        // would be read from the wrong place.
        CRotator scratch;
        CRotator::SerializeUnit(unit, mActiveValve ? *mActiveValve : scratch);
    }
    SerializeSpyItemRef(unit, mSteam2);
    SerializeSpyItemRef(unit, mSewerSteam2);
    SerializePuzzleFlag(unit, mDragging);
    SerializeSpyItemRef(unit, mGrabbed);
    SerializeSpyItemRef(unit, mArrows);
    SerializePuzzleFlag(unit, mWon);
    SerializePuzzleFlag(unit, mDanger);
    SerializeSoundPtr(mSteamSound1, unit);
    SerializeSoundPtr(mSteamSound2, unit);
    SerializeSoundPtr(mSteamSound3, unit);
}
