#include "qorv/gui/a_guioptionbutton.h"

#include "qorv/gfx/a_font.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv_base/math/a_float_convert.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"optionbutton", OptionButton);

OptionButton::OptionButton(const std::wstring& name) : ButtonBase(name)
{
    AddEvent(L"OptionChanged");
}

bool OptionButton::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"OptionButton" || ButtonBase::IsA(typeWord);
}

void OptionButton::OnClick(MouseEventArgs& e)
{
    ButtonBase::OnClick(e);
    const auto count = static_cast<int32_t>(mOptions.size());
    if (count == 0) return;
    if (e.button == MouseLeft)
        mSelected = mSelected + 1 >= count ? 0 : mSelected + 1;
    else if (e.button == MouseRight)
        mSelected = mSelected - 1 < 0 ? count - 1 : mSelected - 1;
    else
        return;
    WidgetEventArgs changed(this);
    OnOptionChanged(changed);
}

bool OptionButton::OnOptionChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"OptionChanged", e);
}

// The caption at the left margin and the option against the right one, both on the caption's line;
// the horizontal alignment and the widget's alpha play no part.
void OptionButton::Draw()
{
    aFont* font = GetFont(false);
    if (!font) return;
    const float size = GetFontSize(false);
    const aVector2 scale(size, size);
    const aShortRect area = GetScreenRect();
    // Measured in the font's unscaled pixels; the texts themselves are drawn scaled.
    const float textHeight = font->GetTextSize(GetText()).y;
    float y = area.y + mTextExtent.y;
    if (mTextVertAlign == 1) y = area.y + (area.height - textHeight) * 0.5f;
    if (mTextVertAlign == 2) y = area.y + area.height - mTextExtent.y - textHeight;
    float x = area.x + mTextExtent.x;
    float right = area.x + area.width - mTextExtent.x;
    if (IsEnabled(false) && mPushed) {
        x += mTextPushOffset.x;
        right += mTextPushOffset.x;
        y += mTextPushOffset.y;
    }
    const uint32_t colour = GetCurrentTextColor();
    // Whole pixels; a position that is not a number draws at 0, one beyond 32 bits at the range's end.
    const auto whole = [](float v) { return static_cast<float>(Math::SaturatingCast<int32_t>(v)); };
    font->DrawText(aVector2(whole(x), whole(y)), GetText(), mForceIntXY, colour, &scale);
    if (mSelected < 0 || mSelected >= static_cast<int32_t>(mOptions.size())) return;
    const std::wstring& option = mOptions[static_cast<std::size_t>(mSelected)];
    font->DrawText(aVector2(whole(right - font->GetTextSize(option).x), whole(y)), option, mForceIntXY, colour, &scale);
}

} // namespace Qorv::GUI
