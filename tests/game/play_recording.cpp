// Plays one recording of tests/game/play/ to its end on the demo data, from its folder or its ".pak",
// and fails unless every check held and the program ended with exit code 0. CTest runs it once per
// recording and form that tests/game/CMakeLists.txt registers with qorv_play_recording().
//
// With a third argument the recording plays on a copy of the demo's data whose numbers a data author
// has set to "nan" (see NanData), keeps going past failed checks and passes when the game neither stops
// nor hangs (undefined behaviour stops the sanitizer build, a hang meets CTest's time-out) and every
// "room" and "state" check of the recording held: the run reached each screen and room it names, so a run
// that stays in a menu fails.
// Usage: game_play_recording <recording> folder|pak [nan-rooms|nan-settings|nan-layouts]
#include "support/play/play_driver.h"

#include <cctype>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Which of the demo's text files have their numbers set to "nan":
//   nan-rooms     the puzzle rooms' "room.ini" and "room_ext.ini", each value that is a single number;
//   nan-settings  every other ".ini" file (settings, scripts, plain rooms), every number of every line;
//   nan-layouts   the ".agui" layouts, every number but those of "AreaRect" (a widget without an area
//                 takes no click: the game would stay in its main menu), and each widget's "Alpha" set
//                 to "nan".
enum class NanData { None, Rooms, Settings, Layouts };

const std::regex& NumberToken()
{
    // A decimal number standing alone: not part of a name ("COG1", "L0") or of a colour ("ff5a3c20").
    static const std::regex token(R"((^|[^\w.#$])([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)(?![\w.]))");
    return token;
}

bool IsPuzzleRoomFile(const std::string& relative)
{
    const bool roomFile = relative.ends_with("/room.ini") || relative.ends_with("/room_ext.ini");
    const bool puzzles = relative.starts_with("_Locations/Puzzles/") || relative.starts_with("_Investigations/02/");
    const bool hall = relative.find("/PuzzleHub") != std::string::npos || relative.find("/Inventory/") != std::string::npos;
    return roomFile && puzzles && !hall;
}

bool IsCommentOrSection(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\xEF\xBB\xBF");
    if (first == std::string::npos) return true;
    return line[first] == ';' || line[first] == '[' || line.compare(first, 2, "//") == 0;
}

// Each line through the given rewrite, comments and section heads left alone.
template <class Rewrite>
std::string EachLine(const std::string& bytes, Rewrite rewrite)
{
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        out += IsCommentOrSection(line) ? line : rewrite(line);
        start = end;
    }
    return out;
}

std::string EveryNumber(const std::string& line)
{
    return std::regex_replace(line, NumberToken(), "$1nan");
}

std::string SingleNumberValue(const std::string& line)
{
    static const std::regex value(R"(^([^=]*=[ \t]*)[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?([ \t]*\r?\n?)$)");
    return std::regex_replace(line, value, "$1nan$4");
}

bool StartsWithKey(const std::string& line, const std::string& key)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line.compare(first, key.size(), key) == 0 &&
           (first + key.size() == line.size() || std::isspace(static_cast<unsigned char>(line[first + key.size()])));
}

std::string LayoutLine(const std::string& line)
{
    if (StartsWithKey(line, "AreaRect")) return line;
    std::string out = EveryNumber(line);
    const std::size_t brace = out.find_first_not_of(" \t");
    if (brace != std::string::npos && out[brace] == '{') out += out.substr(0, brace) + "  Alpha nan\n";
    return out;
}

std::string SetNumbersToNan(NanData which, const std::string& relative, const std::string& bytes)
{
    const bool ini = relative.ends_with(".ini");
    switch (which) {
    case NanData::Rooms:
        return IsPuzzleRoomFile(relative) ? EachLine(bytes, SingleNumberValue) : bytes;
    case NanData::Settings:
        return ini && !IsPuzzleRoomFile(relative) ? EachLine(bytes, EveryNumber) : bytes;
    case NanData::Layouts:
        return relative.ends_with(".agui") ? EachLine(bytes, LayoutLine) : bytes;
    case NanData::None:
        break;
    }
    return bytes;
}

NanData ParseNanData(const std::string& word, bool& known)
{
    known = true;
    if (word.empty()) return NanData::None;
    if (word == "nan-rooms") return NanData::Rooms;
    if (word == "nan-settings") return NanData::Settings;
    if (word == "nan-layouts") return NanData::Layouts;
    known = false;
    return NanData::None;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string form = argc >= 3 ? argv[2] : "";
    bool known = false;
    const NanData nan = ParseNanData(argc == 4 ? argv[3] : "", known);
    if ((form != "folder" && form != "pak") || argc > 4 || !known || (nan != NanData::None && form != "folder")) {
        std::cerr << "usage: game_play_recording <recording> folder|pak [nan-rooms|nan-settings|nan-layouts]\n";
        return 2;
    }
    QorvTest::PlayOptions options{};
    options.form = form == "pak" ? QorvTest::DataForm::Pak : QorvTest::DataForm::Folder;
    if (nan != NanData::None) {
        options.dataTransform = [nan](const std::string& relative, const std::string& bytes) {
            return SetNumbersToNan(nan, relative, bytes);
        };
        options.keepGoing = true;
        options.requiredChecks = {"room", "state"};
        options.maxSeconds = 900.0f;
    }
    const QorvTest::PlayResult result = QorvTest::Play(argv[1], std::move(options));
    if (nan != NanData::None) {
        // Failed checks are expected on such data, but for those of the screen and the room: a game that
        // stays out of a screen or room the recording walks into, or would not end when its window closed,
        // fails.
        std::cout << result.Report() << "\n---- qorv.log ----\n" << result.log << "\nexit code " << result.exitCode << ", "
                  << result.frames << " frames\n";
        std::vector<std::string> fatal = result.requiredFailures;
        for (const std::string& failure : result.failures)
            if (failure.find("did not end") != std::string::npos || failure.find("took longer") != std::string::npos)
                fatal.push_back(failure);
        for (const std::string& failure : fatal) std::cerr << "failed: " << failure << "\n";
        return result.ran && fatal.empty() ? 0 : 1;
    }
    if (result.failures.empty() && result.exitCode == 0)
        return 0;
    std::cerr << result.Report() << "\nexit code " << result.exitCode << "\n";
    return 1;
}
