#pragma once
// A picture widget ("staticimage"): a normal and a disabled image, each a source rectangle of an image
// stretched over the widget, tinted, turned, with an optional pixel-exact hit test. Dialogs put pictures
// into it with SetNormalImage. Main thread only.
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_vector2.h"

#include <memory>
#include <optional>

namespace Qorv {
class aImage;
}

namespace Qorv::GUI {

class StaticImage : public Widget {
public:
    explicit StaticImage(const std::wstring& name);
    ~StaticImage() override;

    // Then "Color", "RotAngle", "RotCenter", the images, the size of the normal image for a width or
    // height of 0, "TransparentAlpha".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"StaticImage"; }
    bool IsA(const std::wstring& typeWord) const override;
    // The disabled image in white while disabled (when there is one), else the normal image tinted.
    void Draw() override;
    // With a threshold, an unturned normal image whose pixel under the point is fainter than it.
    bool IsTransparentInPos(int32_t x, int32_t y) const override;

    // The normal image (null: none) with its source rectangle (null: the whole image); the size stays.
    void SetNormalImage(const aImage* image, const aShortRect* source = nullptr);
    const aImage* GetNormalImage() const { return mNormalImage.get(); }
    const aShortRect& GetNormalRect() const { return mNormalRect; }

private:
    std::unique_ptr<aImage> mNormalImage;
    aShortRect mNormalRect;
    std::unique_ptr<aImage> mDisabledImage;
    aShortRect mDisabledRect;
    aFColor mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mRotAngle = 0.0f; // degrees
    std::optional<aVector2> mRotCenter;
    uint8_t mTransparentAlpha = 0;

    struct Properties {
        PropertyRecord NormalImage, NormalRect, DisabledImage, DisabledRect, Color, RotAngle, RotCenter,
            TransparentAlpha;
    } mProps;
};

} // namespace Qorv::GUI
