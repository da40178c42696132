#pragma once
// Monotonic time, the millisecond tick count, sleeping and the local calendar time.
#include <cstdint>

namespace Qorv::Platform {

struct LocalDateTime {
    int year = 0;
    int month = 0;     // 1..12
    int dayOfWeek = 0; // 0 = Sunday
    int day = 0;       // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

class Clock {
public:
    static constexpr int64_t kCountsPerSecond = 1'000'000'000; // NowNs counts nanoseconds

    // Monotonic nanoseconds from an arbitrary origin; never goes back.
    static int64_t NowNs();
    // Milliseconds of the monotonic clock in 32 bits (wraps after about 49.7 days, like GetTickCount).
    static uint32_t TickCountMs();
    // Sleeps at least the milliseconds; 0 gives the rest of the time slice to other threads.
    static void SleepMs(uint32_t milliseconds);
    static LocalDateTime LocalTime();
};

} // namespace Qorv::Platform
