// The main menu as the player meets it on the demo data.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayMainMenu, ItsExitButtonEndsTheProgramWithExitCodeZero)
{
    const QorvTest::PlayResult result = QorvTest::Play("main_menu_exit.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayMainMenu, HelpShowsThePageUntilAClick)
{
    const QorvTest::PlayResult result = QorvTest::Play("help_screen.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayMainMenu, OptionsPreviewTheMusicVolumeCancelRestoresItApplyKeepsIt)
{
    const QorvTest::PlayResult result = QorvTest::Play("options.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayMainMenu, AHintShowsAfterTheRestTimeAndGoesWithThePointer)
{
    const QorvTest::PlayResult result = QorvTest::Play("hint.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
