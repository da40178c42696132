#pragma once
// CAlpha ("Alpha"): the timed wire-cutting close-up. Ten wires join diodes to clamps; with the cutting tool
// on the cursor the player cuts them in the order the blinking diode shows, against a clock that starts at
// the first cut and runs faster after each wrong cut. Reports to the room's script by user functions.
// Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAlpha : public CRoomBase {
public:
    static constexpr int kWires = 10;

    // One key of "LINK": the diode and wire it joins, and its cut state.
    struct Link {
        std::int32_t diode = -1;
        std::int32_t wire = -1;
        std::int32_t cut = 0; // 0 uncut, 1 cut in order, -1 cut wrongly
    };

    enum State : std::int32_t { Playing = 0, PlayingAfterWrongCut = 1, RestartRequested = 2, Failed = 3, Solved = 4 };

    CAlpha();
    ~CAlpha() override;

    static std::wstring GetClassStaticName() { return L"Alpha"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void Enter(CSpyItem* entryItem) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void Draw() override;

    void NewRound();
    void LosePuzzle();

    std::int32_t GetPuzzleState() const { return mState; }
    std::int32_t GetStep() const { return mStep; }
    const std::array<std::int32_t, kWires>& GetOrder() const { return mOrder; }
    const std::array<Link, kWires>& GetLinks() const { return mLinks; }
    float GetElapsed() const { return mElapsed; }
    const std::vector<float>& GetFactors() const { return mFactors; }
    // The diode the next cut must answer (blinking), or -1 once solved.
    std::int32_t GetWantedDiode() const;
    // The wire linked to the blinking diode, or -1.
    std::int32_t GetWantedWire() const;
    // The four clock digits: tens of minutes, minutes, tens of seconds, seconds.
    const std::array<std::int32_t, 4>& GetDigits() const { return mDigits; }

private:
    void FindItems();
    void ReadLinks();
    void ReadSetup();
    // The cut or restart click of this frame; true when it took the frame.
    bool TryCut();
    bool TryRestart();
    void CutInOrder(Link& link);
    void CutWrongly(Link& link);
    void UpdateClock(float dt);
    void UpdateDisplay(float dt);
    float CurrentFactor() const;
    void DrawDiodes(const Qorv::aVector2& scale, std::uint32_t colour) const;
    void DrawClock(const Qorv::aVector2& scale, std::uint32_t colour) const;

    std::int32_t mState = Playing;
    std::array<CSpyItem*, kWires> mCutImages{};
    std::array<CSpyItem*, kWires> mClamps{};
    std::array<CSpyItem*, kWires> mDiodes{};
    CSpyItem* mRed = nullptr;
    CSpyItem* mBlue = nullptr;
    CSpyItem* mGreen = nullptr;
    CSpyItem* mYellow = nullptr;
    std::array<Link, kWires> mLinks{};
    std::array<std::int32_t, kWires> mOrder{};
    std::vector<std::int32_t> mWrongCuts;
    float mElapsed = 0.0f;
    float mTimeLimit = 10.0f;
    std::vector<float> mFactors{1.0f};
    float mDiodeBlinkTime = 0.0f;
    bool mDiodeBlink = false;
    float mColonTime = 0.0f;
    bool mColon = false;
    bool mStarted = false;
    CSpyItem* mFailedItem = nullptr;
    bool mFailed = false;
    bool mFailedBlink = false;
    CSpyItem* mTimerColon = nullptr;
    CSpyItem* mTimerBack = nullptr;
    float mReserved = 0.0f;
    std::int32_t mStep = 0;
    bool mDigitsShown = false;
    std::wstring mToolName;
    std::array<std::int32_t, 4> mDigits{};
    std::array<float, 8> mDigitPairs{}; // "minA", "minB", "secA", "secB": two floats each
    std::wstring mFontName;
    Qorv::aSound* mTickSound = nullptr;
    CSpyItem* mSpark = nullptr;
    std::array<CSpyItem*, 4> mDigitItems{}; // "MINA", "MINB", "SECA", "SECB"
};
