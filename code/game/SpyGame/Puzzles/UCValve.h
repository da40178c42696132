#pragma once
// CUCValve ("UndergroundChamber_Valve"): two steam valves and a manometer. Once the script has placed the
// gauge and the wheel, each valve is turned by dragging around its centre item; the steam here and in the
// room "LI_Sewer" follows the openings, the needle shows the pressure and trembles the more the valves are
// closed. Vertical fully open and horizontal fully closed wins ("OnWinPuzzle"); closing both is the danger
// case ("OnDanger"), in which closing steps are refused. Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/XMeter.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CUCValve : public CRoomBase {
public:
    static constexpr float kMaxValue = 12.566448f; // two full turns
    static constexpr float kDegToRad = 0.0174534f;

    CUCValve();
    ~CUCValve() override;

    // The pressure in degrees of the two openings (ratios of the vertical and the horizontal valve).
    static float Pressure(float rV, float rH);

    static std::wstring GetClassStaticName() { return L"UndergroundChamber_Valve"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void Enter(CSpyItem* entryItem) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    bool IsWon() const { return mWon; }
    bool IsDanger() const { return mDanger; }
    const CRotator& GetHorizontalValve() const { return mValveH; }
    const CRotator& GetVerticalValve() const { return mValveV; }
    const CXMeter& GetGauge() const { return mGauge; }

private:
    void ReadSetup();
    void SetNeedleCentre();
    void SetSteam(float s1, float s3, float s2, float sewerFactor);
    void UpdateArrows(float dt, bool over, bool held);
    // One drag frame; true when the valve moved.
    bool Turn(bool held);
    void EndDrag();
    bool IsGaugeReady();
    bool IsWheelReady();
    // The item of this room, logged when missing.
    CSpyItem* FindItem(const wchar_t* name);
    // The item of the room "LI_Sewer", null without a log when either is missing.
    CSpyItem* SewerItem(const wchar_t* name) const;

    CXMeter mGauge;
    CSpyItem* mNeedle = nullptr;
    CRotator mValveH;
    CSpyItem* mSteam1 = nullptr;
    CSpyItem* mSewerSteam1 = nullptr;
    CRotator mValveV;
    CSpyItem* mSteam3 = nullptr;
    CSpyItem* mSewerSteam3 = nullptr;
    CRotator* mActiveValve = nullptr;
    CSpyItem* mSteam2 = nullptr;
    CSpyItem* mSewerSteam2 = nullptr;
    bool mDragging = false;
    CSpyItem* mGrabbed = nullptr;
    CSpyItem* mArrows = nullptr;
    bool mWon = false;
    bool mDanger = false;
    float mDelta = 1.0f;
    float mSpeed = 45.0f;
    Qorv::aSound* mSteamSound1 = nullptr;
    Qorv::aSound* mSteamSound2 = nullptr;
    Qorv::aSound* mSteamSound3 = nullptr;
    Qorv::aSound* mRotateSound = nullptr;
    CHoldSound mRotateHold;
};
