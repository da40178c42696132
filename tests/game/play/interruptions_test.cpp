// Screens over the room as a designer writes them in the lamp room's porthole block (the case begins in the
// lamp room): two commands in a row that each show something over the room (a film, a comics, the key
// items, the survey, a conversation line, the screen-wide message), every pair in both orders, a film or
// comics missing from the data among them. Each screen is clicked away as a player does (its button, the
// film's or comics' skip, the conversation's next or close; the message and the survey end by themselves),
// the block runs to its end and the room comes back in state 7 and takes a click: the stairs lead down.
// Screens started one after another come in that order, each alone on screen in its turn. Also a jump
// recorded in the block before a film, the key items before both, the find-all message after the quay's
// entry film, and the found-item message started inside the skip's answer, by a flight the key items'
// return jump lands, and by one landing under the questions.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"

#include "game/SpyGame/Shell/Profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Command {
    const char* name;
    const char* line;
};

constexpr Command kFilm{"Film", "PlayVideo(01_intro.ogv, 1)"};
constexpr Command kNoFilm{"MissingFilm", "PlayVideo(no_such_film)"};
constexpr Command kComics{"Comics", "PlayComics(01_keeper)"};
constexpr Command kNoComics{"MissingComics", "PlayComics(no_such_comics)"};
constexpr Command kKeyItems{"KeyItems", "ShowKeyItems()"};
constexpr Command kSurvey{"Survey", "ShowSurveyDialog()"};
constexpr Command kLine{"Line", "lamp_speech_Detective"}; // the detective's line in the conversation window
constexpr Command kMessage{"Message", "GlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)"};

struct Block {
    std::string name;
    std::vector<std::string> lines;
};

void PrintTo(const Block& block, std::ostream* out)
{
    for (const std::string& line : block.lines) *out << line << "; ";
}

// Every ordered pair of the commands with their files, and each missing film or comics before and after
// each of the others; a film and a comics together, present or missing, are LampRoom/PlayMediaOverMedia's.
std::vector<Block> Pairs()
{
    const Command present[] = {kFilm, kComics, kKeyItems, kSurvey, kLine, kMessage};
    const Command others[] = {kKeyItems, kSurvey, kLine, kMessage};
    const auto media = [](const Command& c) {
        return std::string(c.name) == kFilm.name || std::string(c.name) == kComics.name;
    };
    std::vector<Block> blocks;
    for (const Command& first : present)
        for (const Command& second : present)
            if (!media(first) || !media(second))
                blocks.push_back({std::string(first.name) + second.name, {first.line, second.line}});
    for (const Command& missing : {kNoFilm, kNoComics})
        for (const Command& other : others) {
            blocks.push_back({std::string(missing.name) + other.name, {missing.line, other.line}});
            blocks.push_back({std::string(other.name) + missing.name, {other.line, missing.line}});
        }
    return blocks;
}

using QorvTest::StartInTheLampRoom;
using QorvTest::ToThePorthole;

// Every screen clicked away (a click on the lamp room's floor does nothing), until the room is idle.
constexpr const char* kClickThrough = "clickalong interruption 650 600 until idle\n";

constexpr const char* kNothingOverTheRoom = "expect widget ScenePlayer hidden\n"
                                            "expect widget ComicsPlayer hidden\n"
                                            "expect widget PickItems hidden\n"
                                            "expect widget PersDialogWindow hidden\n";

constexpr const char* kStairsDown = "wait 1.0\n"
                                    "move 920 530\n" // the stairs down
                                    "frames 5\n"
                                    "click\n"
                                    "until room KeepersRoom within 5\n"
                                    "until idle within 5\n"
                                    "expect investigation 7\n";

QorvTest::PlayResult PlayLampRoom(const std::vector<std::string>& lines, const std::string& recording,
                                  const std::string& name, QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    EXPECT_FALSE(StartInTheLampRoom().empty()) << "the demo's investigation file changed";
    QorvTest::PlayOptions options;
    options.form = form;
    options.dataFiles = QorvTest::LampRoomBlockFiles(lines);
    return QorvTest::PlayDriver(std::move(options))
        .Run(QorvTest::PlayScript::FromText(recording + "close\nexpect exit 0\n", name));
}

// A chunk of the lamp room's cases, each its block's lines and recording (closed at its end) in one start; the
// data container's a start each.
void PlayLampRoomCases(const std::vector<std::pair<std::vector<std::string>, std::string>>& blocks,
                       const std::vector<std::string>& names, QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    EXPECT_FALSE(StartInTheLampRoom().empty()) << "the demo's investigation file changed";
    std::vector<QorvTest::CheckedCase> cases;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        cases.push_back(QorvTest::CleanCase(names[i], blocks[i].second + "close\nexpect exit 0\n",
                                            QorvTest::LampRoomBlockFiles(blocks[i].first)));
    QorvTest::PlayOptions options;
    options.form = form;
    QorvTest::PlayAndCheck(cases, options);
}

// The log line of a screen ended because its window could not answer.
constexpr const char* kNoScreenEndedUnanswered = "expect nolog is missing, hidden or without its answer button\n";

// The porthole's block run through whatever it shows: the block ran to its end, nothing is left over the
// room, no screen was taken for one that cannot answer, and the stairs take a click.
std::string ThroughTheBlock()
{
    return ToThePorthole() + kClickThrough +
           "expect param LampRoom done 1\n"
           "expect investigation 7\n"
           "expect room LampRoom\n" +
           kNothingOverTheRoom + kNoScreenEndedUnanswered + kStairsDown;
}

class PlayInterruptions : public testing::TestWithParam<std::vector<Block>> {};

TEST_P(PlayInterruptions, EveryScreenEndsAndTheRoomTakesClicksAgain)
{
    std::vector<std::pair<std::vector<std::string>, std::string>> blocks;
    std::vector<std::string> names;
    for (const Block& block : GetParam()) {
        blocks.push_back({block.lines, ThroughTheBlock()});
        names.push_back(block.name);
    }
    PlayLampRoomCases(blocks, names);
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayInterruptions, testing::ValuesIn(QorvTest::Chunks(Pairs(), 10)),
                         [](const testing::TestParamInfo<std::vector<Block>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

// The same from the data container: a film and the key items in one block, in both orders.
TEST(PlayInterruptionsFromTheContainer, AFilmAndTheKeyItemsEndAndTheRoomTakesClicksAgain)
{
    for (const Block& block : Pairs()) {
        if (block.name != "FilmKeyItems" && block.name != "KeyItemsFilm") continue;
        const std::string recording = ThroughTheBlock();
        const QorvTest::PlayResult result = PlayLampRoom(block.lines, recording, block.name, QorvTest::DataForm::Pak);
        EXPECT_TRUE(result.failures.empty()) << block.name << "\n" << result.Report();
        EXPECT_EQ(result.exitCode, 0);
    }
}

// Screens started one after another in the block come in that order, each alone on screen in its turn (the
// film's player is drawn over everything, so a screen waiting under it must not show, nor it under one);
// a screen already waiting is not entered a second time. The key items around a film run from the data
// container too.
struct ScreenOrder {
    const char* name;
    std::vector<std::string> lines;
    std::vector<int> states; // the investigation's states in turn: 12 film, 21 key items, 23 comics
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

void PrintTo(const ScreenOrder& order, std::ostream* out)
{
    for (const std::string& line : order.lines) *out << line << "; ";
}

const ScreenOrder kScreenOrders[] = {
    {"FilmKeyItems", {kFilm.line, kKeyItems.line}, {12, 21}},
    {"KeyItemsFilm", {kKeyItems.line, kFilm.line}, {21, 12}},
    {"KeyItemsFilmKeyItems", {kKeyItems.line, kFilm.line, kKeyItems.line}, {21, 12}},
    {"ComicsKeyItems", {kComics.line, kKeyItems.line}, {23, 21}},
    {"KeyItemsComics", {kKeyItems.line, kComics.line}, {21, 23}},
    {"FilmSurveyKeyItems", {kFilm.line, kSurvey.line, kKeyItems.line}, {12, 21}},
    {"KeyItemsFilmKeyItemsFromTheContainer", {kKeyItems.line, kFilm.line, kKeyItems.line}, {21, 12},
     QorvTest::DataForm::Pak},
};

std::string ScreensInTurn(const std::vector<int>& states)
{
    const std::pair<int, const char*> windows[] = {{12, "ScenePlayer"}, {21, "PickItems"}, {23, "ComicsPlayer"}};
    std::string text;
    for (std::size_t i = 0; i < states.size(); ++i) {
        text += "until investigation " + std::to_string(states[i]) + " within 3\n";
        for (const auto& [state, window] : windows)
            text += std::string("expect widget ") + window + (state == states[i] ? " visible\n" : " hidden\n");
        text += i + 1 < states.size()
                    ? "clickalong interruption 650 600 until investigation " + std::to_string(states[i + 1]) + "\n"
                    : std::string(kClickThrough);
    }
    return text;
}

class PlayScreensInOrder : public testing::TestWithParam<std::vector<ScreenOrder>> {};

TEST_P(PlayScreensInOrder, EachScreenComesInTurnAloneAndTheRoomTakesClicksAgain)
{
    std::vector<std::pair<std::vector<std::string>, std::string>> blocks;
    std::vector<std::string> names;
    for (const ScreenOrder& order : GetParam()) {
        blocks.push_back({order.lines, ToThePorthole() + ScreensInTurn(order.states) +
                                           "expect param LampRoom done 1\n"
                                           "expect investigation 7\n"
                                           "expect room LampRoom\n" +
                                           kNothingOverTheRoom + kNoScreenEndedUnanswered + kStairsDown});
        names.push_back(order.name);
    }
    PlayLampRoomCases(blocks, names, GetParam().front().form);
}

// The folder form's orders in one chunk, the container's alone.
std::vector<std::vector<ScreenOrder>> OrderChunks()
{
    std::vector<std::vector<ScreenOrder>> chunks(1);
    for (const ScreenOrder& order : kScreenOrders) {
        if (order.form == QorvTest::DataForm::Folder)
            chunks.front().push_back(order);
        else
            chunks.push_back({order});
    }
    return chunks;
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayScreensInOrder, testing::ValuesIn(OrderChunks()),
                         [](const testing::TestParamInfo<std::vector<ScreenOrder>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

// The find-all notices show once for a player, and the first player copies the process's player options: a
// new process's options, as an earlier test in this process may have shown the notices.
void PlayerOptionsOfANewProcess() { Profile::GetCurrent() = Profile(); }

// Find-all mode on a fresh account with one events file of case 01 changed (empty options when the demo's
// text is not there): the opening plays "Play" and clicks the first find-all message away on the quay.
QorvTest::PlayOptions FindAllOptions(const std::string& events, const std::string& from, const std::string& to)
{
    PlayerOptionsOfANewProcess();
    const std::string file =
        QorvTest::DemoFileWith("_Investigations/01/_investigation.ini", "StartRoom=Quay\n", "StartRoom=Quay\nFindAllMode=1\n");
    const std::string changed = QorvTest::DemoFileWith(events, from, to);
    QorvTest::PlayOptions options;
    if (!file.empty() && !changed.empty())
        options.dataFiles = {{"_Investigations/01/_investigation.ini", file}, {events, changed}};
    return options;
}
constexpr const char* kFindAllOpening = "until state 9\n"
                                        "key Escape\n"
                                        "until state 8\n"
                                        "move 512 314\n" // "Play"
                                        "frames 2\n"
                                        "click\n"
                                        "until widget FindAllIntro visible within 6\n"
                                        "clickalong interruption 100 300 until idle\n"; // the sky

// Find-all mode, the quay offering its skip from its first entry: the skip answered "Yes" before any pick
// collects the quay's items, and the found-item message this starts comes after the question, takes its
// OK, and leaves the room taking input: the panel's menu opens. From the folder and from the data container.
TEST(PlayScreensStartedAsOneEnds, TheSkipsYesInFindAllModeIsFollowedByTheFoundItemMessage)
{
    const std::string recording = std::string(kFindAllOpening) +
                                  "until skip ready within 60\n"
                                  "move 864 618\n" // the skip
                                  "frames 2\n"
                                  "click\n"
                                  "until widget DialogYesNo visible\n"
                                  "move 412 424\n" // "Yes"
                                  "frames 2\n"
                                  "click\n"
                                  "until widget FindAllFoundItem visible within 3\n"
                                  "expect widget DialogYesNo hidden\n"
                                  "clickalong interruption 100 300 until idle\n"
                                  "expect widget FindAllFoundItem hidden\n"
                                  "expect room Quay\n" +
                                  std::string(kNoScreenEndedUnanswered) +
                                  "move 110 728\n" // the panel's menu button
                                  "frames 2\n"
                                  "click\n"
                                  "until investigation 20 within 5\n"
                                  "close\n"
                                  "expect exit 0\n";
    for (const QorvTest::DataForm form : {QorvTest::DataForm::Folder, QorvTest::DataForm::Pak}) {
        SCOPED_TRACE(form == QorvTest::DataForm::Pak ? "GameData.pak" : "GameData/");
        QorvTest::PlayOptions options = FindAllOptions("_Investigations/01/Quay/events.ini", "\tEnableRoomOnMap(COVE)",
                                                        "\tEnableRoomOnMap(COVE)\r\n\tEnableSolveButton()");
        ASSERT_FALSE(options.dataFiles.empty()) << "the demo's files changed";
        options.form = form;
        const QorvTest::PlayResult result =
            QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, "findall_skip_yes"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
    }
}

// Find-all mode, the quay's shed sending the hook off and showing the key items with a return jump into the
// keeper's room: "Continue" pressed while the hook flies, the return jump lands it, and the found-item message
// this starts comes after the key items, alone; clicked away, the keeper's room takes clicks.
TEST(PlayScreensStartedAsOneEnds, TheKeyItemsReturnJumpLandsAFlightAndTheFoundItemMessageFollows)
{
    QorvTest::PlayOptions options = FindAllOptions("_Investigations/01/Quay/events.ini", "\tJumpRoom(Boathouse)",
                                                    "\tStartPickAnim(HOOK)\n\tShowKeyItems(KeepersRoom)");
    ASSERT_FALSE(options.dataFiles.empty()) << "the demo's files changed";
    const std::string recording = std::string(kFindAllOpening) +
                                  "wait 0.5\n"
                                  "move 200 410\n" // the shed
                                  "frames 2\n"
                                  "click\n"
                                  "until investigation 21 within 2\n"
                                  "expect item HOOK flying\n"
                                  "expect widget FindAllFoundItem hidden\n"
                                  "clickalong interruption 100 300 until investigation 19\n"
                                  "expect item HOOK done\n"
                                  "expect widget PickItems hidden\n"
                                  "expect widget FindAllFoundItem visible\n"
                                  "clickalong interruption 100 300 until idle\n"
                                  "expect widget FindAllFoundItem hidden\n"
                                  "expect room KeepersRoom\n"
                                  "expect investigation 7\n" +
                                  std::string(kNothingOverTheRoom) + kNoScreenEndedUnanswered +
                                  "wait 1.0\n"
                                  "move 960 340\n" // the keeper's stairs up
                                  "frames 5\n"
                                  "click\n"
                                  "until room LampRoom within 5\n"
                                  "close\n"
                                  "expect exit 0\n";
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, "findall_key_items_return"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// Find-all mode, the fisherman in the cove sending his note off as his questions open: the note lands while
// the questions are up, and the found-item message this starts comes once they are closed, alone; clicked
// away, the cove takes clicks: the fisherman greets again.
TEST(PlayScreensStartedAsOneEnds, AFlightLandingUnderTheQuestionsIsFollowedByTheFoundItemMessage)
{
    QorvTest::PlayOptions options = FindAllOptions("_Investigations/01/Cove/events.ini", "\tEnableSubject(AskWeather, FISHERMAN)",
                                                    "\tEnableSubject(AskWeather, FISHERMAN)\n\tStartPickAnim(NOTE)");
    ASSERT_FALSE(options.dataFiles.empty()) << "the demo's files changed";
    const std::string recording = std::string(kFindAllOpening) +
                                  "move 180 728\n" // the map button
                                  "frames 2\n"
                                  "click\n"
                                  "until room GlobalMap\n"
                                  "until transition none\n"
                                  "move 688 428\n" // the cove
                                  "frames 2\n"
                                  "click\n"
                                  "until room Cove\n"
                                  "until idle within 5\n" +
                                  QorvTest::kTheFishermansQuestions +
                                  "expect item NOTE flying\n"
                                  "until item NOTE done within 3\n"
                                  "frames 5\n"
                                  "expect investigation 11\n"
                                  "expect widget PersDialogWindow visible\n"
                                  "expect widget FindAllFoundItem hidden\n"
                                  "move 843 725\n" // "Close"
                                  "frames 2\n"
                                  "click\n"
                                  "until investigation 19 within 2\n"
                                  "expect widget PersDialogWindow hidden\n"
                                  "expect widget FindAllFoundItem visible\n"
                                  "clickalong interruption 100 300 until idle\n"
                                  "expect widget FindAllFoundItem hidden\n"
                                  "expect room Cove\n"
                                  "expect investigation 7\n" +
                                  std::string(kNothingOverTheRoom) + kNoScreenEndedUnanswered +
                                  "wait 0.5\n"
                                  "move 830 450\n" // the fisherman again
                                  "frames 2\n"
                                  "click\n"
                                  "until investigation 10 within 3\n"
                                  "close\n"
                                  "expect exit 0\n";
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, "findall_questions_landing"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The key items shown, then a jump recorded and a film played in the same block: the key items and the
// film clicked away, the jump is carried out and the keeper's room takes clicks.
TEST(PlayInterruptionsAndJumps, KeyItemsThenAJumpThenAFilmOpenTheRoomJumpedTo)
{
    const std::string recording = ToThePorthole() +
                                  "clickalong interruption 650 600 until room KeepersRoom\n"
                                  "until idle within 5\n"
                                  "expect investigation 7\n"
                                  "expect param LampRoom done 1\n" +
                                  kNothingOverTheRoom +
                                  "wait 1.0\n"
                                  "move 960 340\n" // the keeper's stairs up
                                  "frames 5\n"
                                  "click\n"
                                  "until room LampRoom within 5\n"
                                  "until idle within 5\n"
                                  "expect investigation 7\n";
    const QorvTest::PlayResult result =
        PlayLampRoom({kKeyItems.line, "JumpRoom(KeepersRoom)", kFilm.line}, recording, "key_items_jump_film");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// A jump recorded before a film, a wait and the end of the case: the rest of the block runs in the lamp
// room after the film (the jump waits for it), then the case ends and the next one begins.
TEST(PlayInterruptionsAndJumps, AJumpWaitsForTheScriptThatRecordedIt)
{
    const std::string recording = ToThePorthole() +
                                  "until investigation 12 within 2\n"
                                  "expect room LampRoom\n"
                                  "clickalong interruption 650 600 until widget ScenePlayer hidden\n"
                                  "frames 10\n" // within the wait: no jump started yet
                                  "expect room LampRoom\n"
                                  "expect transition none\n"
                                  "frames 30\n"
                                  "expect room LampRoom\n"
                                  "expect transition none\n"
                                  "expect param LampRoom done 0\n"
                                  "until investigation 14 within 5\n"
                                  "expect param LampRoom done 1\n"
                                  "until room PuzzleHub\n" // the next case follows
                                  "until investigation 7\n";
    const QorvTest::PlayResult result =
        PlayLampRoom({"JumpRoom(KeepersRoom)", kFilm.line, "WaitTime(1)", "InvEnd()"}, recording, "jump_film_wait_end");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// Find-all mode: the first message of the mode comes with the quay's first entry, whose script plays a film:
// the film first, the message after it. Both clicked away, the quay takes clicks: its door leads into the
// keeper's room.
TEST(PlayInterruptionsAndJumps, TheFindAllMessageOverAnEntryFilm)
{
    PlayerOptionsOfANewProcess();
    QorvTest::PlayOptions options;
    options.dataFiles = {
        {"_Investigations/01/_investigation.ini",
         "[Main]\nStartRoom=Quay\nFindAllMode=1\n[Personages]\nPersonagesList=Detective\nStartPersonages=Detective\n"},
        {"_Investigations/01/Quay/events.ini",
         "\xEF\xBB\xBFRoom Reset\n{\n\tint arrivals = 0\n}\nRoom FirstEntry\n{\n\t++arrivals\n\t" +
             std::string(kFilm.line) + "\n}\nItem DOOR\n{\n\tJumpRoom(KeepersRoom)\n}\n"},
    };
    const std::string recording = "until state 9\n"
                                  "key Escape\n"
                                  "until state 8\n"
                                  "move 512 314\n" // "Play"
                                  "frames 2\n"
                                  "click\n"
                                  "until param Quay arrivals 1\n"
                                  "until investigation 12 within 6\n"
                                  "expect widget FindAllIntro hidden\n"
                                  "clickalong interruption 100 300 until widget FindAllIntro visible\n" // the sky
                                  "expect widget ScenePlayer hidden\n"
                                  "clickalong interruption 100 300 until idle\n"
                                  "expect room Quay\n"
                                  "expect investigation 7\n"
                                  "expect widget FindAllIntro hidden\n" +
                                  std::string(kNothingOverTheRoom) +
                                  "wait 1.0\n"
                                  "move 768 380\n" // the quay's door
                                  "frames 5\n"
                                  "click\n"
                                  "until room KeepersRoom within 5\n"
                                  "until idle within 5\n"
                                  "expect investigation 7\n"
                                  "close\n"
                                  "expect exit 0\n";
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, "findall_entry_film"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
