// The erase mask as the brushing rooms hold it: prepared again when the room's pictures come back, it keeps
// the erased pixels (and their count) unless the puzzle starts afresh; a save read before the pictures
// were ready comes back with the next preparation.
#include "game/SpyGame/Puzzles/EraseMaskImage.h"

#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Qorv::aVector2;

class EraseMaskImageTest : public QorvTest::HeadlessEngine {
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

    Qorv::aImage* Solid(int width, int height)
    {
        auto image = std::make_unique<Qorv::aImage>(width, height);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(image->lock(info));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) info.data[y * info.pitch + x] = 0xFF806040u;
        image->unlock();
        images.push_back(std::move(image));
        return images.back().get();
    }
    static std::uint32_t AlphaAt(const MaskBrush& mask, int x, int y)
    {
        return mask.GetWorkingImage()->GetPixel(x, y) >> 24;
    }

    std::vector<std::unique_ptr<Qorv::aImage>> images;
};

TEST_F(EraseMaskImageTest, ErasedPixelsSurviveANewPreparationAndASaveUnlessFresh)
{
    const std::vector<aVector2> none;
    CEraseMaskImage dust;
    dust.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false, true);
    EXPECT_FALSE(dust.Erase({1.0f, 1.0f}, {0.0f, 0.0f}, 0.9f, true));
    const std::int32_t counted = dust.GetCounted();
    EXPECT_GT(counted, 0);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 0u);

    // The room's pictures made ready again: new images, the erased pixels kept.
    dust.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false, false);
    EXPECT_EQ(dust.GetCounted(), counted);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 0u);
    EXPECT_EQ(AlphaAt(dust, 6, 6), 255u);

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    CEraseMaskImage::SerializeChild(unit, dust);
    unit.Finish();

    // After a reset: the dust is whole again.
    dust.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false, true);
    EXPECT_EQ(dust.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 255u);

    // A save read before the pictures were ready: the next preparation shows it.
    CEraseMaskImage loaded;
    unit.StartRead();
    CEraseMaskImage::SerializeChild(unit, loaded);
    unit.Finish();
    EXPECT_EQ(loaded.GetWorkingImage(), nullptr);
    loaded.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false, false);
    EXPECT_EQ(loaded.GetCounted(), counted);
    EXPECT_EQ(AlphaAt(loaded, 1, 1), 0u);
    EXPECT_EQ(AlphaAt(loaded, 6, 6), 255u);

    // Kept values of another picture size do not fit: that picture starts whole.
    loaded.Prepare(Solid(6, 6), Solid(3, 3), &none, nullptr, 255, 40, false, false);
    EXPECT_EQ(loaded.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(loaded, 1, 1), 255u);
}

} // namespace
