#include "game/SpyGame/Puzzles/UCLamp.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CUCLamp);

namespace {

constexpr wchar_t kSewer[] = L"LI_Sewer";
constexpr float kUCLampDeadRadius = 5.0f;

} // namespace

CUCLamp::CUCLamp() = default;
CUCLamp::~CUCLamp() = default;

void CUCLamp::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mRotateSound = GetSound(L"lisl_lamp_rotate");
    mLightSound = GetSound(L"lisl_lamp_light");
    mRotateHold.sound = mRotateSound;
    // Without the bulb there is nothing to turn: the room stays a plain room (the lookup logs it).
    mBulb = GetItem(L"LIGHTBULB");
    // Only the turning advances it: no wait on it, the room's or a script's, counts time.
    if (mBulb) mBulb->SetMovedOnlyByInput(true);
}

void CUCLamp::Reset(bool full)
{
    CRoomBase::Reset(full);
    mControl.Init(mBulbCentre, kUCLampDeadRadius, 0.0f, 0.0f, 0);
    mLampAngle = 0.0f;
    mDragging = false;
    mWon = false;
    mBulbWait.Cancel();
    if (const CSpyItem* centre = GetItem(L"LIGHTBULB_C")) mBulbCentre = centre->GetPos();
    mArrow.SetArrow(HasItem(L"DIR_ARROW") ? GetItem(L"DIR_ARROW") : nullptr);
}

void CUCLamp::ProcessMouse(float dt)
{
    const CSpyItem* under = GetItemUnderCursor();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mouse.leftPressed && under && !mDragging && under->NameEquals(L"#M_LIGHTBULB")) {
        mControl.SetCenter(mBulbCentre + GetPosition());
        mControl.SetLastPos(mouse.x, mouse.y);
        mDragging = true;
        PlaySoundLooped(mRotateSound);
    }
    CRoomBase::ProcessMouse(dt);
}

RoomState CUCLamp::Update(float dt, bool busy)
{
    float amount = 0.0f;
    const bool bulbShown = mBulb && mBulb->IsVisible();
    // Hidden through the base update, so that only the turning advances its animation.
    if (bulbShown) mBulb->SetVisible(false);
    if (IsActive() && !busy && mDragging) {
        const PuzzleMouse mouse = ReadPuzzleMouse();
        if (mouse.leftDown) {
            const float step = mControl.Step(mLampAngle, mouse.x, mouse.y);
            if (step < 0.0f) { // clockwise on the screen
                amount = std::fabs(step);
                PlaySoundLooped(mRotateSound);
            }
        } else {
            mDragging = false;
        }
    }
    mArrow.Update(dt, !(mDragging && !busy));
    const RoomState state = CRoomBase::Update(dt, busy);
    if (bulbShown) {
        mBulb->SetVisible(true);
        mBulb->Update(amount);
    }
    // An animation whose media are not loaded reads as ended: the lamp is judged only with its media.
    if (mBulb && !mWon && GetResourceState() == ResourceState::Loaded &&
        !mBulbWait.IsWaiting(mBulb->GetMainAnimProgress(), dt))
        Light();
    mRotateHold.Update(dt, !(mDragging && amount != 0.0f));
    return state;
}

void CUCLamp::Light()
{
    CRoomsManager* rooms = GetRoomsManager();
    for (const wchar_t* name : {L"STEAM1", L"STEAM3", L"STEAM2"}) {
        CSpyItem* steam = rooms && rooms->HasItem(kSewer, name) ? rooms->GetItem(kSewer, name) : nullptr;
        if (steam) steam->SetAlpha(std::min(1.0f, std::max(0.0f, 2.0f * steam->GetAlpha())), false);
    }
    RunUserFunctionIfExist(L"OnWinPuzzle");
    PlaySoundOnce(mLightSound);
    mDragging = false;
    mWon = true;
}

void CUCLamp::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CUCLamp::StopSounds()
{
    CRoomBase::StopSounds();
    mRotateHold.Stop();
}

void CUCLamp::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    CRotator::SerializeUnit(unit, mControl);
    SerializeFourBytes(unit, mLampAngle);
    // The won flag is not saved: a loaded lamp whose bulb has run out lights again on its next frame. Saves
    // of earlier builds end with the flag; it is read and dropped.
    if (unit.IsReading() && unit.GetRemainingBytes() == 1) {
        bool dropped = false;
        SerializePuzzleFlag(unit, dropped);
    }
}
