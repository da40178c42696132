#include "game/SpyGame/Dialogs/DialogInGameMenu.h"

#include "game/SpyGame/Pending.h"

CDialogInGameMenu::CDialogInGameMenu() = default;

CDialogInGameMenu::~CDialogInGameMenu() = default;

void CDialogInGameMenu::OneTimeInit()
{
    SPY_PENDING();
}

void CDialogInGameMenu::Show()
{
    SPY_PENDING();
}
