/*
 * Shows one of two pictures stretched over the widget and can let points on faint pixels count as
 * transparent. EndFillProperties loads the images with their source rectangles, which Draw and the
 * hit test then use. SetNormalImage replaces the normal picture later through the same helper.
 */
#include "qorv/gui/a_guistaticimage.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_string_resource.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"staticimage", StaticImage);

StaticImage::StaticImage(const std::wstring& name) : Widget(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"NormalImage", &p.NormalImage}, {L"NormalRect", &p.NormalRect}, {L"DisabledImage", &p.DisabledImage},
        {L"DisabledRect", &p.DisabledRect}, {L"Color", &p.Color}, {L"RotAngle", &p.RotAngle},
        {L"RotCenter", &p.RotCenter}, {L"TransparentAlpha", &p.TransparentAlpha},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

// Defined here because the header only declares aImage, and destroying the unique_ptr members
// needs the complete type.
StaticImage::~StaticImage() = default;

bool StaticImage::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"StaticImage";
}

void StaticImage::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    if (p.Color.isSet) mColor = ColorFromArgb(StringToHex(p.Color.value));
    if (p.RotAngle.isSet) mRotAngle = StringToFloat(p.RotAngle.value);
    if (p.RotCenter.isSet) {
        aVector2 centre;
        mRotCenter = StringToVector2(p.RotCenter.value, centre);
    }
    if (p.NormalImage.isSet) SetWidgetImage(p.NormalImage, p.NormalRect, mNormalImage, mNormalRect);
    if (p.DisabledImage.isSet) SetWidgetImage(p.DisabledImage, p.DisabledRect, mDisabledImage, mDisabledRect);
    // The size straight from the picture: no Sized event while the layout is read.
    if (GetWidth() == 0 || GetHeight() == 0) {
        // The images are set above because mNormalRect supplies the missing side. A widget 0 wide
        // and 40 high with a source of 64 by 64 becomes 64 by 40.
        const uint16_t w = GetWidth() == 0 ? mNormalRect.width : GetWidth();
        const uint16_t h = GetHeight() == 0 ? mNormalRect.height : GetHeight();
        SetAreaSilently({GetX(), GetY(), w, h});
    }
    if (p.TransparentAlpha.isSet) mTransparentAlpha = static_cast<uint8_t>(StringToInt(p.TransparentAlpha.value));
}

void StaticImage::Draw()
{
    const aShortRect destination = GetScreenRect();
    const uint32_t alpha = AlphaByte(GetAlpha(false));
    const aVector2* centre = mRotCenter ? &*mRotCenter : nullptr;
    const float angle = mRotAngle * kDegrees;
    // Without a disabled image a disabled widget keeps showing the normal one, tint included.
    if (!IsEnabled(false) && mDisabledImage) {
        DrawImageStretched(mDisabledImage.get(), mDisabledRect, destination, alpha << 24 | 0xFFFFFF, angle, centre);
        return;
    }
    // Only red, green and blue are taken from mColor; the top byte is left free for the widget's
    // alpha.
    const uint32_t tint = ArgbFromColor(mColor) & 0xFFFFFF;
    DrawImageStretched(mNormalImage.get(), mNormalRect, destination, alpha << 24 | tint, angle, centre);
}

bool StaticImage::IsTransparentInPos(int32_t x, int32_t y) const
{
    // The pixel lookup is given no angle, so a turned image counts as solid over the whole widget,
    // as does one without a threshold or without an image.
    if (mRotAngle != 0.0f || mTransparentAlpha == 0 || !mNormalImage) return false;
    return IsImageTransparentAt(*mNormalImage, mNormalRect, GetWidth(), GetHeight(), x, y, GetAlpha(false),
                                mTransparentAlpha, "Qorv::GUI::StaticImage::IsTransparentInPos");
}

void StaticImage::SetNormalImage(const aImage* image, const aShortRect* source)
{
    SetWidgetImage(image, source, &mNormalImage, &mNormalRect);
}

} // namespace Qorv::GUI
