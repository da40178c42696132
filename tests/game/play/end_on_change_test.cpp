// The investigation's "End", every room of the lighthouse being complete, runs again after each change of
// what its conditions read, whether or not a script ran for it: the rope picked on the quay by a plain click,
// a room reached by the map without an "Entry", a held item put back into the strip, a task marked by a pick
// that runs no script, a parameter set by a click, a sea clip read through its group hiding by itself. A
// script run that changes nothing leaves it alone: what it shows comes once. The rope's row runs from the data
// container too.
//
// The table of condition functions: for every word of the language's condition registry and every value a
// comparison reads, "End" ends the case by a change of what that function reads alone (one script line of the
// shed's block, a click, a pointer move, a conversation's answer); a function missing from the table fails.
// Runs that change nothing (erasing the tasks of a room without tasks, showing a shown item, running a
// function no condition counts, ...) leave "End" alone.
//
// So do changes that only other blocks read (the pointer over the store's door, the sea's clips, a parameter,
// the room left by a door) and a minute without input. A random draw among its conditions is drawn anew at
// every check, as a staged "End" of such draws needs (end_stages_test.cpp).
//
// What "End" changes itself is a change: "End" runs again when a value it reads comes out otherwise than when
// its last run began or than when that run read it (the pointer off the store's door when read, back on it while
// the message shows). An item on its way to the strip lands before "End" runs: the rope's flight and landing
// are one change. A film "End" plays over the pointer resting on the store's door plays once. A way out
// "End" asks for acts on the room the player is in, wherever "End" is written.
//
// A value "End" writes before it reads it is its own and moves nothing: a count it rebuilds from two finds and
// sets back, a flag it sets, tests and sets back, a flag it sets for a function; "End" runs once per find, its
// message shows once, and the map button and the arrow out of a close-up are carried out after it, a random draw
// beside it or not. What another block's run reads is not "End"'s: the store's door running a function, an item
// block or a raise that "End" runs only in a branch it does not take, then the rope taken, leaves "End" alone.
#include "game/SpyGame/Events/CheckRegistry.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using QorvTest::DemoFileWith;

const std::string kCase = "_Investigations/01/";

// The investigation's script: every room complete as soon as the case is entered (after `entry`); "End" left to a
// room's script.
std::pair<std::string, std::string> AllRoomsCompleteAtEntry(const std::string& entry = {})
{
    std::string text = "Inv Entry\n{\n" + entry;
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        text += std::string("\t") + room + ".locationComplete = 1\n";
    return {kCase + "events.ini", text + "}\n"};
}

// The same, then "End".
std::pair<std::string, std::string> EveryRoomCompleteThen(const std::string& end, const std::string& entry = {})
{
    return {kCase + "events.ini", AllRoomsCompleteAtEntry(entry).second + "Inv End\n{\n" + end + "}\n"};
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

// A case file with each (from, to) replaced in turn and `appended` added; empty when a `from` is missing.
std::pair<std::string, std::string> CaseFileWith(const std::string& file,
                                                 const std::vector<std::pair<std::string, std::string>>& edits,
                                                 const std::string& appended = {})
{
    const std::string path = kCase + file;
    std::string text = QorvTest::DemoFileWith(path, "", "");
    for (const auto& [from, to] : edits)
        text = QorvTest::With(text, from, to);
    return {path, text.empty() ? text : text + appended};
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

constexpr const char* kTheShed = "move 200 410\n"
                                 "frames 2\n"
                                 "click\n";

constexpr const char* kShedBlock = "Item SHED\n{\n\tJumpRoom(Boathouse)\n}";

// Nothing ended the case so far.
constexpr const char* kStillPlaying = "frames 30\n"
                                      "expect investigation 7\n";

// The case's end: its message, then case 02 in its hall.
constexpr const char* kCaseEnds = "until investigation 14\n"
                                  "until room PuzzleHub\n";

// "End" reading the pointer on the store's door half a second into its run, its message when it is not there.
constexpr const char* kEndReadingTheDoorAfterAWait = "\tLog(end ran)\n\tWaitTime(0.5)\n"
                                                     "\tif IsMouseOverItem(STORE_DOOR)\n\t{\n\t\tInvEnd()\n\t}\n"
                                                     "\telse\n\t{\n\t\tLog(door missed)\n"
                                                     "\t\tGlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)\n\t}\n";

// A first run of kEndReadingTheDoorAfterAWait with the pointer on the sky, which then rests; a second begun by
// the pointer onto the store's door, which leaves it before the run reads it (its message shows).
constexpr const char* kTheDoorMissedOnce = "move 100 300\n"
                                           "until log door missed within 10\n"
                                           "wait 3\n"
                                           "expect logcount 1 end ran\n"
                                           "move 910 520\n" // the store's door
                                           "until logcount 2 end ran\n"
                                           "move 100 300\n"
                                           "until logcount 2 door missed\n";

constexpr const char* kBackOnTheDoor = "move 910 520\n";

struct EndCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::string recording; // on the quay
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// "End" rebuilding a count from two finds (the rope, then the hook) at each run and setting it back at its start
// or its end; beside it a flag it sets, tests and sets back, a flag it sets for a function it runs and sets back,
// or a random draw. After the rope (with a draw, before it) the player presses the map button and comes back by
// the lighthouse, or opens the keeper's chest as the shed's close-up and goes back out by its arrow; then the hook.
enum class Reset { AtTheStart, AtTheEnd };
enum class Beside { Nothing, AFlag, AFlagForAFunction, ADraw };
enum class After { TheMapButton, TheArrowOutOfTheChest };

std::string OwnValuesEnd(Reset reset, Beside beside)
{
    std::string end = "Inv End\n{\n\tLog(end ran)\n";
    if (reset == Reset::AtTheStart) end += "\tfound = 0\n";
    if (beside == Beside::AFlag) end += "\tbusy = 1\n";
    if (beside == Beside::AFlagForAFunction) end += "\tclue = 2\n\tNoteClue()\n";
    end += "\tif IsInInventory(ROPE)\n\t{\n\t\t++found\n\t}\n\tif IsInInventory(HOOK)\n\t{\n\t\t++found\n\t}\n"
           "\tif found == 1\n\t{\n\t\tLog(find shown)\n\t\tGlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)\n\t}\n"
           "\tif found == 2\n\t{\n\t\tInvEnd()\n\t}\n";
    if (beside == Beside::AFlag) end += "\tif busy == 1\n\t{\n\t\tLog(flag read)\n\t}\n\tbusy = 0\n";
    if (beside == Beside::AFlagForAFunction) end += "\tclue = 0\n";
    if (beside == Beside::ADraw) end += "\tif rand(4) == 7\n\t{\n\t\tInvEnd()\n\t}\n";
    if (reset == Reset::AtTheEnd) end += "\tfound = 0\n";
    return end + "}\nvoid NoteClue\n{\n\tif clue == 2\n\t{\n\t\tLog(flag read)\n\t}\n}\n";
}

// The map button and back by the lighthouse, or the keeper's chest as the shed's close-up and out by its arrow.
std::string TheMove(After after)
{
    if (after == After::TheMapButton)
        return "move 180 728\n" // the map button
               "frames 2\n"
               "click\n"
               "until room GlobalMap\n"
               "until transition none\n"
               "expect investigation 17\n"
               "move 308 238\n" // the lighthouse
               "frames 2\n"
               "click\n"
               "until room Quay\n";
    return std::string(kTheShed) + // the keeper's chest as the shed's close-up
           "until room KeepersChest\n"
           "until idle\n"
           "move 120 592\n" // the arrow back out
           "frames 2\n"
           "click\n"
           "until room Quay\n";
}

// The oracle, an "End" run at every check less the runs whose reads are all unchanged: a run on arrival, one for
// the rope (its message shows once), none for the moves, one for the hook (the case ends); each flag reads the run's
// own value. A draw runs "End" at every check: the player's moves, made while it runs showing nothing, are carried
// out all the same; after the rope each run shows the message again, and the room, never idle, takes no more clicks.
std::vector<EndCase> EndsOwnValues()
{
    static const char* const resets[] = {"ResetAtTheStart", "ResetAtTheEnd"};
    static const char* const besides[] = {"", "AndAFlag", "AndAFlagForAFunction", "AndADraw"};
    static const char* const afters[] = {"ThenTheMapButton", "ThenTheArrowOutOfTheChest"};
    std::vector<EndCase> cases;
    for (const Reset reset : {Reset::AtTheStart, Reset::AtTheEnd})
        for (const Beside beside : {Beside::Nothing, Beside::AFlag, Beside::AFlagForAFunction, Beside::ADraw})
            for (const After after : {After::TheMapButton, After::TheArrowOutOfTheChest}) {
                const bool flag = beside == Beside::AFlag || beside == Beside::AFlagForAFunction;
                std::string recording = "until log end ran within 10\n"
                                        "frames 30\n";
                if (beside == Beside::ADraw) {
                    recording += TheMove(after) +
                                 "until idle\n" + kTheRope +
                                 "until logcount 3 find shown\n"
                                 "expect transition 5\n"; // the message over the room again
                } else {
                    recording += "expect logcount 1 end ran\n" + std::string(kTheRope) +
                                 "until log find shown\n"
                                 "expect transition 5\n" // the message over the room
                                 "until idle\n"
                                 "frames 60\n"
                                 "expect logcount 1 find shown\n"
                                 "expect logcount 2 end ran\n" +
                                 TheMove(after) +
                                 "until idle\n"
                                 "expect logcount 1 find shown\n"
                                 "expect logcount 2 end ran\n"
                                 "move 382 610\n" // the hook
                                 "frames 2\n"
                                 "click\n" +
                                 kCaseEnds +
                                 "expect logcount 3 end ran\n"
                                 "expect logcount 1 find shown\n" +
                                 (flag ? "expect logcount 3 flag read\n" : "");
                }
                const std::string name = std::string("ACount") + resets[static_cast<int>(reset)] +
                                         besides[static_cast<int>(beside)] + afters[static_cast<int>(after)];
                const std::string params = "\tint visits = 0\n\tint found = 0\n\tint busy = 0\n\tint clue = 0\n";
                cases.push_back({name,
                                 {CaseFileWith("Quay/events.ini",
                                               {{"\tint visits = 0\n", params},
                                                {kShedBlock, "Item SHED\n{\n\tZoomRoom(KeepersChest)\n}"}},
                                               OwnValuesEnd(reset, beside)),
                                  AllRoomsCompleteAtEntry()},
                                 recording});
            }
    return cases;
}

// "End" runs what it shares with the store's door only in a branch it never takes (a function reading the rope, the
// open door's item block reading it, a function raising a count it tests) and otherwise shows its message. The
// store's door runs the same, clicked or run by the shed's block with "ExecItemClick"; then the rope is taken.
// What the door's run read is not "End"'s: "End" ran once and its message showed once.
enum class Shared { AFunction, AnItemBlock, ARaiseInAFunction };
enum class Runner { TheDoorsClick, TheShedRunningTheDoor };

std::vector<EndCase> EndsBesideOthersReadings()
{
    static const char* const names[] = {"AFunction", "AnItemBlock", "ARaiseInAFunction"};
    static const char* const calls[] = {"Knock()", "ExecItemClick(STORE_DOOR_OPEN, Quay)", "Tally()"};
    std::vector<EndCase> cases;
    for (const Shared shared : {Shared::AFunction, Shared::AnItemBlock, Shared::ARaiseInAFunction})
        for (const Runner runner : {Runner::TheDoorsClick, Runner::TheShedRunningTheDoor}) {
            const std::string call = calls[static_cast<int>(shared)];
            const std::string blocks =
                "Inv End\n{\n\tLog(end ran)\n\tif hook == 1\n\t{\n\t\t" + call +
                "\n\t}\n\telse\n\t{\n\t\tLog(line shown)\n\t\tGlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)\n\t}\n}\n"
                "void Knock\n{\n\tif IsInInventory(ROPE)\n\t{\n\t\tLog(rope read)\n\t}\n}\n"
                "void Tally\n{\n\t++knocks\n\tif knocks == 99\n\t{\n\t\tLog(knocks read)\n\t}\n}\n"
                "Item STORE_DOOR_OPEN\n{\n\tif IsInInventory(ROPE)\n\t{\n\t\tLog(rope read)\n\t}\n}\n"
                "Item STORE_DOOR\n{\n\t" + call + "\n\tLog(door knocked)\n}\n";
            std::vector<std::pair<std::string, std::string>> edits = {
                {"\tint visits = 0\n", "\tint visits = 0\n\tint hook = 0\n\tint knocks = 0\n"}};
            if (runner == Runner::TheShedRunningTheDoor)
                edits.push_back({kShedBlock, "Item SHED\n{\n\tExecItemClick(STORE_DOOR)\n}"});
            const std::string knock = runner == Runner::TheDoorsClick ? "move 910 520\nframes 2\nclick\n" : kTheShed;
            cases.push_back({std::string("TheStoresDoorRunning") + names[static_cast<int>(shared)] +
                                 (runner == Runner::TheDoorsClick ? "ClickedThenTheRope" : "ByTheShedThenTheRope"),
                             {CaseFileWith("Quay/events.ini", edits, blocks), AllRoomsCompleteAtEntry()},
                             "until log line shown within 10\n"
                             "until idle\n" +
                                 knock +
                                 "until log door knocked\n"
                                 "until idle\n"
                                 "frames 30\n" +
                                 kTheRope +
                                 "until idle\n"
                                 "frames 60\n"
                                 "expect logcount 1 end ran\n"
                                 "expect logcount 1 line shown\n"
                                 "expect investigation 7\n"});
        }
    return cases;
}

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
         std::string(kStillPlaying) + QorvTest::kQuayToTheCoveByTheMap + kCaseEnds},
        // The rope taken out of the strip onto the cursor (End notes it), then put back by a right click.
        {"AHeldItemPutBack",
         {RoomWith("Quay", "\tint visits = 0\n", "\tint visits = 0\n\tint held = 0\n"),
          EveryRoomCompleteThen("\tif IsItemOnCursor(ROPE)\n\t{\n\t\tQuay.held = 1\n\t}\n"
                                "\tif Quay.held == 1 & IsItemOnCursorEmpty()\n\t{\n\t\tInvEnd()\n\t}\n")},
         std::string(kStillPlaying) + kTheRope + kStillPlaying + QorvTest::kTheRopeFromTheStrip + kStillPlaying +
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
        // The shed's click runs and changes nothing: "End" and its message do not come back; the rope, which
        // "End" reads, does.
        {"ARunThatChangesNothingLeavesEndAlone",
         {ShedDoing("Log(shed clicked)"),
          EveryRoomCompleteThen("\tLog(end ran)\n\tGlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)\n"
                                "\tif IsInInventory(ROPE)\n\t{\n\t\tLog(end read)\n\t}\n")},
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
        // The quay's first sea clip, alone in its group, hides by itself when the sea draws its other clip.
        {"AGroupTheGamesFramesHide",
         {CaseFileWith("Quay/items_ext.ini", {}, "\n[WAVES_1]\nGroup=SEA\n"),
          EveryRoomCompleteThen("\tLog(end ran)\n\tif !IsVisibleGroup(SEA, Quay)\n\t{\n\t\tInvEnd()\n\t}\n")},
         "until log end ran\n"
         "expect investigation 7\n" +
             std::string(kCaseEnds)},
        // The rope's flight and its landing are one change: "End" waits for the landing, as the script does.
        {"ARopeOnItsWayIsOneChange",
         {EveryRoomCompleteThen("\tif !IsVisible(ROPE, Quay) | IsInInventory(ROPE)\n\t{\n\t\tLog(rope gone)\n"
                                "\t\tGlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)\n\t}\n")},
         std::string(kStillPlaying) + kTheRope +
             "until log rope gone\n"
             "frames 200\n"
             "expect logcount 1 rope gone\n"},
        // The film "End" plays while the pointer rests on the store's door takes the room away and gives it
        // back: what "End" read when its run began has not changed, the film plays once.
        {"APointerRestingOnTheDoorThroughAFilm",
         {EveryRoomCompleteThen("\tif IsMouseOverItem(STORE_DOOR)\n\t{\n\t\tLog(door film)\n"
                                "\t\tPlayVideo(01_intro.ogv, 1)\n\t}\n")},
         std::string(kStillPlaying) +
             "point item STORE_DOOR\n"
             "until log door film\n"
             "until investigation 12\n"
             "until investigation 7 within 30\n"
             "frames 400\n"
             "expect logcount 1 door film\n"},
        // "End" waits, then reads the pointer on the store's door: on it when a run begins, off it when the run
        // reads it (the message shows), back on it while the message shows. The run read a value that has moved
        // since, though it is back where the run began: "End" runs again and ends the case.
        {"APointerOffTheDoorWhenReadAndBackWhileTheMessageShows",
         {EveryRoomCompleteThen(kEndReadingTheDoorAfterAWait)},
         std::string(kTheDoorMissedOnce) + "frames 30\n" + kBackOnTheDoor + kCaseEnds},
        // The same with the pointer back once the message is over.
        {"APointerOffTheDoorWhenReadAndBackAfterTheMessage",
         {EveryRoomCompleteThen(kEndReadingTheDoorAfterAWait)},
         std::string(kTheDoorMissedOnce) + "wait 3\n" + kBackOnTheDoor + kCaseEnds},
        // GoMap in an "End" written in the keeper's room's script acts on the quay, where the player is.
        {"AWayOutOfAnEndWrittenInAnotherRoom",
         {CaseFileWith("KeepersRoom/events.ini", {{"\tint visits = 0\n", "\tint visits = 0\n\tint gone = 0\n"}},
                       "Inv End\n{\n\tif gone == 0\n\t{\n\t\tgone = 1\n\t\tGoMap()\n\t}\n}\n"),
          EveryRoomCompleteThen("")},
         "until room GlobalMap within 10\n"
         "until idle\n"
         "move 688 428\n" // the cove on the map
         "frames 2\n"
         "click\n"
         "until room Cove within 5\n"
         "until idle\n"
         "frames 60\n"
         "expect room Cove\n"},
    };
    std::vector<EndCase> own = EndsOwnValues();
    cases.insert(cases.end(), own.begin(), own.end());
    std::vector<EndCase> others = EndsBesideOthersReadings();
    cases.insert(cases.end(), others.begin(), others.end());
    EndCase fromTheContainer = cases.front();
    fromTheContainer.name = "TheRopePickedByAPlainClickFromTheContainer";
    fromTheContainer.form = QorvTest::DataForm::Pak;
    cases.push_back(std::move(fromTheContainer));
    return cases;
}

// On the quay with no frame hook that reads pixels: the frames go on to GL rarely (a check that reads them gets
// its frame filled).
void PlayOnTheQuay(const std::vector<QorvTest::CheckedCase>& cases, QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(cases, options);
}

QorvTest::CheckedCase OnTheQuay(const std::string& name, std::vector<std::pair<std::string, std::string>> dataFiles,
                                const std::string& recording)
{
    return QorvTest::CleanCase(name, kOntoTheQuay + recording + "close\nexpect exit 0\n", std::move(dataFiles));
}

// A chunk's test name from its cases' names.
template <class Case>
std::string EndChunkName(const testing::TestParamInfo<std::vector<Case>>& info)
{
    return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
}

class PlayEndOnChange : public testing::TestWithParam<std::vector<EndCase>> {};

TEST_P(PlayEndOnChange, EndRunsAgainOnlyAfterAChangeItReads)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const EndCase& c : GetParam()) cases.push_back(OnTheQuay(c.name, c.dataFiles, c.recording));
    PlayOnTheQuay(cases, GetParam().front().form);
}

// The folder form's cases in chunks, each case from the container in a start of its own.
std::vector<std::vector<EndCase>> CaseChunks()
{
    std::vector<EndCase> folder;
    std::vector<std::vector<EndCase>> chunks;
    for (const EndCase& c : Cases()) {
        if (c.form == QorvTest::DataForm::Folder)
            folder.push_back(c);
        else
            chunks.push_back({c});
    }
    for (std::vector<EndCase>& chunk : QorvTest::Chunks(folder, 5)) chunks.push_back(std::move(chunk));
    return chunks;
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayEndOnChange, testing::ValuesIn(CaseChunks()), EndChunkName<EndCase>);

// ---- The table of condition functions --------------------------------------------------------------

// The quay's script: the shed's block doing `shed`, the parameters `params` added, `blocks` appended.
std::pair<std::string, std::string> Quay(const std::string& shed, const std::string& params = {},
                                         const std::string& blocks = {})
{
    return CaseFileWith("Quay/events.ini",
                        {{"Item SHED\n{\n\tJumpRoom(Boathouse)\n}", "Item SHED\n{\n\t" + shed + "\n}"},
                         {"\tint visits = 0\n", "\tint visits = 0\n" + params}},
                        blocks);
}

// "End" in the quay's own script (where its "locationComplete" is read).
std::string QuayEndsWhen(const std::string& condition)
{
    return "Inv End\n{\n\tif " + condition + "\n\t{\n\t\tInvEnd()\n\t}\n}\n";
}

// The quay's items with `to` for `from` (a group, ...).
std::pair<std::string, std::string> QuayItemsWith(const std::string& from, const std::string& to)
{
    return CaseFileWith("Quay/items_ext.ini", {{from, to}});
}

// The fisherman greets, the first question ("Whose boat is that?") is chosen and answered, and the
// questions are closed without another choice.
const std::string kTheBoatAskedAbout = std::string(QorvTest::kTheFishermansQuestions) +
                                      "until question 2 300 717\n"
                                      "wait 0.5\n"
                                      "move 300 695\n" // the boat
                                      "frames 2\n"
                                      "click\n"
                                      "until investigation 10\n"
                                      "wait 0.5\n"
                                      "move 400 705\n" // on
                                      "frames 2\n"
                                      "click\n"
                                      "until investigation 11\n"
                                      "until question 3 300 717\n"
                                      "wait 0.5\n"
                                      "move 843 725\n" // "Close"
                                      "frames 2\n"
                                      "click\n";

struct ConditionRow {
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::string change; // on the quay
    // Before the change "End" has run and left the case going for a while. Not so for a value that changes
    // by itself at once (the change checks that itself), nor for one the game never changes (fixed by the
    // data: the change is empty and "End" ends the case at its first run).
    bool goingBefore = true;
};

// The cove's subjects offered from the case's entry (not by the fisherman's click), and the boat's answer
// changing no parameter: what the answer changes is its subject's count alone.
ConditionRow ASubjectSpoken(const std::string& condition)
{
    return {{CaseFileWith("Cove/events.ini",
                          {{"\tEnableSubject(AskBoat, FISHERMAN)\n\tEnableSubject(AskWeather, FISHERMAN)\n", ""},
                           {"Subj AskBoat\n{\n\t++boat\n", "Subj AskBoat\n{\n"}}),
             EveryRoomCompleteThen("\tif " + condition + "\n\t{\n\t\tInvEnd()\n\t}\n",
                                   "\tEnableSubject(AskBoat, FISHERMAN, Cove)\n\tEnableSubject(AskWeather, FISHERMAN, Cove)\n")},
            std::string(QorvTest::kQuayToTheCoveByTheMap) + "until transition none\nexpect investigation 7\n" +
                kStillPlaying + kTheBoatAskedAbout};
}

// The value words of a comparison (the other sides are parameters, "Room.name" and numbers, read in the
// rows above; "rand" draws anew at every reading and reads no state).
const char* const kValueFunctions[] = {"count", "locationComplete", "GetClickCount", "GetPersClickCount",
                                       "GetSubjClickCount"};

std::map<std::string, ConditionRow> RowsByFunction()
{
    const std::string shed = kTheShed;
    const std::string toTheMenuButton = "move 110 728\nframes 5\n";
    return {
        {"IsVisible", {{Quay("ShowItem(STORE_DOOR_OPEN)"), EndsWhen("IsVisible(STORE_DOOR_OPEN, Quay)")}, shed}},
        {"IsLocked", {{Quay("LockItem(HOOK)"), EndsWhen("IsLocked(HOOK, Quay)")}, shed}},
        {"IsMagicStars", {{Quay("ShowMagicStars(HOOK, Quay, gold)"), EndsWhen("IsMagicStars(HOOK, Quay)")}, shed}},
        // Fixed by the data.
        {"IsQuestItem", {{EndsWhen("IsQuestItem(ROPE, Quay)")}, "", false}},
        // Cleared only by a flight into the strip on leaving a close-up (its setter counts it), which the
        // lighthouse's rooms never start.
        {"IsISpyItem", {{EndsWhen("IsISpyItem(LANTERN, Boathouse)")}, "", false}},
        // The quay's sea: its first clip, playing when "End" first runs, runs out by itself (within half a
        // second, before the next one starts), with no script nor click.
        {"IsAnimPlaying",
         {{EveryRoomCompleteThen("\tLog(end ran)\n\tif !IsAnimPlaying(WAVES_1, Quay)\n\t{\n\t\tInvEnd()\n\t}\n")},
          "until log end ran\nexpect investigation 7\n",
          false}},
        {"IsAnimPaused", {{Quay("SetAnimPause(1, 0, WAVES_1)"), EndsWhen("IsAnimPaused(WAVES_1, Quay)")}, shed}},
        // The steady highlight is set by puzzle rooms alone (its setter counts it); the lighthouse has none.
        {"IsHighlight", {{EndsWhen("!IsHighlight(HOOK, Quay)")}, "", false}},
        {"IsSubjectActive",
         {{Quay("EnableSubject(AskBoat, FISHERMAN, Cove)"), EndsWhen("IsSubjectActive(AskBoat, FISHERMAN, Cove)")},
          shed}},
        {"IsSubjectSpoken", ASubjectSpoken("IsSubjectSpoken(AskBoat, FISHERMAN, Cove)")},
        {"IsSubjSpokenOrCurr", ASubjectSpoken("IsSubjSpokenOrCurr(AskBoat, FISHERMAN, Cove)")},
        {"GetSubjClickCount", ASubjectSpoken("GetSubjClickCount(AskBoat, FISHERMAN, Cove) > 0")},
        {"IsItemOnCursor", {{Quay("SetItemOnCursor(HOOK)"), EndsWhen("IsItemOnCursor(HOOK)")}, shed}},
        // The pointer moves onto the shed, with no click.
        {"IsMouseOverItem", {{EndsWhen("IsMouseOverItem(SHED)")}, "move 200 410\n"}},
        // The hook taken onto the cursor (noted by a parameter), then put back by a right click.
        {"IsItemOnCursorEmpty",
         {{Quay("SetItemOnCursor(HOOK)\n\theld = 1", "\tint held = 0\n"),
           EndsWhen("Quay.held == 1 & IsItemOnCursorEmpty()")},
          shed + kStillPlaying + "move 512 300\nframes 2\nclick right\n"}},
        // Armed by the shed's click (the pointer on the shed), then the pointer leaves the window (the quay's
        // backdrop is an item everywhere in it).
        {"IsMouseOverItemEmpty",
         {{Quay("armed = 1", "\tint armed = 0\n"), EndsWhen("Quay.armed == 1 & IsMouseOverItemEmpty()")},
          shed + kStillPlaying + "move 1100 300\n"}},
        // The option changes in a tip's balloon only, which no event of the demo shows.
        {"IsTipsEnabled", {{EndsWhen("IsTipsEnabled()")}, "", false}},
        {"IsFlashMapButton", {{Quay("SetFlashForMap()"), EndsWhen("IsFlashMapButton()")}, shed}},
        // In the boathouse, the pear laid over the apple: the hint button's ray rings the apple, under the pear.
        {"IsHintHotSpotUnderItem",
         {{CaseFileWith("Boathouse/events.ini", {},
                        "Inv End\n{\n\tif IsHintHotSpotUnderItem(PEAR)\n\t{\n\t\tInvEnd()\n\t}\n}\n"),
           {"_Locations/Lighthouse/Boathouse/layouts.list",
            QorvTest::DemoFileWith("_Locations/Lighthouse/Boathouse/layouts.list", "pear {X=110, Y=166}",
                                   "pear {X=40, Y=170}")},
           EveryRoomCompleteThen("")},
          shed + "until room Boathouse\nuntil transition none\n" + kStillPlaying +
              "expect panel hints 1\n"
              "move 914 705\n" // the hint button
              "frames 2\n"
              "click\n"}},
        {"IsSoundPlaying", {{Quay("PlaySound(found_clue)"), EndsWhen("IsSoundPlaying(found_clue)")}, shed}},
        {"IsTaskExsist", {{Quay("AddTask(task_oar)"), EndsWhen("IsTaskExsist(task_oar)")}, shed}},
        {"IsTaskComplete",
         {{Quay("MarkTaskComplete(task_oar)"), EveryRoomCompleteThen("\tif IsTaskComplete(task_oar)\n\t{\n\t\tInvEnd()\n\t}\n",
                                                                      "\tAddTask(task_oar)\n")},
          shed}},
        {"IsRoomTaskExsist", {{Quay("AddRoomMustClickItem(HOOK)"), EndsWhen("IsRoomTaskExsist(HOOK, Quay)")}, shed}},
        {"IsRoomTaskComplete",
         {{Quay("MarkRoomTaskComplete(HOOK)"),
           EveryRoomCompleteThen("\tif IsRoomTaskComplete(HOOK, Quay)\n\t{\n\t\tInvEnd()\n\t}\n",
                                 "\tAddRoomMustClickItem(HOOK, Quay)\n")},
          shed}},
        {"IsRoomISpyComplete",
         {{Quay("EraseAllRoomTasks(Boathouse)"), EndsWhen("IsRoomISpyComplete(Boathouse)")}, shed}},
        {"IsAllRoomTasksComplete",
         {{Quay("EraseAllRoomTasks(Boathouse)"), EndsWhen("IsAllRoomTasksComplete(Boathouse)")}, shed}},
        {"IsRoomCurrent", {{EndsWhen("IsRoomCurrent(KeepersRoom)")}, QorvTest::kQuayToTheKeepersRoom}},
        {"IsLocationComplete",
         {{Quay("GlobalMap.locationComplete = 1"), EndsWhen("IsLocationComplete(GlobalMap)")}, shed}},
        {"IsLocationVisited", {{EndsWhen("IsLocationVisited(KeepersRoom)")}, QorvTest::kQuayToTheKeepersRoom}},
        {"IsMouseOverWidget", {{EndsWhen("IsMouseOverWidget(BtnMenu)")}, toTheMenuButton}},
        // The menu button's pop-up hint shows after the pointer rests on it.
        {"IsVisibleWidget", {{EndsWhen("IsVisibleWidget(Hint)")}, toTheMenuButton}},
        {"IsVisibleGroup",
         {{QuayItemsWith("[STORE_DOOR_OPEN]\n", "[STORE_DOOR_OPEN]\nGroup=OPEN\n"), Quay("ShowItem(STORE_DOOR_OPEN)"),
           EndsWhen("IsVisibleGroup(OPEN, Quay)")},
          shed}},
        {"IsItemGroupInTaskExist",
         {{QuayItemsWith("[HOOK]\n", "[HOOK]\nGroup=GEAR\n"), Quay("AddRoomMustClickItem(HOOK)"),
           EndsWhen("IsItemGroupInTaskExist(GEAR, Quay)")},
          shed}},
        {"IsInInventory", {{Quay("AddToInventory(HOOK)"), EndsWhen("IsInInventory(HOOK)")}, shed}},
        {"IsInInventoryOneOf", {{Quay("AddToInventory(TIN)"), EndsWhen("IsInInventoryOneOf(HOOK, TIN)")}, shed}},
        // A function the quay's sea runs when its shown clip ends (asked by the shed), read by "End" through
        // the same function.
        {"count",
         {{Quay("SetVisibleVideoGroup(WAVES, 0, Quay, WAVES_1, Tally)", "",
                "void Tally\n{\n\tif count > 0\n\t{\n\t\tInvEnd()\n\t}\n}\nInv End\n{\n\tTally()\n}\n"),
           EveryRoomCompleteThen("")},
          shed}},
        {"locationComplete",
         {{Quay("locationComplete = 2", "", QuayEndsWhen("locationComplete == 2")), EveryRoomCompleteThen("")}, shed}},
        {"GetClickCount", {{Quay("Log(shed clicked)"), EndsWhen("GetClickCount(SHED, Quay) > 0")}, shed}},
        {"GetPersClickCount", {{Quay("Log(shed clicked)"), EndsWhen("GetPersClickCount(SHED, Quay) > 0")}, shed}},
    };
}

struct FunctionCase {
    std::string function;
    const ConditionRow* row = nullptr; // null: the table has no row for it
};

void PrintTo(const FunctionCase& c, std::ostream* out) { *out << c.function; }

const std::map<std::string, ConditionRow>& Rows()
{
    static const std::map<std::string, ConditionRow> rows = RowsByFunction();
    return rows;
}

// Every condition word the language registered, then the value functions.
std::vector<FunctionCase> FunctionCases()
{
    std::vector<std::string> functions;
    for (const auto& [word, creator] : CheckRegistry::GetRegistry())
        functions.emplace_back(word.begin(), word.end());
    functions.insert(functions.end(), std::begin(kValueFunctions), std::end(kValueFunctions));
    std::vector<FunctionCase> cases;
    for (const std::string& function : functions) {
        const auto found = Rows().find(function);
        cases.push_back({function, found == Rows().end() ? nullptr : &found->second});
    }
    return cases;
}

// A play on the quay that waits for "End"'s first run (its log line "end ran") and goes on with the recording.
QorvTest::CheckedCase AfterEndsFirstRun(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
                                        const std::string& recording)
{
    return OnTheQuay(name, files,
                     "until log end ran within 10\n"
                     "frames 30\n"
                     "expect logcount 1 end ran\n" +
                         recording);
}

class PlayEndOnEveryCondition : public testing::TestWithParam<std::vector<FunctionCase>> {};

TEST_P(PlayEndOnEveryCondition, EndsTheCaseByItsOwnChangeAlone)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const FunctionCase& c : GetParam()) {
        EXPECT_NE(c.row, nullptr) << "the condition function " << c.function << " has no row";
        if (!c.row) continue;
        const std::string recording = (c.row->goingBefore ? kStillPlaying : "") + c.row->change + kCaseEnds;
        cases.push_back(OnTheQuay(c.function, c.row->dataFiles, recording));
    }
    PlayOnTheQuay(cases);
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayEndOnEveryCondition, testing::ValuesIn(QorvTest::Chunks(FunctionCases(), 8)),
                         [](const testing::TestParamInfo<std::vector<FunctionCase>>& info) {
                             return QorvTest::ChunkName(info.param.front().function, info.param.back().function);
                         });

// ---- Runs that change nothing ----------------------------------------------------------------------

struct QuietRun {
    const char* name;
    const char* shed; // the shed's block: changes nothing "End" can read
};

void PrintTo(const QuietRun& c, std::ostream* out) { *out << c.name; }

// "End" reads what each run touches (not its own run count, which each of its runs moves); it logs each of its
// runs.
const char* const kEndReadingEverythingTouched =
    "Inv End\n{\n\tLog(end ran)\n"
    "\tif GetClickCount(DOOR) > 0 | IsRoomTaskExsist(HOOK) | IsAllRoomTasksComplete(Quay) | "
    "IsRoomISpyComplete(Quay) | IsVisible(SHED) | IsFlashMapButton() | IsSubjectActive(AskBoat, FISHERMAN, Cove) | "
    "IsSubjectSpoken(AskBoat, FISHERMAN, Cove) | visits == 5 | IsSoundPlaying(found_clue)\n\t{\n\t\tLog(end read)\n\t}\n}\n";

const QuietRun kQuietRuns[] = {
    {"ALog", "Log(nothing)"},
    {"ErasingTheTasksOfARoomWithoutTasks", "EraseAllRoomTasks(Quay)"},
    {"ErasingATaskThatIsNotThere", "EraseRoomTask(NOTHING)"},
    {"NoHiddenObjectTasksAdded", "AddRoomISpy(0)"},
    {"ShowingAShownItem", "ShowItem(SHED)"},
    {"AParameterSetToItsValue", "visits = 1"},
    {"DisablingADisabledSubject", "DisableSubject(AskBoat, FISHERMAN, Cove)"},
    {"ResettingASubjectNeverSpoken", "ResetSubject(AskBoat, FISHERMAN, Cove)"},
    {"StoppingTheMapsFlashThatDoesNotFlash", "RemFlashForMap()"},
    {"StoppingASoundThatDoesNotPlay", "StopSound(found_clue)"},
    {"AFunctionNoConditionCounts", "RunUserFuncFromCode(Quiet)"},
};

class PlayEndLeftAlone : public testing::TestWithParam<std::vector<QuietRun>> {};

TEST_P(PlayEndLeftAlone, ByARunThatChangesNothingItReads)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const QuietRun& c : GetParam()) {
        const std::vector<std::pair<std::string, std::string>> files = {
            Quay(std::string(c.shed) + "\n\tLog(shed clicked)", "",
                 "void Quiet\n{\n\tLog(quiet)\n}\n" + std::string(kEndReadingEverythingTouched)),
            EveryRoomCompleteThen("")};
        cases.push_back(AfterEndsFirstRun(c.name, files,
                                          std::string(kTheShed) +
                                              "until log shed clicked\n"
                                              "frames 60\n"
                                              "expect idle\n"
                                              "expect logcount 1 end ran\n"
                                              "expect investigation 7\n"));
    }
    PlayOnTheQuay(cases);
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayEndLeftAlone,
                         testing::ValuesIn(QorvTest::Chunks(std::vector<QuietRun>(std::begin(kQuietRuns), std::end(kQuietRuns)), 6)),
                         EndChunkName<QuietRun>);

// ---- Changes that only other blocks read -----------------------------------------------------------

struct OthersChange {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits; // of the quay's script: the blocks that read it
    const char* endReads; // what "End" reads: nothing the change moves
    std::string change;   // on the quay
};

void PrintTo(const OthersChange& c, std::ostream* out) { *out << c.name; }

constexpr const char* kDoorBlock = "Item DOOR\n{\n\tJumpRoom(KeepersRoom)\n}";

// The quay's door block reading the condition before it leads on (not clicked in the rows that read it).
std::pair<std::string, std::string> DoorReading(const std::string& condition)
{
    return {kDoorBlock, "Item DOOR\n{\n\tif " + condition + "\n\t{\n\t\tLog(door read)\n\t}\n\tJumpRoom(KeepersRoom)\n}"};
}

std::vector<OthersChange> OthersChanges()
{
    return {
        // The quay's own "ClickItemOnItem" reads the pointer over the store's door: onto it and off, twice.
        {"ThePointerOverAnItemAnotherBlockReads", {}, "IsMouseOverItem(DOOR)",
         "move 910 520\nframes 5\nmove 100 150\nframes 5\nmove 910 520\nframes 5\nmove 100 150\nframes 5\n"},
        // The sea's first clip runs out and starts again by itself; "End" reads its pause alone.
        {"AnAnimationAnotherBlockReads", {DoorReading("IsAnimPlaying(WAVES_1)")}, "IsAnimPaused(WAVES_1, Quay)",
         "wait 10\n"},
        {"AParameterOnlyAnotherBlockReads",
         {{kShedBlock, "Item SHED\n{\n\t++arrivals\n\tLog(shed clicked)\n}"}, DoorReading("arrivals > 1")},
         "Quay.visits > 5", std::string(kTheShed) + "until log shed clicked\n"},
        {"ADoorIntoAnotherRoom", {}, "IsVisible(STORE_DOOR_OPEN, Quay)", QorvTest::kQuayToTheKeepersRoom},
        // The sea draws its clips for a minute, read by the shed's block.
        {"NoInputForAMinute", {{kShedBlock, "Item SHED\n{\n\tif IsVisible(WAVES_2)\n\t{\n\t\tLog(sea)\n\t}\n}"}},
         "IsSoundPlaying(found_clue)", "wait 60\n"},
    };
}

class PlayEndLeftAloneByOthers : public testing::TestWithParam<std::vector<OthersChange>> {};

TEST_P(PlayEndLeftAloneByOthers, ByAChangeNoConditionOfEndReads)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const OthersChange& c : GetParam()) {
        const std::vector<std::pair<std::string, std::string>> files = {
            CaseFileWith("Quay/events.ini", c.edits),
            EveryRoomCompleteThen("\tLog(end ran)\n\tif " + std::string(c.endReads) + "\n\t{\n\t\tLog(end read)\n\t}\n")};
        cases.push_back(AfterEndsFirstRun(c.name, files, c.change + "frames 60\nexpect logcount 1 end ran\nexpect investigation 7\n"));
    }
    PlayOnTheQuay(cases);
}

INSTANTIATE_TEST_SUITE_P(Lighthouse, PlayEndLeftAloneByOthers, testing::ValuesIn(QorvTest::Chunks(OthersChanges(), 5)),
                         EndChunkName<OthersChange>);

} // namespace
