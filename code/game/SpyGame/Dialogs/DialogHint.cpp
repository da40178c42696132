/*
 * Finds the hint window and its text child once, fetches the sound, and notes the window's size.
 * The destructor puts that size back, but only if a fresh lookup still yields the same window.
 */
#include "game/SpyGame/Dialogs/DialogHint.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/resources_manager/a_res_manager.h"

CDialogHint::CDialogHint() = default;

CDialogHint::~CDialogHint()
{
    // The window may be gone with its GUI server; it is looked up again rather than trusted.
    if (m_state == STATE_NOT_SET_UP || !GetRootWidget() || DialogWidgets::Find(GetRootWidget(), L"Hint") != m_widget)
        return;
    m_widget->SetSize(mWidth, mHeight);
}

void CDialogHint::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_widget = DialogWidgets::Find(GetRootWidget(), L"Hint");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        mText = DialogWidgets::Find(m_widget, L"text");
        // Read during set-up, so the destructor restores the size the window had then, not a later
        // one.
        mWidth = m_widget->GetWidth();
        mHeight = m_widget->GetHeight();
        // Without a resource manager mSound simply stays null.
        if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
            mSound = static_cast<Qorv::aSound*>(resources->GetResource(L"show_hint", L"", Qorv::ResKind::Sound, false));
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
    }
    CDialogBase::OneTimeInit();
}

void CDialogHint::Hide()
{
    mShown = false;
    CDialogBase::Hide();
}
