#include "game/SpyGame/Dialogs/DialogFindAll.h"

#include "game/SpyGame/Pending.h"

CDialogFindAll::CDialogFindAll() = default;

CDialogFindAll::~CDialogFindAll() = default;

void CDialogFindAll::Init(const std::wstring&)
{
    SPY_PENDING();
}

bool CDialogFindAll::IsFindAllChecked() const
{
    SPY_PENDING();
    return false;
}
