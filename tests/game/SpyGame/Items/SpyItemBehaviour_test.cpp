// The scene item while its room runs: the flash, the glow seen through the recorded draw calls, and the
// magic stars' timing, emission and turns.
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "support/capture_log.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Qorv::aVector2;
using Qorv::Platform::BlendFactor;
using Qorv::Platform::ColorOp;
using Qorv::Platform::Test::DrawCall;

// Runs a scene item through its frames and reads the outcome from its getters, its particle system
// and the draw calls recorded inside a frame. Thing registers the picture, writes the room's
// texts, creates the items and hands back the one named THING, so each call begins with a new
// item. Star effects and their settings have to be in place before Thing, because the item looks
// for its stars while it is being created.
class ItemBehaviour : public SpyTest::ItemsEngine {
protected:
    // One item "THING" over a 10 x 20 picture at (50, 40) with the given keys.
    CSpyItem& Thing(const std::string& keys)
    {
        AddImages({L"thing"}, 10, 20);
        WriteRoom("thing {X=50, Y=40}\n", "", "", "[THING]\nObject=thing\n" + keys + "\n");
        CreateReady();
        return Item(L"THING");
    }
};

TEST_F(ItemBehaviour, FlashPhaseRunsAsSawtoothOrTriangleAndHighlightPinsIt)
{
    struct Step {
        float dt;
        float phase;
        float glow;
    };
    struct Case {
        std::string keys;
        std::vector<Step> steps;
    };
    // Rapid lets the phase run on and wrap, 0.6 + 0.5 = 1.1 to 0.1, and its glow is on or off: 0
    // at 0.3, 1 at 0.6. Smooth goes up and down and stops at each end without carrying the rest
    // over: 0.6 + 0.6 ends at 1.0, the next 0.3 leads down to 0.7, then 0.8 ends at 0.0 and the
    // phase climbs again.
    const std::vector<Case> cases = {
        {"Flash=Rapid", {{0.3f, 0.3f, 0.0f}, {0.3f, 0.6f, 1.0f}, {0.5f, 0.1f, 0.0f}}},
        {"Flash=Smooth", {{0.6f, 0.6f, 0.6f}, {0.6f, 1.0f, 1.0f}, {0.3f, 0.7f, 0.7f}, {0.8f, 0.0f, 0.0f},
                          {0.25f, 0.25f, 0.25f}}},
        {"Flash=None", {{0.3f, 0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CSpyItem& item = Thing(c.keys);
        const CSpyObject* main = item.GetStateObject(ITEM_STATE_MAIN);
        for (const Step& step : c.steps) {
            item.Update(step.dt);
            EXPECT_NEAR(item.GetFlashPhase(), step.phase, 1e-5f);
            EXPECT_NEAR(item.GetGlowStrength(main), step.glow, 1e-5f);
        }
        // A steady highlight holds the phase at 0 with full glow; so does hovering with highlight on hover.
        item.SetHighlight(true);
        item.Update(0.3f);
        EXPECT_EQ(item.GetFlashPhase(), 0.0f);
        EXPECT_EQ(item.GetGlowStrength(main), 1.0f);
        item.SetHighlight(false);
        item.SetHighlightOnHover(true);
        // The point lies inside the 10 x 20 picture at (50, 40), so the hit test itself makes the
        // item hovered; the glow is full before the next Update.
        item.HitTest(55, 45);
        EXPECT_EQ(item.GetGlowStrength(main), 1.0f);
        item.Update(0.3f);
        EXPECT_EQ(item.GetFlashPhase(), 0.0f);
        // Locked without highlight for locked: no glow at all.
        item.SetHighlight(true);
        item.SetLocked(true);
        EXPECT_EQ(item.GetGlowStrength(main), 0.0f);
        item.SetHighlightForLocked(true);
        EXPECT_EQ(item.GetGlowStrength(main), 1.0f);
    }
}

TEST_F(ItemBehaviour, GlowDrawsThreeGrowingSilhouettesTheObjectAndAnAdditiveCopy)
{
    struct Pass {
        ColorOp op;
        BlendFactor dest;
        std::uint32_t color;
        float x, width, height;
    };
    // Silhouette k reaches k pixels past the picture on each side: for k = 2 the left edge is 48,
    // the width 14 and the height 24. The colour is white with the alpha in the top byte.
    const auto halo = [](std::uint32_t alpha, int k) {
        return Pass{ColorOp::SelectDiffuse, BlendFactor::InvSrcAlpha, (alpha << 24) | 0xFFFFFFu,
                    50.0f - static_cast<float>(k), 10.0f + 2.0f * static_cast<float>(k),
                    20.0f + 2.0f * static_cast<float>(k)};
    };
    const Pass plain{ColorOp::Modulate, BlendFactor::InvSrcAlpha, 0xFFFFFFFFu, 50.0f, 10.0f, 20.0f};
    // With One as the destination factor the copy adds to what is already drawn and brightens it.
    const auto additive = [](std::uint32_t alpha) {
        return Pass{ColorOp::Modulate, BlendFactor::One, (alpha << 24) | 0xFFFFFFu, 50.0f, 10.0f, 20.0f};
    };
    struct Case {
        std::string name;
        std::function<void(CSpyItem&)> prepare;
        std::vector<Pass> passes;
    };
    const std::vector<Case> cases = {
        {"highlight", [](CSpyItem& i) { i.SetHighlight(true); },
         {halo(25, 1), halo(25, 2), halo(25, 3), plain, additive(127)}}, // 255 x 0.1 and 255 x 0.5
        {"half smooth flash",
         [](CSpyItem& i) {
             // Half a second brings the smooth phase and the glow to 0.5, so the alphas are 255 x
             // 0.1 x 0.5 = 12.75, cut to 12, and 255 x 0.5 x 0.5 = 63.75, cut to 63.
             i.SetFlashMode(FLASH_SMOOTH);
             i.Update(0.5f);
         },
         {halo(12, 1), halo(12, 2), halo(12, 3), plain, additive(63)}},
        {"none", [](CSpyItem&) {}, {plain}},
        {"locked", [](CSpyItem& i) {
             i.SetHighlight(true);
             i.SetLocked(true);
         },
         {plain}},
        {"hidden", [](CSpyItem& i) {
             i.SetHighlight(true);
             i.SetVisible(false);
         },
         {}},
        {"on the cursor", [](CSpyItem& i) { i.SetCursorState(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpyItem& item = Thing("");
        c.prepare(item);
        const auto draws = Record([&] {
            item.Draw(false);
            // Draw has to restore the render mode itself, so the check comes right after it,
            // before the frame ends.
            EXPECT_EQ(graph->GetRenderMode(), 0u);
        });
        // A wrong count ends the test here, since the loop indexes both lists by the same i.
        ASSERT_EQ(draws.size(), c.passes.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            SCOPED_TRACE(i);
            const DrawCall& draw = draws[i];
            const Pass& pass = c.passes[i];
            EXPECT_EQ(draw.colorOp, pass.op);
            EXPECT_EQ(draw.dest, pass.dest);
            EXPECT_EQ(draw.vertices[0].color, pass.color) << std::hex << draw.vertices[0].color;
            EXPECT_NEAR(draw.vertices[0].x, pass.x, 1e-3f);
            EXPECT_NEAR(draw.vertices[1].x - draw.vertices[0].x, pass.width, 1e-3f);
            EXPECT_NEAR(draw.vertices[2].y - draw.vertices[0].y, pass.height, 1e-3f);
        }
        // The object is left as it was: zoom, place and colour.
        const CSpyObject* main = item.GetStateObject(ITEM_STATE_MAIN);
        EXPECT_EQ(main->GetZoom(), aVector2(1.0f, 1.0f));
        EXPECT_EQ(main->GetPos(), aVector2(50.0f, 40.0f));
        EXPECT_EQ(main->GetColor(), 0xFFFFFFFFu);
    }
}

TEST_F(ItemBehaviour, GlowOnAnObjectWithoutSizeDrawsNoHalo)
{
    // Growing an object by whole pixels through its zoom means dividing by its size, which a width
    // of 0 does not allow; an infinite or NaN corner below would be the trace of it.
    WriteRoom("", "[flat]\nClass=text\nWidth=0\nHeight=10\nX=5\nY=5\n", "", "[FLAT]\nObject=flat\n");
    CreateReady();
    CSpyItem& flat = Item(L"FLAT");
    flat.SetHighlight(true);
    const auto draws = Record([&] { flat.Draw(false); });
    for (const DrawCall& draw : draws) {
        EXPECT_NE(draw.colorOp, ColorOp::SelectDiffuse);
        for (const auto& vertex : draw.vertices) EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
    EXPECT_EQ(flat.GetStateObject(ITEM_STATE_MAIN)->GetZoom(), aVector2(1.0f, 1.0f));
}

TEST_F(ItemBehaviour, IconsDrawAtWholePixelsOnlyInTheCursorAndIconStates)
{
    CSpyItem& item = Thing("");
    // The place is rounded for the drawing alone, 10.4 to 10 and 20.6 to 21; the item keeps its
    // fractions, as the last check shows.
    item.SetPos({10.4f, 20.6f}, false);
    EXPECT_TRUE(Record([&] { item.DrawIcon(); }).empty());
    item.SetIconState();
    // DrawIcon goes by the state and not by the visible flag, so the hidden item is still drawn.
    item.SetVisible(false);
    const auto draws = Record([&] { item.DrawIcon(); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices[0].x, 10.0f);
    EXPECT_EQ(draws[0].vertices[0].y, 21.0f);
    EXPECT_EQ(item.GetPos(), aVector2(10.4f, 20.6f));
}

TEST_F(ItemBehaviour, StarsWaitThenFadeInLinearlyThenShow)
{
    AddStars(L"gold", 100.0f);
    // The key value gold picks the section MagicStars_gold. DynamicSize=0 keeps the effect's own
    // rate of 100, on which the numbers below rest.
    UseQuestEngine("[MagicStars_gold]\nWaitTime=1\nFlareTime=0.5\nDynamicSize=0\n");
    CSpyItem& item = Thing("MagicStars=gold");
    Qorv::aParticleSystem* stars = item.GetMagicStarsSystem();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_WAITING);
    EXPECT_FALSE(item.IsMagicStars());
    EXPECT_EQ(stars->GetEmitterPosition(), aVector2(55.0f, 50.0f)); // the object's centre

    // Two halves use up the wait of 1 exactly; the state changes in that step, with no particles
    // yet.
    item.Update(0.5f);
    item.Update(0.5f);
    EXPECT_EQ(item.GetMagicStarsParticleCount(), 0u);
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_FADING_IN);
    // The fade is the time passed over FlareTime: 0.125 / 0.5 = 0.25 for the alpha, and the same
    // share of the rate, 25 of 100.
    item.Update(0.125f);
    EXPECT_FLOAT_EQ(stars->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(stars->GetEmissionRate(), 25.0f);
    item.Update(0.125f);
    EXPECT_FLOAT_EQ(stars->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(stars->GetEmissionRate(), 50.0f);
    item.Update(0.25f);
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_SHOWN);
    EXPECT_TRUE(item.IsMagicStars());
    EXPECT_FLOAT_EQ(stars->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(stars->GetEmissionRate(), 100.0f);
    EXPECT_GT(item.GetMagicStarsParticleCount(), 0u);

    // Removing them stops the emission; the live particles die out before the stars go.
    item.SetMagicStars(L"");
    // IsMagicStars turns false at once, while the particle system lives on in the stopping state.
    EXPECT_FALSE(item.IsMagicStars());
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_STOPPING);
    item.Update(0.1f);
    EXPECT_GT(item.GetMagicStarsParticleCount(), 0u);
    // The count limits the wait to one more second, so stars that do not die out fail the next
    // check instead of hanging the test.
    for (int i = 0; i < 10 && item.GetMagicStarsState() != MAGIC_STARS_NONE; ++i) item.Update(0.1f);
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_NONE);
    EXPECT_EQ(item.GetMagicStarsSystem(), nullptr);
}

TEST_F(ItemBehaviour, StarsWithoutWaitShowAtOnceAndLockedItemsFreezeThem)
{
    AddStars(L"gold", 100.0f);
    UseQuestEngine("[MagicStars_gold]\nDynamicSize=0\n");
    CSpyItem& item = Thing("MagicStars=gold");
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_SHOWN); // no wait, no fade
    item.SetLocked(true);
    // At a rate of 100, half a second would give particles if the locked item still ran its stars.
    item.Update(0.5f);
    EXPECT_EQ(item.GetMagicStarsParticleCount(), 0u);
    EXPECT_EQ(item.GetState(), ITEM_STATE_DISABLED);
    item.SetHighlightForLocked(true);
    item.Update(0.5f);
    EXPECT_GT(item.GetMagicStarsParticleCount(), 0u);
    EXPECT_EQ(item.GetState(), ITEM_STATE_DISABLED);
}

TEST_F(ItemBehaviour, DynamicStarsEmitOverTheObjectAtARateFromItsSize)
{
    AddStars(L"gold", 500.0f);
    struct Case {
        std::uint32_t w, h;
        float zoom;
        float rate;
    };
    // The rate is half the zoomed width times half the zoomed height over 128, and at least 12.
    // 100 x 80 gives 50 x 40 / 128 = 15.625 at zoom 1 and 100 x 80 / 128 = 62.5 at zoom 2; 20 x 20
    // gives 0.78 and is raised to 12.
    const std::vector<Case> cases = {
        {20, 20, 1.0f, 12.0f},           // 10 x 10 / 128 is below the floor
        {100, 80, 1.0f, 50.0f * 40.0f / 128.0f},
        {100, 80, 2.0f, 100.0f * 80.0f / 128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom));
        std::filesystem::remove_all(temp.Path() / "room");
        // The next picture has another size under the same name, so the old one has to leave the
        // resource manager first.
        manager->DeleteOneResource(L"thing", SpyTest::kRoom, Qorv::ResKind::Image, false);
        AddImages({L"thing"}, c.w, c.h);
        WriteRoom("thing {X=0, Y=0, ZoomX=" + std::to_string(c.zoom) + ", ZoomY=" + std::to_string(c.zoom) + "}\n",
                  "", "", "[THING]\nObject=thing\nMagicStars=gold\n");
        CreateReady();
        Qorv::aParticleSystem* stars = Item(L"THING").GetMagicStarsSystem();
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(Item(L"THING").GetMagicStarsFlags() & 1, 1);
        EXPECT_FLOAT_EQ(stars->GetEmissionRate(), c.rate);
        EXPECT_FLOAT_EQ(stars->GetParams().emitterSize.x, static_cast<float>(c.w) * c.zoom * 0.5f);
        EXPECT_TRUE(stars->HasEmissionArea());
    }
}

TEST_F(ItemBehaviour, StarPositionNeedsBothCoordinatesAndFollowsTheZoom)
{
    AddStars(L"gold", 10.0f);
    // A -1 for one coordinate discards the pair, the 10 included, and the stars sit at the
    // object's centre: 50 + 5 and 40 + 10.
    CSpyItem& item = Thing("MagicStars=gold\nMagicStarsPosition=10 -1");
    EXPECT_EQ(item.GetMagicStarsSystem()->GetEmitterPosition(), aVector2(55.0f, 50.0f));
    CSpyItem& placed = Thing("MagicStars=gold\nMagicStarsPosition=10 4");
    // The offset counts from the object's corner and is scaled: 50 + 10 x 2 = 70 and 40 + 4 x 2 =
    // 48. SetPos follows the zoom so that the corner is known to be (50, 40).
    placed.SetZoom({2.0f, 2.0f}, false, false);
    placed.SetPos({50.0f, 40.0f}, false);
    EXPECT_EQ(placed.GetMagicStarsSystem()->GetEmitterPosition(), aVector2(70.0f, 48.0f));
}

TEST_F(ItemBehaviour, GroupedStarsAdvanceOnlyOnTheirTurn)
{
    AddStars(L"gold", 100.0f);
    UseQuestEngine("[MagicStars_gold]\nGroup=1\nDynamicSize=0\n");
    CSpyItem& item = Thing("MagicStars=gold");
    EXPECT_TRUE(item.IsMagicStarsGrouped());
    // A grouped item waits for SetMagicStarsActive; until then the time passed to Update emits
    // nothing.
    item.Update(0.5f);
    EXPECT_EQ(item.GetMagicStarsParticleCount(), 0u);
    item.SetMagicStarsActive(true);
    item.Update(0.5f);
    EXPECT_GT(item.GetMagicStarsParticleCount(), 0u);
    item.SetMagicStarsActive(false); // the turn ends: reset, frozen without particles
    EXPECT_EQ(item.GetMagicStarsParticleCount(), 0u);
    item.Update(0.5f);
    EXPECT_EQ(item.GetMagicStarsParticleCount(), 0u);
}

TEST_F(ItemBehaviour, MissingStarsAreLoggedAndLeaveNone)
{
    // The capture has to be in place before Thing, because the error is logged while the item is
    // created.
    QorvTest::CaptureLog log;
    CSpyItem& item = Thing("MagicStars=none");
    EXPECT_EQ(item.GetMagicStarsState(), MAGIC_STARS_NONE);
    EXPECT_TRUE(log.HasError(L"CSpyItem::SetMagicStars(). Magic star \"MagicStars_none\" not find."));
    // Update and Draw have to cope with an item whose stars were asked for but not found.
    item.Update(0.1f);
    item.Draw(false);
}

} // namespace
