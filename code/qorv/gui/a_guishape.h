#pragma once
// A rectangle or ellipse ("shape") with a fill, faded with the widget's alpha, and an outline of the
// pen width in the pen colour (never faded). All shapes draw through one shared immediate drawing
// object. Main thread only.
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class Shape : public Widget {
public:
    enum ShapeStyle : int32_t { StyleRectangle = 0, StyleEllipse = 1 };

    explicit Shape(const std::wstring& name);

    // Then "ShapeStyle", "PenWidth", "PenColor", "FillColor".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Shape"; }
    bool IsA(const std::wstring& typeWord) const override;
    void Draw() override;

private:
    uint32_t mPenColor = 0xFFFFFFFF;
    uint32_t mFillColor = 0xFFFFFFFF;
    int32_t mShapeStyle = StyleRectangle;
    float mPenWidth = 1.0f;

    struct Properties {
        PropertyRecord ShapeStyle, PenWidth, PenColor, FillColor;
    } mProps;
};

} // namespace Qorv::GUI
