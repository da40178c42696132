#pragma once
// The base of widgets whose content is larger than their rectangle: a content size, a scroll position
// (the top-left corner of the visible part within the content) and two optional scroll bars that the
// layout declares among the container's descendants, "<name>_auto_hscroll" and "<name>_auto_vscroll".
// The bars stay where the layout put them (drawn also outside the container) and drive the position
// through their "PositionChanged"; every change of the position launches "PositionChanged".
// Abstract: it draws nothing and has no class word. Main thread only.
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_vector2.h"

namespace Qorv::GUI {

class Scrollbar;

class ScrollContainer : public Widget {
public:
    explicit ScrollContainer(const std::wstring& name);

    const wchar_t* GetTypeName() const override { return L"ScrollContainer"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Finds and subscribes the scroll bars.
    void Initialize() override;
    void Draw() override = 0;
    // The bars' page sizes follow the width and the height.
    void OnSized(WidgetEventArgs& e) override;

    // "PositionChanged" of the bars: the position follows the bar's value (not clamped to the content).
    // False while the container moves the bars itself.
    virtual bool OnHScroll(const EventArgs& args);
    virtual bool OnVScroll(const EventArgs& args);
    // Launches "PositionChanged".
    virtual void OnScrollChanged(WidgetEventArgs& e);

    // Clamped to 0 .. content size - box size on each axis (0 when the content fits); a change moves the
    // bars and calls OnScrollChanged.
    void SetScrollPosition(float x, float y);
    // The size of the whole content; the bars get it as document sizes and the position is clamped again.
    void SetContentSize(float width, float height);

    const aVector2& GetContentSize() const { return mContentSize; }
    const aVector2& GetScrollPosition() const { return mScrollPosition; }
    Scrollbar* GetHorzScrollbar() const { return mHorzScroll; }
    Scrollbar* GetVertScrollbar() const { return mVertScroll; }

protected:
    Scrollbar* mHorzScroll = nullptr;
    Scrollbar* mVertScroll = nullptr;
    aVector2 mContentSize{0.0f, 0.0f};
    aVector2 mScrollPosition{0.0f, 0.0f};
    bool mUpdating = false;

private:
    Scrollbar* BindScrollbar(const wchar_t* suffix, bool (ScrollContainer::*handler)(const EventArgs&),
                             Scrollbar* bound);
};

} // namespace Qorv::GUI
