#pragma once
// RoomItemFlights: a room's items flying to their inventory cells (or fading in place), the pick-particle
// bursts at the landing spots and the finished items waiting for the room. Main thread only.
#include "qorv/gfx/a_curve.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Qorv {
class aParticleSystem;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;

// One item on its way; the field order is that of the saved record.
struct RoomItemFlight {
    CSpyItem* item = nullptr;
    std::int32_t mode = -1; // -1: a blank record
    float duration = 1.0f;
    float elapsed = 0.0f;
    float endScale = 1.0f;
    float speed = 0.0f; // pixels per second along the path
    Qorv::aVector2 startCentre;
    Qorv::aVector2 startZoom;
    Qorv::aVector2 centreOffset;
    Qorv::aCurve path;
    float delay = 0.0f; // seconds to wait before moving; 0 none
    float delayTimer = 0.0f;
};

class RoomItemFlights {
public:
    // Flight modes.
    static constexpr int ModeFade = 0;
    static constexpr int ModeSpin = 1;
    static constexpr int ModeFast = 2;

    RoomItemFlights();
    ~RoomItemFlights();
    RoomItemFlights(const RoomItemFlights&) = delete;
    RoomItemFlights& operator=(const RoomItemFlights&) = delete;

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

    // Read by tests and by the room.
    const std::vector<RoomItemFlight>& GetFlights() const { return mFlights; }
    const std::deque<CSpyItem*>& GetFinished() const { return mFinished; }

private:
    // Advances one flight; true when it has finished.
    static bool Advance(RoomItemFlight& flight, float dt);
    // Puts the item back to its angle and colour, hides it, removes the flight and queues the item.
    void Finish(std::size_t index);
    static void SerializeFlight(Qorv::aSerialize::aSerializeUnit& unit, RoomItemFlight& flight);

    std::vector<RoomItemFlight> mFlights;
    std::vector<std::shared_ptr<Qorv::aParticleSystem>> mPickParticles;
    std::deque<CSpyItem*> mFinished;
};
