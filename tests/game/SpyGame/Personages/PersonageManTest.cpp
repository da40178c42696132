// The room-task helper on one task list: adding, duplicates (the first record wins), marking a task or an
// item of a group once, erasing, rebinding, the hidden-object limit and the update of the added record.
#include "personages_env.h"

#include "game/SpyGame/Personages/PersonageMan.h"

#include <gtest/gtest.h>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

const wchar_t* const kManHallItems = L"[LAMP]\r\n[VASE]\r\n[BOOK]\r\n[HARP]\r\n[BELL]\r\n[KEY]\r\nIsQuestItem=Inventory\r\n";

} // namespace

// A scripted sequence of notepad operations on the hall's list: each step's answer, the list after it and
// the error lines it wrote.
TEST(PersonageMan, OperationsOnOneList)
{
    Env env;
    env.Room("Hall", kManHallItems);
    ASSERT_TRUE(env.Load());
    CPersonage& hero = *env.personages->Begin(false);
    cPersonageMan man;
    man.Init(&hero, nullptr, L"Case");
    man.SetRoom(L"Hall");

    enum Op { PICK, GROUP, CLICK, MARK, COMPLETE, ERASE, OTHER };
    const struct {
        Op op;
        const wchar_t* arg;
        bool answer;
        Lines names;
        Lines errors;
    } steps[] = {
        {PICK, L"KEY", false, {L"KEY"}, {}},
        {GROUP, L"coin[3]", false, {L"KEY", L"coin"}, {}},
        {CLICK, L"KEY", false, {L"KEY", L"coin", L"KEY"}, {}},
        {COMPLETE, L"KEY", false, {L"KEY", L"coin", L"KEY"}, {}},
        {MARK, L"KEY", true, {L"KEY*", L"coin", L"KEY"}, {}},
        {MARK, L"KEY", false, {L"KEY*", L"coin", L"KEY"}, {}},
        {COMPLETE, L"KEY", true, {L"KEY*", L"coin", L"KEY"}, {}},
        {MARK, L"coin_2", true, {L"KEY*", L"coin", L"KEY"}, {}},
        {MARK, L"coin_2", false, {L"KEY*", L"coin", L"KEY"}, {}},
        {MARK, L"ghost", false, {L"KEY*", L"coin", L"KEY"}, {L"cPersonageMan. Can't mark task \"ghost\""}},
        {COMPLETE, L"ghost", false, {L"KEY*", L"coin", L"KEY"}, {L"cPersonageMan. Can't find task \"ghost\""}},
        {OTHER, L"ghost", false, {L"KEY*", L"coin", L"KEY"}, {L"cPersonageMan. Can't mark task \"ghost\""}},
        {ERASE, L"ghost", false, {L"KEY*", L"coin", L"KEY"}, {}},
        {ERASE, L"KEY", false, {L"coin", L"KEY"}, {}},
        {MARK, L"coin", true, {L"coin*", L"KEY"}, {}},
    };
    for (const auto& s : steps) {
        bool answer = false;
        switch (s.op) {
        case PICK: man.AddRoomMustPickItem(s.arg); break;
        case GROUP: man.AddRoomMustPickGroup(s.arg); break;
        case CLICK: man.AddRoomMustClickItem(s.arg); break;
        case MARK: answer = man.MarkRoomTaskComplete(s.arg); break;
        case COMPLETE: answer = man.IsRoomTaskComplete(s.arg); break;
        case ERASE: man.EraseRoomTask(s.arg); break;
        case OTHER: man.MarkRoomTaskFromOtherRoom(s.arg); break;
        }
        man.UpdateTaskPanel();
        EXPECT_EQ(answer, s.answer) << s.op << " " << s.arg;
        EXPECT_EQ(Names(*man.GetCurrentList()), s.names) << s.op << " " << s.arg;
        EXPECT_EQ(env.Errors(), s.errors) << s.op << " " << s.arg;
        man.SetRoom(L"Hall");
    }
    const GroupItemsTaskList& list = hero.GetRoomInfo(L"Hall").roomTasks;
    EXPECT_EQ(&list, man.GetCurrentList());
    EXPECT_EQ(list[0].GetOpenCount(), 0);
    EXPECT_EQ(list[1].GetType(), TASK_CLICK);
    EXPECT_TRUE(man.HasOpenVisibleTask());
    man.MarkRoomTaskComplete(L"KEY");
    EXPECT_FALSE(man.HasOpenVisibleTask());

    // An unknown room gets an empty info; Reset works on the investigation's list, and a title stored for
    // the notepad room leaves that list current.
    man.SetRoom(L"Attic");
    EXPECT_TRUE(hero.GetRoomInfos().contains(L"Attic"));
    man.Reset();
    man.SetTaskForRoom(L"Tidy up");
    EXPECT_EQ(hero.GetRoomInfo(L"").roomTask, L"Tidy up");
    man.AddRoomMustPickItem(L"*BOOK");
    man.UpdateTaskPanel();
    EXPECT_EQ(man.GetCurrentList(), &hero.GetInvTaskList());
    EXPECT_EQ(Names(hero.GetInvTaskList()), Lines{L"BOOK"});
    EXPECT_FALSE(hero.GetInvTaskList()[0].GetWorkingReplaceFlag()) << "the update reset the added record";
    EXPECT_EQ(env.Errors(), Lines{});
}

// An add that makes no record on an empty list leaves the update nothing to reset (and no crash); a
// rebinding starts afresh.
TEST(PersonageMan, EmptyAddAndRebinding)
{
    Env env;
    env.Room("Hall", kManHallItems);
    ASSERT_TRUE(env.Load(L"PersonagesList = Hero Ann\r\nStartPersonages = Hero\r\n"));
    CPersonage& hero = *env.personages->Begin(false);
    cPersonageMan man;
    man.Init(&hero, nullptr, L"Case");
    man.SetRoom(L"Hall");
    man.AddRoomMustPickGroup(L"coin[0]");
    man.UpdateTaskPanel();
    EXPECT_TRUE(man.GetCurrentList()->empty());

    // Bound to the personage of the next investigation, the helper starts on its investigation list and
    // makes no record of the room it was last in.
    CPersonage& ann = *env.personages->FindPersonage(L"Ann");
    man.Init(&ann, nullptr, L"Case");
    EXPECT_EQ(man.GetCurrentList(), &ann.GetInvTaskList());
    EXPECT_EQ(ann.GetRoomInfos().count(L"Hall"), 0u);
}

// The limit counts the records already listed: n = min(count, limit - listed); 0 means no limit.
TEST(PersonageMan, ISpyLimit)
{
    const struct {
        int count, limit;
        std::size_t added;
    } cases[] = {{3, 5, 1}, {3, 0, 3}, {3, 2, 0}, {1, 9, 1}};
    for (const auto& c : cases) {
        Env env;
        env.Room("Hall", kManHallItems + std::wstring(L"[G1]\r\n[G2]\r\n[G3]\r\n[G4]\r\n"));
        ASSERT_TRUE(env.Load());
        CPersonage& hero = *env.personages->Begin(false);
        cPersonageMan man;
        man.Init(&hero, nullptr, L"Case");
        man.SetRoom(L"Hall");
        man.AddRoomMustPickItem(L"KEY G1 G2 G3");
        ASSERT_EQ(man.GetCurrentList()->size(), 4u);
        man.AddRoomISpy(c.count, c.limit);
        EXPECT_EQ(man.GetCurrentList()->size(), 4u + c.added) << c.count << "," << c.limit;
        env.Errors();
    }
    Env env;
    env.Room("Hall", kManHallItems);
    ASSERT_TRUE(env.Load());
    cPersonageMan man;
    man.Init(env.personages->Begin(false), nullptr, L"Case");
    man.Reset();
    man.AddRoomISpy(3, 0);
    man.AddOneISpyTask();
    EXPECT_EQ(env.Errors(), Lines{}) << "no room: nothing done, nothing said";
}
