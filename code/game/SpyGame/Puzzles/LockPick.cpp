/*
 * Runs the lock as a state machine with two drivers: ProcessMouse records the pressed pin and sets
 * phase 1, and Update then carries phases 1 to 6 forward until the pick rests at phase 0. Odd
 * phases load the curves and even phases play them, so a stroke spans several frames. FlipPins is
 * called from phase 4 or 6, changes the linked pins and ends in CheckWin, which SkipPuzzle shares.
 * The pins come from SetUp or from a save restored by Serialize, which can also bring back a
 * stroke halfway.
 */
#include "game/SpyGame/Puzzles/LockPick.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <list>

SPY_REGISTER_ROOM_CLASS(LockPick);

namespace {

constexpr wchar_t kPins[] = L"Pins";
constexpr float kTilt = 0.08726647f; // 5 degrees
constexpr float kLockPi = 3.1415927f;
// The slowest move: a phase of the pick's stroke lasts an hour at most.
constexpr float kSlowestMove = 1.0f / 3600.0f;

// Looks at state object 0 alone and gives null for a null item or an object of another kind. A
// non-null result therefore also proves that the item is non-null.
Qorv::aAdvAnim* LockAnimOf(const CSpyItem* item)
{
    const auto* object = item ? dynamic_cast<const CSpyObjAdvAnim*>(item->GetStateObject(0)) : nullptr;
    return object ? object->GetAnim() : nullptr;
}

} // namespace

LockPick::LockPick() = default;
LockPick::~LockPick() = default;

void LockPick::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mCatchUpSound = GetSound(L"lelp_catchup");
    mOpenSound = GetSound(L"lelp_open");
}

// Each time the media are ready the lock starts over.
void LockPick::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    // Without a PICK item this stays null; the phases still run and flip the pins on the same
    // timing, with no pick to move.
    mPick = HasItem(L"PICK") ? GetItem(L"PICK") : nullptr;
    SetUp();
}

// Resets the state before reading anything, so a room without the section ends with no pins and an
// idle phase. The flip flags and the progress need no reset: a press sets both flags and phase 1
// zeroes the progress.
void LockPick::SetUp()
{
    PlacePickAtRest();
    mPhase = 0;
    mDone = false;
    mCurrentPin = kRest;
    mPins.clear();
    if (!ReadSettings()) return;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    std::list<std::wstring> names;
    if (ini.HasKey(L"Items")) ini.GetCurrentStringList(L"Items", names, L", ");
    // One pin for a name, in list order, so the number in a link is also an index into mPins. With
    // four names, links 0 to 3 are kept and 4 is logged.
    mPins.resize(names.size());
    std::size_t index = 0;
    for (const std::wstring& name : names) {
        Pin& pin = mPins[index++];
        pin.item = GetItem(name);
        pin.stop = GetItem(L"STOP" + name);
        std::vector<int> links;
        ini.GetIntList(name, links, L", ");
        // Links name pins by their index in the list; an index outside it is logged and left out.
        for (const int link : links) {
            if (link >= 0 && static_cast<std::size_t>(link) < names.size())
                pin.links.push_back(link);
            else
                LogPuzzleError(*this, L"LockPick::InitAfterResources",
                               L"pin " + name + L" links to " + std::to_wstring(link) + L", which is not a pin");
        }
        // Leaves the pin paused at the start of its forward animation, which matches up being
        // false.
        if (Qorv::aAdvAnim* anim = LockAnimOf(pin.item)) {
            anim->SetReverse(false);
            pin.item->RestartAnimation(false);
            pin.item->SetAnimPause(true, false, false);
        }
    }
}

bool LockPick::ReadSettings()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(kPins)) return false;
    mHighlightMode = ini.GetCurrentBool(L"HighlightMode", true);
    mToggleMode = ini.GetCurrentBool(L"ToggleMode", true);
    mMoveSpeed = ini.GetCurrentFloat(L"MoveSpeed", 1.0f);
    // A speed so slow that a phase would last beyond the longest wait, 0 or below, or not a number would
    // leave the pick moving (and the pins refusing presses) for good.
    if (!(mMoveSpeed >= kSlowestMove)) {
        LogRoomDataLimit(GetRoomName(), L"LockPick::InitAfterResources", {L"room.ini", kPins, L"MoveSpeed"},
                         ini.GetValue(L"MoveSpeed"), L"a phase would not end; 1 is taken");
        mMoveSpeed = 1.0f;
    }
    return true;
}

void LockPick::PlacePickAtRest()
{
    if (!mPick) return;
    if (const auto adapter = mPick->GetScrAdapter()) adapter->SetObjectPosition(mPick->GetOrigPos());
    mPick->SetAngle(0.0f, false);
}

// ---- Clicks and frames ----------------------------------------------------------------------------------

void LockPick::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    // A press on a pin starts a stroke only while the pick rests and the lock is shut. That frame
    // then skips the base class; in all other cases the base handles the mouse.
    if (ReadPuzzleMouse().leftPressed && under && !mDone && mCurrentPin == kRest && mPhase == 0) {
        const auto found = std::find_if(mPins.begin(), mPins.end(), [&](const Pin& pin) { return pin.item == under; });
        if (found != mPins.end()) {
            mCurrentPin = static_cast<std::int32_t>(found - mPins.begin());
            mPhase = 1;
            // Exactly one flag is set: a pin that is down flips its links during the lift, one
            // that is up during the return. The choice is fixed here because a pin may link to
            // itself and change state during the stroke.
            mFlipOnLift = !found->up;
            mFlipOnReturn = found->up;
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

RoomState LockPick::Update(float dt, bool busy)
{
    // Busy or inactive frames freeze the stroke where it is; the base update still runs.
    if (IsActive() && !busy) {
        UpdateHighlights();
        UpdateMovement(dt);
    }
    return CRoomBase::Update(dt, busy);
}

// In highlight mode the pins linked to the hovered one light up; otherwise a pin lights while its
// animation plays. Nothing is touched after the win, so CheckWin clears the highlights itself.
void LockPick::UpdateHighlights()
{
    if (mDone) return;
    if (!mHighlightMode) {
        for (Pin& pin : mPins)
            if (pin.item) pin.item->SetHighlight(pin.item->IsAnimPlaying());
        return;
    }
    const CSpyItem* under = GetItemUnderCursor();
    // Testing under keeps an empty cursor from matching a pin whose item is null.
    const auto hovered = std::find_if(mPins.begin(), mPins.end(),
                                      [&](const Pin& pin) { return under && pin.item == under; });
    for (std::size_t i = 0; i < mPins.size(); ++i) {
        const bool linked = hovered != mPins.end() &&
                            std::find(hovered->links.begin(), hovered->links.end(), static_cast<std::int32_t>(i)) !=
                                hovered->links.end();
        if (mPins[i].item) mPins[i].item->SetHighlight(linked);
    }
}

// Stops at 1 so that a curve ends on its last knot however long the frame was. At speed 1 and
// frames of 0.25, the fourth call returns true.
bool LockPick::Advance(float dt)
{
    mProgress += mMoveSpeed * dt;
    if (mProgress < 1.0f) return false;
    mProgress = 1.0f;
    return true;
}

// Uses the pick's own rest position when the pin has no stop item. The pick's width comes off x: a
// stop at x 500 and a pick 120 wide give 380.
Qorv::aVector2 LockPick::StopPoint() const
{
    const Pin* pin = mCurrentPin >= 0 && static_cast<std::size_t>(mCurrentPin) < mPins.size() ? &mPins[mCurrentPin] : nullptr;
    Qorv::aVector2 point = pin && pin->stop ? pin->stop->GetOrigPos() : (mPick ? mPick->GetOrigPos() : Qorv::aVector2());
    if (mPick) point.x -= mPick->GetWidth();
    return point;
}

void LockPick::ApplyCurves()
{
    if (!mPick) return;
    mPick->SetAngle(mAngleCurve.Evaluate(mProgress), false);
    if (const auto adapter = mPick->GetScrAdapter()) adapter->SetObjectPosition(mPositionCurve.Evaluate(mProgress));
}

// Handles one phase a call. mCurrentPin has to stay set until phase 6 ends, because StopPoint and
// FlipPins read it.
void LockPick::UpdateMovement(float dt)
{
    const bool pinUp = mCurrentPin >= 0 && static_cast<std::size_t>(mCurrentPin) < mPins.size() && mPins[mCurrentPin].up;
    switch (mPhase) {
    case 1:
        mPositionCurve.SetKnotValue(0, mPick ? mPick->GetOrigPos() : Qorv::aVector2());
        mPositionCurve.SetKnotValue(1, StopPoint());
        mAngleCurve.SetKnotValue(0, 0.0f);
        mAngleCurve.SetKnotValue(1, kTilt);
        mProgress = 0.0f;
        mPhase = 2;
        break;
    case 2:
        // ApplyCurves follows even when the phase has just changed, so the last frame of the slide
        // puts the pick on the end knot.
        if (Advance(dt)) mPhase = 3;
        ApplyCurves();
        break;
    case 3:
        mAngleCurve.SetKnotValue(0, kTilt);
        // A pin that is up gets the larger tilt, 5 + 3 = 8 degrees against 5 + 2 = 7. No flip of
        // this stroke has happened yet, so pinUp is still the state at the press.
        mAngleCurve.SetKnotValue(1, kTilt + (pinUp ? 3.0f : 2.0f) * kLockPi / 180.0f);
        mProgress = 0.0f;
        mPhase = 4;
        break;
    case 4:
        if (Advance(dt)) mPhase = 5;
        // Tested after Advance, so a long frame that leaps from 0.2 to 1 still flips. Clearing the
        // flag limits the stroke to one flip.
        if (mFlipOnLift && mProgress >= 0.3f) {
            mFlipOnLift = false;
            FlipPins();
        }
        if (mPick) mPick->SetAngle(mAngleCurve.Evaluate(mProgress), false);
        break;
    case 5:
        mProgress = 0.0f;
        mPhase = 6;
        // Knot 1 still holds the lifted angle and must be copied to knot 0 before the next line
        // overwrites it.
        mAngleCurve.SetKnotValue(0, mAngleCurve.GetKnotValue(1));
        mAngleCurve.SetKnotValue(1, 0.0f);
        mPositionCurve.SetKnotValue(0, StopPoint());
        mPositionCurve.SetKnotValue(1, mPick ? mPick->GetOrigPos() : Qorv::aVector2());
        break;
    case 6: {
        // The flip comes before the pick rests: a frame that ends the return at once still flips the
        // pins of the pin it worked on.
        const bool ended = Advance(dt);
        if (mFlipOnReturn && mProgress >= 0.1f) {
            mFlipOnReturn = false;
            FlipPins();
        }
        // The pin is given up after FlipPins has read it. ApplyCurves still runs at progress 1 and
        // leaves the pick at its rest position.
        if (ended) {
            mPhase = 0;
            mCurrentPin = kRest;
        }
        ApplyCurves();
        break;
    }
    default:
        break;
    }
}

// ---- Pins -----------------------------------------------------------------------------------------------

void LockPick::FlipPins()
{
    if (mCurrentPin < 0 || static_cast<std::size_t>(mCurrentPin) >= mPins.size()) return;
    const Pin& current = mPins[mCurrentPin];
    // With toggle mode off, pressing a pin that is up moves the pick but flips nothing and plays
    // no sound.
    if (!mToggleMode && current.up) return;
    if (!current.links.empty()) PlaySoundOnce(mCatchUpSound);
    // The pressed pin changes only if its own index is among its links, and an index listed twice
    // ends as it was. The indices are not checked here, since SetUp and Serialize drop those
    // outside the list.
    for (const std::int32_t index : current.links) {
        Pin& pin = mPins[static_cast<std::size_t>(index)];
        pin.up = !pin.up;
        SetPinAnimation(pin);
    }
    CheckWin();
}

// Plays the pin's animation towards its state: forwards when up, backwards when down.
void LockPick::SetPinAnimation(Pin& pin)
{
    Qorv::aAdvAnim* anim = LockAnimOf(pin.item);
    if (!anim) return;
    anim->SetReverse(!pin.up);
    pin.item->RestartAnimation(false);
    pin.item->SetAnimPause(false, false, false);
}

void LockPick::CheckWin()
{
    // An empty list counts as all up, so SkipPuzzle also solves a lock without pins.
    if (mDone || !std::all_of(mPins.begin(), mPins.end(), [](const Pin& pin) { return pin.up; })) return;
    for (Pin& pin : mPins)
        if (pin.item) pin.item->SetHighlight(false);
    // Set before the script function runs, so another CheckWin from there on returns at once.
    mDone = true;
    PlaySoundOnce(mOpenSound);
    RunUserFunctionIfExist(L"OnWinPuzzle");
    GetFlags().solveButton = false;
    ShowRoomButtons(*this, false, 0.0f);
}

// Raises the remaining pins with their animations and leaves the rest to CheckWin, so skipping
// plays the open sound and calls OnWinPuzzle just as picking does.
void LockPick::SkipPuzzle()
{
    if (mDone) return;
    CRoomBase::SkipPuzzle();
    for (Pin& pin : mPins) {
        if (pin.up) continue;
        pin.up = true;
        SetPinAnimation(pin);
    }
    CheckWin();
}

// ---- Saving ---------------------------------------------------------------------------------------------

void LockPick::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // The same calls read and write, so their order is the save layout. The modes, the speed and
    // mPick are not part of it; InitAfterResources provides them.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mDone);
    SerializeFourBytes(unit, mCurrentPin);
    SerializeVector(unit, mPins, [](aSerializeUnit& u, Pin& pin) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeSpyItemRef(child, pin.item);
            SerializeSpyItemRef(child, pin.stop);
            SerializeRawVector(child, pin.links);
            SerializePuzzleFlag(child, pin.up);
        });
    });
    SerializePuzzleFlag(unit, mFlipOnLift);
    SerializePuzzleFlag(unit, mFlipOnReturn);
    for (unsigned knot = 0; knot < 2; ++knot) {
        // Writing puts the knot back unchanged and reading replaces it, so a stroke saved halfway
        // goes on along the same curve.
        Qorv::aVector2 value = mPositionCurve.GetKnotValue(knot);
        SerializeFourBytes(unit, value.x);
        SerializeFourBytes(unit, value.y);
        mPositionCurve.SetKnotValue(knot, value);
    }
    for (unsigned knot = 0; knot < 2; ++knot) {
        float value = mAngleCurve.GetKnotValue(knot);
        SerializeFourBytes(unit, value);
        mAngleCurve.SetKnotValue(knot, value);
    }
    SerializeFourBytes(unit, mPhase);
    SerializeFourBytes(unit, mProgress);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // Links of a damaged save that name no pin are dropped; a pin index out of range rests the pick.
    for (Pin& pin : mPins)
        std::erase_if(pin.links, [&](std::int32_t link) { return link < 0 || static_cast<std::size_t>(link) >= mPins.size(); });
    // A save made at rest also comes through here and is not changed by it. Pin and phase are
    // reset together because ProcessMouse wants both at rest before it takes a press.
    if (mCurrentPin < 0 || static_cast<std::size_t>(mCurrentPin) >= mPins.size()) {
        mCurrentPin = kRest;
        mPhase = 0;
    }
}
