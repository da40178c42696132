#pragma once
// The base of every dialog and panel of the game: a thin controller over one GUI window that binds widget
// events to command numbers or member handlers, shows and hides the window, and reports what the player
// did through one integer state that its owner polls once a frame. Main thread only.
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::GUI {
class Widget;
struct EventArgs;
class EventConnection;
class SubscriberInterface;
} // namespace Qorv::GUI

class CDialogBase {
public:
    // States 0 to 2; any other value is a result or command set by a bound widget event or a handler.
    enum State : int32_t { STATE_NOT_SET_UP = 0, STATE_HIDDEN = 1, STATE_SHOWN = 2 };

    CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;
    virtual ~CDialogBase();

    // Derived classes find their window (m_widget) and bind their events first, then call this last.
    virtual void OneTimeInit();
    virtual void Show();
    virtual bool IsVisible() const;
    // Whether the player can answer the dialog now: its window is in the layouts and visible; dialogs with
    // answer buttons also need one of them.
    virtual bool CanBeAnswered() const;
    // The window the dialog looks for in the layouts (named even when the layouts lack it).
    const std::wstring& GetWindowName() const { return m_windowName; }
    virtual void Hide();
    // A shown window comes over the others (a screen that another one covered comes back on top).
    void BringToFront();
    // A shown window set aside while another screen has the player's turn: hidden, its state and content
    // kept for Unstow, which shows it again on top. Show and Hide end the stowing.
    void Stow();
    void Unstow();
    bool IsStowed() const { return m_stowed; }
    virtual int32_t GetState() const;
    // The window's absolute screen rectangle.
    virtual Qorv::aShortRect GetRect() const;

    // Binds a widget event so that it sets the state to the command number; false (nothing bound) when the
    // widget's name already carries a command.
    bool BindCommand(Qorv::GUI::Widget* widget, const std::wstring& eventName, int32_t command);
    // Subscribes a caller-made member binder (Qorv::GUI::_memberBinder over one of the caller's handlers;
    // ownership passes to the event) to a widget event.
    void BindEvent(Qorv::GUI::Widget* widget, const std::wstring& eventName,
                   std::unique_ptr<Qorv::GUI::SubscriberInterface>&& subscriber);

protected:
    // The GUI root widget (of the GUI server that exists now), below which dialogs find their windows.
    static Qorv::GUI::Widget* GetRootWidget();

    Qorv::GUI::Widget* m_widget = nullptr; // the dialog's window; owned by the GUI server
    int32_t m_state = STATE_NOT_SET_UP;
    std::wstring m_windowName;
    bool m_stowed = false;

private:
    // Shown on top of the others, the pointer's hover forgotten (Show and Unstow).
    void Raise();
    // What is bound on one widget name: its command (-1 while none) and the event connections made.
    struct CommandRecord {
        int32_t command = -1;
        Qorv::GUI::Widget* widget = nullptr;
        std::vector<Qorv::GUI::EventConnection*> connections; // owned by the widgets' events
    };

    CommandRecord& Record(Qorv::GUI::Widget* widget);
    bool OnCommand(const Qorv::GUI::EventArgs& args);

    std::map<std::wstring, CommandRecord> m_commands; // widget names compared exactly
};

// The one log line of a screen that ends unanswered because its window cannot be answered (missing from
// the layouts, hidden, or without its answer button).
void LogWindowNotAnswerable(const std::wstring& windowName);
// The widget's absolute rectangle, as CDialogBase::GetRect gives it.
Qorv::aShortRect GetWidgetRect(const Qorv::GUI::Widget* widget);
// The widget's absolute position.
void GetWidgetPos(const Qorv::GUI::Widget* widget, int32_t& x, int32_t& y);
