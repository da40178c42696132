#pragma once
// The clock's seam for the testing library (code/platform/testing): a set time that NowNs answers
// instead of the system's while on; left alone in the program. Any thread.
#include <atomic>
#include <cstdint>

namespace Qorv::Platform::Detail {

struct ClockOverride {
    std::atomic<bool> on{false};
    std::atomic<int64_t> ns{0};
};
ClockOverride& FakeClock();

} // namespace Qorv::Platform::Detail
