// Playing the demo investigation from the main menu: the start behind the loading screen, the first room.
#include "support/play/play_driver.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "platform/system/rand.h"

#include <gtest/gtest.h>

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

} // namespace
