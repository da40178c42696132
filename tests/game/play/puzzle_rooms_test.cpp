// The puzzle case "02": its hall and the puzzle rooms reached from it, each won by play, by the skip where
// the room offers it, and after a save and restore half-way.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using QorvTest::DataForm;
using QorvTest::ExpectCleanPlay;
using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;

// The steps and their checks stand in the .play script, so what this test proves changes with the
// script, and the test's name has to be kept true to it by hand.
TEST(PlayPuzzleCase, TheHallLeadsToAPuzzleRoomAndBackAndItsExitEndsTheCase)
{
    ExpectCleanPlay("puzzle_hub.play");
}

// Passing DataForm::Pak runs the script of the first test against the other form of the data. A
// step added to puzzle_hub.play therefore has to hold for both forms.
TEST(PlayPuzzleCase, TheHallPlaysFromTheDataContainer)
{
    ExpectCleanPlay("puzzle_hub.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheFirstHallLeadsToTheSecondHallAndBack)
{
    ExpectCleanPlay("puzzle_hub2.play");
}

TEST(PlayPuzzleCase, TheSecondHallPlaysFromTheDataContainer)
{
    ExpectCleanPlay("puzzle_hub2.play", DataForm::Pak);
}

// The room's three scripts are told apart by their endings: the bare name for the play itself,
// _skip for the skip and _save for the save and restore. Many rooms below keep to these file
// names, which makes a room's tests easy to find from its script.
TEST(PlayPuzzleCase, TheWireBoxIsLostByWrongCutsRestartedAndWonInOrder)
{
    ExpectCleanPlay("wire_box.play");
}

TEST(PlayPuzzleCase, TheWireBoxIsWonByTheSkip)
{
    ExpectCleanPlay("wire_box_skip.play");
}

TEST(PlayPuzzleCase, TheWireBoxSavedHalfWayIsWonAfterTheRestoreAndStaysWonOnReentry)
{
    ExpectCleanPlay("wire_box_save.play");
}

TEST(PlayPuzzleCase, TheLockBoxOpensByTwoStrokesAndStaysOpenWithItsMediaFreed)
{
    ExpectCleanPlay("lock_box.play");
}

TEST(PlayPuzzleCase, TheLockBoxIsOpenedByTheSkip)
{
    ExpectCleanPlay("lock_box_skip.play");
}

TEST(PlayPuzzleCase, TheLockBoxSavedMidStrokeGoesOnAfterTheRestore)
{
    ExpectCleanPlay("lock_box_save.play");
}

TEST(PlayPuzzleCase, TheCupboardLockOpensWhenEveryDrumShowsItsCoinsDigit)
{
    ExpectCleanPlay("cupboard.play");
}

TEST(PlayPuzzleCase, TheCupboardLockOpensByTheScriptsSolve)
{
    ExpectCleanPlay("cupboard_solve.play");
}

TEST(PlayPuzzleCase, TheCupboardLockOpensByTheSkip)
{
    ExpectCleanPlay("cupboard_skip.play");
}

TEST(PlayPuzzleCase, TheCupboardLockSavedHalfWayOpensAfterTheRestoreAndStaysOpenWithItsMediaFreed)
{
    ExpectCleanPlay("cupboard_save.play");
}

// Of the cupboard's four scripts the plain one is repeated from the container; the solve, skip and
// save scripts run here in the default form. A check that has to hold in both forms belongs in
// cupboard.play.
TEST(PlayPuzzleCase, TheCupboardLockPlaysFromTheDataContainer)
{
    ExpectCleanPlay("cupboard.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheHeatLampShowsTheLettersTextOverTheFireAndIsWonOnce)
{
    ExpectCleanPlay("heat_lamp.play");
}

TEST(PlayPuzzleCase, TheHeatLampIsWonByTheSkip)
{
    ExpectCleanPlay("heat_lamp_skip.play");
}

TEST(PlayPuzzleCase, TheHeatLampSavedHalfWayKeepsTheShownTextAlsoWithItsMediaFreed)
{
    ExpectCleanPlay("heat_lamp_save.play");
}

TEST(PlayPuzzleCase, TheHeatLampPlaysFromTheDataContainer)
{
    ExpectCleanPlay("heat_lamp.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheLabScannerPhotoIsSetRightAfterTheSweep)
{
    ExpectCleanPlay("lab_scanner.play");
}

TEST(PlayPuzzleCase, TheLabScannerIsSetRightByTheSkip)
{
    ExpectCleanPlay("lab_scanner_skip.play");
}

TEST(PlayPuzzleCase, TheLabScannerSavedHalfWayKeepsItsSettingsAndStaysSolvedWithItsMediaFreed)
{
    ExpectCleanPlay("lab_scanner_save.play");
}

TEST(PlayPuzzleCase, TheLabScannerPlaysFromTheDataContainer)
{
    ExpectCleanPlay("lab_scanner.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheMicroscopeFailsABadCheckStartsAgainAfterTheSpeechAndIsWonByTheRightSample)
{
    ExpectCleanPlay("microscope.play");
}

TEST(PlayPuzzleCase, TheMicroscopeIsWonByTheSkip)
{
    ExpectCleanPlay("microscope_skip.play");
}

TEST(PlayPuzzleCase, TheMicroscopeSavedHalfWayKeepsItsScansAndStaysSolvedOnReentry)
{
    ExpectCleanPlay("microscope_save.play");
}

TEST(PlayPuzzleCase, TheMicroscopePlaysFromTheDataContainer)
{
    ExpectCleanPlay("microscope.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheBoilerRouteIsFreedByMovingTheFiguresAsTheKeysAllow)
{
    ExpectCleanPlay("boiler.play");
}

TEST(PlayPuzzleCase, TheBoilerRouteIsFreedByTheSkipOnceBothKeysAreIn)
{
    ExpectCleanPlay("boiler_skip.play");
}

TEST(PlayPuzzleCase, TheBoilerRouteSavedHalfWayIsFreedAfterTheRestoreAndStaysFreeOnReentry)
{
    ExpectCleanPlay("boiler_save.play");
}

TEST(PlayPuzzleCase, TheBoilerRoutePlaysFromTheDataContainer)
{
    ExpectCleanPlay("boiler.play", DataForm::Pak);
}

// The board's play is split into a script for the lines and one for the cards. The container test
// below repeats the cards script, so a check placed in the lines script runs in the default form
// alone.
TEST(PlayPuzzleCase, TheDisplayBoardsLinesAreInkedWithThePenAndFreedOfStrayInkWithTheEraser)
{
    ExpectCleanPlay("display_board_lines.play");
}

TEST(PlayPuzzleCase, TheDisplayBoardsCardsArePinnedExchangedTakenBackAndMirroredInTheLab)
{
    ExpectCleanPlay("display_board_cards.play");
}

TEST(PlayPuzzleCase, TheDisplayBoardIsWonByTheSkipPhaseByPhaseAndAWrongCardGoesBackFirst)
{
    ExpectCleanPlay("display_board_skip.play");
}

TEST(PlayPuzzleCase, TheDisplayBoardSavedWithInkAndWithAPinnedCardGoesOnAfterEachRestore)
{
    ExpectCleanPlay("display_board_save.play");
}

TEST(PlayPuzzleCase, TheDisplayBoardPlaysFromTheDataContainer)
{
    ExpectCleanPlay("display_board_cards.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheValvesWinByCircularDragsAfterTheDangerWarning)
{
    ExpectCleanPlay("valve.play");
}

TEST(PlayPuzzleCase, TheValvesWinByTheSkip)
{
    ExpectCleanPlay("valve_skip.play");
}

TEST(PlayPuzzleCase, TheValvesSavedHalfWayWinAfterTheRestore)
{
    ExpectCleanPlay("valve_save.play");
}

TEST(PlayPuzzleCase, TheValvesPlayFromTheDataContainer)
{
    ExpectCleanPlay("valve.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheChamberLampLightsOnceWhenTurnedClockwise)
{
    ExpectCleanPlay("chamber_lamp.play");
}

TEST(PlayPuzzleCase, TheChamberLampLightsByTheSkip)
{
    ExpectCleanPlay("chamber_lamp_skip.play");
}

TEST(PlayPuzzleCase, TheChamberLampSavedHalfWayLightsAndStaysLitOnReentry)
{
    ExpectCleanPlay("chamber_lamp_save.play");
}

TEST(PlayPuzzleCase, TheChamberLampPlaysFromTheDataContainer)
{
    ExpectCleanPlay("chamber_lamp.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheStreetLampBulbComesOutOnceWhenUnscrewedWithTheCloth)
{
    ExpectCleanPlay("street_lamp.play");
}

TEST(PlayPuzzleCase, TheStreetLampBulbComesOutByTheSkip)
{
    ExpectCleanPlay("street_lamp_skip.play");
}

TEST(PlayPuzzleCase, TheStreetLampSavedHalfWayComesOutAfterTheRestore)
{
    ExpectCleanPlay("street_lamp_save.play");
}

TEST(PlayPuzzleCase, TheStreetLampPlaysFromTheDataContainer)
{
    ExpectCleanPlay("street_lamp.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheScrewTopScrewsWindOutAndFallOnceEach)
{
    ExpectCleanPlay("screw_top.play");
}

TEST(PlayPuzzleCase, TheScrewTopScrewsComeOutByTheSkip)
{
    ExpectCleanPlay("screw_top_skip.play");
}

TEST(PlayPuzzleCase, TheScrewTopSavedHalfWayKeepsTheDepthAfterTheRestore)
{
    ExpectCleanPlay("screw_top_save.play");
}

TEST(PlayPuzzleCase, TheScrewTopPlaysFromTheDataContainer)
{
    ExpectCleanPlay("screw_top.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheChaseTargetFleesAndIsCaughtAtTheDeadEndAndStaysCaughtWithItsMediaFreed)
{
    ExpectCleanPlay("chase.play");
}

TEST(PlayPuzzleCase, TheChaseIsWonByTheSkipsAutomaticChase)
{
    ExpectCleanPlay("chase_skip.play");
}

// The demo's chase on a map of three levels joined by stair links ("a" from the yard to the middle level,
// "b" from there to the target's): the skip sends both detectives up both stairs, and the first to come
// near the target catches it.
TEST(PlayPuzzleCase, TheChasesSkipClimbsStairLinksToATargetTwoLevelsUp)
{
    // Ten rows of 18 cells, as Size says; a cell is named by its column and then its row, both
    // from 0. L in Map01 is at 1 1 and S in Map08 at 16 8, the two cells the script checks below.
    // Each link letter stands twice: a at 17 1 and 0 4, b at 17 4 and 0 7. Moving L or S means
    // changing the script's cells as well. The blank line at the end keeps the next section's head
    // on a line of its own.
    const std::string map = "[Map]\n"
                            "Size = 18 10\n"
                            "Map00 = 000000000000000000\n"
                            "Map01 = 0L000T00000000000a\n"
                            "Map02 = 000000000000000000\n"
                            "Map03 = 111111111111111111\n"
                            "Map04 = a0000000000000000b\n"
                            "Map05 = 000000000000000000\n"
                            "Map06 = 111111111111111111\n"
                            "Map07 = b00000000000000000\n"
                            "Map08 = 0000000000000000S0\n"
                            "Map09 = 000000000000000000\n"
                            "SearchDir = 1 0, -1 0, 0 1, 0 -1\n\n";
    // The numbers fit the map as column, row, width and height: a covers rows 0 to 2, b rows 4 and
    // 5, c rows 7 to 9. The rows of 1s, 3 and 6, lie in none of them. A row added to the map
    // shifts the rectangles after it. These keys a, b and c name levels and are not the map's link
    // letters.
    const std::string levels = "[LevelsRects]\na = 0 0 18 3\nb = 0 4 18 2\nc = 0 7 18 3\n";
    // Set by the transform once the new map is really put in. Without it a renamed file or section
    // would leave the demo's own map in play, and the failure would look like a fault of the
    // chase.
    bool changed = false;
    PlayOptions options;
    // The lambda holds references to changed, map and levels, so these locals have to live until
    // the run is over. They do, as the driver is a temporary of the statement that runs it.
    options.dataTransform = [&](const std::string& relative, const std::string& bytes) {
        // The transform is handed the path along with the bytes, and a file other than the chase's
        // room.ini goes back as it came.
        if (relative != "_Locations/Puzzles/Chase/room.ini") return bytes;
        const std::size_t mapAt = bytes.find("[Map]");
        const std::size_t lamonteAt = bytes.find("[Lamonte]");
        const std::size_t levelsAt = bytes.find("[LevelsRects]");
        // With a section head missing there is no sure place to cut, so the bytes go back
        // untouched and changed stays false, which the check after the run reports.
        if (mapAt == std::string::npos || lamonteAt == std::string::npos || levelsAt == std::string::npos) return bytes;
        changed = true;
        // The new map takes the place of everything from [Map] up to [Lamonte]; the text from
        // there to [LevelsRects] is kept, and the new levels replace all that follows. This relies
        // on the file holding the three sections in that order: a section added after
        // [LevelsRects] would be dropped, and one added between [Map] and [Lamonte] would be lost
        // with the old map.
        return bytes.substr(0, mapAt) + map + bytes.substr(lamonteAt, levelsAt - lamonteAt) + levels;
    };
    // The start cells are checked before the skip, which also shows that the replaced map is the
    // one in play. The target is expected at 16 8 again once the chase has gone to state 2 and
    // back to state 1, and after that the win is awaited. The climb gets a limit of its own, 60,
    // because the way leads through all three levels. Turning kSkipTheRoom into a std::string lets
    // + join the neighbouring texts.
    const PlayResult result = PlayDriver(std::move(options))
                                  .Run(PlayScript::FromText("until state 9\n"
                                                            "key Escape\n"
                                                            "until state 8\n"
                                                            "start 02\n"
                                                            "until investigation 7\n"
                                                            "until inventory NIPPERS\n"
                                                            "point item DOOR_CHASE\n"
                                                            "frames 2\n"
                                                            "click\n"
                                                            "until room Chase\n"
                                                            "until investigation 7\n"
                                                            "wait 1.0\n"
                                                            "expect chase lamonte cell 1 1\n"
                                                            "expect chase target cell 16 8\n" +
                                                            std::string(QorvTest::kSkipTheRoom) +
                                                            "until chase state 2\n"
                                                            "until chase state 1 within 60\n"
                                                            "expect chase target cell 16 8\n"
                                                            "until param Chase won 1\n"
                                                            "close\n"
                                                            "expect exit 0\n",
                                                            "chase_levels"));
    // Read after the run, since the transform sets the flag while the game loads its data. It
    // fails for a missing section as well as for a missing file.
    EXPECT_TRUE(changed) << "the chase's room.ini was not found";
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayPuzzleCase, TheChaseSavedMidWalkGoesOnWithTheWalkAfterTheRestore)
{
    ExpectCleanPlay("chase_save.play");
}

TEST(PlayPuzzleCase, TheChasePlaysFromTheDataContainer)
{
    ExpectCleanPlay("chase.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheChestOpensByTheKeyTurningTheTopDiskToTheFrontDisksColour)
{
    ExpectCleanPlay("chest.play");
}

TEST(PlayPuzzleCase, TheChestOpensByTheSkip)
{
    ExpectCleanPlay("chest_skip.play");
}

TEST(PlayPuzzleCase, TheChestSavedHalfWayKeepsItsDiskAndKeyAndOpensAfterTheRestore)
{
    ExpectCleanPlay("chest_save.play");
}

TEST(PlayPuzzleCase, TheChestPlaysFromTheDataContainer)
{
    ExpectCleanPlay("chest.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheLeavesAreSweptOffTheGrassUntilThePartEnds)
{
    ExpectCleanPlay("leaf_patch.play");
}

TEST(PlayPuzzleCase, TheLeavesSavedHalfWayComeBackAndAreSweptAfterTheRestore)
{
    ExpectCleanPlay("leaf_patch_save.play");
}

TEST(PlayPuzzleCase, TheLeavesPlayFromTheDataContainer)
{
    ExpectCleanPlay("leaf_patch.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheWindowLockOpensWhenTheTilesAreSortedAndTheLatchesClosed)
{
    ExpectCleanPlay("window_lock.play");
}

TEST(PlayPuzzleCase, TheWindowLockOpensByTheSkip)
{
    ExpectCleanPlay("window_lock_skip.play");
}

TEST(PlayPuzzleCase, TheWindowLockSavedHalfWayKeepsItsTilesAndLatches)
{
    ExpectCleanPlay("window_lock_save.play");
}

TEST(PlayPuzzleCase, TheWindowLockPlaysFromTheDataContainer)
{
    ExpectCleanPlay("window_lock.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, ThePhotoEditorComposesThePictureByPlay)
{
    ExpectCleanPlay("photo_editor.play");
}

// The refusal has a script of its own, apart from photo_editor.play, so the container test further
// down, which repeats photo_editor.play, does not go through it.
TEST(PlayPuzzleCase, ThePhotoEditorRefusesALassoOnePixelOffTheMask)
{
    ExpectCleanPlay("photo_editor_lasso_off.play");
}

TEST(PlayPuzzleCase, ThePhotoEditorIsCompletedByTheSkip)
{
    ExpectCleanPlay("photo_editor_skip.play");
}

TEST(PlayPuzzleCase, ThePhotoEditorSavedHalfWayKeepsItsImagesAndSelections)
{
    ExpectCleanPlay("photo_editor_save.play");
}

TEST(PlayPuzzleCase, ThePhotoEditorPlaysFromTheDataContainer)
{
    ExpectCleanPlay("photo_editor.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, ThePosterFallsOnceBothHandlesHaveTravelledTheirPathAndStaysFallenWithItsMediaFreed)
{
    ExpectCleanPlay("poster.play");
}

TEST(PlayPuzzleCase, ThePosterFallsByTheSkip)
{
    ExpectCleanPlay("poster_skip.play");
}

TEST(PlayPuzzleCase, ThePosterSavedHalfWayAndMidFallKeepsItsTravelAndFinishesTheFall)
{
    ExpectCleanPlay("poster_save.play");
}

TEST(PlayPuzzleCase, ThePosterPlaysFromTheDataContainer)
{
    ExpectCleanPlay("poster.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheCouchIsPulledIntoPlaceByTheGrabberAndAReleaseKeepsThePull)
{
    ExpectCleanPlay("couch.play");
}

TEST(PlayPuzzleCase, TheCouchIsPutInPlaceByTheSkipAndALaterGripCompletesItAgain)
{
    ExpectCleanPlay("couch_skip.play");
}

TEST(PlayPuzzleCase, TheCouchSavedHalfWayKeepsItsPullAndFinishesAfterTheRestore)
{
    ExpectCleanPlay("couch_save.play");
}

// CirclesBoardTime in puzzle_numbers_test.cpp turns the same board with another Time but the
// demo's own Segment, and expects the angles 270 270 after the first turn. New Segment data for
// the room would therefore show there too, not just in this script.
TEST(PlayPuzzleCase, TheCirclesBoardTakesItsPiecesAndIsTurnedHome)
{
    ExpectCleanPlay("circle_board.play");
}

TEST(PlayPuzzleCase, TheCirclesBoardIsWonByTheSkip)
{
    ExpectCleanPlay("circle_board_skip.play");
}

TEST(PlayPuzzleCase, TheCirclesBoardSavedHalfWayKeepsItsAnglesAndStaysSolvedOnReentry)
{
    ExpectCleanPlay("circle_board_save.play");
}

// DialLockSpeed in puzzle_numbers_test.cpp wins the same lock with SpeedRotate changed and expects
// the dial at 315 and then at 180. Those angles and the items A_SYM, B_SYM and C_SYM are written
// into its script, so a new code or new names for the room have to be carried over to it.
TEST(PlayPuzzleCase, TheDialLockShowsItsCombinationsRefusesAWrongLetterAndIsWon)
{
    ExpectCleanPlay("dial_lock.play");
}

TEST(PlayPuzzleCase, TheDialLockIsWonByTheSkip)
{
    ExpectCleanPlay("dial_lock_skip.play");
}

TEST(PlayPuzzleCase, TheDialLockSavedHalfWayKeepsItsDialAndInputAndStaysWonOnReentry)
{
    ExpectCleanPlay("dial_lock_save.play");
}

// The runs with changed numbers in puzzle_numbers_test.cpp put four cogs on slots at x 205, 325,
// 445 and 565, each 120 further on, and then expect a cog count of 5. Moving the slots or changing
// how many cogs the room takes breaks those runs as well.
TEST(PlayPuzzleCase, TheStopCockTakesCogsRightWrongAndExchangedAndRunsItsTrain)
{
    ExpectCleanPlay("stop_cock.play");
}

TEST(PlayPuzzleCase, TheStopCockIsWonByTheSkip)
{
    ExpectCleanPlay("stop_cock_skip.play");
}

TEST(PlayPuzzleCase, TheStopCockSavedHalfWayKeepsItsCogsAndStaysCompleteOnReentry)
{
    ExpectCleanPlay("stop_cock_save.play");
}

TEST(PlayPuzzleCase, TheCombinationLockTakesItsCodeByDraggingTheWheelAndDropsOpen)
{
    ExpectCleanPlay("combo_lock.play");
}

TEST(PlayPuzzleCase, TheCombinationLockIsOpenedByTheSkip)
{
    ExpectCleanPlay("combo_lock_skip.play");
}

TEST(PlayPuzzleCase, TheCombinationLockSavedHalfWayKeepsItsDigitAndStaysOpenWithItsMediaFreed)
{
    ExpectCleanPlay("combo_lock_save.play");
}

// This container run and the stop-cock's next one stand apart from their rooms' other tests
// further up. They repeat dial_lock.play and stop_cock.play, so an edit to either script has to be
// tried in both places.
TEST(PlayPuzzleCase, TheDialLockPlaysFromTheDataContainer)
{
    ExpectCleanPlay("dial_lock.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheStopCockPlaysFromTheDataContainer)
{
    ExpectCleanPlay("stop_cock.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheOldTunnelsAreWonInTheFifteenMovesOfTheTower)
{
    ExpectCleanPlay("tunnels.play");
}

TEST(PlayPuzzleCase, TheOldTunnelsAreWonByTheSkipAfterAMove)
{
    ExpectCleanPlay("tunnels_skip.play");
}

TEST(PlayPuzzleCase, TheOldTunnelsSavedHalfWayAreWonAfterTheRestoreAndStayWonOnReentry)
{
    ExpectCleanPlay("tunnels_save.play");
}

TEST(PlayPuzzleCase, TheOldTunnelsPlayFromTheDataContainer)
{
    ExpectCleanPlay("tunnels.play", DataForm::Pak);
}

// This room has one script where others have separate _skip and _save ones. The container test
// below repeats that whole script, so whatever table.play does is done in both forms.
TEST(PlayPuzzleCase, TheTableIsSavedWithACoverOffWonByTheSkipAndAfterTheRestoreByPlay)
{
    ExpectCleanPlay("table.play");
}

TEST(PlayPuzzleCase, TheTablePlaysFromTheDataContainer)
{
    ExpectCleanPlay("table.play", DataForm::Pak);
}

TEST(PlayPuzzleCase, TheWiringIsSavedWithAWireLaidWonByTheSkipAndAfterTheRestoreByPlay)
{
    ExpectCleanPlay("wiring.play");
}

// The runs with changed numbers in puzzle_numbers_test.cpp crank the same jack by the item
// KRUTILKA and expect its progress to go from 0 0 to 1 1. They change mulSpeed or mulSpeedD and
// leave the room's other settings to the demo data.
TEST(PlayPuzzleCase, TheCarJackIsSavedHalfUpWonByTheSkipAndAfterTheRestoreCrankedToTheEnd)
{
    ExpectCleanPlay("car_jack.play");
}

// PowerPanelWidening in puzzle_numbers_test.cpp wiggles the same handle with deltaAngle changed.
// There the room is won at 3e38 and stays unwon at the other three values, so a win in that test
// is not the common outcome as it is in the other rooms.
TEST(PlayPuzzleCase, ThePowerHandleIsSavedHalfLooseWonByTheSkipAndAfterTheRestoreWiggledLoose)
{
    ExpectCleanPlay("power_panel.play");
}

// The help button lies in the skip's panel: every puzzle room shows it from its first entry, before
// anything in it is touched. The scene and location rooms that offer no skip are left out.
void ExpectEveryHelpButtonOnEntry(DataForm form)
{
    // One room to visit: the hall its door is in, the door's item there, and the room's name as
    // the script waits for it. Door and room are both given because one does not follow from the
    // other: DOOR_POSTER leads to VenusPoster and DOOR_BOARD to CircleBoard.
    struct Door {
        const char* hall;
        const char* door;
        const char* room;
    };
    // The order matters. The entries stand grouped by hall, PuzzleHub first because the case
    // starts there, and the walk crosses over just once. A new room goes into its hall's group; a
    // PuzzleHub entry placed after the second group would send the walk to DOOR_HUB2 to get back.
    // Each room is listed once, so that its check sees the first entry.
    const Door doors[] = {
        {"PuzzleHub", "DOOR_WIREBOX", "WireBox"},           {"PuzzleHub", "DOOR_LOCKBOX", "LockBox"},
        {"PuzzleHub", "DOOR_CUPBOARD", "Cupboard"},         {"PuzzleHub", "DOOR_HEATLAMP", "HeatLamp"},
        {"PuzzleHub", "DOOR_SCANNER", "LabScanner"},        {"PuzzleHub", "DOOR_MICROSCOPE", "Microscope"},
        {"PuzzleHub", "DOOR_BOILER", "Boiler"},             {"PuzzleHub", "DOOR_DISPLAY_BOARD", "DisplayBoard"},
        {"PuzzleHub", "DOOR_CHASE", "Chase"},               {"PuzzleHub", "DOOR_CHEST", "Chest"},
        {"PuzzleHub", "DOOR_WINDOW", "Window"},             {"PuzzleHub", "DOOR_PHOTO", "Photo"},
        {"PuzzleHub", "DOOR_BOARD", "CircleBoard"},         {"PuzzleHub", "DOOR_DIALLOCK", "DialLock"},
        {"PuzzleHub", "DOOR_STOPCOCK", "StopCock"},         {"PuzzleHub", "DOOR_COMBOLOCK", "ComboLock"},
        {"PuzzleHub2", "DOOR_TUNNELS", "Tunnels"},          {"PuzzleHub2", "DOOR_VALVE", "Valve"},
        {"PuzzleHub2", "DOOR_CHAMBERLAMP", "ChamberLamp"},  {"PuzzleHub2", "DOOR_STREETLAMP", "StreetLamp"},
        {"PuzzleHub2", "DOOR_DRAINGRATING", "DrainGrating"}, {"PuzzleHub2", "DOOR_POSTER", "VenusPoster"},
        {"PuzzleHub2", "DOOR_COUCH", "Couch"},              {"PuzzleHub2", "DOOR_SCREWTOP", "ScrewTop"},
        {"PuzzleHub2", "DOOR_TABLE", "Table"},              {"PuzzleHub2", "DOOR_WIRING", "Wiring"},
        {"PuzzleHub2", "DOOR_CARJACK", "CarJack"},          {"PuzzleHub2", "DOOR_POWERPANEL", "PowerPanel"},
        {"PuzzleHub2", "DOOR_SCREWDOWN", "ScrewDown"},      {"PuzzleHub2", "DOOR_MANHOLE", "Manhole"},
        {"PuzzleHub2", "DOOR_FOOTPRINT", "Footprint"},      {"PuzzleHub2", "DOOR_LID", "Lid"},
        {"PuzzleHub2", "DOOR_GUM", "Gum"},                  {"PuzzleHub2", "DOOR_TRAPDOOR", "Trapdoor"},
    };
    // The %s is a mark for the lambda below to replace with the room's name, not a printf format.
    // The last three steps let the room arrive and settle before the caller's checks are made.
    const std::string walk = "frames 2\nclick\nuntil room %s\nuntil investigation 7\nwait 1.0\n";
    // Builds the steps through one door. For BACK and PuzzleHub they are: point item BACK, frames
    // 2, click, until room PuzzleHub, until investigation 7, wait 1.0.
    const auto through = [&](const std::string& door, const std::string& room) {
        std::string steps = "point item " + door + "\n" + walk;
        // The 2 is the length of the mark itself. The mark has to stay in walk: without it find
        // gives npos and replace throws std::out_of_range.
        steps.replace(steps.find("%s"), 2, room);
        return steps;
    };
    // Waiting for NIPPERS in the inventory holds the walk back until the hall has handed out its
    // items, before the first door is clicked.
    std::string text = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                       "expect room PuzzleHub\nuntil inventory NIPPERS\n";
    // The hall the script stands in at this point of the text. It has to match where the steps so
    // far really lead, as it decides both the crossing and the room that BACK is expected to
    // reach.
    std::string hall = "PuzzleHub";
    for (const Door& door : doors) {
        // True once in the present table, at DOOR_TUNNELS, the first entry of PuzzleHub2. The
        // first entry adds no crossing because hall already starts as PuzzleHub.
        if (hall != door.hall) {
            text += through("DOOR_HUB2", door.hall);
            hall = door.hall;
        }
        text += through(door.door, door.room);
        // Both checks come straight after the entry, with no click inside the room, so they prove
        // what is shown before play begins.
        text += "expect skip charging\nexpect widget HelpPuzzle visible\n";
        // Every visit ends in the hall it began in, which is what lets the next entry's door be
        // pointed at without any other step.
        text += through("BACK", hall);
    }
    text += "close\nexpect exit 0\n";
    PlayOptions options{};
    options.form = form;
    // All rooms are visited in a single game, so the script grows with the table, and a room that
    // cannot be left again also spoils the visits after it.
    const PlayResult result = PlayDriver(std::move(options)).Run(PlayScript::FromText(text));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayPuzzleCase, EveryPuzzleRoomShowsItsHelpButtonOnEntry)
{
    ExpectEveryHelpButtonOnEntry(DataForm::Folder);
}

// The same walk over the same table with the data in its other form, so a room added to the table
// is covered by both tests.
TEST(PlayPuzzleCase, EveryPuzzleRoomShowsItsHelpButtonOnEntryFromTheDataContainer)
{
    ExpectEveryHelpButtonOnEntry(DataForm::Pak);
}

} // namespace
