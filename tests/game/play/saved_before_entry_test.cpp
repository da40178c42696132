// Every puzzle and scene room of case "02" saved in its hall before it was ever entered: the player quits,
// comes back, goes in and wins it by play. Each case is a room's own winning recording with the save and
// the restart put in before the door that first leads into the room. After the win the skip is hidden and a
// press where it stood does nothing; the room is left, its media are freed and it is entered again through its
// hall's door: it counts and shows what it did before the free, and the skip is still hidden and still does
// nothing. The rooms are those behind the halls' doors, found from the halls' scripts.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using QorvTest::DataForm;
using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;
using QorvTest::PlayStep;

struct RoomRecording {
    const char* recording;
    const char* room;
};

// The recordings that win each room by play (the scene rooms': that show it working).
const RoomRecording kRooms[] = {
    {"wire_box.play", "WireBox"},
    {"lock_box.play", "LockBox"},
    {"cupboard.play", "Cupboard"},
    {"microscope.play", "Microscope"},
    {"lab_scanner.play", "LabScanner"},
    {"heat_lamp.play", "HeatLamp"},
    {"chest.play", "Chest"},
    {"chase.play", "Chase"},
    {"photo_editor.play", "Photo"},
    {"window_lock.play", "Window"},
    {"circle_board.play", "CircleBoard"},
    {"dial_lock.play", "DialLock"},
    {"stop_cock.play", "StopCock"},
    {"combo_lock.play", "ComboLock"},
    {"boiler.play", "Boiler"},
    {"display_board_cards.play", "DisplayBoard"},
    {"tunnels.play", "Tunnels"},
    {"valve.play", "Valve"},
    {"chamber_lamp.play", "ChamberLamp"},
    {"street_lamp.play", "StreetLamp"},
    {"leaf_patch.play", "LeafPatch"},
    {"poster.play", "VenusPoster"},
    {"couch.play", "Couch"},
    {"screw_top.play", "ScrewTop"},
    {"screw_down.play", "ScrewDown"},
    {"manhole.play", "Manhole"},
    {"footprint.play", "Footprint"},
    {"table.play", "Table"},
    {"wiring.play", "Wiring"},
    {"car_jack.play", "CarJack"},
    {"power_panel.play", "PowerPanel"},
    {"box_neon.play", "BoxNeon"},
    {"gum_machine.play", "Gum"},
    {"trapdoor.play", "Trapdoor"},
    {"leaves.play", "Leaves"},
    {"island_edge.play", "IslandEdge"},
    {"alcove.play", "Alcove"},
    {"bush.play", "Bush"},
    {"interior.play", "Interior"},
    {"fountain.play", "Fountain"},
    {"cave.play", "Cave"},
    {"apartment.play", "Apartment"},
    {"rat_chamber.play", "RatChamber"},
    {"bc_lamp.play", "BCLamp"},
    {"drain_grating.play", "DrainGrating"},
    {"sliding_lid.play", "Lid"},
};

bool IsStep(const PlayStep& step, std::initializer_list<const char*> words)
{
    return std::equal(step.words.begin(), step.words.end(), words.begin(), words.end());
}

struct HallDoor {
    std::string door;
    std::string room;
    std::string hall;
};

// The doors of the halls' "events.ini": each "Item DOOR_<X>" block and the room its "ZoomRoom" leads into.
std::vector<HallDoor> HallDoors()
{
    std::vector<HallDoor> doors;
    for (const std::string hall : {"PuzzleHub", "PuzzleHub2"}) {
        std::istringstream in(QorvTest::DemoFileWith("_Investigations/02/" + hall + "/events.ini", "", ""));
        std::string item;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Item ", 0) == 0) item = line.substr(5, line.find_first_of(" \t\r", 5) - 5);
            const std::size_t zoom = line.find("ZoomRoom(");
            if (zoom == std::string::npos || item.empty()) continue;
            const std::size_t from = zoom + 9;
            doors.push_back({item, line.substr(from, line.find(')', from) - from), hall});
        }
    }
    return doors;
}

const HallDoor* DoorOf(const std::vector<HallDoor>& doors, const std::string& room)
{
    const auto found = std::find_if(doors.begin(), doors.end(), [&](const HallDoor& door) { return door.room == room; });
    return found == doors.end() ? nullptr : &*found;
}

// A press where the skip stands once it has gone, with nothing held: no question follows.
std::string PressWhereTheSkipStood()
{
    return "click right\n"
           "frames 2\n"
           "until held none\n"
           "until skip hidden\n"
           "move 864 618\n"
           "frames 2\n"
           "click\n"
           "frames 50\n"
           "expect widget DialogYesNo hidden\n"
           "expect skip hidden\n";
}

// Whether the room's script offers or takes away the skip: a puzzle room, whose win the player makes (a room that
// plays by itself, as a scene does, counts and shows other things from frame to frame).
bool ScriptHandlesTheSkip(const std::string& room)
{
    const std::string script = QorvTest::DemoFileWith("_Investigations/02/" + room + "/events.ini", "", "");
    return script.find("SolveButton()") != std::string::npos;
}

// After the win: the press where the skip stood, the way out into the hall, the room's media freed, the way
// back in and the press again; a puzzle room counts and shows what it did before the free.
std::string AfterTheWin(const HallDoor& door)
{
    const std::string through = "frames 2\nclick\n";
    const std::string kept = ScriptHandlesTheSkip(door.room) ? "expect kept " + door.room : std::string("frames 1");
    return "until room " + door.room + "\nuntil investigation 7\n" + PressWhereTheSkipStood() + kept +
           " note\npoint item BACK\n" + through + "until room " + door.hall + "\nuntil investigation 7\nwait 1.0\nfree " +
           door.room + "\npoint item " + door.door + "\n" + through + "until room " + door.room +
           "\nuntil investigation 7\nwait 1.0\nframes 50\n" + kept + "\n" + PressWhereTheSkipStood() + kept + "\n";
}

// Where the room's win ends: before the way out of its last stay (the last "point item" before another room is
// reached), else before the recording's last "close".
std::size_t WinEnd(const std::vector<PlayStep>& steps, const std::string& room)
{
    std::size_t close = steps.size();
    for (std::size_t i = steps.size(); i-- > 0;)
        if (IsStep(steps[i], {"close"})) {
            close = i;
            break;
        }
    std::size_t last = close;
    for (std::size_t i = 0; i < close; ++i)
        if (IsStep(steps[i], {"until", "room", room.c_str()})) last = i;
    if (last == close) return close;
    for (std::size_t i = last + 1; i < close; ++i) {
        const std::vector<std::string>& w = steps[i].words;
        if (w.size() != 3 || w[0] != "until" || w[1] != "room" || w[2] == room) continue;
        for (std::size_t j = i; j-- > last;)
            if (steps[j].words.size() == 3 && steps[j].words[0] == "point" && steps[j].words[1] == "item") return j;
        return close;
    }
    return close;
}

// The recording with "save", "restart" and the way back into the hall it stood in put in before the pointer
// goes to the door that first leads into the room; empty when the recording has no such door.
PlayScript SavedBeforeEntry(const RoomRecording& room)
{
    PlayScript script = PlayScript::FromFile(room.recording);
    std::vector<PlayStep>& steps = script.steps;
    const auto entered = std::find_if(steps.begin(), steps.end(),
                                      [&](const PlayStep& step) { return IsStep(step, {"until", "room", room.room}); });
    const auto door = std::find_if(std::make_reverse_iterator(entered), steps.rend(), [](const PlayStep& step) {
        return step.words.size() == 3 && step.words[0] == "point" && step.words[1] == "item";
    });
    const auto hall = std::find_if(door, steps.rend(), [](const PlayStep& step) {
        return step.words.size() == 3 && (step.words[0] == "until" || step.words[0] == "expect") && step.words[1] == "room";
    });
    if (entered == steps.end() || door == steps.rend() || hall == steps.rend()) return {};
    PlayScript restart = PlayScript::FromText("save\n"
                                              "restart\n"
                                              "until state 8\n"
                                              "start 02\n"
                                              "until investigation 7\n"
                                              "expect room " +
                                              hall->words[2] +
                                              "\n"
                                              // The restore opens the game panel's strip; off it, it slides away.
                                              "move 512 300\n"
                                              "until panel strip hidden\n");
    for (PlayStep& step : restart.steps) {
        step.line = door->line;
        step.text += "   (saved before the first entry)";
    }
    const auto doorAt = door.base() - 1 - steps.begin();
    const std::size_t end = WinEnd(steps, room.room);
    const std::vector<HallDoor> doors = HallDoors();
    const HallDoor* hallDoor = DoorOf(doors, room.room);
    if (end == steps.size() || !hallDoor) return {};
    PlayScript after = PlayScript::FromText(AfterTheWin(*hallDoor));
    for (PlayStep& step : after.steps) {
        step.line = steps[end].line;
        step.text += "   (after the win)";
    }
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(end), after.steps.begin(), after.steps.end());
    steps.insert(steps.begin() + doorAt, restart.steps.begin(), restart.steps.end());
    return script;
}

// Every room behind a door of the halls has its winning recording in the table.
TEST(PlaySavedBeforeEntryRooms, EveryRoomBehindAHallDoorIsInTheTable)
{
    const std::vector<HallDoor> doors = HallDoors();
    EXPECT_GE(doors.size(), 40u);
    for (const HallDoor& door : doors) {
        const auto win = std::find_if(std::begin(kRooms), std::end(kRooms),
                                      [&](const RoomRecording& r) { return door.room == r.room; });
        EXPECT_NE(win, std::end(kRooms)) << door.room << " behind " << door.door;
    }
}

class PlaySavedBeforeEntry : public testing::TestWithParam<RoomRecording> {};

TEST_P(PlaySavedBeforeEntry, TheRoomIsWonAsIfItWasNeverSaved)
{
    const PlayScript script = SavedBeforeEntry(GetParam());
    ASSERT_FALSE(script.steps.empty()) << GetParam().recording << " never goes through a door into " << GetParam().room
                                       << " or never closes the window";
    const PlayResult result = PlayDriver().Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The same from the packed game data, for the lock box (its pins are dealt by the set-up a restore must run).
TEST(PlaySavedBeforeEntryPak, TheLockBoxIsWonAsIfItWasNeverSaved)
{
    const PlayScript script = SavedBeforeEntry({"lock_box.play", "LockBox"});
    ASSERT_FALSE(script.steps.empty());
    PlayOptions options{};
    options.form = DataForm::Pak;
    const PlayResult result = PlayDriver(std::move(options)).Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(CaseTwo, PlaySavedBeforeEntry, testing::ValuesIn(kRooms),
                         [](const testing::TestParamInfo<RoomRecording>& info) { return std::string(info.param.room); });

} // namespace
