#pragma once
// CBSExterior ("BSExterior"): an exterior with a box the player pushes with the mouse along the line from
// "P2" towards "P1". The box shrinks towards the far (left) end and grows slightly towards the near one,
// its bottom edge on the line; its linked item and the neon sign "BOX_NEON" on it follow. The "Lighters"
// flicker in random surges ("OnStartSurgeNeon"), the sign fades towards the far end, and the script hears
// when the box enters or leaves the alarm's zone ("OnBoxUnderAlarm", "OnBoxOutOfAlarm"). Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/ItemFlicker.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CBSExterior : public CRoomBase {
public:
    CBSExterior();
    ~CBSExterior() override;

    static std::wstring GetClassStaticName() { return L"BSExterior"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, the surge schedule and its timers, the line, the drag and alarm state, the two
    // companions and their offsets, the sign alpha and the two sounds.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    // The box scale at a point of the line (1 at the origin, 0.7 at the left end, 1.01 at the right end).
    float ScaleAt(const Qorv::aVector2& boxPosition) const;
    const Qorv::aVector2& GetBoxPosition() const { return mBoxPosition; }
    const Qorv::aVector2& GetOrigin() const { return mOrigin; }
    const Qorv::aVector2& GetLeftEnd() const { return mLeftEnd; }
    const Qorv::aVector2& GetRightEnd() const { return mRightEnd; }
    const Qorv::aVector2& GetLeftScreenPoint() const { return mLeftScreenPoint; }
    bool IsDragging() const { return mDragging; }
    bool IsUnderAlarm() const { return mUnderAlarm; }
    bool IsOutOfAlarm() const { return mOutOfAlarm; }
    const ItemFlicker& GetFlicker() const { return mFlicker; }
    // One frame of the push by dx pixels of mouse motion along the line; false when the box did not move.
    bool Push(float dx);

private:
    void ReadSetup();
    void FindLine();
    // Places the box, its companion and the sign at the box position; through the items' screen
    // adapters in Reset, at the room's screen position plus the room point otherwise.
    void PlaceBox(bool throughAdapters);
    void PlaceItem(CSpyItem* item, const Qorv::aVector2& roomPoint, bool throughAdapter);
    Qorv::aVector2 RoomPointOf(const CSpyItem* item) const;
    void ReportAlarm();
    void FadeSign();

    ItemFlicker mFlicker;
    Qorv::aVector2 mOrigin;
    Qorv::aVector2 mLeftEnd;
    Qorv::aVector2 mLeftScreenPoint;
    Qorv::aVector2 mRightEnd;
    Qorv::aVector2 mRightScreenPoint;
    Qorv::aVector2 mBoxPosition;
    Qorv::aVector2 mDirection{1.0f, 0.0f};
    bool mDragging = false;
    float mLeftLength = 600.0f;
    float mRightLength = 30.0f;
    float mStartPos = 0.0f;
    float mResidue = 1.0f;
    float mLeftAlarmBorder = 1.0f;
    float mRightAlarmBorder = 1.0f;
    bool mOutOfAlarm = false;
    bool mUnderAlarm = false;
    bool mFirstDragFrame = true;
    CSpyItem* mBox = nullptr;
    CSpyItem* mSign = nullptr;
    CSpyItem* mBoxCompanion = nullptr;
    Qorv::aVector2 mBoxCompanionOffset;
    CSpyItem* mSignCompanion = nullptr;
    Qorv::aVector2 mSignCompanionOffset;
    float mSignAlpha = 1.0f;
    Qorv::aSound* mSurgeSound = nullptr;
    Qorv::aSound* mMoveSound = nullptr;
    CHoldSound mMoveHold;
};
