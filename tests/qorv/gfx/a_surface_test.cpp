/*
 * Paints into off-screen surfaces on a headless device and reads pixels back, either from the back
 * buffer after drawing the surface or from the surface's own texture. Begin redirects drawing and
 * End restores the previous target and clip, so the two must be paired. The first argument of
 * Begin says whether the surface opens a scene itself; it is false when a frame is already open.
 * The device state is shared through the fixture's graph server.
 */
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_surface.h"
#include "support/engine/headless_engine.h"
#include "support/capture_log.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>

namespace {

using QorvTest::ColorNear;

class Surface : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        // Without filtering the scaled square keeps hard edges, so a pixel near a border has one
        // plain colour and no blend.
        graph->SetLinearFiltering(false);
    }

    // A red 4 × 4 square at (2, 2) of a 16 × 8 surface cleared to opaque blue.
    void Paint(Qorv::aSurface& surface, bool startScene)
    {
        // Sixteen pixels fill the 4 × 4 picture. A failed ASSERT in this helper leaves only the
        // helper; the calling test goes on.
        auto file = QorvTest::MemFile(QorvTest::MakePng(4, 4, std::vector<uint32_t>(16, 0xFFFF0000)));
        ASSERT_TRUE(square.Load(file, L"g", nullptr, nullptr));
        ASSERT_TRUE(surface.Begin(startScene, true, 0xFF0000FF));
        square.Draw(2, 2);
        surface.End();
    }

    // Reads the texture directly, without drawing. The tests use it only on surfaces created with
    // true as the third argument.
    uint32_t Stored(Qorv::aSurface& surface, uint32_t x, uint32_t y) { return surface.GetTexture()->Pixel(x, y); }

    Qorv::aImage square;
};

TEST_F(Surface, DrawnPictureShowsWhereTheSurfaceIsDrawn)
{
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(16, 8, false, false));
    Paint(surface, true);

    // End must have put back the clip of the whole screen in place of the 16 × 8 of the surface.
    const Qorv::aShortRect clip = graph->GetClippingRegion();
    EXPECT_EQ(clip.width, 1024);
    EXPECT_EQ(clip.height, 768);

    ASSERT_TRUE(graph->beginScene());
    surface.Draw(100, 50);
    const Qorv::aVector2 two(2, 2);
    surface.Draw(200, 50, nullptr, 0xFFFFFFFF, &two);
    graph->endScene();
    // Screen (103, 53) is surface pixel (3, 3), inside the square, and (115, 57) is the last pixel
    // (15, 7). Column 117 lies past the 16 columns and shows the black background. At double size
    // (206, 56) maps to (3, 3) and (230, 64) to (15, 7).
    EXPECT_TRUE(ColorNear(PixelAt(103, 53), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(100, 50), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(PixelAt(115, 57), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(PixelAt(117, 53), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(206, 56), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(230, 14 + 50), 0xFF0000FF));
}

TEST_F(Surface, InsideAFrameItReturnsToTheBackBufferAndItsClip)
{
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(16, 8, false, false));
    ASSERT_TRUE(graph->beginScene());
    // 512 differs from both the screen and the surface, so finding it again afterwards proves the
    // clip was restored and not merely reset to full size.
    graph->SetClippingRegion({0, 0, 512, 512});
    Paint(surface, false);
    EXPECT_EQ(graph->GetClippingRegion().width, 512);
    surface.Draw(10, 10);
    graph->endScene();
    EXPECT_TRUE(ColorNear(PixelAt(13, 13), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(11, 11), 0xFF0000FF));
}

TEST_F(Surface, BeginTwiceAndEndWithoutBeginOnlyLog)
{
    QorvTest::CaptureLog log;
    Qorv::aSurface surface;
    EXPECT_FALSE(surface.Begin(true, false, 0)); // not created
    ASSERT_TRUE(surface.Create(8, 8, false, false));
    surface.End();
    EXPECT_TRUE(log.HasError(L"Qorv::aSurface::End(). Error, this no render!"));
    ASSERT_TRUE(surface.Begin(true, true, 0));
    // The refused second Begin leaves the first one in force: the surface is still rendering and a
    // single End closes it.
    EXPECT_FALSE(surface.Begin(true, true, 0));
    EXPECT_TRUE(log.HasError(L"Qorv::aSurface::Begin(). Error, this already render!"));
    EXPECT_TRUE(surface.IsRendering());
    surface.End();
    EXPECT_FALSE(surface.IsRendering());
    // The scene the surface began is over: a frame begins normally.
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
}

TEST_F(Surface, KeptCopyComesBackAfterADeviceReset)
{
    Qorv::aSurface kept;
    ASSERT_TRUE(kept.Create(16, 8, true, true));
    Paint(kept, true);
    EXPECT_EQ(Stored(kept, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(Stored(kept, 10, 3), 0xFF0000FFu);

    graph->SetVSync(true); // resets the device
    ASSERT_TRUE(graph->beginScene());
    // Nothing is painted after the reset, so the colours can only come from the kept copy.
    kept.Draw(0, 0);
    graph->endScene();
    EXPECT_TRUE(ColorNear(PixelAt(3, 3), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(10, 3), 0xFF0000FF));
}

TEST_F(Surface, ClearWithColourZeroIsFullyTransparent)
{
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(4, 4, true, false));
    ASSERT_TRUE(surface.Begin(true, true, 0));
    surface.End();
    // A zero pixel needs an alpha channel that was cleared as well, which is why the format is
    // checked along with it.
    EXPECT_EQ(Stored(surface, 1, 1), 0u);
    EXPECT_EQ(surface.GetFormat(), Qorv::Platform::FORMAT_A8R8G8B8);
}

TEST_F(Surface, FailedBeginLeavesTheSurfaceNotRendering)
{
    QorvTest::CaptureLog log;
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(8, 8, false, false));
    surface.Release(false); // its target is gone until Reset
    EXPECT_FALSE(surface.Begin(true, true, 0));
    EXPECT_TRUE(log.HasError(L"Qorv::aSurface::Begin(). (D3DERR_INVALIDCALL)"));
    EXPECT_FALSE(surface.IsRendering());
    // A Begin that fails must undo its own changes: no rendering flag, and the clip of the back
    // buffer as before.
    EXPECT_EQ(graph->GetClippingRegion().width, 1024);
    ASSERT_TRUE(surface.Reset());
    ASSERT_TRUE(surface.Begin(true, true, 0));
    surface.End();
    // A frame can begin only if neither the failed Begin nor the later pair left a scene open.
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
}

// Does not call MakeServers, because this test builds the graph server itself with other
// arguments.
class Surface16 : public QorvTest::HeadlessEngine {};

TEST_F(Surface16, SixteenBitBackBufferGivesA4R4G4B4)
{
    UseDisplay({{1024, 768}});
    graph = std::make_unique<Qorv::aGraphServer>(1024, 768, true, false, L"test", 101, false, true);
    ASSERT_EQ(graph->GetDevice().Params().format, Qorv::Platform::FORMAT_R5G6B5);
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(8, 8, false, false));
    // R5G6B5 has no alpha bits, so the surface takes a 16-bit format that does have them.
    EXPECT_EQ(surface.GetFormat(), Qorv::Platform::FORMAT_A4R4G4B4);
}

} // namespace
