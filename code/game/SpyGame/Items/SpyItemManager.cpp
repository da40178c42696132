#include "game/SpyGame/Items/SpyItemManager.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Pending.h"

CSpyItemManager::CSpyItemManager() = default;
CSpyItemManager::~CSpyItemManager() = default;

void CSpyItemManager::CreateItems(CRoomsManager*, const std::wstring&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

bool CSpyItemManager::AddItem(std::unique_ptr<CSpyItem>)
{
    SPY_PENDING();
    return false;
}

CSpyItem* CSpyItemManager::GetItemConst(const std::wstring&, bool) const
{
    SPY_PENDING();
    return nullptr;
}

bool CSpyItemManager::ItemExists(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

CSpyItem* CSpyItemManager::CloneItem(const std::wstring&, const std::wstring&, const Qorv::aVector2*,
                                     const Qorv::aVector2*, const std::uint32_t*)
{
    SPY_PENDING();
    return nullptr;
}

const CSpyItemManager::ItemList* CSpyItemManager::FindItemGroup(const ItemGroupMap&, const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

void CSpyItemManager::Update(float) { SPY_PENDING(); }
void CSpyItemManager::Draw(float) { SPY_PENDING(); }
void CSpyItemManager::Reset() { SPY_PENDING(); }
void CSpyItemManager::InitResources(bool) { SPY_PENDING(); }
void CSpyItemManager::ReleaseItemsNotIn(const ItemList&) { SPY_PENDING(); }
void CSpyItemManager::DeleteAllItems() { SPY_PENDING(); }

bool CSpyItemManager::MoveToFront(CSpyItem*, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::MoveToFrontItem(const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::MoveItemAfter(CSpyItem*, CSpyItem*, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::MoveItemBefore(CSpyItem*, CSpyItem*, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::MoveItemAfterItem(const std::wstring&, const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::MoveItemBeforeItem(const std::wstring&, const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::ExchangeItemPointers(CSpyItem*, CSpyItem*)
{
    SPY_PENDING();
    return false;
}
bool CSpyItemManager::ExchangeItems(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CSpyItemManager::ResetEnum() { SPY_PENDING(); }
void CSpyItemManager::NextEnum() { SPY_PENDING(); }
bool CSpyItemManager::IsEnumEnd() const
{
    SPY_PENDING();
    return true;
}
CSpyItem* CSpyItemManager::GetEnumItem() const
{
    SPY_PENDING();
    return nullptr;
}

void CSpyItemManager::SerializeItemRef(Qorv::aSerialize::aSerializeUnit&, CSpyItem*&, bool) { SPY_PENDING(); }
void CSpyItemManager::Serialize(Qorv::aSerialize::aSerializeUnit&) { SPY_PENDING(); }
