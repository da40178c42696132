#pragma once
// CAlcove ("Alcove"): a scene whose door the room's script opens. On the script call "OpenDoor" the door
// sound plays, two green lights ("LEFT", "RIGHT") fade in over the door ("DOOR"), the door slides left by
// its own width, then "OnOpenDoor" runs and the door and the lights are hidden. The lights are drawn only
// inside the door's rectangle; the mouse is ignored while the door opens, and the skip works only once it
// has opened. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CAlcove : public CRoomBase {
public:
    enum Phase : std::int32_t { kNone = -1, kLightsFadeIn = 0, kDoorSlides = 1, kFinishing = 2 };

    CAlcove();
    ~CAlcove() override;

    static std::wstring GetClassStaticName() { return L"Alcove"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    bool IsOpeningStarted() const { return mOpeningStarted; }
    bool IsOpening() const { return mOpening; }
    // Opened: started, and the sequence has ended.
    bool IsOpen() const { return mOpeningStarted && !mOpening; }
    std::int32_t GetPhase() const { return mPhase; }
    float GetLightLevel() const { return mLightLevel; }
    const Qorv::aVector2& GetDoorEnd() const { return mDoorEnd; }

private:
    bool IsDoorMoving() const { return mOpeningStarted && mOpening; }
    void MeasureDoor();
    // Puts a restored door back between its start and its end.
    void KeepDoorOnItsWay();
    void StepOpening(float dt);
    void SetLightsAlpha();

    bool mOpeningStarted = false;
    bool mOpening = false;
    std::int32_t mPhase = kNone;
    float mLightLevel = 0.0f;
    float mFadeRate = 1.0f;
    float mTimeOpen = 2.0f;
    Qorv::aVector2 mDoorSpeed;
    Qorv::aVector2 mDoorStart;
    Qorv::aVector2 mDoorEnd;
    CSpyItem* mDoor = nullptr;
    CSpyItem* mLeftLight = nullptr;
    CSpyItem* mRightLight = nullptr;
};
