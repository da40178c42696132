/*
 * Steps a per-thread 32-bit state, wrapping on overflow, and returns its bits 16 to 30.
 */
#include "platform/system/rand.h"

namespace Qorv::Platform {

namespace {
thread_local uint32_t tState = 1;
}

int Rand()
{
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & 0x7FFFu);
}

void SRand(uint32_t seed)
{
    tState = seed;
}

} // namespace Qorv::Platform
