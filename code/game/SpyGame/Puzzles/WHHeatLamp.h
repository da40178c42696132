#pragma once
// CWHHeatLamp ("WHHeatLamp"): a letter held on the cursor over the lamp's fire shows a hidden text where
// the fire reaches it (a MaskBrush in reveal mode: the text is its mask, the fire its brush), and the fire's
// glow lights the paper; enough of the text shown runs "PuzzleWon" once. The lamp light flickers all the
// time. Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/EraseMaskImage.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <memory>

class CWHHeatLamp : public CRoomBase {
public:
    CWHHeatLamp();
    ~CWHHeatLamp() override;

    static std::wstring GetClassStaticName() { return L"WHHeatLamp"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SkipPuzzle() override;
    void UpdateHeldItem(float dt) override;

    // The canvas pixel with the glow pixel added: each colour byte gains round(glow alpha × glow byte),
    // at most 255; the canvas alpha stays.
    static std::uint32_t AddGlow(std::uint32_t canvas, std::uint32_t glow);

    bool IsRevealed() const { return mRevealed; }
    bool IsWon() const { return mWon; }
    float GetLightAlpha() const { return mLightAlpha; }
    const MaskBrush& GetBrush() const { return mBrush; }
    Qorv::aImage* GetCanvas() const { return mCanvas.get(); }

private:
    // The held item is the letter on its cursor form over the room.
    bool IsLetterHeld() const;
    void Heat(bool frame);
    void RebuildCanvas(const CSpyItem& letter);
    void Flicker(float dt);

    CEraseMaskImage mBrush;
    std::unique_ptr<Qorv::aImage> mCanvas;
    CSpyItem* mLight = nullptr;
    float mLightAlpha = 1.0f;
    // Sine segments of one period each (1.0 at 0 and 1, 0.95 at 0.5): each half second the light dips to
    // the next knot's value and back, so it flickers between 1.0 and 0.95 with a jump at each knot.
    Qorv::Math::aInterpolator<float> mFlicker{Qorv::Math::IT_SINE, 1.0f, 1.0f, 1.0f};
    float mTime = 0.0f;
    float mPeriod = 1.0f;
    CSpyItem* mFireLight = nullptr;
    CSpyItem* mText = nullptr;
    CSpyItem* mFire = nullptr;
    Qorv::aVector2 mTextOffset;
    std::int32_t mStep = 5;
    float mDensity = 0.1f;
    float mPercent = 0.98f;
    bool mRevealed = false;
    bool mWon = false;
};
