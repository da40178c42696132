// Waits on what only the player moves: an hour without input (frames of 0.04 s, the longest the game
// takes) neither opens the chest, nor lights the chamber lamp, nor ends a script's wait on the chamber bulb
// or the car jack; the lamp lit by the skip is not lit again an hour later. The player's turn still ends
// each wait.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A little more than the hour a wait lasts at most.
const std::string kAnHour = "wait 3610\n";
const std::string kHalfAnHour = "wait 1805\n";

const std::string kIntoTheCase = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                                 "expect room PuzzleHub\nuntil inventory NIPPERS\n";
const std::string kIntoTheSecondHall = "point item DOOR_HUB2\nframes 2\nclick\nuntil room PuzzleHub2\n"
                                       "until investigation 7\nwait 1.0\n"
                                       "until inventory NIPPERS MANOMETER VALVE_WHEEL CLOTH OTVERTKA MATCHES\n";
const std::string kEnd = "close\nexpect exit 0\n";

QorvTest::PlayOptions LongIdle()
{
    QorvTest::PlayOptions options{};
    options.frameTime = 0.04f;
    options.maxSeconds = 4.0f * 3600.0f;
    options.rasterizeEvery = 4096;
    return options;
}

void ExpectClean(const QorvTest::PlayResult& result)
{
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The chest's lock pieces move only while a disk opens, which the player starts: half an hour in the room
// and half an hour more with the in-game menu open open no disk, and the chest stays closed.
TEST(PlayInputOnlyWaits, AnHourInTheChestRoomOpensNothing)
{
    const QorvTest::PlayResult result = QorvTest::PlayDriver(LongIdle()).Run(QorvTest::PlayScript::FromText(
        kIntoTheCase +
        "point item DOOR_CHEST\nframes 2\nclick\nuntil room Chest\nuntil investigation 7\nwait 1.0\n"
        "until inventory NIPPERS WOODKEY\n"
        "expect chest closed\nexpect chest front 0 closed\nexpect chest front 0 locked\n" +
        kHalfAnHour +
        "move 110 728\nframes 2\nclick\nuntil investigation 20\n" // the in-game menu, left open
        + kHalfAnHour +
        "move 512 274\nframes 2\nclick\nuntil investigation 7\n" // "Resume"
        "frames 2\nexpect chest closed\nexpect chest opened 0\nexpect chest front 0 closed\n"
        "expect param Chest opened 0\n" +
        kEnd));
    ExpectClean(result);
}

// The chamber lamp's entry waits on the bulb: an hour later the lamp is dark, "OnWinPuzzle" has not run,
// the sewer's steam is as it was and the script still waits; the turn then lights the lamp and ends the wait.
TEST(PlayInputOnlyWaits, AnHourAtTheChamberLampLightsNothingUntilTheBulbIsTurned)
{
    QorvTest::PlayOptions options = LongIdle();
    options.dataFiles = {{"_Investigations/02/ChamberLamp/events.ini",
                          "Room Reset\n{\n\tint won = 0\n\tint lit = 0\n\tint waited = 0\n}\n"
                          "Room Entry\n{\n\tWaitAnimEnd(LIGHTBULB)\n\t++waited\n}\n"
                          "void OnWinPuzzle\n{\n\t++lit\n\tif won == 0\n\t{\n\t\t++won\n\t\tShowItem(LIGHT)\n\t}\n}\n"
                          "Item BACK\n{\n\tGoBack()\n}\n"}};
    const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(
        kIntoTheCase + kIntoTheSecondHall +
        "point item DOOR_CHAMBERLAMP\nframes 2\nclick\nuntil room ChamberLamp\nwait 1.0\n"
        "expect lamp dark\nexpect param ChamberLamp waited 0\n" +
        kAnHour +
        "expect lamp dark\nexpect lamp frame 0\nexpect param ChamberLamp lit 0\nexpect param ChamberLamp waited 0\n"
        "expect item LIGHT hidden\nexpect itemalpha LI_Sewer STEAM1 0.49 0.51\n"
        "point item LIGHTBULB_C\nturn 50 -400\nuntil lamp lit within 5\n"
        "until param ChamberLamp waited 1\nexpect param ChamberLamp lit 1\n"
        "expect itemalpha LI_Sewer STEAM1 0.99 1\n" +
        kEnd));
    ExpectClean(result);
}

// The skip lights the chamber lamp by its script; an hour later nothing lights it again: "OnWinPuzzle" ran
// once and the sewer's steam is as it was.
TEST(PlayInputOnlyWaits, TheChamberLampLitByTheSkipIsNotLitAgainAnHourLater)
{
    const QorvTest::PlayResult result = QorvTest::PlayDriver(LongIdle()).Run(QorvTest::PlayScript::FromText(
        kIntoTheCase + kIntoTheSecondHall +
        "point item DOOR_CHAMBERLAMP\nframes 2\nclick\nuntil room ChamberLamp\nuntil investigation 7\nwait 1.0\n"
        "until skip ready within 40\n"
        "move 864 618\nframes 2\nclick\nuntil widget DialogYesNo visible\n" // the skip, "Yes"
        "move 412 424\nframes 2\nclick\nframes 2\n"
        "until param ChamberLamp won 1\nexpect param ChamberLamp lit 1\nexpect item LIGHT shown\n" +
        kAnHour +
        "expect param ChamberLamp lit 1\nexpect itemalpha LI_Sewer STEAM1 0.49 0.51\n" + kEnd));
    ExpectClean(result);
}

// The car jack's entry waits on the jack, which only the crank moves: an hour later the jack has not moved
// and the script still waits; cranking it to the end raises the car and ends the wait.
TEST(PlayInputOnlyWaits, AScriptWaitOnTheCarJackHoldsUntilTheCrankRaisesIt)
{
    QorvTest::PlayOptions options = LongIdle();
    options.dataFiles = {{"_Investigations/02/CarJack/events.ini",
                          "Room Reset\n{\n\tint won = 0\n\tint waited = 0\n}\n"
                          "Room Entry\n{\n\tRunUserFuncFromCode(StartPuzzle)\n\tWaitAnimEnd(DOMKRAT)\n\t++waited\n}\n"
                          "void OnEndRaiseJack\n{\n\t++won\n}\n"
                          "Item BACK\n{\n\tGoBack()\n}\n"}};
    const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(
        kIntoTheCase + kIntoTheSecondHall +
        "point item DOOR_CARJACK\nframes 2\nclick\nuntil room CarJack\nwait 1.0\n"
        "expect jack progress 0 0\nexpect param CarJack waited 0\n" +
        kAnHour +
        "expect jack progress 0 0\nexpect param CarJack waited 0\nexpect param CarJack won 0\n"
        "point item KRUTILKA\nframes 2\nturn 25 -1080\nuntil param CarJack won 1 within 5\nexpect jack ended\n"
        "until param CarJack waited 1\n" +
        kEnd));
    ExpectClean(result);
}

} // namespace
