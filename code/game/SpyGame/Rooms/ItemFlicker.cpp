#include "game/SpyGame/Rooms/ItemFlicker.h"

#include "game/SpyGame/Pending.h"

ItemFlicker::ItemFlicker() = default;
ItemFlicker::~ItemFlicker() = default;

void ItemFlicker::Load(CRoomBase*, Qorv::aFileSystem::aOptionsFile&, const std::wstring&)
{
    SPY_PENDING();
}

void ItemFlicker::Update(float, Qorv::aSound*, const std::wstring&)
{
    SPY_PENDING();
}

void ItemFlicker::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
