#pragma once
// CPSPowerPanel ("PSPowerPanel"): a power panel whose handle is stuck. With the gloves on the cursor and
// the clip taken off, the handle is gripped and wiggled by the mouse; each swing that reaches one end of
// its free range widens the range at the other end by room_ext.ini [SETUP] "deltaAngle" degrees, and once
// the range is wider than "areaAngle" the handle comes loose ("GetHandle", again at each new grip of the
// loose handle). Gripping it before the clip is off runs "BadUseHandle". Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>

class CPSPowerPanel : public CRoomBase {
public:
    static constexpr float kDegree = 0.0174534f;

    CPSPowerPanel();
    ~CPSPowerPanel() override;

    static std::wstring GetClassStaticName() { return L"PSPowerPanel"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    bool IsHolding() const { return mHolding; }
    float GetHandleAngle() const { return mHandleAngle; }
    float GetLowerLimit() const { return mLimits.lower; }
    float GetUpperLimit() const { return mLimits.upper; }

private:
    // One frame of wiggling; true when the handle stayed still (a limit was met or it did not move).
    bool Wiggle(float dx, float dy);

    CSpyItem* mHandle = nullptr;
    bool mHolding = false;
    float mHandleAngle = 0.0f;
    WiggleLimits mLimits;
    float mDeltaAngle = 1.0f;
    float mAreaAngle = 15.0f;
    CFadeArrows mArrow;
    Qorv::aSound* mSound = nullptr;
    CHoldSound mHold;
};
