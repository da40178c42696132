/*
 * Draws a rectangle or an ellipse with a filled inside and a border that lies within the widget's
 * box. Layout text is collected in mProps while the block is read, EndFillProperties turns it into
 * the typed members, and Draw uses those members with the shared GDI object.
 */
#include "qorv/gui/a_guishape.h"

#include "qorv/graphics/a_gdi.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include "platform/system/text.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"shape", Shape);

Shape::Shape(const std::wstring& name) : Widget(name)
{
    AddProperty(L"ShapeStyle", &mProps.ShapeStyle);
    AddProperty(L"PenWidth", &mProps.PenWidth);
    AddProperty(L"PenColor", &mProps.PenColor);
    AddProperty(L"FillColor", &mProps.FillColor);
}

bool Shape::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Shape";
}

void Shape::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    // Text other than "ellipse", compared without case, selects the rectangle. A property the
    // layout leaves out keeps the member's present value.
    if (p.ShapeStyle.isSet)
        mShapeStyle = Platform::CompareNoCase(p.ShapeStyle.value, L"ellipse") == 0 ? StyleEllipse : StyleRectangle;
    if (p.PenWidth.isSet) mPenWidth = StringToFloat(p.PenWidth.value);
    if (p.PenColor.isSet) mPenColor = StringToHex(p.PenColor.value);
    if (p.FillColor.isSet) mFillColor = StringToHex(p.FillColor.value);
}

void Shape::Draw()
{
    aGDI* gdi = SharedGDI();
    if (!gdi) return;
    const auto x = static_cast<float>(GetScreenX());
    const auto y = static_cast<float>(GetScreenY());
    const auto w = static_cast<float>(GetWidth());
    const auto h = static_cast<float>(GetHeight());
    const float p = mPenWidth;
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;

    // An alpha that is not a number leaves the fill out.
    const float fade = std::clamp(GetAlpha(false) * static_cast<float>(mFillColor >> 24) / 255.0f, 0.0f, 1.0f);
    if (const auto fillAlpha = Math::SaturatingCast<uint32_t>(fade * 255.0f, 0u); fillAlpha != 0) {
        gdi->mColor = fillAlpha << 24 | (mFillColor & 0xFFFFFF);
        if (mShapeStyle == StyleEllipse)
            gdi->DrawEllipse(cx, cy, w / 2.0f - p, h / 2.0f - p, true);
        else
            gdi->DrawRect(x + p, y + p, w - 2.0f * p, h - 2.0f * p, true);
    }
    gdi->mColor = mPenColor;
    if (mShapeStyle == StyleEllipse) {
        gdi->DrawEllipseRing(cx, cy, w / 2.0f - p, h / 2.0f - p, cx, cy, w / 2.0f, h / 2.0f);
        return;
    }
    // Left, top, right and bottom bars, kept inside the box: with width 100 and pen 2 the right
    // one starts at x + 98.
    gdi->DrawRect(x, y, p, h, true);
    gdi->DrawRect(x, y, w, p, true);
    gdi->DrawRect(x + w - p, y, p, h, true);
    gdi->DrawRect(x, y + h - p, w, p, true);
}

} // namespace Qorv::GUI
