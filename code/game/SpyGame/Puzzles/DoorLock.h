#pragma once
// CDoorLock ("DoorLock"): a dial with an arrow turning about a centre inside a ring of symbols. Once the
// script runs "StartPuzzle", each combination of symbol letters is first shown by the dial (the example),
// then entered by the player symbol by symbol; right letters flash their good-use items, a wrong one
// flashes every bad-use item and replays the example. All combinations entered run "WinPuzzle". The dial
// always takes the shorter way (CRotator2DEx). Main thread only.
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CDoorLock : public CRoomBase {
public:
    static constexpr float kHalfPi = 1.5707963f;
    static constexpr float kDegrees = 0.0174534f;
    // The longest pause between the example's steps, in seconds.
    static constexpr float kLongestPause = 3600.0f;

    struct Symbol {
        CSpyItem* item = nullptr;
        CSpyItem* place = nullptr;
        CSpyItem* axis = nullptr;
        CSpyItem* goodUse = nullptr;
        CSpyItem* badUse = nullptr;
        bool flag = false;
        CSpyItem* letterItem = nullptr;
        std::int32_t reserved = 0;
        float fadeTimer = 0.0f;
        std::int32_t fadeState = 2; // -1 fading in, 0 holding, 1 fading out, 2 finished
    };

    CDoorLock();
    ~CDoorLock() override;

    static std::wstring GetClassStaticName() { return L"DoorLock"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    const std::vector<Symbol>& GetSymbols() const { return mSymbols; }
    const std::vector<std::wstring>& GetCombinations() const { return mCombinations; }
    std::int32_t GetCombinationIndex() const { return mCombinationIndex; }
    const std::wstring& GetInput() const { return mInput; }
    std::int32_t GetMode() const { return mMode; }
    bool IsStarted() const { return mStarted; }
    bool IsTurning() const { return mRotator.IsRunning(); }
    float GetDialAngle() const { return mDialAngle; }
    // The direction of a symbol's axis item seen from the centre, in [0, 2π).
    float SymbolDirection(const Symbol& symbol) const;

private:
    void ReadSettings();
    void TurnDial(float dt);
    void StartTurn(float target);
    void UpdateExample(float dt, bool busy);
    void UpdateInput(float dt);
    void CheckInput();
    void Flash(Symbol& symbol, bool good);
    void UpdateFades(float dt);
    Qorv::aVector2 CentrePoint() const;

    std::vector<Symbol> mSymbols;
    std::vector<std::wstring> mCombinations;
    std::int32_t mCombinationIndex = 0;
    std::int32_t mExamplePosition = 0;
    std::wstring mInput;
    bool mStarted = false;
    bool mInputPending = false;
    bool mReturnToRest = false;
    float mDialAngle = 0.0f;
    std::int32_t mLastSymbol = 0;
    std::int32_t mMode = 0; // 0 example, 1 input, -1 solved
    CRotator2DEx mRotator;
    float mTurnSpeed = 90.0f * kDegrees;
    float mPause = 2.0f;
    float mPauseLimit = 0.0f;
    float mPauseTimer = 0.0f;
    float mFadeSpeed = 1.0f;
    bool mExampleEnding = false;
    bool mSolving = false;
    CSpyItem* mCircle = nullptr;
    CSpyItem* mArrow = nullptr;
    CSpyItem* mCenter = nullptr;
    Qorv::aSound* mRotateSound = nullptr;
};
