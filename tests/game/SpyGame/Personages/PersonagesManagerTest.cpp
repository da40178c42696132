// The personages manager: who is created and who starts, the refusal of lists no game can be played with,
// selection, and the save of the manager with its personages and pools.
#include "personages_env.h"

#include "support/named_save.h"
#include "qorv/util/a_random.h"

#include <gtest/gtest.h>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

bool HasErrorContaining(const Lines& lines, const std::wstring& part)
{
    for (const std::wstring& line : lines)
        if (line.find(part) != std::wstring::npos) return true;
    return false;
}

} // namespace

// Both personages read their files and are reset at the start; only the start one is active and current.
// A name listed twice is created twice, and lookups find the first.
TEST(PersonagesManager, TheSecondOfTwoStarts)
{
    Env env;
    env.Room("Hall", L"");
    env.Ai(L"[ROOM]\r\nRoomTask = Ann's\r\n", "Hall", "Ann");
    env.Ai(L"[ROOM]\r\nRoomTask = Hero's\r\n", "Hall");
    ASSERT_TRUE(env.Load(L"PersonagesList = Ann, Hero Ann\r\nStartPersonages = Hero\r\n"));
    CPersonagesManager& manager = *env.personages;
    ASSERT_EQ(manager.GetPersonages().size(), 3u);
    EXPECT_EQ(manager.FindPersonage(L"Ann"), manager.GetPersonages()[0].get());
    CPersonage* current = manager.Begin(false);
    ASSERT_EQ(current, &env.Hero());
    EXPECT_EQ(manager.GetActivePersonages(), Lines{L"Hero"});
    EXPECT_EQ(manager.FindPersonage(L"Ann")->GetRoomInfo(L"Hall").roomTask, L"Ann's");
    EXPECT_EQ(current->GetRoomInfo(L"Hall").roomTask, L"Hero's");
    EXPECT_EQ(current->GetInventory().GetEntityName(), L"<Inventory: Hero>");
    EXPECT_FALSE(manager.SelectPersonage(L"Ann")) << "not active";
    EXPECT_EQ(manager.GetCurrentPersonage(), &env.Hero());
    EXPECT_FALSE(manager.SelectPersonage(L"Hero")) << "false also when it switched";
    EXPECT_EQ(manager.GetCurrentPersonage(), &env.Hero());
    EXPECT_EQ(env.Errors(), Lines{});
}

// Lists no game can be played with are logged and refused instead of failing hard; start names that are not
// personages are dropped with a log line.
TEST(PersonagesManager, UnplayableListsAreRefused)
{
    const struct {
        const wchar_t* lines;
        bool created;
        const wchar_t* error;
        const wchar_t* current;
    } cases[] = {
        {L"PersonagesList = \r\nStartPersonages = Hero\r\n", false, L"!personages.empty()", nullptr},
        {L"StartPersonages = Hero\r\n", false, L"!personages.empty()", nullptr},
        {L"PersonagesList = Hero\r\n", false, L"!startPersonages.empty()", nullptr},
        {L"PersonagesList = Hero\r\nStartPersonages = Ghost\r\n", false, L"start personage \"Ghost\"", nullptr},
        {L"PersonagesList = Hero\r\nStartPersonages = Ghost Hero\r\n", true, L"start personage \"Ghost\"", L"Hero"},
    };
    for (const auto& c : cases) {
        Env env;
        env.Room("Hall", L"");
        EXPECT_EQ(env.Load(c.lines), c.created) << c.lines;
        EXPECT_TRUE(HasErrorContaining(env.Errors(), c.error)) << c.lines;
        CPersonage* current = env.personages->Begin(false);
        EXPECT_EQ(current ? current->GetName() : L"(none)", c.current ? c.current : L"(none)") << c.lines;
    }
}

// A restored game has the saved active list, current personage, pools, task marks, reaction texts and
// counts, not those of a fresh start; restoring and saving again gives the same bytes.
TEST(PersonagesManager, SaveRoundTrip)
{
    const auto build = [](Env& env) {
        env.Room("Hall", L"[LAMP]\r\n[VASE]\r\n[BOOK]\r\n[KEY]\r\nIsQuestItem=Inventory\r\n");
        env.Ai(L"[ROOM]\r\nRoomTask = Tidy\r\nISpyItemsCount = 2\r\nMustPickItems = KEY\r\n[LAMP]\r\nAbout = Dim.\r\n",
               "Hall");
        env.Ai(L"[INVESTIGATION]\r\nMustClickItems = BOOK\r\n", "", "Ann");
        return env.Load(L"PersonagesList = Hero Ann\r\nStartPersonages = Hero Ann\r\n");
    };
    std::vector<std::uint8_t> saved;
    Lines drawn;
    {
        Env first;
        ASSERT_TRUE(build(first));
        Qorv::SRand(3);
        CPersonage& hero = *first.personages->Begin(false);
        hero.EnterToRoom(L"Hall");
        hero.MarkItemInTasks(ItemKey(L"KEY", L"Hall"));
        EXPECT_EQ(hero.GetThinkAboutItem(ItemKey(L"LAMP", L"Hall")), L"Dim.");
        hero.ChangeItemInfo(ItemKey(L"LAMP", L"Hall"), L"About", L"Bright.");
        hero.ChangeRoomInfo(L"Hall", L"RoomTask", L"Done");
        hero.GetRoomState(L"Hall").entries.push_back({ItemKey(L"KEY", L"Hall"), 0.5f});
        first.personages->FindPersonage(L"Ann")->MarkClickInTasks(ItemKey(L"BOOK", L"Hall"));
        first.personages->SelectPersonage(L"Ann");
        ASSERT_EQ(first.personages->GetCurrentPersonage(), first.personages->FindPersonage(L"Ann"));
        drawn = Names(hero.GetRoomInfo(L"Hall").iSpyTasks);
        saved = QorvTest::SaveNamed(*first.personages);
    }

    Env second;
    ASSERT_TRUE(build(second));
    Qorv::SRand(99);
    second.personages->Begin(false);
    QorvTest::RestoreNamed(*second.personages, saved);
    CPersonage& restored = second.Hero();
    EXPECT_EQ(second.personages->GetCurrentPersonage()->GetName(), L"Ann");
    EXPECT_EQ(second.personages->GetActivePersonages(), (Lines{L"Hero", L"Ann"}));
    EXPECT_EQ(restored.GetCurrentRoomName(), L"Hall");
    EXPECT_EQ(restored.FindItemInfo(ItemKey(L"LAMP", L"Hall"))->about, L"Bright.");
    EXPECT_EQ(restored.GetItemTouchCount(ItemKey(L"LAMP", L"Hall")), 1);
    EXPECT_EQ(restored.GetRoomInfo(L"Hall").roomTask, L"Done");
    EXPECT_EQ(restored.GetRoomInfo(L"Hall").enterCount, 1);
    EXPECT_EQ(Names(restored.GetRoomInfo(L"Hall").iSpyTasks), drawn);
    EXPECT_EQ(Names(restored.GetRoomInfo(L"Hall").roomTasks)[0], L"KEY*");
    EXPECT_EQ(restored.GetRoomState(L"Hall").entries.size(), 1u);
    EXPECT_EQ(Names(second.personages->FindPersonage(L"Ann")->GetInvTaskList()), Lines{L"BOOK*"});
    EXPECT_EQ(QorvTest::SaveNamed(*second.personages), saved);
    EXPECT_EQ(second.Errors(), Lines{});
}
