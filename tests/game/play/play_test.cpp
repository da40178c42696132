// Playing the demo investigation from the main menu: the start behind the loading screen, the first room.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayGame, PlayLoadsBehindTheLoadingScreenAndEntersTheFirstRoom)
{
    const QorvTest::PlayResult result = QorvTest::Play("play_first_room.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
