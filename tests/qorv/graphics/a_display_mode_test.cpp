#include "qorv/graphics/a_display_mode.h"
#include "qorv/graphics/a_graph_server.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

using Qorv::aDisplayMode;
using Qorv::kFormatR5G6B5;
using Qorv::kFormatX8R8G8B8;

namespace {

// Every size in both formats, in enumeration order, at the given rates.
std::vector<aDisplayMode> Modes(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes,
                                std::initializer_list<uint32_t> rates)
{
    std::vector<aDisplayMode> modes;
    for (auto [w, h] : sizes)
        for (uint32_t rate : rates)
            for (uint32_t format : {kFormatR5G6B5, kFormatX8R8G8B8})
                modes.push_back({w, h, rate, format, static_cast<uint32_t>(modes.size())});
    return modes;
}

const aDisplayMode& At(const Qorv::aModeSelection& s, int index)
{
    return s.modes.at(static_cast<size_t>(index));
}

} // namespace

TEST(DisplayModes, SortPutsLargerFasterAnd32BitFirst)
{
    std::vector<aDisplayMode> modes{{800, 600, 60, 23, 0}, {1024, 768, 60, 23, 1}, {1024, 768, 60, 22, 2},
                                    {1024, 768, 75, 23, 3}, {1024, 600, 85, 22, 4}};
    Qorv::SortDisplayModes(modes);
    std::vector<uint32_t> order;
    for (const auto& m : modes) order.push_back(m.index);
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 1, 4, 0}));
}

TEST(DisplayModes, SelectionFollowsScreenShapeAndWidth)
{
    struct Case {
        const char* name;
        std::vector<aDisplayMode> modes;
        uint16_t width, height;
        uint16_t expectedWidth;
        bool wide;
        uint32_t mode32w, mode32h; // 0: none
    };
    const std::vector<Case> cases{
        // Automatic width on a 16:9 desktop: 1366, modes at least that big within 0.07 of the shape;
        // highest rate wins, then the smaller mode.
        {"auto 16:9", Modes({{1920, 1080}, {1600, 900}, {1366, 768}, {1024, 768}}, {60}), 0, 768, 1366, true, 1366, 768},
        {"auto 16:10", Modes({{1920, 1200}, {1024, 768}}, {60}), 0, 768, 1280, true, 1920, 1200},
        {"auto 4:3", Modes({{1600, 1200}, {1024, 768}}, {60}), 0, 768, 1024, false, 1024, 768},
        // A configured 4:3 size matches exactly and is not wide.
        {"1024x768", Modes({{1920, 1080}, {1280, 960}, {1024, 768}}, {60}), 1024, 768, 1024, false, 1024, 768},
        {"1024x768 missing", Modes({{1920, 1080}, {1280, 960}}, {60}), 1024, 768, 1024, false, 0, 0},
        // A configured wide size matches exactly and is wide.
        {"1280x720", Modes({{1920, 1080}, {1280, 720}, {1366, 768}}, {60}), 1280, 720, 1280, true, 1280, 720},
    };
    for (const Case& c : cases) {
        QorvTest::CaptureLog log;
        const auto s = Qorv::SelectDisplayModes(c.modes, c.width, c.height);
        EXPECT_EQ(s.screenWidth, c.expectedWidth) << c.name;
        EXPECT_EQ(s.screenHeight, c.height) << c.name;
        EXPECT_EQ(s.wide, c.wide) << c.name;
        if (c.mode32w == 0) {
            EXPECT_EQ(s.index32, -1) << c.name;
            EXPECT_TRUE(log.HasError(L"aGraphServer. 32 bit fullscreen mode not found")) << c.name;
            continue;
        }
        ASSERT_GE(s.index32, 0) << c.name;
        EXPECT_EQ(At(s, s.index32).width, c.mode32w) << c.name;
        EXPECT_EQ(At(s, s.index32).height, c.mode32h) << c.name;
        EXPECT_EQ(At(s, s.index32).format, kFormatX8R8G8B8) << c.name;
        ASSERT_GE(s.index16, 0) << c.name;
        EXPECT_EQ(At(s, s.index16).format, kFormatR5G6B5) << c.name;
    }
}

TEST(DisplayModes, HighestRefreshWinsAndIndexZeroIsARealMode)
{
    QorvTest::CaptureLog log;
    // Sorted, the 75 Hz 32-bit mode comes first: index 0 is a found mode.
    const auto s = Qorv::SelectDisplayModes(Modes({{1024, 768}}, {60, 75}), 1024, 768);
    ASSERT_EQ(s.index32, 0);
    EXPECT_EQ(At(s, s.index32).refresh, 75u);
    EXPECT_EQ(At(s, s.index16).refresh, 75u);
    EXPECT_TRUE(s.Found());
    EXPECT_TRUE(log.HasMessage(L"aGraphServer. Selected fullscreen 32 bit mode: 1024x 768  75Hz 22"));
    EXPECT_TRUE(log.HasMessage(L"aGraphServer. Detected fullscreen mode: 1024x 768  60Hz 23"));
}

TEST(DisplayModes, WithoutAMatchingModeFullScreenTakesTheDesktopsOwnMode)
{
    // Full screen shows the screen scaled on the desktop: a desktop without a 1024 x 768 mode still
    // offers full screen, in its own size at its highest rate; a matching mode is still preferred.
    const aDisplayMode desktop{1920, 1080, 60, kFormatX8R8G8B8, 0};
    {
        QorvTest::CaptureLog log;
        const auto s = Qorv::SelectDisplayModes(Modes({{1920, 1080}, {1280, 960}}, {60, 144}), 1024, 768, &desktop);
        ASSERT_GE(s.index32, 0);
        ASSERT_GE(s.index16, 0);
        EXPECT_EQ(At(s, s.index32).width, 1920u);
        EXPECT_EQ(At(s, s.index32).refresh, 144u);
        EXPECT_EQ(At(s, s.index32).format, kFormatX8R8G8B8);
        EXPECT_EQ(At(s, s.index16).format, kFormatR5G6B5);
        EXPECT_FALSE(s.wide);
        EXPECT_FALSE(log.HasError(L"aGraphServer. 32 bit fullscreen mode not found"));
        EXPECT_TRUE(log.HasMessage(L"aGraphServer. Selected fullscreen 32 bit mode: 1920x1080 144Hz 22"));
    }
    const auto exact = Qorv::SelectDisplayModes(Modes({{1920, 1080}, {1024, 768}}, {60}), 1024, 768, &desktop);
    EXPECT_EQ(At(exact, exact.index32).width, 1024u);
    // A depth the desktop's size is not listed in stays without a mode.
    QorvTest::CaptureLog log;
    const auto only32 = Qorv::SelectDisplayModes({{1920, 1080, 60, kFormatX8R8G8B8, 0}}, 1024, 768, &desktop);
    EXPECT_EQ(only32.index16, -1);
    EXPECT_EQ(only32.index32, 0);
    EXPECT_TRUE(log.HasError(L"aGraphServer. 16 bit fullscreen mode not found"));
}

TEST(DisplayModes, EmptyListFindsNothingAndKeepsAStandardWidth)
{
    const auto s = Qorv::SelectDisplayModes({}, 0, 768);
    EXPECT_FALSE(s.Found());
    EXPECT_EQ(s.screenWidth, 1024);
}

TEST(DisplayModes, WindowRectCentresOrScalesDownToTheWorkArea)
{
    // Frame of -1 x -1 (no decorations of our own): the window size is the asked size.
    const auto fits = Qorv::ComputeWindowRect(1024, 768, {0, 0, 1920, 1040}, -1, -1);
    EXPECT_EQ(fits.windowWidth, 1024);
    EXPECT_EQ(fits.windowHeight, 768);
    EXPECT_EQ(fits.rect, (Qorv::aIntRect{448, 136, 448 + 1023, 136 + 767}));

    // A work area too small: one factor for both sides, the same shape.
    const auto small = Qorv::ComputeWindowRect(1024, 768, {0, 0, 800, 600}, 6, 25);
    const float factor = std::min((800.0f - 6) / 1024, (600.0f - 25) / 768);
    EXPECT_EQ(small.windowWidth, static_cast<uint16_t>(1024 * factor));
    EXPECT_EQ(small.windowHeight, static_cast<uint16_t>(768 * factor));
    EXPECT_EQ(small.rect.left, (800 - 6 - small.windowWidth) / 2);
    EXPECT_EQ(small.rect.Width(), 6 + small.windowWidth);
}

TEST(DisplayModes, LetterboxKeepsOneScaleAndRoundsOffsets)
{
    const auto side = Qorv::ComputeLetterbox(1366, 768, 1024, 768);
    EXPECT_FLOAT_EQ(side.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(side.scaleY, 1.0f);
    EXPECT_FLOAT_EQ(side.offsetX, 171.0f);
    EXPECT_FLOAT_EQ(side.offsetY, 0.0f);

    const auto top = Qorv::ComputeLetterbox(1920, 1200, 1280, 768);
    EXPECT_FLOAT_EQ(top.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(top.scaleY, 1.5f);
    EXPECT_FLOAT_EQ(top.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(top.offsetY, 24.0f);
}

TEST(GraphServerNames, ScreenshotNameCarriesFolderPrefixDateAndTime)
{
    std::tm t{};
    t.tm_year = 2012 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(Qorv::aGraphServer::ScreenshotName(L"userappdata:Co\\App\\ScreenShots", L"Shot", t),
              L"userappdata:Co\\App\\ScreenShots\\Shot 2012.03.03 09-05-07.bmp");
}
