// The demo chapter played from Play to its end as its recording plays it, saved, quit and restored at every
// room it enters: the restored game is the saved one (its save written again is the same file, and the
// rooms, stack, inventory, tasks, items and scripts' state read the same), and it plays on to the end.
#include "support/play/play_driver.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"

#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Qorv::Platform::ToUtf8;
using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;
using QorvTest::PlayView;

// After the recording reached a room: the room settles, the game is saved, the player quits, starts the
// program again from that save (the close's own save, a frame later, is dropped) and presses Play; the saved
// game goes on in that room. "@" is the room's name. The game saves in a room's own state (7), never while its
// script runs (10).
constexpr const char* kSaveQuitRestore = "wait 1.0\n"
                                         "until investigation 7\n"
                                         "save\n"
                                         "reload\n"
                                         "until state 8\n"
                                         "move 512 314\n"
                                         "frames 2\n"
                                         "click\n"
                                         "until controller 16\n"
                                         "expect room @\n"
                                         "until investigation 7\n";

// The recording with the save, quit and restore after every "until room R" and "expect room R", and
// before a "close" that ends the recording in a room.
PlayScript WithSavesAtEveryRoom(const PlayScript& recording, int& saves)
{
    PlayScript script;
    script.name = recording.name + " (saved and restored at every room)";
    std::string room; // the room the recording plays in, empty when it left the rooms
    auto addBlock = [&](const QorvTest::PlayStep& at) {
        std::string block = kSaveQuitRestore;
        block.replace(block.find('@'), 1, room);
        for (QorvTest::PlayStep added : PlayScript::FromText(block).steps) {
            added.line = at.line;
            added.text = at.text + " -> " + added.text;
            script.steps.push_back(std::move(added));
        }
        ++saves;
    };
    for (const QorvTest::PlayStep& step : recording.steps) {
        const auto& w = step.words;
        if (w[0] == "close" && !room.empty()) addBlock(step);
        script.steps.push_back(step);
        if (w.size() >= 2 && w[0] == "until" && w[1] == "state") room.clear();
        if (w.size() != 3 || (w[0] != "until" && w[0] != "expect") || w[1] != "room" || w[2] == "none") continue;
        room = w[2];
        addBlock(step);
    }
    return script;
}

CSpyMain* Controller(const PlayView& view)
{
    return view.game ? view.game->GetSpyMain() : nullptr;
}

std::string Name(const CRoomBase* room)
{
    return room ? ToUtf8(room->GetRoomName()) : "none";
}

void Tasks(std::ostream& out, const char* kind, const GroupItemsTaskList& tasks)
{
    out << " " << kind << ":";
    for (const CGroupItemsTask& task : tasks) {
        out << " " << ToUtf8(task.GetName()) << "/" << task.GetOpenCount() << "[";
        for (const RoomTaskItem& item : task.GetItems())
            out << ToUtf8(item.name) << ",";
        out << "]";
    }
}

void Script(std::ostream& out, const std::string& owner, cEventsData& script)
{
    out << "script " << owner << ":";
    for (auto& [name, function] : script.GetStandardFunctions())
        if (function.mCounter != 0) out << " " << ToUtf8(name) << "=" << function.mCounter;
    for (auto& [name, function] : script.GetUserFunctions())
        out << " " << ToUtf8(name) << "=" << function.mCounter;
    for (auto& [name, block] : script.GetItemBlocks()) {
        out << " item " << ToUtf8(name) << "=" << block.mCounter << "/" << block.mPickFunction.mCounter;
        for (auto& [subject, s] : block.mSubjects)
            out << " " << ToUtf8(subject) << "=" << s.mCounter;
    }
    for (const auto& [name, param] : script.GetUserParams())
        out << " " << ToUtf8(name) << ":" << ToUtf8(param.mInitial) << "->" << ToUtf8(param.mCurrent);
    out << "\n";
}

// What the player's game is: where the investigation stands, its room stack, the personage's inventory and
// task lists, every room's items and every script's counters and parameters.
std::string GameState(const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return "no investigation";
    std::ostringstream out;
    out << "investigation " << ToUtf8(investigation->GetName()) << " state " << investigation->GetState()
        << " room " << Name(investigation->GetCurrentRoom()) << " previous " << Name(investigation->GetPreviousRoom())
        << " parent " << Name(investigation->GetParentRoom()) << " jump " << ToUtf8(investigation->GetLastJumpTarget())
        << " music " << ToUtf8(investigation->GetCurrentMusic()) << " map " << investigation->IsMapButtonEnabled()
        << " findall " << investigation->IsFindAllMode() << "\nstack:";
    for (const CRoomBase* room : investigation->GetRoomStack())
        out << " " << Name(room);
    CDialogSpyGamePanel& panel = controller->GetGameDialogSet()->GetGamePanel();
    out << "\nhints " << panel.GetStaticPanel().GetHintCount() << " panel mode " << panel.GetMode();
    if (const GroupItemsTaskList* shown = panel.GetDynamicPanel().GetRoomTaskList())
        Tasks(out, "shows", *shown);
    out << " inventory " << (panel.GetDynamicPanel().GetInventory() == investigation->GetCurrentInventory()) << "\n";
    if (CPersonage* personage = investigation->GetCurrentPersonage()) {
        out << "personage " << ToUtf8(personage->GetName()) << " inventory:";
        for (const CSpyItem* item : personage->GetInventory().GetItems())
            out << " " << ToUtf8(item->GetName());
        out << "\n";
        for (const auto& [room, info] : personage->GetRoomInfos()) {
            out << "room info " << ToUtf8(room) << " entered " << info.enterCount << " task " << ToUtf8(info.roomTask);
            Tasks(out, "tasks", info.roomTasks);
            Tasks(out, "ispy", info.iSpyTasks);
            out << "\n";
        }
    }
    if (const cGlobalEventsMan* events = investigation->GetGlobalEvents())
        out << "ends " << events->IsInvEnd() << events->IsGameEnd() << "\n";
    Script(out, "investigation", *investigation->GetEventScript());
    for (const auto& [name, room] : controller->GetRoomsManager()->GetRooms()) {
        if (!room) continue;
        out << "room " << ToUtf8(name) << " held " << (room->GetHeldItem() ? ToUtf8(room->GetHeldItem()->GetName()) : "none")
            << " items:";
        for (const CSpyItem* item : room->GetItems().GetItems())
            out << " " << ToUtf8(item->GetName()) << "=" << item->IsVisible() << "/" << item->GetState();
        out << "\n";
        Script(out, ToUtf8(name), room->GetEvents());
    }
    return out.str();
}

fs::path FindUserFile(const PlayDriver& driver, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(driver.Folder()))
        if (entry.path().filename() == name) return entry.path();
    return {};
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", differences at";
    int listed = 0;
    for (std::size_t at = 0; at < a.size() && at < b.size() && listed < 8; ++at)
        if (a[at] != b[at]) {
            text += " " + std::to_string(at) + " (" + std::to_string(static_cast<unsigned char>(a[at])) + " -> " +
                    std::to_string(static_cast<unsigned char>(b[at])) + ")";
            ++listed;
        }
    return text;
}

// Whether a save written again right after its restore is the restored one: byte for byte, except that a
// game panel strip saved hidden (1) or closing (3) comes back opening (2), since a restore applies its tab
// again, and that a drawing canvas saved undrawn (0) comes back drawn (1), since its load shows the loaded
// mask; at most one byte of each kind and the archive's closing check sum may then differ.
bool WrittenAgainAsRestored(const std::string& restoredFrom, const std::string& written)
{
    constexpr std::size_t kCheckSumBytes = 4;
    if (restoredFrom.size() != written.size() || written.size() < kCheckSumBytes) return false;
    int opened = 0;
    int drawn = 0;
    for (std::size_t at = 0; at + kCheckSumBytes < written.size(); ++at) {
        if (restoredFrom[at] == written[at]) continue;
        if ((restoredFrom[at] == 1 || restoredFrom[at] == 3) && written[at] == 2) {
            if (++opened > 1) return false;
        } else if (restoredFrom[at] == 0 && written[at] == 1) {
            if (++drawn > 1) return false;
        } else {
            return false;
        }
    }
    return opened == 1 || restoredFrom == written;
}

// Plays a recording with a save, quit and restore at every room; every restore is checked on its first
// frame.
void PlayWithSaves(const std::string& recording, QorvTest::DataForm form, int atLeast)
{
    PlayOptions options;
    options.form = form;
    options.maxSeconds = 600.0f;
    PlayDriver* driver = nullptr;
    std::string saved;      // the game's state when it was saved
    int savedInRun = 0;     // the program run that saved it
    int restores = 0;
    options.onSave = [&](const PlayView& view) {
        saved = GameState(view);
        savedInRun = view.run;
    };
    options.onFrame = [&](const PlayView& view) {
        CSpyMain* controller = Controller(view);
        if (savedInRun == 0 || view.run == savedInRun || !controller ||
            controller->GetState() != CSpyMain::STATE_PLAYING)
            return;
        // The first frame of the restored game: nothing has run in it since the restore.
        savedInRun = 0;
        ++restores;
        const fs::path file = FindUserFile(*driver, "Player.save");
        const std::string restoredFrom = Bytes(file);
        EXPECT_EQ(GameState(view), saved) << "restore " << restores;
        ASSERT_TRUE(controller->SaveGameIfAllowed());
        const std::string written = Bytes(file);
        EXPECT_TRUE(WrittenAgainAsRestored(restoredFrom, written))
            << "restore " << restores << ": the save written again differs, " << FirstDifference(restoredFrom, written);
    };
    PlayDriver run(options);
    driver = &run;
    int saves = 0;
    const PlayScript script = WithSavesAtEveryRoom(PlayScript::FromFile(recording), saves);
    ASSERT_GE(saves, atLeast) << "the recording enters the rooms";
    const PlayResult result = run.Run(script);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(restores, saves);
    EXPECT_EQ(result.log.find("Serialization error"), std::string::npos);
}

// The chapter's rooms and, after its end, the hall of the case that follows it: each saved, quit and
// restored; the game then plays to its end.
TEST(PlayChapterSaves, EveryRoomOfTheChapterIsSavedQuitAndRestoredAsItWasAndTheChapterPlaysToItsEnd)
{
    PlayWithSaves("play_to_the_end.play", QorvTest::DataForm::Folder, 4);
}

TEST(PlayChapterSaves, TheSameFromTheDataContainer)
{
    PlayWithSaves("play_to_the_end.play", QorvTest::DataForm::Pak, 4);
}

// The quay's store: the key from the boathouse in the inventory on the way back, then the boat's gear
// filling the strip past its width and the store's door opened with the key.
TEST(PlayChapterSaves, TheInventoryAndTheOpenedStoreAreRestoredAsTheyWere)
{
    PlayWithSaves("store_door.play", QorvTest::DataForm::Folder, 4);
}

// The keeper's room saved with its bottle hanging and again with the bottle down: the restored bottle is
// still held by the room's physics, and the click after the restore drops it to the floor.
TEST(PlayChapterSaves, TheKeepersRoomPhysicsIsRestoredAndTheBottleStillFalls)
{
    PlayWithSaves("keepers_room_physics.play", QorvTest::DataForm::Folder, 3);
}

// The boathouse off the chapter's way: its tasks, a found hidden object and the oar in the boat come back.
TEST(PlayChapterSaves, TheBoathouseIsRestoredWithItsTasksAndItemsAsTheyWere)
{
    PlayWithSaves("boathouse.play", QorvTest::DataForm::Folder, 3);
}

// The archive's code for a save file or, with no path, for the bytes in memory; 0 when it loads.
int LoadCode(const std::string& bytes, const std::wstring& path = {})
{
    Qorv::aSerialize::aSerializeArchive archive;
    // From bytes of the element type: one block copy (chars copied one by one cost this test a third of its time).
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::vector<std::uint8_t> buffer(first, first + bytes.size());
    int code = 0;
    try {
        path.empty() ? archive.LoadFromBuffer(buffer) : archive.LoadFromFile(path);
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        code = e.GetCode();
    }
    archive.CancelOperation();
    return code;
}

// A save the game made deep in the chapter (a close-up over its room), cut short at every byte and with
// every byte changed: the archive refuses each with its check-sum code. The game's own loading gets the
// damaged files from the disk for every byte of the file's first 256 and last 8 bytes and a fixed sample
// of 256 bytes between (every byte would take minutes under the sanitizers) and refuses each without a
// crash; the save itself then plays on.
TEST(PlayChapterSaves, ASaveCutShortOrWithAnyByteChangedIsRefusedWithTheArchiveCodes)
{
    // The recording's way into the chapter's last room, the chest's close-up, and the save there.
    const PlayScript recording = PlayScript::FromFile("play_to_the_end.play");
    PlayScript intoTheLastRoom;
    std::size_t last = 0;
    for (std::size_t i = 0; i < recording.steps.size(); ++i)
        if (recording.steps[i].words.size() == 3 && recording.steps[i].words[1] == "room" &&
            recording.steps[i].words[2] == "KeepersChest")
            last = i;
    ASSERT_GT(last, 0u);
    intoTheLastRoom.steps.assign(recording.steps.begin(), recording.steps.begin() + std::ptrdiff_t(last) + 1);
    for (QorvTest::PlayStep step : PlayScript::FromText("until investigation 7\nwait 2.0\nsave\nclose\n").steps)
        intoTheLastRoom.steps.push_back(std::move(step));
    const std::string lastRoom = recording.steps[last].words[2];

    PlayOptions options;
    std::string good;
    fs::path file;
    std::set<std::size_t> byTheGame; // the cut sizes and changed bytes the game loads from the disk
    int refusedByTheGame = 0;
    std::map<int, int> codes; // the game's loading: archive code -> damaged files refused with it
    options.onFrame = [&](const PlayView& view) {
        CSpyMain* controller = Controller(view);
        if (good.empty() || refusedByTheGame > 0 || !controller || controller->GetState() != CSpyMain::STATE_MENU_IDLE)
            return;
        const std::wstring path = Profile::GetCurrent().GetSavePath(L""); // as the game names the file
        auto refuse = [&](const std::string& bytes) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            ++codes[LoadCode(bytes, path)];
            EXPECT_FALSE(controller->LoadGame(path)) << bytes.size() << " bytes";
            refusedByTheGame += controller->GetState() == CSpyMain::STATE_MENU_IDLE;
        };
        for (const std::size_t size : byTheGame)
            refuse(good.substr(0, size));
        std::string changed = good;
        for (const std::size_t at : byTheGame) {
            changed[at] = char(changed[at] ^ (1 + at % 255));
            refuse(changed);
            changed[at] = good[at];
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    };
    PlayDriver driver(options);
    PlayResult result = driver.Run(intoTheLastRoom);
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    file = FindUserFile(driver, "Player.save");
    good = Bytes(file);
    ASSERT_GT(good.size(), 1024u);
    ASSERT_EQ(LoadCode(good), 0);

    // Every cut and every changed byte (a different change at every byte) in memory.
    std::map<int, int> inMemory;
    for (std::size_t size = 0; size < good.size(); ++size)
        ++inMemory[LoadCode(good.substr(0, size))];
    std::string changed = good;
    for (std::size_t at = 0; at < good.size(); ++at) {
        changed[at] = char(changed[at] ^ (1 + at % 255));
        ++inMemory[LoadCode(changed)];
        changed[at] = good[at];
    }
    EXPECT_EQ(inMemory, (std::map<int, int>{{Qorv::aSerialize::EXC_CRC_FAILED, int(2 * good.size())}}));

    for (std::size_t at = 0; at < 256; ++at)
        byTheGame.insert({at, good.size() - 1 - at % 8});
    std::mt19937 random(2026);
    while (byTheGame.size() < 256 + 8 + 256)
        byTheGame.insert(std::uniform_int_distribution<std::size_t>(256, good.size() - 9)(random));
    result = driver.Run(PlayScript::FromText("until state 8\n"
                                             "move 512 314\n"
                                             "frames 2\n"
                                             "click\n"
                                             "until controller 16\n"
                                             "expect room " + lastRoom + "\n"
                                             "expect nolog Serialization error\n"
                                             "expect log Failed load the save-file: CRC failed in file\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(refusedByTheGame, int(2 * byTheGame.size()));
    // Only the empty file cannot be opened; every other damage fails the check sum.
    EXPECT_EQ(codes, (std::map<int, int>{{Qorv::aSerialize::EXC_OPEN_FILE, 1},
                                         {Qorv::aSerialize::EXC_CRC_FAILED, int(2 * byTheGame.size() - 1)}}));
}

} // namespace
