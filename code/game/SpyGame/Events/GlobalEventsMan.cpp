#include "game/SpyGame/Events/GlobalEventsMan.h"

#include "game/SpyGame/Pending.h"

cGlobalEventsMan::cBaseItemsList::cBaseItemsList() = default;
cGlobalEventsMan::cBaseItemsList::~cBaseItemsList() = default;

FUNCT* cGlobalEventsMan::cBaseItemsList::GetFunctionAt(const Tokens&, std::size_t)
{
    SPY_PENDING();
    return nullptr;
}
FUNCT* cGlobalEventsMan::cBaseItemsList::GetFunction(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
bool cGlobalEventsMan::cBaseItemsList::Has(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}
void cGlobalEventsMan::cBaseItemsList::Clear() { SPY_PENDING(); }
void cGlobalEventsMan::cBaseItemsList::ResetCounters() { SPY_PENDING(); }

cGlobalEventsMan::cUseItemOnInventoryItem::cUseItemOnInventoryItem() = default;
cGlobalEventsMan::cUseItemOnInventoryItem::~cUseItemOnInventoryItem() = default;

FUNCT* cGlobalEventsMan::cUseItemOnInventoryItem::GetFunctionAt(const Tokens&, std::size_t)
{
    SPY_PENDING();
    return nullptr;
}
FUNCT* cGlobalEventsMan::cUseItemOnInventoryItem::GetPairFunction(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
bool cGlobalEventsMan::cUseItemOnInventoryItem::HasPair(const std::wstring&, const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

cGlobalEventsMan::cGlobalEventsMan() = default;
cGlobalEventsMan::~cGlobalEventsMan() = default;

FUNCT* cGlobalEventsMan::FindGlobalFunction(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
FUNCT* cGlobalEventsMan::GetFunction(const Tokens&, std::size_t)
{
    SPY_PENDING();
    return nullptr;
}
void cGlobalEventsMan::Clear() { SPY_PENDING(); }
void cGlobalEventsMan::Reset()
{
    mInvEnd = false;
    mGameEnd = false;
    SPY_PENDING(); // the run counters of the global functions
}
void cGlobalEventsMan::SerializeFlags(Qorv::aSerialize::aSerializeUnit&) { SPY_PENDING(); }

cGlobalEventsMan::cBaseItemsList& cGlobalEventsMan::GetInventoryItemFunctions()
{
    SPY_PENDING();
    static cBaseItemsList placeholder;
    return placeholder;
}
cGlobalEventsMan::cBaseItemsList& cGlobalEventsMan::GetTaskFunctions()
{
    SPY_PENDING();
    static cBaseItemsList placeholder;
    return placeholder;
}
cGlobalEventsMan::cUseItemOnInventoryItem& cGlobalEventsMan::GetItemPairFunctions()
{
    SPY_PENDING();
    static cUseItemOnInventoryItem placeholder;
    return placeholder;
}

bool cGlobalEventsMan::IsInvEnd() const { return mInvEnd; }
void cGlobalEventsMan::SetInvEnd(bool end) { mInvEnd = end; }
bool cGlobalEventsMan::IsGameEnd() const { return mGameEnd; }
void cGlobalEventsMan::SetGameEnd(bool end) { mGameEnd = end; }
