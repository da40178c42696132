#pragma once
// CDrainGrating ("DrainGrating"): a dark close-up lit with a match. The matches over the room are struck
// (the room's "MATCH" on the cursor with its flame, the place "#M_PLACE" shown); "StartFire" lays a match
// burning: its flame creeps along it, the lit match fades into the burnt one and the glints ("BLIK"ij)
// flicker with one light that shifts onto "BLIK21". While it burns "GetWire0"/"GetWire3" lock the wire's
// covers and collect the wire; burnt down, "OnStopFire" runs. Main thread only.
#include "game/SpyGame/Rooms/Lighter.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrainGrating : public CRoomBase {
public:
    CDrainGrating();
    ~CDrainGrating() override;

    static std::wstring GetClassStaticName() { return L"DrainGrating"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, the lighter, the glints, the flame and its creep, the two matches, the fire flag.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;

    bool IsFireBurning() const { return mFireBurning; }
    bool IsCursorMatchLit() const { return mCursorMatchLit; }
    const std::vector<CSpyItem*>& GetGlints() const { return mGlints; }
    const CLighter& GetLighter() const { return mLighter; }
    float GetFlameCreep() const;

private:
    void ReadSettings();
    void StartFire();
    void TakeWire(const std::vector<std::wstring>& covers, const wchar_t* wireName);
    void BurnFire(float dt);
    void PutOutFire();
    // "BLIK21" fully lit, the other glints dark.
    void RestGlints();
    void StrikeMatch();

    CLighter mLighter;
    std::vector<CSpyItem*> mGlints;
    std::vector<std::wstring> mWire0Covers;
    std::vector<std::wstring> mWire3Covers;
    CSpyItem* mFlame = nullptr;
    Qorv::aVector2 mFlameStart;
    Qorv::aVector2 mFlameDirection;
    Qorv::aVector2 mFlameOffset;
    Qorv::aVector2 mMatchVector{-20.0f, 45.0f};
    CSpyItem* mLitMatch = nullptr;
    CSpyItem* mBurntMatch = nullptr;
    bool mFireBurning = false;
    CSpyItem* mCursorFlame = nullptr;
    bool mCursorMatchLit = false;
};
