/*
 * Reads the system clocks. Monotonic time passes through a process-wide override that can replace
 * it, and the tick count follows because it is computed from NowNs; sleeping and calendar time
 * ignore the override.
 */
#include "platform/system/clock.h"

#include "platform/system/detail/clock_override.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace Qorv::Platform {

Detail::ClockOverride& Detail::FakeClock()
{
    static ClockOverride fake;
    return fake;
}

int64_t Clock::NowNs()
{
    const Detail::ClockOverride& fake = Detail::FakeClock();
    if (fake.on.load(std::memory_order_relaxed)) return fake.ns.load(std::memory_order_relaxed);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 2 s and 5 ns give 2,000,000,005.
    return static_cast<int64_t>(ts.tv_sec) * kCountsPerSecond + ts.tv_nsec;
}

uint32_t Clock::TickCountMs()
{
    // The narrowing keeps the low 32 bits: 4,294,967,297 ms gives 1, so intervals must be taken by
    // unsigned subtraction.
    return static_cast<uint32_t>(static_cast<uint64_t>(NowNs() / 1'000'000));
}

void Clock::SleepMs(uint32_t milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalDateTime Clock::LocalTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.dayOfWeek = local.tm_wday;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.milliseconds = static_cast<int>(ts.tv_nsec / 1'000'000);
    return t;
}

} // namespace Qorv::Platform
