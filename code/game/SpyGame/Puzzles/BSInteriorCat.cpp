/*
 * Slides a lid by mouse and then lets a copy of it drop, as a state that goes from Closed to
 * Falling to Fallen. ProcessMouse only takes the grip; Update does the moving, through SlideLid
 * while the lid is closed and through Fall afterwards, and does neither while the room is inactive
 * or busy. AfterLoadInit has to find the lid before Reset, which takes the start of the slide from
 * the lid's place. The lid's animation is advanced by hand from the distance slid, so it stays
 * paused at other times.
 */
#include "game/SpyGame/Puzzles/BSInteriorCat.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_short_rect.h"

#include <cmath>
#include <cstdint>

SPY_REGISTER_ROOM_CLASS(CBSInteriorCat);

namespace {

// Where the falling copy starts, from the lid's place.
const Qorv::aVector2 kFallOffset(313.0f, 366.0f);

// Reads by the same branch as PlaceInRoom writes, the screen adapter if the item has one, so Fall
// can read the place, add to it and put it back. No item gives the zero point.
Qorv::aVector2 CatRoomPointOf(const CSpyItem* item)
{
    if (!item) return {};
    const CSpyItem::ScrAdapterPtr adapter = item->GetScrAdapter();
    return adapter ? adapter->GetObjectOffset() : item->GetPos();
}

// The mouse's raw horizontal movement of this frame, in device counts.
std::int32_t RawMouseMoveX()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    // With no application or input server the movement is 0, which SlideLid takes as a lid held
    // still.
    return input ? input->GetMouseMoveX() : 0;
}

} // namespace

CBSInteriorCat::CBSInteriorCat() = default;
CBSInteriorCat::~CBSInteriorCat() = default;

void CBSInteriorCat::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mLid = GetItem(L"LID");
    mFallingLid = GetItem(L"LID_FALL");
    mSlideSound = GetSound(L"bsic_lid_rotate");
    // The hold has its own pointer to the sound, so it must be set again wherever mSlideSound
    // changes, as Serialize does.
    mSlideHold.sound = mSlideSound;
}

void CBSInteriorCat::Reset(bool full)
{
    CRoomBase::Reset(full);
    // Without a lid the slide starts from the zero point.
    mStart = mCurrent = mLid ? mLid->GetPos() : Qorv::aVector2();
    mTarget = mStart + Qorv::aVector2(0.0f, kSlideLength);
    mSlideTotal = 0.0f;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    // The defaults are put back before the section is read, so a missing section or key gives 5,
    // 40 and 10 and not the values of an earlier Reset.
    mStep = 5.0f;
    mAccel = 40.0f;
    mVelDown = 10.0f;
    if (ext.SetCurrentSection(L"SETUP")) {
        mStep = ext.GetCurrentFloat(L"Step", mStep);
        mAccel = ext.GetCurrentFloat(L"Accel", mAccel);
        mVelDown = ext.GetCurrentFloat(L"VelDown", mVelDown);
    }
    mHolding = false;
    mState = Closed;
    mFallTime = 0.0f;
    mArrow.SetArrow(HasItem(L"DIR_ARROW") ? GetItem(L"DIR_ARROW") : nullptr);
}

void CBSInteriorCat::CompleteInitResources()
{
    CRoomBase::CompleteInitResources();
    RefreshLidAnim();
    if (!mLidAnim) {
        if (mLid) LogPuzzleError(*this, L"CBSInteriorCat::CompleteInitResources", L"the lid is not an advanced animation");
        return;
    }
    // Endless, so that the slide can run it back and forth.
    mLidAnim->SetLoops(0);
    // Started and paused at once: SlideLid lifts the pause only for its own step.
    if (!mLidAnim->mPlaying) mLidAnim->Play();
    mLidAnim->mPaused = true;
}

// Asked again before each use, because the animation belongs to the lid's main state object and a
// kept pointer could be out of date. Another kind of object gives null, so callers test mLidAnim.
void CBSInteriorCat::RefreshLidAnim()
{
    const auto* object = mLid ? dynamic_cast<CSpyObjAdvAnim*>(mLid->GetStateObject(ITEM_STATE_MAIN)) : nullptr;
    mLidAnim = object ? object->GetAnim() : nullptr;
}

void CBSInteriorCat::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    // The grip needs a fresh press on the lid; a button already down when the cursor reaches it
    // does not count. SlideLid drops the grip when the button is up.
    if (mouse.leftPressed && !mHolding && mLid && GetItemUnderCursor() == mLid) mHolding = true;
    CRoomBase::ProcessMouse(dt);
}

bool CBSInteriorCat::SlideLid(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!mouse.leftDown) {
        mHolding = false;
        return true;
    }
    // Only the direction of the mouse's raw movement counts.
    const std::int32_t dx = RawMouseMoveX();
    const float dir = dx == 0 ? 0.0f : dx < 0 ? 1.0f : -1.0f;
    // With a Step of 5 and a frame of 0.02 seconds, s is 0.1 pixel down or up, so the 14 pixels
    // take 2.8 seconds of steady motion.
    float s = mStep * dir * dt;
    mCurrent.y += s;
    bool still = true;
    if (s != 0.0f) {
        PlaySoundLooped(mSlideSound);
        still = false;
    }
    // Stopped at the top, the step is cleared too, so neither the total nor the animation runs
    // back further than the lid did.
    if (mCurrent.y < mStart.y) {
        mCurrent = mStart;
        s = 0.0f;
        still = true;
    } else if (mCurrent.y > mTarget.y) {
        // Open hides the lid, so the visibility test below skips the animation and the placing on
        // this frame.
        mCurrent.y = mTarget.y;
        Open();
        still = true;
    }
    mSlideTotal += s;
    if (mLid && mLid->IsVisible()) {
        RefreshLidAnim();
        if (mLidAnim) {
            // Paused between slides, so that the items' own update leaves it alone.
            mLidAnim->mPaused = false;
            mLidAnim->SetReverse(s < 0.0f);
            // The animation advances by pixels slid, not by time; the direction is set by
            // SetReverse, so the amount is passed without its sign.
            mLidAnim->Update(std::fabs(s));
            mLidAnim->mPaused = true;
        }
        mLid->SetPos(mCurrent + GetPosition(), false);
    }
    return still;
}

void CBSInteriorCat::Open()
{
    // Set before the script runs, so OnLidOpen already meets a lid that is falling.
    mState = Falling;
    RunUserFunction(L"OnLidOpen");
    if (mLid) mLid->SetVisible(false);
    if (mFallingLid) {
        mFallingLid->SetPos((mLid ? mLid->GetPos() : Qorv::aVector2()) + kFallOffset, false);
        mFallingLid->SetVisible(true);
    }
    mHolding = false;
}

void CBSInteriorCat::Fall(float dt)
{
    // With the defaults the copy drops about 10 pixels a frame at first and 30 a frame after half
    // a second (0.5 * 40 + 10).
    mFallTime += dt;
    // Added once a frame, not scaled by the frame time: the fall's speed follows the frame rate.
    const float v = mFallTime * mAccel + mVelDown;
    // With no copy to drop, the fall ends at once.
    if (!mFallingLid) {
        mState = Fallen;
        return;
    }
    Qorv::aVector2 at = CatRoomPointOf(mFallingLid);
    at.y += v;
    PlaceInRoom(mFallingLid, at);
    const Qorv::aShortRect& rect = GetScreenRect();
    if (at.y > static_cast<float>(rect.y) + static_cast<float>(rect.height)) {
        mFallingLid->SetVisible(false);
        mState = Fallen;
    }
}

void CBSInteriorCat::PlaceInRoom(CSpyItem* item, const Qorv::aVector2& roomPoint)
{
    if (!item) return;
    if (const CSpyItem::ScrAdapterPtr adapter = item->GetScrAdapter())
        adapter->SetObjectPosition(roomPoint);
    else
        item->SetPos(roomPoint, false);
}

RoomState CBSInteriorCat::Update(float dt, bool busy)
{
    // Stays true on a frame without a slide, so the sound's hold is told that nothing moves.
    bool still = true;
    if (IsActive() && !busy) {
        if (mState == Closed && mHolding)
            still = SlideLid(dt);
        else if (mState == Falling)
            Fall(dt);
    }
    mSlideHold.Update(dt, still);
    mArrow.Update(dt, !(mHolding && !busy));
    return CRoomBase::Update(dt, busy);
}

void CBSInteriorCat::Draw()
{
    Qorv::aGraphServer* graphics = PuzzleGraphics();
    CSpyItem* background = HasItem(L"BACKGROUND") ? GetItem(L"BACKGROUND") : nullptr;
    if (!graphics || !background) {
        CRoomBase::Draw();
        return;
    }
    // The old region is put back after the room has drawn, or whatever draws next would be cut to
    // the background as well.
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    graphics->SetClippingRegion(background->GetRect());
    CRoomBase::Draw();
    graphics->SetClippingRegion(saved);
}

void CBSInteriorCat::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CBSInteriorCat::StopSounds()
{
    CRoomBase::StopSounds();
    StopSoundIfPlaying(mSlideSound);
}

void CBSInteriorCat::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // The order of these calls is the layout of the save. Step, Accel and VelDown are not in it
    // and keep what Reset read.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeSpyItemRef(unit, mLid);
    // Reading may have changed mLid, so its animation is looked up before it is read or written.
    RefreshLidAnim();
    SerializeAdvAnimPtr(unit, mLidAnim);
    for (float* field : {&mStart.x, &mStart.y, &mTarget.x, &mTarget.y, &mCurrent.x, &mCurrent.y, &mSlideTotal})
        SerializeFourBytes(unit, *field);
    SerializeSpyItemRef(unit, mFallingLid);
    SerializeFourBytes(unit, mFallTime);
    SerializePuzzleFlag(unit, mHolding);
    SerializeFourBytes(unit, mState);
    SerializeSoundPtr(mSlideSound, unit);
    mSlideHold.sound = mSlideSound;
    // A state outside the three would match no branch of Update or a later test, and the lid could
    // never move.
    if (unit.IsReading() && (mState < Closed || mState > Fallen)) {
        LogPuzzleError(*this, L"CBSInteriorCat::Serialize", L"the saved lid state is unknown; the lid is closed");
        mState = Closed;
    }
}
