#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"

#include "game/SpyGame/Pending.h"

CDialogConfirmSaveExit::CDialogConfirmSaveExit() = default;

CDialogConfirmSaveExit::~CDialogConfirmSaveExit() = default;

void CDialogConfirmSaveExit::OneTimeInit()
{
    SPY_PENDING();
}
