// The item commands of a room's script, run as the script runs them: what each does to its item, which
// item and room its arguments name, and what the loader drops.
#include "ProbeRooms.h"

#include "game/SpyGame/Events/ConditionReadings.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

using EventsTest::Lines;

namespace {

class ItemCommands : public EventsTest::ProbeRooms {
protected:
    // Runs the room script's user function to its end.
    void RunUser(const wchar_t* room, const wchar_t* name)
    {
        cDialogEvents& script = Script(room);
        script.RunFunction(script.FindUserFunction(name));
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // The room's items from the bottom of its draw order up.
    Lines DrawOrder(const wchar_t* room)
    {
        Lines names;
        for (const CSpyItem* item : Room(room).GetItems().GetDrawOrder())
            names.push_back(item->GetName());
        return names;
    }
};

} // namespace

// The one-item commands and those with values, on the script room's item or on a named room's item, and
// back again.
TEST_F(ItemCommands, OneItemCommandsChangeTheirItem)
{
    LoadRooms(L"void Set\n{\n\tShowItem(Key)\n\tHideItem(Door, Cellar)\n\tLockItem(Key)\n"
              L"\tSetItemColor(0x80ff0000, Key)\n\tSetItemAlphaClick(128, Key)\n"
              L"\tShowMagicStars(Key, , gold)\n\tSetItemCursor(hand, Key)\n}\n"
              L"void Undo\n{\n\tUnLockItem(Key)\n\tRestoreOrigColor(Key)\n"
              L"\tHideMagicStars(Key)\n}\n",
              L"");
    EXPECT_EQ(Errors(), Lines{});
    CSpyItem& key = Room(L"Hall").Item(L"Key");
    CSpyItem& door = Room(L"Cellar").Item(L"Door");
    door.SetVisible(true);
    RunUser(L"Hall", L"Set");
    EXPECT_TRUE(key.IsVisible());
    EXPECT_FALSE(door.IsVisible());
    EXPECT_FALSE(key.IsUnlocked());
    EXPECT_EQ(key.GetColor(), 0x80ff0000u);
    EXPECT_EQ(key.GetAlphaClick(), 128);
    EXPECT_TRUE(key.IsMagicStars());
    EXPECT_EQ(key.GetUserCursor(), L"hand");
    EXPECT_FALSE(Room(L"Hall").Item(L"Door").IsVisible());
    RunUser(L"Hall", L"Undo");
    EXPECT_TRUE(key.IsUnlocked());
    EXPECT_EQ(key.GetColor(), key.GetOrigColor());
    EXPECT_FALSE(key.IsMagicStars());
    EXPECT_EQ(Errors(), Lines{});
}

// Coordinates of scripts are room coordinates: in a room scrolled to (-300, 0) at zoom 1, (10, 20) is the
// screen point (-290, 20); the original place of an item is its place in the room.
TEST_F(ItemCommands, CoordinatesFollowTheRoom)
{
    LoadRooms(L"void Move\n{\n\tSetItemCoord(10, 20, Key)\n}\nvoid Back\n{\n\tRestoreOrigCoord(Key)\n}\n"
              L"void Place\n{\n\tSetPlaceInRoom(Key)\n}\n",
              L"");
    Room(L"Hall").GetPositionRef() = Qorv::aVector2(-300.0f, 0.0f);
    CSpyItem& key = Room(L"Hall").Item(L"Key");
    RunUser(L"Hall", L"Move");
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(-290.0f, 20.0f));
    RunUser(L"Hall", L"Back");
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(-290.0f, 10.0f));
    key.SetPos(Qorv::aVector2(0.0f, 0.0f), false);
    key.SetState(ITEM_STATE_ICON);
    RunUser(L"Hall", L"Place");
    EXPECT_EQ(key.GetState(), ITEM_STATE_MAIN);
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(-290.0f, 10.0f));
    EXPECT_EQ(Errors(), Lines{});
}

// Group commands: the lock matches the "Group" or the "ISpyGroup" value; visibility acts on the "Group".
TEST_F(ItemCommands, GroupCommandsActOnTheRoomsGroup)
{
    LoadRooms(L"void Lock\n{\n\tSetItemGroupLock(Wood)\n}\nvoid Unlock\n{\n\tSetItemGroupLock(Doors, 0)\n}\n"
              L"void Show\n{\n\tSetVisibleGroup(Doors)\n\tSetVisibleGroup(Doors, 0, Cellar)\n}\n",
              L"");
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    RunUser(L"Hall", L"Lock");
    EXPECT_TRUE(hall.Item(L"Door").IsUnlocked());
    EXPECT_FALSE(hall.Item(L"Shutter").IsUnlocked());
    EXPECT_TRUE(hall.Item(L"Key").IsUnlocked());
    RunUser(L"Hall", L"Unlock");
    EXPECT_TRUE(hall.Item(L"Shutter").IsUnlocked());
    Room(L"Cellar").Item(L"Door").SetVisible(true);
    RunUser(L"Hall", L"Show");
    EXPECT_TRUE(hall.Item(L"Door").IsVisible() && hall.Item(L"Shutter").IsVisible());
    EXPECT_FALSE(hall.Item(L"Key").IsVisible());
    EXPECT_FALSE(Room(L"Cellar").Item(L"Door").IsVisible());
    EXPECT_EQ(Errors(), Lines{});
}

// Inside an item block a call without arguments names the block's item; a blank between the parentheses
// is one empty argument, which names no item, and the line is dropped.
TEST_F(ItemCommands, ABlankBetweenTheParenthesesIsAnEmptyItemName)
{
    LoadRooms(L"Item Key\n{\n\tHideItem()\n\tShowItem( )\n}\n", L"");
    const Lines errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), L"Hall. Bad operation param(s) ShowItem( )");
    Room(L"Hall").Item(L"Key").SetVisible(true);
    Script(L"Hall").ClickItem(L"Key");
    for (int i = 0; i < 10 && !Script(L"Hall").IsIdle(); ++i)
        Script(L"Hall").Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Room(L"Hall").Item(L"Key").IsVisible());
}

// "SetHighlight" and "RemHighlight" switch the highlight on hover, which "IsHighlight" does not read: it
// reads the steady highlight only.
TEST_F(ItemCommands, IsHighlightReadsTheSteadyHighlightOnly)
{
    LoadRooms(L"void On\n{\n\tSetHighlight(Key)\n}\nvoid Off\n{\n\tRemHighlight(Key)\n}\n"
              L"void Ask\n{\n\tif IsHighlight(Key)\n\t{\n\t\tLog(lit)\n\t}\n\telse\n\t{\n\t\tLog(dark)\n\t}\n}\n",
              L"");
    EXPECT_EQ(Errors(), Lines{});
    CSpyItem& key = Room(L"Hall").Item(L"Key");
    for (const wchar_t* step : {L"Ask", L"On", L"Ask"})
        RunUser(L"Hall", step);
    EXPECT_TRUE(key.IsHighlightOnHover());
    key.SetHighlight(true);
    RunUser(L"Hall", L"Ask");
    RunUser(L"Hall", L"Off");
    EXPECT_FALSE(key.IsHighlightOnHover());
    RunUser(L"Hall", L"Ask");
    EXPECT_EQ(Errors(), (Lines{L"dark", L"dark", L"lit", L"lit"}));
}

// ExecItemClick runs the click function of the item's block in the script of the named room; inside an item
// block the item defaults to the block's.
TEST_F(ItemCommands, ExecItemClickRunsTheBlockInItsRoomsScript)
{
    LoadRooms(L"Item Key\n{\n\tLog(key clicked)\n}\nItem Door\n{\n\tExecItemClick()\n}\n",
              L"void Click\n{\n\tExecItemClick(Key, Hall)\n}\n");
    EXPECT_EQ(Errors(), Lines{});
    RunUser(L"Cellar", L"Click");
    Script(L"Hall").Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Errors(), Lines{L"key clicked"});
}

// An item block a run starts with ExecItemClick in its own script reads for that run when it begins in the step in
// which that run ends (also after a wait of the run); begun in a later step (the run ended on a line, which ends
// the step) or in another room's script, it reads for its own run. Each run then sees only its own readings move.
TEST_F(ItemCommands, AnItemBlockARunStartsReadsForThatRunInTheStepTheRunEndsIn)
{
    ASSERT_TRUE(resources->AddResource(L"npc.Holmes", L"", std::make_shared<Qorv::aStringResource>(L"-")));
    const std::wstring key = L"Room Reset\n{\n\tint lit = 0\n}\nItem Key\n{\n\tif lit == 1\n\t{\n\t\tLog(lit)\n\t}\n}\n";
    LoadRooms(key + L"void Waits\n{\n\tWaitTime(0.05)\n\tExecItemClick(Key, Hall)\n}\n"
                    L"void Says\n{\n\tExecItemClick(Key, Hall)\n\tsaid_Holmes\n}\n"
                    L"void Cellars\n{\n\tExecItemClick(Key, Cellar)\n}\n"
                    L"void Light\n{\n\tlit = 1\n\tCellar.lit = 1\n}\nvoid Dark\n{\n\tlit = 0\n\tCellar.lit = 0\n}\n",
              key);
    ASSERT_EQ(Errors(), Lines{});
    const struct {
        const wchar_t* run;
        const wchar_t* blockRoom;
        bool readsForTheRun;
    } cases[] = {{L"Waits", L"Hall", true}, {L"Says", L"Hall", false}, {L"Cellars", L"Cellar", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.run, c.run + std::wcslen(c.run)));
        RunUser(L"Hall", L"Dark");
        const ReadingsStamp since = OpenReadingsStamp();
        RunUser(L"Hall", c.run);
        for (int i = 0; i < 10 && !Script(L"Cellar").IsIdle(); ++i)
            Script(L"Cellar").Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(Script(L"Cellar").IsIdle());
        RunUser(L"Hall", L"Light");
        const FUNCT* run = Script(L"Hall").FindUserFunction(c.run);
        const FUNCT* block = Script(c.blockRoom).FindItemBlock(L"Key");
        ASSERT_TRUE(run && block);
        EXPECT_EQ(TakenReadingsMoved(run->mFunction, run, since), c.readsForTheRun);
        EXPECT_EQ(TakenReadingsMoved(block->mFunction, block, since), !c.readsForTheRun);
        EXPECT_EQ(Errors(), Lines{});
    }
}

// Commands whose item, room or name cannot be resolved at load are dropped with the loader's text.
TEST_F(ItemCommands, UnresolvedArgumentsDropTheCommand)
{
    LoadRooms(L"Room Entry\n{\n\tShowItem(Ghost)\n\tHideItem(Key, Attic)\n\tSetItemColor(ff)\n"
              L"\tMoveToFrontItem()\n\tExchangeItems(Key)\n\tSetVisibleGroup(, 1)\n\tActionShowHint(Ghost)\n"
              L"\tExecItemClick(Key, Attic)\n\tLog(end)\n}\n",
              L"");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"ShowItem(Ghost)", L"HideItem(Key, Attic)", L"SetItemColor(ff)", L"MoveToFrontItem()",
                                L"ExchangeItems(Key)", L"SetVisibleGroup(, 1)", L"ActionShowHint(Ghost)",
                                L"ExecItemClick(Key, Attic)"})
        EXPECT_TRUE(EventsTest::HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    Run(L"Hall", L"Entry");
    EXPECT_EQ(Errors(), Lines{L"end"});
    EXPECT_FALSE(Room(L"Hall").Item(L"Key").IsVisible());
}

// A group the room does not have changes nothing and says so, with the room's name.
TEST_F(ItemCommands, VisibleGroupOfAnUnknownGroupIsLogged)
{
    LoadRooms(L"Room Entry\n{\n\tSetVisibleGroup(Books, 0)\n\tSetVisibleGroup(Bottles, 1, Cellar)\n}\n", L"");
    EXPECT_EQ(Errors(), Lines{});
    Run(L"Hall", L"Entry");
    EXPECT_EQ(Errors(), (Lines{L"Hall. Function <SetVisibleGroup>, group \"Books\" not find!",
                               L"Cellar. Function <SetVisibleGroup>, group \"Bottles\" not find!"}));
}

// The draw-order commands find their items by name in the named room (the script's own by default):
// to the top, right after or right before another item, or swapped with it.
TEST_F(ItemCommands, DrawOrderCommandsMoveItemsByName)
{
    LoadRooms(L"void Front\n{\n\tMoveToFrontItem(Key)\n}\nvoid After\n{\n\tMoveItemAfterItem(Door, Shutter)\n}\n"
              L"void Before\n{\n\tMoveItemBeforeItem(Key, Shutter)\n}\n"
              L"void Swap\n{\n\tExchangeItems(Key, Shutter, Cellar)\n}\n",
              L"");
    ASSERT_EQ(DrawOrder(L"Hall"), (Lines{L"Key", L"Door", L"Shutter", L"Clock"}));
    struct Case {
        const wchar_t* function;
        Lines hall;
    };
    const Case cases[] = {
        {L"Front", {L"Door", L"Shutter", L"Clock", L"Key"}},
        {L"After", {L"Shutter", L"Door", L"Clock", L"Key"}},
        {L"Before", {L"Key", L"Shutter", L"Door", L"Clock"}},
        {L"Swap", {L"Key", L"Shutter", L"Door", L"Clock"}},
    };
    for (const Case& c : cases) {
        RunUser(L"Hall", c.function);
        EXPECT_EQ(DrawOrder(L"Hall"), c.hall) << c.function;
    }
    EXPECT_EQ(DrawOrder(L"Cellar"), (Lines{L"Shutter", L"Door", L"Key"}));
    EXPECT_EQ(Errors(), Lines{});
}

// Pausing an item's animation pauses its linked item too; resuming resumes the item alone; a restart plays
// the item's looks again and leaves the linked item as it was.
TEST_F(ItemCommands, AnimationCommandsAndTheLinkedItem)
{
    LoadRooms(L"void Pause\n{\n\tSetAnimPause(1, 0, Key)\n}\nvoid Resume\n{\n\tSetAnimPause(0, , Key)\n}\n"
              L"void Restart\n{\n\tRestartAnimation(Key)\n}\n",
              L"", L"[#S_Key]\r\nObject=shadow\r\n", L"shadow {X=12, Y=12}\r\n");
    CSpyItem& key = Room(L"Hall").Item(L"Key");
    CSpyItem& shadow = Room(L"Hall").Item(L"#S_Key");
    ASSERT_EQ(key.GetLinkedItem(), &shadow);
    RunUser(L"Hall", L"Pause");
    EXPECT_TRUE(key.IsAnimPaused() && shadow.IsAnimPaused());
    RunUser(L"Hall", L"Resume");
    EXPECT_FALSE(key.IsAnimPaused());
    EXPECT_TRUE(shadow.IsAnimPaused()) << "resuming resumes the item alone";
    RunUser(L"Hall", L"Pause");
    RunUser(L"Hall", L"Restart");
    EXPECT_FALSE(key.IsAnimPaused());
    EXPECT_TRUE(shadow.IsAnimPaused());
    EXPECT_EQ(Errors(), Lines{});
}

// The text is the String resource of the script room's group, looked up when the script loads; a key the
// group does not have gives an empty text.
TEST_F(ItemCommands, ItemTextComesFromTheRoomsStrings)
{
    ASSERT_TRUE(resources->AddResource(L"clock_label", L"Hall", std::make_shared<Qorv::aStringResource>(L"Half past ten")));
    ASSERT_TRUE(resources->AddResource(L"clock_label", L"Cellar", std::make_shared<Qorv::aStringResource>(L"Midnight")));
    LoadRooms(L"void Label\n{\n\tSetItemText(clock_label, Clock)\n}\nvoid Blank\n{\n\tSetItemText(no_label, Clock)\n}\n",
              L"");
    auto& clock = static_cast<EventsTest::AnimProbeItem&>(Room(L"Hall").Item(L"Clock"));
    RunUser(L"Hall", L"Label");
    EXPECT_EQ(clock.text, L"Half past ten");
    RunUser(L"Hall", L"Blank");
    EXPECT_EQ(clock.text, L"");
}

// The hint commands: a press for the named item, or for any listed one, never recorded and without the
// room's own hint function; the room's extra hint items, whose removal of an unlisted item is logged.
TEST_F(ItemCommands, HintCommandsAskTheRoom)
{
    LoadRooms(L"void Hint\n{\n\tActionShowHint(Key, 1)\n\tActionShowHint()\n}\n"
              L"void Add\n{\n\tAddExtItemForShowHint(Door)\n}\nvoid Del\n{\n\tDelExtItemForShowHint(Door)\n}\n",
              L"");
    EXPECT_EQ(Errors(), Lines{});
    RunUser(L"Hall", L"Hint");
    EXPECT_EQ(Room(L"Hall").hints, (Lines{L"Key|0|0", L"|0|0"}));
    RunUser(L"Hall", L"Add");
    RunUser(L"Hall", L"Del");
    EXPECT_EQ(Errors(), Lines{});
    RunUser(L"Hall", L"Del");
    EXPECT_EQ(Errors(), Lines{L"Cann't Find Ext Item For Hint! \"Door\""});
}

// ChangeItemPersInfo changes the item's reaction for the first personage of the investigation's list, also
// while another one is played; a script loaded before that personage exists drops the line.
TEST_F(ItemCommands, PersonageInfoChangesForTheFirstPersonageOfTheList)
{
    CPersonagesManager personages;
    roomPersonages = &personages;
    LoadRooms(L"void Change\n{\n\tChangeItemPersInfo(About, A rusty key, Key)\n}\n", L"");
    EXPECT_EQ(Errors(), Lines{L"Hall. Bad operation param(s) ChangeItemPersInfo(About, A rusty key, Key)"});
    data.Text("_Investigations/Case/_investigation.ini",
              L"[Personages]\r\nPersonagesList = Hero, Ann\r\nStartPersonages = Ann\r\n");
    const Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
    ASSERT_TRUE(personages.CreatePersonages(file, nullptr, rooms.get()));
    CPersonage* ann = personages.Begin(false);
    ASSERT_TRUE(ann && ann->GetName() == L"Ann");
    Script(L"Hall").Load(nullptr, L"Case", &investigation);
    Script(L"Hall").Reload();
    EXPECT_EQ(Errors(), Lines{});
    RunUser(L"Hall", L"Change");
    EXPECT_EQ(ann->GetThinkAboutItem(ItemKey(L"Key", L"Hall")), L"");
    EXPECT_EQ(personages.FindPersonage(L"Hero")->GetThinkAboutItem(ItemKey(L"Key", L"Hall")), L"A rusty key");
    EXPECT_EQ(Errors(), Lines{});
    rooms.reset();
}
