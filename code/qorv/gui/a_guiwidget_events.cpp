// Widget: the standard events, mouse and keyboard handling, the hit search and hotkeys.
#include "qorv/gui/a_guiregion.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"

#include <algorithm>

namespace Qorv::GUI {

// Registers the events that the On... operations below launch by name. It must run before the
// first OnBeginRender or OnEndRender with NotifyRender on, because those two fire through the
// stored pointers without a null check.
void Widget::RegisterEvents()
{
    for (const wchar_t* name :
         {L"FocusGain", L"FocusLost", L"Hide", L"Show", L"Enabled", L"Disabled", L"MouseEnter", L"MouseLeave",
          L"MouseDown", L"MouseUp", L"MouseMove", L"MouseWheel", L"Click", L"DoubleClick", L"TripleClick",
          L"KeyDown", L"KeyUp", L"KeyPress", L"TextChanged", L"FontChanged", L"Moved", L"Sized", L"BeginRender",
          L"EndRender"})
        AddEvent(name);
    // Fired on every frame; events are never removed, so the pointers live as long as the widget.
    mBeginRenderEvent = FindEvent(L"BeginRender");
    mEndRenderEvent = FindEvent(L"EndRender");
}

void Widget::OnMouseEnter(WidgetEventArgs& e)
{
    PlaySound(mSoundMove.get());
    mHovered = true;
    LaunchEvent(L"MouseEnter", e);
}

void Widget::OnMouseLeave(WidgetEventArgs& e)
{
    mHovered = false;
    LaunchEvent(L"MouseLeave", e);
}

void Widget::OnMouseMove(MouseEventArgs& e)
{
    // The cursor is set again on each move and before the event, so a MouseMove subscriber that
    // picks another cursor has the last word for that move.
    if (Server* server = Server::GetSingletonPtr()) server->SetCursor(mCursor);
    LaunchEvent(L"MouseMove", e);
    // Any movement between two presses ends a multi-click sequence.
    mMultiClickClock = mMultiClickTime + 1.0f;
}

// Only left presses count. With MultiClick on, quick presses without movement give counts 1, 2, 3
// and then 1 again, calling OnDoubleClick at 2 and OnTripleClick at 3. With it off, each left
// press restarts at 1, so neither is ever called.
void Widget::OnMouseDown(MouseEventArgs& e)
{
    LaunchEvent(L"MouseDown", e);
    if (e.button == MouseLeft) {
        if (!mMultiClick || mClickCount >= 3 || mMultiClickClock > mMultiClickTime) mClickCount = 0;
        ++mClickCount;
        if (mClickCount == 2) OnDoubleClick(e);
        if (mClickCount == 3) OnTripleClick(e);
        mMultiClickClock = 0.0f;
    }
    // The focus is requested for any button and last, after the MouseDown, DoubleClick or
    // TripleClick subscribers have run.
    if (Server* server = Server::GetSingletonPtr()) server->SetFocus(this);
}

void Widget::OnMouseUp(MouseEventArgs& e)
{
    LaunchEvent(L"MouseUp", e);
    // The count is still 2 or 3 when a double or triple click is released, so that release gives
    // no Click. Moving the mouse only expires the clock and leaves the count alone, so a press
    // dragged about inside the widget still clicks.
    if (e.button == MouseLeft && mClickCount == 1 && IsPointInside(e.x, e.y)) OnClick(e);
}

void Widget::OnMouseWheel(MouseEventArgs& e)
{
    LaunchEvent(L"MouseWheel", e);
}

void Widget::OnClick(MouseEventArgs& e)
{
    PlaySound(mSoundClick.get());
    LaunchEvent(L"Click", e);
}

void Widget::OnDoubleClick(MouseEventArgs& e)
{
    PlaySound(mSoundClick.get());
    LaunchEvent(L"DoubleClick", e);
}

void Widget::OnTripleClick(MouseEventArgs& e)
{
    LaunchEvent(L"TripleClick", e);
}

void Widget::OnFocusGain(WidgetEventArgs& e)
{
    mFocused = true;
    LaunchEvent(L"FocusGain", e);
}

void Widget::OnFocusLost(WidgetEventArgs& e)
{
    mFocused = false;
    LaunchEvent(L"FocusLost", e);
}

void Widget::OnKeyDown(KeybEventArgs& e)
{
    LaunchEvent(L"KeyDown", e);
}

void Widget::OnKeyUp(KeybEventArgs& e)
{
    LaunchEvent(L"KeyUp", e);
}

void Widget::OnKeyPress(KeybEventArgs& e)
{
    LaunchEvent(L"KeyPress", e);
}

void Widget::OnEnabled(WidgetEventArgs& e)
{
    LaunchEvent(L"Enabled", e);
}

void Widget::OnDisabled(WidgetEventArgs& e)
{
    LaunchEvent(L"Disabled", e);
}

void Widget::OnShow(WidgetEventArgs& e)
{
    LaunchEvent(L"Show", e);
}

void Widget::OnHide(WidgetEventArgs& e)
{
    if (Server* server = Server::GetSingletonPtr()) {
        // Climbing from the focused widget to the root meets this widget exactly when the focus is
        // here or in a descendant; focus elsewhere is left alone.
        for (Widget* w = server->GetFocusedWidget(); w; w = w->mParent)
            if (w == this) {
                server->SetFocus(nullptr);
                break;
            }
    }
    LaunchEvent(L"Hide", e);
}

void Widget::OnTextChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"TextChanged", e);
}

void Widget::OnFontChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"FontChanged", e);
}

void Widget::OnMoved(WidgetEventArgs& e)
{
    LaunchEvent(L"Moved", e);
}

void Widget::OnSized(WidgetEventArgs& e)
{
    LaunchEvent(L"Sized", e);
}

void Widget::OnBeginRender(WidgetEventArgs& e)
{
    if (mNotifyRender) mBeginRenderEvent->Fire(e);
}

void Widget::OnEndRender(WidgetEventArgs& e)
{
    if (mNotifyRender) mEndRenderEvent->Fire(e);
}

// ---- Hit search and hotkeys ------------------------------------------------------------------------

Widget* Widget::FindWidgetAt(int32_t x, int32_t y, bool recursive, bool skipStatic)
{
    if (!IsVisible(false)) return nullptr;
    // The top of the z-order is at the back of the vector, so the walk runs backwards.
    for (std::size_t i = mZOrder.size(); i-- > 0;) {
        Widget* child = mZOrder[i];
        // Skipping a child skips its whole subtree and its modal check, so a hidden modal child
        // blocks nothing.
        if (!child->mVisible || (skipStatic && child->mStatic)) continue;
        const int32_t cx = child->GetAlignedX();
        const int32_t cy = child->GetAlignedY();
        // Descendants are asked before the child itself and outside its rectangle too, as they may
        // stick out of it. The point is shifted into the child's space: 35 with the child at 30
        // becomes 5.
        if (recursive)
            if (Widget* found = child->FindWidgetAt(x - cx, y - cy, true, skipStatic)) return found;

        aShortRect rect{static_cast<int16_t>(cx), static_cast<int16_t>(cy), child->mArea.width, child->mArea.height};
        // Only the part inside this widget can be hit: a child 30 wide at x 90 in a parent 100
        // wide answers on its left 10 pixels.
        if (child->mClipByParent) {
            const aShortRect own{0, 0, mArea.width, mArea.height};
            RectIntersection(rect, own, rect);
        }
        if (RectContainsPoint(rect, x, y)) {
            if (child->mRegion) {
                if (child->IsPointInside(x - cx, y - cy)) return child;
            } else if (!child->IsTransparentInPos(x - cx, y - cy)) {
                return child;
            }
        }
        // The null ends the search on this level only; a recursive caller still tests this widget
        // itself.
        if (child->mModal) return nullptr;
    }
    return nullptr;
}

bool Widget::DispatchHotkey(uint32_t scanCode, uint32_t modifiers)
{
    // Children come before the widget's own hotkey. A disabled child is not asked, yet if modal it
    // still shuts out the siblings below it.
    for (std::size_t i = mZOrder.size(); i-- > 0;) {
        Widget* child = mZOrder[i];
        if (!child->mVisible) continue;
        if (child->mEnabled && child->DispatchHotkey(scanCode, modifiers)) return true;
        if (child->mModal) break;
    }
    // Key 0 means no hotkey. The three low modifier bits must match exactly, so a plain Ctrl
    // hotkey ignores the key while Shift is held as well.
    if (mHotkeyKey == 0 || scanCode != mHotkeyKey || (modifiers & 7u) != mHotkeyModifiers) return false;
    MouseEventArgs args(this);
    args.handled = true;
    OnClick(args);
    return true;
}

} // namespace Qorv::GUI
