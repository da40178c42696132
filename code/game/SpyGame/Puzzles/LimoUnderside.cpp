#include "game/SpyGame/Puzzles/LimoUnderside.h"

#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/video/a_theora_video.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

SPY_REGISTER_ROOM_CLASS(CLimoUnderside);

namespace {

constexpr wchar_t kCrank[] = L"KRUTILKA";
constexpr wchar_t kJack[] = L"DOMKRAT";
constexpr wchar_t kHandle[] = L"#M_HANDLE";

Qorv::aVector2 RectCentre(const CSpyItem* item)
{
    if (!item) return {};
    const Qorv::aShortRect rect = item->GetRect();
    return {static_cast<float>(rect.x) + static_cast<float>(rect.width) * 0.5f,
            static_cast<float>(rect.y) + static_cast<float>(rect.height) * 0.5f};
}

// offset + movement × factor; a place beyond the float (huge offsets or progress) is held at its edge.
float Lifted(float offset, float movement, float factor)
{
    const float place = offset + movement * factor;
    if (std::isfinite(place)) return place;
    const double exact = offset + static_cast<double>(movement) * factor;
    constexpr double kMost = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(exact, -kMost, kMost));
}

int CurrentVideoFrame(const CSpyItem& jack)
{
    const CSpyObjVideo* video = jack.GetVideoObject();
    const Qorv::aTheoraVideo* player = video ? video->GetVideo() : nullptr;
    return player ? player->GetCurrentFrame() : 0;
}

} // namespace

CLimoUnderside::CLimoUnderside() = default;
CLimoUnderside::~CLimoUnderside() = default;

float CLimoUnderside::WheelFactor(float progress)
{
    return std::max(0.0f, (progress - kWheelStart) * 1.66667f);
}

void CLimoUnderside::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mCrankSound = GetSound(L"sylu_rotate");
    mCrankHold.sound = mCrankSound;
    // The crank and the jack move only by the turning: no wait on them, the room's or a script's, counts time.
    for (const wchar_t* name : {kCrank, kJack})
        if (HasItem(name)) GetItem(name)->SetMovedOnlyByInput(true);
}

LiftedItem CLimoUnderside::Bind(const wchar_t* name)
{
    LiftedItem lifted;
    lifted.item = GetItem(name);
    const CSpyItem::ScrAdapterPtr adapter = lifted.item ? lifted.item->GetScrAdapter() : nullptr;
    if (adapter) lifted.offset = adapter->GetObjectOffset();
    return lifted;
}

void CLimoUnderside::Reset(bool full)
{
    CRoomBase::Reset(full);
    mControl.Init(mCrankCentre, kDeadRadius, 0.0f, 0.0f, 1);
    mCrankAngle = 0.0f;
    mProgress = 0.0f;
    mDragging = false;
    ReadSettings();
    mCrank = Bind(kCrank);
    mCrankCentre = RectCentre(mCrank.item);
    mBody = Bind(L"KUZOV");
    mWheel = Bind(L"WHEEL");
    mTiltedWheel = Bind(L"#N_NAKL_WHEEL");
    mBodyShadow = Bind(L"KUZOV_SHADOW");
    mWheelShadow = Bind(L"WHEEL_SHADOW");
    mArrow.SetArrow(GetItem(L"DIR_ARROW"));
    mStarted = false;
    mEnded = false;
    mJackWait.Cancel();
}

// Each offset is two floats ("x, y"); a missing or short one takes its default, as does a speed or frame
// count that is not above zero (it would divide by zero).
void CLimoUnderside::ReadSettings()
{
    mHandleOffset = {-21.0f, -56.0f};
    mBodyOffset = {0.0f, -47.0f};
    mWheelOffset = {0.0f, -28.2f};
    mBodyShadowOffset = {-18.0f, -21.2f};
    mWheelShadowOffset = {-10.8f, -12.72f};
    float mulSpeed = 1.0f, mulSpeedD = 1.0f;
    mAllFrames = 1.0f;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (ext.SetCurrentSection(L"SETUP")) {
        const auto vec = [&ext](const wchar_t* key, Qorv::aVector2& value) {
            std::vector<float> list;
            if (ext.HasKey(key) && ext.GetFloatList(key, list, L", ") && list.size() >= 2) value = {list[0], list[1]};
        };
        vec(L"vecHandleOffSet", mHandleOffset);
        vec(L"vecKuzovOffSet", mBodyOffset);
        vec(L"vecWhellOffSet", mWheelOffset);
        vec(L"vecKuzovShadowOffSet", mBodyShadowOffset);
        vec(L"vecWheelShadowOffSet", mWheelShadowOffset);
        // Each is a divisor: 0 (or no number) is refused; any other value, negative too, is used as written.
        const auto divisor = [this, &ext](const wchar_t* key) {
            const float value = ext.GetCurrentFloat(key, 1.0f);
            if (value != 0.0f && !std::isnan(value)) return value;
            LogPuzzleError(*this, L"CLimoUnderside::Reset", std::wstring(L"[SETUP] \"") + key + L"\" must not be 0; 1 is used");
            return 1.0f;
        };
        mulSpeed = divisor(L"mulSpeed");
        mulSpeedD = divisor(L"mulSpeedD");
        mAllFrames = divisor(L"allFrames");
    }
    mCrankSpeed = SpeedOf(mulSpeed);
    mJackSpeed = SpeedOf(mulSpeedD);
}

// 1 / the divisor; one near 0 whose reciprocal is beyond the float is held at the fastest speed that a crank
// step (at most half a turn) can still multiply: such a step plays the whole animation or video at once.
float CLimoUnderside::SpeedOf(float divisor)
{
    const float speed = 1.0f / divisor;
    return std::clamp(speed, -kFastest, kFastest);
}

float CLimoUnderside::JackProgress(int frame, float allFrames)
{
    const float progress = std::min(1.0f, static_cast<float>(frame) / allFrames);
    return std::isfinite(progress) ? progress : std::numeric_limits<float>::lowest();
}

// "StartPuzzle" starts the crank; any other call stops it (the jack's progress stays).
void CLimoUnderside::RunUserFuncFromCode(const std::wstring& functionName)
{
    mStarted = functionName == L"StartPuzzle";
}

void CLimoUnderside::ProcessMouse(float dt)
{
    const CSpyItem* under = GetItemUnderCursor();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mStarted && under && mouse.leftPressed && !mDragging && under->NameEquals(kHandle)) {
        mControl.SetCenter(mCrankCentre);
        mControl.SetLastPos(mouse.x, mouse.y);
        mDragging = true;
    }
    CRoomBase::ProcessMouse(dt);
}

RoomState CLimoUnderside::Update(float dt, bool busy)
{
    CSpyItem* crank = HasItem(kCrank) ? GetItem(kCrank) : nullptr;
    CSpyItem* jack = HasItem(kJack) ? GetItem(kJack) : nullptr;
    const bool crankVisible = crank && crank->IsVisible();
    const bool jackVisible = jack && jack->IsVisible();
    const bool jackPlaying = jack && jack->IsAnimPlaying();
    // The crank and the jack move only by the turning: the room's own update passes them by.
    if (crank) crank->SetVisible(false);
    if (jack) jack->SetVisible(false);
    const RoomState state = CRoomBase::Update(dt, busy);
    if (IsActive() && !busy && mStarted) {
        const float amount = mDragging && jackPlaying ? Crank() : 0.0f;
        if (crankVisible && jackVisible) {
            Drive(*crank, *jack, amount);
            Lift();
        }
        mCrankHold.Update(dt, !(mDragging && amount != 0.0f));
    }
    if (crank) crank->SetVisible(crankVisible);
    if (jack) jack->SetVisible(jackVisible);
    mArrow.Update(dt, !(mDragging && !busy));
    return state;
}

// A dragging frame while the jack plays: the sound starts (the hold stops it 0.05 s after the last turning
// frame), then the handle turns with the button down.
float CLimoUnderside::Crank()
{
    PlaySoundLooped(mCrankSound);
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!mouse.leftDown) {
        mDragging = false;
        return 0.0f;
    }
    const float step = mControl.Step(mCrankAngle, mouse.x, mouse.y);
    return step < 0.0f ? std::fabs(step) : 0.0f;
}

void CLimoUnderside::Drive(CSpyItem& crank, CSpyItem& jack, float amount)
{
    jack.SetVisible(true);
    jack.Update(mJackSpeed * amount);
    mProgress = JackProgress(CurrentVideoFrame(jack), mAllFrames);
    crank.SetVisible(true);
    crank.Update(mCrankSpeed * amount);
    Place(mCrank, mHandleOffset, mProgress);
    mCrankCentre = RectCentre(&crank);
    // The jack moves only while it is cranked: marked input-only, its wait counts no time, the turn included;
    // a jack too slow to end is ended by the skip.
    if (!mEnded && !mJackWait.IsWaiting(jack.GetMainAnimProgress(), amount)) {
        mCrankHold.Stop();
        mDragging = false;
        mEnded = true;
        RunUserFunction(L"OnEndRaiseJack");
    }
}

void CLimoUnderside::Lift()
{
    Place(mBody, mBodyOffset, mProgress);
    Place(mTiltedWheel, mBodyOffset, mProgress);
    Place(mBodyShadow, mBodyShadowOffset, mProgress);
    const float w = WheelFactor(mProgress);
    Place(mWheel, mWheelOffset, w);
    Place(mWheelShadow, mWheelShadowOffset, w);
}

void CLimoUnderside::Place(const LiftedItem& lifted, const Qorv::aVector2& movement, float factor)
{
    const CSpyItem::ScrAdapterPtr adapter = lifted.item ? lifted.item->GetScrAdapter() : nullptr;
    if (adapter)
        adapter->SetObjectPosition(
            Qorv::aVector2(Lifted(lifted.offset.x, movement.x, factor), Lifted(lifted.offset.y, movement.y, factor)));
}

void CLimoUnderside::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CLimoUnderside::StopSounds()
{
    CRoomBase::StopSounds();
    StopSoundIfPlaying(mCrankSound);
}

void CLimoUnderside::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mStarted);
    SerializeFourBytes(unit, mCrankCentre.x);
    SerializeFourBytes(unit, mCrankCentre.y);
    CRotator::SerializeUnit(unit, mControl);
    SerializePuzzleFlag(unit, mDragging);
    for (float* value : {&mCrankAngle, &mReserved, &mProgress, &mCrank.offset.x, &mCrank.offset.y, &mHandleOffset.x,
                         &mHandleOffset.y, &mBodyOffset.x, &mBodyOffset.y, &mWheelOffset.x, &mWheelOffset.y,
                         &mBodyShadowOffset.x, &mBodyShadowOffset.y, &mWheelShadowOffset.x, &mWheelShadowOffset.y,
                         &mCrankSpeed})
        SerializeFourBytes(unit, *value);
    for (LiftedItem* lifted : {&mBody, &mWheel, &mTiltedWheel, &mBodyShadow, &mWheelShadow}) {
        SerializeFourBytes(unit, lifted->offset.x);
        SerializeFourBytes(unit, lifted->offset.y);
    }
    SerializePuzzleFlag(unit, mEnded);
}
