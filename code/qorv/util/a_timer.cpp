/*
 * Turns differences between counter readings into seconds, measured from a start mark and a
 * separately moving last mark.
 */
#include "qorv/util/a_timer.h"

#include "platform/system/clock.h"

namespace Qorv {

aTimer::aTimer()
{
    if (sFrequency.load(std::memory_order_relaxed) == 0)
        sFrequency.store(Platform::Clock::kCountsPerSecond, std::memory_order_relaxed);
    Reset();
}

void aTimer::Reset()
{
    mStartCount = Platform::Clock::NowNs();
    mLastCount = mStartCount;
}

double aTimer::GetElapsedSeconds() const
{
    return static_cast<double>(Platform::Clock::NowNs() - mStartCount) / static_cast<double>(GetFrequency());
}

uint32_t aTimer::GetElapsedMs() const
{
    // The int64_t step keeps the cast defined past 4294967295 ms, about 49.7 days, where the
    // result restarts from 0.
    return static_cast<uint32_t>(static_cast<int64_t>(GetElapsedSeconds() * 1000.0));
}

float aTimer::GetDelta()
{
    // One reading ends this interval and starts the next, so no time is lost between calls.
    const int64_t now = Platform::Clock::NowNs();
    const double delta = static_cast<double>(now - mLastCount) / static_cast<double>(GetFrequency());
    mLastCount = now;
    return static_cast<float>(delta);
}

} // namespace Qorv
