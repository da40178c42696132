// Every puzzle and scene room of case "02" saved in its hall before it was ever entered: the player quits,
// comes back, goes in and wins it by play. Each case is a room's own winning recording with the save and
// the restart put in before the door that first leads into the room.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    steps.insert(door.base() - 1, restart.steps.begin(), restart.steps.end());
    return script;
}

class PlaySavedBeforeEntry : public testing::TestWithParam<RoomRecording> {};

TEST_P(PlaySavedBeforeEntry, TheRoomIsWonAsIfItWasNeverSaved)
{
    const PlayScript script = SavedBeforeEntry(GetParam());
    ASSERT_FALSE(script.steps.empty()) << GetParam().recording << " never goes through a door into " << GetParam().room;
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
