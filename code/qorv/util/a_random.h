#pragma once
// The game's random source: the Windows C runtime's generator (values 0..kRandMax, one state per
// thread starting at seed 1), seeded once at start-up from the tick count. Any thread; each thread
// draws from its own state.
#include <cstdint>

namespace Qorv {

constexpr int kRandMax = 32767;

int Rand();
void SRand(uint32_t seed);
// Milliseconds of the monotonic clock in 32 bits (the tick count the program seeds with).
uint32_t GetTickCount();

} // namespace Qorv
