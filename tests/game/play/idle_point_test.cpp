// What the investigation reads once the room is idle, on case 01 with its scripts changed: the end flags
// set by the keeper's letter after its go-back or its way to the map, whatever the room landed in runs on
// entry; the game's end set by a close-up's entry, reached by a zoom and by a scripted go-back; and an
// "End" function that sets no flag but shows a message, waits or plays a film, every room being complete:
// it runs once, and the quay's door takes a click.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using QorvTest::DemoFileWith;

const std::string kIdleCase = "_Investigations/01/";

// The keeper's room's script without its "Entry" function.
std::pair<std::string, std::string> KeepersRoomWithoutEntry()
{
    const std::string path = kIdleCase + "KeepersRoom/events.ini";
    return {path, DemoFileWith(path, "Room Entry\n{\n\t++visits\n}\n", "")};
}

// The chest's close-up script with `from` replaced by `to`.
std::pair<std::string, std::string> ChestWith(const std::string& from, const std::string& to)
{
    const std::string path = kIdleCase + "KeepersChest/events.ini";
    return {path, DemoFileWith(path, from, to)};
}

// The investigation's script: every room of the lighthouse complete as soon as it is entered, then "End".
std::pair<std::string, std::string> EveryRoomCompleteThenIdle(const std::string& end)
{
    std::string text = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        text += std::string("\t") + room + ".locationComplete = 1\n";
    return {kIdleCase + "events.ini", text + "}\nInv End\n{\n\tLog(end ran)\n\t" + end + "\n}\n"};
}

const std::string kIdleIntoTheKeepersRoom = std::string(QorvTest::kPlayFromAFreshAccount) + QorvTest::kQuayToTheKeepersRoom;

// The case's end: its message, then case 02 in its hall.
constexpr const char* kNextCase = "until room PuzzleHub\n"
                                  "until investigation 7\n";

// The game's end, no crash.
constexpr const char* kGameOver = "until controller 17 within 10\n";

// From Play into the quay, where "End" runs once the quay's scripts are done; what it shows is clicked away
// (the sky takes no click), then the quay is idle for two seconds and its door leads into the keeper's room.
const std::string kEndOnceThenTheDoor = "until state 9\n"
                                        "key Escape\n"
                                        "until state 8\n"
                                        "move 512 314\n" // "Play"
                                        "frames 2\n"
                                        "click\n"
                                        "until room Quay\n"
                                        "until log end ran within 10\n"
                                        "clickalong interruption 100 300 until idle\n"
                                        "frames 100\n"
                                        "expect idle\n"
                                        "expect investigation 7\n"
                                        "expect logcount 1 end ran\n"
                                        "move 768 380\n" // the quay's door
                                        "frames 5\n"
                                        "click\n"
                                        // "End" may run again first: the door's script ran
                                        "until room KeepersRoom within 10\n";

struct IdleCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::string recording;
};

void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }

std::vector<IdleCase> IdleCases()
{
    return {
        // The letter's GoBack() then InvEnd(): the keeper's room runs nothing on entry, the case ends all the same.
        {"GoBackThenEndIntoARoomWithoutEntry", {KeepersRoomWithoutEntry()},
         kIdleIntoTheKeepersRoom + QorvTest::kKeepersRoomToTheLetter + kNextCase},
        {"GoMapThenEnd",
         {KeepersRoomWithoutEntry(), ChestWith("\tGoBack()\n\tInvEnd()\n", "\tGoMap()\n\tInvEnd()\n")},
         kIdleIntoTheKeepersRoom + QorvTest::kKeepersRoomToTheLetter + kNextCase},
        // GameEnd() in the chest's "Entry", run by the zoom into it.
        {"GameEndInACloseUpsEntryOnTheZoom",
         {ChestWith("Item LETTER\n", "Room Entry\n{\n\tGameEnd()\n}\nItem LETTER\n")},
         kIdleIntoTheKeepersRoom +
             "move 500 528\n" // the keeper's chest
             "frames 5\n"
             "click\n" +
             kGameOver},
        // ... and by a scripted go-back into it, out of the lamp room zoomed into from the letter.
        {"GameEndInACloseUpsEntryOnAScriptedGoBack",
         {ChestWith("Item LETTER\n{\n\tGlobalMessageShow(keeper_letter, 0.25, 4, 0.25)\n\tGoBack()\n\tInvEnd()\n}\n",
                    "Room Reset\n{\n\tint back = 0\n}\nRoom Entry\n{\n\tif back > 0\n\t{\n\t\tGameEnd()\n\t}\n}\n"
                    "Item LETTER\n{\n\tZoomRoom(LampRoom)\n}\n"),
          {kIdleCase + "LampRoom/events.ini", "Item STAIRS\n{\n\tKeepersChest.back = 1\n\tGoBack()\n}\n"}},
         kIdleIntoTheKeepersRoom +
             "move 500 528\n" // the keeper's chest
             "frames 5\n"
             "click\n"
             "until room KeepersChest\n"
             "until idle\n"
             "move 512 368\n" // the letter: into the lamp room
             "frames 5\n"
             "click\n"
             "until room LampRoom\n"
             "until idle\n"
             "expect param KeepersChest back 0\n"
             "move 920 530\n" // the stairs: back out
             "frames 5\n"
             "click\n" +
             kGameOver},
        // "End" with every room complete and no end flag set: what it shows comes once.
        {"EndShowsAMessageOnce", {EveryRoomCompleteThenIdle("GlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)")},
         kEndOnceThenTheDoor},
        {"EndWaitsOnce", {EveryRoomCompleteThenIdle("WaitTime(1)")}, kEndOnceThenTheDoor},
        {"EndPlaysAFilmOnce", {EveryRoomCompleteThenIdle("PlayVideo(01_intro.ogv, 1)")}, kEndOnceThenTheDoor},
    };
}

class PlayIdlePoint : public testing::TestWithParam<std::vector<IdleCase>> {};

TEST_P(PlayIdlePoint, TheCaseOrGameEndsOrTheRoomTakesClicks)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const IdleCase& c : GetParam())
        cases.push_back(QorvTest::CleanCase(c.name, c.recording + "close\nexpect exit 0\n", c.dataFiles));
    // From the data folder (in one start) and from the data container (a start each).
    for (const QorvTest::DataForm form : {QorvTest::DataForm::Folder, QorvTest::DataForm::Pak}) {
        SCOPED_TRACE(form == QorvTest::DataForm::Pak ? "GameData.pak" : "GameData/");
        QorvTest::PlayOptions options;
        options.form = form;
        QorvTest::PlayAndCheck(cases, options);
    }
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayIdlePoint, testing::ValuesIn(QorvTest::Chunks(IdleCases(), 4)),
                         [](const testing::TestParamInfo<std::vector<IdleCase>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
