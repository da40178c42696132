// Task records and task lists: the list syntax, resolution of a room's list against its items, marking
// across lists and types with the records' events, the completion checks and erasing.
#include "personages_env.h"

#include "qorv/util/a_event_connection.h"

#include <gtest/gtest.h>

using PersonagesTest::Env;
using PersonagesTest::Lines;
using PersonagesTest::Names;

namespace {

// Hall: hidden-object items and the group "Cups"; the key is a quest item.
const wchar_t* const kTasksHallItems = L"[LAMP]\r\nDiffLevel=0\r\n[VASE]\r\nDiffLevel=1\r\n[BOOK]\r\nDiffLevel=2\r\n"
                                  L"[CUP1]\r\nISpyGroup=Cups\r\nDiffLevel=1\r\n[CUP2]\r\nISpyGroup=Cups\r\nDiffLevel=2\r\n"
                                  L"[KEY]\r\nIsQuestItem=Inventory\r\n";

// "name[items]" per record, "*" for a cleared replace flag.
std::wstring Describe(const GroupItemsTaskList& list)
{
    std::wstring text;
    for (const CGroupItemsTask& task : list) {
        text += (task.GetReplaceFlag() ? L"" : L"*") + task.GetName() + L"[";
        for (const RoomTaskItem& item : task.GetItems())
            text += item.name + L",";
        text += L"] ";
    }
    return text;
}

class EventLog : public Qorv::Utils::aEventReceiver {
public:
    void Class(CGroupItemsTask* task, int event, void*) { seen.push_back(L"class " + task->GetCurrentItem().name + L" " + std::to_wstring(event)); }
    void Own(CGroupItemsTask* task, int event, void*) { seen.push_back(L"own " + task->GetCurrentItem().name + L" " + std::to_wstring(event)); }
    Lines seen;
};

} // namespace

TEST(RoomTasks, ListSyntaxTable)
{
    const struct {
        const wchar_t* text;
        bool single;
        const wchar_t* expected;
    } cases[] = {
        {L"Key[3]", false, L"Key[Key_1,Key_2,Key_3,] "},
        {L"*Key[2]", false, L"*Key[Key_1,Key_2,] "},
        {L"Key[0] Key[x] Key[-1]", false, L""},
        {L"Key[3", false, L"Key[3[] "},
        {L"A B", false, L"A[] B[] "},
        {L"A,B", true, L"[A,] [B,] "},
        {L" ,A, ,*B ", true, L"[A,] *[B,] "},
        {L"Key[5000]", false, L""},
    };
    for (const auto& c : cases) {
        PersonagesTest::Env env;
        CPersonage hero(L"Hero");
        GroupItemsTaskList list;
        hero.ParseTaskList(c.text, list, TASK_PICK, c.single);
        EXPECT_EQ(Describe(list), c.expected) << c.text;
        EXPECT_EQ(env.Errors(), std::wstring(c.text) == L"Key[5000]"
                                    ? Lines{L"CPersonage::ParseTaskList(). [Hero] Error, too many items in \"Key[5000]\""}
                                    : Lines{})
            << c.text;
    }
}

// At the start of a game a room's named records take the room's items: an item name becomes a single-item
// task, a hidden-object group a group task; a name that is neither is logged and, without items, counts
// as complete. Picks and clicks mark only records of their type, the later of two records first; every
// change is sent to the class-wide subscribers, then to the record's own; the completion event comes once.
TEST(RoomTasks, ResolutionMarkingEventsAndChecks)
{
    Env env;
    env.Room("Hall", kTasksHallItems);
    env.Ai(L"[ROOM]\r\nMustPickItems = LAMP Cups GHOST\r\nMustClickItems = VASE VASE\r\n", "Hall");
    env.Ai(L"[INVESTIGATION]\r\nMustPickItems = LAMP\r\n");
    ASSERT_TRUE(env.Load());
    CPersonage& hero = *env.personages->Begin(false);
    EXPECT_EQ(env.Errors(), Lines{L"CPersonage::InitRoomTaskList(). Room 'Hall', task 'GHOST' - not found required "
                                  L"item or ISpy group!"});
    PersonageRoomInfo& hall = hero.GetRoomInfo(L"Hall");
    EXPECT_EQ(Describe(hall.roomTasks), L"[LAMP,] Cups[CUP1,CUP2,] GHOST[] [VASE,] [VASE,] ");
    EXPECT_EQ(Names(hall.roomTasks), (Lines{L"LAMP", L"Cups", L"GHOST*", L"VASE", L"VASE"}));

    EventLog events;
    const auto classWide = CGroupItemsTask::ConnectStatic(&events, &EventLog::Class);
    const auto own = hall.roomTasks[1].Connect(&events, &EventLog::Own);

    hero.MarkClickInTasks(ItemKey(L"CUP1", L"Hall"));
    EXPECT_TRUE(events.seen.empty()) << "a click does not mark a pick task";
    hero.MarkItemInTasks(ItemKey(L"CUP1", L"Hall"));
    hero.MarkItemInTasks(ItemKey(L"CUP1", L"Hall"));
    hero.MarkItemInTasks(ItemKey(L"CUP2", L"Hall"));
    EXPECT_EQ(events.seen, (Lines{L"class Cups 1", L"own Cups 1", L"class Cups 1", L"own Cups 1", L"class Cups 2",
                                  L"own Cups 2"}));
    events.seen.clear();
    // The investigation's plain entry is a named record without items (complete from its reset): only
    // the room's record is marked.
    hero.MarkItemInTasks(ItemKey(L"LAMP", L"Hall"));
    EXPECT_EQ(events.seen, (Lines{L"class LAMP 1", L"class LAMP 2"}));
    EXPECT_EQ(Names(hero.GetInvTaskList()), Lines{L"LAMP*"});
    EXPECT_TRUE(hero.GetInvTaskList()[0].GetItems().empty());

    hero.MarkClickInTasks(ItemKey(L"VASE", L"Hall"));
    EXPECT_EQ(Names(hall.roomTasks), (Lines{L"LAMP*", L"Cups*", L"GHOST*", L"VASE", L"VASE*"})) << "the later first";
    int counter = 0;
    EXPECT_FALSE(hero.IsAllRoomTasksComplete(L"Hall", &counter));
    EXPECT_EQ(counter, 4);
    hero.MarkClickInTasks(ItemKey(L"VASE", L"Hall"));
    counter = 0;
    EXPECT_TRUE(hero.IsAllRoomTasksComplete(L"Hall", &counter)) << "the unresolved record is no task left";
    EXPECT_EQ(counter, 5);
    EXPECT_TRUE(hero.IsAllRoomTasksComplete(L"Attic")) << "no info: nothing to do";

    hero.EraseRoomTask(L"Hall");
    EXPECT_TRUE(hall.roomTasks.empty());
    EXPECT_TRUE(hero.GetInvTaskList().empty()) << "the investigation's tasks go with them";
    hero.EraseRoomTask(L"Attic");
    EXPECT_EQ(env.Errors(), Lines{L"CPersonage::EraseRoomTask: Error erase room task for room - \"Attic\"."});
}

// A saved list longer than the one in memory adds default records (a pick record of the saved items); a
// shorter one drops records.
TEST(RoomTasks, SavedListsResizeTheListInMemory)
{
    GroupItemsTaskList saved;
    saved.emplace_back(L"LAMP", TASK_CLICK, true);
    saved.emplace_back(L"Cups", std::vector<RoomTaskItem>{{L"CUP1", TASK_PICK}, {L"CUP2", TASK_PICK}}, TASK_PICK, false);
    for (CGroupItemsTask& task : saved)
        task.Reset();
    bool wasDone = false;
    saved[1].MarkAnyItem(ItemKey(L"CUP2", L""), wasDone);
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite(true);
    SerializeTaskList(unit, saved);
    unit.Finish();

    for (std::size_t before : {0u, 3u}) {
        GroupItemsTaskList loaded(before, CGroupItemsTask());
        unit.StartRead();
        SerializeTaskList(unit, loaded);
        unit.Finish();
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(Describe(loaded), L"[LAMP,] Cups[CUP1,CUP2,] ");
        EXPECT_EQ(loaded[1].GetOpenCount(), 1);
        EXPECT_TRUE(loaded[1].GetItems()[1].done);
        EXPECT_EQ(loaded[1].GetType(), TASK_PICK);
        EXPECT_EQ(loaded[0].GetItems()[0].type, TASK_CLICK);
    }
}
