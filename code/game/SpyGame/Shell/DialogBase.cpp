#include "game/SpyGame/Shell/DialogBase.h"

#include "game/SpyGame/Pending.h"

CDialogBase::CDialogBase() = default;

CDialogBase::~CDialogBase() = default;

void CDialogBase::OneTimeInit()
{
    SPY_PENDING();
}

void CDialogBase::Show()
{
    SPY_PENDING();
}

bool CDialogBase::IsVisible() const
{
    SPY_PENDING();
    return false;
}

void CDialogBase::Hide()
{
    SPY_PENDING();
}

int32_t CDialogBase::GetState() const
{
    return m_state;
}

Qorv::aShortRect CDialogBase::GetRect() const
{
    SPY_PENDING();
    return {};
}

bool CDialogBase::BindCommand(Qorv::GUI::Widget*, const std::wstring&, int32_t)
{
    SPY_PENDING();
    return false;
}

void CDialogBase::BindEvent(Qorv::GUI::Widget*, const std::wstring&, std::unique_ptr<Qorv::GUI::SubscriberInterface>&&)
{
    SPY_PENDING();
}

Qorv::GUI::Widget* CDialogBase::GetRootWidget()
{
    SPY_PENDING();
    return nullptr;
}

bool CDialogBase::OnCommand(const Qorv::GUI::EventArgs&)
{
    SPY_PENDING();
    return false;
}

Qorv::aShortRect GetWidgetRect(const Qorv::GUI::Widget*)
{
    SPY_PENDING();
    return {};
}

void GetWidgetPos(const Qorv::GUI::Widget*, int32_t& x, int32_t& y)
{
    SPY_PENDING();
    x = 0;
    y = 0;
}
