#pragma once
// The frame of dialogs and panels ("window"): drawn with a normal style and a hover style cross-faded
// over it by the hover fade (a disabled style instead of both while disabled), and dragged inside its
// parent with the left button when "Drag" is on. The grab point stays within the parent; the window's
// own edges may leave it. Main thread only.
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class Style;

class Window : public Widget {
public:
    explicit Window(const std::wstring& name);

    // Then "NormalStyle", "HoverStyle", "DisabledStyle" by name, then "Drag".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Window"; }
    bool IsA(const std::wstring& typeWord) const override;
    void Draw() override;
    // "MouseMove"; while dragging, the window follows the mouse and "Dragging" is launched.
    void OnMouseMove(MouseEventArgs& e) override;
    // "MouseDown"; a left press at a point inside the parent starts a drag ("DragStarted").
    void OnMouseDown(MouseEventArgs& e) override;
    // "MouseUp"; a left release ends the drag ("DragFinished").
    void OnMouseUp(MouseEventArgs& e) override;

    // Launch "DragStarted", "Dragging", "DragFinished".
    virtual bool OnDragStarted(WidgetEventArgs& e);
    virtual bool OnDragging(WidgetEventArgs& e);
    virtual bool OnDragFinished(WidgetEventArgs& e);

    bool IsDragEnabled() const { return mDragEnabled; }
    void SetDragEnabled(bool on) { mDragEnabled = on; }
    bool IsDragging() const { return mDragging; }

private:
    bool mDragEnabled = false;
    bool mDragging = false;
    Style* mNormalStyle = nullptr; // not owned
    Style* mHoverStyle = nullptr;
    Style* mDisabledStyle = nullptr;
    int32_t mDragX = 0; // the last drag point, in the parent's coordinates
    int32_t mDragY = 0;

    struct Properties {
        PropertyRecord Drag, NormalStyle, HoverStyle, DisabledStyle;
    } mProps;
};

} // namespace Qorv::GUI
