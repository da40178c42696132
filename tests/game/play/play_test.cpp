// Playing the demo investigation from the main menu: the start behind the loading screen, the first room.
#include "support/play/play_driver.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "platform/system/rand.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PlayGame, PlayLoadsBehindTheLoadingScreenAndEntersTheFirstRoom)
{
    const QorvTest::PlayResult result = QorvTest::Play("play_first_room.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayGame, PlayEntersTheFirstRoomFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("play_first_room.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayGame, TheDemoInvestigationPlaysFromPlayToItsEnd)
{
    const QorvTest::PlayResult result = QorvTest::Play("play_to_the_end.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayGame, TheDemoInvestigationPlaysToItsEndFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("play_to_the_end.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The in-game menu: back to the room, and to the main menu with a save that Play goes on from.
TEST(PlayGame, TheInGameMenuResumesAndGoesBackToTheMainMenuWithASaveThatPlayContinues)
{
    QorvTest::PlayOptions options{};
    int opened = 0;
    int inRoom = 0; // frames in the room since the menu closed
    options.onFrame = [&](const QorvTest::PlayView& view) {
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        const bool playing = controller && controller->GetState() == CSpyMain::STATE_PLAYING &&
                             controller->GetInvestigation()->GetState() == CInvestigation::STATE_IN_ROOM;
        inRoom = playing ? inRoom + 1 : 0;
        if (opened < 2 && inRoom > 10 && controller->GetInvestigation()->OpenMenu()) ++opened;
    };
    const QorvTest::PlayResult result = QorvTest::Play("menu_save_continue.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(opened, 2);
}

// A window the layouts lack is named once by the dialog base, and the state that would wait for it goes
// on: the options leave as a cancel does (main menu and in-game menu), the in-game menu gives the game back.
TEST(PlayGame, AStateWhoseDialogTheLayoutsLackGoesOn)
{
    const auto demoFile = [](const std::string& relative) {
        std::ifstream in(std::filesystem::path(QORV_DEMO_HOME) / "GameData" / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto leaveOut = [&](const std::string& relative, const std::string& window) {
        std::string text = demoFile(relative);
        const std::size_t at = text.find("window " + window + "\n");
        EXPECT_NE(at, std::string::npos) << window;
        if (at != std::string::npos) text.insert(at + 7 + window.size(), "LeftOut");
        return std::make_pair(relative, text);
    };
    struct Case {
        const char* what;
        std::pair<std::string, std::string> layout;
        std::string script; // the in-game menu is asked for once the first room takes input
    };
    const Case cases[] = {
        {"options", leaveOut("GUI/index.agui", "OptionsMenu"),
         "until state 9\n"
         "key Escape\n"
         "until state 8\n"
         "move 512 374\n" // "Options"
         "frames 2\n"
         "click\n"
         "frames 5\n"
         "expect state 8\n"
         "move 512 314\n" // "Play"
         "frames 2\n"
         "click\n"
         "until controller 18\n"
         "move 512 344\n" // the in-game menu's "options"
         "frames 2\n"
         "click\n"
         "frames 5\n"
         "expect controller 18\n"
         "move 512 274\n" // "resume"
         "frames 2\n"
         "click\n"
         "until controller 16\n"},
        {"in-game menu", leaveOut("GUI/InGameDialogs.agui", "InGameMenu"),
         std::string(QorvTest::kPlayFromAFreshAccount) + "frames 20\nexpect controller 16\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorvTest::PlayOptions options{};
        options.dataFiles = {c.layout};
        bool asked = false;
        int inRoom = 0;
        options.onFrame = [&](const QorvTest::PlayView& view) {
            CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
            const bool playing = controller && controller->GetState() == CSpyMain::STATE_PLAYING &&
                                 controller->GetInvestigation()->GetState() == CInvestigation::STATE_IN_ROOM;
            inRoom = playing ? inRoom + 1 : 0;
            if (!asked && inRoom > 10) asked = controller->GetInvestigation()->OpenMenu();
        };
        QorvTest::PlayDriver driver(options);
        const QorvTest::PlayResult result = driver.Run(QorvTest::PlayScript::FromText(
            c.script + "expect investigation 7\n"
                       "expect log CDialogBase::OneTimeInit(). Variable 'm_widget' do not initialized.\n"
                       "close\nexpect exit 0\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_TRUE(asked);
    }
}

// The game seeds the random numbers from the clock at its start: each start of a recording, a restart
// too, draws the same numbers whatever ran or was drawn before it, so recordings do not depend on the
// order they run in.
TEST(PlayGame, EveryStartOfTheProgramDrawsTheSameRandomNumbers)
{
    QorvTest::PlayOptions options{};
    std::vector<int> firstDraws; // the first number drawn at the first frame of each start
    int lastRun = 0;
    int extraDraws = 0;          // drawn later in the first start, before the restart
    options.onFrame = [&](const QorvTest::PlayView& view) {
        if (view.run == 1 && view.frame == 3)
            for (int i = 0; i < extraDraws; ++i) Qorv::Platform::Rand();
        if (view.run == lastRun) return;
        lastRun = view.run;
        firstDraws.push_back(Qorv::Platform::Rand());
    };
    QorvTest::PlayDriver driver(options);
    const QorvTest::PlayScript script = QorvTest::PlayScript::FromText("frames 5\nrestart\nframes 5\nclose\n");
    QorvTest::PlayResult result = driver.Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();

    Qorv::Platform::SRand(777); // as if another game of this test program drew other numbers
    Qorv::Platform::Rand();
    lastRun = 0;
    extraDraws = 10;
    result = driver.Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    ASSERT_EQ(firstDraws.size(), 4u);
    EXPECT_EQ(firstDraws[2], firstDraws[0]); // the first start
    EXPECT_EQ(firstDraws[3], firstDraws[1]); // the restart
}

// On the system's clock (the start-up benchmark's way) the checks' limits count its seconds: the frames run
// unrasterized far faster than the fixed frame time, and the demo's intro films, timed by the clock, still
// end in the main menu long before the limit.
TEST(PlayGame, OnTheSystemsClockTheDemosStartReachesItsMainMenu)
{
    QorvTest::PlayOptions options{};
    options.realClock = true;
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText("until state 9 within 600\nframes 2\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// A table's cases share a start of the program, but for the files it reads only at its start: a case writing its
// own settings plays with them, and the case after it with the demo's again.
TEST(PlayGame, ATableCaseWritingSettingsReadAtTheStartPlaysWithThem)
{
    const std::string settings = QorvTest::DemoFileWith("quest_engine.ini", "solveLockTime=30", "solveLockTime=1");
    ASSERT_FALSE(settings.empty()) << "the demo's settings changed";
    const struct {
        const char* name;
        bool ownSettings;
        float lock; // the skip's charge time the case's start read
    } rows[] = {{"Demo", false, 30.0f}, {"Own", true, 1.0f}, {"OwnAgain", true, 1.0f}, {"DemoAgain", false, 30.0f}};
    std::vector<float> locks(std::size(rows), -1.0f);
    std::vector<QorvTest::CheckedCase> cases;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::vector<std::pair<std::string, std::string>> files;
        if (rows[i].ownSettings) files.push_back({"quest_engine.ini", settings});
        cases.push_back(QorvTest::CleanCase(rows[i].name, std::string(QorvTest::kFreshAccountToTheMenu) + "close\nexpect exit 0\n",
                                            std::move(files)));
        cases.back().play.onFrame = [&locks, i](const QorvTest::PlayView& view) {
            if (view.main) locks[i] = QE_Settings::GAME_BUTTONS::GetSolveLockTime();
        };
    }
    QorvTest::PlayAndCheck(cases);
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(locks[i], rows[i].lock) << rows[i].name;
}

// "cleanlog" on the game's own ways of writing that something is missing: each such line fails it, the
// sound device's lines and ordinary lines pass.
TEST(PlayGame, TheCleanLogCheckFailsOnEveryMissingThingTheGameWrites)
{
    const struct {
        const char* line;
        bool clean;
    } cases[] = {
        {"CRoomPhysicsManager::SetLockItemPhysics - Item 'BOTTLE' not find!", false},
        {"CRoomsManager::GetRoom(). Cannot find room: Attic", false},
        {"key \"Speed\" in section [BOTTLE] not find.", false},
        {"aResManager::GetResource(). Resource 'x' not found", false},
        {"CInventory::AddItem(). Error, item \"OAR\" is not quest!", false},
        {"aFModEngine::Init(). Error, no sound device: not found", true},
        {"CRoomBase::Enter(). Room Boathouse entered", true},
    };
    const QorvTest::PlayCheck* check = QorvTest::FindPlayCheck("cleanlog");
    ASSERT_NE(check, nullptr);
    for (const auto& c : cases) {
        const QorvTest::TempDir home;
        home.Write("user/qorv.log", std::string("Started\n") + c.line + "\nClosed\n");
        QorvTest::PlayView view;
        view.userFolders = home.Path();
        EXPECT_EQ((*check)({}, view).empty(), c.clean) << c.line;
    }
}

} // namespace
