// The keeper's room's swaying plant and falling bottle, from the folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayKeepersRoom, ThePlantSwaysAndTheClickedBottleFallsToTheFloor)
{
    QorvTest::ExpectCleanPlay("keepers_room_physics.play");
}

TEST(PlayKeepersRoom, TheSameFromTheDataContainer)
{
    QorvTest::ExpectCleanPlay("keepers_room_physics.play", QorvTest::DataForm::Pak);
}

} // namespace
