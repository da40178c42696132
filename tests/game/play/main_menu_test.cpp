// The main menu as the player meets it on the demo data.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayMainMenu, ItsExitButtonAsksFirstAndYesEndsTheProgramWithExitCodeZero)
{
    const QorvTest::PlayResult result = QorvTest::Play("main_menu_exit.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayMainMenu, ItsExitQuestionAnswersAlikeFromTheDataContainer)
{
    // Designated: GCC 12 takes a member-by-member assignment here for a read of an unset member.
    const QorvTest::PlayResult result =
        QorvTest::Play("main_menu_exit.play", QorvTest::PlayOptions{.form = QorvTest::DataForm::Pak});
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
