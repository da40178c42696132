// The combination lock's numbers and snap, and the settings it refuses.
#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"
#include "puzzle_room_env.h"
#include "rooms_test_env.h"
#include "support/capture_log.h"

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

namespace {

class CombinationLockRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    Lock& OpenLock(const std::string& dropTime)
    {
        const std::vector<PuzzleTest::ItemSpec> items = {
            {"WHEEL", 100, 100, 60, 60}, {"LOCK1", 300, 100}, {"LOCK2", 330, 130},
            {"LOCK_DOWN", 300, 300},     {"PIN0", 10, 10},
        };
        return Open<Lock>("PW_Balcony_CombinationLock", items, "",
                          "[Puzzle]\nRotateItem = WHEEL\nCode = 4\nLockItems = LOCK1, LOCK2\nLockDropTime = " +
                              dropTime + "\n");
    }
};

} // namespace

// Whatever the drop time, the opened lock's drop ends within the longest drop (an hour) and the lock is
// completed with its parts at their open place; the skip opens a playing lock once and nothing else. A
// time beyond the hour is logged and cut to it.
TEST_F(CombinationLockRoom, ADropOfAnyLengthEndsAndTheSkipOpensTheLockOnce)
{
    const struct {
        const char* dropTime;
        int frames; // of 60 s each, until the drop has ended
        bool cut;
    } cases[] = {{"nan", 61, false}, {"inf", 61, false}, {"1e30", 61, true}, {"1e10", 61, true}, {"3600", 61, false},
                 {"0.5", 1, false},  {"1e-40", 1, false}, {"0", 1, false},   {"-1e30", 1, false}, {"-inf", 1, false}};
    for (const auto& c : cases) {
        QorvTest::CaptureLog log;
        Lock& lock = OpenLock(c.dropTime);
        ASSERT_EQ(lock.GetLockState(), 0) << c.dropTime;
        lock.SkipPuzzle();
        EXPECT_EQ(lock.GetLockState(), 1) << c.dropTime;
        EXPECT_TRUE(lock.GetItem(L"PIN0")->IsVisible());
        int frames = 0;
        while (lock.GetLockState() == 1 && frames < 100) {
            lock.SkipPuzzle(); // refused while the lock drops
            lock.Update(60.0f, false);
            ++frames;
        }
        EXPECT_EQ(lock.GetLockState(), 2) << c.dropTime;
        EXPECT_LE(frames, c.frames) << c.dropTime;
        const Qorv::aVector2 down = lock.GetItem(L"LOCK_DOWN")->GetPos();
        const Qorv::aVector2 lead = lock.GetItem(L"LOCK1")->GetPos();
        EXPECT_NEAR(lead.x, down.x, 0.01f) << c.dropTime;
        EXPECT_NEAR(lead.y, down.y, 0.01f) << c.dropTime;
        EXPECT_NEAR(lock.GetItem(L"LOCK2")->GetPos().y - lead.y, 30.0f, 0.01f) << c.dropTime;
        lock.SkipPuzzle();
        EXPECT_EQ(lock.GetLockState(), 2) << c.dropTime;
        // "nan" and "inf" read 0, as a word that is not a number does: the lock drops at once, without a line.
        const std::string text = c.dropTime;
        if (text != "nan" && text != "inf") {
            EXPECT_EQ(log.CountErrors(L"LockDropTime = " + std::wstring(text.begin(), text.end()) +
                                      L": above 3600; 3600 is taken"),
                      c.cut ? 1u : 0u)
                << c.dropTime;
        }
        env.reset(); // the next case in a world of its own
        env = std::make_unique<RoomsTest::Env>();
    }
}
