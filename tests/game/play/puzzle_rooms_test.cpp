// The puzzle case "02": its hall and the puzzle rooms reached from it, each won by play, by the skip where
// the room offers it, and after a save and restore half-way.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

using QorvTest::DataForm;
using QorvTest::ExpectCleanPlay;

TEST(PlayPuzzleCase, TheHallLeadsToAPuzzleRoomAndBackAndItsExitEndsTheCase)
{
    ExpectCleanPlay("puzzle_hub.play");
}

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

TEST(PlayPuzzleCase, TheLockBoxOpensByTwoStrokesAndStaysOpenOnReentry)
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

TEST(PlayPuzzleCase, TheCupboardLockSavedHalfWayOpensAfterTheRestoreAndStaysOpenOnReentry)
{
    ExpectCleanPlay("cupboard_save.play");
}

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

TEST(PlayPuzzleCase, TheHeatLampSavedHalfWayKeepsTheShownTextAndStaysWonOnReentry)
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

TEST(PlayPuzzleCase, TheLabScannerSavedHalfWayKeepsItsSettingsAndStaysSolvedOnReentry)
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

TEST(PlayPuzzleCase, TheChaseTargetFleesAndIsCaughtAtTheDeadEndAndStaysCaughtOnReentry)
{
    ExpectCleanPlay("chase.play");
}

TEST(PlayPuzzleCase, TheChaseIsWonByTheSkipsAutomaticChase)
{
    ExpectCleanPlay("chase_skip.play");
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

TEST(PlayPuzzleCase, ThePosterFallsOnceBothHandlesHaveTravelledTheirPathAndStaysDownOnReentry)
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

TEST(PlayPuzzleCase, TheCombinationLockSavedHalfWayKeepsItsDigitAndStaysOpenOnReentry)
{
    ExpectCleanPlay("combo_lock_save.play");
}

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

TEST(PlayPuzzleCase, TheCarJackIsSavedHalfUpWonByTheSkipAndAfterTheRestoreCrankedToTheEnd)
{
    ExpectCleanPlay("car_jack.play");
}

TEST(PlayPuzzleCase, ThePowerHandleIsSavedHalfLooseWonByTheSkipAndAfterTheRestoreWiggledLoose)
{
    ExpectCleanPlay("power_panel.play");
}

} // namespace
