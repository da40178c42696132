/*
 * Picks the style that fits the button's state on each draw and leaves the rest to the base
 * button, drawn on top. The style names are resolved when the property block closes, and the
 * pointers found then are used by Draw.
 */
#include "qorv/gui/a_guistylebutton.h"

#include "qorv/gui/a_guistyle.h"
#include "qorv/gui/a_guiwidgetfactory.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"stylebutton", StyleButton);

StyleButton::StyleButton(const std::wstring& name) : ButtonBase(name)
{
    AddProperty(L"NormalStyle", &mProps.NormalStyle);
    AddProperty(L"DisabledStyle", &mProps.DisabledStyle);
    AddProperty(L"HoverStyle", &mProps.HoverStyle);
    AddProperty(L"PushedStyle", &mProps.PushedStyle);
}

bool StyleButton::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"StyleButton" || ButtonBase::IsA(typeWord);
}

void StyleButton::EndFillProperties()
{
    ButtonBase::EndFillProperties();
    SetWidgetStyle(mProps.NormalStyle, mNormalStyle);
    SetWidgetStyle(mProps.DisabledStyle, mDisabledStyle);
    SetWidgetStyle(mProps.HoverStyle, mHoverStyle);
    SetWidgetStyle(mProps.PushedStyle, mPushedStyle);
}

void StyleButton::Draw()
{
    const aShortRect r = GetScreenRect();
    const float alpha = GetAlpha(false);
    const auto draw = [&r](const Style* style, float a) { DrawWidgetStyle(style, r, a); };
    // A disabled ancestor counts too. A state whose style is missing falls through to the next
    // test.
    if (!IsEnabled(false) && mDisabledStyle) {
        draw(mDisabledStyle, alpha);
    } else if (mPushed && mPushedStyle) {
        draw(mPushedStyle, alpha);
    } else if (GetFadeInTime() != 0.0f || GetFadeOutTime() != 0.0f) {
        // With alpha 0.8 and a hover fade of 0.5, the hover style is laid over the normal one at
        // 0.4.
        draw(mNormalStyle, alpha);
        draw(mHoverStyle, alpha * GetHoverFade());
    } else if (GetHoverFade() == 1.0f && mHoverStyle) {
        draw(mHoverStyle, alpha);
    } else {
        draw(mNormalStyle, alpha);
    }
    ButtonBase::Draw();
}

} // namespace Qorv::GUI
