// The interface and map words of a room's script run by the investigation: the game panel's pages, the
// task window and the map flash, the map button (only with a global map), the map's locations, the key-items
// and survey screens, an item flown to the map button, and the end of the click penalty.
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/OperationRegistry.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "investigation_env.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

bool Has(const Lines& lines, const std::wstring& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

const wchar_t* const kHall =
    L"void Pages\n{\n\tHideInventoryPanel()\n}\nvoid Inventory\n{\n\tShowInventoryPanel()\n}\n"
    L"void Tasks\n{\n\tShowTaskPanel()\n}\nvoid Flash\n{\n\tSetFlashForMap()\n}\nvoid NoFlash\n{\n\tRemFlashForMap()\n}\n"
    L"void MapOn\n{\n\tEnableMapButton()\n}\nvoid MapOff\n{\n\tDisableMapButton()\n}\n"
    L"void Show\n{\n\tEnableRoomOnMap(harbour)\n\tEnableRoomOnMap(Harbour)\n}\n"
    L"void Hide\n{\n\tDisableRoomOnMap(Harbour, 0, 0)\n}\nvoid Lock\n{\n\tLockRoomOnMap(Harbour)\n\tUnLockRoomOnMap(Harbour)\n}\n"
    L"void Unknown\n{\n\tEnableRoomOnMap(Moon)\n}\n"
    L"void Keys\n{\n\tShowKeyItems(Hall_title)\n}\nvoid Survey\n{\n\tShowSurveyDialog()\n}\n"
    L"void Stars\n{\n\tMagickStarsToMap(Coin)\n\tLog(arrived)\n}\nvoid Burst\n{\n\tMagickExplosionOnMap()\n}\n"
    L"void Unfreeze\n{\n\tResetMouseFreeze()\n}\n";

// The game panel's map button at (150, 30), 60 x 60, inside the panel's window.
const wchar_t* const kPanelLayout = L"window SpyGameInterface\n{\n  AreaRect 0 600 1024 168\n"
                                    L"  window PanelLeft\n  {\n    AreaRect 0 0 400 168\n"
                                    L"    imagebutton BtnMap\n    {\n      AreaRect 150 30 60 60\n    }\n  }\n}\n";

class InterfaceCommands : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        env = std::make_unique<Env>();
        gui = std::make_unique<Qorv::GUI::Server>();
        env->data.Text("ui.agui", kPanelLayout);
        gui->Load(Qorv::aFileSystem::aPath(L"gamedata:ui.agui"));
        gui->InitializeWidgets();
        env->dialogs->GetGamePanel().Init(env->dialogs.get());
        env->log.Clear(); // the panel's widgets this layout leaves out
    }
    void TearDown() override
    {
        env.reset();
        gui.reset();
        HeadlessEngine::TearDown();
    }
    // The Hall with the item "Coin" (40 x 20 at (300, 200)), and with a map the locations "Harbour" and
    // "Town".
    void Start(bool withMap, const std::wstring& investigationEvents = L"")
    {
        if (withMap) {
            env->GlobalMap();
            env->data.Text("_Locations/Global/GlobalMap/room.ini",
                           L"[Room]\r\nClass = GlobalMap\r\n[Locations]\r\nHarbour = Hall\r\nTown = Hall\r\n");
            env->data.Text("_Locations/Global/GlobalMap/layouts.list",
                           L"h {X=10, Y=10, Width=20, Height=20}\r\nt {X=40, Y=10, Width=20, Height=20}\r\n"
                           L"s {X=0, Y=0, Width=8, Height=8}\r\n");
            env->data.Text("_Locations/Global/GlobalMap/items.ini", L"[Harbour]\r\nObject=h\r\n[Town]\r\nObject=t\r\n[SELECTION]\r\nObject=s\r\n");
        }
        env->data.Text("_Locations/House/Hall/layouts.list", L"coin {X=300, Y=200, Width=40, Height=20}\r\n");
        env->data.Text("_Locations/House/Hall/items.ini", L"[Coin]\r\nObject=coin\r\n");
        env->Room("Hall", kHall);
        env->InvestigationEvents(investigationEvents);
        env->InvestigationFile(L"StartRoom = Hall\r\n");
        env->Start();
        ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
    }
    // Runs a user function of the Hall's script through the investigation's frames.
    void Run(const wchar_t* function, int frames = 2)
    {
        ASSERT_TRUE(env->Script(L"Hall").RunUserFunction(function)) << function;
        env->Frames(frames);
    }
    CDialogSpyGamePanel& Panel() { return env->dialogs->GetGamePanel(); }
    CGlobalMap& Map() { return *dynamic_cast<CGlobalMap*>(env->Get(L"GlobalMap")); }

    std::unique_ptr<Env> env;
    std::unique_ptr<Qorv::GUI::Server> gui;
};

} // namespace

// HideInventoryPanel only turns the dynamic panel to its task page and ShowInventoryPanel turns it back;
// the task window slides open; the map flash follows its two words.
TEST_F(InterfaceCommands, GamePanelPagesTaskWindowAndFlash)
{
    Start(true);
    Run(L"Pages");
    EXPECT_EQ(Panel().GetDynamicPanel().GetTab(), CGamePanelDynamic::TAB_TASKS);
    Run(L"Inventory");
    EXPECT_EQ(Panel().GetDynamicPanel().GetTab(), CGamePanelDynamic::TAB_INVENTORY);
    ASSERT_FALSE(Panel().IsTasksVisible());
    Run(L"Tasks");
    const CGameTasks& tasks = Panel().GetStaticPanel().GetTasks();
    EXPECT_LT(tasks.GetProgress(), 1.0f) << "opens with the slide";
    env->Frames(30);
    EXPECT_EQ(tasks.GetProgress(), 1.0f);
    Run(L"Flash");
    EXPECT_TRUE(Panel().IsFlashForMap());
    Run(L"NoFlash");
    EXPECT_FALSE(Panel().IsFlashForMap());
}

// The map button follows its words only when the investigation has a global map.
TEST_F(InterfaceCommands, MapButtonNeedsAGlobalMap)
{
    for (const bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "with a map" : "without a map");
        TearDown();
        SetUp();
        Start(withMap);
        Run(L"MapOn");
        EXPECT_EQ(env->investigation->IsMapButtonEnabled(), withMap);
        EXPECT_FALSE(Panel().IsFlashForMap()) << "enabling does not flash";
        Run(L"MapOff");
        EXPECT_FALSE(env->investigation->IsMapButtonEnabled());
    }
}

// Enabling shows a location (its name found without regard to case) and lists it once as new; disabling
// with both flags 0 hides it and keeps its target; the lock words load and change nothing; an unknown
// location is logged.
TEST_F(InterfaceCommands, LocationsOnTheMap)
{
    Start(true);
    GlobalMapLocation& harbour = Map().GetLocations().at(L"Harbour");
    ASSERT_FALSE(harbour.mItem->IsVisible());
    harbour.mTarget = L"Hall";
    Run(L"Show");
    EXPECT_TRUE(harbour.mItem->IsVisible());
    EXPECT_EQ(harbour.mTarget, L"") << "the target is reset by default";
    EXPECT_EQ(Map().GetNewLocations(), (std::list<std::wstring>{L"Harbour"}));
    EXPECT_FALSE(Map().GetLocations().at(L"Town").mItem->IsVisible());

    harbour.mTarget = L"Hall";
    Run(L"Lock");
    EXPECT_TRUE(harbour.mItem->IsVisible());
    Run(L"Hide");
    EXPECT_FALSE(harbour.mItem->IsVisible());
    EXPECT_EQ(harbour.mTarget, L"Hall");
    EXPECT_EQ(env->Errors(), Lines{});

    Run(L"Unknown");
    EXPECT_EQ(env->Errors(), Lines{L"CGlobalMap::SetVisibleLocation - Location Moon not find."});
}

// What the loader drops: the map words without a map or without a location, the key items in the
// investigation's script, stars for an item the room does not have.
TEST_F(InterfaceCommands, InvalidLinesAreDropped)
{
    Start(false, L"void K\n{\n\tShowKeyItems()\n}\n");
    const Lines errors = env->Errors();
    for (const wchar_t* line : {L"Hall. Bad operation param(s) EnableRoomOnMap(harbour)",
                                L"Hall. Bad operation param(s) LockRoomOnMap(Harbour)",
                                L"Case. Bad operation param(s) ShowKeyItems()"})
        EXPECT_TRUE(Has(errors, line)) << line;

    TearDown();
    SetUp();
    env->Room("Study", L"void S\n{\n\tMagickStarsToMap(Ghost)\n\tEnableRoomOnMap()\n}\n");
    Start(true);
    const Lines more = env->Errors();
    EXPECT_TRUE(Has(more, L"Study. Bad operation param(s) MagickStarsToMap(Ghost)"));
    EXPECT_TRUE(Has(more, L"Study. Bad operation param(s) EnableRoomOnMap()"));
    EXPECT_FALSE(Has(more, L"Hall. Bad operation param(s) EnableRoomOnMap(harbour)"));
}

// The key items and the survey open their screens over the room.
TEST_F(InterfaceCommands, KeyItemsAndSurveyScreens)
{
    Start(true);
    Run(L"Keys");
    EXPECT_EQ(env->State(), State::STATE_KEY_ITEMS);
    TearDown();
    SetUp();
    Start(true);
    Run(L"Survey");
    EXPECT_EQ(env->State(), State::STATE_SURVEY);
}

// The item flies to the screen's top-left corner, shrinking to nothing (the map button is not its
// target); the script waits for the arrival, then the item is hidden and the line can run again, and it
// starts its flight also for an item that already flies. The burst word needs no wait.
TEST_F(InterfaceCommands, StarsFlyToTheScreensCorner)
{
    Start(true);
    CSpyItem& coin = *env->Get(L"Hall")->GetItems().GetItemConst(L"Coin", false);
    coin.SetVisible(true);
    const Qorv::aShortRect button = gui->GetRoot()->FindChild(L"BtnMap", true)->GetScreenRect();
    ASSERT_EQ(button, (Qorv::aShortRect{150, 630, 60, 60}));

    Run(L"Stars", 3);
    const RoomItemFlights& flights = env->Get(L"Hall")->GetItemFlights();
    ASSERT_EQ(flights.GetFlights().size(), 1u);
    EXPECT_FALSE(Has(env->log.errors, L"arrived")) << "the script waits";
    for (int i = 0; i < 200 && !Has(env->log.errors, L"arrived"); ++i)
        env->Frame();
    EXPECT_TRUE(Has(env->log.errors, L"arrived"));
    EXPECT_TRUE(flights.GetFlights().empty());
    EXPECT_FALSE(coin.IsVisible());
    EXPECT_NEAR(coin.GetPos().x, 0.0f, 1.0f) << "the screen's top-left corner";
    EXPECT_NEAR(coin.GetPos().y, 0.0f, 1.0f);

    coin.SetVisible(true);
    env->log.Clear();
    Run(L"Stars", 1);
    for (int i = 0; i < 200 && !Has(env->log.errors, L"arrived"); ++i)
        env->Frame();
    EXPECT_TRUE(Has(env->log.errors, L"arrived")) << "runs again";

    coin.SetVisible(true);
    env->log.Clear();
    env->Get(L"Hall")->GetItemFlights().AddFlight(&coin, button, RoomItemFlights::ModeSpin, 0.0f);
    // The room's script is stepped here by hand: the investigation holds it while the room's flights run.
    cDialogEvents& script = env->Script(L"Hall");
    ASSERT_TRUE(script.RunUserFunction(L"Stars"));
    script.Execute(0.02f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(flights.GetFlights().size(), 2u) << "a second flight for the flying item";
    for (int i = 0; i < 200 && !Has(env->log.errors, L"arrived"); ++i)
        env->Frame();
    EXPECT_TRUE(Has(env->log.errors, L"arrived"));
}

// The penalty's click window is cleared; without an investigation the word logs and does nothing.
TEST_F(InterfaceCommands, ResetMouseFreeze)
{
    Start(true);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
    CMouseFreeze& freeze = env->investigation->GetMouseFreeze();
    freeze.CountClick(0.1f);
    freeze.CountClick(0.1f);
    ASSERT_EQ(freeze.GetClickCount(), 2);
    Run(L"Unfreeze");
    EXPECT_EQ(freeze.GetClickCount(), 0);
    freeze.CountClick(0.1f);
    EXPECT_EQ(freeze.GetClickCount(), 0) << "the next click is skipped";

    env.reset();
    ASSERT_EQ(CInvestigation::GetSingletonPtr(), nullptr);
    QorvTest::CaptureLog log;
    OperationContext context;
    const auto op = OperationRegistry::Create(L"ResetMouseFreeze", context);
    ASSERT_NE(op, nullptr);
    op->Execute();
    EXPECT_TRUE(Has(log.errors, L"ResetMouseFreeze. Empty investigation ptr."));
}
