#pragma once
// Game data pieces shared by the plays of what a block says and what follows it: the strings of the lines in
// every place a block may say them, and an investigation whose rooms are all complete from its start (so its
// "End" runs at the first idle point). Test programs' main thread.
#include <string>
#include <utility>
#include <vector>

namespace QorvTest {

// The strings file (its text `said`) for case 01, the lighthouse rooms the lines are said in and the puzzle
// chest of case 02, and case 01's lamp room without its first visit's show (`lampRoomEvents`).
inline std::vector<std::pair<std::string, std::string>> SaidLinesFiles(const std::string& said,
                                                                       const std::string& lampRoomEvents)
{
    std::vector<std::pair<std::string, std::string>> files = {{"_Investigations/01/Locale/said.strings", said},
                                                              {"_Investigations/01/LampRoom/events.ini", lampRoomEvents}};
    for (const char* room : {"KeepersRoom", "KeepersChest", "Quay"})
        files.push_back({std::string("_Locations/Lighthouse/") + room + "/Locale/said.strings", said});
    files.push_back({"_Locations/Puzzles/Chest/Locale/said.strings", said});
    return files;
}

// Case 01's investigation script: every room complete at its "Entry", and `end` as its "End" block's body.
inline std::string EveryRoomCompleteAndEnd(const std::string& end)
{
    std::string text = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        text += std::string("\t") + room + ".locationComplete = 1\n";
    return text + "}\nInv End\n{\n" + end + "}\n";
}

} // namespace QorvTest
