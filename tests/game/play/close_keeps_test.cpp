// A close keeps what the player did up to it, from the case's first press: a table over where the close comes
// (a new game before its first move, a case's first hall and its close-ups, a room after a move), what was
// done there and how many frames after the press the window closes. The oracle is the same play left by the
// in-game menu's "Main menu" (where the menu is refused, at the first frame it opens): after Play both go on
// with the same rooms, finds, task rows, inventory, scripts' values and room.
#include "support/play/play_driver.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the play tests build as one unit.
namespace close_keeps {
namespace {

using QorvTest::CheckedCase;
using QorvTest::PlayCase;
using QorvTest::PlayResult;
using QorvTest::PlayView;

// Where the watch takes the press to have been made: the recording moves the pointer here right after it.
constexpr int kMarkX = 1;
constexpr int kMarkY = 1;
// The frames after the press at which the window closes: the flight of a find (about 40 frames), the run of
// its pick, a line said, and the room idle again.
const int kCloseFrames[] = {0, 1, 5, 25, 50, 80, 120};

std::string Utf8(const std::wstring& text) { return Qorv::Platform::ToUtf8(text); }

CSpyMain* Controller(const PlayView& view) { return view.game ? view.game->GetSpyMain() : nullptr; }

// What the player goes on with, as one text: the room, the items owned (the strip and the cursor, sorted: a
// tool on the cursor and the same tool put back are the same), the held item apart, the finds of every room,
// the room's task rows and every script's values.
std::string Outcome(const PlayView& view, bool withHeld)
{
    CSpyMain* controller = Controller(view);
    CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
    if (!room || !personage) return {};
    std::string text = "room " + Utf8(room->GetRoomName()) + "\n";
    std::vector<std::string> owned;
    for (const CSpyItem* item : personage->GetInventory().GetItems())
        owned.push_back(Utf8(item->GetName()));
    if (const CSpyItem* held = room->GetHeldItem()) {
        owned.push_back(Utf8(held->GetName()));
        if (withHeld) text += "held " + Utf8(held->GetName()) + "\n";
    }
    std::sort(owned.begin(), owned.end());
    for (const std::string& name : owned)
        text += "owns " + name + "\n";
    const CSpyItem* held = room->GetHeldItem();
    for (const auto& [name, other] : controller->GetRoomsManager()->GetRooms()) {
        if (!other) continue;
        // A held item is an icon once put back.
        for (const CSpyItem* item : other->GetItems().GetItems())
            if (item && (item->IsIconState() || item == held)) text += "found " + Utf8(name) + "/" + Utf8(item->GetName()) + "\n";
        for (const auto& [param, value] : other->GetEvents().GetUserParams())
            text += "param " + Utf8(name) + "/" + Utf8(param) + " " + Utf8(value.mCurrent) + "\n";
        text += "complete " + Utf8(name) + " " + std::to_string(other->GetEvents().LocationComplete()) + "\n";
    }
    CDialogTaskPanel& rows = controller->GetGameDialogSet()->GetGamePanel().GetDynamicPanel().GetTaskPanel();
    for (int32_t i = 0; i < rows.GetRowCount(); ++i)
        if (const aMCBox_Task* row = rows.GetRow(i))
            text += "row " + Utf8(row->GetKey()) + (row->IsStruck() ? " struck" : " open") + "\n";
    return text;
}

bool PointerAtTheMark()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    if (!input) return false;
    int32_t x = -1, y = -1;
    input->GetMousePos(x, y);
    return x == kMarkX && y == kMarkY;
}

// One row of the table: where and what, the recording from the main menu to the press (the pointer then on
// the mark), the way back into the game from the main menu, and the checks that the press was kept.
struct Row {
    std::string name;
    std::string toThePress;
    std::string backIn;
    std::string kept;
    std::string held; // a tool still held after the press: the close keeps it there, the menu's way puts it back
};

const std::string kMark = "move " + std::to_string(kMarkX) + " " + std::to_string(kMarkY) + "\nframes 1\n";
const std::string kPlay = "move 512 314\nframes 2\nclick\n"; // "Play" on the main menu
const std::string kStartTheCase = "start 02\n"; // the puzzle case, as the main menu starts it by name
const std::string kStartPuzzles = "start 02\nuntil investigation 7\nexpect room PuzzleHub\nuntil inventory NIPPERS\n";
const std::string kIntoTheBoiler = "point item DOOR_BOILER\nframes 2\nclick\nuntil room Boiler\n"
                                   "until investigation 7\nwait 1.0\n";
const std::string kTheBoilerKey = "point item KEY_TRI\nframes 2\nclick\n";
const std::string kIntoTheHeatLamp = "point item DOOR_HEATLAMP\nframes 2\nclick\nuntil room HeatLamp\n"
                                     "until investigation 7\nwait 1.0\nuntil inventory NIPPERS LETTER\n"
                                     "move 600 764\nuntil panel strip shown\npoint inv LETTER\nframes 2\nclick\n"
                                     "frames 2\nexpect held LETTER\nmove 600 600\nframes 10\n";
// The letter's corners over the fire, one after the other, until the hidden text shows (won).
const std::string kTheLetterOverTheFire = "move 520 480\nframes 12\nmove 500 480\nframes 12\nmove 520 420\n"
                                          "frames 12\nmove 500 420\nuntil heatlamp won\n";

std::vector<Row> Rows()
{
    const std::string rope = "move 320 626\nframes 2\nclick\n"; // the rope on the quay
    return {
        {"NewGameFind", kPlay + "until investigation 7\nframes 30\n" + rope, kPlay,
         "expect inventory ROPE\nexpect room Quay\n", ""},
        {"NewGameToolHeld",
         kPlay + "until investigation 7\nframes 30\n" + rope + "until item ROPE done\nframes 30\n" +
             QorvTest::kTheRopeFromTheStrip,
         kPlay, "expect room Quay\n", "ROPE"},
        {"FirstHallToolUsed", kStartPuzzles + kIntoTheBoiler + kTheBoilerKey, kStartTheCase,
         "until boiler free 0\nexpect boiler locked 1\n", ""},
        {"FirstHallDrag",
         kStartPuzzles + kIntoTheBoiler + kTheBoilerKey +
             "until boiler free 0\npoint item FIGURE_A\npress\nframes 2\nmove 482 230\nframes 1\nmove 482 210\n"
             "frames 1\nmove 482 190\nframes 1\nrelease\n",
         kStartTheCase, "expect boiler figure 0 0 0\n", ""},
        {"FirstHallSkip",
         kStartPuzzles + "point item DOOR_CHEST\nframes 2\nclick\nuntil room Chest\nuntil investigation 7\n" +
             QorvTest::kSkipTheRoom,
         kStartTheCase, "until param Chest opened 1 within 10\nexpect room Chest\n", ""},
        {"FirstHallWonToolHeld", kStartPuzzles + kIntoTheHeatLamp + kTheLetterOverTheFire,
         kStartTheCase, "until param HeatLamp won 1 within 10\nexpect room HeatLamp\n", "LETTER"},
        {"FirstHallWon", kStartPuzzles + kIntoTheHeatLamp + kTheLetterOverTheFire + "click right\n",
         kStartTheCase, "until param HeatLamp won 1 within 10\nexpect held none\n", ""},
        {"AfterAMoveFind",
         kPlay + "until investigation 7\nmove 200 410\nframes 2\nclick\nuntil room Boathouse\n"
                 "until investigation 7\nwait 1.0\nmove 84 82\nframes 2\nclick\n",
         kPlay, "until param Boathouse lantern 1 within 10\nexpect item LANTERN done\n", ""},
    };
}

// What a case's watch saw; the close's and the menu's of a row are compared once the chunk has played.
struct Seen {
    int sinceThePress = -1;
    bool left = false;
    bool leftToTheMenu = false;
    std::string outcome;
};

PlayCase Case(const Row& row, int frames, bool byTheMenu, const std::shared_ptr<Seen>& seen)
{
    const std::string name = row.name + (byTheMenu ? "Menu" : "Close") + std::to_string(frames);
    std::string recording = std::string(QorvTest::kFreshAccountToTheMenu) + row.toThePress + kMark;
    if (byTheMenu) {
        recording += "frames " + std::to_string(frames) + "\n";
        if (!row.held.empty()) recording += "click right\nframes 4\n"; // the tool put back: the menu opens over none
        recording += "move 110 728\nframes 2\nclickuntil controller 18\n" // the panel's menu button
                     "move 512 484\nframes 2\nclick\n";                   // "Main menu"
    }
    recording += "until state 8 within 10\nexpect controller 6\n" + row.backIn +
                 "until controller 16\nuntil investigation 7\nframes 10\n" + row.kept +
                 (!row.held.empty() && !byTheMenu ? "expect held " + row.held + "\n" : "") +
                 "close\nexpect exit 0\n";
    PlayCase play{name, recording, {}, {}};
    play.onFrame = [seen, frames, byTheMenu](const PlayView& view) {
        CSpyMain* controller = Controller(view);
        if (!controller) return;
        if (seen->left) {
            if (controller->GetState() == CSpyMain::STATE_PLAYING &&
                controller->GetInvestigation()->GetState() == CInvestigation::STATE_IN_ROOM)
                seen->outcome = Outcome(view, !byTheMenu);
            return;
        }
        if (seen->sinceThePress < 0) {
            if (controller->GetState() == CSpyMain::STATE_PLAYING && PointerAtTheMark()) seen->sinceThePress = 0;
            return;
        }
        if (byTheMenu) {
            seen->left = controller->GetState() == CSpyMain::STATE_MENU_IDLE;
            return;
        }
        if (seen->sinceThePress++ < frames) return;
        // The window closes: the program's close saves, then lets go of the game (nothing more is written).
        controller->SaveBeforeQuit();
        CInvestigation* investigation = controller->GetInvestigation();
        investigation->Leave();
        investigation->Unload();
        controller->EnterMenuIdle();
        seen->left = true;
    };
    return play;
}

struct Chunk {
    std::string name;
    std::vector<CheckedCase> cases;
    std::vector<std::pair<std::string, std::shared_ptr<Seen>>> closes;
    std::shared_ptr<Seen> oracle;
};

std::vector<Chunk> Table()
{
    std::vector<Chunk> chunks;
    for (const Row& row : Rows()) {
        Chunk chunk{row.name, {}, {}, std::make_shared<Seen>()};
        // The menu at the press's frame (refused while a find flies or a run goes on: at the first it opens).
        PlayCase oracle = Case(row, 0, true, chunk.oracle);
        chunk.cases.push_back({oracle, [](const PlayResult& result) {
                                   EXPECT_TRUE(result.failures.empty()) << result.Report();
                               }});
        for (int frames : kCloseFrames) {
            auto seen = std::make_shared<Seen>();
            PlayCase close = Case(row, frames, false, seen);
            chunk.closes.emplace_back(close.name, seen);
            chunk.cases.push_back({close, [](const PlayResult& result) {
                                       EXPECT_TRUE(result.failures.empty()) << result.Report();
                                   }});
        }
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

class PlayCloseKeeps : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PlayCloseKeeps, WhatThePlayerDidAsTheMenusSaveKeepsIt)
{
    std::vector<Chunk> chunks = Table();
    Chunk& chunk = chunks[GetParam()];
    QorvTest::PlayAndCheck(chunk.cases);
    ASSERT_FALSE(chunk.oracle->outcome.empty()) << "the menu's way never came back into the room";
    for (const auto& [name, seen] : chunk.closes) {
        SCOPED_TRACE(name);
        // The held item apart: the close keeps it on the cursor, the menu's way put it back first.
        std::string outcome = seen->outcome;
        if (const auto held = outcome.find("held "); held != std::string::npos)
            outcome.erase(held, outcome.find('\n', held) + 1 - held);
        EXPECT_EQ(outcome, chunk.oracle->outcome);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayCloseKeeps, ::testing::Range<std::size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Table()[info.param].name; });

} // namespace
} // namespace close_keeps

namespace close_keeps {
namespace {

std::string SaveBytes(const QorvTest::PlayDriver& driver)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(driver.Folder()))
        if (entry.path().filename() == "Player.save") {
            std::ifstream in(entry.path(), std::ios::binary);
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    return {};
}

// A new game over the save of a finished one ("play again"): idle in its first room and closed, it leaves that
// save as it is; its first press (the rope) is its own, and the close then keeps the new game.
TEST(PlayCloseKeepsNewGame, TheEarlierGamesSaveStaysUntilTheFirstPress)
{
    QorvTest::PlayOptions options;
    options.dataFiles = {{"_Investigations/_investigations.list", "01\n"}}; // the case alone: its end ends the game
    QorvTest::PlayDriver driver(options);
    const std::string toTheEnd = std::string(QorvTest::kPlayFromAFreshAccount) + QorvTest::kQuayToTheKeepersRoom +
                                 QorvTest::kKeepersRoomToTheLetter +
                                 "clickalong interruption 650 600 until controller 17\nclose\n";
    PlayResult result = driver.Run(QorvTest::PlayScript::FromText(toTheEnd));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    const std::string finished = SaveBytes(driver);
    ASSERT_FALSE(finished.empty());

    const std::string playAgain = "until state 8\n" + kPlay + "until state 22\n" // the question to play again
                                  "move 412 424\nframes 2\nclick\n"             // "Yes"
                                  "until investigation 7\nexpect room Quay\n";
    result = driver.Run(QorvTest::PlayScript::FromText(playAgain + "wait 3\nclose\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(SaveBytes(driver), finished) << "nothing pressed in the new game: the finished game's save stays";

    result = driver.Run(QorvTest::PlayScript::FromText(playAgain + "move 320 626\nframes 2\nclick\nframes 5\nclose\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_NE(SaveBytes(driver), finished);
    result = driver.Run(QorvTest::PlayScript::FromText("until state 8\n" + kPlay +
                                                       "until controller 16\nuntil investigation 7\n"
                                                       "expect room Quay\nexpect inventory ROPE\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
} // namespace close_keeps
