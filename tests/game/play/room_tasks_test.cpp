// The in-game interface played in the boathouse: room tasks on the strip, the hint, the speech panels, the
// task window and the skip button, kept by a save; from the data folder, and from the data container as far
// as the skip starts charging (the texts, speeches and task line come from the container).
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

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

// The boathouse as a data author might write it: its task list names "GHOST", which no item or
// hidden-object group of the room has, and it asks for three hidden-object tasks while a hidden copy of the
// lantern has difficulty 3. The name is logged and its row is struck from the start; the copy is never drawn
// and the shortage is logged; finding the key, the lantern and the fruit completes the room's tasks, so its
// "TaskComplete" runs.
TEST(PlayRoomTasks, AnUnknownTaskNameAndAHarderCopyLeaveTheRoomWinnable)
{
    QorvTest::PlayOptions options{};
    const std::string investigation = "_Investigations/01/Boathouse/";
    options.dataFiles = {
        {investigation + "Detective.ai",
         DemoFileWith(investigation + "Detective.ai", "MustPickItems=KEY\nISpyItemsCount=2",
                      "MustPickItems=KEY GHOST\nISpyItemsCount=3")},
        {investigation + "events.ini",
         With(DemoFileWith(investigation + "events.ini", "\tint crossed = 0\n",
                           "\tint crossed = 0\n\tint finished = 0\n"),
              "Room TaskComplete\n{\n", "Room TaskComplete\n{\n\t++finished\n")},
        {"_Locations/Lighthouse/Boathouse/items.ini",
         DemoFileWith("_Locations/Lighthouse/Boathouse/items.ini", "[FRUIT]",
                      "[LANTERN_COPY]\nObject=lantern\nVisible=0\nDiffLevel=3\n\n[FRUIT]")},
    };
    for (const auto& [path, text] : options.dataFiles)
        ASSERT_FALSE(text.empty()) << path << ": the demo's text changed";
    const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(
        std::string(QorvTest::kPlayFromAFreshAccount) +
        "move 200 410\n" // the shed
        "frames 2\n"
        "click\n"
        "until room Boathouse\n"
        "until panel strip shown\n"
        "until investigation 7\n"
        "frames 30\n"
        "expect log CPersonage::InitRoomTaskList(). Room 'Boathouse', task 'GHOST' - not found required item or "
        "ISpy group!\n"
        "expect log CPersonage::GenISpyTaskInRoom(). Room: Boathouse. Warning, scarce ISpy items!\n"
        "expect taskrow GHOST struck @GHOST\n"
        "expect taskrow LANTERN_COPY missing\n"
        "expect taskrow LANTERN open Lantern\n"
        "expect param Boathouse finished 0\n"
        "move 84 82\n" // the lantern
        "frames 2\n"
        "click\n"
        "until taskrow LANTERN struck Lantern\n"
        "move 230 158\n" // the key
        "frames 2\n"
        "click\n"
        "until taskrow KEY struck Brass key\n"
        "move 60 190\n" // the apple
        "frames 2\n"
        "click\n"
        "until item APPLE done\n"
        "move 128 190\n" // the pear
        "frames 2\n"
        "click\n"
        "until taskrow FRUIT struck Fruit (1)\n"
        "until speech 2 shown\n" // the detective's two lines
        "move 600 300\n"
        "frames 2\n"
        "click\n"
        "frames 2\n"
        "until speech 2 shown\n"
        "click\n"
        "until speech 0\n"
        "until param Boathouse finished 1\n"
        "frames 30\n"
        "expect param Boathouse finished 1\n" // once
        "close\n"
        "expect exit 0\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
