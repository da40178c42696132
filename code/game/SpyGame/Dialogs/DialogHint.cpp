#include "game/SpyGame/Dialogs/DialogHint.h"

#include "game/SpyGame/Pending.h"

CDialogHint::CDialogHint() = default;

CDialogHint::~CDialogHint() = default;

void CDialogHint::OneTimeInit()
{
    SPY_PENDING();
}

void CDialogHint::Hide()
{
    SPY_PENDING();
}
