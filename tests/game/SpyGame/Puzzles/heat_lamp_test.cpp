// The heat lamp's glow on the letter and its registration.
#include "game/SpyGame/Puzzles/WHHeatLamp.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "platform/testing/display_hooks.h"
#include "puzzle_room_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

// Each colour byte gains round(glow alpha x glow byte) and saturates at 255; the canvas alpha stays; a
// glow pixel of alpha 0 adds nothing.
TEST(HeatLamp, GlowAddsItsWeightedColourAndSaturates)
{
    struct Case {
        std::uint32_t canvas, glow, expected;
    };
    const Case cases[] = {
        {0xFF102030u, 0x00FFFFFFu, 0xFF102030u},
        {0xFF102030u, 0xFF010203u, 0xFF112233u},
        {0x80F0F0F0u, 0xFF303030u, 0x80FFFFFFu},
        {0xFF000000u, 0x80FF0101u, 0xFF800101u}, // 128/255 x 255 = 128; 128/255 x 1 rounds to 1
        {0x40000000u, 0x40FF0000u, 0x40400000u}, // 64/255 x 255 = 64
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWHHeatLamp::AddGlow(c.canvas, c.glow), c.expected) << std::hex << c.canvas << " + " << c.glow;
}

TEST(HeatLamp, RegistersUnderItsKey)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"WHHeatLamp"));
    EXPECT_EQ(RoomClassRegistry().at(L"WHHeatLamp")()->GetClassName(), L"WHHeatLamp");
}

namespace {

class HeatLampRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // A 20 x 20 text wholly to be shown, a 10 x 10 fire, a strong brush and a fifth of the text to win.
    CWHHeatLamp& Open(const std::string& setup)
    {
        std::vector<PuzzleTest::ItemSpec> items = {
            {"LIGHT", 10, 10},          {"FIRE", 100, 100, 10, 10}, {"FIRE_LIGHT", 90, 90, 30, 30, 0x80FF8000u},
            {"LETTER_FIX", 300, 100},   {"TEXT1", 300, 100},        {"LETTER", 300, 200},
        };
        return PuzzleRoomTest::Open<CWHHeatLamp>("WHHeatLamp", items, "[SETUP]\n" + setup);
    }
};

} // namespace

// The lamp light follows its sine curve of one period per segment (1.0 at 0 and 1, 0.95 at 0.5): each half
// second dips to the next knot's value and comes back, and the second repeats.
TEST_F(HeatLampRoom, LightFlickersOnItsCurve)
{
    CWHHeatLamp& room = Open("Percent=0.2\n");
    const float expected[] = {0.975f, 0.95f, 0.975f, 1.0f, 0.975f, 1.0f, 0.975f, 0.95f, 0.975f, 0.95f};
    for (std::size_t step = 0; step < std::size(expected); ++step) {
        room.Update(0.125f, false);
        EXPECT_NEAR(room.GetLightAlpha(), expected[step], 1e-4f) << "at " << 0.125f * static_cast<float>(step + 1) << " s";
        EXPECT_NEAR(room.GetItem(L"LIGHT")->GetAlpha(), expected[step], 1e-4f);
    }
}

// The letter held over the room is heated by the fire once per frame by Density, whatever the frame time:
// a frame of a thousandth of a second shows as much as any other; held outside the room's view it is not
// heated, nor by the base's calls without time. Enough shown runs the win once.
TEST_F(HeatLampRoom, LetterOverTheFireShowsTheTextOncePerFrame)
{
    CWHHeatLamp& room = Open("Step=255\nDensity=1\nPercent=0.2\n");
    CSpyItem* letter = room.GetItem(L"LETTER");
    // The letter's top-left corner follows the mouse: 5 pixels above and left of the fire.
    const Qorv::aVector2 fire = room.GetItem(L"FIRE")->GetPos();
    const int x = static_cast<int>(fire.x) - 5, y = static_cast<int>(fire.y) - 5;
    MoveMouse(x, y);
    room.SetHeldItem(letter);
    EXPECT_TRUE(letter->IsCursorState());
    EXPECT_EQ(room.GetBrush().GetCounted(), 0);
    MoveMouse(x, 760); // below the room
    room.Update(0.02f, false);
    EXPECT_FALSE(letter->IsCursorState());
    EXPECT_EQ(room.GetBrush().GetCounted(), 0);
    MoveMouse(x, y);
    room.Update(0.001f, false);
    EXPECT_EQ(room.GetBrush().GetCounted(), 100);
    EXPECT_TRUE(room.IsRevealed());
    room.Update(0.02f, false);
    EXPECT_TRUE(room.IsWon());
}

// A Density of any size heats without overflow: one too small for a step of alpha, below 0 or not a
// number (or read as the default 0.1) shows nothing in one frame, one beyond any alpha shows the text at once.
TEST_F(HeatLampRoom, ADensityOfAnySizeShowsNothingOrAll)
{
    const struct {
        const char* density;
        std::int32_t counted;
    } cases[] = {{"nan", 0}, {"1e-40", 0}, {"-1", 0}, {"-1e30", 0}, {"1e30", 100}, {"1e10", 100}};
    for (const auto& c : cases) {
        CWHHeatLamp& room = Open(std::string("Step=255\nPercent=0.2\nDensity=") + c.density + "\n");
        const Qorv::aVector2 fire = room.GetItem(L"FIRE")->GetPos();
        MoveMouse(static_cast<int>(fire.x) - 5, static_cast<int>(fire.y) - 5);
        room.SetHeldItem(room.GetItem(L"LETTER"));
        room.Update(0.02f, false);
        EXPECT_EQ(room.GetBrush().GetCounted(), c.counted) << c.density;
        room.SetHeldItem(nullptr);
        env.reset(); // the next case in a world of its own
        env = std::make_unique<RoomsTest::Env>();
    }
}

// The revealed text is drawn with the room's zoom: at zoom 2 the 20 x 20 text covers 40 x 40 pixels.
TEST_F(HeatLampRoom, TheRevealedTextIsDrawnWithTheRoomZoom)
{
    CWHHeatLamp& room = Open("Step=255\nDensity=1\nPercent=0.2\n");
    const Qorv::aVector2 fire = room.GetItem(L"FIRE")->GetPos();
    MoveMouse(static_cast<int>(fire.x) - 5, static_cast<int>(fire.y) - 5);
    room.SetHeldItem(room.GetItem(L"LETTER"));
    room.Update(0.02f, false);
    ASSERT_TRUE(room.IsRevealed());
    for (const float zoom : {1.0f, 2.0f}) {
        room.SetZoom(Qorv::aVector2(zoom, zoom), false);
        Qorv::Platform::Test::ClearRecordedDraws();
        Qorv::Platform::Test::RecordDraws(true);
        room.DrawHeldItem();
        graph->GetDevice().Flush();
        Qorv::Platform::Test::RecordDraws(false);
        const std::vector<Qorv::Platform::Test::DrawCall> draws = Qorv::Platform::Test::RecordedDraws();
        ASSERT_FALSE(draws.empty());
        const Qorv::Platform::Test::DrawCall& text = draws.back();
        ASSERT_EQ(text.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(text.vertices[1].x - text.vertices[0].x, 20.0f * zoom);
        EXPECT_FLOAT_EQ(text.vertices[2].y - text.vertices[0].y, 20.0f * zoom);
    }
}
