#include "game/SpyGame/Dialogs/DialogPickItems.h"

#include "game/SpyGame/Pending.h"

CDialogPickItems::CDialogPickItems() = default;

CDialogPickItems::~CDialogPickItems() = default;

void CDialogPickItems::OneTimeInit()
{
    SPY_PENDING();
}

void CDialogPickItems::Show()
{
    SPY_PENDING();
}

void CDialogPickItems::Hide()
{
    SPY_PENDING();
}

void CDialogPickItems::AddItem(Qorv::aImage*)
{
    SPY_PENDING();
}
