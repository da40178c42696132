// The main menu as the player meets it on the demo data.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

// The container form's options, made once: GCC 12 takes the copy of a local PlayOptions with its unset
// optional members for a read of uninitialised memory (a false -Wmaybe-uninitialized) in this file.
const QorvTest::PlayOptions& MenuFromContainer()
{
    static const QorvTest::PlayOptions options = [] {
        QorvTest::PlayOptions made;
        made.form = QorvTest::DataForm::Pak;
        return made;
    }();
    return options;
}

TEST(PlayMainMenu, ItsExitButtonAsksFirstAndYesEndsTheProgramWithExitCodeZero)
{
    const QorvTest::PlayResult result = QorvTest::Play("main_menu_exit.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayMainMenu, ItsExitQuestionAnswersAlikeFromTheDataContainer)
{
    const QorvTest::PlayResult result = QorvTest::Play("main_menu_exit.play", MenuFromContainer());
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayMainMenu, HelpShowsThePageUntilAClick)
{
    const QorvTest::PlayResult result = QorvTest::Play("help_screen.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayMainMenu, OptionsPreviewTheMusicVolumeCancelRestoresItApplyKeepsItAndSwitchesClickedOffStayOff)
{
    const QorvTest::PlayResult result = QorvTest::Play("options.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayMainMenu, AHintShowsAfterTheRestTimeAndGoesWithThePointer)
{
    const QorvTest::PlayResult result = QorvTest::Play("hint.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayMainMenu, AHintIsNotHiddenByTheChangeOfTheMenusState)
{
    const QorvTest::PlayResult result = QorvTest::Play("hint_over_windows.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
