#pragma once
// CBSInteriorCat ("BSInteriorCat"): a lid slid open by dragging. While "LID" is gripped, pointer motion to
// the left slides it down at [SETUP] "Step" pixels a second and runs its animation forward; motion to the
// right slides it back. 14 pixels down it is open: "OnLidOpen" runs, the lid gives way to "LID_FALL",
// which drops out of the view, and the room draws clipped to "BACKGROUND". Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

namespace Qorv {
class aAdvAnim;
}

class CBSInteriorCat : public CRoomBase {
public:
    enum LidState : std::int32_t { Closed = 0, Falling = 1, Fallen = 2 };
    // How far the lid slides before it opens.
    static constexpr float kSlideLength = 14.0f;

    CBSInteriorCat();
    ~CBSInteriorCat() override;

    static std::wstring GetClassStaticName() { return L"BSInteriorCat"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void CompleteInitResources() override;
    void ProcessMouse(float dt) override;
    void Draw() override;
    void StopSounds() override;

    std::int32_t GetLidState() const { return mState; }
    bool IsHolding() const { return mHolding; }
    // Pixels the lid has slid down from its start.
    float GetSlide() const { return mCurrent.y - mStart.y; }
    float GetFallTime() const { return mFallTime; }

private:
    // One frame of the gripped lid; false when it moved.
    bool SlideLid(float dt);
    void Open();
    void Fall(float dt);
    // The lid's animation as its main object holds it now (none while the room's media are let go).
    void RefreshLidAnim();
    // The item at a room point (its screen place follows the room's position and zoom).
    static void PlaceInRoom(CSpyItem* item, const Qorv::aVector2& roomPoint);

    CSpyItem* mLid = nullptr;
    Qorv::aAdvAnim* mLidAnim = nullptr;
    Qorv::aVector2 mStart;
    Qorv::aVector2 mTarget;
    Qorv::aVector2 mCurrent;
    float mSlideTotal = 0.0f;
    float mStep = 5.0f;
    CSpyItem* mFallingLid = nullptr;
    float mAccel = 40.0f;
    float mVelDown = 10.0f;
    float mFallTime = 0.0f;
    bool mHolding = false;
    std::int32_t mState = Closed;
    Qorv::aSound* mSlideSound = nullptr;
    CHoldSound mSlideHold;
    CFadeArrows mArrow; // "DIR_ARROW", faded in while the lid is held
    // The pointer's x in the last frame: its motion drives the slide.
};
