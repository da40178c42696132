// The in-game interface played in the boathouse: room tasks on the strip, the hint, the speech panels, the
// task window and the skip button, kept by a save; from the data folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlayRoomTasks, TasksHintSpeechAndSkipInTheBoathouseAreKeptByASave)
{
    const QorvTest::PlayResult result = QorvTest::Play("room_tasks.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayRoomTasks, TheSameFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("room_tasks.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
