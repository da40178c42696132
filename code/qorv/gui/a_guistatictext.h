#pragma once
// A formatted text ("statictext"): the widget's text laid out in its rectangle with word wrap, line
// alignment and spacing, optionally scrolled by two scroll bars named "<name>_auto_hscroll" and
// "<name>_auto_vscroll" (searched in the whole GUI, then made children of the text) and by the wheel.
// The layout is made lazily: a change of text, font, size, line spacing or word wrap marks it, the next
// update or GetTextHeight lays the text out and puts both scroll bars back to the start.
//
// The text takes its font when its own Font or FontSize is set (the font from the nearest ancestor that
// has one, the size its own); a text given neither draws nothing. Main thread only.
#include "qorv/gfx/a_text_sprite.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_color.h"

namespace Qorv::GUI {

class Scrollbar;

class StaticText : public Widget {
public:
    explicit StaticText(const std::wstring& name);

    // Then "TextNormalColor", "TextDisabledColor", "HorzFormatting", "VertFormatting", "LineSpacing",
    // "WordWrap", "ForceIntXY", "RotateAngle".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"StaticText"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Finds and adopts the scroll bars; both offsets 0.
    void Initialize() override;
    // Clipped to the rectangle along each axis that has a scroll bar.
    void Draw() override;
    // Lays the text out when it is due.
    void UpdateSelf(float dt) override;
    // One line per wheel step through the vertical scroll bar (a text without its own font does not scroll).
    void OnMouseWheel(MouseEventArgs& e) override;
    void OnTextChanged(WidgetEventArgs& e) override;
    void OnFontChanged(WidgetEventArgs& e) override;
    void OnSized(WidgetEventArgs& e) override;

    // "PositionChanged" of the scroll bars: the offsets follow their values. Answer true.
    virtual bool OnHScroll(const EventArgs& args);
    virtual bool OnVScroll(const EventArgs& args);

    // The height of the laid-out text (laid out first when due).
    float GetTextHeight();
    // The normal text colour as ARGB, as "TextNormalColor" sets it.
    void SetTextColour(uint32_t argb);
    uint32_t GetTextColour() const;

    Scrollbar* GetHorzScrollbar() const { return mHorzScroll; }
    Scrollbar* GetVertScrollbar() const { return mVertScroll; }
    float GetHorzOffset() const { return mHorzOffset; }
    float GetVertOffset() const { return mVertOffset; }
    const aTextSprite& GetTextSprite() const { return mSprite; }

private:
    void Layout();
    Scrollbar* AdoptScrollbar(const wchar_t* suffix, bool (StaticText::*handler)(const EventArgs&), Scrollbar* bound);

    aTextSprite mSprite;
    aTextStyle mStyle;
    bool mNeedsLayout = true;
    float mHorzOffset = 0.0f;
    float mVertOffset = 0.0f;
    float mRotateAngle = 0.0f; // radians
    Scrollbar* mHorzScroll = nullptr;
    Scrollbar* mVertScroll = nullptr;
    float mLineSpacing = 0.0f;
    aFColor mNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mDisabledColor{1.0f, 1.0f, 1.0f, 1.0f};

    struct Properties {
        PropertyRecord TextNormalColor, TextDisabledColor, HorzFormatting, VertFormatting, LineSpacing, WordWrap,
            RotateAngle, ForceIntXY;
    } mProps;
};

} // namespace Qorv::GUI
