/*
 * Checks that a font resolves to an installed file, measures text and draws into the back buffer
 * of a headless device, whose pixels are read back to judge the result.
 */
#include "support/platform/headless_device.h"

#include "platform/display/system_font.h"

using namespace Qorv::Platform;

namespace {

using SystemFontTest = QorvTest::HeadlessDevice;

// Brightest red channel inside the rectangle of the back buffer.
uint32_t Brightest(RenderDevice& device, int32_t x, int32_t y, uint32_t w, uint32_t h)
{
    uint32_t best = 0;
    // Pixels hold red in bits 16 to 23; an empty area gives 0.
    for (uint32_t p : device.ReadPixels(x, y, w, h)) best = std::max(best, (p >> 16) & 0xFF);
    return best;
}

TEST_F(SystemFontTest, ArialResolvesToAnInstalledFaceAndMeasures)
{
    SystemFont font;
    ASSERT_TRUE(font.Create(L"Arial", -15, 700, false));
    EXPECT_FALSE(font.FilePath().empty());
    const Point one = font.Measure(L"8");
    const Point four = font.Measure(L"88.8");
    EXPECT_GT(one.x, 4);
    EXPECT_GT(four.x, 3 * one.x);
    EXPECT_GE(one.y, 15);
}

TEST_F(SystemFontTest, TextIsDrawnInsideItsRectangleOnlyAndStateIsKept)
{
    SystemFont font;
    ASSERT_TRUE(font.Create(L"Arial", -15, 700, false));
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // This blend keeps the target and drops the source, so bright pixels below mean DrawText sets
    // its own blend; the same values must be back afterwards.
    device->SetBlend(BlendFactor::Zero, BlendFactor::One);
    device->SetColorOp(ColorOp::Subtract);
    const RenderState before = device->GetRenderState();
    // The rectangle cuts the text at x = 30.
    font.DrawText(*device, L"WWWWWW", {4, 4, 30, 24}, 0xFFFFFFFF);
    const RenderState after = device->GetRenderState();
    EXPECT_EQ(after.src, before.src);
    EXPECT_EQ(after.dest, before.dest);
    EXPECT_EQ(after.colorOp, before.colorOp);
    EXPECT_EQ(after.linearFilter, before.linearFilter);
    EXPECT_GT(Brightest(*device, 4, 4, 26, 20), 200u);
    // From x = 30 to 63: the cut letters leave no pixel past the right edge.
    EXPECT_EQ(Brightest(*device, 30, 0, 34, 48), 0u);
    EXPECT_EQ(Brightest(*device, 0, 24, 64, 24), 0u);
}

} // namespace
