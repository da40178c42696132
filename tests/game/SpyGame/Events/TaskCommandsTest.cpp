// The notepad command words of a room's script, worked on the playing personage's room task lists: adding
// once per task (group and "*" entries too), another room's notepad, marking, erasing with the re-armed
// completion events, titles, the hidden-object limit, and the lines the loader drops.
#include "ProbeRooms.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_archive.h"

#include <gtest/gtest.h>

using EventsTest::HasLine;
using EventsTest::Lines;

namespace {

class TaskCommands : public EventsTest::ProbeRooms {
protected:
    // The rooms with these scripts and the personage "Hero" in the Hall, bound to the task helper.
    void Load(const std::wstring& hallScript)
    {
        LoadRooms(hallScript, L"");
        data.Text("_Investigations/Case/_investigation.ini",
                  L"[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");
        Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
        ASSERT_TRUE(personages.CreatePersonages(file, nullptr, rooms.get()));
        hero = personages.Begin(false);
        ASSERT_NE(hero, nullptr);
        hero->EnterToRoom(L"Hall");
        helper().Init(hero, nullptr, L"Case");
    }
    void RunUser(const wchar_t* name)
    {
        cDialogEvents& script = Script(L"Hall");
        script.RunFunction(script.FindUserFunction(name));
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    static cPersonageMan& helper() { return *cPersonageMan::GetInstance(); }
    GroupItemsTaskList& Tasks(const wchar_t* room) { return hero->GetRoomInfo(room).roomTasks; }
    // "name" per record, "*" after a complete one, "-" before one the panel does not list.
    Lines Names(const wchar_t* room)
    {
        Lines names;
        for (const CGroupItemsTask& task : Tasks(room))
            names.push_back((task.GetWorkingReplaceFlag() ? L"" : L"-") + task.GetCurrentItem().name +
                            (task.IsComplete() ? L"*" : L""));
        return names;
    }

    CPersonagesManager personages;
    CPersonage* hero = nullptr;
};

const wchar_t* const kTaskScript =
    L"void Add\n{\n\tAddRoomMustPickItem(Key)\n\tAddRoomMustPickItem(*Door)\n\tAddRoomMustPickGroup(coin[3])\n"
    L"\tAddRoomMustClickItem(Shutter Clock)\n\tAddRoomMustUseItem(Key, Cellar)\n}\n"
    L"void Mark\n{\n\tMarkRoomTaskComplete(coin_2)\n\tMarkRoomTaskComplete(Key, Cellar)\n\tMarkRoomTaskComplete(ghost)\n"
    L"\tMarkRoomTaskFromOtherRoom(Clock)\n}\n"
    L"void Change\n{\n\tEraseRoomTask(Door)\n\tEraseRoomTask(ghost)\n\tSetTaskForRoom(CELLAR_TASK, Cellar)\n}\n"
    L"void ISpy\n{\n\tAddRoomISpy(3, Hall, 5)\n}\n"
    L"void EraseAll\n{\n\tEraseAllRoomTasks()\n\tAddRoomAutoTaskFindAll()\n}\n"
    L"void TaskComplete\n{\n\tLog(done)\n}\n";

} // namespace

// An add is skipped when a task is named like its entry as written: running the adds again adds nothing for
// a plain name and adds the "*", the group and the two-name entries again. A group entry is one task of its
// items; the room argument writes another room's notepad. Marks work on a task or an item of a group (the
// first of that name); erasing by name and setting another room's title leave the rest alone.
TEST_F(TaskCommands, NotepadOfTheRooms)
{
    Load(kTaskScript);
    EXPECT_EQ(Errors(), Lines{});
    RunUser(L"Add");
    EXPECT_EQ(Names(L"Hall"), (Lines{L"Key", L"-Door", L"coin", L"Shutter", L"Clock"}));
    RunUser(L"Add");
    EXPECT_EQ(Names(L"Hall"), (Lines{L"Key", L"-Door", L"coin", L"Shutter", L"Clock", L"-Door", L"coin",
                                     L"Shutter", L"Clock"}));
    EXPECT_EQ(Tasks(L"Hall")[2].GetItems().size(), 3u);
    EXPECT_EQ(Tasks(L"Hall")[3].GetType(), TASK_CLICK);
    EXPECT_EQ(Names(L"Cellar"), Lines{L"Key"});
    EXPECT_EQ(Tasks(L"Cellar")[0].GetType(), TASK_USE);
    EXPECT_EQ(Errors(), Lines{});

    RunUser(L"Mark");
    EXPECT_EQ(Tasks(L"Hall")[2].GetOpenCount(), 2);
    EXPECT_EQ(Names(L"Cellar"), Lines{L"Key*"});
    EXPECT_TRUE(Tasks(L"Hall")[4].IsFromOtherRoom());
    EXPECT_EQ(Errors(), Lines{L"cPersonageMan. Can't mark task \"ghost\""});

    RunUser(L"Change");
    EXPECT_EQ(Names(L"Hall"),
              (Lines{L"Key", L"coin", L"Shutter", L"Clock", L"-Door", L"coin", L"Shutter", L"Clock"}));
    EXPECT_EQ(hero->GetRoomInfo(L"Cellar").roomTask, L"CELLAR_TASK");
    EXPECT_EQ(Errors(), Lines{});
}

// The limit counts the tasks listed: 4 listed with a limit of 5 draws one.
TEST_F(TaskCommands, HiddenObjectTasksUpToTheLimit)
{
    Load(kTaskScript);
    RunUser(L"Add");
    EXPECT_EQ(Names(L"Hall").size(), 5u);
    helper().SetRoom(L"Hall");
    helper().EraseRoomTask(L"Key");
    RunUser(L"ISpy");
    EXPECT_EQ(Names(L"Hall").size(), 5u);
    RunUser(L"ISpy");
    EXPECT_EQ(Names(L"Hall").size(), 5u) << "the limit is reached";
}

// Erasing all tasks empties the room's list and lets "TaskComplete" run again.
TEST_F(TaskCommands, EraseAllRearmsTheCompletionEvent)
{
    Load(kTaskScript);
    RunUser(L"Add");
    FUNCT* complete = Script(L"Hall").FindStandardFunction(L"TaskComplete");
    ASSERT_NE(complete, nullptr);
    complete->mCounter = 1;
    RunUser(L"EraseAll");
    EXPECT_TRUE(Tasks(L"Hall").empty());
    EXPECT_EQ(complete->mCounter, 0);
    EXPECT_EQ(Errors(), Lines{});
}

// What the loader drops: task window words without the dialog set, adds without an entry, name commands
// without a name or with an unknown room.
TEST_F(TaskCommands, InvalidLinesAreDropped)
{
    Load(L"Room Entry\n{\n\tAddTask(T1)\n\tClearAllTasks()\n\tAddRoomMustPickItem()\n\tEraseRoomTask(,Hall)\n"
         L"\tMarkRoomTaskComplete(Key, Nowhere)\n\tEraseAllRoomTasks(Nowhere)\n\tAddRoomISpy(1, Nowhere)\n"
         L"\tAddRoomAutoTaskFindAll()\n\tSetTaskForRoom(T)\n}\n");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"AddTask(T1)", L"ClearAllTasks()", L"AddRoomMustPickItem()", L"EraseRoomTask(,Hall)",
                                L"MarkRoomTaskComplete(Key, Nowhere)", L"EraseAllRoomTasks(Nowhere)",
                                L"AddRoomISpy(1, Nowhere)"})
        EXPECT_TRUE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    for (const wchar_t* line : {L"AddRoomAutoTaskFindAll()", L"SetTaskForRoom(T)"})
        EXPECT_FALSE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
}

// With the dialog set the task window words load, but not without their argument: ClearAllTasks ignores
// it and still needs it, as AddTask does.
TEST_F(TaskCommands, TaskWindowWordsWithoutTheirArgumentAreDroppedWithTheDialogSet)
{
    const auto dialogs = std::make_unique<GameDialogSet>();
    roomDialogs = dialogs.get();
    Load(L"Room Entry\n{\n\tAddTask(T1)\n\tAddTask()\n\tClearAllTasks()\n\tClearAllTasks(all)\n}\n");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"AddTask()", L"ClearAllTasks()"})
        EXPECT_TRUE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    for (const wchar_t* line : {L"AddTask(T1)", L"ClearAllTasks(all)"})
        EXPECT_FALSE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    rooms.reset(); // before the dialog set they were given
}

// The sparkling-items task: started twice it is listed once; it completes on the first frame in which no
// magic-stars item of the room is visible, and may then be started again. A room text of the combined name
// names the task after the room.
TEST_F(TaskCommands, SparklingTaskIsAddedOnceAndCompletesWhenNoSparklingItemIsVisible)
{
    Load(L"void Sparkle\n{\n\tAddRoomAutoTaskGetSparkling()\n\tAddRoomAutoTaskGetSparkling(Hall)\n}\n");
    CSpyItem& door = Room(L"Hall").Item(L"Door");
    door.SetVisible(true);
    door.SetMagicStars(L"stars");
    ASSERT_TRUE(door.IsMagicStars());
    RoomAutoTask& task = Room(L"Hall").GetAutoTask();

    RunUser(L"Sparkle");
    RunUser(L"Sparkle");
    EXPECT_EQ(Names(L"Hall"), Lines{L"INVESTIGATION_EXTTASK_4"});
    EXPECT_TRUE(task.IsStarted());
    for (int frame = 0; frame < 3; ++frame)
        task.Update(0.02f, true);
    EXPECT_EQ(Names(L"Hall"), Lines{L"INVESTIGATION_EXTTASK_4"}) << "the sparkling door is still there";

    door.SetVisible(false);
    task.Update(0.02f, true);
    EXPECT_EQ(Names(L"Hall"), Lines{L"INVESTIGATION_EXTTASK_4*"});
    EXPECT_FALSE(task.IsStarted());

    // Started again with nothing sparkling: the old task makes way, and the first update completes it
    // (here the script's owner-state reset, which updates without refreshing).
    RunUser(L"Sparkle");
    EXPECT_EQ(Names(L"Hall"), Lines{L"INVESTIGATION_EXTTASK_4"});
    Script(L"Hall").ResetOwnerState();
    EXPECT_EQ(Names(L"Hall"), Lines{L"INVESTIGATION_EXTTASK_4*"});

    // The room's own name for the task, and the flag is saved and cleared by the room's reset.
    resources->AddResource(L"Hall.INVESTIGATION_EXTTASK_4", L"Case",
                           std::make_shared<Qorv::aStringResource>(L"Find the sparkling things"));
    door.SetVisible(true);
    RunUser(L"Sparkle");
    EXPECT_EQ(Names(L"Hall"), (Lines{L"INVESTIGATION_EXTTASK_4*", L"Hall.INVESTIGATION_EXTTASK_4"}));
    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        task.Serialize(archive);
        archive.Close();
    }
    EXPECT_EQ(bytes.empty(), false);
    task.Reset();
    EXPECT_FALSE(task.IsStarted());
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        task.Serialize(archive);
        archive.Close();
    }
    EXPECT_TRUE(task.IsStarted());
    door.SetVisible(false);
    task.Update(0.02f, true);
    EXPECT_EQ(Names(L"Hall"), (Lines{L"INVESTIGATION_EXTTASK_4*", L"Hall.INVESTIGATION_EXTTASK_4*"}));
    EXPECT_EQ(Errors(), Lines{});
}
