#include "qorv/util/a_random.h"

#include "platform/system/clock.h"
#include "platform/system/rand.h"

namespace Qorv {

int Rand()
{
    return Platform::Rand();
}

void SRand(uint32_t seed)
{
    Platform::SRand(seed);
}

uint32_t GetTickCount()
{
    return Platform::Clock::TickCountMs();
}

} // namespace Qorv
