// The brush mask on the headless engine: rubbing a picture away and painting it back in, each pixel
// counted once, the brush placed by its centre and clipped at the picture's edges, the drawn picture read
// back, and saved masks restored (one of another size starts afresh).
#include "game/SpyGame/Rooms/MaskBrush.h"

#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Qorv::aVector2;

// Every pixel of the 8 x 8 picture counts with this polygon (the default one leaves out a row and a column).
const std::vector<aVector2> kWhole{{-0.5f, -0.5f}, {7.5f, -0.5f}, {7.5f, 7.5f}, {-0.5f, 7.5f}};
const aVector2 kCentre{1.0f, 1.0f};

class MaskBrushTest : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
    }
    void TearDown() override
    {
        images.clear();
        HeadlessEngine::TearDown();
    }

    // A picture whose pixel (x, y) is colour(x, y) (ARGB).
    Qorv::aImage* Picture(int width, int height, const std::function<std::uint32_t(int, int)>& colour)
    {
        auto image = std::make_unique<Qorv::aImage>(width, height);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(image->lock(info));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                info.data[y * info.pitch + x] = colour(x, y);
        image->unlock();
        images.push_back(std::move(image));
        return images.back().get();
    }
    // A 3 x 3 brush of full alpha.
    Qorv::aImage* SolidBrush()
    {
        return Picture(3, 3, [](int, int) { return 0xFF000000u; });
    }
    static std::uint32_t AlphaAt(const MaskBrush& mask, int x, int y)
    {
        return mask.GetWorkingImage()->GetPixel(x, y) >> 24;
    }

    std::vector<std::unique_ptr<Qorv::aImage>> images;
};

// Rub-away: pixels whose alpha is above the threshold or 0 make the total; a stamp lowers alpha by
// strength x brush alpha / 255 and counts each pixel of the polygon once, when it falls below the threshold.
TEST_F(MaskBrushTest, RubbingAwayCountsEachPixelOnce)
{
    // Alpha 200 everywhere, 0 at (3, 3) and 30 (below the threshold: never counted in the total) at (4, 4).
    Qorv::aImage* source = Picture(8, 8, [](int x, int y) {
        if (x == 3 && y == 3) return 0x00336699u;
        if (x == 4 && y == 4) return 0x1E336699u;
        return 0xC8336699u;
    });
    MaskBrush mask;
    mask.SetImages(source, SolidBrush(), &kWhole);
    mask.Init(nullptr, 100, 50, false);
    EXPECT_FLOAT_EQ(mask.GetInverseTotal(), 1.0f / 63.0f);
    EXPECT_EQ(mask.GetWorkingImage()->GetPixel(0, 0), 0xC8336699u);

    const float nine = 9.0f / 63.0f - 1e-6f;
    EXPECT_FALSE(mask.Erase({2.0f, 2.0f}, kCentre, nine, true)); // 200 -> 100; (3, 3) counts at once
    EXPECT_EQ(mask.GetCounted(), 1);
    EXPECT_EQ(mask.GetWorkingImage()->GetPixel(2, 2), 0x64336699u);
    EXPECT_EQ(AlphaAt(mask, 0, 0), 200u) << "outside the stamp";
    EXPECT_TRUE(mask.Erase({2.0f, 2.0f}, kCentre, nine, true)); // 100 -> 0: the other eight count
    EXPECT_EQ(mask.GetCounted(), 9);
    EXPECT_EQ(mask.GetAlphaValues()[2 * 8 + 2], MaskBrush::kRubbedCounted);
    EXPECT_EQ(AlphaAt(mask, 2, 2), 0u);
    EXPECT_TRUE(mask.Erase({2.0f, 2.0f}, kCentre, nine, true));
    EXPECT_EQ(mask.GetCounted(), 9) << "counted pixels never count again";

    EXPECT_FALSE(mask.Erase({3.0f, 3.0f}, kCentre, 0.5f, false)); // no counting asked
    EXPECT_EQ(mask.GetCounted(), 9);
    EXPECT_EQ(AlphaAt(mask, 4, 4), 0u);
    // A stamp counts by the pixel's alpha and the polygon only: (4, 4), left out of the total, counts
    // with (3, 4) and (4, 3).
    EXPECT_FALSE(mask.Erase({4.0f, 4.0f}, kCentre, 1.0f, true));
    EXPECT_EQ(mask.GetCounted(), 12);
    EXPECT_EQ(mask.GetAlphaValues()[4 * 8 + 4], MaskBrush::kRubbedCounted);

    // The default polygon of an 8 x 8 picture holds the 7 x 7 pixels right of and below its first row and
    // column (the crossing rule leaves the edges through (0, 0) out).
    MaskBrush plain;
    plain.SetImages(Picture(8, 8, [](int, int) { return 0xFFFFFFFFu; }), SolidBrush(), nullptr);
    plain.Init(nullptr, 1, 0, false);
    EXPECT_FLOAT_EQ(plain.GetInverseTotal(), 1.0f / 49.0f);
}

// The brush's pixel (x - x0, y - y0) acts on picture pixel (x, y), with x0 = trunc(position) -
// trunc(centre); the rectangle is clipped at the picture. A stamp wholly outside does nothing and answers
// false even when the share was reached; a share of 0 is reached by any stamp that touches; with
// threshold 0 no rubbed pixel ever counts.
TEST_F(MaskBrushTest, BrushIsPlacedByItsCentreAndClipped)
{
    Qorv::aImage* corner = Picture(3, 3, [](int x, int y) { return x == 2 && y == 2 ? 0xFF000000u : 0u; });
    MaskBrush mask;
    mask.SetImages(Picture(8, 8, [](int, int) { return 0xFFFFFFFFu; }), corner, &kWhole);
    mask.Init(nullptr, 255, 0, false);
    EXPECT_TRUE(mask.Erase({0.9f, 0.2f}, {1.7f, 1.2f}, 0.0f, true)); // x0 = y0 = -1
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(AlphaAt(mask, x, y), x == 1 && y == 1 ? 0u : 255u) << x << "," << y;
    EXPECT_TRUE(mask.Erase({7.0f, 7.0f}, kCentre, 0.0f, true)); // reaches (8, 8): clipped away
    EXPECT_EQ(AlphaAt(mask, 7, 7), 255u);
    EXPECT_EQ(mask.GetCounted(), 0) << "threshold 0: nothing is below it";
    EXPECT_FALSE(mask.Erase({1.0f, 1.0f}, kCentre, 0.01f, true));
    EXPECT_FALSE(mask.Erase({-10.0f, 3.0f}, kCentre, 0.0f, true));
    EXPECT_FALSE(mask.Erase({3.0f, 20.0f}, kCentre, -1.0f, true));
    EXPECT_FALSE(mask.Paint({-10.0f, 3.0f}, kCentre, 1.0f, 0.0f, true));

    MaskBrush empty;
    EXPECT_FALSE(empty.Erase({1.0f, 1.0f}, kCentre, 0.0f, true));
    EXPECT_FALSE(empty.DrawImageAlpha({0.0f, 0.0f}, nullptr, 1.0f));
}

// Positions, centres and scales come from game data: not a number counts as 0, and a stamp as far off as a
// float goes, or a scale as large, clamps instead of overflowing: it misses the picture or paints up to the
// source's alpha.
TEST_F(MaskBrushTest, StampsOfAnyPositionCentreOrScaleStayInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        aVector2 position, centre;
        int rubbed;
    } stamps[] = {
        {{3.0f, 3.0f}, {nan, nan}, 9},       {{nan, nan}, kCentre, 4},          {{1e10f, 3.0f}, kCentre, 0},
        {{-1e30f, 3.0f}, kCentre, 0},        {{inf, 3.0f}, kCentre, 0},         {{3.0f, -inf}, kCentre, 0},
        {{3.0f, 3.0f}, {-1e10f, 0.0f}, 0},   {{3.0f, 3.0f}, {2147483647.0f, 0.0f}, 0},
        {{-2e9f, 3.0f}, {2e9f, 0.0f}, 0},    {{2e9f, 3.0f}, {-2e9f, 0.0f}, 0},
    };
    for (const auto& c : stamps) {
        MaskBrush mask;
        mask.SetImages(Picture(8, 8, [](int, int) { return 0xFFFFFFFFu; }), SolidBrush(), &kWhole);
        mask.Init(nullptr, 255, 0, false);
        mask.Erase(c.position, c.centre, 1.0f, true);
        int rubbed = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                rubbed += AlphaAt(mask, x, y) == 0 ? 1 : 0;
        EXPECT_EQ(rubbed, c.rubbed) << c.position.x << "," << c.position.y << " less " << c.centre.x << ","
                                    << c.centre.y;
    }
    const struct {
        float scale;
        std::uint32_t alpha;
    } scales[] = {{nan, 0}, {1e-40f, 0}, {-1.0f, 0}, {-1e30f, 0}, {1e30f, 100}, {inf, 100}, {1.0f, 60}};
    for (const auto& c : scales) {
        MaskBrush mask;
        mask.SetImages(Picture(8, 8, [](int, int) { return 0x64FF0000u; }), SolidBrush(), &kWhole);
        mask.Init(nullptr, 60, 0, true);
        mask.Paint({3.0f, 3.0f}, kCentre, c.scale, 1.0f, true);
        EXPECT_EQ(AlphaAt(mask, 3, 3), c.alpha) << c.scale;
        EXPECT_TRUE(graph->beginScene());
        EXPECT_TRUE(mask.DrawImageAlpha({0.0f, 0.0f}, nullptr, c.scale)); // the scale as the alpha
        graph->endScene();
    }
}

// Reveal: the picture starts invisible, the total is its pixels of non-zero alpha, painting raises alpha
// by strength x trunc(brush alpha x scale) / 255 but never above the source's, and a pixel that reaches it
// counts once and is then left alone.
TEST_F(MaskBrushTest, RevealingNeverExceedsTheSourceAndCountsOnce)
{
    Qorv::aImage* source = Picture(8, 8, [](int x, int) { return x < 4 ? 0x64FF0000u : 0x00FF0000u; });
    MaskBrush mask;
    mask.SetImages(source, SolidBrush(), &kWhole);
    mask.Init(nullptr, 60, 0, true);
    EXPECT_FLOAT_EQ(mask.GetInverseTotal(), 1.0f / 32.0f);
    EXPECT_EQ(AlphaAt(mask, 0, 0), 0u);

    EXPECT_FALSE(mask.Paint({3.0f, 3.0f}, kCentre, 1.0f, 0.1f, true)); // 0 -> 60
    EXPECT_EQ(mask.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(mask, 3, 3), 60u);
    EXPECT_EQ(AlphaAt(mask, 4, 3), 0u) << "a transparent source pixel stays transparent";
    EXPECT_TRUE(mask.Paint({3.0f, 3.0f}, kCentre, 1.0f, 6.0f / 32.0f, true)); // 120 capped at 100
    EXPECT_EQ(mask.GetCounted(), 6);
    EXPECT_EQ(AlphaAt(mask, 3, 3), 100u);
    EXPECT_EQ(mask.GetAlphaValues()[3 * 8 + 3], MaskBrush::kPaintedCounted);
    mask.Paint({3.0f, 3.0f}, kCentre, 1.0f, 1.0f, true);
    EXPECT_EQ(mask.GetCounted(), 6);
    EXPECT_EQ(AlphaAt(mask, 3, 3), 100u);

    mask.Paint({1.0f, 6.0f}, kCentre, 0.5f, 1.0f, true); // trunc(127.5) = 127: 60 x 127 / 255 = 29.88
    EXPECT_EQ(AlphaAt(mask, 1, 6), 29u);
}

// The working picture is what is drawn: rubbed pixels let the background through, the rest shows the
// picture in the given alpha.
TEST_F(MaskBrushTest, DrawnPictureShowsTheRubbedHole)
{
    MaskBrush mask;
    mask.SetImages(Picture(8, 8, [](int, int) { return 0xFF336699u; }), SolidBrush(), &kWhole);
    mask.Init(nullptr, 255, 10, false);
    mask.Erase({2.0f, 2.0f}, kCentre, 1.0f, true);

    auto render = [&](float alpha) {
        graph->mClearColor = 0xFF000000;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        EXPECT_TRUE(mask.DrawImageAlpha({100.0f, 50.0f}, nullptr, alpha));
        graph->endScene();
        return graph->GetDevice().ReadPixels(100, 50, 8, 8);
    };
    const std::vector<std::uint32_t> full = render(1.0f);
    EXPECT_EQ(full[2 * 8 + 2] & 0xFFFFFF, 0u);
    EXPECT_EQ(full[1 * 8 + 3] & 0xFFFFFF, 0u);
    EXPECT_EQ(full[0] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(full[7 * 8 + 7] & 0xFFFFFF, 0x336699u);
    const std::uint32_t half = render(0.5f)[0]; // alpha 127 over black
    EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 0x33 * 127 / 255, 1);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x99 * 127 / 255, 1);
}

// A saved mask restores the alpha values, the count and the picture (rubbed pixels 0, painted-back pixels
// their source alpha). A mask saved from a picture of another size starts afresh instead of writing past
// the picture; so does an empty one.
TEST_F(MaskBrushTest, SavedMaskRestoresOrStartsAfreshForAnotherSize)
{
    auto white = [](int, int) { return 0xC8FFFFFFu; };
    MaskBrush mask;
    mask.SetImages(Picture(8, 8, white), SolidBrush(), &kWhole);
    mask.Init(nullptr, 255, 50, false);
    mask.Erase({2.0f, 2.0f}, kCentre, 1.0f, true);
    mask.Paint({6.0f, 6.0f}, kCentre, 0.0f, 1.0f, true); // scale 0 paints nothing; full pixels count
    EXPECT_EQ(mask.GetCounted(), 18);
    const std::vector<float> values = mask.GetAlphaValues();

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    mask.Serialize(unit);
    unit.Finish();

    MaskBrush same;
    same.SetImages(Picture(8, 8, white), SolidBrush(), &kWhole);
    same.Init(nullptr, 255, 50, false);
    unit.StartRead();
    same.Serialize(unit);
    EXPECT_EQ(same.GetAlphaValues(), values);
    EXPECT_EQ(same.GetCounted(), 18);
    EXPECT_EQ(AlphaAt(same, 2, 2), 0u);
    EXPECT_EQ(AlphaAt(same, 6, 6), 200u);
    EXPECT_EQ(AlphaAt(same, 0, 7), 200u);
    unit.Finish();

    QorvTest::CaptureLog log;
    MaskBrush smaller;
    smaller.SetImages(Picture(6, 5, white), SolidBrush(), nullptr);
    smaller.Init(nullptr, 255, 50, false);
    smaller.Erase({1.0f, 1.0f}, kCentre, 1.0f, true);
    unit.StartRead();
    smaller.Serialize(unit);
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"MaskBrush::Serialize(). Saved mask of 64 pixels does not fit "
                                                    L"the picture of 6x5, the mask starts afresh."});
    ASSERT_EQ(smaller.GetAlphaValues().size(), 30u);
    EXPECT_EQ(smaller.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(smaller, 1, 1), 200u);
    EXPECT_FALSE(smaller.Erase({5.0f, 4.0f}, kCentre, 1.0f, true)); // stamps stay inside the picture
    EXPECT_EQ(AlphaAt(smaller, 5, 4), 0u);

    // A mask saved before it had a picture holds no values: the same.
    MaskBrush unset;
    Qorv::aSerialize::aSerializeUnit none;
    none.StartWrite();
    unset.Serialize(none);
    none.Finish();
    none.StartRead();
    same.Serialize(none);
    none.Finish();
    EXPECT_EQ(same.GetAlphaValues().size(), 64u);
    EXPECT_EQ(same.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(same, 2, 2), 200u);
    EXPECT_TRUE(same.Erase({2.0f, 2.0f}, kCentre, 9.0f / 64.0f, true));
}

} // namespace

// Rooms save the brush in a child unit of its own that begins with the version byte 0; read back into a
// brush prepared again, it restores the picture.
TEST_F(MaskBrushTest, ChildUnitRestoresThePicture)
{
    auto text = [](int x, int) { return x < 4 ? 0xFF402010u : 0x00000000u; };
    MaskBrush mask;
    mask.SetImages(Picture(8, 8, text), SolidBrush(), &kWhole);
    mask.Init(nullptr, 255, 0, true);
    mask.Paint({2.0f, 2.0f}, kCentre, 1.0f, 1.0f, true);
    EXPECT_EQ(mask.GetCounted(), 9);

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    MaskBrush::SerializeChild(unit, mask);
    unit.Finish();
    unit.StartRead();
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(Qorv::aSerialize::EmptyEntityName());
    ASSERT_TRUE(child);
    std::uint8_t version = 7;
    child->SerializeBytes(&version, 1);
    EXPECT_EQ(version, 0);
    unit.Finish();

    MaskBrush again;
    again.SetImages(Picture(8, 8, text), SolidBrush(), &kWhole);
    again.Init(nullptr, 255, 0, true);
    unit.StartRead();
    MaskBrush::SerializeChild(unit, again);
    unit.Finish();
    EXPECT_EQ(again.GetCounted(), 9);
    EXPECT_EQ(AlphaAt(again, 2, 2), 255u);
    EXPECT_EQ(AlphaAt(again, 5, 2), 0u);
}
