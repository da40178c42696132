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

} // namespace
