// The combination lock's numbers and snap, and the settings it refuses.
#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <string>

using Lock = CPW_Balcony_CombinationLock;
using RoomsTest::Env;
using RoomsTest::LinesFrom;

TEST(CombinationLock, TheNumberUnderThePointerCountsHalfAStepEitherSide)
{
    const struct {
        float angle, graduation;
        std::int32_t offset, number;
    } cases[] = {
        {0.3f, 10.0f, 0, 0},   {0.4f, 10.0f, 0, 1},     {Lock::kTwoPi - 0.01f, 10.0f, 0, 0},
        {0.0f, 10.0f, 3, 3},   {8 * 0.6283185f, 10.0f, 3, 1}, {-0.4f, 10.0f, 0, 9},
        {0.0f, 10.0f, -1, 9},  {3.2f, 1.0f, 0, 0},   {0.4f, 10.0f, 2147483647, 8},
        {0.4f, 10.0f, -2147483647 - 1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lock::NumberAt(c.angle, c.graduation, c.offset), c.number) << c.angle << " offset " << c.offset;
    EXPECT_NEAR(Lock::Snapped(0.4f, 10.0f), 0.6283185f, 1e-5f);
    EXPECT_NEAR(Lock::Snapped(0.3f, 10.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Lock::Snapped(Lock::kTwoPi - 0.1f, 10.0f), 0.0f, 1e-5f) << "a whole turn is 0";
}

// A graduation below 1, beyond a 32-bit count or not a number gives the wheel ten numbers, without a log
// line of the room's own; a large one in range is taken; a lock part without an item is left out.
TEST(CombinationLock, AGraduationWithoutAWholeCountTakesTenAndMissingPartsAreLeftOut)
{
    const struct {
        const char* text;
        float graduation;
    } cases[] = {{"0.5", 10.0f}, {"3601", 3601.0f}, {"2147483647", 10.0f}, {"1e30", 10.0f}, {"nan", 10.0f}};
    for (const auto& c : cases) {
        const std::string graduation = c.text;
        Env env;
        env.Room("Case", "Lock", "PW_Balcony_CombinationLock",
                 "[Puzzle]\nRotateItem = WHEEL\nGraduation = " + graduation +
                     "\nCode = 4, 4\nLockItems = LOCK1, NOTHING\n");
        env.Write("_Locations/Case/Lock/layouts.list", "wheel {X=100, Y=100}\nlock1 {X=400, Y=100}\n");
        env.Write("_Investigations/Case/Lock/items_ext.ini", "[WHEEL]\nObject=wheel\n\n[LOCK1]\nObject=lock1\n");
        env.Investigation("Case", "Lock\n");
        env.LoadInvestigation(L"Case");
        Lock& room = *env.Get<Lock>(L"Lock");
        room.Reset(true);
        QorvTest::CaptureLog log;
        room.InitAfterResources();
        EXPECT_TRUE(LinesFrom(log, L"CPW_Balcony_CombinationLock::").empty()) << graduation;
        EXPECT_EQ(room.GetGraduation(), c.graduation) << graduation;
        EXPECT_EQ(room.GetCode(), (std::vector<std::int32_t>{4, 4}));
        ASSERT_EQ(room.GetLockItems().size(), 1u);
        EXPECT_EQ(room.GetLeadLockItem(), room.GetLockItems().front());
        EXPECT_EQ(room.GetNumber(), 0);
    }
}
