// The keeper's room's swaying plant and falling bottle, from the folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlayKeepersRoom, ThePlantSwaysAndTheClickedBottleFallsToTheFloor)
{
    const QorvTest::PlayResult result = QorvTest::Play("keepers_room_physics.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayKeepersRoom, TheSameFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("keepers_room_physics.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
