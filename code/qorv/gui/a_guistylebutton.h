#pragma once
// A button drawn with one GUI style per state ("stylebutton"): normal, pushed, hover (cross-faded over
// the normal one when the button has fade times) and disabled. Main thread only.
#include "qorv/gui/a_guibuttonbase.h"

namespace Qorv::GUI {

class Style;

class StyleButton : public ButtonBase {
public:
    explicit StyleButton(const std::wstring& name);

    // Then "NormalStyle", "DisabledStyle", "HoverStyle", "PushedStyle" by name.
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"StyleButton"; }
    bool IsA(const std::wstring& typeWord) const override;
    // The state's style, then the text.
    void Draw() override;

private:
    Style* mNormalStyle = nullptr; // not owned
    Style* mDisabledStyle = nullptr;
    Style* mHoverStyle = nullptr;
    Style* mPushedStyle = nullptr;

    struct Properties {
        PropertyRecord NormalStyle, DisabledStyle, HoverStyle, PushedStyle;
    } mProps;
};

} // namespace Qorv::GUI
