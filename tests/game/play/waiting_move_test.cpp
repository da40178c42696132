// A move or an end a script asked for after a line, waiting for the player to read it, against what the player
// does meanwhile, generated: where the block runs (the keeper's room's "Entry" and "FirstEntry" on entry by the
// quay's door, the quay's door itself, the chest close-up's "FirstEntry", "End" on the quay, the puzzle chest's
// "FirstEntry" and its win in case 02) x what it asks for (GoBack, a jump, a zoom, GoMap, the case's end, the
// game's end) x what the player does while the line shows (clicks it away; presses the menu button, then the
// menu's "Main menu" and "Play"; closes the window and plays on; switches away and back; presses the map button,
// the hint or the skip), and, for the map button, what the room the move leads into does (nothing; disables the
// map and says a line; says a line and ends the case) and whether the player took an item out of the strip onto
// the cursor while the line shows, just before the press or before the jump it lets go, whose transition the press
// meets. The oracle is the move made at once: afterwards the player
// is where it leads (after a close, the block runs again on the way back, since no save holds a move that waits,
// and what the player found before the block is kept), the map button leaves from there where the map is still
// offered, a line said after the move is shown, every room left runs its "Exit" once, what the block gave is
// kept, and the player can act.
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

#include <algorithm>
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
// What the room the move leads into does on its first entry.
enum class Arrival { Nothing, DisablesMap, EndsAfterLine };
// Whether the rope is held, and whether the map button comes once the move has begun.
enum class Held { No, Yes, ThenTheMove };

constexpr Place kPlaces[] = {Place::RoomEntry, Place::FirstEntry,       Place::DoorClick, Place::CloseUpFirstEntry,
                             Place::End,       Place::PuzzleFirstEntry, Place::PuzzleWin};
constexpr Follow kFollows[] = {Follow::GoBack, Follow::Jump, Follow::Zoom, Follow::Map, Follow::CaseEnd, Follow::GameEnd};
constexpr Action kActions[] = {Action::ClickLine, Action::MenuMainMenuPlay, Action::ClosePlay, Action::Pause,
                               Action::MapButton, Action::Hint,             Action::Skip};
constexpr Arrival kArrivals[] = {Arrival::Nothing, Arrival::DisablesMap, Arrival::EndsAfterLine};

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

const char* Name(Arrival arrival)
{
    static const char* const names[] = {"", "DisablesMap", "EndsAfterLine"};
    return names[static_cast<int>(arrival)];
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
    Arrival arrival = Arrival::Nothing;
    // The rope, taken on the quay, is taken out of the strip onto the cursor while the line shows (its press lets
    // the line go), just before the map button or before the move's transition, which the map button's press meets.
    Held held = Held::No;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Whether the destination's first entry comes with the move: not the keeper's room under its chest's close-up,
// which stays open and is not entered again.
bool EntersAnew(Place p, Follow f) { return !(p == Place::CloseUpFirstEntry && Destination(p, f) == "KeepersRoom"); }

// The arrivals and the held item go with the map button over a move. A room disables the map or ends the case
// where it is entered anew. The rope is taken on the quay on the way to the block ("End" says its line as the
// case begins, before the player can take it) and held over a jump or a zoom; the map button meets a jump begun.
bool Fits(Place p, Follow f, Action a, Arrival arrival, Held held)
{
    if (arrival == Arrival::Nothing && held == Held::No) return true;
    if (a != Action::MapButton || IsEnd(f)) return false;
    if (held == Held::ThenTheMove) return arrival == Arrival::Nothing && p != Place::End && f == Follow::Jump;
    if (held == Held::Yes) return arrival == Arrival::Nothing && p != Place::End && (f == Follow::Jump || f == Follow::Zoom);
    return Destination(p, f) != "GlobalMap" && EntersAnew(p, f);
}

std::vector<Case> EveryPlaceFollowAndAction()
{
    std::vector<Case> cases;
    for (const Place place : kPlaces)
        for (const Follow follow : kFollows)
            for (const Action action : kActions)
                for (const Arrival arrival : kArrivals)
                    for (const Held held : {Held::No, Held::Yes, Held::ThenTheMove})
                        if (Allowed(place, follow, action) && Fits(place, follow, action, arrival, held))
                            cases.push_back({std::string(Name(place)) + Name(follow) + Name(action) + Name(arrival) +
                                                 (held == Held::Yes ? "Held" : held == Held::ThenTheMove ? "HeldThenTheMove" : ""),
                                             place, follow, action, arrival, held});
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
    const std::string said = "\xEF\xBB\xBF" "said_Detective = \"I read it twice.\"\n"
                             "arrived_Detective = \"The tide is in.\"\n";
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
    if (c.arrival != Arrival::Nothing) {
        const std::string destination = Destination(c.place, c.follow);
        const std::string path = kCase + destination + "/events.ini";
        std::string arrival = "Room FirstEntry\n{\n";
        if (c.arrival == Arrival::DisablesMap) arrival += "\tDisableMapButton()\n";
        arrival += "\tSpeech(arrived_Detective)\n";
        if (c.arrival == Arrival::EndsAfterLine) arrival += "\tInvEnd()\n";
        arrival += "}\n";
        auto file = std::find_if(files.begin(), files.end(), [&path](const auto& f) { return f.first == path; });
        if (file == files.end()) file = files.insert(files.end(), {path, ""});
        // "FirstEntry" runs in a room with an "Entry".
        if (file->second.find("Room Entry") == std::string::npos) arrival += "Room Entry\n{\n}\n";
        file->second += arrival;
        // The line's string where the destination's place looks for it.
        const std::string strings = "_Locations/Lighthouse/" + destination + "/Locale/said.strings";
        if (std::none_of(files.begin(), files.end(), [&strings](const auto& f) { return f.first == strings; }))
            files.push_back({strings, said});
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

// The room a save made before the block leaves the player in: the block's way in starts there. The puzzle
// hall's presses are kept from the case's first on: the chest's skip is pressed in its close-up, saved there.
std::string RoomBeforeTheBlock(Place place)
{
    if (place == Place::PuzzleWin) return "Chest";
    if (IsPuzzle(place)) return "PuzzleHub";
    return place == Place::CloseUpFirstEntry ? "KeepersRoom" : "Quay";
}

// On the quay: the rope flies into the strip.
const std::string kTakeTheRope = "until idle within 30\n"
                                 "move 320 626\n" // the rope
                                 "frames 2\n"
                                 "click\n"
                                 "until item ROPE done\n";

// Before the close: a find in the room before the block's way in, after the last step of progress (a jump there),
// so that only an automatic save made after the find keeps it. On the quay the boathouse and back make that step,
// then the rope is taken; in the keeper's room (entered by a jump) the bottle is released. None before "End",
// whose line shows as the case begins, nor in the puzzle hall, which offers nothing to find and no step of
// progress before its door.
std::string FindBeforeTheBlock(Place place)
{
    switch (place) {
    case Place::RoomEntry:
    case Place::FirstEntry:
    case Place::DoorClick:
        return "until idle within 30\n"
               "move 200 410\n" // the shed
               "frames 2\n"
               "click\n"
               "until room Boathouse\n"
               "until idle within 30\n"
               "move 70 560\n" // the doorway back onto the quay
               "frames 2\n"
               "click\n"
               "until room Quay within 10\n" +
               kTakeTheRope;
    case Place::CloseUpFirstEntry:
        return "until idle within 30\n"
               "point item BOTTLE\n"
               "frames 2\n"
               "click\n"
               "until param KeepersRoom bottleReleased 1\n";
    default: return "";
    }
}

// The find kept after the close and "Play".
std::string FindKept(Place place)
{
    switch (place) {
    case Place::RoomEntry:
    case Place::FirstEntry:
    case Place::DoorClick: return "expect inventory ROPE\n";
    case Place::CloseUpFirstEntry: return "expect param KeepersRoom bottleReleased 1\n";
    default: return "";
    }
}

// From a fresh account to the block's line.
std::string ToTheLine(const Case& c)
{
    std::string text;
    if (IsPuzzle(c.place))
        text = std::string(QorvTest::kFreshAccountToTheMenu) + "start 02\n"
               "until investigation 7\n"
               "expect room PuzzleHub\n"
               "until inventory NIPPERS\n";
    else
        text = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
    if (c.held != Held::No) text += kTakeTheRope;
    if (c.place == Place::CloseUpFirstEntry) text += RouteToTheBlock(Place::RoomEntry) + "until investigation 7\n";
    if (c.action == Action::ClosePlay) text += FindBeforeTheBlock(c.place);
    return text + RouteToTheBlock(c.place) + "until speech 1 shown within 30\n";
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
               "expect room " + RoomBeforeTheBlock(c.place) + "\n" + FindKept(c.place) +
               (c.place == Place::PuzzleWin ? "until skip enabled within 40\n" + std::string(QorvTest::kSkipAndYes)
                                             : RouteToTheBlock(c.place)) +
               "until speech 1 shown within 30\n" + ClickTheLine(c.place);
    case Action::Pause:
        return "switchaway\n"
               "until investigation 6 within 5\n"
               "click 650 600\n"
               "frames 5\n"
               "expect speech 1 shown\n" +
               ClickTheLine(c.place);
    case Action::MapButton:
        if (c.held == Held::No) return kMapButton;
        if (c.held == Held::ThenTheMove) return QorvTest::kTheRopeFromTheStrip + std::string("until transition 4\nframes 2\n") + kMapButton;
        return QorvTest::kTheRopeFromTheStrip + kMapButton;
    case Action::Hint: return kHintButton + "frames 2\n";
    case Action::Skip:
        // The press on the skip dismisses the line too; its question comes, then what the block asked for.
        return std::string("wait 32\n") + QorvTest::kSkipAndYes;
    }
    return "";
}

// The map button over a move: the map comes after it unless the room it leads into disables the map or ends the case.
bool MapComes(const Case& c) { return c.action == Action::MapButton && !IsEnd(c.follow) && c.arrival == Arrival::Nothing; }

// Where the player ends: the move's room (the map after the map button), or the end.
std::string FinalRoom(const Case& c) { return MapComes(c) ? "GlobalMap" : Destination(c.place, c.follow); }

// How many times each counting room's "Exit" ran at the end: once for each time it was left.
std::vector<std::pair<std::string, int>> Exits(const Case& c)
{
    const std::string block = BlockRoom(c.place);
    const std::string destination = Destination(c.place, c.follow);
    const bool counted = destination == "KeepersRoom" || destination == "Quay" || destination == "KeepersChest";
    std::vector<std::pair<std::string, int>> exits;
    // The way to the find before a close left the quay once (into the boathouse).
    const int before = c.action == Action::ClosePlay && block == "Quay" && !FindBeforeTheBlock(c.place).empty() ? 1 : 0;
    // A zoom leaves the room under the close-up open; a jump, GoBack and GoMap leave it.
    if (!IsEnd(c.follow)) exits.push_back({block, before + (c.follow == Follow::Zoom ? 0 : 1)});
    if (c.action == Action::MapButton && !IsEnd(c.follow) && counted) exits.push_back({destination, MapComes(c) ? 1 : 0});
    return exits;
}

std::string Recording(const Case& c)
{
    std::string text = ToTheLine(c) + WhileTheLineShows(c);
    // The line said after the move shows where it leads.
    if (c.arrival != Arrival::Nothing)
        text += "until room " + Destination(c.place, c.follow) + " within 10\n"
                "until speech 1 shown within 10\n";
    if (c.arrival == Arrival::EndsAfterLine)
        return text + "clickalong interruption 650 600 until investigation 14\nclose\nexpect exit 0\n";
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
    if (MapComes(c) && destination != "GlobalMap") events.push_back("room GlobalMap");
    if (c.arrival == Arrival::EndsAfterLine) events.push_back("end");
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
