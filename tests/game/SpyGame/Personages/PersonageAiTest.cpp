// The ".ai" files of a personage: what each key becomes, what is logged for bad entries, the order the
// files are read in, and the reset that makes the read values current.
#include "personages_env.h"

#include <gtest/gtest.h>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

std::wstring Targets(const std::vector<ItemKey>& keys)
{
    std::wstring text;
    for (const ItemKey& key : keys)
        text += (text.empty() ? L"" : L" ") + key.ToText();
    return text;
}

std::wstring Changes(const std::vector<ItemInfoChange>& changes)
{
    std::wstring text;
    for (const ItemInfoChange& c : changes)
        text += (text.empty() ? L"" : L" ") + c.personage + L"|" + c.room + L"|" + c.item + L"|" + c.type + L"|" + c.value;
    return text;
}

} // namespace

// One item section per case in the room "Hall": the value read and the log line it gives.
TEST(PersonageAi, ItemSectionsTable)
{
    struct Case {
        const wchar_t* section; // keys of the item section "X"
        std::wstring (*read)(const PersonageItemInfo&);
        const wchar_t* expected;
        const wchar_t* error; // or null
    };
    const auto useTo = [](const PersonageItemInfo& i) { return Targets(i.useToInitial); };
    const auto atPick = [](const PersonageItemInfo& i) { return Changes(i.changesAtPick); };
    const Case cases[] = {
        {L"UseTo = Cellar:DOOR,  BOX", useTo, L"Cellar:DOOR :BOX", nullptr},
        {L"UseTo = ONESELF", useTo, L":ONESELF", nullptr},
        {L"UseTo = ONESELF DOOR", useTo, L":ONESELF :DOOR",
         L"CPersonage::LoadRoomAiData(). Error in expression: \"ONESELF DOOR\""},
        {L"ChangeItemInfoAtPick = @Ann:#Cellar:$DOOR:About:Open, $BOX:UseTo:CLS", atPick,
         L"Ann|Cellar|DOOR|About|Open ||BOX|UseTo|", nullptr},
        {L"ChangeItemInfoAtPick = @ALL:RoomTask:Go", atPick, L"ALL|||RoomTask|Go", nullptr},
        {L"ChangeItemInfoAtPick = $BOX:Open", atPick, L"||BOX||Open",
         L"CPersonage::ParseKey_ChangeItemInfo(). [Hero] Not found type in script \"$BOX:Open\""},
        {L"ChangeStateAtUse = @LID:Opened:1 Shut", [](const PersonageItemInfo& i) {
             std::wstring text;
             for (const ItemStateChange& c : i.stateChanges) text += c.item + L"|" + c.state + L"|" + c.value + L" ";
             return text;
         },
         L"LID|Opened|1 ||Shut ", L"CPersonage::ChangeState(). [Hero] Not found type in script \"Shut\""},
        {L"About = Old.\r\nAddScoreOnPick = 5", [](const PersonageItemInfo& i) {
             return i.aboutInitial + L"/" + i.about + L"/" + std::to_wstring(i.scoreOnPick);
         },
         L"Old.//5", nullptr},
    };
    for (const Case& c : cases) {
        Env env;
        env.Room("Hall", L"");
        env.Ai(L"[X]\r\n" + std::wstring(c.section) + L"\r\n", "Hall");
        ASSERT_TRUE(env.Load());
        const PersonageItemInfo* info = env.Hero().FindItemInfo(ItemKey(L"X", L"Hall"));
        ASSERT_NE(info, nullptr) << c.section;
        EXPECT_EQ(c.read(*info), c.expected) << c.section;
        EXPECT_EQ(env.Errors(), c.error ? Lines{c.error} : Lines{}) << c.section;
    }
}

// The sections "INVESTIGATION" and "ROOM" (matched exactly; "room" is an item), the difficulty clamp, and
// the files' order: the room file of "_rooms.list", then the investigation file, whose item sections take
// the investigation's name as room; a later file replaces an item section of the same key entirely.
TEST(PersonageAi, SectionsFilesAndOrder)
{
    Env env;
    env.Room("Hall", L"[LAMP]\r\n");
    env.Room("Cellar", L"");
    env.Ai(L"[ROOM]\r\nRoomTask = Tidy\r\nISpyDiffLevel = 9\r\nISpyItemsCount = 0\r\nShuffleTasks = 1\r\n"
           L"MustClickItems = LAMP\r\n[room]\r\nAbout = an item\r\n[LAMP]\r\nAbout = Dim.\r\nClickUse = Use\r\n",
           "Hall");
    env.Ai(L"[ROOM]\r\nISpyDiffLevel = -1\r\n", "Cellar");
    env.Ai(L"[INVESTIGATION]\r\nInvTask = Solve it\r\nMustPickItems = KEY, Coin[2]\r\nMustApplyItems = OIL\r\n"
           L"[ROOM]\r\nRoomTask = Case title\r\n[LAMP]\r\nAbout = Case lamp.\r\n");
    ASSERT_TRUE(env.Load());
    CPersonage& hero = env.Hero();
    EXPECT_EQ(hero.GetInvTask(), L"Solve it");
    EXPECT_EQ(Names(hero.GetInvTaskList()), (Lines{L"KEY*", L"Coin*", L"OIL*"})) << "not reset yet";
    // A plain entry names a record without items, but in "MustApplyItems", where it is the item's task.
    ASSERT_EQ(hero.GetInvTaskList().size(), 3u);
    EXPECT_TRUE(hero.GetInvTaskList()[0].GetItems().empty());
    EXPECT_EQ(hero.GetInvTaskList()[2].GetItems().size(), 1u);
    const PersonageRoomInfo& hall = hero.GetRoomInfo(L"Hall");
    EXPECT_EQ(hall.roomTaskInitial, L"Tidy");
    EXPECT_EQ(hall.iSpyDiffLevel, 5u);
    EXPECT_TRUE(hall.shuffleTasks);
    ASSERT_EQ(hall.taskTemplate.size(), 1u);
    EXPECT_EQ(hall.taskTemplate[0].GetType(), TASK_CLICK);
    EXPECT_EQ(hero.GetRoomInfo(L"Cellar").iSpyDiffLevel, 5u) << "-1 reads as the largest unsigned value";
    EXPECT_EQ(hero.GetRoomInfo(L"Case").roomTaskInitial, L"Case title");
    EXPECT_TRUE(hero.HasItemInfo(ItemKey(L"room", L"Hall")));
    EXPECT_EQ(hero.FindItemInfo(ItemKey(L"LAMP", L"Case"))->aboutInitial, L"Case lamp.");
    EXPECT_EQ(hero.FindItemInfo(ItemKey(L"LAMP", L"Hall"))->about, L"") << "current values wait for the reset";
    EXPECT_EQ(hero.GetRoomInfo(L"Attic").iSpyDiffLevel, 2u) << "an info made by a lookup has the defaults";
    EXPECT_EQ(env.Errors(), Lines{});

    env.personages->Begin(false);
    EXPECT_EQ(hero.FindItemInfo(ItemKey(L"LAMP", L"Hall"))->about, L"Dim.");
    EXPECT_EQ(hero.GetRoomInfo(L"Hall").roomTask, L"Tidy");
    EXPECT_EQ(Names(hero.GetInvTaskList()), (Lines{L"KEY*", L"Coin", L"OIL"}))
        << "open after the reset, but the record without items";

    // A second file for the room replaces the item's section entirely (no ClickUse left).
    env.Ai(L"[LAMP]\r\nAbout = Bright.\r\n", "Hall");
    ASSERT_TRUE(hero.LoadRoomAiData(L"gamedata:_Investigations/Case/Hall/", L"Hall"));
    EXPECT_EQ(hero.FindItemInfo(ItemKey(L"LAMP", L"Hall"))->clickUseInitial, L"");
    EXPECT_FALSE(hero.LoadRoomAiData(L"gamedata:_Investigations/Case/Attic/", L"Attic")) << "no file, no message";
    EXPECT_EQ(env.Errors(), (Lines{L"CPersonage::InitRoomTaskList(). Room \"Attic\" not exist!",
                                   L"CPersonage::InitRoomTaskList(). Room \"Case\" not exist!"}));
}

// The lines of "_rooms.list" name the room folders as written, as the rooms manager reads them: a line with
// a leading blank names no folder of the rooms, and an empty line is a line too (no file there).
TEST(PersonageAi, RoomsListLinesAreTakenAsWritten)
{
    Env env;
    env.Room("Hall", L"");
    env.Room("Cellar", L"");
    env.Ai(L"[LAMP]\r\nAbout = Dim.\r\n", "Hall");
    env.Ai(L"[LAMP]\r\nAbout = Damp.\r\n", "Cellar");
    env.data.Text("_Investigations/Case/_rooms.list", L"Hall\r\n\r\n Cellar\r\n");
    ASSERT_TRUE(env.Load());
    EXPECT_TRUE(env.Hero().HasItemInfo(ItemKey(L"LAMP", L"Hall")));
    EXPECT_FALSE(env.Hero().HasItemInfo(ItemKey(L"LAMP", L"Cellar")));
    EXPECT_FALSE(env.Hero().HasItemInfo(ItemKey(L"LAMP", L" Cellar")));
}
