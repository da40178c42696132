#pragma once
// The Windows C runtime's random generator, for engine code in place of std::rand: the same linear
// congruential sequence, values 0..32767, one state per thread starting at seed 1.
#include <cstdint>

namespace Qorv::Platform {

constexpr int kRandMax = 32767;

int Rand();
void SRand(uint32_t seed);

} // namespace Qorv::Platform
