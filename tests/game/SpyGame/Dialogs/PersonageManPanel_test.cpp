// The room-task helper tells the game panel about a room list grown by an addition only while the personage
// stands in that room, and about an erase whatever room the notepad is on; the panel's rows then follow the
// list it shows.
#include "game_panel_env.h"

#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageMan.h"

#include <gtest/gtest.h>

namespace {

class PersonageManPanel : public GamePanelTest::Env {};

} // namespace

TEST_F(PersonageManPanel, RowsFollowTheCurrentRoomsList)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    CPersonage hero(L"Hero");
    GroupItemsTaskList& hall = hero.GetRoomInfo(L"Hall").roomTasks;
    panel().SetRoomTaskList(&hall, L"Hall");
    CDialogTaskPanel& rows = panel().GetDynamicPanel().GetTaskPanel();
    cPersonageMan helper;
    helper.Init(&hero, dialogs.get(), L"Case");

    hero.EnterToRoom(L"Cellar");
    helper.SetRoom(L"Hall");
    helper.AddRoomMustPickItem(L"lamp rope");
    helper.UpdateTaskPanel();
    EXPECT_EQ(rows.GetRowCount(), 0) << "another room's addition leaves the panel alone";
    helper.SetRoom(L"Hall");
    helper.EraseRoomTask(L"lamp");
    EXPECT_EQ(rows.GetRowCount(), 1) << "an erase rebuilds the panel from another room too";

    hero.EnterToRoom(L"Hall");
    helper.SetRoom(L"Hall");
    helper.AddRoomMustPickItem(L"vase");
    helper.UpdateTaskPanel();
    EXPECT_EQ(rows.GetRowCount(), 2);
    helper.SetRoom(L"Hall");
    helper.EraseRoomTask(L"rope");
    EXPECT_EQ(rows.GetRowCount(), 1);

    hero.EnterToRoom(L"Cellar");
    helper.SetRoom(L"Hall");
    helper.EraseAllRoomTasks();
    EXPECT_EQ(rows.GetRowCount(), 0) << "erasing all rebuilds the panel from another room too";
}
