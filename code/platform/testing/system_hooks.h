#pragma once
// Hooks for tests of time arithmetic, in the testing library (linked by tests only). Any thread.
#include <cstdint>

namespace Qorv::Platform::Test {

// Makes Clock::NowNs (and TickCountMs) return a set value until cleared.
void SetFakeClockNs(int64_t ns);
void ClearFakeClock();

} // namespace Qorv::Platform::Test
