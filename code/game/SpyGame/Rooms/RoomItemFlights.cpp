#include "game/SpyGame/Rooms/RoomItemFlights.h"

#include "game/SpyGame/Pending.h"

RoomItemFlights::RoomItemFlights() = default;
RoomItemFlights::~RoomItemFlights() = default;

void RoomItemFlights::AddFlight(CSpyItem*, const Qorv::aShortRect&, int, float)
{
    SPY_PENDING();
}

void RoomItemFlights::UpdateAll(float)
{
    SPY_PENDING();
}

bool RoomItemFlights::UpdateFlight(float, CSpyItem*)
{
    SPY_PENDING();
    return false;
}

bool RoomItemFlights::Contains(const CSpyItem*) const
{
    SPY_PENDING();
    return false;
}

std::size_t RoomItemFlights::GetFlightCount() const
{
    SPY_PENDING();
    return 0;
}

bool RoomItemFlights::IsIdle() const
{
    SPY_PENDING();
    return true; // no flight can be added yet
}

bool RoomItemFlights::HasPickParticles() const
{
    SPY_PENDING();
    return false;
}

CSpyItem* RoomItemFlights::PopFinished()
{
    SPY_PENDING();
    return nullptr;
}

CSpyItem* RoomItemFlights::TakeNext(CSpyItem*&)
{
    SPY_PENDING();
    return nullptr;
}

void RoomItemFlights::StartPickParticles(const Qorv::aShortRect&)
{
    SPY_PENDING();
}

void RoomItemFlights::UpdateParticles(float)
{
    SPY_PENDING();
}

void RoomItemFlights::HideAll()
{
    SPY_PENDING();
}

void RoomItemFlights::Draw()
{
    SPY_PENDING();
}

void RoomItemFlights::Clear()
{
    SPY_PENDING();
}

void RoomItemFlights::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
