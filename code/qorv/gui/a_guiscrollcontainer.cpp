/*
 * Keeps a scroll position in step with two optional scroll bars. Bar movements arrive in OnHScroll
 * and OnVScroll, which copy the bar's value; SetScrollPosition works the other way and pushes a
 * clamped position into the bars. The mUpdating flag keeps the two directions from feeding each
 * other, and both end in OnScrollChanged.
 */
#include "qorv/gui/a_guiscrollcontainer.h"

#include "qorv/gui/a_guiscrollbar.h"

#include <algorithm>

namespace Qorv::GUI {

ScrollContainer::ScrollContainer(const std::wstring& name) : Widget(name)
{
    AddEvent(L"PositionChanged");
}

bool ScrollContainer::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"ScrollContainer";
}

Scrollbar* ScrollContainer::BindScrollbar(const wchar_t* suffix, bool (ScrollContainer::*handler)(const EventArgs&),
                                          Scrollbar* bound)
{
    // A descendant with the right name but another class gives null, just like a missing one.
    auto* bar = dynamic_cast<Scrollbar*>(FindChild(GetName() + suffix, true));
    if (!bar) return nullptr;
    // A second Initialize finds the bar bound already: it stays subscribed once.
    if (bar != bound) bar->SubscribeEvent(L"PositionChanged", this, handler);
    bar->SetClipByParent(false);
    return bar;
}

void ScrollContainer::Initialize()
{
    Widget::Initialize();
    mHorzScroll = BindScrollbar(L"_auto_hscroll", &ScrollContainer::OnHScroll, mHorzScroll);
    mVertScroll = BindScrollbar(L"_auto_vscroll", &ScrollContainer::OnVScroll, mVertScroll);
}

void ScrollContainer::OnSized(WidgetEventArgs& e)
{
    if (mHorzScroll) mHorzScroll->SetPageSize(GetWidth());
    if (mVertScroll) mVertScroll->SetPageSize(GetHeight());
    Widget::OnSized(e);
}

bool ScrollContainer::OnHScroll(const EventArgs&)
{
    if (mUpdating || !mHorzScroll) return false;
    mScrollPosition.x = mHorzScroll->GetValue();
    WidgetEventArgs e(this);
    OnScrollChanged(e);
    return true;
}

bool ScrollContainer::OnVScroll(const EventArgs&)
{
    if (mUpdating || !mVertScroll) return false;
    mScrollPosition.y = mVertScroll->GetValue();
    WidgetEventArgs e(this);
    OnScrollChanged(e);
    return true;
}

void ScrollContainer::OnScrollChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"PositionChanged", e);
}

void ScrollContainer::SetScrollPosition(float x, float y)
{
    // Content 500 in a width of 200 scrolls up to 300. Content 150 would give -50, and the max
    // with 0 keeps the upper bound valid for std::clamp.
    const float maxX = std::max(0.0f, mContentSize.x - static_cast<float>(GetWidth()));
    const float maxY = std::max(0.0f, mContentSize.y - static_cast<float>(GetHeight()));
    x = std::clamp(x, 0.0f, maxX);
    y = std::clamp(y, 0.0f, maxY);
    if (x == mScrollPosition.x && y == mScrollPosition.y) return;
    // SetValue launches the bar's "PositionChanged" at once. Without the flag each bar would
    // report separately, the first while the other axis still held its old position.
    mUpdating = true;
    if (mHorzScroll) mHorzScroll->SetValue(x);
    if (mVertScroll) mVertScroll->SetValue(y);
    mScrollPosition = aVector2(x, y);
    mUpdating = false;
    WidgetEventArgs e(this);
    OnScrollChanged(e);
}

void ScrollContainer::SetContentSize(float width, float height)
{
    mContentSize = aVector2(std::max(0.0f, width), std::max(0.0f, height));
    if (mHorzScroll) mHorzScroll->SetDocumentSize(mContentSize.x);
    if (mVertScroll) mVertScroll->SetDocumentSize(mContentSize.y);
    // The bars need the new document sizes first, since their own clamp uses them. Shrinking the
    // content from 500 to 350 in a width of 200 pulls a position of 300 back to 150.
    SetScrollPosition(mScrollPosition.x, mScrollPosition.y);
}

} // namespace Qorv::GUI
