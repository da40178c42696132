// The water stop-cock's reset and its slots as "room_ext.ini" sets them.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/WaterStopCock.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

using RoomsTest::Env;

// The reset starts the count at 1 with empty slots (the cog items themselves are left to the room base's
// reset); the slots take Factor and Dir from their sections and 1 without one.
TEST(WaterStopCock, ResetEmptiesTheSlotsAndReadsEachSlotsFactors)
{
    Env env;
    env.Room("Case", "Cock", "WaterStopCock");
    std::string layout;
    std::string items;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        layout += "cog" + n + " {X=" + std::to_string(100 * i) + ", Y=100}\n";
        items += "[COG" + n + "]\nObject=cog" + n + "\nGroup=COGS\n\n";
    }
    env.Write("_Locations/Case/Cock/layouts.list", layout + "water_key {X=700, Y=100}\n");
    env.Write("_Investigations/Case/Cock/items_ext.ini", items + "[WATER_KEY]\nObject=water_key\n");
    env.Write("_Investigations/Case/Cock/room_ext.ini", "[SETUP]\nVelocity=90\n\n[#M_COG2]\nFactor=-1.5\nDir=-1\n");
    env.Investigation("Case", "Cock\n");
    env.LoadInvestigation(L"Case");
    CWaterStopCock& room = *env.Get<CWaterStopCock>(L"Cock");

    room.Reset(true);
    for (int i = 1; i <= 5; ++i)
        ASSERT_NE(room.GetItem(L"COG" + std::to_wstring(i)), nullptr) << i;
    EXPECT_EQ(room.GetCorrectCount(), 1);
    ASSERT_EQ(room.GetSlots().size(), 5u);
    const auto& second = room.GetSlots().at(L"#M_COG2");
    EXPECT_EQ(second.factor, -1.5f);
    EXPECT_EQ(second.dir, -1.0f);
    EXPECT_EQ(second.rightCog, L"COG2");
    EXPECT_EQ(room.GetSlots().at(L"#M_COG5").factor, 1.0f);
    EXPECT_EQ(room.GetSlots().at(L"#M_COG5").placedCog, nullptr);

    // The train's script calls do nothing before it is complete.
    room.RunUserFuncFromCode(L"StartRotate");
    EXPECT_FALSE(room.IsRotating());
}
