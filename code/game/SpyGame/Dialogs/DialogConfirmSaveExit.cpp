/*
 * Turns the window's two buttons into dialog commands. Once m_state has left STATE_NOT_SET_UP, a
 * further OneTimeInit does nothing, so no button is bound twice.
 */
#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"

CDialogConfirmSaveExit::CDialogConfirmSaveExit() = default;

CDialogConfirmSaveExit::~CDialogConfirmSaveExit() = default;

void CDialogConfirmSaveExit::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_widget = DialogWidgets::Find(GetRootWidget(), L"ConfirmSaveExit");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(DialogWidgets::Find(m_widget, L"btn_yes"), L"Click", CMD_QUIT);
        BindCommand(DialogWidgets::Find(m_widget, L"btn_no"), L"Click", CMD_STAY);
    }
    // The base set-up runs even when the window was not found.
    CDialogBase::OneTimeInit();
}
