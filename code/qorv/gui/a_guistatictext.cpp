/*
 * Lays out and draws a text through a text sprite, shifted by up to two scrollbars. Changes of
 * text, font, size, line spacing or wrapping only mark the layout as stale; the next UpdateSelf or
 * GetTextHeight redoes it, so several changes in a row cost one layout. Layout also returns the
 * bars to the start and gives them the new text size. Bar movements come back through OnHScroll
 * and OnVScroll as offsets, which Draw subtracts from the screen position.
 */
#include "qorv/gui/a_guistatictext.h"

#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guiscrolledtext.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"statictext", StaticText);

StaticText::StaticText(const std::wstring& name) : Widget(name)
{
    mStyle.wordWrap = true;
    mStyle.pixelSnap = true;
    // Word wrap and pixel snap count as overrides from the start, so their properties later change
    // just the value. Alignment and line spacing set their flags only when the layout gives them.
    mStyle.overrides = TEXT_WORD_WRAP | TEXT_PIXEL_SNAP;
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"TextNormalColor", &p.TextNormalColor}, {L"TextDisabledColor", &p.TextDisabledColor},
        {L"HorzFormatting", &p.HorzFormatting},   {L"VertFormatting", &p.VertFormatting},
        {L"LineSpacing", &p.LineSpacing},         {L"WordWrap", &p.WordWrap},
        {L"RotateAngle", &p.RotateAngle},         {L"ForceIntXY", &p.ForceIntXY},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

bool StaticText::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"StaticText";
}

void StaticText::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    if (p.TextNormalColor.isSet) mNormalColor = ColorFromArgb(StringToHex(p.TextNormalColor.value));
    if (p.TextDisabledColor.isSet) mDisabledColor = ColorFromArgb(StringToHex(p.TextDisabledColor.value));
    if (p.HorzFormatting.isSet) {
        mStyle.hAlign = TextHorzAlignFromString(p.HorzFormatting.value);
        mStyle.overrides |= TEXT_HALIGN;
    }
    if (p.VertFormatting.isSet) {
        mStyle.vAlign = TextVertAlignFromString(p.VertFormatting.value);
        mStyle.overrides |= TEXT_VALIGN;
    }
    if (p.LineSpacing.isSet) {
        const float spacing = StringToFloat(p.LineSpacing.value);
        // Compared before the new spacing is stored, as afterwards no difference would be left to
        // see.
        if (spacing != mLineSpacing) mNeedsLayout = true;
        mLineSpacing = mStyle.lineSpacing = spacing;
        mStyle.overrides |= TEXT_LINE_SPACING;
    }
    if (p.WordWrap.isSet) {
        const bool wrap = StringToBool(p.WordWrap.value);
        if (wrap != mStyle.wordWrap) mNeedsLayout = true;
        mStyle.wordWrap = wrap;
    }
    if (p.ForceIntXY.isSet) mStyle.pixelSnap = StringToBool(p.ForceIntXY.value);
    if (p.RotateAngle.isSet) mRotateAngle = StringToFloat(p.RotateAngle.value);
}

Scrollbar* StaticText::AdoptScrollbar(const wchar_t* suffix, bool (StaticText::*handler)(const EventArgs&),
                                      Scrollbar* bound)
{
    const Server* server = Server::GetSingletonPtr();
    // The search starts at the root, not at this widget, so a bar declared elsewhere in the layout
    // is found too and then moved under the text.
    Widget* found = server ? server->GetRoot()->FindChild(GetName() + suffix, true) : nullptr;
    // The cast gives null both for a missing widget and for one of another type, so a widget that
    // merely has the right name is not adopted.
    auto* bar = dynamic_cast<Scrollbar*>(found);
    if (!bar) return nullptr;
    if (bar->GetParent() != this) bar->SetParent(this);
    // A later Initialize finds the bar already bound: it stays subscribed once. A bar the layout
    // declares among the text's own children is bound like one found elsewhere.
    if (bar != bound) bar->SubscribeEvent(L"PositionChanged", this, handler);
    return bar;
}

void StaticText::Initialize()
{
    Widget::Initialize();
    mHorzScroll = AdoptScrollbar(L"_auto_hscroll", &StaticText::OnHScroll, mHorzScroll);
    mVertScroll = AdoptScrollbar(L"_auto_vscroll", &StaticText::OnVScroll, mVertScroll);
    // The page sizes need the bars, so this follows their adoption; OnSized repeats it for each
    // new size.
    SetScrollPages(mHorzScroll, mVertScroll, GetWidth(), GetHeight());
    mHorzOffset = 0.0f;
    mVertOffset = 0.0f;
}

void StaticText::OnTextChanged(WidgetEventArgs& e)
{
    mSprite.SetText(GetText());
    mNeedsLayout = true;
    Widget::OnTextChanged(e);
}

void StaticText::OnFontChanged(WidgetEventArgs& e)
{
    mNeedsLayout = true;
    mStyle.font = GetFont(false);
    mStyle.scale = GetFontSize(true);
    mStyle.overrides |= TEXT_FONT | TEXT_SCALE;
    Widget::OnFontChanged(e);
}

void StaticText::OnSized(WidgetEventArgs& e)
{
    // The text wraps to the widget's width, so a new size can change the line breaks and with them
    // the text height.
    mNeedsLayout = true;
    SetScrollPages(mHorzScroll, mVertScroll, GetWidth(), GetHeight());
    Widget::OnSized(e);
}

void StaticText::UpdateSelf(float dt)
{
    if (mNeedsLayout) Layout();
    Widget::UpdateSelf(dt);
}

float StaticText::GetTextHeight()
{
    // Lays out at once when needed, so a caller that has just set a text gets its height without
    // waiting for an update. This also sends the bars back to the start.
    if (mNeedsLayout) Layout();
    return mSprite.GetTextHeight();
}

void StaticText::Layout()
{
    // Size and style go in before the text is measured below, because the measured width and
    // height depend on both.
    mSprite.SetSize(GetWidth(), GetHeight(), false);
    mSprite.SetStyle(&mStyle);
    if (mHorzScroll) {
        mHorzOffset = 0.0f;
        mHorzScroll->SetValue(0.0f);
        mHorzScroll->SetDocumentSize(mSprite.GetTextWidth());
    }
    if (mVertScroll) {
        mVertOffset = 0.0f;
        mVertScroll->SetValue(0.0f);
        mVertScroll->SetDocumentSize(mSprite.GetTextHeight());
    }
    mNeedsLayout = false;
}

// A bar whose document was shorter than its page holds a negative value (layout sets the value before the
// new document size); as an offset it would draw the text a page away, out of sight, so it counts as 0.
bool StaticText::OnHScroll(const EventArgs&)
{
    if (mHorzScroll) mHorzOffset = std::max(0.0f, mHorzScroll->GetValue());
    return true;
}

bool StaticText::OnVScroll(const EventArgs&)
{
    // The offset follows the bar only while it is visible and there is something to scroll: a
    // document of 300 on a page of 200 moves the text, one of 150 leaves the offset as it was.
    if (mVertScroll && mVertScroll->IsVisible(false) &&
        mVertScroll->GetDocumentSize() > mVertScroll->GetPageSize())
        mVertOffset = std::max(0.0f, mVertScroll->GetValue());
    return true;
}

void StaticText::OnMouseWheel(MouseEventArgs& e)
{
    // A text without its own font does not scroll.
    aFont* font = GetFont(true);
    // The wheel acts on the bar, not on mVertOffset; the offset follows when the bar reports its
    // position to OnVScroll.
    if (font && font->GetData()) WheelScroll(mVertScroll, e.wheel, FontLineStep(font, GetFontSize(true), mLineSpacing));
    Widget::OnMouseWheel(e);
}

void StaticText::Draw()
{
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    if (!graph) return;
    // The former clipping region is kept and put back at the end; otherwise whatever is drawn next
    // would be cut to this text's area. The early return above comes before the region is changed.
    const aShortRect saved = ClipScrolledAxes(*graph, GetScreenRect(), mHorzScroll != nullptr, mVertScroll != nullptr);

    aFColor colour = IsEnabled(false) ? mNormalColor : mDisabledColor;
    // Fades a copy. Applied to the member itself, an alpha of 0.5 would build up with each draw to
    // 0.25, 0.125 and so on.
    colour.MultiplyAlpha(GetAlpha(false));
    mStyle.colour = ArgbFromColor(colour);
    mStyle.overrides |= TEXT_COLOUR;
    // Scrolling forward moves the text the other way: at screen x 100 with an offset of 20 it
    // starts at 80, and the clipping hides the part outside.
    mSprite.Draw(aVector2(static_cast<float>(GetScreenX()) - mHorzOffset, static_cast<float>(GetScreenY()) - mVertOffset),
                 nullptr, mRotateAngle, nullptr);
    graph->SetClippingRegion(saved);
}

void StaticText::SetTextColour(uint32_t argb)
{
    // Only the colour of the enabled state changes; a disabled text keeps mDisabledColor. No new
    // layout is needed, since Draw writes the colour into the style each time.
    mNormalColor = ColorFromArgb(argb);
}

uint32_t StaticText::GetTextColour() const
{
    return ArgbFromColor(mNormalColor);
}

} // namespace Qorv::GUI
