/*
 * Checks how a Region turns the bytes of a one-bit BMP into a grid of points that are contained or
 * not, and what it does with input it cannot use. OneBitBmp builds each picture in memory, Load
 * hands it to the region, and ReadBack turns the region into rows of '0' and '1' again, so whole
 * pictures are compared at once. The failure tests load a small good picture first, since only a
 * region that already holds something can show that a failed load kept it.
 */
#include "qorv/gui/a_guiregion.h"

#include "bmp_fixture.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Qorv::GUI::Region;
using QorvTest::OneBitBmp;

namespace {

// A 10 x 3 picture: the row stride is 4 bytes, its last bytes padding.
const std::vector<std::string> kPicture = {
    "1000000001",
    "0100000010",
    "0011111100",
};

// Goes through Contains point by point, top row first, so the result lines up with the strings a
// picture was made from.
std::vector<std::string> ReadBack(const Region& region)
{
    std::vector<std::string> rows;
    for (int y = 0; y < region.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < region.GetWidth(); ++x)
            row += region.Contains(x, y) ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

bool Load(Region& region, const std::vector<uint8_t>& bytes)
{
    // The picture comes from memory; the name comes back in the error line that the damage test
    // expects.
    return region.LoadFromMemory(bytes.data(), bytes.size(), L"gui:mask.bmp");
}

} // namespace

TEST(GuiRegion, RowsAreStoredBottomUpAndThePaletteDecidesWhichBitIsSet)
{
    Region black;
    ASSERT_TRUE(Load(black, OneBitBmp(kPicture, 0x000000)));
    EXPECT_EQ(ReadBack(black), kPicture);

    Region white; // palette entry 0 white: a pixel is set where its bit is 0
    ASSERT_TRUE(Load(white, OneBitBmp(kPicture, 0xFFFFFF)));
    std::vector<std::string> inverted = kPicture;
    for (auto& row : inverted)
        for (char& c : row)
            c = c == '1' ? '0' : '1';
    EXPECT_EQ(ReadBack(white), inverted);

    // A larger info header (as some tools write) moves the palette with it.
    Region v5;
    // White is the telling colour here: zero bytes read from the old palette place would look like
    // black and give the picture uninverted.
    ASSERT_TRUE(Load(v5, OneBitBmp(kPicture, 0xFFFFFF, 124)));
    EXPECT_EQ(ReadBack(v5), inverted);
}

TEST(GuiRegion, PointsOutsideOrBeforeLoadingAreNotContained)
{
    Region region;
    EXPECT_FALSE(region.Contains(0, 0));
    ASSERT_TRUE(Load(region, OneBitBmp({"11", "11"})));
    // Each point lies one step outside the 2 x 2 picture, so a limit that is off by one shows up.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_FALSE(region.Contains(x, y)) << x << ", " << y;
    EXPECT_TRUE(region.Contains(1, 1));
}

// Every damaged file is refused with the log line and leaves the region as it was.
TEST(GuiRegion, DamagedBitmapsAreRefusedAndKeepThePreviousPicture)
{
    const auto good = OneBitBmp(kPicture);
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // The offsets are those of the BMP headers: 10 pixel offset, 14 info header size, 18 width, 22
    // height, 28 bits per pixel. In 32 bits 14 + 0xFFFFFFF0 + 8 wraps to 6, so a palette end
    // worked out that way would seem to lie inside the file.
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only", [](auto& b) { b.resize(61); }},
        {"not BM", [](auto& b) { b[1] = 'X'; }},
        {"8 bits per pixel", [](auto& b) { b[28] = 8; }},
        {"top-down rows", [](auto& b) { QorvTest::PutU32(b, 22, static_cast<uint32_t>(-3)); }},
        {"zero width", [](auto& b) { QorvTest::PutU32(b, 18, 0); }},
        {"huge width", [](auto& b) { QorvTest::PutU32(b, 18, 0x7FFFFFFF); }},
        {"rows past the end", [](auto& b) { b.resize(b.size() - 1); }},
        {"pixel offset past the end", [](auto& b) { QorvTest::PutU32(b, 10, 0xFFFFFFF0u); }},
        {"info header past the end", [](auto& b) { QorvTest::PutU32(b, 14, 0xFFFFFFF0u); }},
    };
    for (const auto& [what, damage] : damages) {
        QorvTest::CaptureLog log;
        Region region;
        ASSERT_TRUE(Load(region, OneBitBmp({"01", "10"})));
        // A fresh copy for each round keeps the damages from adding up.
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        EXPECT_FALSE(Load(region, bytes)) << what;
        // The whole list is compared, so the good load before it must have logged no error either.
        EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Region::load - invalid bitmap file gui:mask.bmp"}) << what;
        EXPECT_EQ(ReadBack(region), (std::vector<std::string>{"01", "10"})) << what;
    }
}

// A file that cannot be read leaves the region as it was, and nothing is logged.
TEST(GuiRegion, AnUnreadableFileChangesNothingAndLogsNothing)
{
    QorvTest::TempDir dir;
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    // The temp folder is empty, so "gui:" resolves but the file is not there.
    core.SetAssign(L"gui", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
    Region region;
    ASSERT_TRUE(Load(region, OneBitBmp({"01", "10"})));
    QorvTest::CaptureLog log;
    EXPECT_FALSE(region.load(Qorv::aFileSystem::aPath(L"gui:absent.bmp")));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(ReadBack(region), (std::vector<std::string>{"01", "10"}));
}
