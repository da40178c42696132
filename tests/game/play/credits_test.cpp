// The credits as the player meets them: opened from the main menu, ended by a click, opened again and
// played to their own end; from the folder, from the container, and with a damaged script.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>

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

namespace {

// Case 02 from the main menu, its hall's exit ending the game (so the credits follow); or the main menu's
// "Credits".
const char kAtTheExit[] = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                          "expect room PuzzleHub\nwait 1.0\npoint item EXIT\nframes 2\n";
const char kAtCredits[] = "until state 9\nkey Escape\nuntil state 8\nmove 512 554\nframes 2\n";
// Two seconds later the credits still play; a click of their own ends them.
const char kPlayOnUntilAClick[] = "wait 2.0\nexpect state 12\nclick\nframes 2\nexpect state 8\n";

} // namespace

// Only a left press that began while the credits play ends them, on its release: neither the release of the
// click that started them (ending the game, "Credits" in the main menu) nor a button held from before. The
// exit pressed for 0.12 s runs from the data container too.
TEST(PlayCredits, OnlyAPressThatBeganWhileTheyPlayEndsThem)
{
    struct Case {
        const char* what;
        const char* start;
        const char* play;
        QorvTest::DataForm form = QorvTest::DataForm::Folder;
    };
    const Case cases[] = {
        {"the exit pressed for 0.12 s, the credits starting under it", kAtTheExit,
         "press\nuntil state 12 within 0.1\nframes 2\nrelease\nframes 2\n"},
        {"the exit pressed for 0.12 s, from the data container", kAtTheExit,
         "press\nuntil state 12 within 0.1\nframes 2\nrelease\nframes 2\n", QorvTest::DataForm::Pak},
        {"the exit clicked, released in the next frame", kAtTheExit, "click\nuntil state 12 within 1\n"},
        {"the exit pressed, released a second after the credits started", kAtTheExit,
         "press\nuntil state 12 within 1\nwait 1.0\nrelease\nframes 2\n"},
        {"\"Credits\" clicked", kAtCredits, "click\nuntil state 12 within 1\n"},
        {"\"Credits\" held for 0.12 s", kAtCredits, "press\nframes 6\nrelease\nuntil state 12 within 1\nframes 2\n"},
    };
    QorvTest::PlayOptions options;
    options.dataFiles = {{"_Investigations/02/PuzzleHub/events.ini", "Item EXIT\n{\n\tGameEnd()\n}\n"}};
    for (const Case& c : cases) {
        options.form = c.form;
        const QorvTest::PlayResult r = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
            std::string(c.start) + c.play + kPlayOnUntilAClick + "expect credits none\nclose\nexpect exit 0\n"));
        EXPECT_TRUE(r.failures.empty()) << c.what << "\n" << r.Report();
    }
    // A press of their own ends them on its release, not before.
    options.form = QorvTest::DataForm::Folder;
    const QorvTest::PlayResult r = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
        std::string(kAtTheExit) +
        "click\nuntil state 12 within 1\nwait 0.5\npress\nframes 5\nexpect state 12\nrelease\nframes 2\n"
        "expect state 8\nexpect credits none\nclose\nexpect exit 0\n"));
    EXPECT_TRUE(r.failures.empty()) << r.Report();
}
