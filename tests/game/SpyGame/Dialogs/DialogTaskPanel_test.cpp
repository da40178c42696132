// The room task panel on the demo layout's "ItemsTask": rows from task records and their texts, the
// records' events, two lists side by side (rows found by key), rows reused or replaced, the stroke's
// speed, the second layout pass, and the dynamic panel's task tab.
#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game_panel_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Qorv::aFileSystem::aPath;

const char* const kStrings = "keys_3 = \"Three keys\"\n"
                             "keys_2 = \"Two keys\"\n"
                             "keys_1 = \"One key\"\n"
                             "lamp = \"The lamp\"\n"
                             "rope = \"A rope\"\n";

CGroupItemsTask Group(const std::wstring& name, int items)
{
    std::vector<RoomTaskItem> list;
    for (int i = 0; i < items; ++i)
        list.emplace_back(name + std::to_wstring(i), TASK_PICK);
    CGroupItemsTask task(name, list, TASK_PICK, true);
    task.Reset();
    return task;
}

CGroupItemsTask Single(const std::wstring& item)
{
    CGroupItemsTask task(item, TASK_PICK, true);
    task.Reset();
    return task;
}

class TaskPanel : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        temp.Write("home/room.strings", kStrings);
        resources->AddOneFileToTask(aPath(L"home:room.strings"), Qorv::ResKind::String, L"Room1");
        resources->AddOneFileToTask(aPath(L"home:room.strings"), Qorv::ResKind::String, L"Room2");
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        QE_Settings::TASK_PANEL::GetSettings(settings);
        rowsPanel = std::make_unique<CDialogTaskPanel>();
        rowsPanel->Init(W(L"ItemsTask"), &settings);
        rowsPanel->Show();
    }
    void TearDown() override
    {
        rowsPanel.reset(); // before the widgets it bound to
        Env::TearDown();
    }
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (int32_t i = 0; i < rows().GetRowCount(); ++i)
            texts.push_back(rows().GetRow(i)->GetText());
        return texts;
    }

    // The panel's events from its connection on.
    struct EventRecorder : Qorv::Utils::aEventReceiver {
        std::vector<std::pair<int, CGroupItemsTask*>> events;
    };
    void Record(EventRecorder& recorder)
    {
        rows().Connect(&recorder, [](EventRecorder* r, CDialogTaskPanel*, int event, void* task) {
            r->events.emplace_back(event, static_cast<CGroupItemsTask*>(task));
        });
    }
    // The pointer moved onto a laid-out row, then one frame.
    void HoverRow(int32_t row)
    {
        const Qorv::aShortRect& real = rows().GetListBox().GetRealRect();
        const Qorv::aShortRect box = rows().GetRow(row)->GetItemRect();
        MoveTo(real.x + box.x + 2, real.y + box.y + 2);
        input->Update();
        rows().Update(0.02f);
    }

    QE_Settings::TASK_PANEL::Settings settings;
    // A panel of its own on the layout's "ItemsTask", with settings the test changes.
    std::unique_ptr<CDialogTaskPanel> rowsPanel;
    CDialogTaskPanel& rows() { return *rowsPanel; }
};

} // namespace

TEST_F(TaskPanel, RowsFollowTheRecordsCountsAndCompletion)
{
    GroupItemsTaskList list{Group(L"keys", 3), Single(L"lamp"), Single(L"rope_x")};
    rows().AddTaskList(&list, L"Room1");
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Three keys", L"The lamp", L"@rope_x"}));
    EXPECT_EQ(rows().GetRow(0)->GetKey(), L"keys");

    list[0].SetOpenCount(2);
    EXPECT_EQ(rows().GetRow(0)->GetText(), L"Two keys");
    EXPECT_FALSE(rows().GetRow(0)->IsStruck());
    list[0].SetOpenCount(0); // the last one found: struck, and the text of one
    EXPECT_EQ(rows().GetRow(0)->GetText(), L"One key");
    EXPECT_TRUE(rows().GetRow(0)->IsStruck());
    EXPECT_EQ(rows().GetRow(0)->GetKey(), L"keys");

    // The same list again, or another list under the same text group: logged, nothing changes.
    GroupItemsTaskList other{Single(L"rope")};
    rows().AddTaskList(&list, L"Room2");
    EXPECT_TRUE(log.HasError(L"CDialogTaskPanel::AddTaskList(). Error, this list of tasks has already been added!"));
    rows().AddTaskList(&other, L"Room1");
    EXPECT_TRUE(log.HasError(L"CDialogTaskPanel::AddTaskList(). Error, This local group is already used in another list!"));
    EXPECT_EQ(rows().GetRowCount(), 3);
    rows().RemoveTaskList(&other);
    EXPECT_TRUE(log.HasError(L"CDialogTaskPanel::RemoveTaskList(). Error, transmitted list not found in the task panel!"));
}

// Rows are found by the task's key alone: with two lists showing one key, the second list's completed task
// strikes the first row of that key (the first list's).
TEST_F(TaskPanel, EqualKeysInTwoListsMeetTheFirstRowOfTheKey)
{
    GroupItemsTaskList first{Single(L"lamp")};
    GroupItemsTaskList second{Single(L"lamp"), Single(L"rope")};
    rows().AddTaskList(&first, L"Room1");
    rows().AddTaskList(&second, L"Room2");
    ASSERT_EQ(rows().GetRowCount(), 3);
    second[0].SetOpenCount(0);
    EXPECT_TRUE(rows().GetRow(0)->IsStruck()) << "the first row of the key";
    EXPECT_FALSE(rows().GetRow(1)->IsStruck());
    rows().RemoveTaskList(&first);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"The lamp", L"A rope"}));
    EXPECT_FALSE(rows().GetRow(0)->IsStruck());
}

TEST_F(TaskPanel, ChangedListReusesRowsOrReplacesThem)
{
    struct Case {
        bool reuse;
        std::vector<std::wstring> keys;
    };
    const Case cases[] = {{true, {L"lamp", L"keys", L"rope"}}, {false, {L"lamp", L"rope", L"keys"}}};
    for (const Case& c : cases) {
        GroupItemsTaskList list{Single(L"lamp"), Single(L"old"), Single(L"rope")};
        rows().AddTaskList(&list, L"Room1");
        list[1] = Group(L"keys", 3);
        rows().OnChangeTaskList(&list, c.reuse);
        std::vector<std::wstring> keys;
        for (int32_t i = 0; i < rows().GetRowCount(); ++i)
            keys.push_back(rows().GetRow(i)->GetKey());
        EXPECT_EQ(keys, c.keys) << c.reuse;
        rows().ClearTaskLists();
        EXPECT_EQ(rows().GetRowCount(), 0);
    }
}

TEST_F(TaskPanel, StrokeRunsAtTheSpeedAndAcceleratesWithTheAccelerator)
{
    struct Case {
        float speed, accelerator, after;
        bool done;
    };
    // Speed 2: crossed out in 0.5 s; with an accelerator it is faster than that.
    const Case cases[] = {{2.0f, 0.0f, 0.48f, false}, {2.0f, 0.0f, 0.52f, true}, {2.0f, 3.0f, 0.4f, true}};
    for (const Case& c : cases) {
        settings.TaskDelSpeed = c.speed;
        settings.TaskDelAccelerator = c.accelerator;
        GroupItemsTaskList list{Single(L"lamp")};
        rows().AddTaskList(&list, L"Room1");
        list[0].SetOpenCount(0);
        aMCBox_Task& row = *rows().GetRow(0);
        ASSERT_TRUE(row.IsStruck());
        for (float t = 0.0f; t < c.after - 1e-4f; t += 0.02f)
            row.Update(0.02f);
        EXPECT_EQ(row.GetProgress() >= 1.0f, c.done) << c.accelerator << " " << row.GetProgress();
        rows().ClearTaskLists();
    }
    settings.TaskDelAccelerator = 0.0f;
    GroupItemsTaskList done{Single(L"lamp")};
    done[0].SetOpenCount(0); // a record complete before its row is made shows struck at once
    rows().AddTaskList(&done, L"Room1");
    EXPECT_TRUE(rows().GetRow(0)->IsStruck());
    EXPECT_FLOAT_EQ(rows().GetRow(0)->GetProgress(), 1.0f);
}

// A stroke that would not advance (a "TaskDelSpeed" that is NaN, 0 or below, or an accelerator that turns
// the speed round) is completed at once and drawn whole; a NaN or infinite speed never reaches the drawing.
TEST_F(TaskPanel, AStrokeThatCannotAdvanceIsCompletedAtOnce)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float speed, accelerator;
        int frames; // at most
    } cases[] = {
        {nan, 0.0f, 1}, {-2.0f, 0.0f, 1}, {0.0f, 0.0f, 1},   {-inf, 0.0f, 1}, {inf, 0.0f, 1},
        {1e30f, 1e30f, 1}, {2.0f, -100.0f, 2}, {2.0f, nan, 2}, {2.0f, 0.0f, 26},
    };
    for (const auto& c : cases) {
        settings.TaskDelSpeed = c.speed;
        settings.TaskDelAccelerator = c.accelerator;
        GroupItemsTaskList list{Single(L"lamp")};
        rows().AddTaskList(&list, L"Room1");
        list[0].SetOpenCount(0);
        aMCBox_Task& row = *rows().GetRow(0);
        ASSERT_TRUE(row.IsStruck());
        int frames = 0;
        for (; frames < 1000 && row.GetProgress() < 1.0f; ++frames)
            row.Update(0.02f);
        EXPECT_LE(frames, c.frames) << c.speed << " " << c.accelerator;
        EXPECT_EQ(row.GetProgress(), 1.0f) << c.speed << " " << c.accelerator;
        ASSERT_TRUE(graph->beginScene());
        row.Draw({0, 0});
        graph->endScene();
        rows().ClearTaskLists();
    }
}

TEST_F(TaskPanel, OverflowingRowsGetASecondPassAcrossTheScreen)
{
    GroupItemsTaskList list;
    for (int i = 0; i < 40; ++i)
        list.push_back(Single(L"lamp" + std::to_wstring(i)));
    rows().AddTaskList(&list, L"Room1");
    const int32_t notFitting = rows().GetRowsNotFitting();
    EXPECT_GT(notFitting, 0);
    rows().Update(0.02f);
    EXPECT_TRUE(log.HasError(L"CDialogTaskPanel::Update(). Warning, " + std::to_wstring(notFitting) +
                             L" task(s) do not fit into the panel!"));
    EXPECT_EQ(rows().GetRowsNotFitting(), 0);
    rows().ClearTaskLists();

    settings.AutoExpandSize = true; // the strip is wider than tall: the second pass takes the screen's width
    rows().AddTaskList(&list, L"Room1");
    EXPECT_EQ(rows().GetListBox().GetMaxScrRect().x, 0);
    EXPECT_EQ(rows().GetListBox().GetMaxScrRect().width, 1024);
    EXPECT_GT(rows().GetListBox().GetPlacedCount(), 0u);
}

TEST_F(TaskPanel, TheDynamicPanelShowsTheRoomTasksTabAndDrawsTheStroke)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    GroupItemsTaskList list{Single(L"lamp"), Single(L"rope")};
    panel().SetRoomTaskList(&list, L"Room1");
    EXPECT_TRUE(panel().HasRoomTasks());
    EXPECT_EQ(strip.GetTab(), CGamePanelDynamic::TAB_TASKS);
    EXPECT_FALSE(W(L"TabInv")->IsVisible(true));
    EXPECT_FALSE(W(L"InventoryPanel")->IsVisible(true));
    EXPECT_TRUE(W(L"ItemsTaskBack")->IsVisible(true)); // the rows' own panel in its place
    EXPECT_EQ(strip.GetTaskPanel().GetRowCount(), 2);
    panel().SetRoomTaskList(&list, L"Room1"); // the same list: rebuilt only
    EXPECT_EQ(strip.GetTaskPanel().GetRowCount(), 2);

    for (int i = 0; i < 100 && strip.IsSliding(); ++i)
        Frame(0.02f);
    ASSERT_FALSE(strip.IsSliding());
    for (int i = 0; i < 300; ++i) // a list with tasks never closes by itself
        Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN);

    list[0].SetOpenCount(0);
    list[1].SetOpenCount(0);
    for (int i = 0; i < 60; ++i)
        Frame(0.02f);
    aMCBox_Task* row = strip.GetTaskPanel().GetRow(0);
    ASSERT_TRUE(row && row->IsStruck());
    EXPECT_FLOAT_EQ(row->GetProgress(), 1.0f);
    Render();
    // The stroke picture "td0" (a red line of 3 rows of 16) scaled over the row's box: a thin line across the
    // words' middle, clear of their upper part, as long as the words of each row ("A rope" is shorter than
    // "The lamp", whose width the list box gives both cells).
    const Qorv::aShortRect& real = strip.GetTaskPanel().GetListBox().GetRealRect();
    for (int32_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const aMCBox_Task* struck = strip.GetTaskPanel().GetRow(index);
        ASSERT_TRUE(struck && struck->IsStruck());
        const Qorv::aShortRect box = struck->GetItemRect();
        const int words = static_cast<int>(struck->GetItemRealWidth());
        ASSERT_LE(words, box.width);
        auto redAt = [&](int x, int y) {
            const uint32_t c = PixelAt(real.x + box.x + x, real.y + box.y + y);
            return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
        };
        int redRows = 0;
        int fullest = -1;
        int most = 0;
        for (int y = 0; y < box.height; ++y) {
            int red = 0;
            for (int x = 0; x < box.width; ++x)
                red += redAt(x, y);
            if (red == 0) continue;
            ++redRows;
            if (red > most) most = red, fullest = y;
            EXPECT_GE(y * 5, box.height * 2) << "red in the words' upper part, row " << y;
            EXPECT_LE(y * 3, box.height * 2) << "red under the words' middle, row " << y;
            for (int x = words + 1; x < box.width; ++x)
                EXPECT_FALSE(redAt(x, y)) << "red past the words at " << x << ", row " << y;
        }
        ASSERT_GE(fullest, 0) << "no stroke";
        EXPECT_TRUE(redAt(1, fullest) && redAt(words - 2, fullest)) << "the line does not span the words";
        EXPECT_LE(redRows, 3) << "a thick bar, not a line";
    }
    if (strip.GetTaskPanel().GetRow(1)->GetItemRealWidth() >= strip.GetTaskPanel().GetRow(1)->GetItemRect().width)
        ADD_FAILURE() << "the shorter row's words fill its cell: the length is not shown";

    // An empty list while the task tab shows: back to the inventory tab, snapped hidden.
    GroupItemsTaskList empty;
    panel().SetRoomTaskList(&empty, L"Room2");
    EXPECT_EQ(strip.GetTab(), CGamePanelDynamic::TAB_INVENTORY);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);
    EXPECT_EQ(W(L"GamePanelDynamic")->GetY(), -8);
    panel().ClearRoomTaskList();
    EXPECT_FALSE(panel().HasRoomTasks());
    panel().OnChangeRoomTaskList(false);
    EXPECT_TRUE(log.HasError(L"CGamePanelDynamic::OnChangeRoomTaskList(). Error, there is no current task list!"));
}

TEST_F(TaskPanel, HoverSendsItsEventsAndARightReleaseEndsIt)
{
    EventRecorder recorder;
    Record(recorder);
    GroupItemsTaskList list{Single(L"lamp"), Single(L"rope")};
    rows().AddTaskList(&list, L"Room1");
    rows().Update(0.0f); // lays the rows out
    HoverRow(1);
    ASSERT_EQ(rows().GetHoveredRow(), 1);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0], std::make_pair(int(CDialogTaskPanel::EVENT_ROW_HOVERED), &list[1]));

    list[1].SetOpenCount(0); // completed while hovered: the hover ends
    EXPECT_EQ(rows().GetHoveredRow(), -1);
    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[1].first, CDialogTaskPanel::EVENT_HOVERED_TASK_CHANGED);
    EXPECT_EQ(recorder.events.back(), std::make_pair(int(CDialogTaskPanel::EVENT_HOVER_ENDED), (CGroupItemsTask*)nullptr));

    // A struck row is not hovered again; the other row is, and a right release on it ends the hover.
    rows().Update(0.02f);
    EXPECT_EQ(rows().GetHoveredRow(), -1);
    HoverRow(0);
    EXPECT_EQ(rows().GetHoveredRow(), 0);
    Qorv::Platform::Test::InjectButton(1, true);
    input->Update();
    rows().Update(0.02f);
    Qorv::Platform::Test::InjectButton(1, false);
    input->Update();
    rows().Update(0.02f);
    EXPECT_EQ(rows().GetHoveredRow(), -1);
}

// Clearing the lists, removing or changing a list, and a hovered task no longer shown all end the hover
// through the layout, which sends the hover's end.
TEST_F(TaskPanel, ListChangesEndAHoverThroughTheLayout)
{
    EventRecorder recorder;
    Record(recorder);
    GroupItemsTaskList list{Single(L"lamp"), Single(L"rope")};
    CGroupItemsTask ropeHidden(L"rope", TASK_PICK, false); // the same key, no longer listed
    ropeHidden.Reset();
    const struct {
        const char* change;
        std::function<void()> run;
    } cases[] = {
        {"clear", [&] { rows().ClearTaskLists(); }},
        {"remove", [&] { rows().RemoveTaskList(&list); }},
        {"change", [&] { rows().OnChangeTaskList(&list, false); }},
        {"not shown", [&] { rows().OnTaskShownChanged(&ropeHidden); }},
    };
    for (const auto& c : cases) {
        rows().ClearTaskLists();
        rows().AddTaskList(&list, L"Room1");
        rows().Update(0.0f); // lays the rows out
        HoverRow(1);
        ASSERT_EQ(rows().GetHoveredRow(), 1) << c.change;
        recorder.events.clear();
        c.run();
        EXPECT_EQ(rows().GetHoveredRow(), -1) << c.change;
        EXPECT_EQ(recorder.events, (std::vector<std::pair<int, CGroupItemsTask*>>{
                                       {int(CDialogTaskPanel::EVENT_HOVER_ENDED), nullptr}}))
            << c.change;
    }
}

