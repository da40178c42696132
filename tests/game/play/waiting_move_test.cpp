// A move or an end a script asked for after a line, waiting for the player to read it, against what the player
// does meanwhile, generated: where the block runs (the keeper's room's "Entry" and "FirstEntry" on entry by the
// quay's door, the quay's door itself, the chest close-up's "FirstEntry", "End" on the quay, the puzzle chest's
// "FirstEntry" and its win in case 02) x what it asks for (GoBack, a jump, a zoom, GoMap, the case's end, the
// game's end) x what the player does while the line shows (clicks it away; presses the menu button, then the
// menu's "Main menu" and "Play"; closes the window and plays on; switches away and back; presses the map button,
// the hint or the skip). The oracle is the move made at once: afterwards the player is where it leads (after a
// close, the block runs again on the way back, since no save holds a move that waits), the map button leaves
// from there, every room left runs its "Exit" once, what the block gave is kept, and the player can act.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"
#include "game/play/said_block_files.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace waiting_move {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";
const std::string kPuzzleCase = "_Investigations/02/";

enum class Place { RoomEntry, FirstEntry, DoorClick, CloseUpFirstEntry, End, PuzzleFirstEntry, PuzzleWin };
enum class Follow { GoBack, Jump, Zoom, Map, CaseEnd, GameEnd };
enum class Action { ClickLine, MenuMainMenuPlay, ClosePlay, Pause, MapButton, Hint, Skip };

constexpr Place kPlaces[] = {Place::RoomEntry, Place::FirstEntry,       Place::DoorClick, Place::CloseUpFirstEntry,
                             Place::End,       Place::PuzzleFirstEntry, Place::PuzzleWin};
constexpr Follow kFollows[] = {Follow::GoBack, Follow::Jump, Follow::Zoom, Follow::Map, Follow::CaseEnd, Follow::GameEnd};
constexpr Action kActions[] = {Action::ClickLine, Action::MenuMainMenuPlay, Action::ClosePlay, Action::Pause,
                               Action::MapButton, Action::Hint,             Action::Skip};

const char* Name(Place place)
{
    static const char* const names[] = {"RoomEntry", "FirstEntry", "DoorClick", "CloseUpFirstEntry",
                                        "End",       "PuzzleFirstEntry", "PuzzleWin"};
    return names[static_cast<int>(place)];
}

const char* Name(Follow follow)
{
    static const char* const names[] = {"GoBack", "Jump", "Zoom", "Map", "CaseEnd", "GameEnd"};
    return names[static_cast<int>(follow)];
}

const char* Name(Action action)
{
    static const char* const names[] = {"ClickLine", "MenuMainMenuPlay", "ClosePlay", "Pause",
                                        "MapButton", "Hint",             "Skip"};
    return names[static_cast<int>(action)];
}

bool IsPuzzle(Place p) { return p == Place::PuzzleFirstEntry || p == Place::PuzzleWin; }
bool IsEnd(Follow f) { return f == Follow::CaseEnd || f == Follow::GameEnd; }

bool Allowed(Place p, Follow f, Action a)
{
    // The puzzle case has no keeper's rooms to jump or zoom to, and its halls offer no map.
    if (IsPuzzle(p) && (f == Follow::Jump || f == Follow::Zoom || a == Action::MapButton)) return false;
    // The skip is offered in the puzzle until it is solved: over the line of its first entry only.
    if (a == Action::Skip && p != Place::PuzzleFirstEntry) return false;
    return true;
}

// The room whose script holds the block (and counts what it gave), where the line shows.
std::string BlockRoom(Place p)
{
    switch (p) {
    case Place::RoomEntry:
    case Place::FirstEntry: return "KeepersRoom";
    case Place::DoorClick:
    case Place::End: return "Quay";
    case Place::CloseUpFirstEntry: return "KeepersChest";
    default: return "Chest";
    }
}

// Where the move made at once leads: GoBack and GoMap one level back out of a close-up, onto the map from a
// room entered by a jump.
std::string Destination(Place p, Follow f)
{
    if (IsEnd(f)) return BlockRoom(p);
    const bool closeUp = p == Place::CloseUpFirstEntry || IsPuzzle(p);
    switch (f) {
    case Follow::GoBack:
    case Follow::Map:
        return closeUp ? (IsPuzzle(p) ? "PuzzleHub" : "KeepersRoom") : "GlobalMap";
    case Follow::Jump:
        return BlockRoom(p) == "Quay" ? "KeepersRoom" : "LampRoom";
    default:
        return closeUp ? "LampRoom" : "KeepersChest";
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
    }
    return "";
}

struct Case {
    std::string name;
    Place place;
    Follow follow;
    Action action;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> EveryPlaceFollowAndAction()
{
    std::vector<Case> cases;
    for (const Place place : kPlaces)
        for (const Follow follow : kFollows)
            for (const Action action : kActions)
                if (Allowed(place, follow, action))
                    cases.push_back({std::string(Name(place)) + Name(follow) + Name(action), place, follow, action});
    return cases;
}

// The block under a guard, so it runs once a start of the case: a line, then what follows; it counts what it
// gave ("given"), which must be kept.
std::string Block(const Case& c, const std::string& prefix = "")
{
    return "\tif " + prefix + "runs == 0\n\t{\n\t\t" + prefix + "runs = 1\n\t\t++" + prefix +
           "given\n\t\tSpeech(said_Detective)\n\t\t" + FollowLine(c.place, c.follow) + "\n\t}\n";
}

const std::string kCounters = "\tint runs = 0\n\tint given = 0\n\tint exits = 0";
const std::string kExit = "Room Exit\n{\n\t++exits\n}\n";

std::vector<std::pair<std::string, std::string>> DataFiles(const Case& c)
{
    const std::string said = "\xEF\xBB\xBF" "said_Detective = \"I read it twice.\"\n";
    std::vector<std::pair<std::string, std::string>> files = QorvTest::SaidLinesFiles(said, QorvTest::LampRoomEvents({}));

    const std::string keepers = kCase + "KeepersRoom/events.ini";
    std::string text = DemoFileWith(keepers, "int visits = 0", "int visits = 0\n" + kCounters) + kExit;
    if (c.place == Place::RoomEntry) text = With(text, "Room Entry\n{\n\t++visits\n}", "Room Entry\n{\n\t++visits\n" + Block(c) + "}");
    if (c.place == Place::FirstEntry) text += "Room FirstEntry\n{\n" + Block(c) + "}\n";
    files.push_back({keepers, text});

    const std::string quay = kCase + "Quay/events.ini";
    std::string quayText = DemoFileWith(quay, "int visits = 0", "int visits = 0\n" + kCounters) + kExit;
    if (c.place == Place::DoorClick)
        quayText = With(quayText, "Item DOOR\n{\n\tJumpRoom(KeepersRoom)\n}", "Item DOOR\n{\n" + Block(c) + "}");
    if (c.place == Place::End) {
        files.push_back({kCase + "events.ini", QorvTest::EveryRoomCompleteAndEnd(Block(c, "Quay."))});
    }
    files.push_back({quay, quayText});

    std::string chest = "Room Reset\n{\n" + kCounters + "\n}\n" + kExit +
                        "Item LETTER\n{\n\tGoBack()\n\tInvEnd()\n}\nItem BACK\n{\n\tGoBack()\n}\n";
    if (c.place == Place::CloseUpFirstEntry) chest += "Room FirstEntry\n{\n" + Block(c) + "}\n";
    files.push_back({kCase + "KeepersChest/events.ini", chest});

    if (IsPuzzle(c.place)) {
        const std::string path = kPuzzleCase + "Chest/events.ini";
        std::string puzzle = DemoFileWith(path, "int opened = 0", "int opened = 0\n" + kCounters) + kExit;
        if (c.place == Place::PuzzleFirstEntry)
            puzzle = With(puzzle, "\tAddToInventory(WOODKEY, Inventory)\n}", "\tAddToInventory(WOODKEY, Inventory)\n" + Block(c) + "}");
        else
            puzzle = With(puzzle, "void OnOpenChest\n{\n\t++opened\n}", "void OnOpenChest\n{\n\t++opened\n" + Block(c) + "}");
        files.push_back({path, puzzle});
    }
    return files;
}

// From the room the player stands in (the quay, the keeper's room or the puzzle hall, taking input) to the
// block's start.
std::string RouteToTheBlock(Place place)
{
    const std::string door = "until idle within 30\n"
                             "move 768 380\n" // the quay's door
                             "frames 5\n"
                             "click\n";
    const std::string chest = "until idle within 30\n"
                              "move 500 528\n" // the keeper's chest
                              "frames 2\n"
                              "click\n"
                              "until room KeepersChest\n";
    const std::string puzzle = "until idle within 30\n"
                               "point item DOOR_CHEST\n"
                               "frames 2\n"
                               "click\n"
                               "until room Chest\n";
    switch (place) {
    case Place::RoomEntry:
    case Place::FirstEntry: return door + "until room KeepersRoom\n";
    case Place::DoorClick: return door;
    case Place::CloseUpFirstEntry: return chest;
    case Place::End: return "";
    case Place::PuzzleFirstEntry: return puzzle;
    case Place::PuzzleWin: return puzzle + "until investigation 7\n" + QorvTest::kSkipTheRoom;
    }
    return "";
}

// The room a save made before the block leaves the player in: the block's way in starts there.
std::string RoomBeforeTheBlock(Place place)
{
    if (IsPuzzle(place)) return "PuzzleHub";
    return place == Place::CloseUpFirstEntry ? "KeepersRoom" : "Quay";
}

// From a fresh account to the block's line.
std::string ToTheLine(Place place)
{
    std::string text;
    if (IsPuzzle(place))
        text = std::string(QorvTest::kFreshAccountToTheMenu) + "start 02\n"
               "until investigation 7\n"
               "expect room PuzzleHub\n"
               "until inventory NIPPERS\n";
    else
        text = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
    if (place == Place::CloseUpFirstEntry) text += RouteToTheBlock(Place::RoomEntry) + "until investigation 7\n";
    return text + RouteToTheBlock(place) + "until speech 1 shown within 30\n";
}

// The item the line's click aims at: one whose own block would start something if the click reached the room.
std::string Target(Place p)
{
    const std::string room = BlockRoom(p);
    if (room == "KeepersRoom") return "BOTTLE";
    if (room == "Quay") return "SHED";
    if (room == "KeepersChest") return "LETTER";
    return "BACK";
}

std::string ClickTheLine(Place p)
{
    return "point item " + Target(p) + "\n"
           "click\n"
           "frames 1\n";
}

const std::string kMenuButton = "move 110 728\nframes 2\nclick\n";
// On the map its own panel's menu button.
std::string MenuButtonIn(const std::string& room) { return room == "GlobalMap" ? "move 40 728\nframes 2\nclick\n" : kMenuButton; }

// From the main menu on with the saved game: "Play" goes on in case 01; case 02 is started by its name.
std::string OnFromTheSave(Place place)
{
    return IsPuzzle(place) ? "start 02\n" : "move 512 314\nframes 2\nclick\n"; // "Play"
}
const std::string kMapButton = "move 180 728\nframes 2\nclick\n";
const std::string kHintButton = "move 914 705\nframes 2\nclick\n";

// What the player does while the line shows; afterwards whatever still shows (the line again) is clicked away.
std::string WhileTheLineShows(const Case& c)
{
    switch (c.action) {
    case Action::ClickLine: return ClickTheLine(c.place);
    case Action::MenuMainMenuPlay:
        // The press dismisses the line; the menu opens only where no move waits.
        return kMenuButton + "frames 5\n";
    case Action::ClosePlay:
        // A while first: the room's entry is over and whatever the game saves by itself is written.
        return "wait 2.0\n"
               "restart\n"
               "until state 8\n" +
               OnFromTheSave(c.place) +
               "until controller 16\n"
               "until investigation 7 within 10\n"
               "expect room " + RoomBeforeTheBlock(c.place) + "\n" +
               RouteToTheBlock(c.place) + "until speech 1 shown within 30\n" + ClickTheLine(c.place);
    case Action::Pause:
        return "switchaway\n"
               "until investigation 6 within 5\n"
               "click 650 600\n"
               "frames 5\n"
               "expect speech 1 shown\n" +
               ClickTheLine(c.place);
    case Action::MapButton: return kMapButton;
    case Action::Hint: return kHintButton + "frames 2\n";
    case Action::Skip:
        // The press on the skip dismisses the line too; its question comes, then what the block asked for.
        return std::string("wait 32\n") + QorvTest::kSkipAndYes;
    }
    return "";
}

// Where the player ends: the move's room (the map after the map button), or the end.
std::string FinalRoom(const Case& c)
{
    if (c.action == Action::MapButton && !IsEnd(c.follow)) return "GlobalMap";
    return Destination(c.place, c.follow);
}

// How many times each counting room's "Exit" ran at the end: once for each time it was left.
std::vector<std::pair<std::string, int>> Exits(const Case& c)
{
    const std::string block = BlockRoom(c.place);
    const std::string destination = Destination(c.place, c.follow);
    const bool counted = destination == "KeepersRoom" || destination == "Quay" || destination == "KeepersChest";
    std::vector<std::pair<std::string, int>> exits;
    // A zoom leaves the room under the close-up open; a jump, GoBack and GoMap leave it.
    if (!IsEnd(c.follow)) exits.push_back({block, c.follow == Follow::Zoom ? 0 : 1});
    if (c.action == Action::MapButton && !IsEnd(c.follow) && counted) exits.push_back({destination, 1});
    return exits;
}

std::string Recording(const Case& c)
{
    std::string text = ToTheLine(c.place) + WhileTheLineShows(c);
    if (c.follow == Follow::CaseEnd)
        return text + "clickalong interruption 650 600 until investigation 14\nclose\nexpect exit 0\n";
    if (c.follow == Follow::GameEnd)
        return text + "clickalong interruption 650 600 until controller 17\nclose\nexpect exit 0\n";
    const std::string room = FinalRoom(c);
    text += "clickalong interruption 650 600 until room " + room + "\n"
            "clickalong interruption 650 600 until idle\n";
    if (c.action == Action::MenuMainMenuPlay)
        text += MenuButtonIn(room) + "until investigation 20 within 5\n"
                "move 512 484\n" // "Main menu": the game is saved
                "frames 2\n"
                "click\n"
                "until state 8\n" +
                OnFromTheSave(c.place) + "until controller 16\n"
                "until idle within 10\n"
                "expect room " + room + "\n";
    // The player can act: the menu opens and resumes.
    text += MenuButtonIn(room) + "until investigation 20 within 5\n"
            "move 512 274\n" // "Resume"
            "frames 2\n"
            "click\n"
            "until idle within 5\n";
    const std::string prefix = BlockRoom(c.place);
    text += "expect param " + prefix + " given 1\n";
    for (const auto& [exited, count] : Exits(c))
        text += "expect param " + exited + " exits " + std::to_string(count) + "\n";
    return text + "expect cleanlog\nclose\nexpect exit 0\n";
}

// The rooms entered from the line on, and the end, in order.
struct Watch {
    std::vector<std::string> events;
    std::string room;
    bool lineShown = false;
};

void WatchFrame(Watch& watch, const QorvTest::PlayView& view)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return;
    const int state = investigation->GetState();
    const bool end = controller->GetState() == CSpyMain::STATE_GAME_OVER ||
                     state == CInvestigation::STATE_COMPLETE_MESSAGE || state == CInvestigation::STATE_FINISHED_GAME;
    if (!watch.lineShown) {
        const CRoomBase* room = investigation->GetCurrentRoom();
        GameDialogSet* dialogs = controller->GetGameDialogSet();
        watch.lineShown = room && dialogs && !dialogs->GetSpeechManager().IsIdle();
        if (!watch.lineShown) return;
        watch.room = "room " + std::string(room->GetRoomName().begin(), room->GetRoomName().end());
    }
    if (end) {
        if (watch.events.empty() || watch.events.back() != "end") watch.events.push_back("end");
        return;
    }
    if (const CRoomBase* room = investigation->GetCurrentRoom()) {
        const std::string entered = "room " + std::string(room->GetRoomName().begin(), room->GetRoomName().end());
        if (entered != watch.room) watch.events.push_back(entered);
        watch.room = entered;
    }
}

std::vector<std::string> Expected(const Case& c)
{
    if (IsEnd(c.follow)) return {"end"};
    std::vector<std::string> events;
    const std::string destination = Destination(c.place, c.follow);
    events.push_back("room " + destination);
    if (c.action == Action::MapButton && destination != "GlobalMap") events.push_back("room GlobalMap");
    return events;
}

QorvTest::CheckedCase Watched(const Case& c)
{
    auto watch = std::make_shared<Watch>();
    QorvTest::CheckedCase checked{{c.name, Recording(c), DataFiles(c), nullptr}, nullptr};
    checked.play.onFrame = [watch](const QorvTest::PlayView& view) { WatchFrame(*watch, view); };
    checked.check = [watch, c](const QorvTest::PlayResult& result) {
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
        // After a close the way back is played again: the rooms of the first start are not the oracle's.
        if (c.action != Action::ClosePlay) {
            EXPECT_EQ(watch->events, Expected(c)) << testing::PrintToString(watch->events);
        }
    };
    return checked;
}

class PlayWaitingMove : public testing::TestWithParam<std::vector<Case>> {};

TEST_P(PlayWaitingMove, ThePlayerEndsWhereTheMoveMadeAtOnceLeadsKeepsWhatTheBlockGaveAndCanAct)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const Case& c : GetParam()) checked.push_back(Watched(c));
    QorvTest::PlayOptions options;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

// A case that closes the window restarts the program: a driver of its own.
void PlayClosed(const Case& c, QorvTest::DataForm form)
{
    const QorvTest::CheckedCase checked = Watched(c);
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    options.dataFiles = checked.play.dataFiles;
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(checked.play.recording, c.name));
    checked.check(result);
}

// The blocks from the data container: the puzzle chest's first entry with GoBack and the menu, the
// keeper's room's entry with GoMap and a close, the quay's door with a jump and the map button, the chest
// close-up's first entry with a zoom and the hint, "End" with the case's end and the pause.
TEST(PlayWaitingMoveFromTheContainer, ThePlayerEndsWhereTheMoveMadeAtOnceLeads)
{
    std::vector<QorvTest::CheckedCase> checked;
    int played = 0;
    for (const Case& c : EveryPlaceFollowAndAction())
        for (const char* name : {"PuzzleFirstEntryGoBackMenuMainMenuPlay", "RoomEntryMapClosePlay", "DoorClickJumpMapButton",
                                 "CloseUpFirstEntryZoomHint", "EndCaseEndPause"}) {
            if (c.name != name) continue;
            ++played;
            if (c.action == Action::ClosePlay)
                PlayClosed(c, QorvTest::DataForm::Pak);
            else
                checked.push_back(Watched(c));
        }
    ASSERT_EQ(played, 5);
    QorvTest::PlayOptions options;
    options.form = QorvTest::DataForm::Pak;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

std::vector<Case> Cases(bool closing)
{
    std::vector<Case> cases;
    for (const Case& c : EveryPlaceFollowAndAction())
        if ((c.action == Action::ClosePlay) == closing) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LighthouseAndPuzzleChest, PlayWaitingMove, testing::ValuesIn(QorvTest::Chunks(Cases(false), 12)),
                         [](const testing::TestParamInfo<std::vector<Case>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

// The window closed while the line shows starts the program again: a start each.
class PlayWaitingMoveClosed : public testing::TestWithParam<Case> {};

TEST_P(PlayWaitingMoveClosed, PlayGoesOnFromASaveWithoutTheWaitAndTheBlockRunsAgainOnTheWayBack)
{
    PlayClosed(GetParam(), QorvTest::DataForm::Folder);
}

INSTANTIATE_TEST_SUITE_P(LighthouseAndPuzzleChest, PlayWaitingMoveClosed, testing::ValuesIn(Cases(true)),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace waiting_move
