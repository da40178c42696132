#pragma once
// CUCLamp ("UndergroundChamber_Lamp"): the lamp of the underground chamber. The player grips the bulb
// ("#M_LIGHTBULB") and turns it clockwise; the turn drives the bulb's own animation ("LIGHTBULB", radians
// as seconds). When the animation has run out the lamp is lit: the steam of the room "LI_Sewer" brightens
// and "OnWinPuzzle" runs, once until the next reset or load (the won flag is not saved). Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>

class CUCLamp : public CRoomBase {
public:
    CUCLamp();
    ~CUCLamp() override;

    static std::wstring GetClassStaticName() { return L"UndergroundChamber_Lamp"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, the control and the lamp angle.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    bool IsWon() const { return mWon; }
    bool IsDragging() const { return mDragging; }
    const CRotator& GetControl() const { return mControl; }

private:
    // The lamp is lit: the sewer's steam doubles, the script is told, the light sound plays.
    void Light();

    Qorv::aVector2 mBulbCentre;
    CRotator mControl;
    bool mDragging = false;
    CFadeArrows mArrow; // "DIR_ARROW", shown while the bulb is turned
    float mLampAngle = 0.0f;
    bool mWon = false;
    Qorv::aPlayEndWait mBulbWait; // the win: a looping bulb wins at the end of its run
    CHoldSound mRotateHold;
    Qorv::aSound* mRotateSound = nullptr;
    Qorv::aSound* mLightSound = nullptr;
    CSpyItem* mBulb = nullptr;
};
