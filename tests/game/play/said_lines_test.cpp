// What a block says and what follows it, generated: where the block runs (the keeper's room's "Entry" on entry
// by the quay's door, the chest close-up's "Entry", the letter's click, a block the letter's click runs through
// ExecItemClick, a question asked about the letter, the questions closed, the investigation's "End", a puzzle's
// win) x what follows (GoBack, a jump, a zoom, GoMap, the case's end, the game's end, a film, a comics, the key
// items; each before and after the lines) x what is said (one line, two lines, a line and the message, a line of
// one conversation then one of another; turning).
// Each line is dismissed by a click aimed at an item or a door of the room where it shows. Every line shows in
// turn, drawn over the room; a move or an end comes after the last line, a screen before the lines (they wait
// under it); the dismissing clicks start nothing else; at every frame at most the running screen shows.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"
#include "game/play/said_block_files.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace said_lines {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";
const std::string kPuzzleCase = "_Investigations/02/";

enum class Place { RoomEntry, CloseUpEntry, ItemClick, ExecBlock, Question, QuestionsClosed, End, PuzzleWin };
enum class Follow { GoBack, Jump, Zoom, Map, CaseEnd, GameEnd, Film, Comics, KeyItems };
enum class Said { OneLine, TwoLines, LineAndMessage, TwoConversations };

constexpr Place kPlaces[] = {Place::RoomEntry, Place::CloseUpEntry,    Place::ItemClick, Place::ExecBlock,
                             Place::Question,  Place::QuestionsClosed, Place::End,       Place::PuzzleWin};
constexpr Follow kFollows[] = {Follow::GoBack,  Follow::Jump,    Follow::Zoom, Follow::Map,     Follow::CaseEnd,
                               Follow::GameEnd, Follow::Film,    Follow::Comics, Follow::KeyItems};
constexpr Said kSaid[] = {Said::OneLine, Said::TwoLines, Said::LineAndMessage, Said::TwoConversations};

const char* Name(Place place)
{
    static const char* const names[] = {"RoomEntry", "CloseUpEntry", "ItemClick", "ExecBlock",
                                        "Question",  "QuestionsClosed", "End",   "PuzzleWin"};
    return names[static_cast<int>(place)];
}

const char* Name(Follow follow)
{
    static const char* const names[] = {"GoBack", "Jump", "Zoom", "Map", "CaseEnd", "GameEnd", "Film", "Comics", "KeyItems"};
    return names[static_cast<int>(follow)];
}

const char* Name(Said said)
{
    static const char* const names[] = {"OneLine", "TwoLines", "LineAndMessage", "TwoConversations"};
    return names[static_cast<int>(said)];
}

bool IsMove(Follow f) { return f == Follow::GoBack || f == Follow::Jump || f == Follow::Zoom || f == Follow::Map; }
bool IsEnd(Follow f) { return f == Follow::CaseEnd || f == Follow::GameEnd; }

int ScreenState(Follow f)
{
    switch (f) {
    case Follow::Film: return CInvestigation::STATE_VIDEO;
    case Follow::Comics: return CInvestigation::STATE_COMICS;
    case Follow::KeyItems: return CInvestigation::STATE_KEY_ITEMS;
    default: return -1;
    }
}

bool InTheChest(Place p)
{
    return p == Place::CloseUpEntry || p == Place::ItemClick || p == Place::ExecBlock || p == Place::Question ||
           p == Place::QuestionsClosed;
}

// The room the block runs in, where its lines show.
std::string BlockRoom(Place p)
{
    if (p == Place::RoomEntry) return "KeepersRoom";
    if (p == Place::End) return "Quay";
    if (p == Place::PuzzleWin) return "Chest";
    return "KeepersChest";
}

// Where a move leads: GoBack and GoMap one level back out of a close-up, onto the map from a room.
std::string Destination(Place p, Follow f)
{
    const bool closeUp = InTheChest(p) || p == Place::PuzzleWin;
    switch (f) {
    case Follow::GoBack:
    case Follow::Map:
        return closeUp ? (p == Place::PuzzleWin ? "PuzzleHub" : "KeepersRoom") : "GlobalMap";
    case Follow::Jump:
        return p == Place::End ? "KeepersRoom" : "LampRoom";
    case Follow::Zoom:
        return closeUp ? "LampRoom" : "KeepersChest";
    default:
        return BlockRoom(p);
    }
}

std::string FollowLine(Place p, Follow f)
{
    switch (f) {
    case Follow::GoBack: return "GoBack()";
    case Follow::Jump: return "JumpRoom(" + Destination(p, f) + ")";
    case Follow::Zoom: return "ZoomRoom(" + Destination(p, f) + ")";
    case Follow::Map: return "GoMap()";
    case Follow::CaseEnd: return "InvEnd()";
    case Follow::GameEnd: return "GameEnd()";
    case Follow::Film: return "PlayVideo(01_intro.ogv, 1)";
    case Follow::Comics: return "PlayComics(01_keeper)";
    case Follow::KeyItems: return "ShowKeyItems()";
    }
    return "";
}

struct Case {
    std::string name;
    Place place;
    Follow follow;
    bool followFirst; // what follows is asked for before the lines
    Said said;
    bool clickDoor;   // the dismissing clicks aim at a door, else at an item
    std::vector<std::string> lines;
    int speeches = 0;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << "in " << Name(c.place) << ":";
    for (const std::string& line : c.lines) *out << " " << line << ";";
}

constexpr const char* kLine = "Speech(said_Detective)";
constexpr const char* kSecondLine = "Speech(again_Detective)";
// A key with another prefix: a line of another conversation than kLine's.
constexpr const char* kOtherConversation = "Speech(other1_Detective)";
constexpr const char* kMessage = "GlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)";

bool Allowed(Place p, Follow f)
{
    // The key items gather a room's items: not a command of the investigation's own script. The puzzle case
    // has no keeper's rooms to jump or zoom to.
    if (p == Place::End && f == Follow::KeyItems) return false;
    if (p == Place::PuzzleWin && (f == Follow::Jump || f == Follow::Zoom || f == Follow::Comics)) return false;
    // A zoom names the item of the block it is in as the one it starts from: the block ExecItemClick runs
    // here is no item of the room (its zoom is logged).
    if (p == Place::ExecBlock && f == Follow::Zoom) return false;
    return true;
}

std::vector<Case> EveryPlaceFollowAndSaying()
{
    std::vector<Case> cases;
    std::size_t turn = 0;
    for (const Place place : kPlaces)
        for (const Follow follow : kFollows)
            for (const bool first : {false, true}) {
                if (!Allowed(place, follow)) continue;
                // What is said turns with every case and shifts by one every round of the sayings, so that each
                // saying meets both orders (an even count of sayings would keep each to one); the clicks' target
                // turns every two rounds.
                const std::size_t round = turn / std::size(kSaid);
                const Said said = kSaid[(turn + round) % std::size(kSaid)];
                const bool door = (round / 2) % 2 == 1;
                ++turn;
                Case c{std::string(Name(place)) + (first ? "" : "Said") + Name(follow) + (first ? "Said" : "") + Name(said) +
                           (door ? "DoorClicked" : "ItemClicked"),
                       place, follow, first, said, door, {}, 0};
                std::vector<std::string> saying = {kLine};
                if (said == Said::TwoLines) saying.push_back(kSecondLine);
                if (said == Said::LineAndMessage) saying.push_back(kMessage);
                if (said == Said::TwoConversations) saying.push_back(kOtherConversation);
                c.speeches = said == Said::TwoLines || said == Said::TwoConversations ? 2 : 1;
                if (first) c.lines.push_back(FollowLine(place, follow));
                c.lines.insert(c.lines.end(), saying.begin(), saying.end());
                if (!first) c.lines.push_back(FollowLine(place, follow));
                cases.push_back(std::move(c));
            }
    return cases;
}

// The lines under a guard, so a block that runs again (an entry after the way back, "End" after a change) runs
// them once.
std::string Guarded(const std::vector<std::string>& lines, const std::string& guard = "runs")
{
    std::string text = "\tif " + guard + " == 0\n\t{\n\t\t" + guard + " = 1\n";
    for (const std::string& line : lines) text += "\t\t" + line + "\n";
    return text + "\t}\n";
}

// The chest close-up: every click on the letter or the arrow is counted; the block in its place.
std::string ChestEvents(const Case& c)
{
    const Place p = c.place;
    std::string text = "Room Reset\n{\n\tint runs = 0\n\tint clicked = 0\n}\n";
    if (p == Place::CloseUpEntry) text += "Room Entry\n{\n" + Guarded(c.lines) + "}\n";
    text += "Item LETTER\n{\n\t++clicked\n";
    if (p == Place::ItemClick) text += Guarded(c.lines);
    if (p == Place::ExecBlock) text += "\tExecItemClick(NOTE, KeepersChest)\n";
    if (p == Place::Question || p == Place::QuestionsClosed)
        text += "\tletter_read_Fisherman\n\tEnableSubject(AskLetter, LETTER)\n";
    text += "}\n";
    if (p == Place::Question) text += "Subj AskLetter\n{\n" + Guarded(c.lines) + "}\n";
    if (p == Place::ExecBlock) text += "Item NOTE\n{\n" + Guarded(c.lines) + "}\n";
    text += "Item BACK\n{\n\t++clicked\n\tGoBack()\n}\n";
    if (p == Place::QuestionsClosed) text += "Room CloseSubjects\n{\n" + Guarded(c.lines) + "}\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> DataFiles(const Case& c)
{
    const std::string said = "\xEF\xBB\xBF" "said_Detective = \"I read it twice.\"\nagain_Detective = \"And once more.\"\n"
                             "other1_Detective = \"Another matter.\"\n";
    // The lamp room without its first visit's show.
    std::vector<std::pair<std::string, std::string>> files = QorvTest::SaidLinesFiles(said, QorvTest::LampRoomEvents({}));

    // The keeper's room counts the clicks on its bottle and its stairs.
    const std::string keepers = kCase + "KeepersRoom/events.ini";
    std::string text = DemoFileWith(keepers, "int visits = 0", "int visits = 0\n\tint runs = 0\n\tint clicked = 0");
    text = With(text, "Item BOTTLE\n{\n", "Item BOTTLE\n{\n\t++clicked\n");
    text = With(text, "Item STAIRS_UP\n{\n", "Item STAIRS_UP\n{\n\t++clicked\n");
    if (c.place == Place::RoomEntry)
        text = With(text, "Room Entry\n{\n\t++visits\n}", "Room Entry\n{\n\t++visits\n" + Guarded(c.lines) + "}");
    files.push_back({keepers, text});

    // The quay counts the clicks on its shed and its door (but for the one into the keeper's room on the way).
    const std::string quay = kCase + "Quay/events.ini";
    std::string quayText = DemoFileWith(quay, "int visits = 0", "int visits = 0\n\tint runs = 0\n\tint clicked = 0");
    quayText = With(quayText, "Item SHED\n{\n", "Item SHED\n{\n\t++clicked\n");
    if (c.place == Place::End) {
        quayText = With(quayText, "Item DOOR\n{\n", "Item DOOR\n{\n\t++clicked\n");
        files.push_back({kCase + "events.ini", QorvTest::EveryRoomCompleteAndEnd(Guarded(c.lines, "Quay.runs"))});
    }
    files.push_back({quay, quayText});

    if (InTheChest(c.place)) {
        files.push_back({kCase + "KeepersChest/events.ini", ChestEvents(c)});
        files.push_back({kCase + "Locale/letter.strings", "\xEF\xBB\xBF" "letter_read_Fisherman = \"A letter, unsigned.\"\n"
                                                          "AskLetter = \"Who wrote the letter?\"\n"});
    }
    if (c.place == Place::PuzzleWin) {
        // The skip charges in a second; the chest's opening (its win) says the lines.
        files.push_back({"quest_engine.ini", DemoFileWith("quest_engine.ini", "solveLockTime=30", "solveLockTime=1")});
        const std::string chest = kPuzzleCase + "Chest/events.ini";
        std::string puzzle = DemoFileWith(chest, "int opened = 0", "int opened = 0\n\tint runs = 0\n\tint clicked = 0");
        puzzle = With(puzzle, "void OnOpenChest\n{\n\t++opened\n}", "void OnOpenChest\n{\n\t++opened\n" + Guarded(c.lines) + "}");
        puzzle = With(puzzle, "Item BACK\n{\n", "Item BACK\n{\n\t++clicked\n");
        files.push_back({chest, puzzle});
    }
    return files;
}

// From Play to the block's start.
std::string ToTheBlock(Place place)
{
    const std::string onTheQuay = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
    const std::string intoTheKeepersRoom = onTheQuay + "move 768 380\n" // the quay's door
                                                       "frames 5\n"
                                                       "click\n"
                                                       "until room KeepersRoom\n";
    const std::string intoTheChest = intoTheKeepersRoom + "until idle\n"
                                                          "move 500 528\n" // the keeper's chest
                                                          "frames 2\n"
                                                          "click\n"
                                                          "until room KeepersChest\n";
    const std::string theLetter = intoTheChest + "until idle\n"
                                                 "point item LETTER\n"
                                                 "frames 2\n"
                                                 "click\n";
    // The letter's line pressed away on to its question.
    const std::string toTheQuestions = theLetter + "clickalong interruption 650 600 until investigation 11\n"
                                                   "until question 1 300 694\n"
                                                   "wait 0.5\n";
    switch (place) {
    case Place::RoomEntry: return intoTheKeepersRoom;
    case Place::CloseUpEntry: return intoTheChest;
    case Place::ItemClick:
    case Place::ExecBlock: return theLetter;
    case Place::Question:
        return toTheQuestions + "move 300 694\n" // "Who wrote the letter?"
                                "frames 2\n"
                                "click\n";
    case Place::QuestionsClosed:
        return toTheQuestions + "move 843 725\n" // "Close"
                                "frames 2\n"
                                "click\n";
    case Place::End:
        return std::string(QorvTest::kFreshAccountToTheMenu) + "move 512 314\n" // "Play"
                                                               "frames 2\n"
                                                               "click\n"
                                                               "until room Quay\n";
    case Place::PuzzleWin:
        return std::string(QorvTest::kFreshAccountToTheMenu) + "start 02\n"
               "until investigation 7\n"
               "expect room PuzzleHub\n"
               "until inventory NIPPERS\n"
               "point item DOOR_CHEST\n"
               "frames 2\n"
               "click\n"
               "until room Chest\n"
               "until investigation 7\n"
               "until skip ready within 3\n" + // the case's settings charge it in a second
               QorvTest::kSkipTheRoom;
    }
    return onTheQuay;
}

// The item or the door the dismissing clicks aim at, in the room where the lines show.
std::string Target(const Case& c)
{
    const std::string room = BlockRoom(c.place);
    if (room == "KeepersRoom") return c.clickDoor ? "STAIRS_UP" : "BOTTLE";
    if (room == "Quay") return c.clickDoor ? "DOOR" : "SHED";
    if (room == "Chest") return "BACK";
    return c.clickDoor ? "BACK" : "LETTER";
}

// The screen pressed away (the lines wait under it), then each line, shown, dismissed by a click on the target;
// then the move, the end or the idle room.
std::string Recording(const Case& c)
{
    std::string text = ToTheBlock(c.place);
    const int screen = ScreenState(c.follow);
    if (screen >= 0)
        text += "until investigation " + std::to_string(screen) + " within 30\n"
                "point interruption 650 600\n"
                "frames 2\n"
                "click\n";
    for (int i = 0; i < c.speeches; ++i)
        text += "until speech " + std::to_string(c.speeches) + " shown within 30\n"
                "point item " + Target(c) + "\n"
                "click\n"
                "frames 1\n"
                "expect speech " + std::to_string(c.speeches) + " fading-out\n";
    // The lines read, the questions still open over the room are closed as a player does.
    text += "until speech 0 within 5\n";
    if (c.follow == Follow::CaseEnd)
        return text + "clickalong interruption 650 600 until investigation 14\nclose\nexpect exit 0\n";
    if (c.follow == Follow::GameEnd)
        return text + "clickalong interruption 650 600 until controller 17\nclose\nexpect exit 0\n";
    const std::string destination = Destination(c.place, c.follow);
    text += "clickalong interruption 650 600 until room " + destination + "\n"
            "clickalong interruption 650 600 until idle\n"
            "expect param " + BlockRoom(c.place) + " clicked " +
            std::to_string(c.place == Place::ItemClick || c.place == Place::ExecBlock || c.place == Place::Question ||
                                   c.place == Place::QuestionsClosed
                               ? 1
                               : 0) +
            "\n";
    return text + "expect cleanlog\nclose\nexpect exit 0\n";
}

// What the frames showed, in order: each line drawn in full view ("line <n>"), each screen's turn ("screen"),
// each room entered ("room <name>") and the end ("end").
struct Watch {
    std::vector<std::string> events;
    std::string room;
    std::string broken;
};

void Note(Watch& watch, const std::string& event)
{
    if (std::find(watch.events.begin(), watch.events.end(), event) == watch.events.end()) watch.events.push_back(event);
}

// Notes what each frame shows into the watch.
void WatchFrame(Watch& watch, int screen, const QorvTest::PlayView& view)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return;
    const int state = investigation->GetState();
    if ((controller->GetState() == CSpyMain::STATE_GAME_OVER || state == CInvestigation::STATE_COMPLETE_MESSAGE ||
         state == CInvestigation::STATE_FINISHED_GAME))
        Note(watch, "end");
    if (const CRoomBase* room = investigation->GetCurrentRoom()) {
        const std::string entered = "room " + std::string(room->GetRoomName().begin(), room->GetRoomName().end());
        if (entered != watch.room) watch.events.push_back(entered);
        watch.room = entered;
    }
    if (state == screen) Note(watch, "screen");
    GameDialogSet* dialogs = controller->GetGameDialogSet();
    // The room view, or the questions over it: the game panel draws the speech panels.
    const bool roomView = state == CInvestigation::STATE_IN_ROOM || state == CInvestigation::STATE_ROOM_EVENTS ||
                          state == CInvestigation::STATE_GLOBAL_MAP || state == CInvestigation::STATE_SUBJECTS;
    int n = 0;
    for (const CPersSpeechManager::SpeechPanel& panel : dialogs->GetSpeechManager().GetQueue()) {
        ++n;
        if (panel.state != CPersSpeechManager::PANEL_SHOWN) continue;
        if (roomView && !dialogs->IsSpeechHeld() && dialogs->GetGamePanel().IsVisible())
            Note(watch, "line " + std::to_string(n));
        else if (watch.broken.empty())
            watch.broken = "frame " + std::to_string(view.frame) + ": line " + std::to_string(n) +
                           " in full view but not drawn over the room, state " + std::to_string(state);
    }
    if (!watch.broken.empty()) return;
    if (const std::string seen = (*QorvTest::FindPlayCheck("alone"))({}, view); !seen.empty())
        watch.broken = "frame " + std::to_string(view.frame) + ": " + seen;
}

// The events after the block's room was last entered before the lines: the screen, the lines, then the move
// or the end.
std::vector<std::string> Expected(const Case& c)
{
    std::vector<std::string> events;
    if (ScreenState(c.follow) >= 0) events.push_back("screen");
    for (int i = 1; i <= c.speeches; ++i) events.push_back("line " + std::to_string(i));
    if (IsMove(c.follow)) events.push_back("room " + Destination(c.place, c.follow));
    if (IsEnd(c.follow)) events.push_back("end");
    return events;
}

// The events from the first line or screen on (a film or comics leaves the room under it, but it stays the
// current room: only a move is a room event).
std::vector<std::string> FromTheFirstLineOrScreen(const std::vector<std::string>& events)
{
    const auto first = std::find_if(events.begin(), events.end(), [](const std::string& e) {
        return e == "screen" || e.rfind("line ", 0) == 0;
    });
    return {first, events.end()};
}

QorvTest::CheckedCase Watched(const Case& c)
{
    auto watch = std::make_shared<Watch>();
    QorvTest::CheckedCase checked{{c.name, Recording(c), DataFiles(c), nullptr}, nullptr};
    checked.play.onFrame = [watch, screen = ScreenState(c.follow)](const QorvTest::PlayView& view) {
        WatchFrame(*watch, screen, view);
    };
    checked.check = [watch, c](const QorvTest::PlayResult& result) {
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(watch->broken, "");
        EXPECT_EQ(FromTheFirstLineOrScreen(watch->events), Expected(c)) << testing::PrintToString(watch->events);
    };
    return checked;
}

class PlaySaidLines : public testing::TestWithParam<std::vector<Case>> {};

void PlayTheCases(const std::vector<Case>& cases, QorvTest::DataForm form)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const Case& c : cases) checked.push_back(Watched(c));
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

TEST_P(PlaySaidLines, EachLineShowsDrawnThenWhatFollowsAndTheClicksStartNothingElse)
{
    PlayTheCases(GetParam(), QorvTest::DataForm::Folder);
}

// The blocks from the data container: the letter's line then GoBack, a line before a film, a film before a
// line in the close-up, a line before a jump in "End", a puzzle's win with a line then GoBack.
TEST(PlaySaidLinesFromTheContainer, EachLineShowsDrawnThenWhatFollowsAndTheClicksStartNothingElse)
{
    const std::vector<Case> cases = EveryPlaceFollowAndSaying();
    std::vector<Case> played;
    for (const char* name : {"ItemClickSaidGoBack", "RoomEntrySaidFilm", "CloseUpEntryFilmSaid", "EndSaidJump",
                             "PuzzleWinSaidGoBack"}) {
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [name](const Case& each) { return each.name.rfind(name, 0) == 0; });
        ASSERT_NE(c, cases.end()) << name;
        played.push_back(*c);
    }
    PlayTheCases(played, QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(KeepersRoomChestQuayAndPuzzle, PlaySaidLines,
                         testing::ValuesIn(QorvTest::Chunks(EveryPlaceFollowAndSaying(), 10)),
                         [](const testing::TestParamInfo<std::vector<Case>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace said_lines

namespace said_lines {
namespace {

// The player's own way out keeps its rule: a line shown in the keeper's room, with nothing asked to follow it,
// and the panel's map button pressed leaves for the map at once; leaving empties the speech panels.
TEST(PlaySaidLinesAndTheMapButton, TheMapButtonLeavesAtOnceAndLeavingEmptiesThePanels)
{
    Case c{"MapButtonOverALine", Place::RoomEntry, Follow::Film, false, Said::OneLine, false, {kLine}, 1};
    QorvTest::PlayOptions options;
    options.dataFiles = DataFiles(c);
    const std::string recording = ToTheBlock(c.place) + "until speech 1 shown within 30\n"
                                                        "move 180 728\n" // the map button
                                                        "frames 2\n"
                                                        "click\n"
                                                        "until room GlobalMap within 5\n"
                                                        "expect speech 0\n"
                                                        "until idle within 5\n"
                                                        "expect cleanlog\n"
                                                        "close\n"
                                                        "expect exit 0\n";
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, c.name));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
} // namespace said_lines
