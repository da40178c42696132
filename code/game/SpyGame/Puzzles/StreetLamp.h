#pragma once
// CStreetLamp ("StreetLamp"): a street lamp whose bulb is unscrewed. With "CLOTH" on the cursor the player
// grips the bulb ("#M_LIGHTBULB") and turns it counter-clockwise; each turn plays the bulb's animation and
// lifts it. The first lift switches the light ("OnOffLight"); risen by "Height" pixels the bulb is out
// ("OnWinPuzzle", in every frame in which the bulb is shown out; a script hides the bulb to end the calls).
// Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CStreetLamp : public CRoomBase {
public:
    // The bulb's rise per radian of turn before "HeightAccel".
    static constexpr float kLiftPerRadian = 0.75f;

    CStreetLamp();
    ~CStreetLamp() override;

    static std::wstring GetClassStaticName() { return L"StreetLamp"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, the control, the lamp angle, dragging and light switched.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    // The bulb has risen above its limit.
    bool IsOut() const;
    bool IsDragging() const { return mDragging; }
    bool IsLightSwitched() const { return mLightSwitched; }
    // Pixels the bulb has risen from its start.
    float GetRise() const;

private:
    void ReadSetup();
    // Lifts the bulb by the turn of this frame and tells the script when it is out.
    void LiftBulb(float amount);

    Qorv::aVector2 mBulbCentre;
    Qorv::aVector2 mBulbStart;
    CRotator mControl;
    bool mDragging = false;
    CFadeArrows mArrow; // "DIR_ARROW", shown while the bulb is turned
    float mLampAngle = 0.0f;
    bool mLightSwitched = false;
    float mRotateAccel = 1.0f;
    float mHeight = 24.0f;
    float mHeightAccel = 1.0f;
    CHoldSound mRotateHold;
    Qorv::aSound* mRotateSound = nullptr;
    CSpyItem* mBulb = nullptr;
};
