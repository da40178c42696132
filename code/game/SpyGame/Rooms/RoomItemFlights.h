#pragma once
// RoomItemFlights: a room's items flying to their inventory cells (or fading in place), the pick-particle
// bursts at the landing spots and the finished items waiting for the room. Main thread only.
#include "qorv/util/a_short_rect.h"

#include <cstddef>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;

class RoomItemFlights {
public:
    // Flight modes.
    static constexpr int ModeFade = 0;
    static constexpr int ModeSpin = 1;
    static constexpr int ModeFast = 2;

    RoomItemFlights();
    ~RoomItemFlights();

    // Starts a flight of the item towards the centre of the target rectangle, after the delay (seconds).
    void AddFlight(CSpyItem* item, const Qorv::aShortRect& target, int mode, float delay);
    void UpdateAll(float dt);
    // Advances only that item's flight; true when it finished now (dt 0 only tests).
    bool UpdateFlight(float dt, CSpyItem* item);
    bool Contains(const CSpyItem* item) const;
    // Flights in progress (the inventory's landing cell counts them).
    std::size_t GetFlightCount() const;
    // No flight and no finished item waiting.
    bool IsIdle() const;
    bool HasPickParticles() const;
    // Removes and returns the oldest finished item, or null.
    CSpyItem* PopFinished();
    // Ends the next flight at once and hands its item over; an inventory item is also stored in questItem.
    CSpyItem* TakeNext(CSpyItem*& questItem);
    // Starts "PickAnim1" and "PickAnim2" at the rectangle's centre.
    void StartPickParticles(const Qorv::aShortRect& rect);
    void UpdateParticles(float dt);
    void HideAll();
    void Draw();
    void Clear();
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
};
