/*
 * Ties the menu window's four buttons to command numbers at set-up and puts the window in front
 * whenever it is shown. Set-up has to come before the first Show, and a repeated set-up is
 * ignored.
 */
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"

CDialogInGameMenu::CDialogInGameMenu() = default;

CDialogInGameMenu::~CDialogInGameMenu() = default;

void CDialogInGameMenu::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_widget = DialogWidgets::Find(GetRootWidget(), L"InGameMenu");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(DialogWidgets::Find(m_widget, L"resume"), L"Click", CMD_RESUME);
        BindCommand(DialogWidgets::Find(m_widget, L"options"), L"Click", CMD_OPTIONS);
        BindCommand(DialogWidgets::Find(m_widget, L"exit"), L"Click", CMD_EXIT);
        BindCommand(DialogWidgets::Find(m_widget, L"help"), L"Click", CMD_HELP);
    }
    CDialogBase::OneTimeInit();
}

void CDialogInGameMenu::Show()
{
    // Only set-up assigns m_widget, so an earlier Show must leave before using it.
    if (m_state == STATE_NOT_SET_UP)
        return;
    m_widget->BringToFront();
    CDialogBase::Show();
}
