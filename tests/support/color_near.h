#pragma once
// Comparison of read-back ARGB pixels that allows the rounding of the renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace QorvTest {

// Each colour channel (and alpha with withAlpha) within ±1.
inline ::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, bool withAlpha = false)
{
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace QorvTest
