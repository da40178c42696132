/*
 * Draws a styled frame and moves it by mouse drags. EndFillProperties turns the filled property
 * records into style pointers and the drag flag. A drag then runs from OnMouseDown through
 * OnMouseMove to OnMouseUp, which share mDragging and the last drag point, and each stage updates
 * that state before it launches its event.
 */
#include "qorv/gui/a_guiwindow.h"

#include "qorv/gui/a_guistyle.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"window", Window);

Window::Window(const std::wstring& name) : Widget(name)
{
    AddProperty(L"Drag", &mProps.Drag);
    AddProperty(L"NormalStyle", &mProps.NormalStyle);
    AddProperty(L"HoverStyle", &mProps.HoverStyle);
    AddProperty(L"DisabledStyle", &mProps.DisabledStyle);
    for (const wchar_t* event : {L"DragStarted", L"Dragging", L"DragFinished"})
        AddEvent(event);
}

bool Window::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Window";
}

void Window::EndFillProperties()
{
    Widget::EndFillProperties();
    SetWidgetStyle(mProps.NormalStyle, mNormalStyle);
    SetWidgetStyle(mProps.HoverStyle, mHoverStyle);
    SetWidgetStyle(mProps.DisabledStyle, mDisabledStyle);
    // An unset "Drag" leaves mDragEnabled as it was, which is false unless SetDragEnabled changed
    // it.
    if (mProps.Drag.isSet) mDragEnabled = StringToBool(mProps.Drag.value);
}

void Window::Draw()
{
    const aShortRect r = GetScreenRect();
    const float alpha = GetAlpha(false);
    const auto draw = [&r](const Style* style, float a) { DrawWidgetStyle(style, r, a); };
    // A disabled window that has no disabled style falls through to the normal and hover styles.
    if (!IsEnabled(false) && mDisabledStyle) {
        draw(mDisabledStyle, alpha);
        return;
    }
    draw(mNormalStyle, alpha);
    draw(mHoverStyle, alpha * GetHoverFade());
}

void Window::OnMouseDown(MouseEventArgs& e)
{
    Widget::OnMouseDown(e);
    Widget* parent = GetParent();
    if (!mDragEnabled || e.button != MouseLeft || !parent) return;
    const int32_t x = GetAlignedX() + e.x;
    const int32_t y = GetAlignedY() + e.y;
    if (!parent->IsPointInside(x, y)) return;
    mDragX = x;
    mDragY = y;
    mDragging = true;
    WidgetEventArgs started(this);
    OnDragStarted(started);
}

void Window::OnMouseMove(MouseEventArgs& e)
{
    Widget::OnMouseMove(e);
    Widget* parent = GetParent();
    if (!mDragging || !parent || (e.dx == 0 && e.dy == 0)) return;
    // The inner max keeps the upper bound at 0 for a parent of zero width, since std::clamp needs
    // low <= high.
    const int32_t x = std::clamp(GetAlignedX() + e.x, 0, std::max(0, parent->GetWidth() - 1));
    const int32_t y = std::clamp(GetAlignedY() + e.y, 0, std::max(0, parent->GetHeight() - 1));
    // Moves by the change of the clamped drag point: grabbed at 50 and now at 58, a window at x 10
    // goes to 18.
    SetPosition(static_cast<int16_t>(GetX() + x - mDragX), static_cast<int16_t>(GetY() + y - mDragY));
    mDragX = x;
    mDragY = y;
    WidgetEventArgs dragging(this);
    OnDragging(dragging);
}

void Window::OnMouseUp(MouseEventArgs& e)
{
    Widget::OnMouseUp(e);
    if (!mDragging || e.button != MouseLeft) return;
    // Cleared before the event, so a "DragFinished" handler already sees IsDragging() as false.
    mDragging = false;
    WidgetEventArgs finished(this);
    OnDragFinished(finished);
}

bool Window::OnDragStarted(WidgetEventArgs& e)
{
    return LaunchEvent(L"DragStarted", e);
}

bool Window::OnDragging(WidgetEventArgs& e)
{
    return LaunchEvent(L"Dragging", e);
}

bool Window::OnDragFinished(WidgetEventArgs& e)
{
    return LaunchEvent(L"DragFinished", e);
}

} // namespace Qorv::GUI
