#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayBoathouse, AHiddenObjectIsFoundAndTheOarGoesIntoTheBoat)
{
    const QorvTest::PlayResult result = QorvTest::Play("boathouse.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The boathouse key, taken back out of the scrolled inventory strip, opens the quay's store.
TEST(PlayBoathouse, TheKeyFromTheScrolledStripOpensTheStoreAndPauseAndMenuGiveTheRoomBack)
{
    const QorvTest::PlayResult result = QorvTest::Play("store_door.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
