// "Exit" runs once for each room the player leaves: every way out (GoBack, GoMap, a jump, the room's own arrow
// or stairs, the panel's map button) from a room with nothing on its stack (the keeper's room, entered by the
// quay's door) and from a close-up over it (the keeper's chest). The room under the close-up stays open while
// the close-up is left, so its own "Exit" does not run.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace exit_once {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";

enum class Way { GoBack, GoMap, Jump, Arrow, MapButton };
constexpr Way kWays[] = {Way::GoBack, Way::GoMap, Way::Jump, Way::Arrow, Way::MapButton};

const char* Name(Way way)
{
    static const char* const names[] = {"GoBack", "GoMap", "Jump", "Arrow", "MapButton"};
    return names[static_cast<int>(way)];
}

struct ExitCase {
    std::string name;
    bool closeUp; // from the keeper's chest, else from the keeper's room
    Way way;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

std::vector<ExitCase> EveryWayFromARoomAndACloseUp()
{
    std::vector<ExitCase> cases;
    for (const bool closeUp : {false, true})
        for (const Way way : kWays)
            cases.push_back({std::string(closeUp ? "CloseUp" : "Room") + Name(way), closeUp, way});
    return cases;
}

// The script line of a scripted way out; the arrow and the map button keep the demo's own.
std::string WayLine(Way way)
{
    switch (way) {
    case Way::GoBack:
        return "GoBack()";
    case Way::GoMap:
        return "GoMap()";
    case Way::Jump:
        return "JumpRoom(Quay)";
    default:
        return "";
    }
}

// Both rooms count their "Exit" runs; the scripted way sits in the stairs' block (the room) or the letter's
// (the chest).
std::vector<std::pair<std::string, std::string>> DataFiles(const ExitCase& c)
{
    const std::string roomPath = kCase + "KeepersRoom/events.ini";
    std::string room = DemoFileWith(roomPath, "\tint visits = 0\n", "\tint visits = 0\n\tint exits = 0\n");
    room += "Room Exit\n{\n\t++exits\n}\n";
    const std::string line = WayLine(c.way);
    if (!c.closeUp && !line.empty())
        room = With(room, "Item STAIRS_UP\n{\n\tJumpRoom(LampRoom)\n}", "Item STAIRS_UP\n{\n\t" + line + "\n}");
    std::string chest = "Room Reset\n{\n\tint exits = 0\n}\nRoom Exit\n{\n\t++exits\n}\n"
                        "Item LETTER\n{\n\t" + (c.closeUp ? line : std::string()) + "\n}\nItem BACK\n{\n\tGoBack()\n}\n";
    // The lamp room, reached by the stairs, without its first visit's show.
    return {{roomPath, room},
            {kCase + "KeepersChest/events.ini", chest},
            {kCase + "LampRoom/events.ini", QorvTest::LampRoomEvents({})}};
}

std::string Destination(const ExitCase& c)
{
    switch (c.way) {
    case Way::GoBack:
    case Way::GoMap:
    case Way::Arrow:
        return c.closeUp ? "KeepersRoom" : c.way == Way::Arrow ? "LampRoom" : "GlobalMap";
    case Way::Jump:
        return "Quay";
    case Way::MapButton:
        return "GlobalMap";
    }
    return "";
}

std::string Recording(const ExitCase& c)
{
    std::string text = std::string(QorvTest::kPlayFromAFreshAccount) +
                       "expect room Quay\n"
                       "move 768 380\n" // the quay's door
                       "frames 5\n"
                       "click\n"
                       "until room KeepersRoom\n"
                       "until idle\n";
    if (c.closeUp)
        text += "move 500 528\n" // the keeper's chest
                "frames 2\n"
                "click\n"
                "until room KeepersChest\n"
                "until idle\n";
    if (c.way == Way::MapButton)
        text += "expect panel map enabled\n"
                "move 180 728\n";
    else
        text += std::string("point item ") + (c.closeUp ? (c.way == Way::Arrow ? "BACK" : "LETTER") : "STAIRS_UP") + "\n";
    text += "frames 2\n"
            "click\n"
            "until room " + Destination(c) + "\n"
            "until idle\n"
            "frames 30\n"
            "expect room " + Destination(c) + "\n";
    text += std::string("expect param KeepersRoom exits ") + (c.closeUp ? "0" : "1") + "\n";
    text += std::string("expect param KeepersChest exits ") + (c.closeUp ? "1" : "0") + "\n";
    return text + "expect cleanlog\nclose\nexpect exit 0\n";
}

void PlayTheWaysOut(const std::vector<ExitCase>& cases, QorvTest::DataForm form)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const ExitCase& c : cases) checked.push_back(QorvTest::CleanCase(c.name, Recording(c), DataFiles(c)));
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

class PlayExitOnce : public testing::TestWithParam<std::vector<ExitCase>> {};

TEST_P(PlayExitOnce, EachRoomLeftRunsItsExitOnce) { PlayTheWaysOut(GetParam(), QorvTest::DataForm::Folder); }

// The GoMap from a room and from a close-up, from the data container.
TEST(PlayExitOnceFromTheContainer, GoMapRunsEachRoomsExitOnce)
{
    PlayTheWaysOut({{"RoomGoMap", false, Way::GoMap}, {"CloseUpGoMap", true, Way::GoMap}}, QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(KeepersRoomAndChest, PlayExitOnce, testing::ValuesIn(QorvTest::Chunks(EveryWayFromARoomAndACloseUp(), 5)),
                         [](const testing::TestParamInfo<std::vector<ExitCase>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace exit_once
