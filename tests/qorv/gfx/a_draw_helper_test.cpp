/*
 * Checks packed colour arithmetic, then draws rectangles through the draw helper on a headless
 * engine and reads single pixels back. The drawing tests call MakeServers before building a
 * helper, draw between beginScene and endScene, and probe pixels only after the scene has ended.
 * The free function DrawRectInt relies on a helper being alive, which the last test shows by
 * leaving it out.
 */
#include "qorv/gfx/a_draw_helper.h"

#include "support/capture_log.h"
#include "support/engine/headless_engine.h"
#include "qorv/log/a_exception.h"

#include <gtest/gtest.h>

namespace {

using QorvTest::ColorNear;

TEST(PackedColour, ChannelsAreTruncatedAndAlphaScaled)
{
    EXPECT_EQ(Qorv::MakeColorARGB(1.0f, 0.5f, 0.0f, 1.0f), 0xFF7F00FFu);
    EXPECT_EQ(Qorv::MakeColorARGB(0.0f, 1.0f, 0.999f, 0.25f), 0x00FFFE3Fu);
    EXPECT_EQ(Qorv::ScaleColorAlpha(0xFF102030u, 0.5f), 0x7F102030u);
    EXPECT_EQ(Qorv::ScaleColorAlpha(0x80102030u, 0.0f), 0x00102030u);
}

class DrawHelper : public QorvTest::HeadlessEngine {};

TEST_F(DrawHelper, FillRectDrawsScaledAndTurnedRectangles)
{
    MakeServers();
    Qorv::aDrawHelper helper;
    // Only one helper may live at a time. The failed second one must leave the singleton pointing
    // at the first.
    EXPECT_THROW(Qorv::aDrawHelper second, Qorv::aException);
    EXPECT_EQ(Qorv::aDrawHelper::GetSingletonPtr(), &helper);
    EXPECT_EQ(helper.GetWhitePixel().GetPixel(0, 0), 0xFFFFFFFFu);

    graph->SetLinearFiltering(false);
    ASSERT_TRUE(graph->beginScene());
    helper.FillRect(10.0f, 10.0f, 100.0f, 20.0f, 0xFFFF0000);
    const Qorv::aVector2 half(0.5f, 2.0f);
    // Scaled by 0.5 and 2, the 100 by 20 rectangle covers 50 by 40 pixels, from (200, 10) to (249,
    // 49).
    helper.FillRect(int16_t(200), int16_t(10), int16_t(100), int16_t(20), 0xFF00FF00, &half);
    // A quarter turn about the rectangle's middle (50, 10): it stands 20 wide and 100 high about
    // (450, 110). Without an angle the centre plays no part.
    const Qorv::aVector2 middle(50.0f, 10.0f);
    helper.FillRect(400.0f, 100.0f, 100.0f, 20.0f, 0xFF0000FF, nullptr, 1.5707964f, &middle);
    helper.FillRect(600.0f, 100.0f, 10.0f, 10.0f, 0xFFFFFF00, nullptr, 0.0f, &middle);
    graph->endScene();

    EXPECT_TRUE(ColorNear(PixelAt(10, 10), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(109, 29), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(110, 15), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(249, 49), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(251, 20), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(450, 62), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(PixelAt(450, 158), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(PixelAt(420, 110), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(605, 105), 0xFFFFFF00));
}

TEST_F(DrawHelper, DrawsThroughTheServerAreTintedByItsGlobalColourAndImageDrawsAreNot)
{
    MakeServers();
    Qorv::aDrawHelper helper;
    const Qorv::aImage& white = helper.GetWhitePixel();
    const Qorv::aVector2 tenfold(10.0f, 10.0f);
    // Half grey multiplies each channel, so white becomes 808080 and pure green 008000. The last
    // square is drawn by the image itself and stays white.
    graph->SetGlobalColor(0xFF808080);
    ASSERT_TRUE(graph->beginScene());
    graph->DrawImage(&white, 10.0f, 10.0f, nullptr, 0xFFFFFFFF, &tenfold, 0.0f, nullptr, 0);
    graph->DrawImageAtIntPoint(&white, 30, 10, nullptr, 0xFF00FF00, &tenfold, 0.0f, nullptr, 0);
    helper.FillRect(50.0f, 10.0f, 10.0f, 10.0f, 0xFFFF0000);
    Qorv::DrawRectInt(70, 10, 10, 10, 0xFFFFFFFF);
    white.Draw(90.0f, 10.0f, nullptr, 0xFFFFFFFF, &tenfold);
    graph->endScene();

    struct Case {
        int32_t x;
        uint32_t colour;
    };
    const Case cases[] = {{15, 0xFF808080}, {35, 0xFF008000}, {55, 0xFF800000}, {75, 0xFF808080}, {95, 0xFFFFFFFF}};
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(PixelAt(c.x, 15), c.colour)) << std::hex << PixelAt(c.x, 15);
}

TEST_F(DrawHelper, RectangleWithoutADrawHelperIsAnAssertion)
{
    QorvTest::CaptureLog log;
    // No helper exists here, so the call logs an assertion and returns.
    Qorv::DrawRectInt(0, 0, 10, 10, 0xFFFFFFFF);
    EXPECT_TRUE(log.HasError(L"DrawRectInt: helper ("));
}

} // namespace
