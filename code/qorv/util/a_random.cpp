#include "qorv/util/a_random.h"

#include "platform/system/clock.h"
#include "platform/system/rand.h"

#include <algorithm>

namespace Qorv {

int Rand()
{
    return Platform::Rand();
}

void SRand(uint32_t seed)
{
    Platform::SRand(seed);
}

float RandomInRange(float a, float b)
{
    if (a == b) return a;
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double drawn = a + static_cast<double>(Rand()) * (static_cast<double>(b) - a) / kRandMax;
    // The double's own rounding may step past a bound by a hair; held there, it converts to a float exactly.
    return static_cast<float>(std::clamp(drawn, low, high));
}

uint32_t GetTickCount()
{
    return Platform::Clock::TickCountMs();
}

} // namespace Qorv
