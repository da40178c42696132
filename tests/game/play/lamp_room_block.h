#pragma once
// The lamp room with a porthole block of a test's own, for the plays of screens a script starts: the case
// begins in the lamp room (the demo's investigation file with its start room changed), the porthole's block
// counts its runs ("clicks") and its ends ("done"), the stairs lead down. Test programs' main thread.
#include "support/play/play_driver.h"

#include <string>
#include <utility>
#include <vector>

namespace QorvTest {

// The lamp room's script with the lines as the porthole's block; no first-visit show.
inline std::string LampRoomEvents(const std::vector<std::string>& lines)
{
    std::string text = "\xEF\xBB\xBFRoom Reset\r\n{\r\n\tint clicks = 0\r\n\tint done = 0\r\n}\r\n"
                       "Item PORTHOLE\r\n{\r\n\t++clicks\r\n";
    for (const std::string& line : lines) text += "\t" + line + "\r\n";
    return text + "\t++done\r\n}\r\nItem STAIRS\r\n{\r\n\tJumpRoom(KeepersRoom)\r\n}\r\n";
}

// The case begins in the lamp room (empty when the demo's text changed).
inline std::string StartInTheLampRoom()
{
    return DemoFileWith("_Investigations/01/_investigation.ini", "StartRoom=Quay", "StartRoom=LampRoom");
}

// The game data files of a play whose lamp room runs the lines when the porthole is clicked.
inline std::vector<std::pair<std::string, std::string>> LampRoomBlockFiles(const std::vector<std::string>& lines)
{
    return {{"_Investigations/01/_investigation.ini", StartInTheLampRoom()},
            {"_Investigations/01/LampRoom/events.ini", LampRoomEvents(lines)}};
}

// Play from a fresh account into the lamp room, a click on the porthole's glass; its block has begun.
inline std::string ToThePorthole()
{
    return std::string(kPlayFromAFreshAccount) +
           "expect room LampRoom\n"
           "wait 0.5\n"
           "move 780 260\n" // the porthole's glass
           "frames 5\n"
           "click\n"
           "until param LampRoom clicks 1 within 2\n";
}

// Whatever shows is pressed away as a player does (a click on the floor does nothing) until the room is idle:
// no player nor the key items are left over the lamp room, `checks` hold, and the stairs lead down.
inline std::string ThroughToTheStairs(const std::string& checks)
{
    return "clickalong interruption 650 600 until idle\n"
           "expect investigation 7\n"
           "expect room LampRoom\n"
           "expect widget ScenePlayer hidden\n"
           "expect widget ComicsPlayer hidden\n"
           "expect widget PickItems hidden\n" +
           checks +
           "wait 1.0\n"
           "move 920 530\n" // the stairs down
           "frames 5\n"
           "click\n"
           "until room KeepersRoom within 5\n"
           "until idle within 5\n"
           "close\n"
           "expect exit 0\n";
}

} // namespace QorvTest
