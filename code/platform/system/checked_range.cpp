/*
 * Turns one poisoned-region query into a sanitizer report, in builds with AddressSanitizer only.
 */
#include "platform/system/checked_range.h"

#ifdef QORV_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>

namespace Qorv::Platform {

void CheckRange(const void* begin, std::size_t size, bool write)
{
    if (size == 0) return;
    void* bad = __asan_region_is_poisoned(const_cast<void*>(begin), size);
    if (!bad) return;
    void* frame = __builtin_frame_address(0);
    // The return address makes the report name the caller's code.
    __asan_report_error(__builtin_return_address(0), frame, frame, bad, write ? 1 : 0, 1);
}

} // namespace Qorv::Platform
#endif
