/*
 * Turns a circular mouse drag around a bulb into a rise of that bulb. ProcessMouseWithItem starts
 * the drag, Update turns each frame's rotation step into an amount, and LiftBulb applies that
 * amount to the bulb's animation, its position and the stored centre. The rise is measured against
 * the start that SetPosition records, so AfterLoadInit must have found the bulb before that.
 * Without a bulb no lift takes place and IsOut stays false.
 */
#include "game/SpyGame/Puzzles/StreetLamp.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"

#include <cmath>

SPY_REGISTER_ROOM_CLASS(CStreetLamp);

namespace {

constexpr wchar_t kLampSetup[] = L"SETUP";
constexpr float kLampDeadRadius = 5.0f;

} // namespace

CStreetLamp::CStreetLamp() = default;
CStreetLamp::~CStreetLamp() = default;

void CStreetLamp::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mRotateSound = GetSound(L"lesl_lamp_rotate");
    mRotateHold.sound = mRotateSound;
    // Without the bulb there is nothing to lift (the lookup logs it).
    mBulb = GetItem(L"BULB");
}

void CStreetLamp::Reset(bool full)
{
    CRoomBase::Reset(full);
    ReadSetup();
    mControl.Init(mBulbCentre, kLampDeadRadius, 0.0f, 0.0f, 0);
    mLampAngle = 0.0f;
    mDragging = false;
    mLightSwitched = false;
    mArrow.SetArrow(HasItem(L"DIR_ARROW") ? GetItem(L"DIR_ARROW") : nullptr);
}

void CStreetLamp::ReadSetup()
{
    // Defaults come first, so a missing section or key falls back to them and not to values from
    // an earlier reset.
    mRotateAccel = 1.0f;
    mHeight = 24.0f;
    mHeightAccel = 1.0f;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (!ext.SetCurrentSection(kLampSetup)) return;
    mRotateAccel = ext.GetCurrentFloat(L"RotateAccel", mRotateAccel);
    mHeight = ext.GetCurrentFloat(L"Height", mHeight);
    mHeightAccel = ext.GetCurrentFloat(L"HeightAccel", mHeightAccel);
}

void CStreetLamp::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
    if (const CSpyItem* centre = HasItem(L"LIGHTBULB_C") ? GetItem(L"LIGHTBULB_C") : nullptr) mBulbCentre = centre->GetPos();
    if (mBulb) mBulbStart = mBulb->GetPos();
}

float CStreetLamp::GetRise() const
{
    return mBulb ? mBulbStart.y - mBulb->GetPos().y : 0.0f;
}

bool CStreetLamp::IsOut() const
{
    // Screen y grows downwards, so a rise lowers y. With a start of 300 and a height of 24 the
    // bulb is out below 276; at exactly 276 it is still in.
    return mBulb && mBulb->GetPos().y < mBulbStart.y - mHeight;
}

void CStreetLamp::ProcessMouseWithItem(float dt)
{
    const CSpyItem* under = GetItemUnderCursor();
    const CSpyItem* held = GetHeldItem();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mouse.leftPressed && under && !mDragging && held && under->NameEquals(L"#M_LIGHTBULB") &&
        held->NameEquals(L"CLOTH")) {
        mControl.SetCenter(mBulbCentre);
        mControl.SetLastPos(mouse.x, mouse.y);
        mDragging = true;
        PlaySoundLooped(mRotateSound);
        // The gripping click ends here, so the base handling does not also use the cloth on the
        // bulb.
        return;
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

RoomState CStreetLamp::Update(float dt, bool busy)
{
    float amount = 0.0f;
    const bool bulbShown = mBulb && mBulb->IsVisible();
    if (bulbShown) mBulb->SetVisible(false); // only the turning advances its animation
    if (IsActive() && !busy) {
        if (mDragging) {
            const PuzzleMouse mouse = ReadPuzzleMouse();
            if (mouse.leftDown) {
                const float step = mControl.Step(mLampAngle, mouse.x, mouse.y);
                // A clockwise or zero step leaves amount at 0, so turning back does not lower the
                // bulb.
                if (step > 0.0f) { // counter-clockwise on the screen
                    // A step of 0.4 radians gives 0.3. With both factors at 1, a height of 24
                    // pixels takes 32 radians, about five full turns.
                    amount = std::fabs(step) * kLiftPerRadian;
                    PlaySoundLooped(mRotateSound);
                }
            } else {
                mDragging = false;
            }
        }
        if (!mLightSwitched && mDragging && amount != 0.0f) {
            RunUserFunction(L"OnOffLight");
            mLightSwitched = true;
        }
        mArrow.Update(dt, !mDragging);
    }
    const RoomState state = CRoomBase::Update(dt, busy);
    if (bulbShown) {
        mBulb->SetVisible(true);
        LiftBulb(amount);
    }
    mRotateHold.Update(dt, !(mDragging && amount != 0.0f));
    return state;
}

void CStreetLamp::LiftBulb(float amount)
{
    // The turn stands in for elapsed time here, so the animation halts when the hand does.
    mBulb->Update(mRotateAccel * amount);
    const float lift = mHeightAccel * amount;
    Qorv::aVector2 at = mBulb->GetPos();
    at.y -= lift;
    mBulb->SetPos(at, false);
    // The stored centre rises with the bulb, so the next grip turns around where the bulb is by
    // then.
    mBulbCentre.y -= lift;
    // In every frame in which the bulb is shown above the limit; a script hides the bulb to end the calls.
    if (IsOut()) {
        RunUserFunctionIfExist(L"OnWinPuzzle");
        mDragging = false;
    }
}

void CStreetLamp::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CStreetLamp::StopSounds()
{
    CRoomBase::StopSounds();
    mRotateHold.Stop();
}

void CStreetLamp::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // Saving and loading share this sequence, so changing the order or the fields changes the
    // saved format.
    CRoomBase::SerializeBaseUnit(unit, *this);
    CRotator::SerializeUnit(unit, mControl);
    SerializeFourBytes(unit, mLampAngle);
    SerializePuzzleFlag(unit, mDragging);
    SerializePuzzleFlag(unit, mLightSwitched);
}
