#pragma once
// CManhole ("Manhole"): the manhole cover loosened and lifted. With "SILICON_SPRAY" held and the button
// down, the spray follows the cursor and reveals two silicon traces ("#N_SPRAY2" around the cover,
// "#N_SPRAY1" on it) through the spray mask (two CEraseMaskImage in reveal mode); a ring of 360 points on
// an ellipse round "SPRAY_CENTER" counts up to 3 hits each, and past 1000 hits "OnFinishSpray" runs. Then
// "SEWER_KEY" on "MANHOLE" lifts the cover ("OnClickKeyOnManhole") and slides it with the trace in step
// with the "SHADOW" video ("OnAnimateEnd" at its end), again on every further key click; the key before
// the spraying is done runs "OnBadClickKeyOnManhole". Until then the traces start hidden each time the
// room's pictures are made ready; saves keep them. Missing items are logged and what needs them is skipped.
// Main thread only.
#include "game/SpyGame/Puzzles/EraseMaskImage.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <vector>

class CManhole : public CRoomBase {
public:
    struct SprayPoint {
        Qorv::aVector2 offset;
        Qorv::aVector2 target;
        std::int32_t hits = 0;
    };
    static constexpr int kPointCount = 360;
    static constexpr int kMaxHits = 3;
    static constexpr int kHitsToFinish = 1000;
    static constexpr float kSprayRadius = 30.0f;

    CManhole();
    ~CManhole() override;

    static std::wstring GetClassStaticName() { return L"Manhole"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void Draw() override;
    void StopSounds() override;

    bool IsSprayDone() const { return mSprayDone; }
    bool IsSpraying() const { return mSpraying; }
    bool IsSliding() const { return mSliding; }
    float GetSlideProgress() const { return mSlideProgress; }
    const std::vector<SprayPoint>& GetSprayPoints() const { return mSprayPoints; }
    int GetHitSum() const;
    const CEraseMaskImage& GetBrush(int index) const { return index == 0 ? mOuterBrush : mCoverBrush; }
    const Qorv::aVector2& GetCoverBaseOffset() const { return mCoverBaseOffset; }

private:
    CSpyItem* FindItem(const wchar_t* name);
    void ReadSettings();
    void PressSpray(const PuzzleMouse& mouse);
    void PressKey();
    void Spray(const PuzzleMouse& mouse);
    void StopSpraying();
    void Slide(float dt);
    void Untilt(CSpyItem* item);
    void DrawSliding();
    void SerializePoints(Qorv::aSerialize::aSerializeUnit& unit);

    CEraseMaskImage mOuterBrush;
    CEraseMaskImage mCoverBrush;
    CSpyItem* mOuterTrace = nullptr;
    CSpyItem* mCoverTrace = nullptr;
    CSpyItem* mSprayMask = nullptr;
    CSpyItem* mSpare = nullptr;
    CSpyItem* mSpray = nullptr;
    bool mSpraying = false;
    Qorv::aVector2 mMaskOffset;
    Qorv::aVector2 mPressPosition;
    Qorv::aVector2 mSprayPosition;
    std::uint8_t mStepAlpha = 20;
    std::vector<SprayPoint> mSprayPoints;
    bool mReserved = false;
    bool mSprayDone = false;
    bool mSliding = false;
    Qorv::aPlayEndWait mShadowWait; // the slide's end: a looping shadow ends it at the end of its run
    Qorv::aVector2 mSlideOffset;
    Qorv::aVector2 mLiftOffset;
    float mSlideProgress = 0.0f;
    Qorv::aVector2 mCoverBaseOffset;
    Qorv::aVector2 mTraceOffset;
    float mVideoFrames = 1.0f;
    bool mRotated = false;
    Qorv::aVector2 mRotationCentre;
    float mTiltAngle = 0.0f;
    Qorv::aSound* mSpraySound = nullptr;
};
