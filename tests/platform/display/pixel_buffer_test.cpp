/*
 * Exercises a resizable array of 32-bit pixels: filling, growing, shrinking, copying, moving, and
 * sizes around 2 MiB. The tests compare whole contents where the values are defined and single
 * pixels where a resize leaves new ones open. They also pin down ownership, since a copy must have
 * its own storage while a move hands the storage over.
 */
#include "platform/display/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using Qorv::Platform::PixelBuffer;

std::vector<std::uint32_t> Contents(const PixelBuffer& buffer)
{
    // The iterators are not pixel values, so the braces pick the vector's range constructor and
    // not a two-element list.
    return {buffer.begin(), buffer.end()};
}

TEST(PixelBuffer, ResizingKeepsThePixelsThatStillFitAndFillingWritesEveryPixel)
{
    PixelBuffer buffer;
    EXPECT_TRUE(buffer.empty());
    buffer.assign(3, 0xFF00FF00u);
    EXPECT_EQ(Contents(buffer), (std::vector<std::uint32_t>{0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u}));
    buffer[1] = 7;
    buffer.resize(5);
    // Only the three old pixels are checked after growing; the two new ones have no promised
    // value, so callers must write them before reading.
    ASSERT_EQ(buffer.size(), 5u);
    EXPECT_EQ(buffer[0], 0xFF00FF00u);
    EXPECT_EQ(buffer[1], 7u);
    EXPECT_EQ(buffer[2], 0xFF00FF00u);
    buffer.resize(2);
    EXPECT_EQ(Contents(buffer), (std::vector<std::uint32_t>{0xFF00FF00u, 7u}));
    buffer.push_back(9);
    EXPECT_EQ(Contents(buffer), (std::vector<std::uint32_t>{0xFF00FF00u, 7u, 9u}));
    // Zero is filled too, over a buffer of another size and over one of the same size.
    buffer.assign(4, 0);
    EXPECT_EQ(Contents(buffer), (std::vector<std::uint32_t>(4, 0u)));
    // One pixel is dirtied first, so a fill that skipped its work because the size already matched
    // would show.
    buffer[3] = 1;
    buffer.assign(4, 0);
    EXPECT_EQ(Contents(buffer), (std::vector<std::uint32_t>(4, 0u)));
    buffer.assign(0, 5);
    EXPECT_TRUE(buffer.empty());
    buffer.resize(0);
    EXPECT_EQ(buffer.data(), nullptr);
}

TEST(PixelBuffer, ACopyOwnsItsPixelsAndAMoveLeavesTheSourceEmpty)
{
    PixelBuffer source(2);
    source[0] = 1;
    source[1] = 2;
    PixelBuffer copy(source);
    copy[0] = 10;
    EXPECT_EQ(source[0], 1u);
    PixelBuffer assigned;
    assigned = source;
    // Assigning through a reference reaches the copy assignment with source and target the same;
    // freeing the old pixels before copying would lose them.
    const PixelBuffer& same = assigned;
    assigned = same; // onto itself
    EXPECT_EQ(Contents(assigned), (std::vector<std::uint32_t>{1u, 2u}));

    // The address is taken before the move, to prove that the storage itself changes hands and no
    // pixels are copied.
    const std::uint32_t* pixels = source.data();
    PixelBuffer moved(std::move(source));
    EXPECT_EQ(moved.data(), pixels);
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(source.data(), nullptr);
    // The target already holds two pixels, 10 and 2, which the move must replace.
    copy = std::move(moved);
    EXPECT_EQ(Contents(copy), (std::vector<std::uint32_t>{1u, 2u}));
    EXPECT_TRUE(moved.empty());
}

TEST(PixelBuffer, LargeBuffersAroundTheHugePageSizeHoldEveryPixelThroughResizesAndCopies)
{
    // Below, at and over 2 MiB (the huge-page hint's threshold), a full picture, and a size that ends
    // a pixel past a 2 MiB boundary.
    for (const std::size_t count : {std::size_t(524287), std::size_t(524288), std::size_t(1024 * 768),
                                    std::size_t(2097153)}) {
        SCOPED_TRACE(count);
        // At 4 bytes a pixel, 524287 pixels are 4 bytes short of 2 MiB, 524288 are exactly 2 MiB,
        // and 2097153 are 8 MiB and 4 bytes.
        PixelBuffer buffer(count);
        // The multiplier is odd, so after the cut to 32 bits no two of these indices share a
        // value, and a pixel moved to the wrong place is noticed.
        for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint32_t>(i * 2654435761u);
        const PixelBuffer copy = buffer;
        // Growing by another 2 MiB and writing the very last pixel touches the far end of the new
        // storage before shrinking back.
        buffer.resize(count + 524288);
        buffer[count + 524287] = 1;
        buffer.resize(count);
        ASSERT_EQ(buffer.size(), count);
        // One flag stands for the whole comparison, which avoids an assertion for each of up to
        // two million pixels.
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i)
            same = buffer[i] == static_cast<std::uint32_t>(i * 2654435761u) && copy[i] == buffer[i];
        EXPECT_TRUE(same);
        buffer.assign(count, 0);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0u), static_cast<std::ptrdiff_t>(count));
    }
}

} // namespace
