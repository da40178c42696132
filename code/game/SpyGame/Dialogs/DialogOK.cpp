#include "game/SpyGame/Dialogs/DialogOK.h"

#include "game/SpyGame/Pending.h"

CDialogOK::CDialogOK() = default;

CDialogOK::~CDialogOK() = default;

void CDialogOK::Init(const std::wstring&)
{
    SPY_PENDING();
}

void CDialogOK::SetText(const std::wstring&)
{
    SPY_PENDING();
}
