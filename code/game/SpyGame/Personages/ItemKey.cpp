#include "game/SpyGame/Personages/ItemKey.h"

#include "game/SpyGame/Pending.h"

ItemKey ItemKey::FromText(const std::wstring&)
{
    SPY_PENDING();
    return {};
}

std::wstring ItemKey::ToText() const
{
    SPY_PENDING();
    return {};
}
