#pragma once
// What an inventory asks of the running investigation: how many picked items are still flying to the
// strip in the room being played (the next one lands after them). The investigation implements it;
// deriving registers it for the investigation's lifetime. Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <cstddef>

class StripFlights : public Qorv::Templates::aSingleton<StripFlights> {
public:
    virtual std::size_t CountFlightsToStrip() const = 0;

protected:
    StripFlights() = default;
    ~StripFlights() = default;
};
