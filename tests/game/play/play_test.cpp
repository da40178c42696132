// Playing the demo investigation from the main menu: the start, the saved game and its restore.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>

namespace {

TEST(PlayGame, PlayEntersTheFirstRoomTheMenuSavesContinueRestores)
{
    const QorvTest::PlayResult result = QorvTest::Play("play_and_continue.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    if (getenv("SHOWLOG")) fprintf(stderr, "%s\n%s frames %d\n", result.log.c_str(), result.Report().c_str(), result.frames);
}

} // namespace
