// The hint ray on real scene items of the headless engine: the circled area trimmed to the item's
// visible pixels, the fade over its four seconds, the ring following the item, the items covering the
// hint point, and the particles drawn around the item in the read-back frame.
#include "../Items/items_test_env.h"
#include "game/SpyGame/Rooms/HintRay.h"
#include "qorv/gfx/a_particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace {

using Qorv::aVector2;

const Qorv::aShortRect kScreen{0, 0, 1024, 768};

class HintRayTest : public SpyTest::ItemsEngine {
protected:
    // The "hint_ray" particles: small white squares of the image "dot", ten a second from each system.
    void AddHintRay()
    {
        auto dot = std::make_shared<Qorv::aImage>(4u, 4u);
        Qorv::aImage::LockInfo info;
        ASSERT_TRUE(dot->lock(info));
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x)
                info.SetColorAt(x, y, 0xFFFFFFFFu);
        dot->unlock();
        ASSERT_TRUE(manager->AddResource(L"dot", L"", dot));
        auto ray = std::make_shared<Qorv::aParticleSystem>();
        const std::deque<std::wstring> lines = {
            L"version 1",           L"fps 60",          L"max_particles 50", L"emitter_life -1 -1",
            L"emit_per_sec 30 30",  L"particle_life 2 2", L"velocity 0 0",   L"size_min 8 8",
            L"size_mid 8 8",        L"size_max 8 8",    L"color ffffffff ffffffff ffffffff 0 0",
            L"texture dot"};
        ray->ReadProperties(Qorv::aParticleSystem::ParseLines(lines), L"");
        ASSERT_TRUE(manager->AddResource(L"hint_ray", L"", ray));
    }

    // A picture whose pixels are opaque where the rule says so.
    void AddShape(const std::wstring& name, std::uint32_t w, std::uint32_t h, bool (*opaque)(int, int))
    {
        AddImage(name, w, h, [opaque](int x, int y) { return opaque(x, y) ? 0xFF808080u : 0u; });
    }
};

// A 40 x 40 item transparent but for an 8 x 8 blob in its lower right corner: the ring circles the blob,
// moves and scales with the item, fades 0 → 1 → 0.5 and ends at 4 s giving the item its blink mode back.
TEST_F(HintRayTest, CirclesTheVisibleBlobFollowsTheItemFadesAndEnds)
{
    AddHintRay();
    AddShape(L"blob", 40, 40, [](int x, int y) { return x >= 28 && x < 36 && y >= 28 && y < 36; });
    WriteRoom("blob {X=100, Y=100}\n", "", "", "[BLOB]\nObject=blob\n");
    CreateReady();
    CSpyItem& blob = Item(L"BLOB");
    blob.SetFlashMode(2);

    CHintRay ray;
    ray.Start(&blob, kScreen);
    EXPECT_EQ(blob.GetFlashMode(), 1) << "blinks while hinted";
    ASSERT_EQ(ray.GetSystems().size(), 9u);
    ASSERT_TRUE(ray.Update(0.0f));
    EXPECT_EQ(ray.GetFade(), 0.0f);
    EXPECT_NEAR(ray.GetCentre().x, 132.0f, 4.0f);
    EXPECT_NEAR(ray.GetCentre().y, 132.0f, 4.0f);
    const aVector2 first = ray.GetCentre();

    blob.SetPos(blob.GetPos() + aVector2(50.0f, -20.0f), false);
    ASSERT_TRUE(ray.Update(0.5f));
    EXPECT_EQ(ray.GetFade(), 1.0f);
    EXPECT_EQ(ray.GetCentre(), first + aVector2(50.0f, -20.0f));

    blob.SetZoom(aVector2(2.0f, 2.0f), false, false);
    ASSERT_TRUE(ray.Update(2.0f));
    EXPECT_EQ(ray.GetFade(), 1.0f);
    const aVector2 offset = first - aVector2(100.0f, 100.0f);
    EXPECT_NEAR(ray.GetCentre().x, 150.0f + offset.x * 2.0f, 1.0f) << "the area scales with the item's zoom";
    EXPECT_NEAR(ray.GetCentre().y, 80.0f + offset.y * 2.0f, 1.0f);

    ASSERT_TRUE(ray.Update(1.0f));
    EXPECT_NEAR(ray.GetFade(), 0.5f, 1e-5f);
    EXPECT_FALSE(ray.Update(0.5f)) << "ends on the frame that reaches 4 s";
    EXPECT_EQ(ray.GetItem(), nullptr);
    EXPECT_EQ(blob.GetFlashMode(), 2);
    EXPECT_FALSE(ray.Update(0.1f)) << "an idle ray stays ended";
}

// Only the part inside the room's screen rectangle is circled; items drawn above take their pixels away
// and are the only ones that can cover the hint point.
TEST_F(HintRayTest, ClipsToTheRoomAndLeavesOutCoveredPixels)
{
    AddHintRay();
    AddShape(L"full", 40, 40, [](int, int) { return true; });
    AddShape(L"half", 20, 40, [](int, int) { return true; });
    WriteRoom("under {X=100, Y=100, Image=full}\ntarget {X=100, Y=100, Image=full}\n"
              "cover {X=100, Y=100, Image=half}\nedge {X=600, Y=100, Image=full}\n",
              "", "", "[UNDER]\nObject=under\n[TARGET]\nObject=target\n[COVER]\nObject=cover\n[EDGE]\nObject=edge\n");
    CreateReady();

    CHintRay clipped;
    clipped.Start(&Item(L"EDGE"), Qorv::aShortRect{0, 0, 620, 768});
    ASSERT_TRUE(clipped.Update(0.0f));
    EXPECT_NEAR(clipped.GetCentre().x, 610.0f, 2.0f);
    clipped.Stop();

    CHintRay covered;
    covered.Start(&Item(L"TARGET"), kScreen);
    ASSERT_TRUE(covered.Update(0.0f));
    EXPECT_NEAR(covered.GetCentre().x, 130.0f, 4.0f) << "the left half lies under COVER";
    EXPECT_NEAR(covered.GetCentre().y, 120.0f, 4.0f);
    EXPECT_FALSE(covered.IsPointCoveredBy(&Item(L"COVER"))) << "COVER is left of the hint point";
    EXPECT_FALSE(covered.IsPointCoveredBy(&Item(L"UNDER"))) << "drawn below the hinted item";
    covered.Stop();
}

// With a hint hot spot the ring centres on it whatever the pixels, and an item drawn above that covers
// it answers true where one drawn below does not.
TEST_F(HintRayTest, HotSpotIsTheHintPoint)
{
    AddHintRay();
    AddShape(L"full", 40, 40, [](int, int) { return true; });
    AddShape(L"half", 20, 40, [](int, int) { return true; });
    WriteRoom("under {X=100, Y=100, Image=full}\ntarget {X=100, Y=100, Image=full}\n"
              "cover {X=100, Y=100, Image=half}\n",
              "[target]\nHintHotSpot=10 30\n", "",
              "[UNDER]\nObject=under\n[TARGET]\nObject=target\n[COVER]\nObject=cover\n");
    CreateReady();
    CHintRay ray;
    ray.Start(&Item(L"TARGET"), kScreen);
    ASSERT_TRUE(ray.Update(0.0f));
    EXPECT_EQ(ray.GetCentre(), aVector2(110.0f, 130.0f));
    EXPECT_TRUE(ray.IsPointCoveredBy(&Item(L"COVER")));
    EXPECT_FALSE(ray.IsPointCoveredBy(&Item(L"UNDER")));
}

// An item position or zoom that is NaN, infinite or far out of range (a data file's "X = nan", a script's
// SetItemCoord, a saved zoom) gives the circled area stated values: NaN 0, beyond the screen's range its
// bound; the hint point and the ring stay finite.
TEST_F(HintRayTest, AnyItemPositionOrZoomGivesACircledArea)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    AddHintRay();
    AddShape(L"full", 40, 40, [](int, int) { return true; });
    AddShape(L"half", 20, 40, [](int, int) { return true; });
    WriteRoom("target {X=100, Y=100, Image=full}\ncover {X=100, Y=100, Image=half}\n", "[target]\nHintHotSpot=10 30\n",
              "", "[TARGET]\nObject=target\n[COVER]\nObject=cover\n");
    CreateReady();
    // The hot spot (10, 30) circled 120 x 120: x = pos.x - 50 and y = pos.y - 30 at zoom 1.
    const struct {
        aVector2 pos, zoom;
        Qorv::aShortRect rect;
    } cases[] = {
        {{100, 100}, {1, 1}, {50, 70, 120, 120}},
        {{nan, 100}, {1, 1}, {0, 70, 120, 120}},
        {{100, nan}, {1, 1}, {50, 0, 120, 120}},
        {{1e30f, -1e30f}, {1, 1}, {32767, -32768, 120, 120}},
        {{inf, -inf}, {1, 1}, {32767, -32768, 120, 120}},
        {{100, 100}, {nan, nan}, {100, 100, 0, 0}}, // the item takes a NaN zoom as 0
        {{100, 100}, {inf, inf}, {-32768, -32768, 65535, 65535}},
        {{100, 100}, {1e30f, 1e30f}, {-32768, -32768, 65535, 65535}},
        {{100, 100}, {0, 0}, {100, 100, 0, 0}},
    };
    for (const auto& c : cases) {
        CSpyItem& target = Item(L"TARGET");
        target.SetPos(aVector2(100, 100), false);
        target.SetZoom(aVector2(1, 1), false, false);
        CHintRay ray;
        ray.Start(&target, kScreen);
        target.SetPos(c.pos, false);
        target.SetZoom(c.zoom, false, false);
        ASSERT_TRUE(ray.Update(0.0f));
        ASSERT_TRUE(ray.Update(0.5f));
        const Qorv::aShortRect& rect = ray.GetScreenRect();
        EXPECT_EQ(rect.x, c.rect.x) << c.pos.x << " " << c.pos.y << " " << c.zoom.x;
        EXPECT_EQ(rect.y, c.rect.y) << c.pos.x << " " << c.pos.y << " " << c.zoom.x;
        EXPECT_EQ(rect.width, c.rect.width) << c.pos.x << " " << c.pos.y << " " << c.zoom.x;
        EXPECT_EQ(rect.height, c.rect.height) << c.pos.x << " " << c.pos.y << " " << c.zoom.x;
        EXPECT_TRUE(std::isfinite(ray.GetCentre().x) && std::isfinite(ray.GetCentre().y));
        ray.IsPointCoveredBy(&Item(L"COVER"));
        ray.Stop();
    }
}

// The particles are drawn on the ring, 60 px around the circled centre, and nowhere near the centre.
TEST_F(HintRayTest, ParticlesShowOnTheRingInTheReadBackFrame)
{
    AddHintRay();
    AddShape(L"full", 40, 40, [](int, int) { return true; });
    WriteRoom("thing {X=300, Y=300, Image=full}\n", "", "", "[THING]\nObject=thing\n");
    CreateReady();
    CHintRay ray;
    ray.Start(&Item(L"THING"), kScreen);
    ASSERT_TRUE(ray.Update(0.0f));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(ray.Update(1.0f / 60.0f));
    const std::vector<std::uint32_t> pixels = Render([&] { ray.Draw(); }, 0, 0, 1024, 768);
    int onRing = 0, inside = 0;
    for (int y = 200; y < 440; ++y)
        for (int x = 200; x < 440; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)] & 0xFFFFFF) == 0) continue;
            const float distance = std::hypot(static_cast<float>(x) - 320.0f, static_cast<float>(y) - 320.0f);
            if (distance > 45.0f && distance < 75.0f) ++onRing;
            if (distance < 30.0f) ++inside;
        }
    EXPECT_GT(onRing, 9 * 16) << "at least one particle of each of the nine systems";
    EXPECT_EQ(inside, 0);
}

} // namespace
