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

} // namespace
