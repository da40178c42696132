#pragma once
// The game's random source: the Windows C runtime's generator (values 0..kRandMax, one state per
// thread starting at seed 1), seeded once at start-up from the tick count, and a float drawn from it
// between two bounds. Any thread; each thread draws from its own state.
#include <cstdint>

namespace Qorv {

constexpr int kRandMax = 32767;

int Rand();
void SRand(uint32_t seed);
// A value drawn between two bounds: a + Rand() * (b - a) / kRandMax, a itself (no draw) when they are
// equal. Worked in double, so a range as wide as the floats go (0 to 1e35, -FLT_MAX to FLT_MAX) draws a
// finite value between its bounds; for ordinary bounds the float formula's value within its rounding.
float RandomInRange(float a, float b);
// Milliseconds of the monotonic clock in 32 bits (the tick count the program seeds with).
uint32_t GetTickCount();

} // namespace Qorv
