// The puzzle help opened in one puzzle room after another of the first hall
// (the rooms with a "puzzle_help" text, read from the demo's data): each time
// it shows the text of the room it is opened in, drawn.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct HelpRoom {
  std::string door;
  std::string room;
  std::string help;
};

std::string HelpFileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The room's "puzzle_help" text from its "Locale/" strings; empty when it has
// none.
std::string HelpOf(const fs::path &room) {
  static const std::regex help(
      R"re((^|\n)\s*puzzle_help\s*=\s*"([^"\r\n]*)")re");
  if (!fs::is_directory(room / "Locale"))
    return {};
  for (const auto &file : fs::directory_iterator(room / "Locale")) {
    const std::string text = HelpFileBytes(file.path());
    if (std::smatch found; std::regex_search(text, found, help))
      return found[2];
  }
  return {};
}

// The doors of the first hall that open a room with a help text, in the order
// of the hall's script.
std::vector<HelpRoom> HallRoomsWithHelp() {
  const fs::path data = fs::path(QORV_DEMO_HOME) / "GameData";
  const std::string script =
      HelpFileBytes(data / "_Investigations/02/PuzzleHub/events.ini");
  static const std::regex door(R"(Item\s+(DOOR_\w+)\s*\{\s*ZoomRoom\((\w+)\))");
  std::vector<HelpRoom> rooms;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), door);
       it != std::sregex_iterator(); ++it)
    if (const std::string help =
            HelpOf(data / "_Locations/Puzzles" / (*it)[2].str());
        !help.empty())
      rooms.push_back({(*it)[1], (*it)[2], help});
  return rooms;
}

// The help button beside the skip: opens the task window in help mode, or
// closes it.
constexpr const char *kHelpButton = "move 964 618\nframes 2\nclick\n";
// The task window's text region, open, and its words' colour.
constexpr const char *kHelpWords = "expect ink 20 124 320 240 ffe8e0c8\n";

TEST(PlayPuzzleHelp, ShowsTheTextOfTheRoomItIsOpenedInEveryTime) {
  const std::vector<HelpRoom> rooms = HallRoomsWithHelp();
  ASSERT_GE(rooms.size(), 2u);
  std::string text = std::string(QorvTest::kFreshAccountToTheMenu) +
                     "start 02\nuntil investigation 7\nexpect room "
                     "PuzzleHub\nuntil inventory NIPPERS\n";
  for (const HelpRoom &r : rooms) {
    text +=
        "point item " + r.door + "\nframes 2\nclick\nuntil room " + r.room +
        "\nuntil investigation 7\nwait 1.0\nexpect widget HelpPuzzle visible\n";
    text +=
        std::string(kHelpButton) +
        "until widget TextRegion visible\nwait 1.0\nexpect text TextRegion " +
        r.help + "\n" + kHelpWords;
    text += std::string(kHelpButton) + "until widget TextRegion hidden\n";
    text += "point item BACK\nframes 2\nclick\nuntil room PuzzleHub\nuntil "
            "investigation 7\nwait 1.0\n";
  }
  text += "expect cleanlog\nclose\nexpect exit 0\n";
  const QorvTest::PlayResult result = QorvTest::PlayDriver().Run(
      QorvTest::PlayScript::FromText(text, "puzzle help"));
  EXPECT_TRUE(result.failures.empty()) << result.Report();
  EXPECT_EQ(result.exitCode, 0);
}

} // namespace
