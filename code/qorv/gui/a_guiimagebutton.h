#pragma once
// A button with one image per state ("imagebutton"): normal, pushed, hover and disabled, cut from one
// strip of glyphs ("Image", "Layout", "GlyphCount") or given one by one; turned by "RotAngle"; with a
// pixel-exact hit test ("TransparentAlpha"). With fade times the hover image cross-fades over the
// normal one. Main thread only.
#include "qorv/gui/a_guibuttonbase.h"

#include <memory>
#include <optional>

namespace Qorv {
class aImage;
}

namespace Qorv::GUI {

class ImageButton : public ButtonBase {
public:
    enum State : int { Normal, Disabled, Hover, Pushed, StateCount };

    explicit ImageButton(const std::wstring& name);
    ~ImageButton() override;

    // Then the strip, the single state images (which win), the normal image's size for a width or height
    // of 0, "RotAngle", "RotCenter", "TransparentAlpha".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"ImageButton"; }
    bool IsA(const std::wstring& typeWord) const override;
    // The state image, then the text.
    void Draw() override;
    // With a threshold, an unturned normal image whose pixel under the point is fainter than it.
    bool IsTransparentInPos(int32_t x, int32_t y) const override;

    // The state's image (or null) and its source rectangle.
    const aImage* GetImage(State state) const { return mImages[state].get(); }
    const aShortRect& GetRect(State state) const { return mRects[state]; }
    const aImage* GetDisabledImage(aShortRect& source) const;

    // "Layout" words: "horizontal" or "vertical" (any case); any other word is logged and counts as
    // vertical. True for horizontal.
    static bool IsHorizontalLayout(const std::wstring& word);

protected:
    // The state image of the moment stretched over the rectangle (screen pixels), without text.
    void DrawStateImage(const aShortRect& destination);

private:
    void CutStrip();

    std::unique_ptr<aImage> mImages[StateCount];
    aShortRect mRects[StateCount];
    float mRotAngle = 0.0f; // degrees
    std::optional<aVector2> mRotCenter;
    int32_t mTransparentAlpha = 0;

    struct Properties {
        PropertyRecord Image, ImageRect, Layout, GlyphCount, NormalImage, DisabledImage, HoverImage, PushedImage,
            NormalRect, DisabledRect, HoverRect, PushedRect, RotAngle, RotCenter, TransparentAlpha;
    } mProps;
};

} // namespace Qorv::GUI
