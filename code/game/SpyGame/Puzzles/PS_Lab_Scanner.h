#pragma once
// CPS_Lab_Scanner ("PS_Lab_Scanner"): a laser sweep uncovers a photo; the player then mirrors it, turns it
// in quarter turns and sets its brightness, contrast and gamma with a slider until it shows right, which
// runs "OnWin". The photo is filtered in software through a 256-entry look-up table (LabScannerPhotoFilter)
// and drawn by the room, clipped; the slider (LabScannerSlider) has minus and plus buttons and a thumb to
// drag. Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/gfx/a_image.h"
#include "qorv_base/math/a_interpolator.h"

#include <array>
#include <cstdint>
#include <vector>

// The photo as filtered: a private A8R8G8B8 copy of the source picture whose colour bytes go through the
// look-up table of the current brightness, contrast and gamma.
class LabScannerPhotoFilter {
public:
    using Table = std::array<std::uint8_t, 256>;

    // The table for contrast c and brightness b (whole numbers) and gamma g (clamped to 1e-6 .. 1).
    static Table BuildTable(std::int32_t contrast, std::int32_t brightness, float gamma);

    // Takes the source's pixels (null empties the filter) and applies the neutral table.
    void SetSource(Qorv::aImage* source);
    // The chosen values are truncated toward zero for contrast and brightness.
    void Apply(float contrast, float brightness, float gamma);
    // Draws the top `reveal` share of the photo: mirror flags as aImage::Draw takes them, the room's zoom
    // as scale, the room's alpha and an angle in radians.
    void Draw(const Qorv::aVector2& position, float reveal, std::uint32_t mirror, const Qorv::aVector2& scale,
              float alpha, float angle) const;

    bool IsEmpty() const { return !mSource; }
    const Qorv::aImage& GetWorkImage() const { return mWork; }

private:
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    Qorv::aImage* mSource = nullptr;
    Qorv::aImage mWork;
    std::vector<std::uint8_t> mColourBytes;
};

// A slider between a minus and a plus button, with a thumb that can be dragged along its range.
class LabScannerSlider {
public:
    static constexpr float kButtonStep = 0.05f;

    void SetItems(CSpyItem* minus, CSpyItem* thumb, CSpyItem* plus, CSpyItem* range);
    // One frame; true when the value changed.
    bool Step(CRoomBase& room, CSpyItem* under, const PuzzleMouse& mouse);
    float GetValue() { return mCurve.Evaluate(mPosition); }
    void SetRange(CRoomBase& room, float minimum, float maximum, float number);
    void Place(CRoomBase& room);
    // Minimum, maximum and position in an unnamed child unit.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    float GetPosition() const { return mPosition; }
    void SetPosition(float position) { mPosition = position; }
    bool IsDragging() const { return mDragging; }
    void StopDragging() { mDragging = false; }
    CSpyItem* GetMinus() const { return mMinus; }
    CSpyItem* GetPlus() const { return mPlus; }

private:
    CSpyItem* mMinus = nullptr;
    CSpyItem* mThumb = nullptr;
    CSpyItem* mPlus = nullptr;
    CSpyItem* mRange = nullptr;
    Qorv::Math::aInterpolator<float> mCurve{Qorv::Math::IT_LINEAR, 1.0f, 0.0f, 1.0f};
    float mPosition = 0.0f;
    bool mDragging = false;
};

class CPS_Lab_Scanner : public CRoomBase {
public:
    enum Value : std::int32_t { None = -1, Brightness = 0, Contrast = 1, Gamma = 2 };

    CPS_Lab_Scanner();
    ~CPS_Lab_Scanner() override;

    static std::wstring GetClassStaticName() { return L"PS_Lab_Scanner"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // The orientation and the three values show the photo right.
    static bool IsCorrect(std::int32_t rotation, bool mirrorH, bool mirrorV, const std::vector<float>& values);

    bool IsSolved() const { return mSolved; }
    float GetReveal() const { return mReveal; }
    bool IsMirroredH() const { return mMirrorH; }
    bool IsMirroredV() const { return mMirrorV; }
    std::int32_t GetRotation() const { return mRotation; }
    const std::vector<float>& GetValues() const { return mValues; }
    std::int32_t GetChosenValue() const { return mChosen; }
    float GetLaserDuration() const { return mLaserDuration; }

private:
    void StartPuzzle();
    // Looks up the photo, the laser and the slider's items and takes the photo's picture.
    void BindResources();
    void StepLaser(float dt);
    void StepEditing(float dt);
    void ChooseValue(Value value, float minimum, float maximum);
    void EndChoice();
    void ApplyFilter();
    void DrawPhoto() const;

    std::vector<float> mAngles;
    CSpyItem* mPhoto = nullptr;
    CSpyItem* mClip = nullptr;
    std::array<CSpyItem*, 2> mMirrorButtons{};
    std::array<CSpyItem*, 2> mRotateButtons{};
    std::array<CSpyItem*, 3> mValueButtons{};
    bool mMirrorH = false;
    bool mMirrorV = false;
    CSpyItem* mLaser = nullptr;
    float mLaserTime = 0.0f;
    float mLaserDuration = 1.0f;
    float mReveal = 0.0f;
    bool mLaserRunning = false;
    Qorv::Math::aInterpolator<float> mLaserAlpha{Qorv::Math::IT_LINEAR, 1.0f, 1.0f, 0.0f};
    Qorv::Math::aInterpolator<Qorv::aVector2> mLaserPath;
    LabScannerPhotoFilter mFilter;
    std::int32_t mRotation = 0;
    std::vector<float> mValues{0.0f, 0.0f, 1.0f};
    float mSavedValue = 0.0f;
    std::int32_t mChosen = None;
    LabScannerSlider mSlider;
    bool mSolved = false;
};
