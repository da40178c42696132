/*
 * Draws small scenes on a headless device and reads single pixels back to check clears, blending,
 * stencil, sprites, primitives, textures, render targets and saved pictures. A typical test sets
 * the blend state, clears the target, draws, and compares the result with a colour worked out by
 * hand. Device state persists from one call to the next, so the order of the setters matters
 * within a test. Later tests repeat their scene with the device drawing into the window and into a
 * separate back buffer, which must look the same. That choice is a global hook, taken up by a
 * device reset and switched off again at the end.
 */
#include "support/platform/headless_device.h"

#include "support/temp_dir.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

using namespace Qorv::Platform;
using QorvTest::ColorNear;
namespace Hooks = Qorv::Platform::Test;

namespace {

// The base class supplies the device, the window, the test size and the helpers that make a solid
// texture, draw it and read a pixel.
class RenderDeviceTest : public QorvTest::HeadlessDevice {
protected:
    // Resets the device to the test size, drawing into the window or into the separate back buffer.
    void ResetOnto(bool separate)
    {
        // The hook is set before the reset, because the reset is what puts the choice into effect.
        Hooks::UseSeparateBackBuffer(separate);
        PresentParams params;
        params.width = kWidth;
        params.height = kHeight;
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(device->Reset(params), D3D_OK);
    }
};

TEST_F(RenderDeviceTest, ClearFillsTheTargetAndReadBackReturnsIt)
{
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->Clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF336699, 1.0f, 0), D3D_OK);
    device->EndScene();
    // Opposite corners are read, so a clear that covered only part of the target would be caught.
    EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0x336699));
    EXPECT_TRUE(ColorNear(PixelAt(kWidth - 1, kHeight - 1), 0x336699));
    ASSERT_EQ(device->Present(), D3D_OK);
    // The presented frame stays readable.
    EXPECT_TRUE(ColorNear(PixelAt(10, 10), 0x336699));
}

TEST_F(RenderDeviceTest, ViewportClipsClearsAndDraws)
{
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The viewport covers x 10 to 29 and y 5 to 14: the first column outside is 10 + 20 = 30 and
    // the first row 5 + 10 = 15.
    ASSERT_EQ(device->SetViewport(10, 5, 20, 10), D3D_OK);
    device->Clear(CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    auto white = Solid(0xFFFFFFFF, 64, 48);
    // The white texture starts at the target's corner and reaches well past the viewport, so only
    // clipping can keep the pixels around it black.
    DrawAt(*white, 0, 0, 0xFF00FF00);
    EXPECT_TRUE(ColorNear(PixelAt(10, 5), 0x00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(29, 14), 0x00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(9, 5), 0x000000));
    EXPECT_TRUE(ColorNear(PixelAt(30, 14), 0x000000));
    EXPECT_TRUE(ColorNear(PixelAt(10, 15), 0x000000));
    // This one would reach to x = 70 and is refused, not cut down to the target.
    EXPECT_EQ(device->SetViewport(60, 0, 10, 10), D3DERR_INVALIDCALL);
}

// target is the colour cleared to, drawn the texel as ARGB, and expected the resulting RGB without
// alpha.
struct BlendCase {
    BlendFactor src, dest;
    uint32_t target, drawn, expected;
};

// Target 0x808080 (or as given); drawn texel colour with alpha.
TEST_F(RenderDeviceTest, BlendFactorsGiveTheExpectedPixels)
{
    // The result is source times the first factor plus target times the second. In the additive
    // row, red is 0xFF at alpha 0x80, about 0x80, plus 0x40, giving 0xC0. In the multiply row,
    // green is 0x80 times 0x80 over 255, about 0x40.
    const BlendCase cases[] = {
        {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF000000, 0x80FF0000, 0x800000},  // normal
        {BlendFactor::SrcAlpha, BlendFactor::One, 0xFF404040, 0x80FF0000, 0xC04040},          // additive
        {BlendFactor::Zero, BlendFactor::SrcColor, 0xFF808080, 0xFFFF8000, 0x804000},         // multiply
        {BlendFactor::Zero, BlendFactor::One, 0xFF123456, 0xFFFFFFFF, 0x123456},              // keep
        {BlendFactor::Zero, BlendFactor::InvSrcAlpha, 0xFFFFFFFF, 0x40000000, 0xBFBFBF},      // erase by alpha
        {BlendFactor::Zero, BlendFactor::SrcAlpha, 0xFFFFFFFF, 0x40000000, 0x404040},         // keep by alpha
    };
    for (const BlendCase& c : cases) {
        device->SetBlend(BlendFactor::One, BlendFactor::Zero);
        device->Clear(CLEAR_TARGET, c.target, 1.0f, 0);
        auto tex = Solid(c.drawn);
        device->SetBlend(c.src, c.dest);
        DrawAt(*tex, 4, 4);
        EXPECT_TRUE(ColorNear(PixelAt(6, 6), c.expected)) << static_cast<int>(c.src) << "/" << static_cast<int>(c.dest);
    }
}

TEST_F(RenderDeviceTest, ColorOperationsCombineTextureAndVertexColour)
{
    struct Case {
        ColorOp op;
        uint32_t texel, diffuse, expected;
    };
    // Add and the subtractions clamp to the range of a channel. Subtract takes the vertex colour
    // from the texel: 0x80 - 0x40 = 0x40, and 0x40 - 0x80 becomes 0. ReverseSubtract swaps the
    // two: 0x80 - 0x40 = 0x40, 0xFF - 0x80 = 0x7F, and 0x40 - 0xFF becomes 0.
    const Case cases[] = {
        {ColorOp::Modulate, 0xFF80FF40, 0xFFFF8080, 0x808020},
        {ColorOp::Add, 0xFF80FF40, 0xFF404040, 0xC0FF80},
        {ColorOp::Subtract, 0xFF80FF40, 0xFF404080, 0x40BF00},
        {ColorOp::ReverseSubtract, 0xFF4080FF, 0xFF80FF40, 0x407F00},
        {ColorOp::SelectDiffuse, 0xFF4080FF, 0xFF123456, 0x123456},
    };
    // One and Zero write the combined colour unchanged, so the blend stage cannot hide a wrong
    // colour operation.
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    for (const Case& c : cases) {
        device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        auto tex = Solid(c.texel);
        device->SetColorOp(c.op);
        DrawAt(*tex, 0, 0, c.diffuse);
        EXPECT_TRUE(ColorNear(PixelAt(2, 2), c.expected)) << static_cast<int>(c.op);
    }
}

TEST_F(RenderDeviceTest, AlphaIsTextureAlphaTimesVertexAlpha)
{
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    auto tex = Solid(0x80FFFFFF);
    device->SetColorOp(ColorOp::SelectDiffuse); // texture alpha still applies
    DrawAt(*tex, 0, 0, 0x80FFFFFF);
    // The alphas multiply to 0x80 times 0x80 over 255, about 0x40, and white at that weight over
    // black gives 0x404040. No blend is set here, so the test relies on starting with one that
    // weights by source alpha.
    EXPECT_TRUE(ColorNear(PixelAt(1, 1), 0x404040));
}

TEST_F(RenderDeviceTest, StencilWrittenWhereAlphaPassesLimitsLaterDraws)
{
    device->Clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    // Mask: left half opaque, right half transparent.
    std::vector<uint32_t> mask(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) mask[y * 16 + x] = x < 8 ? 0xFFFFFFFF : 0x00FFFFFF;
    Texture maskTex;
    ASSERT_TRUE(maskTex.CreateFromPixels(16, 16, mask.data(), PixelOrder::BGRA));
    // Zero and One keep the target's colour, so this draw changes only the stencil.
    device->SetBlend(BlendFactor::Zero, BlendFactor::One);
    device->SetStencilEnabled(true);
    // With Always, whatever reaches the stencil test passes it, and the Replace operation for a
    // pass then writes the reference value 1.
    device->SetStencilFunc(CmpFunc::Always, 1, 0xFF);
    device->SetStencilWriteMask(0xFF);
    device->SetStencilOps(StencilOp::Keep, StencilOp::Keep, StencilOp::Replace);
    // Texels with alpha 0 fail the test against 1 and are dropped before the stencil is written,
    // so the right half keeps stencil 0.
    device->SetAlphaTest(true);
    device->SetAlphaRef(1);
    device->SetAlphaFunc(CmpFunc::GreaterEqual);
    DrawAt(maskTex, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(2, 2), 0x000000)); // colour untouched

    device->SetAlphaTest(false);
    // From here the stencil is only read: drawing is let through where it equals 1, and Keep
    // leaves the mask unchanged for later draws.
    device->SetStencilOps(StencilOp::Keep, StencilOp::Keep, StencilOp::Keep);
    device->SetStencilFunc(CmpFunc::Equal, 1, 0xFF);
    device->SetBlend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    // At 32 by 32 the red square is larger than the 16 by 16 mask, so it also tests the area the
    // mask did not touch.
    auto red = Solid(0xFFFF0000, 32, 32);
    DrawAt(*red, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(3, 3), 0xFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(12, 3), 0x000000)); // mask transparent there
    EXPECT_TRUE(ColorNear(PixelAt(20, 20), 0x000000)); // outside the mask

    // A stencil clear opens everything again.
    device->Clear(CLEAR_STENCIL, 0, 1.0f, 1);
    DrawAt(*red, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(20, 20), 0xFF0000));
}

TEST_F(RenderDeviceTest, PointFilteredSpriteAtWholePositionCopiesTexelsExactly)
{
    std::vector<uint32_t> pixels(4 * 4);
    // Each channel grows by its own step without carrying into the next, up to 15 * 0x0F = 0xE1 in
    // red, so all sixteen texels differ.
    for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000 | (i * 0x0F0B07);
    Texture tex;
    ASSERT_TRUE(tex.CreateFromPixels(4, 4, pixels.data(), PixelOrder::BGRA));
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    // Linear filtering must copy exactly too: at a whole position and scale 1 the samples fall on
    // texel centres, and no neighbour mixes in.
    for (bool linear : {false, true}) {
        device->SetLinearFilter(linear);
        device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        DrawAt(tex, 7, 9);
        const std::vector<uint32_t> got = device->ReadPixels(7, 9, 4, 4);
        // The size is asserted first because the loop below indexes the result.
        ASSERT_EQ(got.size(), 16u);
        for (uint32_t i = 0; i < 16; ++i) EXPECT_TRUE(ColorNear(got[i], pixels[i])) << "texel " << i << " linear " << linear;
    }
}

TEST_F(RenderDeviceTest, RgbaPixelsAreStoredAsArgb)
{
    const uint8_t rgba[4] = {0x11, 0x22, 0x33, 0x44};
    Texture tex;
    ASSERT_TRUE(tex.CreateFromPixels(1, 1, rgba, PixelOrder::RGBA));
    // The first byte in memory, red 0x11, ends up in bits 16 to 23, and the last one, alpha 0x44,
    // in the top byte.
    EXPECT_EQ(tex.Pixel(0, 0), 0x44112233u);
}

TEST_F(RenderDeviceTest, SpriteCornersFollowScaleCentreRotationAndTranslation)
{
    auto tex = Solid(0xFFFFFFFF, 10, 20);
    Hooks::RecordDraws(true);
    SpriteDraw s;
    s.texture = tex.get();
    // The rectangle is x, y, width and height: across the 10-texel width, u runs from 2/10 to (2 +
    // 4)/10, and down the 20 rows, v runs from 4/20 to (4 + 8)/20.
    ShortRect src{2, 4, 4, 8};
    s.source = &src;
    s.scaleX = 2;
    s.scaleY = 1;
    // The centre is measured after scaling: the source is 4 by 8 texels, scale 2 by 1 makes it 8
    // by 8, and (4, 4) is its middle.
    s.centreX = 4;
    s.centreY = 4;
    s.angle = static_cast<float>(M_PI / 2);
    s.x = 100;
    s.y = 50;
    device->DrawSprite(s);
    const auto draws = Hooks::RecordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    // The vertices come in strip order: top left, top right, bottom left, bottom right. For the
    // last, (8, 8) less the centre is (4, 4), turned it is (-4, 4), and adding the centre and
    // (100, 50) gives (100, 58).
    ASSERT_EQ(v.size(), 4u);
    // q = p∘s − c; rotated by 90° clockwise on screen: (x, y) -> (−y, x); + c + t.
    struct Expect {
        float x, y, u, v;
    };
    const Expect e[4] = {
        {108, 50, 0.2f, 0.2f},  // (0,0): q (−4,−4) -> (4,−4)
        {108, 58, 0.6f, 0.2f},  // (8,0): q (4,−4) -> (4,4)
        {100, 50, 0.2f, 0.6f},  // (0,8): q (−4,4) -> (−4,−4)
        {100, 58, 0.6f, 0.6f},  // (8,8): q (4,4) -> (−4,4)
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, e[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i].y, e[i].y, 1e-4) << i;
        EXPECT_NEAR(v[i].u, e[i].u, 1e-6) << i;
        EXPECT_NEAR(v[i].v, e[i].v, 1e-6) << i;
    }
}

TEST_F(RenderDeviceTest, NegativeScaleMirrorsTheSprite)
{
    std::vector<uint32_t> pixels = {0xFFFF0000, 0xFF0000FF};
    Texture tex;
    ASSERT_TRUE(tex.CreateFromPixels(2, 1, pixels.data(), PixelOrder::BGRA));
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->SetLinearFilter(false);
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    SpriteDraw s;
    s.texture = &tex;
    // The sprite grows to the left of x = 12: the first texel, red, covers 12 down to 11 and so
    // pixel 11, and the blue one lands on pixel 10.
    s.scaleX = -1;
    s.x = 12;
    s.y = 3;
    device->DrawSprite(s);
    EXPECT_TRUE(ColorNear(PixelAt(10, 3), 0x0000FF));
    EXPECT_TRUE(ColorNear(PixelAt(11, 3), 0xFF0000));
}

TEST_F(RenderDeviceTest, ConsecutiveSpritesSharingTextureAndStateGoOutAsOneDraw)
{
    auto a = Solid(0xFFFF0000);
    auto b = Solid(0xFF00FF00);
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Pending work is sent before the counter is read, so it cannot be counted as part of the
    // batch under test.
    device->Flush();
    uint64_t before = Hooks::GLDrawCount();
    for (int i = 0; i < 5; ++i) DrawAt(*a, static_cast<float>(i * 8), 0);
    device->Flush();
    EXPECT_EQ(Hooks::GLDrawCount() - before, 1u);

    before = Hooks::GLDrawCount();
    DrawAt(*a, 0, 0);
    DrawAt(*b, 8, 0); // texture change
    DrawAt(*b, 16, 0);
    device->SetColorOp(ColorOp::Add); // state change
    DrawAt(*b, 24, 0);
    device->SetColorOp(ColorOp::Add); // same state: no flush
    DrawAt(*b, 32, 0);
    device->Flush();
    // The three draws are the one with a, the two with b before the colour operation changes, and
    // the two after it.
    EXPECT_EQ(Hooks::GLDrawCount() - before, 3u);
    // Order kept across batches.
    EXPECT_TRUE(ColorNear(PixelAt(2, 2), 0xFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(18, 2), 0x00FF00));
}

TEST_F(RenderDeviceTest, UntexturedPrimitivesDrawInVertexColour)
{
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(nullptr);
    Vertex strip[4];
    // A strip needs its corners in zigzag order, while the fan further down goes round the
    // outline.
    const float xy[4][2] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
    for (int i = 0; i < 4; ++i) {
        strip[i].x = xy[i][0];
        strip[i].y = xy[i][1];
        strip[i].color = 0xFF00FF00;
    }
    ASSERT_EQ(device->DrawUP(PrimitiveType::TriangleStrip, 2, strip), D3D_OK);
    EXPECT_TRUE(ColorNear(PixelAt(10, 10), 0x00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(19, 19), 0x00FF00));
    // The shape covers pixels 10 to 19; its right and bottom edges at 20 are not filled, so
    // neighbouring shapes can share an edge without overlapping.
    EXPECT_TRUE(ColorNear(PixelAt(20, 20), 0x000000));

    Vertex fan[4];
    const float fxy[4][2] = {{40, 30}, {50, 30}, {50, 40}, {40, 40}};
    for (int i = 0; i < 4; ++i) {
        fan[i].x = fxy[i][0];
        fan[i].y = fxy[i][1];
        fan[i].color = 0xFFFF0000;
    }
    ASSERT_EQ(device->DrawUP(PrimitiveType::TriangleFan, 2, fan), D3D_OK);
    EXPECT_TRUE(ColorNear(PixelAt(45, 35), 0xFF0000));
}

TEST_F(RenderDeviceTest, LinesThroughWholeCoordinatesLightThosePixels)
{
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(nullptr);
    // An outline rectangle as the primitive drawer makes it: (10, 5) to (39, 34).
    const float xy[5][2] = {{10, 5}, {39, 5}, {39, 34}, {10, 34}, {10, 5}};
    // Four lines take five vertices, with the first corner repeated to close the outline.
    Vertex strip[5];
    for (int i = 0; i < 5; ++i) strip[i] = Vertex{xy[i][0], xy[i][1], 0, 1, 0xFFFFFFFF, 0, 0};
    ASSERT_EQ(device->DrawUP(PrimitiveType::LineStrip, 4, strip), D3D_OK);
    struct Case {
        int32_t x, y;
        uint32_t expected;
    };
    // Unlike a filled shape, a line lights the pixels at its end coordinate too, so column 39 and
    // row 34 are lit, and the pixels on either side must stay dark.
    const Case cases[] = {
        {20, 5, 0xFFFFFF},  {39, 20, 0xFFFFFF}, {20, 34, 0xFFFFFF}, {10, 20, 0xFFFFFF}, // the four edges
        {20, 4, 0x000000},  {20, 6, 0x000000},  {40, 20, 0x000000}, {38, 20, 0x000000}, // beside them
        {20, 35, 0x000000}, {9, 20, 0x000000},  {20, 20, 0x000000},                     // and inside
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(PixelAt(c.x, c.y), c.expected)) << c.x << "," << c.y;
}

TEST_F(RenderDeviceTest, IndexedTrianglesUseBaseVertexAndStartIndex)
{
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    VertexBuffer vb;
    IndexBuffer ib;
    ASSERT_TRUE(vb.Create(8 * sizeof(Vertex)));
    ASSERT_TRUE(ib.Create(12 * sizeof(uint16_t)));
    Vertex* v = vb.Lock(0, 0);
    const float xy[4][2] = {{30, 20}, {40, 20}, {30, 30}, {40, 30}};
    // Only the last four vertices are written, so the draw succeeds only if the base vertex 4 is
    // added to each index.
    for (int i = 0; i < 4; ++i) v[4 + i] = Vertex{xy[i][0], xy[i][1], 0, 1, 0xFF0000FF, 0, 0};
    vb.Unlock();
    uint16_t* idx = ib.Lock(0, 0);
    // The six leading nines are decoys: with the base they would point at vertex 13 of 8. Starting
    // at index 6, the draw reads 0, 1, 2 and 2, 1, 3, which the base turns into 4, 5, 6 and 6, 5,
    // 7.
    const uint16_t quad[12] = {9, 9, 9, 9, 9, 9, 0, 1, 2, 2, 1, 3};
    std::memcpy(idx, quad, sizeof(quad));
    ib.Unlock();
    ASSERT_EQ(device->DrawIndexed(vb, ib, 4, 6, 2), D3D_OK);
    EXPECT_TRUE(ColorNear(PixelAt(35, 25), 0x0000FF));
    // Three triangles from index 6 need 6 + 9 = 15 indices, and the buffer holds 12.
    EXPECT_EQ(device->DrawIndexed(vb, ib, 0, 6, 3), D3DERR_INVALIDCALL); // past the indices
}

TEST_F(RenderDeviceTest, RenderTextureTakesDrawsAndKeepsThemThroughReadBackAndUpload)
{
    RenderTexture target;
    ASSERT_TRUE(target.Create(16, 16));
    ASSERT_EQ(device->SetRenderTarget(&target), D3D_OK);
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->Clear(CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Red covers only the top left corner, so a picture stored or drawn upside down would show
    // blue where red is expected.
    auto red = Solid(0xFFFF0000, 4, 4);
    DrawAt(*red, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(1, 1), 0xFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(8, 8), 0x0000FF));
    // Pixel reads the copy in main memory, so the drawn picture has to be fetched before it can be
    // checked.
    ASSERT_TRUE(target.ReadBack());
    EXPECT_EQ(target.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(15, 15), 0xFF0000FFu);

    // Remade (as after a reset) and filled from the CPU copy, then drawn onto the back buffer.
    ASSERT_EQ(device->SetRenderTarget(nullptr), D3D_OK);
    // The copy made by ReadBack has to survive Release and Create, since Upload has no other
    // source for the picture.
    target.Release();
    ASSERT_TRUE(target.Create(16, 16));
    ASSERT_TRUE(target.Upload());
    device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawAt(target, 20, 20);
    // With the target drawn at (20, 20), this is its texel (1, 1), and (30, 30) is its texel (10,
    // 10).
    EXPECT_TRUE(ColorNear(PixelAt(21, 21), 0xFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(30, 30), 0x0000FF));
}

TEST_F(RenderDeviceTest, UnlockedChangesReachTheNextDraw)
{
    auto tex = Solid(0xFFFF0000, 2, 2);
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    // Drawing once before the lock puts the texture to use, so the second draw shows whether the
    // change replaces what was already drawn from.
    DrawAt(*tex, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0xFF0000));
    LockedRect lr = tex->Lock(nullptr, false);
    ASSERT_NE(lr.bits, nullptr);
    // Two texels of 4 bytes make a row of 8, with no padding between rows.
    EXPECT_EQ(lr.pitch, 8);
    static_cast<uint32_t*>(lr.bits)[0] = 0xFF00FF00;
    tex->Unlock();
    DrawAt(*tex, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0x00FF00));
}

TEST_F(RenderDeviceTest, TextureRemadeWithAnotherSizeDrawsTheNewPicture)
{
    auto tex = Solid(0xFFFF0000, 2, 2);
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    DrawAt(*tex, 0, 0);
    const std::vector<uint32_t> blue(8 * 8, 0xFF0000FF);
    ASSERT_TRUE(tex->CreateFromPixels(8, 8, blue.data(), PixelOrder::BGRA));
    DrawAt(*tex, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0x0000FF));
    // Pixel (7, 7) lies outside the old 2 by 2 picture, so the sprite's size must have followed
    // the new one as well.
    EXPECT_TRUE(ColorNear(PixelAt(7, 7), 0x0000FF));
}

TEST_F(RenderDeviceTest, TexturesMadeOnAnotherThreadDrawOnTheMainThread)
{
    std::unique_ptr<Texture> tex;
    std::thread loader([&] { tex = Solid(0xFF00FFFF); });
    // Joining before tex is touched again is what makes sharing it by reference free of a race.
    loader.join();
    ASSERT_TRUE(tex && tex->IsValid());
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    DrawAt(*tex, 0, 0);
    EXPECT_TRUE(ColorNear(PixelAt(3, 3), 0x00FFFF));
    // Dropped on another thread after its first use: the GL name is deleted at the next frame.
    std::thread dropper([&] { tex.reset(); });
    dropper.join();
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(RenderDeviceTest, SaveBmpWritesTheRectangleOfTheLastFrame)
{
    QorvTest::TempDir dir;
    device->SetBlend(BlendFactor::One, BlendFactor::Zero);
    device->BeginScene();
    device->Clear(CLEAR_TARGET, 0xFF102030, 1.0f, 0);
    auto tex = Solid(0xFFC08040, 2, 2);
    // The 2 by 2 square covers columns 31 and 32 and rows 23 and 24, which includes the middle
    // pixel checked below.
    DrawAt(*tex, 31, 23);
    device->EndScene();
    device->Present();
    const std::string path = (dir.Path() / "shot.bmp").string();
    ASSERT_EQ(device->SaveBmp(path, {0, 0, static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight)}), D3D_OK);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A BMP starts with a 14-byte file header and a 40-byte info header; the assertion keeps the
    // reads below within the data.
    ASSERT_GE(bytes.size(), 54u);
    // Fields are little-endian. The last byte is cast before its shift, because a value of 128 or
    // more moved up 24 bits does not fit a signed int.
    auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u32(18), kWidth);
    EXPECT_EQ(u32(22), kHeight);
    EXPECT_EQ(bytes[28], 24);
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 + 3) &
    // ~3 = 16.
    const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    auto pixel = [&](uint32_t x, uint32_t y) {
        // A positive height in the header means the bottom row is stored first, so y is counted
        // from the end. The field at offset 10 says where the pixels begin.
        const size_t at = u32(10) + static_cast<size_t>(kHeight - 1 - y) * rowBytes + x * 3;
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16;
    };
    EXPECT_TRUE(ColorNear(pixel(kWidth / 2, kHeight / 2), 0xC08040));
    EXPECT_TRUE(ColorNear(pixel(0, 0), 0x102030));
    // The missing directory is not created; the save fails and says so.
    EXPECT_EQ(device->SaveBmp((dir.Path() / "missing" / "x.bmp").string(), {0, 0, 4, 4}), E_FAIL_RESULT);
}

TEST_F(RenderDeviceTest, TestsCanForceDeviceResults)
{
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // The forced answer replaces the device's own until D3D_OK is put back, which must happen
    // before anything else relies on it.
    Hooks::ForceCooperativeLevel(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    Hooks::ForceCooperativeLevel(D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

    // A second device takes the forced failure, so the fixture's working one is left alone.
    RenderDevice other;
    Hooks::FailNextDeviceCreate(D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(other.Create(*window, {}), D3DERR_DRIVERINTERNALERROR);
    EXPECT_STREQ(ErrorName(D3DERR_DRIVERINTERNALERROR), L"D3DERR_DRIVERINTERNALERROR");
}

// A window that cannot take the frames (another surface size, no stencil, an unreadable front buffer)
// gets the separate back buffer: the same frames, read back the same way.
TEST_F(RenderDeviceTest, SeparateBackBufferDrawsClipsStencilsAndKeepsThePresentedFrame)
{
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate back buffer" : "window");
        ASSERT_NO_FATAL_FAILURE(ResetOnto(separate));
        device->BeginScene();
        device->Clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        auto white = Solid(0xFFFFFFFF, 8, 8);
        // Stencil 1 on the rows 0 to 3 only, through a clear of that band.
        ASSERT_EQ(device->SetViewport(0, 0, kWidth, 4), D3D_OK);
        // Clears obey the viewport, so this sets the stencil in the top four rows and leaves the 0
        // from the full clear below them.
        device->Clear(CLEAR_STENCIL, 0, 1.0f, 1);
        ASSERT_EQ(device->SetViewport(0, 0, kWidth, kHeight), D3D_OK);
        device->SetStencilEnabled(true);
        device->SetStencilFunc(CmpFunc::Equal, 1, 0xFF);
        // The sprite covers rows 0 to 7, but only rows 0 to 3 pass the stencil test, so (9, 3) is
        // its last lit corner.
        DrawAt(*white, 2, 0, 0xFF0000FF);
        device->SetStencilEnabled(false);
        DrawAt(*white, 20, 30, 0xFF00FF00);
        device->EndScene();
        ASSERT_EQ(device->Present(), D3D_OK);
        EXPECT_TRUE(ColorNear(PixelAt(2, 0), 0x0000FF));
        EXPECT_TRUE(ColorNear(PixelAt(9, 3), 0x0000FF));
        EXPECT_TRUE(ColorNear(PixelAt(2, 4), 0x000000)); // stencil 0 there
        EXPECT_TRUE(ColorNear(PixelAt(20, 30), 0x00FF00));
        EXPECT_TRUE(ColorNear(PixelAt(27, 37), 0x00FF00));
        EXPECT_TRUE(ColorNear(PixelAt(28, 38), 0x000000));
        // A frame that does not clear draws over the one presented.
        device->BeginScene();
        // There is no clear on purpose: the green square of the earlier frame must still be there
        // after the second Present.
        DrawAt(*white, 40, 10, 0xFFFF0000);
        device->EndScene();
        ASSERT_EQ(device->Present(), D3D_OK);
        EXPECT_TRUE(ColorNear(PixelAt(40, 10), 0xFF0000));
        EXPECT_TRUE(ColorNear(PixelAt(20, 30), 0x00FF00));
        // Reads one column downwards from row 36: the green square ends at row 37, so the third
        // pixel is black, which also shows that rows come back top first.
        std::vector<uint32_t> rows = device->ReadPixels(20, 36, 1, 3);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_TRUE(ColorNear(rows[0], 0x00FF00));
        EXPECT_TRUE(ColorNear(rows[1], 0x00FF00));
        EXPECT_TRUE(ColorNear(rows[2], 0x000000));
    }
    // The hook is global and would outlast this test.
    Hooks::UseSeparateBackBuffer(false);
}

// A clipped frame (the play driver's frames no check reads) fills only its 16-pixel top left corner,
// within the viewport; render textures fill whole; once the clip is off the frame fills whole again.
TEST_F(RenderDeviceTest, ClippedFrameFillsOnlyItsCornerAndRenderTexturesStayWhole)
{
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate back buffer" : "window");
        ASSERT_NO_FATAL_FAILURE(ResetOnto(separate));
        auto white = Solid(0xFFFFFFFF, kWidth, kHeight);
        device->BeginScene();
        device->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The clip goes on after the full black clear, so anything a later clear or draw misses
        // shows as black.
        Hooks::ClipScreenRaster(true);
        device->Clear(CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        EXPECT_TRUE(ColorNear(PixelAt(15, 15), 0x0000FF));
        EXPECT_TRUE(ColorNear(PixelAt(16, 0), 0x000000));
        EXPECT_TRUE(ColorNear(PixelAt(0, 16), 0x000000));
        // This viewport spans x 8 to 27 and y 4 to 23; cut with the 16-pixel corner, x 8 to 15 and
        // y 4 to 15 remain.
        ASSERT_EQ(device->SetViewport(8, 4, 20, 20), D3D_OK);
        DrawAt(*white, 0, 0, 0xFF00FF00);
        EXPECT_TRUE(ColorNear(PixelAt(8, 4), 0x00FF00));
        EXPECT_TRUE(ColorNear(PixelAt(15, 15), 0x00FF00));
        EXPECT_TRUE(ColorNear(PixelAt(7, 4), 0x0000FF));
        // Inside the viewport but outside the corner, so only the clip can have kept it black.
        EXPECT_TRUE(ColorNear(PixelAt(16, 15), 0x000000));
        RenderTexture target;
        ASSERT_TRUE(target.Create(32, 32));
        ASSERT_EQ(device->SetRenderTarget(&target), D3D_OK);
        // The narrow viewport set above must not carry over to the new target, or its far corner
        // would not be red.
        device->Clear(CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
        ASSERT_TRUE(target.ReadBack());
        EXPECT_EQ(target.Pixel(31, 31), 0xFFFF0000u);
        // Going back to the screen must also restore the full viewport: nothing else here widens
        // it before the draw that has to reach the last pixel.
        ASSERT_EQ(device->SetRenderTarget(nullptr), D3D_OK);
        Hooks::ClipScreenRaster(false);
        DrawAt(*white, 0, 0, 0xFFFFFF00);
        device->EndScene();
        ASSERT_EQ(device->Present(), D3D_OK);
        EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0xFFFF00));
        EXPECT_TRUE(ColorNear(PixelAt(kWidth - 1, kHeight - 1), 0xFFFF00));
    }
    Hooks::UseSeparateBackBuffer(false);
}

// The window turns the picture over: edges and pixel centres on one another, texel sampling and
// scissors give exactly the pixels the separate back buffer gets.
TEST_F(RenderDeviceTest, WindowAndSeparateBackBufferGiveTheSamePixels)
{
    std::vector<uint32_t> texels(8 * 8);
    // An odd multiplier keeps all 64 colours different, so a sample taken from a neighbouring
    // texel changes the result.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000 | (i * 0x1F3A57u & 0xFFFFFF);
    Texture tex;
    ASSERT_TRUE(tex.CreateFromPixels(8, 8, texels.data(), PixelOrder::BGRA));
    const auto quad = [&](float l, float t, float r, float b, uint32_t color) {
        const Vertex v[4] = {{l, t, 0, 1, color, 0, 0}, {r, t, 0, 1, color, 0, 0}, {l, b, 0, 1, color, 0, 0},
                             {r, b, 0, 1, color, 0, 0}};
        ASSERT_EQ(device->DrawUP(PrimitiveType::TriangleStrip, 2, v), D3D_OK);
    };
    std::vector<uint32_t> frames[2];
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate back buffer" : "window");
        ASSERT_NO_FATAL_FAILURE(ResetOnto(separate));
        // Makes sure the reset really switched modes; otherwise the comparison could set one path
        // against itself and pass.
        ASSERT_EQ(Hooks::DrawsIntoWindow(), !separate);
        device->BeginScene();
        device->Clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        device->SetBlend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        for (bool linear : {false, true}) {
            device->SetLinearFilter(linear);
            // The linear set is drawn 32 pixels to the right, so both filters fit into one frame
            // without overlapping.
            const float dx = linear ? 32 : 0;
            DrawAt(tex, dx + 1, 1);             // whole position
            DrawAt(tex, dx + 10.5f, 1.5f);      // half a pixel off
            DrawAt(tex, dx + 1.5f, 11, 0xFFFFFFFF, 1.5f);
            DrawAt(tex, dx + 14.25f, 12.75f, 0x80FFFFFF, 0.75f);
        }
        device->SetTexture(nullptr);
        // Edges lie on both whole and half coordinates, so some fall exactly on pixel centres,
        // where turning the picture over could hand a tie to the other row.
        quad(2.5f, 25.5f, 9.5f, 30.5f, 0xFFFF0000);
        quad(12, 25, 18, 31, 0xFF00FF00);
        quad(20.5f, 25, 27, 30.5f, 0x800000FF);
        const Vertex tri[3] = {{30.5f, 24.5f, 0, 1, 0xFFFFFF00, 0, 0}, {40.5f, 34.5f, 0, 1, 0xFFFFFF00, 0, 0},
                               {30.5f, 34.5f, 0, 1, 0xFFFFFF00, 0, 0}};
        ASSERT_EQ(device->DrawUP(PrimitiveType::TriangleList, 1, tri), D3D_OK);
        const Vertex lines[4] = {{44, 26, 0, 1, 0xFFFFFFFF, 0, 0}, {60, 26, 0, 1, 0xFFFFFFFF, 0, 0},
                                 {44.5f, 28.5f, 0, 1, 0xFF00FFFF, 0, 0}, {44.5f, 34.5f, 0, 1, 0xFF00FFFF, 0, 0}};
        ASSERT_EQ(device->DrawUP(PrimitiveType::LineList, 2, lines), D3D_OK);
        // Scissored by the viewport, drawn across its edges.
        ASSERT_EQ(device->SetViewport(5, 37, 30, 7), D3D_OK);
        // Scaled to 16 pixels from (2.5, 35.5), the sprite crosses the left, top and bottom edges
        // of the viewport, whose rows are 37 to 43.
        DrawAt(tex, 2.5f, 35.5f, 0xFFFFFFFF, 2.0f);
        quad(25.5f, 33.5f, 40.5f, 46.5f, 0xFF808080);
        device->SetLinearFilter(false);
        ASSERT_EQ(device->SetViewport(0, 0, kWidth, kHeight), D3D_OK);
        device->EndScene();
        // The flag serves as the index: 0 is the window's frame and 1 the separate buffer's.
        frames[separate] = device->ReadPixels(0, 0, kWidth, kHeight);
        ASSERT_EQ(frames[separate].size(), static_cast<size_t>(kWidth) * kHeight);
    }
    Hooks::UseSeparateBackBuffer(false);
    int differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        // The comparison is exact, with no tolerance, since both modes must agree to the last bit.
        if (frames[0][i] == frames[1][i]) continue;
        // Only the first five differences are printed, but the total is still counted.
        if (++differing <= 5)
            ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << "): window " << std::hex << frames[0][i]
                          << ", separate " << frames[1][i];
    }
    EXPECT_EQ(differing, 0);
    // The frame drew something in each part.
    EXPECT_NE(frames[1][2 * kWidth + 2], 0xFF000000u);
    EXPECT_NE(frames[1][28 * kWidth + 5], 0xFF000000u);
    EXPECT_NE(frames[1][40 * kWidth + 10], 0xFF000000u);
    EXPECT_EQ(frames[1][36 * kWidth + 10], 0xFF000000u); // above the scissor
}

TEST_F(RenderDeviceTest, ResetResizesTheBackBuffer)
{
    PresentParams params;
    params.width = 32;
    params.height = 16;
    ASSERT_EQ(device->Reset(params), D3D_OK);
    device->Clear(CLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    EXPECT_TRUE(ColorNear(PixelAt(31, 15), 0x00FF00));
    // Column 32 is the first one outside the new width, and a read there returns nothing, not
    // clamped pixels.
    EXPECT_TRUE(device->ReadPixels(32, 0, 1, 1).empty());
}

} // namespace
