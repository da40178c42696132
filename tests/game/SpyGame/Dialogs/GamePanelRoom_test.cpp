// The game panel's work that depends on the current room: the hint recharge and the cross-out pass that
// runs the room script's "OnCrossOutTask".
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game_panel_env.h"

#include <gtest/gtest.h>


namespace {

// A room whose script has the standard functions and nothing in them: each start counts a run.
class CountingRoom : public CRoomBase {
public:
    CountingRoom() { GetEvents().Init(nullptr, nullptr, L"Room1", Qorv::aFileSystem::aPath(), nullptr); }
    int Runs(const wchar_t* standard) { return GetEvents().FindStandardFunction(standard)->mCounter; }
};

class GamePanelRoom : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        investigation = std::make_unique<CInvestigation>();
        investigation->SetCurrentRoom(&room);
        panel().Reset(false);
        panel().Show();
        panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    }
    void TearDown() override
    {
        investigation->SetCurrentRoom(nullptr);
        investigation.reset();
        Env::TearDown();
    }

    CountingRoom room;
    std::unique_ptr<CInvestigation> investigation;
};

CGroupItemsTask SingleItemTask(const std::wstring& item)
{
    CGroupItemsTask task(item, TASK_PICK, true);
    task.Reset();
    return task;
}

} // namespace

TEST_F(GamePanelRoom, OneHintRechargesInTheRoomAfterHintTime)
{
    // The demo's [HintButton]: one hint at most, 60 seconds to recharge.
    CGamePanelStatic& hints = panel().GetStaticPanel();
    ASSERT_EQ(hints.GetHintCount(), 0);
    panel().Update(30.0f);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 30.0f);
    EXPECT_EQ(hints.GetHintCount(), 0);
    panel().Update(29.9f);
    EXPECT_EQ(hints.GetHintCount(), 0);
    panel().Update(0.2f);
    EXPECT_EQ(hints.GetHintCount(), 1);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 60.0f); // pinned while the hint is ready
    hints.EnableHints(true);
    EXPECT_TRUE(hints.IsHintButtonEnabled());
    panel().Update(10.0f);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 60.0f);

    panel().UseHint();
    EXPECT_EQ(hints.GetHintCount(), 0);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 0.0f);

    // Blocked modes recharge only in a room, room events or on the map: a constructed investigation is in
    // none of them.
    panel().SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
    panel().Update(5.0f);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 0.0f);
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);

    investigation->SetCurrentRoom(nullptr); // no room: no recharge
    panel().Update(5.0f);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 0.0f);
}

// Every frame runs the script once for each listed task that is done; a task the panel does not list
// (a "*" entry) never does.
TEST_F(GamePanelRoom, CrossOutRunsEveryFrameForEachDoneTask)
{
    GroupItemsTaskList list{SingleItemTask(L"lamp"), SingleItemTask(L"rope"), SingleItemTask(L"key"),
                            CGroupItemsTask(L"coin", TASK_PICK, false)};
    list[3].Reset();
    list[3].SetOpenCount(0);
    panel().SetRoomTaskList(&list, L"Room1");
    for (int i = 0; i < 3; ++i)
        panel().CallRefreshTasks(0.02f, false);
    EXPECT_EQ(room.Runs(L"OnCrossOutTask"), 0);

    list[0].SetOpenCount(0);
    for (int i = 0; i < 5; ++i)
        panel().CallRefreshTasks(0.02f, false);
    EXPECT_EQ(room.Runs(L"OnCrossOutTask"), 5);
    list[2].SetOpenCount(0);
    panel().CallRefreshTasks(0.02f, false);
    panel().CallRefreshTasks(0.02f, false);
    EXPECT_EQ(room.Runs(L"OnCrossOutTask"), 9);

    // The list arrives again (a saved game, a later visit): its done tasks run the script as before.
    panel().ClearRoomTaskList();
    panel().SetRoomTaskList(&list, L"Room1");
    panel().CallRefreshTasks(0.02f, false);
    EXPECT_EQ(room.Runs(L"OnCrossOutTask"), 11);
}
