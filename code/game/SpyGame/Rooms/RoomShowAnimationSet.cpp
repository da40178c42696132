#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"

#include "game/SpyGame/Pending.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"

RoomShowAnimationSet::RoomShowAnimationSet() = default;
RoomShowAnimationSet::~RoomShowAnimationSet() = default;

void RoomShowAnimationSet::Init(GameDialogSet*)
{
    SPY_PENDING();
}

bool RoomShowAnimationSet::Start(CRoomBase*, unsigned, bool)
{
    SPY_PENDING();
    return false;
}

bool RoomShowAnimationSet::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void RoomShowAnimationSet::StopCurrent()
{
    SPY_PENDING();
}

void RoomShowAnimationSet::DrawCurrent()
{
    SPY_PENDING();
}

unsigned RoomShowAnimationSet::GetCurrentIndex() const
{
    SPY_PENDING();
    return None;
}

CRoomShowAnimations::CBaseAnimation* RoomShowAnimationSet::GetCurrent() const
{
    SPY_PENDING();
    return nullptr;
}

void RoomShowAnimationSet::SetGlobalMessage(float, float, float, const std::wstring&)
{
    SPY_PENDING();
}

void RoomShowAnimationSet::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t, CRoomBase*)
{
    SPY_PENDING();
}
