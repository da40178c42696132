// Every text item of the demo (a "text" or "edit" object of a room's layout)
// draws the same pixels after a save and a restore as before: its words, font
// and colour in its room and, for an item the player carries, in the inventory
// strip. The cases are read from the demo's data; each case's start room jumps
// into the item's room on its first entry.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TextItem {
  std::string investigation;
  std::string room;
  std::string item;
  bool carried = false; // a quest item: taken into the strip
};

std::string TextFileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path DemoData() { return fs::path(QORV_DEMO_HOME) / "GameData"; }

// The item sections of an "items_ext.ini" whose "Object" is the object:
// {section, carried}.
std::vector<std::pair<std::string, bool>> ItemsOf(const std::string &ini,
                                                  const std::string &object) {
  std::vector<std::pair<std::string, bool>> items;
  static const std::regex section(R"(\[([^\]\r\n]+)\]([^\[]*))");
  for (auto it = std::sregex_iterator(ini.begin(), ini.end(), section);
       it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2];
    const std::regex named("(^|\\n)\\s*Object\\s*=\\s*" + object +
                               "\\s*(\\r?\\n|$)",
                           std::regex::icase);
    if (std::regex_search(body, named))
      items.emplace_back(
          (*it)[1],
          std::regex_search(body, std::regex(R"((^|\n)\s*IsQuestItem\s*=)")));
  }
  return items;
}

std::vector<TextItem> EveryTextItem() {
  std::vector<TextItem> found;
  static const std::regex line(
      R"((^|\n)\s*@?(\w+)\s*\{[^}\n]*\bClass\s*=\s*(text|edit)\b)",
      std::regex::icase);
  for (const auto &entry :
       fs::recursive_directory_iterator(DemoData() / "_Locations")) {
    if (entry.path().filename() != "layouts.list")
      continue;
    const std::string room = entry.path().parent_path().filename().string();
    const std::string layout = TextFileBytes(entry.path());
    for (auto it = std::sregex_iterator(layout.begin(), layout.end(), line);
         it != std::sregex_iterator(); ++it)
      for (const auto &investigation :
           fs::directory_iterator(DemoData() / "_Investigations")) {
        const fs::path items = investigation.path() / room / "items_ext.ini";
        if (!fs::exists(items))
          continue;
        for (const auto &[item, carried] :
             ItemsOf(TextFileBytes(items), (*it)[2]))
          found.push_back(
              {investigation.path().filename().string(), room, item, carried});
      }
  }
  return found;
}

// A player waits for what the room's first entry plays, clicks away a speech,
// and waits until the room is idle; the pointer then rests in a corner.
constexpr const char *kSettleInTheRoom =
    "wait 6.0\n"
    "clickalong interruption 650 600 until speech 0\n"
    "until idle within 20\n"
    "move 4 4\n"
    "frames 25\n";
// "Play" from the main menu: the saved game goes on.
constexpr const char *kPlayTheSavedGame = "until state 8\n"
                                          "move 512 314\n"
                                          "frames 2\n"
                                          "click\n";
// The strip shown under the pointer, which then stays still.
constexpr const char *kStripUnderThePointer = "move 600 764\n"
                                              "until panel strip shown\n"
                                              "frames 50\n";

std::string TextItemRecording(const TextItem &t) {
  const std::string room = "until room " + t.room + "\n";
  std::string text = std::string(QorvTest::kFreshAccountToTheMenu) + "start " +
                     t.investigation + "\n" + room + kSettleInTheRoom +
                     "expect picture keep " + t.item + ".room item " + t.item +
                     "\nrestart\n" + kPlayTheSavedGame + room +
                     kSettleInTheRoom + "expect picture same " + t.item +
                     ".room item " + t.item + "\n";
  if (t.carried)
    text += "point item " + t.item + "\nframes 2\nclick\nuntil inventory " +
            t.item + "\nwait 1.0\n" + kStripUnderThePointer +
            "expect picture keep " + t.item + ".strip inventory " + t.item +
            "\nrestart\n" + kPlayTheSavedGame + room + "wait 1.0\n" +
            kStripUnderThePointer + "expect picture same " + t.item +
            ".strip inventory " + t.item + "\n";
  return text + "expect cleanlog\nclose\nexpect exit 0\n";
}

void PrintTo(const TextItem &t, std::ostream *out) {
  *out << t.investigation << "/" << t.room << "/" << t.item;
}

class PlayRestoredText : public testing::TestWithParam<TextItem> {};

// The case's start room's events with a jump into the item's room on its first
// entry (a scripted jump, after which the game saves itself); empty when the
// item lies in the start room.
std::pair<std::string, std::string> JumpFromTheStartRoom(const TextItem &t) {
  const fs::path investigation = fs::path("_Investigations") / t.investigation;
  std::smatch start;
  const std::string ini =
      TextFileBytes(DemoData() / investigation / "_investigation.ini");
  if (!std::regex_search(ini, start, std::regex(R"(StartRoom\s*=\s*(\w+))")) ||
      start[1] == t.room)
    return {};
  const fs::path events = investigation / start[1].str() / "events.ini";
  const std::string script = TextFileBytes(DemoData() / events);
  const std::string jump = "\tJumpRoom(" + t.room + ")\n";
  std::smatch entry;
  const bool has = std::regex_search(
      script, entry, std::regex(R"(Room\s+FirstEntry\s*\{[^\n]*\n)"));
  const std::string changed =
      has ? std::string(entry.prefix()) + entry.str() + jump +
                std::string(entry.suffix())
          : script + "\nRoom FirstEntry\n{\n" + jump + "}\n";
  return {events.generic_string(), changed};
}

TEST_P(PlayRestoredText, DrawsTheSamePixelsAfterACloseAndPlay) {
  const TextItem &t = GetParam();
  QorvTest::PlayOptions options{};
  if (auto jump = JumpFromTheStartRoom(t); !jump.first.empty())
    options.dataFiles = {std::move(jump)};
  const QorvTest::PlayResult result =
      QorvTest::PlayDriver(std::move(options))
          .Run(QorvTest::PlayScript::FromText(TextItemRecording(t),
                                              t.room + "." + t.item));
  EXPECT_TRUE(result.failures.empty()) << result.Report();
  EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayRestoredTexts, TheDemoHasACarriedTextItemAndOneInARoom) {
  const std::vector<TextItem> items = EveryTextItem();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                          [](const TextItem &t) { return t.carried; }));
  EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                          [](const TextItem &t) { return !t.carried; }));
}

INSTANTIATE_TEST_SUITE_P(EveryTextItem, PlayRestoredText,
                         testing::ValuesIn(EveryTextItem()),
                         [](const testing::TestParamInfo<TextItem> &info) {
                           return info.param.room + "_" + info.param.item;
                         });

} // namespace
