/*
 * Asks a question with two buttons on a window chosen at Init. Open is the usual way in: it
 * resolves the string resource into the caption and then shows the window. Init has to run first,
 * as it finds the caption and the buttons.
 */
#include "game/SpyGame/Dialogs/DialogYesNo.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "qorv/resources_manager/a_string_resource.h"

CDialogYesNo::CDialogYesNo() = default;

CDialogYesNo::~CDialogYesNo() = default;

void CDialogYesNo::Init(const std::wstring& windowName)
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_windowName = windowName;
    m_widget = DialogWidgets::Find(GetRootWidget(), windowName);
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        mCaption = DialogWidgets::Find(m_widget, L"Caption");
        mYes = DialogWidgets::Find(m_widget, L"Yes");
        mNo = DialogWidgets::Find(m_widget, L"No");
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(mYes, L"Click", CMD_YES);
        BindCommand(mNo, L"Click", CMD_NO);
    }
    CDialogBase::OneTimeInit();
}

bool CDialogYesNo::CanBeAnswered() const
{
    // One button is enough, so a window that has only "Yes" or only "No" can still be answered.
    return CDialogBase::CanBeAnswered() && (mYes || mNo);
}

void CDialogYesNo::SetText(const std::wstring& stringId, const std::wstring& resourceGroup)
{
    std::wstring text = Qorv::GetStringResourceText(stringId, resourceGroup);
    // An empty result becomes a visible message naming the id, so a missing text shows up on
    // screen.
    if (text.empty())
        text = L"String '" + stringId + L"' not found!";
    if (mCaption)
        mCaption->SetText(text);
}

void CDialogYesNo::Open(const std::wstring& stringId, const std::wstring& resourceGroup)
{
    // The caption is replaced first, so the window does not appear with the previous question.
    SetText(stringId, resourceGroup);
    Show();
}
