// The screens that wait for the player's answer, each played on the demo with its window, or its answer
// button, taken out of the layouts (renamed, so the game cannot find it): the solve question, the two
// find-all messages, the key items, a comics and the pause. Each ends at once as its default answer would
// end it (the question as "no", the key items without their return jump, the pause lifted with all sound
// going again), with one log line naming the window, and the room then takes the player's clicks.
#include "game/SpyGame/Shell/Profile.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The stairs down out of the lamp room, and the end of the run.
const std::string kDownTheStairs = std::string(QorvTest::kLampRoomToTheKeepersRoom) + "close\nexpect exit 0\n";
// The quay's door into the keeper's room, and the end of the run.
constexpr const char* kUnansweredIntoTheKeepersRoom = "move 768 380\n"
                                            "frames 5\n"
                                            "click\n"
                                            "until room KeepersRoom within 5\n"
                                            "until investigation 7\n"
                                            "close\n"
                                            "expect exit 0\n";

// The lamp room's porthole runs the line given; its stairs lead down; the solve button is on offer and its
// use is logged.
std::string LampRoomEvents(const std::string& porthole)
{
    return std::string("\xEF\xBB\xBF") + "Room Entry\r\n{\r\n\tEnableSolveButton()\r\n}\r\n" +
           "Room ExecAllAA\r\n{\r\n\tLog(puzzle_skipped)\r\n}\r\n" + "Item PORTHOLE\r\n{\r\n\t" + porthole +
           "\r\n}\r\nItem STAIRS\r\n{\r\n\tJumpRoom(KeepersRoom)\r\n}\r\n";
}

std::string IntoTheLampRoom()
{
    return std::string(QorvTest::kPlayFromAFreshAccount) + QorvTest::kQuayToTheKeepersRoom +
           QorvTest::kKeepersRoomToTheLampRoom;
}

// The line every case logs once, for that window.
std::string WindowLine(const std::string& window)
{
    return "Window \"" + window + "\" is missing, hidden or without its answer button";
}

std::string SolveQuestion(const std::string& window)
{
    return IntoTheLampRoom() + "until skip ready within 10\n"
                               "move 864 618\n" // the skip button
                               "frames 2\n"
                               "click\n"
                               "until investigation 13 within 1\n"
                               "until investigation 7 within 1\n"
                               "frames 10\n"
                               "expect investigation 7\n"
                               "expect panel mode 0\n"
                               "expect nolog puzzle_skipped\n" // answered "no"
                               "expect skip ready\n"
                               "expect log " +
           WindowLine(window) + "\n" + kDownTheStairs;
}

std::string KeyItems(const std::string& window)
{
    return IntoTheLampRoom() + "move 780 260\n" // the porthole's glass
                               "frames 5\n"
                               "click\n"
                               "until investigation 21 within 1\n"
                               "until investigation 7 within 1\n"
                               "frames 10\n"
                               "expect investigation 7\n"
                               "expect room LampRoom\n" // no return jump to the keeper's room
                               "expect panel mode 0\n"
                               "expect log " +
           WindowLine(window) + "\n" + kDownTheStairs;
}

std::string Comics(const std::string& window)
{
    return IntoTheLampRoom() + "move 780 260\n" // the porthole's glass
                               "frames 5\n"
                               "click\n"
                               "until investigation 23 within 2\n"
                               "until investigation 7 within 1\n"
                               "expect widget ComicsPlayer hidden\n"
                               "expect log " +
           WindowLine(window) + "\n" + kDownTheStairs;
}

// "Play" from the main menu until the first room's find-all message shows.
constexpr const char* kPlayIntoTheFirstMessage = "until state 9\n"
                                                 "key Escape\n"
                                                 "until state 8\n"
                                                 "move 512 314\n" // "Play"
                                                 "frames 2\n"
                                                 "click\n"
                                                 "until investigation 18\n";

// The first room's message: the quay takes input with the message gone.
std::string FindAllIntro(const std::string& window)
{
    return std::string(kPlayIntoTheFirstMessage) +
                       "until investigation 7 within 1\n"
                       "wait 1.0\n"
                       "expect log " +
           WindowLine(window) + "\n" + kUnansweredIntoTheKeepersRoom;
}

// The first room's message answered, then the message of the first find: the rope picked on the quay.
std::string FindAllFoundItem(const std::string& window)
{
    return std::string(kPlayIntoTheFirstMessage) +
                       "until widget FindAllIntro visible\n"
                       "move 512 424\n" // its "OK"
                       "clickuntil investigation 7\n"
                       "wait 1.0\n"
                       "move 320 626\n" // the rope
                       "frames 2\n"
                       "click\n"
                       "until investigation 19 within 2\n"
                       "until investigation 7 within 1\n"
                       "expect log " +
           WindowLine(window) + "\n" + kUnansweredIntoTheKeepersRoom;
}

// Focus lost in the quay and regained: the pause is lifted and all sound goes on.
std::string Pause(const std::string& window)
{
    return std::string(QorvTest::kPlayFromAFreshAccount) + "wait 1.0\n"
                                                           "switchaway\n"
                                                           "frames 2\n"
                                                           "expect investigation 7\n"
                                                           "expect soundpause off\n"
                                                           "expect log " +
           WindowLine(window) + "\n" + kUnansweredIntoTheKeepersRoom;
}

enum class Screen { Solve, FindAllIntro, FindAllFoundItem, KeyItems, Comics, Pause };

struct WindowCase {
    const char* name;
    Screen screen;
    const char* layout; // below GameData
    const char* window; // the window the screen waits on
    // Its answer buttons taken out; none: the window itself.
    std::vector<const char*> buttons;
};

const WindowCase kCases[] = {
    {"NoQuestion", Screen::Solve, "GUI/InGameDialogs.agui", "DialogYesNo", {}},
    {"QuestionWithoutButtons", Screen::Solve, "GUI/InGameDialogs.agui", "DialogYesNo", {"Yes", "No"}},
    {"NoFirstFindAllMessage", Screen::FindAllIntro, "GUI/InGameDialogs.agui", "FindAllIntro", {}},
    {"FirstFindAllMessageWithoutOk", Screen::FindAllIntro, "GUI/InGameDialogs.agui", "FindAllIntro", {"btn_Ok"}},
    {"NoSecondFindAllMessage", Screen::FindAllFoundItem, "GUI/InGameDialogs.agui", "FindAllFoundItem", {}},
    {"SecondFindAllMessageWithoutOk", Screen::FindAllFoundItem, "GUI/InGameDialogs.agui", "FindAllFoundItem",
     {"btn_Ok"}},
    {"NoKeyItems", Screen::KeyItems, "GUI/InGameDialogs.agui", "PickItems", {}},
    {"KeyItemsWithoutContinue", Screen::KeyItems, "GUI/InGameDialogs.agui", "PickItems", {"Continue"}},
    {"ComicsWithoutButtons", Screen::Comics, "GUI/Players.agui", "ComicsPlayer", {"CmxSkip", "CmxContinue"}},
    {"NoPauseWindow", Screen::Pause, "GUI/InGameDialogs.agui", "InGamePause", {}},
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// The layout with the window, or its buttons inside it, renamed out of the game's sight; empty when the
// layout does not have them.
std::string WithoutWindow(const std::string& layout, const WindowCase& c)
{
    const std::string header = std::string(" ") + c.window + "\n";
    std::string text = layout;
    const std::size_t at = text.find(header);
    if (at == std::string::npos) return {};
    if (c.buttons.empty()) return text.insert(at + header.size() - 1, "Gone");
    for (const char* button : c.buttons) {
        const std::size_t found = text.find(std::string(" ") + button + " ", at);
        if (found == std::string::npos) return {};
        text.insert(found + 1 + std::string(button).size(), "Gone");
    }
    return text;
}

std::string Recording(const WindowCase& c)
{
    switch (c.screen) {
    case Screen::Solve:
        return SolveQuestion(c.window);
    case Screen::FindAllIntro:
        return FindAllIntro(c.window);
    case Screen::FindAllFoundItem:
        return FindAllFoundItem(c.window);
    case Screen::KeyItems:
        return KeyItems(c.window);
    case Screen::Comics:
        return Comics(c.window);
    case Screen::Pause:
        return Pause(c.window);
    }
    return {};
}

class PlayUnanswerableWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(PlayUnanswerableWindow, TheScreenEndsAtOnceAndTheRoomTakesInput)
{
    const WindowCase& c = GetParam();
    QorvTest::PlayOptions options{};
    auto changed = std::make_shared<bool>(false);
    options.dataTransform = [&c, changed](const std::string& relative, const std::string& bytes) {
        if (relative == c.layout) {
            std::string text = WithoutWindow(bytes, c);
            *changed = !text.empty();
            return text.empty() ? bytes : text;
        }
        // The skip charges in a second.
        if (relative == "quest_engine.ini" && c.screen == Screen::Solve) {
            std::string text = bytes;
            const std::size_t at = text.find("solveLockTime=30");
            return at == std::string::npos ? text : text.replace(at, 16, "solveLockTime=1");
        }
        return bytes;
    };
    if (c.screen == Screen::KeyItems)
        options.dataFiles = {{"_Investigations/01/LampRoom/events.ini", LampRoomEvents("ShowKeyItems(KeepersRoom)")}};
    else if (c.screen == Screen::Comics)
        options.dataFiles = {{"_Investigations/01/LampRoom/events.ini", LampRoomEvents("PlayComics(01_keeper)")}};
    else if (c.screen == Screen::Solve)
        options.dataFiles = {{"_Investigations/01/LampRoom/events.ini", LampRoomEvents("WaitTime(1)")}};
    else if (c.screen == Screen::FindAllIntro || c.screen == Screen::FindAllFoundItem) {
        // The player options are process-wide: an earlier play in this program may have shown the notices.
        Profile& player = Profile::GetCurrent();
        player.SetFindAllChosen(true);
        player.SetFindAllRoomNoticeShown(false);
        player.SetFindAllSecondNoticeShown(false);
        options.dataFiles = {{"_Investigations/01/_investigation.ini",
                              "[Main]\nStartRoom=Quay\nFindAllMode=1\n\n[Personages]\nPersonagesList=Detective\n"
                              "StartPersonages=Detective\n"}};
    }
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(Recording(c), c.name));
    ASSERT_TRUE(*changed) << c.layout << " has no " << c.window << " with those buttons";
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    std::size_t lines = 0;
    const std::string line = WindowLine(c.window);
    for (std::size_t at = result.log.find(line); at != std::string::npos; at = result.log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << result.log;
}

INSTANTIATE_TEST_SUITE_P(DemoLayouts, PlayUnanswerableWindow, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
