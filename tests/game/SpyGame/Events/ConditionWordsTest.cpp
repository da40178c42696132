// The condition words against two rooms of an investigation ("Hall" and "Cellar", loaded by the rooms
// manager, each with the items "Key" and "Door"), with and without the personage, the task helper, the game
// panel and the hint ray they ask: each word with a case that holds and one that does not, and the cases
// without a current room or personage.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/CheckRegistry.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include "ProbeRooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

using EventsTest::HasLine;
using EventsTest::Lines;
using EventsTest::ProbeRoom;

namespace {

class ConditionWords : public EventsTest::ProbeRooms {
protected:
    void SetUp() override
    {
        LoadRooms(L"Item Key\n{\n}\nSubj Talk\n{\n\tif IsSubjSpokenOrCurr(Talk) & !IsSubjectSpoken(Talk)\n\t{\n"
                  L"\t\tLog(talking now)\n\t}\n}\n",
                  L"Room Entry\n{\n\tLog(cellar entered)\n}\n");
        Errors();
    }

    // A condition of the Hall's script, evaluated once.
    bool Holds(const std::wstring& expression)
    {
        cCheckEvent condition;
        condition.Build(expression, *Script(L"Hall").GetOperationContext(), nullptr);
        return condition.Evaluate();
    }
};

// The rooms' scripts with the services the remaining words ask: the personage "Hero" (current, in the
// Hall, bound to the task helper) and the in-game dialog set with its game panel.
class ServiceWords : public EventsTest::ProbeRooms {
protected:
    void SetUp() override
    {
        roomPersonages = personages.get();
        roomDialogs = dialogs.get();
        // The key's picture, which it shows in the inventory.
        ASSERT_TRUE(resources->AddResource(L"key", L"Hall", std::make_shared<Qorv::aImage>(40u, 20u)));
        LoadRooms(L"", L"");
        data.Text("_Investigations/Case/_investigation.ini",
                  L"[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");
        const Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
        ASSERT_TRUE(personages->CreatePersonages(file, nullptr, rooms.get()));
        hero = personages->Begin(false);
        ASSERT_NE(hero, nullptr);
        hero->EnterToRoom(L"Hall");
        cPersonageMan::GetInstance()->Init(hero, nullptr, L"Case");
        Errors();
    }
    void TearDown() override
    {
        rooms.reset();
        personages.reset();
        dialogs.reset();
    }
    bool Holds(const std::wstring& expression)
    {
        cCheckEvent condition;
        condition.Build(expression, *Script(L"Hall").GetOperationContext(), nullptr);
        return condition.Evaluate();
    }
    GroupItemsTaskList& Tasks(const wchar_t* room) { return hero->GetRoomInfo(room).roomTasks; }

    std::unique_ptr<CPersonagesManager> personages = std::make_unique<CPersonagesManager>();
    std::unique_ptr<GameDialogSet> dialogs = std::make_unique<GameDialogSet>();
    CPersonage* hero = nullptr;
};

// The rooms, loaded by the test itself, with the Hall's script asked.
class HintWord : public EventsTest::ProbeRooms {
protected:
    bool Holds(const std::wstring& expression)
    {
        cCheckEvent condition;
        condition.Build(expression, *Script(L"Hall").GetOperationContext(), nullptr);
        return condition.Evaluate();
    }
};

} // namespace

// All 34 words are registered, and only they.
TEST(ConditionRegistry, HoldsExactlyTheConditionWords)
{
    EXPECT_EQ(CheckRegistry::GetRegistry().size(), kConditionWordCount);
    for (const wchar_t* word : kConditionWords)
        EXPECT_TRUE(CheckRegistry::IsRegistered(word)) << word;
    for (const std::wstring& refused : GetRefusedScriptWords())
        EXPECT_FALSE(IsConditionWord(refused)) << refused;
}

// The item words read the item's state when evaluated; the item is the script room's unless a room is
// named; an item that cannot be found makes the atom unusable.
TEST_F(ConditionWords, ItemWordsReadTheItemsState)
{
    struct Case {
        const wchar_t* word;
        std::function<void(CSpyItem&)> set;
    };
    const Case cases[] = {
        {L"IsVisible", [](CSpyItem& item) { item.SetVisible(true); }},
        {L"IsLocked", [](CSpyItem& item) { item.SetLocked(true); }},
        {L"IsMagicStars", [](CSpyItem& item) { item.SetMagicStars(L"gold"); }},
        {L"IsHighlight", [](CSpyItem& item) { item.SetHighlight(true); }},
    };
    for (const Case& c : cases) {
        const std::wstring word = c.word;
        EXPECT_FALSE(Holds(word + L"(Key)")) << word;
        c.set(Room(L"Hall").Item(L"Key"));
        EXPECT_TRUE(Holds(word + L"(Key)")) << word;
        EXPECT_FALSE(Holds(word + L"(Key,Cellar)")) << word;
        c.set(Room(L"Cellar").Item(L"Door"));
        EXPECT_TRUE(Holds(word + L"(Door, Cellar)")) << word;
        EXPECT_EQ(Errors(), Lines{}) << word;
        EXPECT_FALSE(Holds(word + L"(Ghost)")) << word;
        EXPECT_TRUE(HasLine(Errors(), L"Hall. Bad check param(s)" + word + L"(Ghost)")) << word;
    }
    // Modes and flags of the items files.
    EXPECT_TRUE(Holds(L"IsQuestItem(Key)&IsISpyItem(Door)"));
    EXPECT_FALSE(Holds(L"IsQuestItem(Door)|IsISpyItem(Key)"));
    // Animation states.
    auto& clock = static_cast<EventsTest::AnimProbeItem&>(Room(L"Hall").Item(L"Clock"));
    EXPECT_FALSE(Holds(L"IsAnimPlaying(Clock)|IsAnimPaused(Clock)"));
    clock.playing = true;
    EXPECT_TRUE(Holds(L"IsAnimPlaying(Clock)&!IsAnimPaused(Clock)"));
    clock.paused = true;
    EXPECT_TRUE(Holds(L"IsAnimPaused(Clock)"));
    EXPECT_EQ(Errors(), Lines{});
}

// The cursor and the mouse in the room the player is in; without a current room nothing is held or hovered.
TEST_F(ConditionWords, CursorWordsAskTheCurrentRoom)
{
    ProbeRoom& hall = Room(L"Hall");
    EXPECT_TRUE(Holds(L"IsItemOnCursorEmpty()&IsMouseOverItemEmpty()"));
    EXPECT_FALSE(Holds(L"IsItemOnCursor(Key)|IsMouseOverItem(Door)"));
    investigation.current = &hall;
    EXPECT_TRUE(Holds(L"IsItemOnCursorEmpty()&IsMouseOverItemEmpty()"));
    hall.held = &hall.Item(L"Key");
    hall.under = &hall.Item(L"Door");
    EXPECT_FALSE(Holds(L"IsItemOnCursorEmpty()|IsMouseOverItemEmpty()"));
    EXPECT_FALSE(Holds(L"IsItemOnCursor(Door)|IsMouseOverItem(Key)|IsItemOnCursor(key)"));
    EXPECT_TRUE(Holds(L"IsItemOnCursor(Key)&IsMouseOverItem(Door)")); // words joined without blanks
    investigation.current = &Room(L"Cellar");
    EXPECT_FALSE(Holds(L"IsItemOnCursor(Key)|IsMouseOverItem(Door)"));
    EXPECT_EQ(Errors(), Lines{});
    // The item's name is needed for the name to be compared.
    EXPECT_FALSE(Holds(L"IsItemOnCursor()"));
    EXPECT_EQ(Errors().front(), L"Hall. Bad check param(s)IsItemOnCursor()");
}

// A group is visible when every item of it is; a group the room does not have is not.
TEST_F(ConditionWords, GroupIsVisibleWhenAllItsItemsAre)
{
    ProbeRoom& hall = Room(L"Hall");
    EXPECT_FALSE(Holds(L"IsVisibleGroup(Doors)"));
    hall.Item(L"Door").SetVisible(true);
    EXPECT_FALSE(Holds(L"IsVisibleGroup(Doors)"));
    hall.Item(L"Shutter").SetVisible(true);
    EXPECT_TRUE(Holds(L"IsVisibleGroup(Doors)"));
    EXPECT_FALSE(Holds(L"IsVisibleGroup(Doors,Cellar)|IsVisibleGroup(Wood)|IsVisibleGroup(doors)"));
    EXPECT_EQ(Errors(), Lines{});
}

// The room words: the current room by name, and a room script's locationComplete and Entry runs.
TEST_F(ConditionWords, RoomWordsReadTheRoomsAndTheirScripts)
{
    EXPECT_FALSE(Holds(L"IsRoomCurrent(Hall)"));
    investigation.current = &Room(L"Hall");
    EXPECT_TRUE(Holds(L"IsRoomCurrent(Hall)"));
    EXPECT_FALSE(Holds(L"IsRoomCurrent(Cellar)"));
    EXPECT_FALSE(Holds(L"IsRoomCurrent(hall)")); // names compare with regard to case

    EXPECT_FALSE(Holds(L"IsLocationComplete(Cellar)|IsLocationVisited(Cellar)"));
    EXPECT_FALSE(Holds(L"IsLocationComplete()|IsLocationVisited()")); // the script's own room
    Script(L"Cellar").LocationComplete() = 1;
    Script(L"Cellar").RunFunction(Script(L"Cellar").FindStandardFunction(L"Entry"));
    Script(L"Cellar").Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Holds(L"IsLocationComplete(Cellar)&IsLocationVisited(Cellar)"));
    EXPECT_FALSE(Holds(L"IsLocationComplete()|IsLocationVisited()"));
    EXPECT_EQ(Errors(), Lines{L"cellar entered"});
    EXPECT_FALSE(Holds(L"IsLocationVisited(Attic)"));
    EXPECT_EQ(Errors(), (Lines{L"CRoomsManager::GetRoom(). Cannot find room: Attic",
                               L"Hall. Bad check param(s)IsLocationVisited(Attic)",
                               L"Hall. IF operation Error! IsLocationVisited(Attic)"}));
}

// Subjects: active when enabled, spoken after a run; "spoken or current" also holds during its own run.
TEST_F(ConditionWords, SubjectWordsReadTheSubjectsState)
{
    cDialogEvents& hall = Script(L"Hall");
    SUBJ& talk = hall.FindItemBlock(L"Key")->mSubjects.at(L"Talk");
    EXPECT_FALSE(Holds(L"IsSubjectActive(Talk,Key)|IsSubjectSpoken(Talk,Key)|IsSubjSpokenOrCurr(Talk,Key)"));
    talk.mEnabled = 1;
    EXPECT_TRUE(Holds(L"IsSubjectActive(Talk,Key)"));
    hall.StartFunction(&talk, hall.FindItemBlock(L"Key"));
    hall.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Errors(), Lines{L"talking now"});
    EXPECT_TRUE(Holds(L"IsSubjectSpoken(Talk,Key)&IsSubjSpokenOrCurr(Talk,Key)"));
    EXPECT_FALSE(Holds(L"IsSubjectSpoken(Talk,Ghost)"));
    EXPECT_TRUE(HasLine(Errors(), L"Hall. Bad check param(s)IsSubjectSpoken(Talk,Ghost)"));
}

// The player's tips switch.
TEST_F(ConditionWords, TipsWordReadsThePlayersOptions)
{
    Profile& options = Profile::GetCurrent();
    const bool saved = options.IsTipsEnabled();
    options.SetTipsEnabled(true);
    EXPECT_TRUE(Holds(L"IsTipsEnabled()"));
    options.SetTipsEnabled(false);
    EXPECT_FALSE(Holds(L"IsTipsEnabled()"));
    options.SetTipsEnabled(saved);
}

// Widgets: the one under the mouse by exact name; a visible widget with all its ancestors, found once at
// load (a widget made later is not found, one destroyed since is no longer read).
TEST_F(ConditionWords, WidgetWordsAskTheGui)
{
    Qorv::GUI::Server gui;
    data.Text("ui/panel.agui", L"widget Panel\n{\n widget Hint\n {\n }\n}\n");
    gui.Load(Qorv::aFileSystem::aPath(L"gamedata:ui/panel.agui"));
    Qorv::GUI::Widget* panel = gui.GetRoot()->FindChild(L"Panel", false);
    Qorv::GUI::Widget* hint = gui.GetRoot()->FindChild(L"Hint", true);
    ASSERT_NE(hint, nullptr);

    EXPECT_FALSE(Holds(L"IsMouseOverWidget(Hint)"));
    gui.SetMouseOverWidget(hint);
    EXPECT_TRUE(Holds(L"IsMouseOverWidget(Hint)"));
    EXPECT_FALSE(Holds(L"IsMouseOverWidget(hint)|IsMouseOverWidget(Panel)"));

    cCheckEvent visible;
    visible.Build(L"IsVisibleWidget(hint)", *Script(L"Hall").GetOperationContext(), nullptr);
    EXPECT_TRUE(visible.Evaluate());
    panel->SetVisible(false);
    EXPECT_FALSE(visible.Evaluate());
    panel->SetVisible(true);
    EXPECT_TRUE(visible.Evaluate());
    EXPECT_EQ(Errors(), Lines{});
    gui.SetMouseOverWidget(nullptr);
    panel->DestroyChildren();
    EXPECT_FALSE(visible.Evaluate());
    EXPECT_FALSE(Holds(L"IsVisibleWidget(Hint)"));
    EXPECT_EQ(Errors(), (Lines{L"Hall. Bad check param(s)IsVisibleWidget(Hint)", L"Hall. IF operation Error! IsVisibleWidget(Hint)"}));
}

// Words whose services have nothing to report without a panel, a task helper or a personage: false, and
// no failure; those that need the panel or the personages manager are not usable in this script.
TEST_F(ConditionWords, WordsWithoutTheirServicesAreFalse)
{
    investigation.current = &Room(L"Hall");
    const wchar_t* const usable[] = {
        L"IsRoomTaskExsist(Find)",  L"IsRoomTaskComplete(Find,Cellar)", L"IsRoomISpyComplete()",
        L"IsVisibleGroup(Books)",   L"IsHintHotSpotUnderItem(Key)",
    };
    for (const wchar_t* atom : usable) {
        EXPECT_FALSE(Holds(atom)) << atom;
        EXPECT_EQ(Errors(), Lines{}) << atom;
    }
    const wchar_t* const unusable[] = {
        L"IsTaskExsist(Find)", L"IsTaskComplete(Find)", L"IsFlashMapButton()", L"IsAllRoomTasksComplete()",
        L"IsItemGroupInTaskExist(Books)", L"IsInInventory(Key)", L"IsInInventoryOneOf(Key,Door)",
        L"IsSoundPlaying(creak)",
    };
    for (const wchar_t* atom : unusable) {
        EXPECT_FALSE(Holds(atom)) << atom;
        EXPECT_TRUE(HasLine(Errors(), std::wstring(L"Hall. Bad check param(s)") + atom)) << atom;
    }
}

// The inventory words: every named item carried, or one of them.
TEST_F(ServiceWords, InventoryWordsReadTheCurrentPersonagesStrip)
{
    EXPECT_FALSE(Holds(L"IsInInventory(Key)|IsInInventoryOneOf(Key,Door)"));
    hero->GetInventory().AddItem(&Room(L"Hall").Item(L"Key"), true, false);
    ASSERT_TRUE(hero->GetInventory().IsInInventory(L"Key"));
    EXPECT_TRUE(Holds(L"IsInInventory(Key)&IsInInventoryOneOf(Door,Key)"));
    EXPECT_FALSE(Holds(L"IsInInventory(Key,Door)|IsInInventoryOneOf(Door)|IsInInventory(key)"));
    EXPECT_EQ(Errors(), Lines{});
}

// The room task words: all tasks of a room done, and an open task naming an item of a group.
TEST_F(ServiceWords, RoomTaskWordsReadThePersonagesTaskLists)
{
    EXPECT_TRUE(Holds(L"IsAllRoomTasksComplete()")) << "no tasks: nothing left to do";
    EXPECT_FALSE(Holds(L"IsItemGroupInTaskExist(Doors)"));
    Tasks(L"Hall").emplace_back(L"Shutter", TASK_PICK, false).Reset();
    EXPECT_FALSE(Holds(L"IsAllRoomTasksComplete()|IsAllRoomTasksComplete(Hall)"));
    EXPECT_TRUE(Holds(L"IsAllRoomTasksComplete(Cellar)&IsItemGroupInTaskExist(Doors)"));
    // The group is the named room's; the tasks are those of the room the personage is in.
    EXPECT_TRUE(Holds(L"IsItemGroupInTaskExist(Doors,Cellar)"));
    EXPECT_FALSE(Holds(L"IsItemGroupInTaskExist(Wood)")) << "a hidden-object group is no item group";
    Tasks(L"Hall").back().MarkAll();
    EXPECT_TRUE(Holds(L"IsAllRoomTasksComplete()"));
    EXPECT_FALSE(Holds(L"IsItemGroupInTaskExist(Doors)")) << "the task is done";
    EXPECT_EQ(Errors(), Lines{});
}

// The task helper's words switch it to the room they name (the script's own by default) before they ask.
TEST_F(ServiceWords, TaskHelperWordsAskTheRoomTheyName)
{
    cPersonageMan& helper = *cPersonageMan::GetInstance();
    helper.SetRoom(L"Cellar");
    helper.AddRoomMustPickItem(L"Key");
    helper.UpdateTaskPanel();
    hero->GetRoomInfo(L"Cellar").iSpyTasks.emplace_back(L"Door", TASK_PICK, false).Reset();
    helper.SetRoom(L"Hall");
    EXPECT_TRUE(Holds(L"IsRoomTaskExsist(Key,Cellar)"));
    EXPECT_FALSE(Holds(L"IsRoomTaskExsist(Key)|IsRoomTaskExsist(Door,Cellar)"));
    EXPECT_FALSE(Holds(L"IsRoomTaskComplete(Key,Cellar)|IsRoomISpyComplete(Cellar)"));
    EXPECT_TRUE(Holds(L"IsRoomISpyComplete()")) << "the Hall has no hidden-object tasks";
    helper.SetRoom(L"Cellar");
    ASSERT_TRUE(helper.MarkRoomTaskComplete(L"Key"));
    hero->GetRoomInfo(L"Cellar").iSpyTasks.back().MarkAll();
    helper.SetRoom(L"Hall");
    EXPECT_TRUE(Holds(L"IsRoomTaskComplete(Key,Cellar)&IsRoomISpyComplete(Cellar)"));
    EXPECT_EQ(Errors(), Lines{});
}

// The game panel's words: the map button's flash and the scripted tasks of the task window.
TEST_F(ServiceWords, PanelWordsReadTheGamePanel)
{
    ASSERT_TRUE(resources->AddResource(L"find_key", L"", std::make_shared<Qorv::aStringResource>(L"Find the key")));
    CDialogSpyGamePanel& panel = dialogs->GetGamePanel();
    EXPECT_FALSE(Holds(L"IsFlashMapButton()|IsTaskExsist(find_key)|IsTaskComplete(find_key)"));
    panel.SetFlashForMap(true);
    ASSERT_TRUE(panel.AddTask(L"find_key"));
    EXPECT_TRUE(Holds(L"IsFlashMapButton()&IsTaskExsist(find_key)"));
    EXPECT_FALSE(Holds(L"IsTaskComplete(find_key)|IsTaskExsist(find_lamp)"));
    ASSERT_TRUE(panel.MarkTaskComplete(L"find_key"));
    EXPECT_TRUE(Holds(L"IsTaskComplete(find_key)"));
    panel.SetFlashForMap(false);
    EXPECT_FALSE(Holds(L"IsFlashMapButton()"));
    EXPECT_EQ(Errors(), Lines{});
}

// The hint word: true while the room's newest hint ray points at a spot the named item covers. The Hall's
// "Map" has its hint spot at (10, 10) and "Cover", drawn above it, lies over that spot; the Door does not.
TEST_F(HintWord, TrueWhileTheRoomsNewestRayPointsUnderTheItem)
{
    auto ray = std::make_shared<Qorv::aParticleSystem>();
    ray->ReadProperties(Qorv::aParticleSystem::ParseLines({L"version 1", L"max_particles 4"}), L"");
    ASSERT_TRUE(resources->AddResource(L"hint_ray", L"", ray));
    data.Text("_Locations/House/Hall/objects.ini", L"[map]\r\nHintHotSpot=10 10\r\n");
    LoadRooms(L"", L"", L"[Map]\r\nObject=map\r\n[Cover]\r\nObject=cover\r\n",
              L"map {X=200, Y=200, Width=40, Height=40}\r\ncover {X=205, Y=205, Width=20, Height=20}\r\n");
    Errors();
    ProbeRoom& hall = Room(L"Hall");
    hall.Item(L"Door").SetVisible(true);
    EXPECT_FALSE(Holds(L"IsHintHotSpotUnderItem(Cover)")) << "no ray";
    hall.Activate();
    hall.ShowHintForItem(L"Map", false);
    ASSERT_EQ(hall.GetHintRays().size(), 1u);
    EXPECT_TRUE(Holds(L"IsHintHotSpotUnderItem(Cover)"));
    EXPECT_FALSE(Holds(L"IsHintHotSpotUnderItem(Door)|IsHintHotSpotUnderItem(Map)"));
    EXPECT_EQ(Errors(), Lines{});
}
