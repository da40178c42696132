#include "game/SpyGame/Rooms/RoomVideoGroups.h"

#include "game/SpyGame/Pending.h"

RoomVideoGroups::RoomVideoGroups() = default;
RoomVideoGroups::~RoomVideoGroups() = default;

void RoomVideoGroups::Build(CSpyItemManager&)
{
    SPY_PENDING();
}

void RoomVideoGroups::ResetAll()
{
    SPY_PENDING();
}

void RoomVideoGroups::UpdateAll(CRoomBase&)
{
    SPY_PENDING();
}

void RoomVideoGroups::SetVisibleVideoGroup(const std::wstring&, bool, CSpyItem*, const std::wstring&)
{
    SPY_PENDING();
}

void RoomVideoGroups::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
