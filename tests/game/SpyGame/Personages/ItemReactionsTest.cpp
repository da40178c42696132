// How items react to the personage: the reaction queries, use on itself, looking, picks and applying a
// held item, and the change entries they run on this and other personages.
#include "personages_env.h"

#include <gtest/gtest.h>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

class ItemReactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.Room("Hall", L"[LAMP]\r\n[VASE]\r\n[CUP1]\r\n[CUP2]\r\n[BOX]\r\n[KEY]\r\nIsQuestItem=Inventory\r\n");
        env.Ai(L"[ROOM]\r\nISpyItemsCount = 1\r\nMustUseItems = BOX\r\nMustApplyItems = KEY\r\n"
               L"[LAMP]\r\nUseTo = ONESELF\r\nAbout = A lamp.\r\nChangeItemInfoAtUse = $BOX:About:Lit, #Hall:$ROOM:RoomTask:Lit\r\n"
               L"[KEY]\r\nUseTo = Hall:BOX\r\nChangeItemInfoAtUse = $CUP?:ClickUse:Gone, @ALL:$VASE:About:Seen\r\n"
               L"[BOX]\r\nAbout = Shut.\r\nClickUse = Open it\r\n[CUP1]\r\n[CUP2]\r\n[VASE]\r\n",
               "Hall");
        env.Ai(L"[VASE]\r\n", "Hall", "Ann");
        ASSERT_TRUE(env.Load(L"PersonagesList = Hero Ann\r\nStartPersonages = Hero\r\n"));
        hero = env.personages->Begin(false);
        hero->EnterToRoom(L"Hall");
        env.Errors();
    }
    ItemKey Key(const wchar_t* item) const { return ItemKey(item, L"Hall"); }

    Env env;
    CPersonage* hero = nullptr;
};

} // namespace

// An item used on itself has no pick reaction even when a hidden-object task names it; an item with use
// targets, or named by a hidden-object task, can be collected; anything else has no reaction.
TEST_F(ItemReactions, ReactionQueries)
{
    const std::wstring drawn = hero->GetRoomInfo(L"Hall").iSpyTasks.at(0).GetCurrentItem().name;
    const struct {
        std::wstring item;
        bool reaction, oneself;
    } cases[] = {
        {L"LAMP", false, true},
        {L"KEY", true, false},
        {L"BOX", drawn == L"BOX", false},
        {drawn, drawn != L"LAMP", drawn == L"LAMP"},
        {L"GHOST", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hero->HasItemReaction(Key(c.item.c_str())), c.reaction) << c.item;
        EXPECT_EQ(hero->IsUseToOneself(Key(c.item.c_str())), c.oneself) << c.item;
    }
    EXPECT_FALSE(hero->IsUseToNone(Key(L"KEY")));
    EXPECT_TRUE(hero->HasUseToTarget(L"KEY", Key(L"BOX")));
    hero->ChangeItemInfo(Key(L"KEY"), L"UseTo", L"BOX");
    EXPECT_FALSE(hero->HasUseToTarget(L"KEY", Key(L"BOX"))) << "a target without a room name never matches";
    hero->ChangeItemInfo(Key(L"KEY"), L"UseTo", L"Hall:BOX");
    EXPECT_FALSE(hero->HasUseToTarget(L"KEY", Key(L"VASE")));
    EXPECT_FALSE(hero->HasUseToTarget(L"GHOST", Key(L"BOX")));
    EXPECT_EQ(hero->GetItemClickUse(Key(L"BOX")), L"Open it");
    EXPECT_EQ(hero->GetItemClickUse(Key(L"GHOST")), L"");
    EXPECT_FALSE(hero->HasItemInfo(Key(L"GHOST"))) << "queries make no info";
}

// Using the lamp on itself counts an action and a touch and runs its changes: the box's text, the room's
// task title through "ROOM". Looking twice counts two touches. Applying the key to the box marks the use
// and the apply task and changes every "CUP?" and, for every personage ("ALL"), the vase.
TEST_F(ItemReactions, ActionsMarkTasksAndRunChanges)
{
    hero->SetFocusedItem(L"LAMP");
    hero->OnClickAtFocusedItem(Key(L"LAMP"));
    EXPECT_EQ(hero->GetItemActionCount(Key(L"LAMP")), 1);
    EXPECT_EQ(hero->GetItemTouchCount(Key(L"LAMP")), 1);
    EXPECT_EQ(hero->FindItemInfo(Key(L"BOX"))->about, L"Lit");
    EXPECT_EQ(hero->GetRoomInfo(L"Hall").roomTask, L"Lit");
    EXPECT_EQ(hero->GetThinkAboutItem(Key(L"BOX")), L"Lit");
    hero->GetThinkAboutItem(Key(L"BOX"));
    EXPECT_EQ(hero->GetItemTouchCount(Key(L"BOX")), 2);

    hero->SetFocusedItem(L"BOX");
    hero->OnClickAtFocusedItem(Key(L"BOX"));
    hero->OnApplyItemToFocusedItem(L"KEY");
    EXPECT_EQ(hero->GetItemActionCount(Key(L"BOX")), 1);
    EXPECT_EQ(hero->GetItemTouchCount(Key(L"KEY")), 1);
    const GroupItemsTaskList& tasks = hero->GetRoomInfo(L"Hall").roomTasks;
    EXPECT_TRUE(tasks.at(0).IsComplete()) << "BOX used";
    EXPECT_TRUE(tasks.at(1).IsComplete()) << "KEY applied";
    EXPECT_EQ(hero->GetItemClickUse(Key(L"CUP1")), L"Gone");
    EXPECT_EQ(hero->GetItemClickUse(Key(L"CUP2")), L"Gone");
    EXPECT_EQ(hero->FindItemInfo(Key(L"VASE"))->about, L"Seen");
    EXPECT_EQ(env.personages->FindPersonage(L"Ann")->FindItemInfo(Key(L"VASE"))->about, L"Seen");

    hero->OnApplyItemToFocusedItem(L"GHOST");
    hero->GetThinkAboutItem(ItemKey(L"BOX", L""));
    EXPECT_EQ(env.Errors(), (Lines{L"CPersonage::OnClickAtFocusedItem(). [\"Hero\"] Not specified use item \"Hall:BOX\"",
                                   L"CPersonage::OnApplyItemToFocusedItem(). [Hero] Not specified use item 'GHOST' to 'BOX'",
                                   L"CPersonage::GetThinkAboutItem(). Room or item parameter is empty!"}));
}

// A pick marks the item's pick tasks and runs its changes at pick; a change for a personage that does not
// exist is logged and skipped. The reset brings back the texts of the files.
TEST_F(ItemReactions, PickChangesAndReset)
{
    hero->ApplyItemScripts({{L"Zed", L"VASE", L"", L"About", L"x"}});
    EXPECT_EQ(env.Errors(), Lines{L"CPersonage::ApplyItemScripts(). [Hero] Not found dest item \"VASE\" for personage \"Zed\""});
    hero->ChangeItemInfo(Key(L"KEY"), L"UseTo", L"");
    EXPECT_FALSE(hero->HasItemReaction(Key(L"KEY")));
    hero->ChangeItemInfo(Key(L"KEY"), L"UseTo", L"ONESELF");
    EXPECT_TRUE(hero->IsUseToOneself(Key(L"KEY")));
    env.personages->Begin(false);
    EXPECT_TRUE(hero->HasUseToTarget(L"KEY", Key(L"BOX")));
    EXPECT_EQ(hero->FindItemInfo(Key(L"BOX"))->about, L"Shut.");
}
