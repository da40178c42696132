// Hidden-object tasks: the pools by difficulty tier, drawing from a seeded random generator, fallbacks,
// the one regeneration and its shortfall messages.
#include "personages_env.h"

#include "support/named_save.h"
#include "qorv/util/a_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

// Tiers 0 (LAMP), 1 (VASE, the group G01 of levels 0 and 1, the group G11), 2 (BOOK, the group G12 of levels
// 1 and 2) and 4 (HARP, never drawn); the quest item KEY is never a candidate.
const wchar_t* const kHallItems =
    L"[LAMP]\r\nDiffLevel=0\r\n[VASE]\r\nDiffLevel=1\r\n[BOOK]\r\nDiffLevel=2\r\n[HARP]\r\nDiffLevel=4\r\n"
    L"[A1]\r\nISpyGroup=G12\r\nDiffLevel=1\r\n[A2]\r\nISpyGroup=G12\r\nDiffLevel=2\r\n"
    L"[B1]\r\nISpyGroup=G11\r\nDiffLevel=1\r\n[B2]\r\nISpyGroup=G11\r\nDiffLevel=1\r\n"
    L"[C1]\r\nISpyGroup=G01\r\nDiffLevel=0\r\n[C2]\r\nISpyGroup=G01\r\nDiffLevel=1\r\n"
    L"[KEY]\r\nIsQuestItem=Inventory\r\nDiffLevel=0\r\n";

std::map<std::int32_t, Lines> Tiers(const ISpyPool& pool)
{
    std::map<std::int32_t, Lines> tiers;
    for (const auto& [tier, list] : pool)
        for (const CGroupItemsTask& task : list)
            tiers[tier].push_back(task.GetCurrentItem().name);
    return tiers;
}

} // namespace

TEST(ISpyTasks, PoolTiersByDifficulty)
{
    Env env;
    env.Room("Hall", kHallItems);
    ASSERT_TRUE(env.Load());
    env.personages->Begin(false);
    const ISpyPool* pool = env.personages->GetISpyPool(L"Hall");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Tiers(*pool), (std::map<std::int32_t, Lines>{{0, {L"LAMP"}},
                                                            {1, {L"G01", L"G11", L"VASE"}},
                                                            {2, {L"G12", L"BOOK"}},
                                                            {4, {L"HARP"}}}));
    EXPECT_EQ(env.personages->GetISpyPool(L"Attic"), nullptr);
}

// Level 0 draws tier 0 while it has candidates, then falls back to tier 1, then 2; a draw without
// regeneration from an empty pool logs the shortfall. With level 2 an empty tier 1 falls back to tier 0
// before tier 2.
TEST(ISpyTasks, DrawsByLevelWithFallbacks)
{
    Env env;
    env.Room("Hall", kHallItems);
    env.Room("Den", L"[LAMP]\r\nDiffLevel=0\r\n[BOOK]\r\nDiffLevel=2\r\n");
    env.Ai(L"[ROOM]\r\nISpyDiffLevel = 0\r\n", "Hall");
    env.Ai(L"[ROOM]\r\nISpyDiffLevel = 2\r\n", "Den");
    ASSERT_TRUE(env.Load());
    Qorv::SRand(7);
    CPersonage& hero = *env.personages->Begin(false);
    for (int i = 0; i < 7; ++i)
        hero.GenISpyTaskInRoom(L"Hall", 1, false);
    const Lines drawn = Names(hero.GetRoomInfo(L"Hall").iSpyTasks);
    ASSERT_EQ(drawn.size(), 6u) << "HARP of level 4 is never drawn";
    EXPECT_EQ(drawn[0], L"LAMP");
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(drawn[i] == L"G01" || drawn[i] == L"G11" || drawn[i] == L"VASE") << drawn[i];
    EXPECT_EQ(env.Errors(), Lines{L"CPersonage::GenISpyTaskInRoom(). Room: Hall. Find 0 items from required 1 items "
                                  L"for generate ISpy!"});
    EXPECT_EQ(drawn, Names(hero.GetRoomInfo(L"Hall").roomTasks)) << "drawn tasks join the room's list too";

    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        env.personages->Begin(false); // the pools are rebuilt
        Qorv::SRand(seed);
        hero.GenISpyTaskInRoom(L"Den", 1, false);
        EXPECT_EQ(Names(hero.GetRoomInfo(L"Den").iSpyTasks), Lines{L"LAMP"}) << seed;
    }
}

// The start of a game draws each room's "ISpyItemsCount" from a seeded generator: the same seed gives the
// same list. Five wanted from three candidates: the three are drawn, the pool is rebuilt without them, and
// the second run dry ends the drawing with the "scarce" warning.
TEST(ISpyTasks, SeededDrawAtTheStartAndOneRegeneration)
{
    Env env;
    env.Room("Hall", kHallItems);
    env.Room("Den", L"[LAMP]\r\n[BOOK]\r\n[VASE]\r\n");
    env.Ai(L"[ROOM]\r\nISpyItemsCount = 4\r\nISpyDiffLevel = 5\r\n", "Hall");
    env.Ai(L"[ROOM]\r\nISpyItemsCount = 5\r\n", "Den");
    ASSERT_TRUE(env.Load());
    Qorv::SRand(1);
    CPersonage& hero = *env.personages->Begin(false);
    // Made by this test's first run with seed 1; every draw is a candidate of the room, none twice.
    EXPECT_EQ(Names(hero.GetRoomInfo(L"Hall").iSpyTasks), (Lines{L"VASE", L"G01", L"BOOK", L"G11"}));
    EXPECT_EQ(Names(hero.GetRoomInfo(L"Den").iSpyTasks).size(), 3u);
    EXPECT_EQ(env.Errors(), Lines{L"CPersonage::GenISpyTaskInRoom(). Room: Den. Warning, scarce ISpy items!"});
    EXPECT_FALSE(hero.IsRoomISpyComplete(L"Den", -1));
    hero.MarkItemInTasks(ItemKey(L"LAMP", L"Den"));
    hero.MarkItemInTasks(ItemKey(L"BOOK", L"Den"));
    EXPECT_TRUE(hero.IsRoomISpyComplete(L"Den", 2));
    EXPECT_FALSE(hero.IsRoomISpyComplete(L"Den", 1)) << "exactly n";
    hero.MarkItemInTasks(ItemKey(L"VASE", L"Den"));
    EXPECT_TRUE(hero.IsRoomISpyComplete(L"Den", -1));
    EXPECT_TRUE(hero.IsAllRoomTasksComplete(L"Den")) << "the room's copies were marked by the same picks";
}

// The pools are shared: at the start of a game the second personage draws from what the first one left and,
// when that runs dry, from the rebuilt pool without the tasks it already holds.
TEST(ISpyTasks, PersonagesShareThePools)
{
    Env env;
    env.Room("Den", L"[LAMP]\r\n[BOOK]\r\n[VASE]\r\n");
    env.Ai(L"[ROOM]\r\nISpyItemsCount = 2\r\n", "Den");
    env.Ai(L"[ROOM]\r\nISpyItemsCount = 2\r\n", "Den", "Ann");
    ASSERT_TRUE(env.Load(L"PersonagesList = Hero Ann\r\nStartPersonages = Hero\r\n"));
    Qorv::SRand(5);
    env.personages->Begin(false);
    Lines hero = Names(env.Hero().GetRoomInfo(L"Den").iSpyTasks);
    Lines ann = Names(env.personages->FindPersonage(L"Ann")->GetRoomInfo(L"Den").iSpyTasks);
    std::sort(hero.begin(), hero.end());
    std::sort(ann.begin(), ann.end());
    ASSERT_EQ(hero.size(), 2u);
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_NE(ann[0], ann[1]);
    Lines left = {L"BOOK", L"LAMP", L"VASE"};
    for (const std::wstring& name : hero)
        left.erase(std::find(left.begin(), left.end(), name));
    EXPECT_NE(std::find(ann.begin(), ann.end(), left[0]), ann.end()) << "the one the first personage left";
    EXPECT_EQ(env.Errors(), Lines{});
}

// Tiers above 2 hold candidates that drawing never takes: a room whose hidden copy of an item has difficulty
// 3 (a lone item) or 4 (a group of levels 3 and 4, 3.5 rounded up), and that asks for more tasks than the
// drawable ones, gets those and the "scarce" warning, whatever the seed; the pool keeps the harder ones, and
// its save holds every tier.
TEST(ISpyTasks, HarderCandidatesAreNeverDrawn)
{
    const auto build = [](Env& env) {
        env.Room("Den", L"[LAMP]\r\nDiffLevel=0\r\n[BOOK]\r\nDiffLevel=2\r\n[LAMP_COPY]\r\nVisible=0\r\nDiffLevel=3\r\n"
                        L"[X1]\r\nISpyGroup=G\r\nDiffLevel=3\r\n[X2]\r\nISpyGroup=G\r\nDiffLevel=4\r\n");
        env.Ai(L"[ROOM]\r\nISpyItemsCount = 4\r\nISpyDiffLevel = 5\r\n", "Den");
        return env.Load();
    };
    std::vector<std::uint8_t> saved;
    std::map<std::int32_t, Lines> left;
    {
        Env env;
        ASSERT_TRUE(build(env));
        for (std::uint32_t seed = 1; seed <= 16; ++seed) {
            Qorv::SRand(seed);
            CPersonage& hero = *env.personages->Begin(false);
            Lines drawn = Names(hero.GetRoomInfo(L"Den").iSpyTasks);
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(drawn, (Lines{L"BOOK", L"LAMP"})) << seed;
            EXPECT_EQ(env.Errors(), Lines{L"CPersonage::GenISpyTaskInRoom(). Room: Den. Warning, scarce ISpy items!"})
                << seed;
            EXPECT_EQ(Tiers(*env.personages->GetISpyPool(L"Den")),
                      (std::map<std::int32_t, Lines>{{3, {L"LAMP_COPY"}}, {4, {L"G"}}}))
                << seed;
        }

        saved = QorvTest::SaveNamed(*env.personages);
        left = Tiers(*env.personages->GetISpyPool(L"Den"));
    }
    Env second;
    ASSERT_TRUE(build(second));
    second.personages->Begin(false);
    second.Errors();
    QorvTest::RestoreNamed(*second.personages, saved);
    EXPECT_EQ(Tiers(*second.personages->GetISpyPool(L"Den")), left);
    EXPECT_EQ(QorvTest::SaveNamed(*second.personages), saved);
    EXPECT_EQ(second.Errors(), Lines{});
}
