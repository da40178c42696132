#pragma once
// The largest single allocation made while a watch is open, from AddressSanitizer's allocation hooks; a
// build without it cannot watch (Available() is false). A watch sees the allocations of every thread.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QORV_TEST_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORV_TEST_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef QORV_TEST_ALLOCATION_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace QorvTest {

namespace Detail {
inline std::atomic<bool> gWatching{false};
inline std::atomic<std::size_t> gLargest{0};

inline void OnAllocation(const volatile void*, std::size_t size)
{
    if (!gWatching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
inline void OnRelease(const volatile void*) {}
} // namespace Detail

class LargestAllocation {
public:
    static bool Available()
    {
#ifdef QORV_TEST_ALLOCATION_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Detail::OnAllocation,
                                                                                &Detail::OnRelease) != 0;
        return installed;
#else
        return false;
#endif
    }

    LargestAllocation()
    {
        Available();
        Detail::gLargest = 0;
        Detail::gWatching = true;
    }
    ~LargestAllocation() { Detail::gWatching = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t Bytes() const { return Detail::gLargest.load(); }
};

} // namespace QorvTest
