// The in-game interface played in the boathouse: room tasks on the strip, the hint, the speech panels, the
// task window and the skip button, kept by a save; from the data folder, and from the data container as far
// as the skip starts charging (the texts, speeches and task line come from the container).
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

TEST(PlayRoomTasks, TheDataContainerGivesTheRowsSpeechesAndTaskLine)
{
    const QorvTest::PlayScript recording = QorvTest::PlayScript::FromFile("room_tasks.play");
    QorvTest::PlayScript script;
    script.name = recording.name + " (to the skip's charge)";
    for (const QorvTest::PlayStep& step : recording.steps) {
        script.steps.push_back(step);
        if (step.words.size() >= 3 && step.words[0] == "expect" && step.words[1] == "skip" && step.words[2] == "charging")
            break;
    }
    ASSERT_LT(script.steps.size(), recording.steps.size());
    for (QorvTest::PlayStep step : QorvTest::PlayScript::FromText("close\nexpect exit 0\n").steps)
        script.steps.push_back(std::move(step));
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
