/*
 * Runs a one-button message box on whichever window Init is given. Init must come before SetText,
 * because the text widget is looked up there and text set earlier is dropped.
 */
#include "game/SpyGame/Dialogs/DialogOK.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"

CDialogOK::CDialogOK() = default;

CDialogOK::~CDialogOK() = default;

void CDialogOK::Init(const std::wstring& windowName)
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_windowName = windowName;
    m_widget = DialogWidgets::Find(GetRootWidget(), windowName);
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        mText = DialogWidgets::Find(m_widget, L"text");
        mOk = DialogWidgets::Find(m_widget, L"btn_Ok");
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
        BindCommand(mOk, L"Click", CMD_OK);
    }
    CDialogBase::OneTimeInit();
}

bool CDialogOK::CanBeAnswered() const
{
    // A box without its button could be shown but never clicked away, so it does not count as
    // answerable.
    return CDialogBase::CanBeAnswered() && mOk;
}

void CDialogOK::SetText(const std::wstring& text)
{
    if (!mText)
        return;
    mText->SetText(text);
    mText->Update(0.0f); // lays the text out now
}
