#pragma once
// CLimoUnderside ("LimoUnderside"): under the car a jack is raised with a crank. Once the script has called
// "StartPuzzle", the handle is gripped and turned clockwise; the turning drives the crank's animation and
// the jack's video, and the jack's progress (its video frame over room_ext.ini [SETUP] "allFrames") lifts
// the body, the wheels and their shadows by the set offsets. The video's end runs "OnEndRaiseJack" once.
// Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <limits>
#include <string>

// An item lifted with the jack: placed at its offset at reset plus a movement times the progress.
struct LiftedItem {
    CSpyItem* item = nullptr;
    Qorv::aVector2 offset;
};

class CLimoUnderside : public CRoomBase {
public:
    static constexpr float kDeadRadius = 5.0f;
    static constexpr float kWheelStart = 0.4f; // the wheel stays down until this progress
    // The fastest crank and jack speed: times any crank step (at most π) it stays finite.
    static constexpr float kFastest = std::numeric_limits<float>::max() / 4.0f;

    CLimoUnderside();
    ~CLimoUnderside() override;

    static std::wstring GetClassStaticName() { return L"LimoUnderside"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    // The wheel's share of its movement at that progress: 0 up to 0.4, 1 at full progress.
    static float WheelFactor(float progress);
    // The jack's video frame over the frame count, at most 1; a quotient beyond the float (a count just below 0)
    // is held at the float's lowest, so that the progress and the lifted items stay finite.
    static float JackProgress(int frame, float allFrames);

    bool IsStarted() const { return mStarted; }
    bool IsDragging() const { return mDragging; }
    bool IsEnded() const { return mEnded; }
    float GetProgress() const { return mProgress; }
    float GetCrankSpeed() const { return mCrankSpeed; }
    float GetJackSpeed() const { return mJackSpeed; }

private:
    void ReadSettings();
    static float SpeedOf(float divisor);
    // Turning amount of this frame (clockwise only), 0 without a drag.
    float Crank();
    void Drive(CSpyItem& crank, CSpyItem& jack, float amount);
    void Lift();
    static void Place(const LiftedItem& lifted, const Qorv::aVector2& movement, float factor);
    LiftedItem Bind(const wchar_t* name);

    bool mStarted = false;
    Qorv::aVector2 mCrankCentre;
    CRotator mControl;
    bool mDragging = false;
    float mCrankAngle = 0.0f;
    float mReserved = 0.0f;
    float mProgress = 0.0f;
    LiftedItem mCrank;
    Qorv::aVector2 mHandleOffset;
    Qorv::aVector2 mBodyOffset;
    Qorv::aVector2 mWheelOffset;
    Qorv::aVector2 mBodyShadowOffset;
    Qorv::aVector2 mWheelShadowOffset;
    float mCrankSpeed = 1.0f;
    float mJackSpeed = 1.0f;
    float mAllFrames = 1.0f;
    LiftedItem mBody;
    LiftedItem mWheel;
    LiftedItem mTiltedWheel;
    LiftedItem mBodyShadow;
    LiftedItem mWheelShadow;
    bool mEnded = false;
    Qorv::aPlayEndWait mJackWait; // the end: a looping jack ends at the end of its run
    Qorv::aSound* mCrankSound = nullptr;
    CHoldSound mCrankHold;
    CFadeArrows mArrow;
};
