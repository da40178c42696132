/*
 * Gives each CInventory method a body that holds SPY_PENDING() and, where a value is due, an empty
 * result: a null item, false, an empty string or a value-initialised rectangle. These bodies read
 * no argument and no field, so an answer does not depend on earlier calls: FindItem returns null
 * and IsInInventory returns false for any name, also after AddItem. InsertItem likewise returns
 * false for every cell. Callers must therefore cope with a null item from each of the lookup and
 * removal methods.
 */
#include "game/SpyGame/Investigation/Inventory.h"

#include "game/SpyGame/Pending.h"

CInventory::CInventory() = default;

CInventory::~CInventory() = default;

void CInventory::Init(const std::wstring&, GameDialogSet*, CRoomsManager*)
{
    SPY_PENDING();
}

void CInventory::Update(float)
{
    SPY_PENDING();
}

void CInventory::Draw(float, bool)
{
    SPY_PENDING();
}

void CInventory::UpdateLayout()
{
    SPY_PENDING();
}

void CInventory::SetVisible(bool)
{
    SPY_PENDING();
}

void CInventory::Clear()
{
    SPY_PENDING();
}

void CInventory::AddItem(CSpyItem*, bool, bool)
{
    SPY_PENDING();
}

bool CInventory::InsertItem(int, int, CSpyItem*)
{
    SPY_PENDING();
    return false;
}

CSpyItem* CInventory::ReplaceItem(const std::wstring&, CSpyItem*)
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* CInventory::PopItem(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* CInventory::RemoveItem(CSpyItem*)
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* CInventory::TakeItemAt(int, int)
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* CInventory::GetItemAt(int, int) const
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* CInventory::FindItem(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

bool CInventory::IsInInventory(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

bool CInventory::HasItem(const CSpyItem*) const
{
    SPY_PENDING();
    return false;
}

Qorv::aShortRect CInventory::GetNextCellRect() const
{
    SPY_PENDING();
    return {};
}

void CInventory::LoadSelf(Qorv::aSerialize::aSerializeUnit&, int)
{
    SPY_PENDING();
}

std::wstring CInventory::GetItemTooltipText(CSpyItem*) const
{
    SPY_PENDING();
    return {};
}
