#include "game/SpyGame/Dialogs/DialogYesNo.h"

#include "game/SpyGame/Pending.h"

CDialogYesNo::CDialogYesNo() = default;

CDialogYesNo::~CDialogYesNo() = default;

void CDialogYesNo::Init(const std::wstring&)
{
    SPY_PENDING();
}

void CDialogYesNo::SetText(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogYesNo::Open(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}
