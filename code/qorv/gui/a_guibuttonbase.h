#pragma once
// The base of every button: the pushed state (a left press that reaches the button, until any release
// or a press of another button), four text colours (normal blended toward hover by the hover fade,
// pushed, disabled) and the widget text drawn aligned in the button. Main thread only.
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_vector2.h"

namespace Qorv::GUI {

class ButtonBase : public Widget {
public:
    explicit ButtonBase(const std::wstring& name);

    // Then the alignments, offsets, "TextColor" (normal, hover, pushed, disabled), then the four single
    // colours (which win), "LineSpacing", "ForceIntXY".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"ButtonBase"; }
    bool IsA(const std::wstring& typeWord) const override;
    // The text in the current text colour, aligned in the button.
    void Draw() override;
    void OnMouseDown(MouseEventArgs& e) override;
    void OnMouseUp(MouseEventArgs& e) override;

    // Widget::SetEnabled, then not pushed (only this one: a button disabled through the widget keeps its push).
    void SetEnabled(bool enabled);
    bool IsPushed() const { return mPushed; }

    // Text colours as ARGB.
    void SetTextColor(uint32_t argb);
    void SetDisabledTextColor(uint32_t argb);
    void SetHoverTextColor(uint32_t argb);
    void SetPushedTextColor(uint32_t argb);
    void SetTextColors(uint32_t normal, uint32_t hover, uint32_t pushed, uint32_t disabled);
    uint32_t GetTextColor() const;
    uint32_t GetPushedTextColor() const;
    // Disabled (itself or an ancestor), else pushed, else normal blended toward hover by the hover fade.
    uint32_t GetCurrentTextColor() const;

protected:
    // The text in the current colour (alpha times the widget's) aligned in the rectangle (screen pixels).
    void DrawCaption(const aShortRect& area);

    aFColor mTextNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mTextDisabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mTextHoverColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mTextPushedColor{1.0f, 1.0f, 1.0f, 1.0f};
    aVector2 mTextPushOffset;
    aVector2 mTextExtent;
    int32_t mTextHorzAlign = 1;
    int32_t mTextVertAlign = 1;
    float mLineSpacing = 0.0f;
    bool mPushed = false;
    bool mForceIntXY = true;

private:
    struct Properties {
        PropertyRecord TextHorzAlign, TextVertAlign, TextPushOffset, TextExtent, TextColor, TextNormalColor,
            TextDisabledColor, TextHoverColor, TextPushedColor, LineSpacing, ForceIntXY;
    } mProps;
};

} // namespace Qorv::GUI
