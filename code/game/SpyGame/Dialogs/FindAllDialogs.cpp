#include "game/SpyGame/Dialogs/FindAllDialogs.h"

#include "game/SpyGame/Pending.h"

FindAllDialogs::FindAllDialogs() = default;

FindAllDialogs::~FindAllDialogs() = default;

void FindAllDialogs::Init()
{
    SPY_PENDING();
}

void FindAllDialogs::HideAll()
{
    SPY_PENDING();
}

bool FindAllDialogs::ShowUnlockedOnce()
{
    SPY_PENDING();
    return false;
}
