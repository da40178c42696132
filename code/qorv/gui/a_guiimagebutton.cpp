/*
 * Gives a button one image and source rectangle per state, picks which of them to draw and answers
 * the pixel hit test. Layout text lands in the records of mProps, and EndFillProperties turns it
 * into mImages, mRects and the angle, centre and threshold fields after the base class has had its
 * turn. Drawing and hit testing then work from those fields, not from the text.
 */
#include "qorv/gui/a_guiimagebutton.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include "platform/system/text.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"imagebutton", ImageButton);

ImageButton::ImageButton(const std::wstring& name) : ButtonBase(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"Image", &p.Image},           {L"ImageRect", &p.ImageRect},         {L"Layout", &p.Layout},
        {L"GlyphCount", &p.GlyphCount}, {L"NormalImage", &p.NormalImage},     {L"DisabledImage", &p.DisabledImage},
        {L"HoverImage", &p.HoverImage}, {L"PushedImage", &p.PushedImage},     {L"NormalRect", &p.NormalRect},
        {L"DisabledRect", &p.DisabledRect}, {L"HoverRect", &p.HoverRect},     {L"PushedRect", &p.PushedRect},
        {L"RotAngle", &p.RotAngle},     {L"RotCenter", &p.RotCenter},         {L"TransparentAlpha", &p.TransparentAlpha},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

ImageButton::~ImageButton() = default;

bool ImageButton::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"ImageButton" || ButtonBase::IsA(typeWord);
}

bool ImageButton::IsHorizontalLayout(const std::wstring& word)
{
    if (Platform::CompareNoCase(word, L"horizontal") == 0) return true;
    if (Platform::CompareNoCase(word, L"vertical") != 0)
        Log::LogError(L"ImageButton::EndFillProperties - invalid layout type \"" + word + L"\"");
    return false;
}

void ImageButton::EndFillProperties()
{
    ButtonBase::EndFillProperties();
    const Properties& p = mProps;
    // The strip comes first so that an image given for a single state replaces its glyph, while
    // states without one keep what the strip gave them.
    if (p.Image.isSet) CutStrip();
    // Rows stand in the order of the State enum, because the loop index is used as the state; the
    // strip's glyph order is different.
    const std::pair<const PropertyRecord*, const PropertyRecord*> single[StateCount] = {
        {&p.NormalImage, &p.NormalRect}, {&p.DisabledImage, &p.DisabledRect}, {&p.HoverImage, &p.HoverRect},
        {&p.PushedImage, &p.PushedRect}};
    for (int state = 0; state < StateCount; ++state)
        if (single[state].first->isSet) SetWidgetImage(*single[state].first, *single[state].second, mImages[state], mRects[state]);
    // Needs the rectangles filled above. Only a side that is 0 is taken from the normal image: 0
    // by 20 with a 64 by 32 rectangle becomes 64 by 20.
    if (GetWidth() == 0 || GetHeight() == 0) {
        const uint16_t w = GetWidth() == 0 ? mRects[Normal].width : GetWidth();
        const uint16_t h = GetHeight() == 0 ? mRects[Normal].height : GetHeight();
        SetAreaSilently({GetX(), GetY(), w, h});
    }
    if (p.RotAngle.isSet) mRotAngle = StringToFloat(p.RotAngle.value);
    if (p.RotCenter.isSet) {
        aVector2 centre;
        mRotCenter = StringToVector2(p.RotCenter.value, centre);
    }
    if (p.TransparentAlpha.isSet) mTransparentAlpha = StringToInt(p.TransparentAlpha.value);
}

// Glyphs follow each other from the strip's origin in the order normal, pushed, hover, disabled; the
// states past the glyph count have no image.
void ImageButton::CutStrip()
{
    const Properties& p = mProps;
    const Server* server = Server::GetSingletonPtr();
    const aImage* image = server ? server->GetImage(p.Image.value) : nullptr;
    aShortRect strip{0, 0, image ? image->GetWidth() : uint16_t{0}, image ? image->GetHeight() : uint16_t{0}};
    if (p.ImageRect.isSet) StringToRect(p.ImageRect.value, strip);
    const bool horizontal = p.Layout.isSet && IsHorizontalLayout(p.Layout.value);
    // At least 1, since the count divides the strip below.
    const int count = p.GlyphCount.isSet ? std::max(1, StringToInt(p.GlyphCount.value)) : 4;
    // Only the layout's axis is divided and the remainder is dropped: a horizontal strip 130 wide
    // with 4 glyphs gives 32 each and leaves 2 columns unused.
    const auto glyphWidth = static_cast<uint16_t>(horizontal ? strip.width / count : strip.width);
    const auto glyphHeight = static_cast<uint16_t>(horizontal ? strip.height : strip.height / count);
    const State order[StateCount] = {Normal, Pushed, Hover, Disabled};
    for (int i = 0; i < StateCount; ++i) {
        const State state = order[i];
        if (i >= count) {
            SetWidgetImage(nullptr, nullptr, &mImages[state], &mRects[state]);
            continue;
        }
        // In a vertical strip at y 10 with glyphs 32 high, hover has i = 2 and starts at 10 + 64 =
        // 74.
        const aShortRect glyph{static_cast<int16_t>(strip.x + (horizontal ? i * glyphWidth : 0)),
                               static_cast<int16_t>(strip.y + (horizontal ? 0 : i * glyphHeight)), glyphWidth,
                               glyphHeight};
        SetWidgetImage(image, &glyph, &mImages[state], &mRects[state]);
    }
}

const aImage* ImageButton::GetDisabledImage(aShortRect& source) const
{
    source = mRects[Disabled];
    return mImages[Disabled].get();
}

void ImageButton::Draw()
{
    DrawStateImage(GetScreenRect());
    ButtonBase::Draw();
}

void ImageButton::DrawStateImage(const aShortRect& destination)
{
    const float alpha = GetAlpha(false);
    const float angle = mRotAngle * kDegrees;
    const aVector2* centre = mRotCenter ? &*mRotCenter : nullptr;
    const auto draw = [&](State state, float a) {
        DrawImageStretched(mImages[state].get(), mRects[state], destination, AlphaByte(a) << 24 | 0xFFFFFF, angle,
                           centre);
    };
    // A state without an image falls through to the next test, so a disabled button lacking its
    // own image can still show pushed, hover or normal.
    if (!IsEnabled(false) && mImages[Disabled]) {
        draw(Disabled, alpha);
    } else if (mPushed && mImages[Pushed]) {
        draw(Pushed, alpha);
    } else if (GetFadeInTime() != 0.0f || GetFadeOutTime() != 0.0f) {
        draw(Normal, alpha);
        // Drawn second to lie over the normal image, with its alpha scaled by the fade: 0.8 at a
        // fade of 0.25 gives 0.2.
        draw(Hover, alpha * GetHoverFade());
    } else if (GetHoverFade() == 1.0f && mImages[Hover]) {
        draw(Hover, alpha);
    } else {
        draw(Normal, alpha);
    }
}

bool ImageButton::IsTransparentInPos(int32_t x, int32_t y) const
{
    // A turned button counts as solid everywhere, and a threshold of 0 or less switches the test
    // off. These checks also keep the dereference and the unsigned cast below valid.
    if (mRotAngle != 0.0f || mTransparentAlpha <= 0 || !mImages[Normal]) return false;
    // The normal image is tested whatever state is on screen, so the clickable shape stays the
    // same while the button is hovered or pushed.
    return IsImageTransparentAt(*mImages[Normal], mRects[Normal], GetWidth(), GetHeight(), x, y, GetAlpha(false),
                                static_cast<uint32_t>(mTransparentAlpha), "Qorv::GUI::ImageButton::IsTransparentInPos");
}

} // namespace Qorv::GUI
