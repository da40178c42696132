// The game panel in the running game: shown over the first room, its strip sliding under the mouse.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayGamePanel, ShowsOverTheRoomAndItsStripSlidesOutUnderTheMouse)
{
    const QorvTest::PlayResult result = QorvTest::Play("game_panel.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
