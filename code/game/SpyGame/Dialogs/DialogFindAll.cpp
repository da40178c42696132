/*
 * Runs a window with two checkboxes that exclude each other and a "Yes" button that sends CMD_YES.
 * Init finds the window by the name it is given and binds both boxes to one handler, which keeps
 * them opposite. IsFindAllChecked then reads the choice from the box itself, so no copy of it is
 * stored.
 */
#include "game/SpyGame/Dialogs/DialogFindAll.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "qorv/gui/a_guicheckbox.h"

namespace {

Qorv::GUI::Checkbox* FindCheckbox(const Qorv::GUI::Widget* window, const wchar_t* name)
{
    return dynamic_cast<Qorv::GUI::Checkbox*>(DialogWidgets::Find(window, name));
}

} // namespace

CDialogFindAll::CDialogFindAll() = default;

CDialogFindAll::~CDialogFindAll() = default;

void CDialogFindAll::Init(const std::wstring& windowName)
{
    // Guards against binding the handlers a second time.
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_widget = DialogWidgets::Find(GetRootWidget(), windowName);
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        mStory = FindCheckbox(m_widget, L"story");
        mFindAll = FindCheckbox(m_widget, L"findall");
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(DialogWidgets::Find(m_widget, L"Yes"), L"Click", CMD_YES);
        using Binder = Qorv::GUI::_memberBinder<CDialogFindAll>;
        BindEvent(mStory, L"CheckChanged", std::make_unique<Binder>(this, &CDialogFindAll::OnCheckChanged));
        BindEvent(mFindAll, L"CheckChanged", std::make_unique<Binder>(this, &CDialogFindAll::OnCheckChanged));
    }
    CDialogBase::OneTimeInit();
}

bool CDialogFindAll::IsFindAllChecked() const
{
    // Gives false when the window or its box was not found.
    return mFindAll && mFindAll->IsChecked();
}

bool CDialogFindAll::OnCheckChanged(const Qorv::GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const Qorv::GUI::WidgetEventArgs*>(&args);
    // Without widget arguments there is no telling which box changed, so the event is reported as
    // not handled.
    if (!widgetArgs)
        return false;
    // The other box takes the opposite; its own change then sets this one to the value it has already,
    // which fires nothing, so the pair settles at once.
    Qorv::GUI::Checkbox* changed = widgetArgs->widget == mStory ? mStory : mFindAll;
    Qorv::GUI::Checkbox* other = changed == mStory ? mFindAll : mStory;
    // Checking one box unchecks the other, and unchecking it checks the other, so one of them
    // stays chosen.
    if (changed && other)
        other->SetChecked(!changed->IsChecked());
    return true;
}
