// GUI server: the per-frame routing of mouse and keyboard, focus, hover and the GUI cursor.
//
// A press goes to the widget that was under the pointer at the end of the previous frame; while a
// button is held that widget keeps the pointer (moves, wheel, repeats, release). Keys go to the focused
// widget after the hotkeys had their chance. Widgets reached here may be destroyed by the handlers the
// events call, so the server re-reads its own references after every event.
#include "qorv/gui/a_guikeyboard.h"
#include "qorv/gui/a_guimousecursor.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

#include <algorithm>

namespace Qorv::GUI {

namespace {

bool IsDownState(int32_t state)
{
    return state == aInputServer::STATE_PRESSED || state == aInputServer::STATE_HELD;
}

bool IsUsable(const Widget* widget)
{
    return widget && widget->IsEnabled(false);
}

// The widget's ancestors and itself, the outermost first.
std::vector<Widget*> ChainOf(Widget* widget)
{
    std::vector<Widget*> chain;
    for (; widget; widget = widget->GetParent())
        chain.push_back(widget);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

void Server::Update(float dt)
{
    if (!mInputServer) {
        const aApplication* app = aApplication::GetApplication();
        mInputServer = app ? app->GetInputServer() : nullptr;
    }
    if (mInputServer) {
        ReadPointer();
        RouteButtons();
        RouteKeys();
        RouteRepeat(dt);
        RouteHover();
    }
    mRoot->Update(dt);
}

void Server::ReadPointer()
{
    mInputServer->GetMousePos(mMouseX, mMouseY);
    mMouseDx = mMouseX - mLastX;
    mMouseDy = mMouseY - mLastY;
    mLastX = mMouseX;
    mLastY = mMouseY;
    mModifiers = KeyModifierFlags(mInputServer);
    mWheel = static_cast<float>(mInputServer->GetMouseWheel()) / 120.0f;
}

MouseEventArgs Server::MakeMouseArgs(Widget* widget, int32_t button) const
{
    MouseEventArgs args(widget);
    args.modifiers = mModifiers;
    args.button = button;
    args.wheel = mWheel;
    args.x = mMouseX - widget->GetScreenX();
    args.y = mMouseY - widget->GetScreenY();
    args.dx = mMouseDx;
    args.dy = mMouseDy;
    return args;
}

KeybEventArgs Server::MakeKeybArgs(Widget* widget, uint32_t scanCode) const
{
    KeybEventArgs args(widget);
    args.modifiers = mModifiers;
    args.scanCode = scanCode;
    args.character = ScanCodeToChar(scanCode, mModifiers);
    return args;
}

// One button at a time: the first of left, right, middle that is down starts a press; the others wait
// until it is released.
void Server::RouteButtons()
{
    if (mPressedButton == MouseNone) {
        for (int32_t button = MouseLeft; button <= MouseMiddle; ++button) {
            if (!IsDownState(mInputServer->GetButtonState(button))) continue;
            mPressedButton = button;
            mRepeatClock = 0.0f;
            mRepeatKey = -1;
            mRepeating = false;
            if (IsUsable(mMouseOverWidget)) {
                Widget* widget = mMouseOverWidget;
                MouseEventArgs args = MakeMouseArgs(widget, button);
                widget->RiseChain();
                if (widget == mMouseOverWidget) widget->OnMouseDown(args);
            }
            return;
        }
        return;
    }
    if (IsDownState(mInputServer->GetButtonState(mPressedButton))) return;
    if (IsUsable(mMouseOverWidget)) {
        MouseEventArgs args = MakeMouseArgs(mMouseOverWidget, mPressedButton);
        mMouseOverWidget->OnMouseUp(args);
    }
    mPressedButton = MouseNone;
}

void Server::RouteKeys()
{
    for (int code = 0; code < aInputServer::kKeyCount; ++code) {
        const bool down = IsDownState(mInputServer->GetKeyState(code));
        if (down) {
            if (mKeyDown[code] || mPressedButton != MouseNone) continue;
            mKeyDown[code] = 1;
            mRepeatClock = 0.0f;
            mRepeatKey = code;
            mRepeating = false;
            if (mRoot->DispatchHotkey(static_cast<uint32_t>(code), mModifiers)) continue;
            if (IsUsable(mFocusedWidget)) {
                KeybEventArgs args = MakeKeybArgs(mFocusedWidget, static_cast<uint32_t>(code));
                mFocusedWidget->OnKeyDown(args);
            }
        } else if (mKeyDown[code]) {
            mKeyDown[code] = 0;
            if (mRepeatKey == code) mRepeatKey = -1;
            if (IsUsable(mFocusedWidget)) {
                KeybEventArgs args = MakeKeybArgs(mFocusedWidget, static_cast<uint32_t>(code));
                mFocusedWidget->OnKeyUp(args);
            }
        }
    }
}

// At most one repeat a frame: the first after the widget's delay, then one per rate.
void Server::RouteRepeat(float dt)
{
    const bool mouse = mPressedButton != MouseNone;
    if (!mouse && mRepeatKey < 0) return;
    mRepeatClock += dt;
    Widget* widget = mouse ? mMouseOverWidget : mFocusedWidget;
    if (!IsUsable(widget)) return;
    if (!mRepeating) {
        if (widget->GetAutoRepeatDelay() > mRepeatClock) return;
        mRepeating = true;
        mRepeatClock = 0.0f;
    } else {
        if (widget->GetAutoRepeatRate() > mRepeatClock) return;
        mRepeatClock -= widget->GetAutoRepeatRate();
    }
    if (mouse) {
        MouseEventArgs args = MakeMouseArgs(widget, mPressedButton);
        if (widget->IsMouseAutoRepeat() && widget->IsPointInside(args.x, args.y)) widget->OnMouseDown(args);
    } else {
        KeybEventArgs args = MakeKeybArgs(widget, static_cast<uint32_t>(mRepeatKey));
        widget->OnKeyDown(args);
    }
}

// The hover changes only while no button is held; then moves and the wheel go to the hovered widget.
void Server::RouteHover()
{
    if (mPressedButton == MouseNone) {
        Widget* found = mRoot->FindWidgetAt(mMouseX - mRoot->GetScreenX(), mMouseY - mRoot->GetScreenY(), true, true);
        SetMouseOverWidget(IsUsable(found) ? found : nullptr);
    }
    if (!IsUsable(mMouseOverWidget)) return;
    if (mMouseDx != 0 || mMouseDy != 0) {
        MouseEventArgs args = MakeMouseArgs(mMouseOverWidget, mPressedButton);
        mMouseOverWidget->OnMouseMove(args);
    }
    if (mWheel != 0.0f && IsUsable(mMouseOverWidget)) {
        MouseEventArgs args = MakeMouseArgs(mMouseOverWidget, mPressedButton);
        mMouseOverWidget->OnMouseWheel(args);
    }
}

void Server::SetMouseOverWidget(Widget* widget)
{
    if (widget == mMouseOverWidget) return;
    const std::vector<Widget*> oldChain = ChainOf(mMouseOverWidget);
    const std::vector<Widget*> newChain = ChainOf(widget);
    std::size_t common = 0;
    while (common < oldChain.size() && common < newChain.size() && oldChain[common] == newChain[common])
        ++common;
    for (std::size_t i = common; i < oldChain.size(); ++i) {
        WidgetEventArgs args(oldChain[i]);
        oldChain[i]->OnMouseLeave(args);
    }
    for (std::size_t i = common; i < newChain.size(); ++i) {
        WidgetEventArgs args(newChain[i]);
        newChain[i]->OnMouseEnter(args);
    }
    mMouseOverWidget = widget;
}

void Server::SetFocus(Widget* widget)
{
    if (widget && !widget->IsFocusable()) return;
    if (Widget* old = mFocusedWidget) {
        WidgetEventArgs args(old);
        old->OnFocusLost(args);
    }
    mFocusedWidget = widget;
    mRepeatKey = -1;
    mKeyDown.fill(0);
    if (widget) {
        WidgetEventArgs args(widget);
        widget->OnFocusGain(args);
    }
}

void Server::SetCursor(const std::wstring& name)
{
    if (name.empty()) return;
    MouseCursor* cursor = GetMouseCursor(name);
    if (!cursor || cursor == mCurrentCursor) return;
    if (mCursorSwitching) {
        if (mCurrentCursor) mCurrentCursor->SetActive(false);
        cursor->SetActive(true);
    }
    mCurrentCursor = cursor;
}

void Server::WidgetDestroyed(Widget* widget)
{
    if (mMouseOverWidget == widget) mMouseOverWidget = nullptr;
    if (mFocusedWidget == widget) mFocusedWidget = nullptr;
}

} // namespace Qorv::GUI
