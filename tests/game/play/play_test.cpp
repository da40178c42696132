// Playing the demo investigation from the main menu: the start behind the loading screen, the first room.
#include "support/play/play_driver.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"

#include <gtest/gtest.h>

#include <utility>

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

} // namespace
