#include "game/SpyGame/Puzzles/Alcove.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/graphics/a_graph_server.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CAlcove);

namespace {

constexpr std::uint32_t kLightColour = 0xFF00FF00u;
// The longest fade or slide: a slower one moves the lights or the door by less than a float's step each
// frame, and the opening, which ignores the mouse, would never end.
constexpr float kLongestTime = 3600.0f;

// A time of the settings; 0 counts as one second, and so does one that is not finite, which the reader
// gives as 0. A negative time would run the door the wrong way for ever: it is logged and counts as one
// second too. One above an hour is logged and cut to an hour.
float ReadTime(CRoomBase& room, const wchar_t* key, float defaultValue)
{
    const float seconds = room.GetRoomExtIni().GetFloat(L"SETUP", key, defaultValue);
    const RoomDataKey setting{L"room_ext.ini", L"SETUP", key};
    if (seconds > kLongestTime) {
        LogRoomDataLimit(room.GetRoomName(), L"CAlcove::Reset", setting, std::to_wstring(seconds),
                         L"above 3600; 3600 is taken");
        return kLongestTime;
    }
    if (seconds > 0.0f) return seconds;
    if (seconds != 0.0f)
        LogRoomDataLimit(room.GetRoomName(), L"CAlcove::Reset", setting, std::to_wstring(seconds), L"no time; 1 is taken");
    return 1.0f;
}

Qorv::aVector2 RoomPointOf(const CSpyItem* item)
{
    const auto adapter = item ? item->GetScrAdapter() : nullptr;
    return adapter ? adapter->GetObjectOffset() : Qorv::aVector2();
}

} // namespace

CAlcove::CAlcove() = default;
CAlcove::~CAlcove() = default;

void CAlcove::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mDoor = GetItem(L"DOOR");
    mLeftLight = GetItem(L"LEFT");
    mRightLight = GetItem(L"RIGHT");
}

void CAlcove::Reset(bool full)
{
    CRoomBase::Reset(full);
    mLightLevel = 0.0f;
    mOpeningStarted = false;
    mOpening = false;
    mPhase = kNone;
    for (CSpyItem* light : {mLeftLight, mRightLight}) {
        if (!light) continue;
        light->SetAlpha(0.0f, false);
        light->SetColor(kLightColour, false);
    }
    mTimeOpen = ReadTime(*this, L"TimeOpen", 2.0f);
    mFadeRate = 1.0f / ReadTime(*this, L"TimeFall", 1.0f);
    mDoorStart = RoomPointOf(mDoor);
    MeasureDoor();
}

// The door's slide from its width. A reset may come before the door's picture is loaded (no width yet),
// so the slide is measured again when the door moves.
void CAlcove::MeasureDoor()
{
    const float width = mDoor ? mDoor->GetWidth() : 0.0f;
    mDoorSpeed = {width / mTimeOpen, 0.0f};
    mDoorEnd = mDoorStart - Qorv::aVector2{width, 0.0f};
}

void CAlcove::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName != L"OpenDoor" || mOpeningStarted) return;
    mOpeningStarted = true;
    mOpening = true;
    PlaySoundOnce(GetSound(L"lsua_door_open"));
    mPhase = kLightsFadeIn;
}

RoomState CAlcove::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive() && !busy && IsDoorMoving()) StepOpening(dt);
    return state;
}

void CAlcove::StepOpening(float dt)
{
    switch (mPhase) {
    case kLightsFadeIn:
        mLightLevel += dt * mFadeRate;
        // Past 1, or no number (a time so short that its rate is endless, times a frame of 0).
        if (!(mLightLevel <= 1.0f)) {
            mLightLevel = 1.0f;
            mPhase = kDoorSlides;
        }
        break;
    case kDoorSlides: {
        MeasureDoor();
        Qorv::aVector2 p = RoomPointOf(mDoor) - mDoorSpeed * dt;
        // At the end, or past it: a door of no width has arrived at once, and so has one of an endless speed.
        if (!(p.x > mDoorEnd.x)) {
            p = mDoorEnd;
            mPhase = kFinishing;
        }
        if (const auto adapter = mDoor ? mDoor->GetScrAdapter() : nullptr) adapter->SetObjectPosition(p);
        break;
    }
    case kFinishing:
        RunUserFunctionIfExist(L"OnOpenDoor");
        for (CSpyItem* item : {mDoor, mLeftLight, mRightLight})
            if (item) item->SetVisible(false);
        mOpening = false;
        mPhase = kNone;
        break;
    default:
        return;
    }
    SetLightsAlpha();
}

void CAlcove::SetLightsAlpha()
{
    for (CSpyItem* light : {mLeftLight, mRightLight})
        if (light) light->SetAlpha(mLightLevel, false);
}

void CAlcove::SkipPuzzle()
{
    if (IsOpen()) CRoomBase::SkipPuzzle();
}

void CAlcove::ProcessMouseWithItem(float dt)
{
    if (!IsDoorMoving()) CRoomBase::ProcessMouseWithItem(dt);
}

void CAlcove::ProcessMouse(float dt)
{
    if (!IsDoorMoving()) CRoomBase::ProcessMouse(dt);
}

// The room without the lights, then the lights clipped to the door's rectangle.
void CAlcove::Draw()
{
    Qorv::aGraphServer* graphics = PuzzleGraphics();
    const bool leftShown = mLeftLight && mLeftLight->IsVisible();
    const bool rightShown = mRightLight && mRightLight->IsVisible();
    for (CSpyItem* light : {mLeftLight, mRightLight})
        if (light) light->SetVisible(false);
    CRoomBase::Draw();
    if (mLeftLight) mLeftLight->SetVisible(leftShown);
    if (mRightLight) mRightLight->SetVisible(rightShown);
    if (!graphics || !mDoor) return;
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    const Qorv::aVector2 at = mDoor->GetPos();
    Qorv::aShortRect door;
    Qorv::RectSet(door, static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                  static_cast<std::uint16_t>(mDoor->GetPixelWidth()), static_cast<std::uint16_t>(mDoor->GetPixelHeight()));
    Qorv::aShortRect clip;
    Qorv::RectIntersection(saved, door, clip);
    graphics->SetClippingRegion(clip);
    for (CSpyItem* light : {mLeftLight, mRightLight})
        if (light) light->Draw(false);
    graphics->SetClippingRegion(saved);
}

void CAlcove::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mOpeningStarted);
    SerializePuzzleFlag(unit, mOpening);
    SerializeFourBytes(unit, mPhase);
    SerializeFourBytes(unit, mLightLevel);
    if (!unit.IsReading()) return;
    // A phase the sequence does not have ends the opening where it stands.
    if (mPhase < kNone || mPhase > kFinishing) mPhase = mOpening ? kFinishing : kNone;
    // The lights fade in from where they stand up to 1, and the door slides from its start to its end: a
    // level or a door's place outside them (a damaged save) would keep the opening going for ever. The door
    // is held on its way in every phase, as the slide starts from wherever the fade-in left it.
    mLightLevel = std::clamp(mLightLevel, 0.0f, 1.0f);
    KeepDoorOnItsWay();
    SetLightsAlpha();
}

void CAlcove::KeepDoorOnItsWay()
{
    const auto adapter = mDoor ? mDoor->GetScrAdapter() : nullptr;
    if (!adapter) return;
    MeasureDoor();
    Qorv::aVector2 p = adapter->GetObjectOffset();
    const float x = std::clamp(p.x, std::min(mDoorEnd.x, mDoorStart.x), mDoorStart.x);
    if (x == p.x) return;
    p.x = x;
    adapter->SetObjectPosition(p);
}
