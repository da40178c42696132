#pragma once
// CWindowLock ("WindowLock"): a window's lock of two rows of sliding tiles under latch switches (the
// field, WindowLockField.h), dealt anew at every reset. The room's script opens it with "StartPuzzle"; the
// player slides tiles into the empty cell and closes the latches over fitting hooks; every switch
// satisfied plays "solve" and runs "OnWinPuzzle". The skip puts the field into its solved arrangement.
// Main thread only.
#include "game/SpyGame/Puzzles/WindowLockField.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CWindowLock : public CRoomBase {
public:
    CWindowLock();
    ~CWindowLock() override;

    static std::wstring GetClassStaticName() { return L"WindowLock"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // Solve sound, input closed, "OnWinPuzzle", the skip panel hidden and the skip no longer on offer.
    void Win();

    bool IsStarted() const { return mStarted; }
    bool IsSolved() const { return mSolved; }
    CLockField* GetField() const { return mField.get(); }
    const std::vector<CSpyItem*>& GetTopLayer() const { return mTopLayer; }

private:
    void ReadTopLayer();

    std::unique_ptr<CLockField> mField;
    bool mStarted = false;
    bool mSolved = false;
    Qorv::aSound* mSolveSound = nullptr;
    Qorv::aSound* mMoveSound = nullptr;
    Qorv::aSound* mLockSound = nullptr;
    Qorv::aSound* mUnlockSound = nullptr;
    std::int32_t mReserved = 0;
    std::vector<CSpyItem*> mTopLayer;
    std::vector<int> mTopLayerVisible;
};
