/*
 * Declares the picture type that the registry creates for "cmx_picture". Load must come before
 * ReadSettings, which finds its section by the name Load stored. Update then drives mState and
 * mColor, and Draw reads both.
 */
#pragma once
// CComicsPicture: one picture of a comics page: waits for its start time on the comics clock, then fades
// in and stays shown. Main thread only.
#include "game/SpyGame/Comics/ComicsContent.h"

#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <memory>

namespace Qorv {
class aImage;
}

class CComicsPicture : public CComicsContent {
public:
    // Draw paints only STATE_SHOWN and STATE_FADING_IN; Update has no step for STATE_HIDDEN, so
    // the clock does not bring a hidden picture back.
    enum State : int32_t { STATE_WAITING = 0, STATE_SHOWN = 1, STATE_HIDDEN = 2, STATE_FADING_IN = 3 };

    CComicsPicture();
    ~CComicsPicture() override;

    std::wstring GetTypeName() const override;
    bool Load(const std::wstring& folder, const std::wstring& line) override;
    bool ReadSettings(const Qorv::aFileSystem::aOptionsFile& playlist) override;
    bool IsName(const std::wstring& name) const override;
    void Draw(const Qorv::aVector2& position) override;
    void Update(float dt, float clock) override;
    bool IsShown() const override;
    float GetStartTime() const override;
    void Hide() override;
    void ShowNow() override;
    void Reset() override;

    int32_t GetState() const { return mState; }
    uint32_t GetColor() const { return mColor; }
    const Qorv::aVector2& GetOffset() const { return mOffset; }
    const std::wstring& GetName() const { return mName; }

private:
    void LoadImage();

    std::wstring mName;
    std::shared_ptr<Qorv::aImage> mImage;
    Qorv::aFileSystem::aPath mImagePath;
    Qorv::aVector2 mOffset{0.0f, 0.0f};
    // Negative means untimed: Update does not start the picture and IsShown reports true.
    float mStartTime = -1.0f;
    float mFadeTime = 0.5f;
    int32_t mState = STATE_WAITING;
    float mFadeElapsed = 0.0f;
    // The top byte is the alpha; the fade changes only that.
    uint32_t mColor = 0xFFFFFFFF;
};
