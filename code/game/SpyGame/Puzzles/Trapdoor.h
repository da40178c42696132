#pragma once
// CTrapdoor ("Trapdoor"): a door broken by hitting it with one inventory item ([SETUP] "KickTool" of
// room_ext.ini). Each hit on "DOOR" wobbles it for a fifth of a second, runs "OnKick", shows the door's
// next dent (its linked items) where it was hit with the hit effect "CICK", and puffs a dust cloud (clones
// DUST0, DUST1, ... of "DUST"). The hit numbered "KickCount" hides the door, plays "DUST_FINAL" and runs
// "Breaking". Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CTrapdoor : public CRoomBase {
public:
    // A wobble lasts this long, whatever its number of steps.
    static constexpr float kWobbleTime = 0.2f;
    // Dust clouds cloned at most, whatever "KickCount" says (far above any door a player breaks).
    static constexpr std::int32_t kMaxDustClouds = 1000;

    CTrapdoor();
    ~CTrapdoor() override;

    static std::wstring GetClassStaticName() { return L"Trapdoor"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;

    std::int32_t GetHits() const { return mHits; }
    std::int32_t GetHitCount() const { return mHitCount; }
    const std::wstring& GetToolName() const { return mToolName; }
    bool IsWobbling() const { return mWobbling; }
    std::size_t GetWobbleSteps() const { return mAngleOffsets.size(); }
    std::size_t GetDustCount() const { return mDust.size(); }
    std::int32_t GetNextDent() const { return mNextDent; }
    float GetRestAngle() const { return mDoorAngle; }
    const Qorv::aVector2& GetRestZoom() const { return mDoorZoom; }

private:
    // The click is a hit with the tool on the door; true when it was taken.
    bool TakeHit();
    void StartWobble();
    // The door at rest plus the offsets of that wobble step.
    void ApplyWobbleStep(std::size_t step);
    void ShowDent(std::int32_t x, std::int32_t y);
    void PuffDust();
    void UpdateWobble(float dt);

    CSpyItem* mDoor = nullptr;
    Qorv::aVector2 mDoorZoom;
    float mDoorAngle = 0.0f;
    std::vector<float> mZoomOffsets;
    std::vector<float> mAngleOffsets;
    bool mWobbling = false;
    float mStepTime = 0.0f;
    float mStepTimer = 0.0f;
    std::int32_t mStepIndex = 0;
    std::int32_t mHits = 0;
    std::int32_t mHitCount = 1;
    std::wstring mToolName;
    std::vector<CSpyItem*> mDents;
    std::int32_t mNextDent = -1;
    std::vector<CSpyItem*> mDust;
    std::int32_t mNextDust = 0;
    CSpyItem* mFinalDust = nullptr;
    CSpyItem* mHitEffect = nullptr;
};
