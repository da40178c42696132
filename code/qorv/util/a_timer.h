#pragma once
// Elapsed time from the high-resolution monotonic counter; a small value type embedded in its users.
#include <atomic>
#include <cstdint>

namespace Qorv {

class aTimer {
public:
    aTimer();

    // Start and last marks become now.
    void Reset();
    // Seconds since Reset.
    double GetElapsedSeconds() const;
    // GetElapsedSeconds × 1000 truncated to 64 bits, of which the low 32 bits are returned.
    uint32_t GetElapsedMs() const;
    // Seconds since the previous GetDelta or Reset; moves the last mark to now.
    float GetDelta();

    // Counts per second of the counter, read once by the first timer and shared by all.
    static int64_t GetFrequency() { return sFrequency.load(std::memory_order_relaxed); }

private:
    int64_t mStartCount = 0;
    int64_t mLastCount = 0;

    // 0 until the first timer reads it; timers may be made on loading threads.
    static inline std::atomic<int64_t> sFrequency{0};
};

} // namespace Qorv
