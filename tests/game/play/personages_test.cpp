// The demo's detective in the running game.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayPersonages, PlayCreatesTheDetectiveWithHisTasks)
{
    const QorvTest::PlayResult result = QorvTest::Play("personages.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
