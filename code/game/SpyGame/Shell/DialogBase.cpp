/*
 * Ties one GUI window to a single integer state: an event bound to a command writes its number
 * into m_state, and the owner polls GetState for it. A derived class finds m_widget and binds its
 * events before OneTimeInit, which takes the state from 0 to hidden. Visibility and commands share
 * that state, so Show and Hide overwrite a command not yet read, while Stow and Unstow keep it.
 */
#include "game/SpyGame/Shell/DialogBase.h"

#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/log/a_log.h"

CDialogBase::CDialogBase() = default;

// The subscribed handlers hold this dialog's address and the widgets can outlive it, so each
// connection is cut; otherwise a later event would call a destroyed object.
CDialogBase::~CDialogBase()
{
    for (auto& [name, record] : m_commands) {
        for (Qorv::GUI::EventConnection* connection : record.connections)
            connection->Disconnect();
        record.connections.clear();
        record.command = -1;
    }
    m_commands.clear();
}

Qorv::GUI::Widget* CDialogBase::GetRootWidget()
{
    // Read from the server each time rather than kept from the first dialog: a root kept across GUI
    // servers (a second run of the program in one process, tests) would point at a deleted tree.
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    return server ? server->GetRoot() : nullptr;
}

void CDialogBase::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    if (!m_widget) {
        Qorv::Log::LogError(L"CDialogBase::OneTimeInit(). Variable 'm_widget' do not initialized.");
        return;
    }
    // Hide returns at once in state 0, so the state must change first. Hide is virtual, so a
    // derived dialog's own hiding runs here too.
    m_state = STATE_HIDDEN;
    Hide();
}

void CDialogBase::Show()
{
    // A dialog whose widget the layouts lack (named in the log when it was set up) stays as nothing.
    if (m_state == STATE_NOT_SET_UP || !m_widget)
        return;
    Raise();
    m_state = STATE_SHOWN;
}

// Leaves m_state alone, so that Unstow keeps an unread command; Show sets the shown state itself.
// Callers have already checked m_widget.
void CDialogBase::Raise()
{
    m_stowed = false;
    m_widget->SetVisible(true);
    m_widget->BringToFront();
    if (Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr())
        server->SetMouseOverWidget(nullptr);
}

void CDialogBase::BringToFront()
{
    if (IsVisible()) m_widget->BringToFront();
}

void CDialogBase::Stow()
{
    // Only a visible window is marked as stowed, so a later Unstow cannot bring up one that was
    // already hidden.
    if (m_stowed || !m_widget || !m_widget->IsVisible(true))
        return;
    m_widget->SetVisible(false);
    m_stowed = true;
}

void CDialogBase::Unstow()
{
    if (!m_stowed || !m_widget)
        return;
    Raise();
}

bool CDialogBase::IsVisible() const
{
    return m_widget && m_widget->IsVisible(true);
}

bool CDialogBase::CanBeAnswered() const
{
    return IsVisible();
}

void CDialogBase::Hide()
{
    if (m_state == STATE_NOT_SET_UP || !m_widget)
        return;
    m_stowed = false;
    m_widget->SetVisible(false);
    m_state = STATE_HIDDEN;
}

int32_t CDialogBase::GetState() const
{
    return m_state;
}

Qorv::aShortRect CDialogBase::GetRect() const
{
    return GetWidgetRect(m_widget);
}

// Widgets of the same name share one record, and the last one bound becomes its widget.
CDialogBase::CommandRecord& CDialogBase::Record(Qorv::GUI::Widget* widget)
{
    CommandRecord& record = m_commands[widget->GetName()];
    record.widget = widget;
    return record;
}

bool CDialogBase::BindCommand(Qorv::GUI::Widget* widget, const std::wstring& eventName, int32_t command)
{
    if (!widget)
        return false;
    auto found = m_commands.find(widget->GetName());
    // A name carries one command, whatever the event: once Click is bound to 12, binding
    // BeginRender to 13 is refused and 12 stays. Handlers added by BindEvent leave the command at
    // -1 and do not block it.
    if (found != m_commands.end() && found->second.command != -1)
        return false;
    CommandRecord& record = Record(widget);
    record.connections.push_back(widget->SubscribeEvent(
        eventName, std::make_unique<Qorv::GUI::_memberBinder<CDialogBase>>(this, &CDialogBase::OnCommand)));
    record.command = command;
    return true;
}

void CDialogBase::BindEvent(Qorv::GUI::Widget* widget, const std::wstring& eventName,
                            std::unique_ptr<Qorv::GUI::SubscriberInterface>&& subscriber)
{
    if (!widget)
        return;
    CommandRecord& record = Record(widget);
    record.connections.push_back(widget->SubscribeEvent(eventName, std::move(subscriber)));
}

bool CDialogBase::OnCommand(const Qorv::GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const Qorv::GUI::WidgetEventArgs*>(&args);
    if (!widgetArgs || !widgetArgs->widget)
        return false;
    const auto found = m_commands.find(widgetArgs->widget->GetName());
    if (found == m_commands.end())
        return false;
    m_state = found->second.command;
    return true;
}

void LogWindowNotAnswerable(const std::wstring& windowName)
{
    Qorv::Log::LogError(L"Window \"" + windowName +
                        L"\" is missing, hidden or without its answer button: its screen ends unanswered.");
}

Qorv::aShortRect GetWidgetRect(const Qorv::GUI::Widget* widget)
{
    if (!widget)
        return {};
    // The position is narrowed to 16 bits, so it has to lie within -32768 to 32767; GetWidgetPos
    // gives it in 32 bits.
    return {static_cast<int16_t>(widget->GetScreenX()), static_cast<int16_t>(widget->GetScreenY()),
            widget->GetWidth(), widget->GetHeight()};
}

void GetWidgetPos(const Qorv::GUI::Widget* widget, int32_t& x, int32_t& y)
{
    x = widget ? widget->GetScreenX() : 0;
    y = widget ? widget->GetScreenY() : 0;
}
