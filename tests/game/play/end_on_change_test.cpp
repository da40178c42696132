// The investigation's "End", every room of the lighthouse being complete, runs again after each change of
// what its conditions read, whether or not a script ran for it: the rope picked on the quay by a plain click,
// a room reached by the map without an "Entry", a held item put back into the strip, a task marked by a pick
// that runs no script, a parameter set by a click. A script run that changes nothing leaves it alone: what it
// shows comes once. The rope's row runs from the data container too.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using QorvTest::DemoFileWith;

const std::string kCase = "_Investigations/01/";

// The investigation's script: every room complete as soon as the case is entered, then "End".
std::pair<std::string, std::string> EveryRoomCompleteThen(const std::string& end)
{
    std::string text = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        text += std::string("\t") + room + ".locationComplete = 1\n";
    return {kCase + "events.ini", text + "}\nInv End\n{\n" + end + "}\n"};
}

// "End" ends the case once the condition holds.
std::pair<std::string, std::string> EndsWhen(const std::string& condition)
{
    return EveryRoomCompleteThen("\tif " + condition + "\n\t{\n\t\tInvEnd()\n\t}\n");
}

// A room's script with `from` replaced by `to`.
std::pair<std::string, std::string> RoomWith(const std::string& room, const std::string& from, const std::string& to)
{
    const std::string path = kCase + room + "/events.ini";
    return {path, DemoFileWith(path, from, to)};
}

// The quay's shed with another block.
std::pair<std::string, std::string> ShedDoing(const std::string& line)
{
    return RoomWith("Quay", "Item SHED\n{\n\tJumpRoom(Boathouse)\n}", "Item SHED\n{\n\t" + line + "\n}");
}

// From Play onto the quay.
const std::string kOntoTheQuay = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";

constexpr const char* kTheRope = "move 320 626\n"
                                 "frames 2\n"
                                 "click\n"
                                 "until item ROPE done\n";

// Nothing ended the case so far.
constexpr const char* kStillPlaying = "frames 30\n"
                                      "expect investigation 7\n";

// The case's end: its message, then case 02 in its hall.
constexpr const char* kCaseEnds = "until investigation 14\n"
                                  "until room PuzzleHub\n";

struct EndCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::string recording; // on the quay
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

std::vector<EndCase> Cases()
{
    std::vector<EndCase> cases = {
        // No script runs for the pick: the rope flies into the strip.
        {"TheRopePickedByAPlainClick",
         {EndsWhen("IsInInventory(ROPE)")},
         std::string(kStillPlaying) + kTheRope + kCaseEnds},
        // Neither the map nor the cove has a script that runs on the way.
        {"ARoomReachedByTheMapWithoutAnEntry",
         {EndsWhen("IsRoomCurrent(Cove)")},
         std::string(kStillPlaying) +
             "move 180 728\n" // the map button
             "frames 2\n"
             "click\n"
             "until room GlobalMap\n"
             "until transition none\n"
             "expect investigation 17\n"
             "move 688 428\n" // the cove
             "frames 2\n"
             "click\n"
             "until room Cove\n" +
             kCaseEnds},
        // The rope taken out of the strip onto the cursor (End notes it), then put back by a right click.
        {"AHeldItemPutBack",
         {RoomWith("Quay", "\tint visits = 0\n", "\tint visits = 0\n\tint held = 0\n"),
          EveryRoomCompleteThen("\tif IsItemOnCursor(ROPE)\n\t{\n\t\tQuay.held = 1\n\t}\n"
                                "\tif Quay.held == 1 & IsItemOnCursorEmpty()\n\t{\n\t\tInvEnd()\n\t}\n")},
         std::string(kStillPlaying) + kTheRope + kStillPlaying +
             "move 600 764\n" // onto the strip
             "until panel strip shown\n"
             "point inventory ROPE\n"
             "frames 2\n"
             "click\n"
             "frames 2\n"
             "expect held ROPE\n" +
             kStillPlaying +
             "expect param Quay held 1\n"
             "move 512 300\n"
             "frames 2\n"
             "click right\n" +
             kCaseEnds},
        // The boathouse's pick functions renamed away: the lantern's pick marks its task and runs nothing.
        {"ATaskMarkedByAPickThatRunsNoScript",
         {RoomWith("Boathouse", "Room OnPickISpy\n", "void NotOnPick\n"),
          EveryRoomCompleteThen("\tif IsRoomCurrent(Boathouse)\n\t{\n\t\tif IsRoomTaskComplete(LANTERN, Boathouse)\n"
                                "\t\t{\n\t\t\tInvEnd()\n\t\t}\n\t}\n")},
         std::string(kStillPlaying) +
             "move 200 410\n" // the shed
             "frames 2\n"
             "click\n"
             "until room Boathouse\n"
             "until investigation 7\n" +
             kStillPlaying +
             "move 84 82\n" // the lantern
             "frames 2\n"
             "click\n" +
             kCaseEnds},
        {"AParameterSetByAClick",
         {ShedDoing("++visits"), EndsWhen("Quay.visits > 1")},
         std::string(kStillPlaying) +
             "move 200 410\n" // the shed
             "frames 2\n"
             "click\n" +
             kCaseEnds},
        // The shed's click runs and changes nothing: "End" and its message do not come back; the rope does.
        {"ARunThatChangesNothingLeavesEndAlone",
         {ShedDoing("Log(shed clicked)"),
          EveryRoomCompleteThen("\tLog(end ran)\n\tGlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)\n")},
         "until log end ran within 10\n"
         "clickalong interruption 100 300 until idle\n"
         "expect logcount 1 end ran\n"
         "move 200 410\n" // the shed
         "frames 2\n"
         "click\n"
         "until log shed clicked\n"
         "frames 100\n"
         "expect idle\n"
         "expect logcount 1 end ran\n" +
             std::string(kTheRope) +
             "until logcount 2 end ran\n"},
    };
    EndCase fromTheContainer = cases.front();
    fromTheContainer.name = "TheRopePickedByAPlainClickFromTheContainer";
    fromTheContainer.form = QorvTest::DataForm::Pak;
    cases.push_back(std::move(fromTheContainer));
    return cases;
}

class PlayEndOnChange : public testing::TestWithParam<EndCase> {};

TEST_P(PlayEndOnChange, EndRunsAgainOnlyAfterAChangeItReads)
{
    const EndCase& c = GetParam();
    for (const auto& [path, text] : c.dataFiles)
        ASSERT_FALSE(text.empty()) << path << ": the demo's text changed";
    QorvTest::PlayOptions options;
    options.dataFiles = c.dataFiles;
    options.form = c.form;
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options))
            .Run(QorvTest::PlayScript::FromText(kOntoTheQuay + c.recording + "close\nexpect exit 0\n", c.name));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayEndOnChange, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
