/*
 * Loads one-bit grey PNGs as hit masks and asks them about single positions. Files of another
 * kind, damaged files and files with inflated size claims must be refused and leave the mask with
 * zero size and an empty, but present, bit set. The bit set is held through a shared pointer, so a
 * reload has to replace it and not alter it under someone else.
 */
#include "qorv/gfx/a_mask.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/capture_log.h"
#include "support/mem_file.h"
#include "qorv/gfx/png_writer.h"
#include "support/allocation_watch.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <png.h>
#include <vector>

namespace {

using MaskBytes = std::vector<std::uint8_t>;

// A PNG of the given colour type and depth whose pixel (x, y) is "on" when on(x, y).
template <class On>
MaskBytes MakePng(int w, int h, int colourType, int depth, On on)
{
    // Handles depth 1 and depth 8 only, and depth 1 only with a single channel.
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    return QorvTest::PngBytes<MaskBytes>(w, h, colourType, depth, [&](std::vector<png_byte>& row, int y) {
        // Rounded up to whole bytes: ten one-bit pixels need (10 + 7) / 8 = 2 bytes.
        row.assign((w * channels * depth + 7) / 8, 0);
        for (int x = 0; x < w; ++x) {
            if (!on(x, y)) continue;
            // The leftmost pixel is the highest bit. Pixel 9 lies in byte 1 under the bit 0x40.
            if (depth == 1) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            else for (int c = 0; c < channels; ++c) row[x * channels + c] = 255;
        }
    });
}

// Shifts from row to row: columns 0, 3, 6, 9 in row 0, then 1, 4, 7, then 2, 5, 8. Mixing up rows
// or reading bits in the wrong order therefore shows.
bool Pattern(int x, int y) { return (x + 2 * y) % 3 == 0; }

} // namespace

TEST(Mask, OneBitGreyPngBecomesOneBitPerPixel)
{
    auto file = QorvTest::MemFileOf(MakePng(10, 3, PNG_COLOR_TYPE_GRAY, 1, Pattern));
    Qorv::aMask mask;
    ASSERT_TRUE(mask.Load(file, L"g", nullptr, nullptr));
    EXPECT_EQ(mask.mMaskWidth, 10u);
    EXPECT_EQ(mask.mMaskHeight, 3u);
    // 10 × 3 bits without padding, although each PNG row fills two whole bytes.
    ASSERT_EQ(mask.mMask->size(), 30u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(mask.CheckPosition(x, y), Pattern(x, y)) << x << "," << y;
}

TEST(Mask, OtherPicturesAndBrokenFilesAreRefusedAndLeaveItEmpty)
{
    const MaskBytes good = MakePng(10, 3, PNG_COLOR_TYPE_GRAY, 1, Pattern);
    const MaskBytes cases[] = {
        MakePng(4, 4, PNG_COLOR_TYPE_GRAY, 8, Pattern),
        MakePng(4, 4, PNG_COLOR_TYPE_RGB, 8, Pattern),
        MaskBytes(good.begin(), good.begin() + good.size() - 20), // truncated
        MaskBytes{'n', 'o', 't', ' ', 'a', 'p', 'n', 'g', 0, 0},
        MaskBytes{},
    };
    for (const MaskBytes& bytes : cases) {
        auto file = QorvTest::MemFileOf(bytes);
        Qorv::aMask mask;
        EXPECT_FALSE(mask.Load(file, L"g", nullptr, nullptr));
        EXPECT_EQ(mask.mMaskWidth, 0u);
        EXPECT_EQ(mask.mMaskHeight, 0u);
        EXPECT_TRUE(mask.mMask->empty());
    }
}

// Headers claiming more than the engine's largest picture, or more bits than the bytes present can
// inflate to, are refused before anything of that size is allocated.
TEST(Mask, SizeClaimsAreCheckedBeforeAllocating)
{
    // Unpacked to one bit per pixel these would need 32 MiB, about 256 MiB and 8 MiB, all well
    // above the limit of 1 MiB checked below.
    const std::pair<std::uint32_t, std::uint32_t> claims[] = {{16384, 16384}, {2147, 1000000}, {8192, 8192}};
    for (const auto& [w, h] : claims) {
        auto file = QorvTest::MemFileOf(QorvTest::PngClaiming(w, h, 1, PNG_COLOR_TYPE_GRAY));
        // Placed after the file is built and before the load, so it is the load that gets
        // measured.
        QorvTest::LargestAllocation watch;
        Qorv::aMask mask;
        EXPECT_FALSE(mask.Load(file, L"g", nullptr, nullptr)) << w << " x " << h;
        EXPECT_TRUE(mask.mMask->empty());
        // The allocation check is left out where the watch is not available; the refusal itself is
        // still tested.
        if (QorvTest::LargestAllocation::Available()) {
            EXPECT_LT(watch.Bytes(), 1u << 20) << w << " x " << h;
        }
    }
}

TEST(Mask, ReloadGivesFreshBitSetWhileHoldersKeepTheOld)
{
    auto first = QorvTest::MemFileOf(MakePng(10, 3, PNG_COLOR_TYPE_GRAY, 1, Pattern));
    auto second = QorvTest::MemFileOf(MakePng(2, 2, PNG_COLOR_TYPE_GRAY, 1, [](int, int) { return true; }));
    Qorv::aMask mask;
    ASSERT_TRUE(mask.Load(first, L"g", nullptr, nullptr));
    // A second owner of the first bit set, as a user of the mask would be. The reload must leave
    // its 30 bits alone.
    const auto held = mask.mMask;
    ASSERT_TRUE(mask.Load(second, L"g", nullptr, nullptr));
    EXPECT_NE(held, mask.mMask);
    EXPECT_EQ(held->size(), 30u);
    EXPECT_EQ(mask.mMask->count(), 4u);
}

TEST(Mask, PositionOutsideLogsAndAnswersFalseInsteadOfEndingTheGame)
{
    // Each pixel is set, so a false answer can only come from the range check.
    auto file = QorvTest::MemFileOf(MakePng(10, 3, PNG_COLOR_TYPE_GRAY, 1, [](int, int) { return true; }));
    Qorv::aMask mask;
    ASSERT_TRUE(mask.Load(file, L"g", nullptr, nullptr));
    QorvTest::CaptureLog log;
    // The last valid pixel must answer true without a log entry, which leaves exactly two errors
    // from the two calls after it.
    EXPECT_TRUE(mask.CheckPosition(9, 2));
    EXPECT_FALSE(mask.CheckPosition(10, 0));
    EXPECT_FALSE(mask.CheckPosition(0, -1));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(log.HasError(
        L"Qorv::aMask::CheckPosition: x >= 0 && x < (int)mMaskWidth && y >= 0 && y < (int)mMaskHeight (a_mask.cpp, line 183)"));
}

TEST(Mask, KindIsRegisteredAndCostsFiftyForMaskFiles)
{
    // The resource is created through its kind name alone, which works only if the mask kind has
    // been registered.
    auto made = Qorv::CreateResourceOfKindName(Qorv::ResKind::Mask);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), L"Mask");
    EXPECT_STREQ(made->GetFileMask(), L"*.mask");
    EXPECT_EQ(made->GetAvgCreationSpeed(L"mask"), 50u);
}
