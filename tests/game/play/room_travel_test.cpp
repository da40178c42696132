// Moving about the demo: a close-up zooming open from the click point and closed back into it, jump fades,
// the global map with its two locations and the message over the darkened room, and the room hints, each
// through a save and restore mid-way; the map only where it leads into the running case.
#include "support/play/play_driver.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PlayRoomTravel, ACloseUpZoomsFromTheClickPointAndClosesBackIntoIt)
{
    QorvTest::ExpectCleanPlay("close_up_zoom.play");
}

TEST(PlayRoomTravel, TheGlobalMapLeadsToBothLocationsAndRemembersTheRoomLeft)
{
    QorvTest::ExpectCleanPlay("global_map.play");
}

TEST(PlayRoomTravel, TheGlobalMapLeadsToBothLocationsFromTheDataContainer)
{
    QorvTest::ExpectCleanPlay("global_map.play", QorvTest::DataForm::Pak);
}

// The demo's settings with the hint recharging in two seconds, so that a recording presses it often.
std::string QuickHintSettings()
{
    const char* data = std::getenv("QORV_TEST_DATA");
    std::ifstream file(std::filesystem::path(data ? data : ".") / "../../../demo/GameData/quest_engine.ini",
                       std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("HintTime=60");
    if (at != std::string::npos) text.replace(at, 11, "HintTime=2");
    return text;
}

TEST(PlayRoomTravel, TheHintButtonRingsItemsStillToBeFoundWithoutRepeats)
{
    QorvTest::PlayOptions options{};
    const std::string settings = QuickHintSettings();
    ASSERT_NE(settings.find("HintTime=2"), std::string::npos);
    options.dataFiles = {{"quest_engine.ini", settings}};
    const QorvTest::PlayResult result = QorvTest::Play("room_hints.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The map where it leads nowhere: case 02's hall (its map shows no location: the case's start hid them and they
// list only rooms of case 01), and case 01 whose quay shows none and asks for the map (GoMap). The button
// stays disabled, GoMap leaves one log line, and a save made on such a map (as the game wrote it when the
// button still led there) goes on in the room the map was opened from, or, from a close-up, in the hall.
// The control: case 01's map, shown by the quay, is reached and leads back. Case 02's hall runs from the data
// container too.
constexpr const char* kCaseTwo = "until state 9\n"
                                 "key Escape\n"
                                 "until state 8\n"
                                 "start 02\n"
                                 "until investigation 7\n"
                                 "expect room PuzzleHub\n"
                                 "wait 1.0\n";

constexpr const char* kMapButton = "move 180 728\n" // the map button
                                   "frames 2\n"
                                   "click\n"
                                   "frames 10\n";

// Quit and start again: case 02 started by its name goes on from its save.
constexpr const char* kPlayAgain = "restart\n"
                                   "until state 8\n"
                                   "start 02\n"
                                   "until controller 16\n";

constexpr const char* kRefused = "The map shows no location of this investigation; staying in";

std::string Times(int count, const std::string& text)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Into the hall's cupboard and out of it: the hall takes input.
const std::string kCupboardAndBack = "point item DOOR_CUPBOARD\n"
                                     "frames 2\n"
                                     "click\n"
                                     "until room Cupboard\n"
                                     "until investigation 7\n";

struct MapCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> dataFiles;
    // The game goes to the map, as its map request did, once it has stood in this room (empty: never).
    std::string mapFrom;
    std::string play;
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

TEST(PlayRoomTravel, TheMapIsOfferedOnlyWhereItLeadsIntoTheCase)
{
    const std::string quayScript = "_Investigations/01/Quay/events.ini";
    const std::string quayAsksForTheMap =
        QorvTest::DemoFileWith(quayScript, "\tEnableRoomOnMap(LIGHTHOUSE)\n\tEnableRoomOnMap(COVE)\n", "\tGoMap()\n");
    ASSERT_FALSE(quayAsksForTheMap.empty());
    std::vector<MapCase> cases = {
        {"case 02's hall: twelve presses of the map button, saved, played again", {}, "",
         std::string(kCaseTwo) + Times(12, kMapButton) +
             "expect investigation 7\nexpect room PuzzleHub\nexpect panel map disabled\nexpect nolog " + kRefused + "\nsave\n" + kPlayAgain +
             "expect room PuzzleHub\nuntil investigation 7\nexpect panel map disabled\n" + kCupboardAndBack},
        {"case 01 whose quay shows no location and asks for the map", {{quayScript, quayAsksForTheMap}}, "",
         std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\nwait 1.0\nexpect logcount 1 " +
             kRefused + " \"Quay\"\nexpect panel map disabled\n" + Times(12, kMapButton) +
             "expect investigation 7\nexpect room Quay\n" + QorvTest::kQuayToTheKeepersRoom},
        {"a save on case 02's map opened from the hall", {}, "PuzzleHub",
         std::string(kCaseTwo) + "until room GlobalMap\nuntil investigation 17\nwait 1.0\nsave\n" + kPlayAgain +
             "until investigation 7\nexpect room PuzzleHub\nexpect panel map disabled\n" +
             "expect log the game goes on in \"PuzzleHub\"\n" + kCupboardAndBack},
        {"a save on case 02's map opened from a close-up", {}, "Cupboard",
         std::string(kCaseTwo) + kCupboardAndBack + "until room GlobalMap\nuntil investigation 17\nwait 1.0\nsave\n" +
             kPlayAgain + "until investigation 7\nexpect room PuzzleHub\n" + kCupboardAndBack},
        {"control: case 01's map, shown by the quay", {}, "",
         std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\nuntil panel map enabled\n" + kMapButton +
             "until room GlobalMap\nuntil investigation 17\nuntil transition none\nexpect panel map disabled\n"
             "move 308 238\nframes 2\nclick\nuntil room Quay\nuntil investigation 7\nexpect panel map enabled\n"
             "expect nolog " +
             kRefused + "\n"},
    };
    MapCase fromTheContainer = cases.front();
    fromTheContainer.name = "case 02's hall from the data container: twelve presses, saved, played again";
    fromTheContainer.form = QorvTest::DataForm::Pak;
    cases.push_back(std::move(fromTheContainer));
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        QorvTest::PlayOptions options{};
        options.dataFiles = c.dataFiles;
        options.form = c.form;
        int framesInRoom = 0;
        if (!c.mapFrom.empty())
            options.onFrame = [&](const QorvTest::PlayView& view) {
                CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
                CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
                const CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
                if (view.run != 1 || framesInRoom < 0 || !room || investigation->GetState() != CInvestigation::STATE_IN_ROOM ||
                    Qorv::Platform::ToUtf8(room->GetRoomName()) != c.mapFrom)
                    return;
                if (++framesInRoom < 50) return;
                framesInRoom = -1;
                investigation->GoToGlobalMap();
            };
        QorvTest::PlayScript script = QorvTest::PlayScript::FromText(c.play + "close\nexpect exit 0\n");
        script.name = c.name;
        const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(script);
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

// Every way into the map, with a map that leads into the case and with one that leads nowhere once the room
// left has run its "Exit": there the room hides every location (the leading map's Exit hides the cove
// only, the lighthouse still leads to the quay). Where the map leads, it is entered and left again by the
// lighthouse. Where it leads nowhere the player stays in the room (a close-up too), which takes input, with
// one log line and the map button disabled, and the game was not saved on the map: played again it goes on
// in a room. The ways: the map button on the quay and in the keeper's chest (a close-up), the quay's door
// running GoMap, GoBack (nothing on the stack) or JumpRoom(GlobalMap); and JumpRoom(GlobalMap) in case 02,
// whose map shows nothing of that case.
struct MapWay {
    const char* name;
    const char* room;   // the room the way leads out of
    std::string script; // its script's file
    std::string door;   // the quay door's command instead of its jump (empty: the door stays)
    std::string reach;  // from the fresh account's quay to that room, taking input
    std::string go;     // the way into the map
    std::string input;  // a move the room takes afterwards
    const char* back;   // where the lighthouse leads from the map (the room the player came from when it lists it)
    bool jump = false;  // a jump onto the map keeps the room state (7) and leaves the map button as it is
};

const std::string kQuayScript = "_Investigations/01/Quay/events.ini";
const std::string kChestScript = "_Investigations/01/KeepersChest/events.ini";
const std::string kQuayDoor = "point item DOOR\nframes 2\nclick\n";
const std::string kQuayToTheBoathouse =
    "point item SHED\nframes 2\nclick\nuntil room Boathouse\nuntil investigation 7\n";

std::vector<MapWay> WaysIntoTheMap()
{
    const std::string chest = std::string(QorvTest::kQuayToTheKeepersRoom) + // the keeper's chest:
                              "move 500 528\nframes 5\nclick\n"
                              "until room KeepersChest\nuntil investigation 7\nwait 2.0\n";
    const std::string button = std::string("until panel map enabled\n") + kMapButton;
    return {
        {"the map button on the quay", "Quay", kQuayScript, "", "", button, kQuayToTheBoathouse, "Quay"},
        {"the map button in the keeper's chest", "KeepersChest", kChestScript, "", chest, button,
         "point item BACK\nframes 2\nclick\nuntil room KeepersRoom\nuntil investigation 7\n", "KeepersRoom"},
        {"GoMap on the quay", "Quay", kQuayScript, "GoMap()", "", kQuayDoor, kQuayToTheBoathouse, "Quay"},
        {"GoBack on the quay", "Quay", kQuayScript, "GoBack()", "", kQuayDoor, kQuayToTheBoathouse, "Quay"},
        {"JumpRoom(GlobalMap) on the quay", "Quay", kQuayScript, "JumpRoom(GlobalMap)", "", kQuayDoor,
         kQuayToTheBoathouse, "Quay", true},
    };
}

std::string ScriptWithExit(const MapWay& way, bool leads)
{
    // The quay's door runs the way instead of its jump; other scripts are taken as they are.
    const std::string text = way.door.empty() ? QorvTest::DemoFileWith(way.script, "Item", "Item")
                                              : QorvTest::DemoFileWith(way.script, "JumpRoom(KeepersRoom)", way.door);
    if (text.empty()) return text;
    return text + (leads ? "Room Exit\n{\n\tDisableRoomOnMap(COVE)\n}\n"
                         : "Room Exit\n{\n\tDisableRoomOnMap(LIGHTHOUSE)\n\tDisableRoomOnMap(COVE)\n}\n");
}

QorvTest::PlayResult PlayTheMapWay(const std::string& name, std::vector<std::pair<std::string, std::string>> files,
                                   const std::string& play)
{
    QorvTest::PlayOptions options{};
    options.dataFiles = std::move(files);
    QorvTest::PlayScript script = QorvTest::PlayScript::FromText(play + "close\nexpect exit 0\n");
    script.name = name;
    return QorvTest::PlayDriver(std::move(options)).Run(script);
}

// The map entered and left by the lighthouse.
std::string OnTheMapAndBack(const MapWay& way)
{
    return std::string("until room GlobalMap within 10\nuntil transition none\n") +
           (way.jump ? "expect investigation 7\n" : "expect investigation 17\nexpect panel map disabled\n") +
           "move 308 238\nframes 2\nclick\n" // the lighthouse
           "until room " + way.back + " within 10\nuntil investigation 7\nexpect nolog " + kRefused + "\n";
}

// The map refused: the room stays, with one log line and the map button disabled, and takes input.
std::string StaysIn(const MapWay& way)
{
    return std::string("wait 3.0\nuntil idle\nexpect investigation 7\nexpect room ") + way.room +
           "\nexpect logcount 1 " + kRefused + " \"" + way.room + "\"\nexpect panel map disabled\n" + way.input;
}

TEST(PlayRoomTravel, EveryWayIntoTheMapEntersItOnlyWhereItLeadsIntoTheCase)
{
    const std::string playAgain = "wait 2.0\nrestart\nuntil state 8\nmove 512 314\nframes 2\nclick\n"
                                  "until investigation 7\nexpect nolog the game goes on in\n";
    for (const MapWay& way : WaysIntoTheMap()) {
        for (const bool leads : {true, false}) {
            const std::string name = std::string(way.name) + ", the map leading" + (leads ? "" : " nowhere");
            SCOPED_TRACE(name);
            const std::string script = ScriptWithExit(way, leads);
            ASSERT_FALSE(script.empty());
            const std::string after = leads ? OnTheMapAndBack(way) : StaysIn(way) + playAgain;
            const QorvTest::PlayResult result = PlayTheMapWay(
                name, {{way.script, script}},
                std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n" + way.reach + way.go + after);
            EXPECT_TRUE(result.failures.empty()) << result.Report();
        }
    }
    // Case 02: the hall's door to the second hall jumps to the map instead; the hall asks for the map on every
    // entry (each refusal enters it again once, so it does not loop: two lines each time).
    const std::string hubScript = "_Investigations/02/PuzzleHub/events.ini";
    struct HubWay {
        const char* name;
        const char* from; // the hall's script line replaced
        const char* to;
        std::string play;
    };
    const std::vector<HubWay> caseTwo = {
        {"JumpRoom(GlobalMap) in case 02", "JumpRoom(PuzzleHub2)", "JumpRoom(GlobalMap)",
         "point item DOOR_HUB2\nframes 2\nclick\nwait 3.0\nuntil idle\nexpect investigation 7\n"
         "expect room PuzzleHub\nexpect logcount 1 " +
             std::string(kRefused) + " \"PuzzleHub\"\nexpect panel map disabled\n" + kCupboardAndBack},
        {"case 02's hall asking for the map on every entry", "Room FirstEntry",
         "Room Entry\n{\n\tGoMap()\n}\nRoom FirstEntry",
         "until idle\nexpect logcount 2 " + std::string(kRefused) + " \"PuzzleHub\"\n" + kCupboardAndBack +
             "wait 1.0\npoint item BACK\nframes 2\nclick\nuntil room PuzzleHub\nwait 1.0\nuntil idle\n"
             "expect logcount 4 " + kRefused + "\n" + kCupboardAndBack},
    };
    for (const HubWay& way : caseTwo) {
        SCOPED_TRACE(way.name);
        const std::string script = QorvTest::DemoFileWith(hubScript, way.from, way.to);
        ASSERT_FALSE(script.empty());
        const QorvTest::PlayResult result =
            PlayTheMapWay(way.name, {{hubScript, script}}, std::string(kCaseTwo) + way.play);
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

} // namespace
