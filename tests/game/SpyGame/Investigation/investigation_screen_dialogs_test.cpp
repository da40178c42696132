// The screens that wait for a dialog's answer, answered by real clicks routed by the GUI server: the solve
// question (yes solves the room's puzzle), the key items and the two find-all messages (each once per
// profile). Each returns to the state it interrupted.
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "qorv/gfx/a_image.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomItemFlights.h"
#include "game/SpyGame/Shell/Profile.h"
#include "investigation_env.h"
#include "platform/testing/display_hooks.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

using State = CInvestigation::State;

namespace {

int gSkips = 0;

// Counts the puzzle skips the solve question asks for and keeps the held item.
class SkipRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"SkipRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void SkipPuzzle() override { ++gSkips; }
    // The cursor's item, as the inventory clicks hand it over.
    void SetHeldItem(CSpyItem* item) override { mHeldItem = item; }
};
SPY_REGISTER_ROOM_CLASS(SkipRoom);

// Opens the solve question as the panel's skip button does.
class SolvingInvestigation : public CInvestigation {
public:
    using CInvestigation::UpdateInventoryClick;
    void AskSolve()
    {
        GetDialogSet()->GetYesNo().Open(L"solve_confirm", L"");
        PushState(STATE_SOLVE_CONFIRM);
    }
};

// A window at (100, 100) with its buttons in a row at y 200, 60 x 40 each from x 110.
std::string Window(const std::string& name, const std::vector<std::string>& buttons, const std::string& more = "")
{
    std::string text = "window " + name + "\n{\n  AreaRect 100 100 400 300\n" + more;
    int x = 10;
    for (const std::string& button : buttons) {
        text += "  imagebutton " + button + "\n  {\n    AreaRect " + std::to_string(x) + " 200 60 40\n  }\n";
        x += 64;
    }
    return text + "}\n";
}

class ScreenDialogs : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        env = std::make_unique<InvestigationTest::Env>();
        env->investigation.reset();
        env->investigation = std::make_unique<SolvingInvestigation>();
        gui = std::make_unique<Qorv::GUI::Server>();
        const std::string text = "  statictext text\n  {\n    AreaRect 0 0 400 40\n  }\n";
        env->data.Text("ui.agui", InvestigationTest::Env::Wide(
                                      Window("DialogYesNo", {"Yes", "No"},
                                             "  statictext Caption\n  {\n    AreaRect 0 0 400 40\n  }\n") +
                                      Window("PickItems", {"Continue"},
                                             "  widget panel\n  {\n    AreaRect 20 40 300 100\n  }\n"
                                             "  staticimage inv_cell\n  {\n    AreaRect 0 0 50 50\n  }\n") +
                                      Window("FindAllIntro", {"btn_Ok"}, text) +
                                      Window("FindAllFoundItem", {"btn_Ok"}, text) +
                                      "widget InventoryArea\n{\n  AreaRect 100 600 554 80\n}\n"));
        gui->Load(Qorv::aFileSystem::aPath(L"gamedata:ui.agui"));
        gui->InitializeWidgets();
        env->dialogs->GetYesNo().Init(L"DialogYesNo");
        env->dialogs->GetPickItems().OneTimeInit();
        FindAllDialogs& findAll = env->investigation->GetFindAllDialogs();
        findAll.GetIntro().Init(L"FindAllIntro");
        findAll.GetFoundItem().Init(L"FindAllFoundItem");
        gSkips = 0;
        Profile& profile = Profile::GetCurrent();
        profile.SetFindAllChosen(true);
        profile.SetFindAllRoomNoticeShown(false);
        profile.SetFindAllSecondNoticeShown(false);
    }
    void TearDown() override
    {
        Profile& profile = Profile::GetCurrent();
        profile.SetFindAllRoomNoticeShown(false);
        profile.SetFindAllSecondNoticeShown(false);
        env.reset();
        gui.reset();
        HeadlessEngine::TearDown();
    }
    void Start(const std::wstring& mainLines)
    {
        env->Room("Hall", L"", "SkipRoom");
        env->InvestigationFile(L"StartRoom = Hall\r\n" + mainLines);
        env->Load();
        env->investigation->Entry();
        Frames(2);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            input->Update();
            if (env->investigation->Update(InvestigationTest::kFrame) == State::STATE_ENTERING_ROOM)
                env->investigation->OnRoomLoaded();
        }
    }
    // The pointer on the button of that window's row (0 first), pressed in one frame, released in the next.
    void Click(int button)
    {
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{100 + 10 + 64 * button + 30, 100 + 200 + 20});
        Frames(1);
        Qorv::Platform::Test::InjectButton(0, true);
        Frames(1);
        Qorv::Platform::Test::InjectButton(0, false);
        Frames(1);
    }
    bool Visible(const wchar_t* window) const { return gui->GetRoot()->FindChild(window, true)->IsVisible(true); }

    std::unique_ptr<InvestigationTest::Env> env;
    std::unique_ptr<Qorv::GUI::Server> gui;
};

} // namespace

TEST_F(ScreenDialogs, SolveQuestionYesSolvesNoDoesNot)
{
    Start(L"");
    ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
    auto& investigation = static_cast<SolvingInvestigation&>(*env->investigation);

    investigation.AskSolve();
    EXPECT_EQ(env->State(), State::STATE_SOLVE_CONFIRM);
    EXPECT_TRUE(Visible(L"DialogYesNo"));
    Frames(3);
    EXPECT_EQ(env->State(), State::STATE_SOLVE_CONFIRM) << "waits for an answer";
    Click(1); // No
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(gSkips, 0);
    EXPECT_FALSE(Visible(L"DialogYesNo"));

    investigation.AskSolve();
    Click(0); // Yes
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(gSkips, 1);
    EXPECT_FALSE(Visible(L"DialogYesNo"));
}

TEST_F(ScreenDialogs, KeyItemsWaitForContinue)
{
    Start(L"");
    env->investigation->ShowKeyItems();
    EXPECT_EQ(env->State(), State::STATE_KEY_ITEMS);
    EXPECT_TRUE(Visible(L"PickItems"));
    Frames(3);
    EXPECT_EQ(env->State(), State::STATE_KEY_ITEMS);
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"PickItems"));
}

// Continue after the key items jumps back to the room the room's key items named; with no name given the
// room named itself and the player stays.
TEST_F(ScreenDialogs, KeyItemsContinueJumpsBackToTheNamedRoom)
{
    env->Room("Cellar", L"");
    Start(L"");
    CRoomBase* hall = env->Get(L"Hall");
    ASSERT_EQ(env->CurrentRoomName(), L"Hall");

    hall->ShowKeyItems(L"");
    env->investigation->ShowKeyItems();
    Click(0);
    Frames(60);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env->CurrentRoomName(), L"Hall");

    hall->ShowKeyItems(L"Cellar");
    env->investigation->ShowKeyItems();
    Click(0);
    EXPECT_FALSE(Visible(L"PickItems"));
    for (int i = 0; i < 120 && !(env->CurrentRoomName() == L"Cellar" && env->State() == State::STATE_IN_ROOM); ++i)
        Frames(1);
    EXPECT_EQ(env->CurrentRoomName(), L"Cellar");
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(hall->GetBackRoomName(), L"");
    EXPECT_EQ(env->Get(L"Cellar")->GetBackRoomName(), L"Hall") << "the way back is kept";
}

// In find-all mode the first message shows when the first room is entered, the second after a pick; each
// only once for the player.
TEST_F(ScreenDialogs, FindAllMessagesShowOncePerProfile)
{
    Start(L"FindAllMode = 1\r\n");
    EXPECT_EQ(env->State(), State::STATE_FINDALL_FIRST);
    EXPECT_TRUE(Visible(L"FindAllIntro"));
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"FindAllIntro"));

    env->investigation->CheckFindAllDialog();
    EXPECT_EQ(env->State(), State::STATE_FINDALL_SECOND);
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"FindAllFoundItem"));
    env->investigation->CheckFindAllDialog();
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM) << "shown once";
    EXPECT_TRUE(Profile::GetCurrent().IsFindAllSecondNoticeShown());
}

namespace {

// Hall holds the quest items KEY and BOX, both in the hero's inventory strip (cells from x 100, y 600).
class InventoryClicks : public ScreenDialogs {
protected:
    void StartWithItems(const std::wstring& investigationEvents)
    {
        env->data.Text("_Locations/House/Hall/items.ini",
                       L"[KEY]\r\nObject=key\r\nIsQuestItem=Inventory\r\n[BOX]\r\nObject=box\r\nIsQuestItem=Inventory\r\n");
        env->data.Text("_Locations/House/Hall/layouts.list", L"key {X=0, Y=0}\r\nbox {X=0, Y=0}\r\n");
        for (const wchar_t* name : {L"key", L"box"}) {
            auto image = std::make_shared<Qorv::aImage>(40u, 20u);
            ASSERT_TRUE(env->resources->AddResource(name, L"Hall", image));
        }
        env->InvestigationEvents(investigationEvents);
        Start(L"");
        ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
        room = env->Get(L"Hall");
        inventory = env->investigation->GetCurrentInventory();
        ASSERT_NE(inventory, nullptr);
        key = room->GetItem(L"KEY");
        box = room->GetItem(L"BOX");
        ASSERT_TRUE(key && box);
        inventory->AddItem(key, true, false);
        inventory->AddItem(box, true, false);
        ASSERT_EQ(Strip(), (std::vector<std::wstring>{L"KEY", L"BOX"}));
    }
    // The left button goes down at (x, y) in this frame; what the strip click does, then the script run.
    void PressAt(int x, int y)
    {
        input->mMouseX = x;
        input->mMouseY = y;
        input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
        static_cast<SolvingInvestigation&>(*env->investigation).UpdateInventoryClick();
        input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
        cDialogEvents& script = room->GetEvents();
        for (int i = 0; i < 20 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
        env->investigation->Update(InvestigationTest::kFrame);
    }
    std::vector<std::wstring> Strip() const
    {
        std::vector<std::wstring> names;
        for (const CSpyItem* item : inventory->GetItems())
            names.push_back(item->GetName());
        return names;
    }
    CRoomBase* room = nullptr;
    CInventory* inventory = nullptr;
    CSpyItem* key = nullptr;
    CSpyItem* box = nullptr;
};

} // namespace

// An empty cursor takes the clicked item out of the strip, unless an inventory-item function is declared
// for it: then the function runs and the item stays.
TEST_F(InventoryClicks, ClickTakesTheItemOrRunsItsFunction)
{
    StartWithItems(L"Inv TryGetItemFromInventory BOX\n{\n\tLog(box tried)\n}\n");
    PressAt(210, 640); // BOX
    EXPECT_TRUE(env->log.HasError(L"box tried"));
    EXPECT_EQ(room->GetHeldItem(), nullptr);
    EXPECT_EQ(Strip(), (std::vector<std::wstring>{L"KEY", L"BOX"}));

    PressAt(130, 640); // KEY
    EXPECT_EQ(room->GetHeldItem(), key);
    EXPECT_EQ(Strip(), std::vector<std::wstring>{L"BOX"});
}

// While the sliding strip shows the room's tasks, the inventory under them neither gives an item to the
// cursor nor takes the held one.
TEST_F(InventoryClicks, StripUnderTheTaskListTakesNoClicks)
{
    StartWithItems(L"");
    CGamePanelDynamic& strip = env->dialogs->GetGamePanel().GetDynamicPanel();
    strip.ShowTasksTab();
    PressAt(130, 640);
    EXPECT_EQ(room->GetHeldItem(), nullptr);
    strip.ShowInventoryTab();
    PressAt(130, 640);
    ASSERT_EQ(room->GetHeldItem(), key);
    strip.ShowTasksTab();
    PressAt(210, 640);
    EXPECT_EQ(room->GetHeldItem(), key) << "not dropped into the hidden strip";
    EXPECT_EQ(Strip(), std::vector<std::wstring>{L"BOX"});
}

// A held item is dropped where the first of the six probe points touches the strip: here only the
// right-bottom corner of the 74-px square around its centre (not its position), over the first cell: it
// goes before BOX.
TEST_F(InventoryClicks, DropUsesTheFirstProbePointInsideTheStrip)
{
    StartWithItems(L"");
    PressAt(130, 640);
    ASSERT_EQ(room->GetHeldItem(), key);
    const Qorv::aVector2 half = key->GetCenter() - key->GetPos();
    ASSERT_GE(half.y, 6.0f);
    key->SetPos(Qorv::aVector2(130.0f - 37.0f, 605.0f - 37.0f) - half, false); // the position's corner: above
    PressAt(20, 300);
    EXPECT_EQ(room->GetHeldItem(), nullptr);
    EXPECT_EQ(Strip(), (std::vector<std::wstring>{L"KEY", L"BOX"}));
}

// Dropping the held item on an inventory item runs their pair function, declared in either order; both
// items are used up by it (the script gives back what it wants), and nothing brings them back later.
TEST_F(InventoryClicks, PairFunctionInEitherOrderUsesBothItemsUp)
{
    for (const wchar_t* pair : {L"BOX KEY", L"KEY BOX"}) {
        env.reset();
        env = std::make_unique<InvestigationTest::Env>();
        env->investigation.reset();
        env->investigation = std::make_unique<SolvingInvestigation>();
        StartWithItems(std::wstring(L"Inv UseItemOnInventoryItem ") + pair + L"\n{\n\tLog(pair used)\n}\n");
        PressAt(130, 640);
        ASSERT_EQ(room->GetHeldItem(), key);
        PressAt(130, 640); // KEY dropped on BOX, now in the first cell
        EXPECT_TRUE(env->log.HasError(L"pair used")) << pair;
        env->Frames(3);
        EXPECT_EQ(room->GetHeldItem(), nullptr) << pair;
        EXPECT_EQ(Strip(), std::vector<std::wstring>{}) << pair;
    }
}

// The in-game menu is refused while an item is on the cursor or on its flight to the strip; nothing
// changes then, and once both are over it opens.
TEST_F(InventoryClicks, MenuRefusedWhileAnItemIsHeldOrFlying)
{
    StartWithItems(L"");
    PressAt(130, 640);
    ASSERT_EQ(room->GetHeldItem(), key);
    EXPECT_FALSE(env->investigation->OpenMenu());
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);

    room->SetHeldItem(nullptr);
    room->StartItemFlight(key, RoomItemFlights::ModeSpin, 0.0f);
    ASSERT_FALSE(room->GetItemFlights().IsIdle());
    EXPECT_FALSE(env->investigation->OpenMenu());
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);

    room->FinishAllItemFlights();
    ASSERT_TRUE(room->GetItemFlights().IsIdle());
    EXPECT_TRUE(env->investigation->OpenMenu());
    EXPECT_EQ(env->State(), State::STATE_MENU);
}
