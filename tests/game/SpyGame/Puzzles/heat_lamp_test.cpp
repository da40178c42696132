// The heat lamp's glow on the letter and its registration.
#include "game/SpyGame/Puzzles/WHHeatLamp.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>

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
