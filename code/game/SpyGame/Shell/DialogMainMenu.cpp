#include "game/SpyGame/Shell/DialogMainMenu.h"

#include "game/SpyGame/Pending.h"

CDialogMainMenu::CDialogMainMenu()
{
    m_state = STATE_RESOURCES_NOT_QUEUED;
}

CDialogMainMenu::~CDialogMainMenu() = default;

void CDialogMainMenu::Show()
{
    SPY_PENDING();
}

void CDialogMainMenu::Hide()
{
    SPY_PENDING();
}

void CDialogMainMenu::Build(GameDialogSet*)
{
    SPY_PENDING();
}

void CDialogMainMenu::ShowButtons(bool)
{
    SPY_PENDING();
}

void CDialogMainMenu::OnButtonsShown(bool) {}

void CDialogMainMenu::QueueTitleResources()
{
    SPY_PENDING();
}

void CDialogMainMenu::ApplyParticleQuality()
{
    SPY_PENDING();
}

void CDialogMainMenu::SetUserName()
{
    SPY_PENDING();
}

void CDialogMainMenu::Update(float)
{
    SPY_PENDING();
}
