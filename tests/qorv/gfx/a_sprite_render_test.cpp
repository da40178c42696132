// Sprites drawn headless and read back. The reference pictures beside this file were made by this test
// (run once with QORV_WRITE_REFERENCE=1) after every pixel had been checked against the model that each
// test states; they guard against changes of the drawing from then on.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_text_sprite.h"
#include "qorv/gfx/a_tiled_sprite.h"
#include "qorv/gfx/a_font.h"
#include "support/engine/headless_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"

#include "image_fixtures.h"
#include "support/mem_file.h"
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using QorvTest::ColorNear;
using Qorv::aVector2;

constexpr uint32_t kBlack = 0xFF000000;

std::filesystem::path ReferencePath(const char* name)
{
    return std::filesystem::path(QORV_TEST_DIR) / name;
}

class SpriteRender : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
    }

    std::vector<uint32_t> Render(const std::function<void()>& draw, int32_t x, int32_t y, uint32_t w, uint32_t h)
    {
        graph->mClearColor = kBlack;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false); // every scene starts filtered
        draw();
        graph->endScene();
        return graph->GetDevice().ReadPixels(x, y, w, h);
    }

    // Every pixel against the model, then against the committed reference picture.
    static void Compare(const std::vector<uint32_t>& pixels, uint32_t w, uint32_t h,
                        const std::function<uint32_t(int, int)>& model, const char* reference)
    {
        QorvTest::ComparePicture(pixels, w, h, model, ReferencePath(reference));
    }

    // An A8R8G8B8 image filled by colour(x, y).
    static std::shared_ptr<Qorv::aImage> MakeImage(uint32_t w, uint32_t h, const std::function<uint32_t(int, int)>& colour)
    {
        auto image = std::make_shared<Qorv::aImage>(w, h);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(image->lock(info));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                info.SetColorAt(x, y, colour(static_cast<int>(x), static_cast<int>(y)));
        image->unlock();
        return image;
    }
};

// 8 x 4 texels, each a colour of its own.
uint32_t Texel(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>(x * 30 + 15) << 16 | static_cast<uint32_t>(y * 60 + 20) << 8 |
           static_cast<uint32_t>((x + y) % 2 ? 200 : 60);
}

TEST_F(SpriteRender, ScrolledZoomedTiledSpriteRepeatsItsTileInsideItsArea)
{
    auto image = MakeImage(8, 4, Texel);
    Qorv::aTiledSprite sprite;
    sprite.SetImage(image.get());
    sprite.SetTextureZoom(aVector2(2, 2));
    sprite.SetSize(40, 20);
    sprite.SetScrollPosition(5, -3); // 2.5 and 2.5 texels into the tile (-3 counts back from 8)
    ASSERT_EQ(sprite.GetScroll(), aVector2(5, 5));
    const Qorv::aShortRect clipBefore = graph->GetClippingRegion();

    const aVector2 p(50, 60);
    const auto pixels = Render([&] { sprite.Draw(p); }, 40, 50, 60, 40);
    EXPECT_EQ(graph->GetClippingRegion(), clipBefore);
    // Screen pixel (50 + i, 60 + j) inside the 40 x 20 area shows texel ((i + 5) / 2 mod 8, (j + 5) / 2 mod 4).
    Compare(pixels, 60, 40, [](int x, int y) {
        const int i = x - 10, j = y - 10;
        if (i < 0 || i >= 40 || j < 0 || j >= 20)
            return kBlack;
        return Texel((i + 5) / 2 % 8, (j + 5) / 2 % 4);
    }, "a_sprite_render_tiled.png");
}

TEST_F(SpriteRender, OverlappedTilesShareTheirLastTexel)
{
    auto image = MakeImage(8, 4, Texel);
    Qorv::aTiledSprite sprite;
    sprite.SetImage(image.get());
    sprite.SetSize(20, 4);
    sprite.mPixelOverlapped = true;
    const auto pixels = Render([&] { sprite.Draw(aVector2(10, 10)); }, 10, 10, 20, 1);
    // Each tile after the first starts on the last texel column of the one before (and covers it), so the
    // pattern repeats every 7 pixels.
    ASSERT_EQ(pixels.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(ColorNear(pixels[static_cast<std::size_t>(i)], Texel(i % 7, 0))) << i;
}

// A tiled sprite drawn at any position: its clipping area is held to 16 bits (not a number: 0), so a
// position far off the screen draws nothing there and the clipping region comes back unchanged.
TEST_F(SpriteRender, TiledSpriteAtAnyPositionClipsToAHeldArea)
{
    auto image = MakeImage(8, 4, Texel);
    Qorv::aTiledSprite sprite;
    sprite.SetImage(image.get());
    sprite.SetSize(40, 20);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const aVector2 positions[] = {{1e10f, 10.0f}, {-1e10f, 10.0f}, {10.0f, 3e38f}, {kNaN, 10.0f}, {10.0f, kNaN}};
    const aVector2 scales[] = {{1.0f, 1.0f}, {1e10f, 1e10f}};
    for (const aVector2& scale : scales)
        for (const aVector2& p : positions) {
            const Qorv::aShortRect clipBefore = graph->GetClippingRegion();
            const auto pixels = Render([&] { sprite.Draw(p, 0xFFFFFFFF, &scale); }, 0, 0, 64, 64);
            EXPECT_EQ(graph->GetClippingRegion(), clipBefore) << p.x << " " << p.y;
            if (std::isfinite(p.x) && std::isfinite(p.y) && scale.x == 1.0f) {
                for (uint32_t pixel : pixels)
                    ASSERT_TRUE(ColorNear(pixel, kBlack)) << p.x << " " << p.y;
            }
        }
}

// Glyphs: "A" red, "B" green, "C" blue, 20 x 10 each; the blank 10 wide and transparent.
class TextRender : public SpriteRender {
protected:
    void SetUp() override
    {
        SpriteRender::SetUp();
        auto glyphs = MakeImage(70, 10, [](int x, int) {
            return x < 20 ? 0xFFFF0000u : x < 40 ? 0xFF00FF00u : x < 60 ? 0xFF0000FFu : 0u;
        });
        manager = std::make_unique<Qorv::aResManager>();
        ASSERT_TRUE(manager->AddResource(L"glyphs", L"test", glyphs));
        temp.Write("test.font", "[General]\nTexture=glyphs.png\n[Charlist]\n"
                                "41=0 0 20 10 0 0\n42=20 0 20 10 0 0\n43=40 0 20 10 0 0\n20=60 0 10 10 0 0\n");
        if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
            core = std::make_unique<Qorv::aFileSystem::aFSCore>();
            core->Init();
        }
        const std::wstring fontPath = Qorv::Platform::FromNativePath((temp.Path() / "test.font").string());
        ASSERT_TRUE(font.LoadFromFile(fontPath, L"test", nullptr, nullptr));
    }

    void TearDown() override
    {
        manager.reset();
        core.reset();
        SpriteRender::TearDown();
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> manager;
    Qorv::aFont font;
};

TEST_F(TextRender, WrappedJustifiedTextSpriteDrawsItsGlyphsWhereTheLayoutSays)
{
    Qorv::aTextStyle style;
    style.font = &font;
    style.wordWrap = true;
    style.hAlign = 3;
    Qorv::aTextSprite sprite(L"AB C BC A", 100, 0, false);
    sprite.SetStyle(&style);
    ASSERT_EQ(sprite.GetLines().size(), 2u);
    EXPECT_EQ(sprite.GetLines()[0].justify, 30.0f);

    const auto pixels = Render([&] { sprite.Draw(aVector2(100, 100)); }, 95, 95, 110, 30);
    // Line 1 "AB C" justified to 100: A 0..20, B 20..40, C 80..100. Line 2 "BC A": B 0..20, C 20..40, A 50..70.
    Compare(pixels, 110, 30, [](int x, int y) {
        const int i = x - 5, j = y - 5;
        if (i < 0 || j < 0 || j >= 20)
            return kBlack;
        if (j < 10)
            return i < 20 ? 0xFFFF0000u : i < 40 ? 0xFF00FF00u : (i >= 80 && i < 100) ? 0xFF0000FFu : kBlack;
        return i < 20 ? 0xFF00FF00u : i < 40 ? 0xFF0000FFu : (i >= 50 && i < 70) ? 0xFFFF0000u : kBlack;
    }, "a_sprite_render_text.png");
}

TEST_F(TextRender, ClippedBoxDropsGlyphsPastItsRightEdgeAndLinesPastItsBottom)
{
    Qorv::aTextSprite clipped(L"ABC\nA", 50, 15, true);
    clipped.mFont = &font;
    clipped.SetStyle(nullptr);
    ASSERT_EQ(clipped.GetLines().size(), 2u);
    auto pixels = Render([&] { clipped.Draw(aVector2(100, 100)); }, 100, 100, 70, 20);
    EXPECT_TRUE(ColorNear(pixels[5 * 70 + 10], 0xFFFF0000));  // A
    EXPECT_TRUE(ColorNear(pixels[5 * 70 + 30], 0xFF00FF00));  // B ends at 40, inside 50
    EXPECT_TRUE(ColorNear(pixels[5 * 70 + 45], kBlack));      // C would cross the right edge
    EXPECT_TRUE(ColorNear(pixels[15 * 70 + 10], kBlack));     // line 2 would end below the bottom

    // Centred both ways in a 100 x 30 box, drawn at scale 2.
    Qorv::aTextSprite centred(L"A", 100, 30, false);
    centred.mFont = &font;
    centred.mHAlign = 1;
    centred.mVAlign = 1;
    centred.SetStyle(nullptr);
    const aVector2 two(2, 2);
    pixels = Render([&] { centred.Draw(aVector2(0, 0), &two); }, 0, 0, 200, 60);
    // Unscaled the glyph stands at (40, 10)..(60, 20); the draw's scale doubles positions and size.
    EXPECT_TRUE(ColorNear(pixels[21 * 200 + 81], 0xFFFF0000));
    EXPECT_TRUE(ColorNear(pixels[38 * 200 + 118], 0xFFFF0000));
    EXPECT_TRUE(ColorNear(pixels[19 * 200 + 81], kBlack));
    EXPECT_TRUE(ColorNear(pixels[21 * 200 + 121], kBlack));
}

// Pixel snapping of a text's pen: "A" on the first line at (10.4, 20.6) lands on (10, 21); the second
// line's "B" follows the line spacing. A spacing that is not a number puts that pen at 0, one too large
// for 32 bits holds it at the range's end (off the screen): never an undefined conversion.
TEST_F(TextRender, SnappedPensStayDefinedForAnyLineSpacing)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float spacing;
        int secondLineY; // -1: not on the screen
    };
    const Case cases[] = {{2.5f, 33}, {0.0f, 31}, {1e-39f, 31}, {-1e-39f, 31}, {kNaN, 0},
                          {1e10f, -1}, {kInf, -1}, {-1e10f, -1}, {-kInf, -1}};
    for (const Case& c : cases) {
        Qorv::aTextSprite sprite(L"A\nB", 0, 0, false);
        sprite.mFont = &font;
        sprite.mPixelSnap = true;
        sprite.mLineSpacing = c.spacing;
        sprite.SetStyle(nullptr);
        ASSERT_EQ(sprite.GetLines().size(), 2u);
        const auto pixels = Render([&] { sprite.Draw(aVector2(10.4f, 20.6f)); }, 0, 0, 60, 60);
        const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 60 + x)]; };
        EXPECT_TRUE(ColorNear(at(10, 21), 0xFFFF0000)) << c.spacing;
        EXPECT_TRUE(ColorNear(at(9, 21), kBlack)) << c.spacing;
        EXPECT_TRUE(ColorNear(at(10, 20), kBlack)) << c.spacing;
        int greens = 0;
        for (int y = 0; y < 60; ++y)
            greens += ColorNear(at(20, y), 0xFF00FF00) ? 1 : 0;
        if (c.secondLineY < 0) {
            EXPECT_EQ(greens, 0) << c.spacing;
        } else {
            EXPECT_EQ(greens, 10) << c.spacing;
            EXPECT_TRUE(ColorNear(at(20, c.secondLineY), 0xFF00FF00)) << c.spacing;
            EXPECT_TRUE(ColorNear(at(20, c.secondLineY + 9), 0xFF00FF00)) << c.spacing;
        }
    }
}

// A 4 x 2 frame displaced by (1, 1) in a 6 x 4 box. A mirrored read counts from the frame's far edge
// (w minus the column; the row rectangle y + h - y), so a point on the near edge reads one column or row
// past the frame: here past the image, which answers 0.
TEST_F(SpriteRender, MirroredHitTestCountsFromTheFarEdge)
{
    auto pixel = [](int c, int r) { return 0xFF000000u | static_cast<uint32_t>((c + 1) << 16 | (r + 1) << 8); };
    auto image = MakeImage(4, 2, pixel);
    Qorv::aAdvAnim anim;
    const std::string text = "[_General_]\nWidth=6\nHeight=4\n";
    auto file = QorvTest::MemFileOf(text);
    anim.Load(file, L"test", nullptr, nullptr);
    Qorv::advAnim::aAdvAnimBlock block;
    block.SetMainAnim(&anim);
    block.AddFrame(image.get(), Qorv::aShortRect{0, 0, 4, 2}, 1, 1);
    block.Start(Qorv::advAnim::PlayEntry{}, 1.0f, false);
    struct Case {
        int x, y, flags;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 1, 0, pixel(0, 0)}, {4, 2, 0, pixel(3, 1)}, {5, 1, 0, 0u}, {0, 1, 0, 0u},   // unmirrored
        {1, 1, 2, 0u},          {2, 1, 2, pixel(3, 0)}, {4, 2, 2, pixel(1, 1)},          // left to right
        {1, 1, 1, 0u},          {1, 2, 1, pixel(0, 1)}, {3, 2, 1, pixel(2, 1)},          // top to bottom
        {2, 2, 3, pixel(3, 1)}, {4, 1, 3, 0u},          {5, 2, 3, 0u},                   // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(block.HitTest(c.x, c.y, c.flags), c.expected) << c.x << "," << c.y << " flags " << c.flags;
}

// A 200 x 130 texture and 64 x 64 frames with a one-pixel gap: a frame stays on its row while its left
// edge is inside the image, so rows hold four frames; a third row would start at 130.
TEST_F(SpriteRender, AutoFramesFillRowsWhileTheLeftEdgeIsInsideTheTexture)
{
    const std::string text = "[_General_]\nWidth=64\nHeight=64\nPixelIndent=1\n";
    Qorv::aAdvAnim anim;
    auto file = QorvTest::MemFileOf(text);
    anim.Load(file, L"test", nullptr, nullptr);
    Qorv::aImage texture(200, 130);

    Qorv::advAnim::aAdvAnimBlock eight;
    eight.SetMainAnim(&anim);
    EXPECT_FALSE(eight.AddAutoFrames(&texture, 8, true));
    ASSERT_EQ(eight.GetFrames().size(), 8u);
    const int16_t xs[4] = {0, 65, 130, 195};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(eight.GetFrames()[i].rect.x, xs[i % 4]) << i;
        EXPECT_EQ(eight.GetFrames()[i].rect.y, i < 4 ? 0 : 65) << i;
    }
    Qorv::advAnim::aAdvAnimBlock seven;
    seven.SetMainAnim(&anim);
    EXPECT_TRUE(seven.AddAutoFrames(&texture, 7, true));

    Qorv::aImage small(63, 130);
    Qorv::advAnim::aAdvAnimBlock none;
    none.SetMainAnim(&anim);
    EXPECT_FALSE(none.AddAutoFrames(&small, 1, true));
    EXPECT_TRUE(none.GetFrames().empty());
}

// Width 0: frames of no size, all at the start of the first row (one pixel apart with the gap); only a
// count that would exhaust memory is cut, at the block's bound, with one log line.
TEST_F(SpriteRender, AutoFramesOfNoWidthStayOnTheFirstRow)
{
    const std::string text = "[_General_]\nWidth=0\nHeight=64\n";
    Qorv::aAdvAnim anim;
    auto file = QorvTest::MemFileOf(text);
    anim.Load(file, L"test", nullptr, nullptr);
    Qorv::aImage texture(200, 130);
    for (const bool indent : {false, true}) {
        Qorv::advAnim::aAdvAnimBlock block;
        block.SetMainAnim(&anim);
        EXPECT_TRUE(block.AddAutoFrames(&texture, 5, indent));
        ASSERT_EQ(block.GetFrames().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const Qorv::aShortRect& rect = block.GetFrames()[i].rect;
            EXPECT_EQ(rect, (Qorv::aShortRect{static_cast<int16_t>(indent ? i : 0), 0, 0, 64})) << i;
        }
    }
    QorvTest::CaptureLog log;
    Qorv::advAnim::aAdvAnimBlock huge;
    huge.SetMainAnim(&anim);
    EXPECT_FALSE(huge.AddAutoFrames(&texture, 0xFFFFFFFFu, false));
    EXPECT_EQ(huge.GetFrames().size(), Qorv::advAnim::aAdvAnimBlock::kMaxFrames);
    EXPECT_EQ(log.errors.size(), 1u);
}

// Loaded through the resource manager: the texture named in the file is queued first, and the frames
// draw it.
TEST_F(SpriteRender, AnimationLoadedByTheManagerQueuesAndDrawsItsTexture)
{
    std::vector<uint32_t> sheet(16 * 8);
    for (std::size_t i = 0; i < sheet.size(); ++i)
        sheet[i] = (i % 16) < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    const auto png = QorvTest::MakePng(16, 8, sheet);
    temp.Write("anims/sheet.png", std::string(png.begin(), png.end()));
    temp.Write("anims/walk.anim", "[_General_]\nWidth=8\nHeight=8\nAutoStart=1\n"
                                  "[Walk]\nTexture=sheet\nAutoFrames=2\n[_Play_]\nWalk=(Fps=10)\n");
    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
    }
    QorvTest::CaptureLog log;
    Qorv::aResManager manager;
    const Qorv::aFileSystem::aPath animFile =
        Qorv::Platform::FromNativePath((temp.Path() / "anims/walk.anim").string());
    ASSERT_TRUE(manager.AddOneFileToTask(animFile, Qorv::ResKind::AdvAnim, L"room"));
    manager.LoadTasks(Qorv::aResManager::LoadAtOnce);
    ASSERT_NE(manager.GetResource(L"sheet", L"room", Qorv::ResKind::Image), nullptr);
    auto* resource = dynamic_cast<Qorv::aAdvAnim*>(manager.GetResource(L"walk", L"room", Qorv::ResKind::AdvAnim));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetName(), L"walk");
    EXPECT_EQ(resource->GetTotalFrames(), 2u);

    Qorv::aAdvAnim anim(*resource);
    auto first = Render([&] { anim.Draw(aVector2(20, 20)); }, 20, 20, 8, 1);
    EXPECT_TRUE(ColorNear(first[3], 0xFFFF0000));
    anim.Update(0.1f);
    auto second = Render([&] { anim.Draw(aVector2(20, 20)); }, 20, 20, 8, 1);
    EXPECT_TRUE(ColorNear(second[3], 0xFF0000FF));
    manager.DeleteGroup(L"room");
}

} // namespace
