#pragma once
// Memory ranges checked as a whole, for inner loops built without per-access sanitizer checks. Under
// AddressSanitizer `CheckRange` looks at the whole range once; its first byte that may not be touched gets
// the sanitizer's report of a one-byte access there (the kind of fault, the block, where it was allocated
// and freed), then the program stops. Otherwise it does nothing. A function marked QORV_RANGE_CHECKED
// carries no per-access address, undefined-behaviour or fuzzer-coverage checks: each of its accesses must
// lie inside ranges its caller has checked, or inside arrays indexed by values their type bounds.
// Thread contract: none; any thread.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QORV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORV_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__clang__)
#define QORV_RANGE_CHECKED __attribute__((no_sanitize("address", "undefined", "coverage")))
#elif defined(__GNUC__) && __GNUC__ >= 12
#define QORV_RANGE_CHECKED __attribute__((no_sanitize("address", "undefined"), no_sanitize_coverage))
#else
#define QORV_RANGE_CHECKED __attribute__((no_sanitize("address", "undefined")))
#endif

namespace Qorv::Platform {

// Reports the first byte of [begin, begin + size) that may not be read (or written) and stops the
// program; a range of 0 bytes is never reported.
#ifdef QORV_ADDRESS_SANITIZER
void CheckRange(const void* begin, std::size_t size, bool write);
#else
inline void CheckRange(const void*, std::size_t, bool) {}
#endif

} // namespace Qorv::Platform
