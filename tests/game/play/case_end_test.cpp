// The lighthouse with every room complete from its entry on, so that the investigation asks its "End"
// function on every check: one that sets no end flag leaves the rooms their clicks (the case is ended by the
// letter's own script), and one whose flag waits for a condition ends the case once the player has made the
// condition true.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The investigation's script: every room of the lighthouse complete as soon as it is entered, then "End".
std::string EveryRoomComplete(const std::string& end)
{
    std::string text = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        text += std::string("\t") + room + ".locationComplete = 1\n";
    return text + "}\n" + end;
}

// From Play into the quay, where "End" has had its frames, then through its door.
const std::string kIntoTheKeepersRoom = std::string(QorvTest::kPlayFromAFreshAccount) +
                                        "expect room Quay\n"
                                        "frames 30\n"
                                        "expect investigation 7\n"
                                        "expect room Quay\n"
                                        "move 768 380\n" // the quay's door
                                        "frames 5\n"
                                        "click\n"
                                        "until room KeepersRoom\n";

TEST(PlayCaseEnd, EveryRoomCompleteLeavesTheRoomsTheirInputUntilTheCaseEnds)
{
    struct Case {
        const char* what;
        std::string end;       // the "End" function
        std::string recording; // after the way into the keeper's room
    } const cases[] = {
        {"no end function: the letter's script ends the case", "",
         std::string("until investigation 7\n"
                     "wait 2.0\n") +
             QorvTest::kKeepersRoomToTheLetter},
        {"an end function that sets no flag", "Inv End\n{\n\t++Quay.arrivals\n}\n",
         "until investigation 7\n"
         "wait 2.0\n"
         "move 500 528\n"
         "frames 5\n"
         "click\n"
         "until room KeepersChest\n"},
        {"a flag set once the keeper's room has been visited",
         "Inv End\n{\n\tif KeepersRoom.visits > 0\n\t{\n\t\tInvEnd()\n\t}\n}\n",
         "until investigation 14\n"
         "expect room KeepersRoom\n"
         "until room PuzzleHub\n"}, // the next case follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorvTest::PlayOptions options;
        options.dataFiles = {{"_Investigations/01/events.ini", EveryRoomComplete(c.end)}};
        const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options))
                                                .Run(QorvTest::PlayScript::FromText(
                                                    std::string(kIntoTheKeepersRoom) + c.recording + "close\nexpect exit 0\n",
                                                    "case_end"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
    }
}

} // namespace
