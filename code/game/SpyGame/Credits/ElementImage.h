#pragma once
// Credits image elements: "Image" (one picture, scaled and turned) and "VarImage" (a slide show whose
// pictures cross-fade one after another; sized by its first picture). Pictures are resources of the
// group "Credits", never owned. A missing picture has the size 0 and draws nothing. Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"

#include <vector>

namespace UC {

class ElementImage : public ElementBase {
public:
    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override;
    float GetWidth() const override;
    float GetHeight() const override;
    void SetSize(const Qorv::aVector2& size) override;
    void Activate() override;
    void Update(float dt) override;
    void Draw(const Qorv::aVector2& origin) override;

    const Qorv::aVector2& GetScale() const { return mScale; }

protected:
    // "Color", "Angle" and "ImageSize".
    void LoadLook(const Properties& properties);
    void DrawImage(const Qorv::aImage* image, uint32_t color) const;

    Qorv::aImage* mImage = nullptr;
    Qorv::aVector2 mBaseScale{1.0f, 1.0f};
    Qorv::aVector2 mScale{1.0f, 1.0f};
};

struct VarImageSlide {
    Qorv::aImage* image = nullptr;
    float elapsed = 0.0f;
    float showTime = 0.0f;
    float alpha = 0.0f;
    int state = 0; // 0 hidden, 1 fading in, 2 shown, 3 fading out
};

class ElementVarImage : public ElementImage {
public:
    // The show's length when "ImageChangeTime" is absent or not above 0.
    static constexpr float kDefaultChangeTime = 5.0f;
    static constexpr float kMaxFadeTime = 1.5f;

    void Load(const std::wstring& value, const Properties& properties) override;
    void Activate() override;
    void Update(float dt) override;
    void Draw(const Qorv::aVector2& origin) override;

    const std::vector<VarImageSlide>& GetSlides() const { return mSlides; }
    float GetSlideTime() const { return mSlideTime; }
    float GetFadeTime() const { return mFadeTime; }

private:
    float mChangeTime = kDefaultChangeTime;
    float mSlideTime = 0.0f;
    float mFadeTime = 0.0f;
    std::vector<VarImageSlide> mSlides;
};

} // namespace UC
