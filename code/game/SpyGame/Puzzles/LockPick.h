#pragma once
// LockPick ("LockPick"): a row of pins, each up or down, and a pick. A press on a pin sends the pick to
// it: it slides under the pin, tilts up to lift it and slides back; the lift flips the pins linked to the
// pressed one. All pins up opens the lock ("OnWinPuzzle"). Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <vector>

class LockPick : public CRoomBase {
public:
    struct Pin {
        CSpyItem* item = nullptr;
        CSpyItem* stop = nullptr;
        std::vector<std::int32_t> links;
        bool up = false;
    };

    LockPick();
    ~LockPick() override;

    static std::wstring GetClassStaticName() { return L"LockPick"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;

    bool IsDone() const { return mDone; }
    std::int32_t GetPhase() const { return mPhase; }
    float GetProgress() const { return mProgress; }
    std::int32_t GetCurrentPin() const { return mCurrentPin; }
    const std::vector<Pin>& GetPins() const { return mPins; }

private:
    static constexpr std::int32_t kRest = -1;

    // The set-up from "room.ini": pins, links and modes, each time the room's resources are ready.
    void SetUp();
    // The modes and speed of "Pins"; false without the section.
    bool ReadSettings();
    void PlacePickAtRest();
    void UpdateHighlights();
    void UpdateMovement(float dt);
    // Advances the progress of the phase; true when it reached 1.
    bool Advance(float dt);
    void ApplyCurves();
    Qorv::aVector2 StopPoint() const;
    void FlipPins();
    void SetPinAnimation(Pin& pin);
    void CheckWin();

    bool mDone = false;
    std::int32_t mCurrentPin = kRest;
    std::vector<Pin> mPins;
    bool mFlipOnLift = false;
    bool mFlipOnReturn = false;
    Qorv::Math::aInterpolator<Qorv::aVector2> mPositionCurve{Qorv::Math::IT_SMOOTH, 1.0f};
    Qorv::Math::aInterpolator<float> mAngleCurve{Qorv::Math::IT_SMOOTH, 1.0f};
    std::int32_t mPhase = 0;
    float mProgress = 0.0f;
    CSpyItem* mPick = nullptr;
    bool mHighlightMode = true;
    bool mToggleMode = true;
    float mMoveSpeed = 1.0f;
    Qorv::aSound* mCatchUpSound = nullptr;
    Qorv::aSound* mOpenSound = nullptr;
};
