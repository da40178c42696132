// The erase mask as the brushing rooms hold it: prepared again when the room's pictures come back, it
// starts afresh; a save read once it is prepared shows the erased pixels and their count.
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

TEST_F(EraseMaskImageTest, APreparationStartsAfreshAndASaveReadOverItShowsTheErasedPixels)
{
    const std::vector<aVector2> none;
    CEraseMaskImage dust;
    dust.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false);
    EXPECT_FALSE(dust.Erase({1.0f, 1.0f}, {0.0f, 0.0f}, 0.9f, true));
    const std::int32_t counted = dust.GetCounted();
    EXPECT_GT(counted, 0);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 0u);

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    CEraseMaskImage::SerializeChild(unit, dust);
    unit.Finish();

    // The room's pictures made ready again: new images, the dust whole.
    dust.Prepare(Solid(8, 8), Solid(3, 3), &none, nullptr, 255, 40, false);
    EXPECT_EQ(dust.GetCounted(), 0);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 255u);

    // A restore reads the save over the prepared mask.
    unit.StartRead();
    CEraseMaskImage::SerializeChild(unit, dust);
    unit.Finish();
    EXPECT_EQ(dust.GetCounted(), counted);
    EXPECT_EQ(AlphaAt(dust, 1, 1), 0u);
    EXPECT_EQ(AlphaAt(dust, 6, 6), 255u);
}

} // namespace
