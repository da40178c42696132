// The credits as the player meets them: opened from the main menu, ended by a click, opened again and
// played to their own end; from the folder, from the container, and with a damaged script.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

const QorvTest::PlayOptions& FromContainer()
{
    static const QorvTest::PlayOptions options = [] {
        QorvTest::PlayOptions made;
        made.form = QorvTest::DataForm::Pak;
        return made;
    }();
    return options;
}

} // namespace

TEST(PlayCredits, RollFromTheMainMenuEndOnAClickAndPlayAgainToTheirEnd)
{
    const QorvTest::PlayResult r = QorvTest::PlayDriver().Run(QorvTest::PlayScript::FromFile("credits.play"));
    EXPECT_TRUE(r.failures.empty()) << r.Report();
}

TEST(PlayCredits, RollAlikeFromTheDataContainer)
{
    const QorvTest::PlayResult r =
        QorvTest::PlayDriver(FromContainer()).Run(QorvTest::PlayScript::FromFile("credits.play"));
    EXPECT_TRUE(r.failures.empty()) << r.Report();
}

TEST(PlayCredits, ADamagedScriptIsLoggedAndPlaysWhatItCan)
{
    QorvTest::PlayOptions options;
    options.dataFiles = {{"Credits/credits.ini",
                          "[Fonts]\nText = credits_text\nBad = nowhere\n"
                          "[Trajectory]\nClass = Spiral\nName = S\n"
                          "[Trajectory]\nClass = Position\nName = Still\nPosition = 512 384\nFadeUpTime = 0.2\n"
                          "PeriodShow = 0.2\nFadeDnTime = 0.2\nPeriodAfterDn = 0\n"
                          "[Style]\nName = Self\nStyle = Self\n"
                          "[Main]\nText = title\nStyle = Self\nTrajectory = S\nFont = Bad\nText = title\n"
                          "Trajectory = Still\nLabel = L\nStartFromLabel = L\nImage = nothing\nVarImage = \n"
                          "Font = Text\nText = no_such_text\n"}};
    const QorvTest::PlayResult r = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
        "until state 9\nkey Escape\nuntil state 8\nmove 512 554\nframes 2\nclick\nframes 2\nexpect state 12\n"
        "expect log UC: Trajectory 'Spiral' doesn't exist\n"
        "expect log UC: no trajectory for the element 'Text=title'!\n"
        "expect log UC: style 'Self' applies styles too deeply!\n"
        "expect log UC: trajectory 'S' not found!\n"
        "expect log UC: label 'L' names the entry being filled!\n"
        "expect credits entries 3\n"
        "until state 8\nexpect credits none\nclose\nexpect exit 0\n"));
    EXPECT_TRUE(r.failures.empty()) << r.Report();
}
