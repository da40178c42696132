#pragma once
// CPW_Balcony_CombinationLock ("PW_Balcony_CombinationLock"): a number wheel turned by dragging round its
// centre, snapping to the nearest number on release. Each release on the code's next digit lights that
// digit's light; the whole code set, the lock's parts drop to their open place and the room runs
// "OnPuzzleComplete". Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <vector>

class CPW_Balcony_CombinationLock : public CRoomBase {
public:
    static constexpr float kTwoPi = 6.2831855f;

    CPW_Balcony_CombinationLock();
    ~CPW_Balcony_CombinationLock() override;

    static std::wstring GetClassStaticName() { return L"PW_Balcony_CombinationLock"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    // The set-up, each time the room's resources are ready: the lock starts over.
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    // The number under the pointer for a wheel angle, with the graduation and number offset given.
    static std::int32_t NumberAt(float angle, float graduation, std::int32_t offset);
    // The angle of the nearest graduation, in [0, 2π).
    static float Snapped(float angle, float graduation);

    std::int32_t GetLockState() const { return mState; }
    const std::vector<std::int32_t>& GetCode() const { return mCode; }
    float GetGraduation() const { return mGraduation; }
    std::int32_t GetNumber() const;
    bool IsDragging() const { return mDragging; }
    const std::vector<CSpyItem*>& GetLockItems() const { return mLockItems; }
    const CSpyItem* GetLeadLockItem() const { return mLeadLockItem; }

private:
    void SetUp();
    void ReadSettings();
    void ReadDropTime(const Qorv::aFileSystem::aOptionsFile& ini);
    void Drag(const PuzzleMouse& mouse, float dt);
    void Snap();
    void CheckCode();
    void Open();
    void UpdateDrop(float dt);

    Qorv::aSound* mTurnSound = nullptr;
    Qorv::aSound* mDigitSound = nullptr;
    Qorv::aSound* mUnlockSound = nullptr;
    CSpyItem* mWheel = nullptr;
    float mGraduation = 10.0f;
    std::int32_t mNumberOffset = 0;
    Qorv::Math::aInterpolator<Qorv::aVector2> mDropCurve{Qorv::Math::IT_SMOOTH, 1.0f};
    float mDropTime = 1.0f;
    std::vector<CSpyItem*> mLockItems;
    CSpyItem* mLeadLockItem = nullptr;
    std::int32_t mState = 0; // 0 playing, 1 dropping, 2 completed
    bool mDragging = false;
    std::int32_t mLastMouse[2] = {0, 0};
    std::vector<std::int32_t> mCode;
    std::int32_t mStartNumber = 0;
    float mDropTimer = 0.0f;
    CHoldSound mHold;
};
