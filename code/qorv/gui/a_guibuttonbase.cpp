/*
 * Turns a button's text properties into parsed settings, tracks whether it is pressed, and draws
 * its caption in a colour that follows its state. The constructor ties property names to records
 * in mProps, and EndFillProperties parses the ones that were set. The mouse handlers and
 * SetEnabled change mPushed, which GetCurrentTextColor reads at draw time, so the colour is worked
 * out afresh for each DrawCaption.
 */
#include "qorv/gui/a_guibuttonbase.h"

#include "qorv/gfx/a_font.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/resources_manager/a_string_resource.h"

namespace Qorv::GUI {

ButtonBase::ButtonBase(const std::wstring& name) : Widget(name)
{
    // Each row pairs a property name with the address of a record inside mProps. A new property
    // needs a field there, a row here and a line in EndFillProperties.
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"TextHorzAlign", &p.TextHorzAlign},     {L"TextVertAlign", &p.TextVertAlign},
        {L"TextPushOffset", &p.TextPushOffset},   {L"TextExtent", &p.TextExtent},
        {L"TextColor", &p.TextColor},             {L"TextNormalColor", &p.TextNormalColor},
        {L"TextDisabledColor", &p.TextDisabledColor}, {L"TextHoverColor", &p.TextHoverColor},
        {L"TextPushedColor", &p.TextPushedColor}, {L"LineSpacing", &p.LineSpacing},
        {L"ForceIntXY", &p.ForceIntXY},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

bool ButtonBase::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"ButtonBase";
}

void ButtonBase::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    // A property that was not set leaves its member untouched, so the class defaults survive.
    if (p.TextHorzAlign.isSet) mTextHorzAlign = TextHorzAlignFromString(p.TextHorzAlign.value);
    if (p.TextVertAlign.isSet) mTextVertAlign = TextVertAlignFromString(p.TextVertAlign.value);
    if (p.TextPushOffset.isSet) StringToVector2(p.TextPushOffset.value, mTextPushOffset);
    if (p.TextExtent.isSet) StringToVector2(p.TextExtent.value, mTextExtent);
    if (p.TextColor.isSet) {
        uint32_t colors[4];
        StringToHex4(p.TextColor.value, colors);
        // The group goes in before the single colours below; the other way round, TextColor would
        // overwrite a more specific TextHoverColor.
        SetTextColors(colors[0], colors[1], colors[2], colors[3]);
    }
    if (p.TextNormalColor.isSet) SetTextColor(StringToHex(p.TextNormalColor.value));
    if (p.TextDisabledColor.isSet) SetDisabledTextColor(StringToHex(p.TextDisabledColor.value));
    if (p.TextHoverColor.isSet) SetHoverTextColor(StringToHex(p.TextHoverColor.value));
    if (p.TextPushedColor.isSet) SetPushedTextColor(StringToHex(p.TextPushedColor.value));
    if (p.LineSpacing.isSet) mLineSpacing = StringToFloat(p.LineSpacing.value);
    if (p.ForceIntXY.isSet) mForceIntXY = StringToBool(p.ForceIntXY.value);
}

void ButtonBase::OnMouseDown(MouseEventArgs& e)
{
    // Assigning the comparison, instead of only ever setting true, means a right press during a
    // held left press clears the pushed state. It comes before the base call so that whatever runs
    // from there sees the new value.
    mPushed = e.button == MouseLeft;
    Widget::OnMouseDown(e);
}

void ButtonBase::OnMouseUp(MouseEventArgs& e)
{
    mPushed = false;
    Widget::OnMouseUp(e);
}

void ButtonBase::SetEnabled(bool enabled)
{
    Widget::SetEnabled(enabled);
    mPushed = false;
}

void ButtonBase::SetTextColor(uint32_t argb)
{
    mTextNormalColor = ColorFromArgb(argb);
}

void ButtonBase::SetDisabledTextColor(uint32_t argb)
{
    mTextDisabledColor = ColorFromArgb(argb);
}

void ButtonBase::SetHoverTextColor(uint32_t argb)
{
    mTextHoverColor = ColorFromArgb(argb);
}

void ButtonBase::SetPushedTextColor(uint32_t argb)
{
    mTextPushedColor = ColorFromArgb(argb);
}

void ButtonBase::SetTextColors(uint32_t normal, uint32_t hover, uint32_t pushed, uint32_t disabled)
{
    SetTextColor(normal);
    SetHoverTextColor(hover);
    SetPushedTextColor(pushed);
    SetDisabledTextColor(disabled);
}

uint32_t ButtonBase::GetTextColor() const
{
    return ArgbFromColor(mTextNormalColor);
}

uint32_t ButtonBase::GetPushedTextColor() const
{
    return ArgbFromColor(mTextPushedColor);
}

uint32_t ButtonBase::GetCurrentTextColor() const
{
    // Tested before mPushed, so a button disabled while still marked as pushed shows the disabled
    // colour.
    if (!IsEnabled(false)) return ArgbFromColor(mTextDisabledColor);
    if (mPushed) return ArgbFromColor(mTextPushedColor);
    // With normal red 1.0, hover red 0.0 and a fade of 0.25, red becomes 1.0 + (0.0 - 1.0) * 0.25
    // = 0.75, packed as byte 191. Alpha is blended the same way.
    const float f = GetHoverFade();
    const aFColor& n = mTextNormalColor;
    const aFColor& h = mTextHoverColor;
    return ArgbFromColor({n.r + (h.r - n.r) * f, n.g + (h.g - n.g) * f, n.b + (h.b - n.b) * f, n.a + (h.a - n.a) * f});
}

void ButtonBase::Draw()
{
    DrawCaption(GetScreenRect());
}

void ButtonBase::DrawCaption(const aShortRect& area)
{
    aFont* font = GetFont(false);
    if (GetText().empty() || !font) return;
    const float size = GetFontSize(false);
    const aVector2 scale(size, size);
    // The packed colour goes back to floats so the widget's alpha can be applied: alpha byte 255
    // on a widget at 0.5 ends as 128.
    aFColor colour = ColorFromArgb(GetCurrentTextColor());
    colour.MultiplyAlpha(GetAlpha(false));
    const float rect[4] = {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
                           static_cast<float>(area.height)};
    font->DrawTextInRect(rect, GetText(), mTextHorzAlign, mTextVertAlign, mForceIntXY, ArgbFromColor(colour), &scale);
}

} // namespace Qorv::GUI
