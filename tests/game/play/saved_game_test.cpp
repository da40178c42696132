// The player's saved game as the running program writes and reads it: its layout, a damaged file kept
// aside, the end of the investigation list, and saves switched off in Game.ini.
#include "support/play/play_driver.h"

#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Puzzles/saved_tree_edit.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;
using QorvTest::PlayView;

// A fresh account's first player, then Play from the main menu into the first room.
const std::string kPlayToFirstRoom = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
constexpr const char* kSavedFirstPlayer = "until state 9\nkey Escape\n";
// The same on an account that has its player already.
constexpr const char* kSavedPlayAgain = "until state 8\n"
                                   "move 512 314\n"
                                   "frames 2\n"
                                   "click\n";

// The "bad_saves" notice over the menu or the loading screen, answered with its OK.
constexpr const char* kBadSavesNotice = "until widget DialogOkRED visible\n"
                                        "expect text DialogOkRED/text Your saved games could not be read and were set aside.\n"
                                        "move 512 424\n"
                                        "frames 2\n"
                                        "click\n"
                                        "until widget DialogOkRED hidden\n";

fs::path FindSavedUserFile(const PlayDriver& driver, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(driver.Folder()))
        if (entry.path().filename() == name) return entry.path();
    return {};
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

CSpyMain* SpyMainOf(const PlayView& view)
{
    return view.game ? view.game->GetSpyMain() : nullptr;
}

bool InFirstRoom(const PlayView& view)
{
    CSpyMain* controller = SpyMainOf(view);
    return controller && controller->GetState() == CSpyMain::STATE_PLAYING &&
           controller->GetInvestigation()->GetState() == CInvestigation::STATE_IN_ROOM;
}

// A game played from a fresh account into its first room, where it saves once; `saved` turns true again
// when a later run of the driver saves in its first room after the test set it back to false.
struct FirstRoomSave {
    bool saved = false;
    PlayDriver driver{SavingOptions(saved)};
    fs::path file;
    PlayResult result;

    static PlayOptions SavingOptions(bool& saved)
    {
        PlayOptions options;
        options.onFrame = [&saved](const PlayView& view) {
            if (!saved && InFirstRoom(view)) saved = SpyMainOf(view)->SaveGameIfAllowed();
        };
        return options;
    }
    // The first run, `more` played in the room; its save file.
    void Play(const std::string& more = "close\n")
    {
        result = driver.Run(PlayScript::FromText(kPlayToFirstRoom + more));
        ASSERT_TRUE(result.failures.empty()) << result.Report();
        file = FindSavedUserFile(driver, "Player.save");
        ASSERT_FALSE(file.empty());
    }
};

// What the root of a saved game holds.
struct SavedGame {
    std::uint8_t version = 0xFF;
    std::wstring investigation;
    std::int32_t index = -1;
    std::int32_t hints = -1;
    std::vector<std::wstring> rooms;
    std::uint8_t gameOver = 0xFF;
    std::uint8_t investigationSaved = 0xFF;
    bool hasInvestigation = false;
};

SavedGame ReadSave(const fs::path& path)
{
    const std::string bytes = FileBytes(path);
    std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(buffer);
    SavedGame saved;
    const Qorv::aSerialize::aSerializeUnitPtr spyMain = archive.GetChildSystem(L"<SpyMain>", true);
    spyMain->SerializeBytes(&saved.version, 1);
    Qorv::aSerialize::SerializeWString(*spyMain, saved.investigation);
    spyMain->SerializeInt(saved.index);
    spyMain->SerializeInt(saved.hints);
    Qorv::aSerialize::SerializeStringVector(*spyMain, saved.rooms);
    spyMain->Finish();
    archive.SerializeBytes(&saved.gameOver, 1);
    archive.SerializeBytes(&saved.investigationSaved, 1);
    saved.hasInvestigation = archive.IsExistSavedEntity(L"<Investigation: 01>");
    archive.CancelOperation();
    return saved;
}

TEST(PlaySavedGame, TheFileHoldsTheControllerTheGameOverByteAndTheInvestigation)
{
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play("frames 2\nclose\n"));
    auto& [saved, driver, file, result] = play;
    ASSERT_TRUE(saved);
    const SavedGame game = ReadSave(file);
    EXPECT_EQ(game.version, 0);
    EXPECT_EQ(game.investigation, L"01");
    EXPECT_EQ(game.index, 0);
    EXPECT_EQ(game.hints, 1);
    EXPECT_NE(std::find(game.rooms.begin(), game.rooms.end(), L"Quay"), game.rooms.end());
    EXPECT_EQ(game.gameOver, 0);
    EXPECT_EQ(game.investigationSaved, 1);
    EXPECT_TRUE(game.hasInvestigation);
    EXPECT_TRUE(FindSavedUserFile(driver, "Player.damaged.save").empty());
}

// The investigation ends with nothing after it in the list: the completed counter rises, the file says
// the game is over without an investigation part, and the next Play offers to play again.
TEST(PlaySavedGame, TheLastInvestigationEndsTheGameAndTheNextStartOffersToPlayAgain)
{
    // A new process's player options: the first player copies them, and an earlier test in this process
    // may have played through the investigations.
    Profile::GetCurrent() = Profile();
    PlayOptions options;
    options.dataFiles = {{"_Investigations/_investigations.list", "01\n"}}; // the chapter alone in the list
    bool finished = false;
    std::uint32_t completedBefore = 99;
    options.onFrame = [&](const PlayView& view) {
        if (finished || !InFirstRoom(view)) return;
        completedBefore = Profile::GetCurrent().GetInvestigationsCompleted();
        finished = true;
        EXPECT_FALSE(SpyMainOf(view)->NextInvestigation());
    };
    PlayDriver driver(options);
    PlayResult result = driver.Run(PlayScript::FromText(std::string(kSavedFirstPlayer) + kSavedPlayAgain +
                                                        "until state 26\n" // the demo's end picture
                                                        "expect controller 17\n"
                                                        "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(completedBefore, 0u);
    EXPECT_EQ(Profile::GetCurrent().GetInvestigationsCompleted(), 1u);
    const SavedGame game = ReadSave(FindSavedUserFile(driver, "Player.save"));
    EXPECT_EQ(game.gameOver, 1);
    EXPECT_EQ(game.investigationSaved, 0);
    EXPECT_FALSE(game.hasInvestigation);

    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + "until state 22\nexpect controller 17\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

// A save that cannot be read is copied aside before anything writes the save again; the investigation
// starts fresh. Two ways of damage: a changed byte (the file's check fails) and an investigation part
// that does not fit this game (found while restoring).
TEST(PlaySavedGame, ADamagedSaveIsKeptAsideAndAFreshGameStarts)
{
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play());
    bool& saved = play.saved;
    PlayDriver& driver = play.driver;
    const fs::path& file = play.file;
    PlayResult& result = play.result;

    // A changed byte.
    std::string damaged = FileBytes(file);
    damaged[damaged.size() / 2] ^= 0x5A;
    PutBytes(file, damaged);
    saved = false;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + kBadSavesNotice +
                                             "until investigation 7\n"
                                             "expect room Quay\n"
                                             "expect log Failed load the save-file: CRC failed in file\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    const fs::path copy = FindSavedUserFile(driver, "Player.damaged.save");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(FileBytes(copy), damaged);
    EXPECT_NE(result.log.find("The unreadable save-file was kept as \"" + copy.string() + "\"."), std::string::npos)
        << result.log;
    EXPECT_TRUE(saved) << "the fresh game saves again";
    EXPECT_NE(FileBytes(file), damaged);

    // A good file whose investigation part is not this game's: the first copy stays as it is.
    {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        const Qorv::aSerialize::aSerializeUnitPtr spyMain = archive.GetChildSystem(L"<SpyMain>", true);
        std::uint8_t version = 0;
        std::wstring name = L"01";
        std::int32_t index = 0, hints = 1;
        std::vector<std::wstring> rooms;
        spyMain->SerializeBytes(&version, 1);
        Qorv::aSerialize::SerializeWString(*spyMain, name);
        spyMain->SerializeInt(index);
        spyMain->SerializeInt(hints);
        Qorv::aSerialize::SerializeStringVector(*spyMain, rooms);
        std::uint8_t gameOver = 0, investigationSaved = 1;
        archive.SerializeBytes(&gameOver, 1);
        archive.SerializeBytes(&investigationSaved, 1);
        const Qorv::aSerialize::aSerializeUnitPtr investigation = archive.GetChildSystem(L"<Investigation: 01>");
        investigation->SerializeBytes(&version, 1);
        archive.Close();
        PutBytes(file, std::string(bytes.begin(), bytes.end()));
    }
    // It restarts fresh within the same load, without a notice (the restore stopped half-way: the fresh
    // start follows a frame later).
    saved = false;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "until investigation 7\n"
                                             "expect room Quay\n"
                                             "expect widget DialogOkRED hidden\n"
                                             "expect log Save-file does not approach for this version, investigation restart.\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(FileBytes(copy), damaged);
    const fs::path second = FindSavedUserFile(driver, "Player.damaged2.save");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(ReadSave(second).investigationSaved, 1);
    EXPECT_TRUE(saved);
}

// A sound save whose controller part names what the list does not hold: a game-over save whose index is the
// largest the file can carry has no next line (the game is over), and an investigation the list lacks is no
// game to go on with (set aside, a fresh game, and no line of the controller's own).
TEST(PlaySavedGame, AnIndexAtItsLimitEndsTheGameAndAnUnlistedInvestigationStartsAFreshOne)
{
    const auto writeSave = [](const fs::path& path, std::wstring name, std::int32_t index, std::uint8_t gameOver) {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        const Qorv::aSerialize::aSerializeUnitPtr spyMain = archive.GetChildSystem(L"<SpyMain>", true);
        std::uint8_t version = 0, investigationSaved = 0;
        std::int32_t hints = 1;
        std::vector<std::wstring> rooms;
        spyMain->SerializeBytes(&version, 1);
        Qorv::aSerialize::SerializeWString(*spyMain, name);
        spyMain->SerializeInt(index);
        spyMain->SerializeInt(hints);
        Qorv::aSerialize::SerializeStringVector(*spyMain, rooms);
        archive.SerializeBytes(&gameOver, 1);
        archive.SerializeBytes(&investigationSaved, 1);
        archive.Close();
        PutBytes(path, std::string(bytes.begin(), bytes.end()));
    };
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play());
    bool& saved = play.saved;
    PlayDriver& driver = play.driver;
    const fs::path& file = play.file;
    PlayResult& result = play.result;

    writeSave(file, L"01", std::numeric_limits<std::int32_t>::max(), 1);
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + "until state 22\nexpect controller 17\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_TRUE(FindSavedUserFile(driver, "Player.damaged.save").empty());

    writeSave(file, L"99", 0, 0);
    saved = false;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + kBadSavesNotice +
                                             "until investigation 7\n"
                                             "expect room Quay\n"
                                             "expect nolog CSpyMain::LoadGame\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_FALSE(FindSavedUserFile(driver, "Player.damaged.save").empty());
    EXPECT_TRUE(saved);
}

// The investigation's name is saved as a 32-bit length and its UTF-16 characters: a save that holds it as
// an archive integer and the characters (the older form) is refused as damaged, kept aside, the player
// told, and a fresh game starts.
TEST(PlaySavedGame, ANameSavedWithAnArchiveIntegerLengthIsRefusedAsDamaged)
{
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play());
    bool& saved = play.saved;
    PlayDriver& driver = play.driver;
    const fs::path& file = play.file;
    PlayResult& result = play.result;

    const auto nameIn = [](bool plainLength) {
        return PuzzleTest::Written([&](Qorv::aSerialize::aSerializeUnit& unit) {
            std::uint8_t version = 0;
            std::wstring name = L"01";
            unit.SerializeBytes(&version, 1);
            if (plainLength)
                Qorv::aSerialize::SerializeWString(unit, name);
            else
                unit.SerializeString(name);
        });
    };
    const std::vector<std::uint8_t> current = nameIn(true), older = nameIn(false);
    const std::string good = FileBytes(file);
    bool found = false;
    const std::vector<std::uint8_t> rewritten = PuzzleTest::Rewrite(
        std::vector<std::uint8_t>(good.begin(), good.end()),
        [&](const std::wstring& name, std::vector<std::uint8_t>& data, std::vector<Qorv::aSerialize::aSerializeUnitPtr>&) {
            if (name != L"<SpyMain>" || !std::equal(current.begin(), current.end(), data.begin())) return;
            data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(current.size()));
            data.insert(data.begin(), older.begin(), older.end());
            found = true;
        });
    ASSERT_TRUE(found) << "the name is saved with a 32-bit length";
    const std::string damaged(rewritten.begin(), rewritten.end());
    PutBytes(file, damaged);

    saved = false;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + kBadSavesNotice +
                                             "until investigation 7\n"
                                             "expect room Quay\n"
                                             "expect log Failed load the save-file: There is no more data in saved object.\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    const fs::path copy = FindSavedUserFile(driver, "Player.damaged.save");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(FileBytes(copy), damaged);
    EXPECT_TRUE(saved) << "the fresh game saves again";
    EXPECT_EQ(ReadSave(file).investigation, L"01");
}

// The investigation's own state read back by the running program, the file's check sum good: a game saved
// in a room state that names no room is set aside and the case started afresh within the same load; another
// room's scene item saved on the cursor is let go, and the game goes on in its room with the cursor empty.
TEST(PlaySavedGame, ASaveWithoutItsRoomIsSetAsideAndAnotherRoomsItemSavedHeldIsLetGo)
{
    struct Case {
        const char* what;
        // Puts the fault into the running game before its save (true) and takes it out after (false).
        std::function<void(CInvestigation&, CRoomBase& room, bool)> fault;
        std::string next; // the next Play's lines after the main menu's Play
    };
    const auto anotherRoomsItem = [](const CRoomBase& room) -> CSpyItem* {
        for (const auto& [name, other] : CRoomsManager::GetSingleton().GetRooms())
            if (other.get() != &room)
                for (CSpyItem* item : other->GetItems().GetItems())
                    if (!item->IsQuestItem()) return item;
        return nullptr;
    };
    const Case cases[] = {
        {"no current room",
         [](CInvestigation& game, CRoomBase& room, bool in) { game.SetCurrentRoom(in ? nullptr : &room); },
         std::string("until controller 16\n"
                     "until investigation 7\n"
                     "expect room Quay\n"
                     "expect widget DialogOkRED hidden\n"
                     "expect log has no current room; the save does not fit the game.\n"
                     "expect userfile Player.damaged.save exists\n")},
        {"another room's item held",
         [&](CInvestigation&, CRoomBase& room, bool in) {
             room.CRoomBase::SetHeldItem(in ? anotherRoomsItem(room) : nullptr);
             ASSERT_TRUE(!in || room.GetHeldItem());
         },
         "until investigation 7\n"
         "expect room Quay\n"
         "expect held none\n"
         "expect log was saved holding\n"
         "expect log it is let go.\n"
         "expect userfile Player.damaged.save missing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayOptions options;
        bool saved = false;
        options.onFrame = [&](const PlayView& view) {
            if (saved || !InFirstRoom(view)) return;
            CInvestigation& game = *SpyMainOf(view)->GetInvestigation();
            CRoomBase& room = *game.GetCurrentRoom();
            c.fault(game, room, true);
            saved = SpyMainOf(view)->SaveGameIfAllowed();
            c.fault(game, room, false);
        };
        PlayDriver driver(options);
        PlayResult result = driver.Run(PlayScript::FromText(std::string(kPlayToFirstRoom) + "close\n"));
        ASSERT_TRUE(result.failures.empty()) << result.Report();
        ASSERT_TRUE(saved);
        result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + c.next + "close\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

// The file's bytes with the CRC of all but the last four put into them again.
std::string WithCrcMended(std::string bytes)
{
    const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

// Floats of the game's state that are not finite (scene items' angles and turning centre: NaN, -infinity and
// +infinity, as play could make them) are saved as the nearest finite values, with one log line for the
// save: the next start restores the save, the items hold 0, the largest negative and the largest float, and
// the case goes on (the door takes the player on, and that room's save restores too).
TEST(PlaySavedGame, FloatsThatAreNotFiniteAreSavedFiniteAndTheCaseGoesOn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float most = std::numeric_limits<float>::max();
    enum { kSaving, kRestoring, kGoingOn } phase = kSaving;
    bool saved = false;
    bool clicked = false;
    std::vector<float> restored;
    PlayOptions options;
    options.onFrame = [&](const PlayView& view) {
        if (!InFirstRoom(view)) return;
        CRoomBase& room = *SpyMainOf(view)->GetInvestigation()->GetCurrentRoom();
        const auto& items = room.GetItems().GetItems();
        ASSERT_GE(items.size(), 2u);
        CSpyItem& first = *items.front();
        CSpyItem& second = *items.back();
        if (phase == kSaving && !saved) {
            const float angles[] = {first.GetAngle(), second.GetAngle()};
            const Qorv::aVector2 pivot = first.GetPivot();
            first.SetAngle(nan, false);
            first.SetPivot({pivot.x, inf}, false);
            second.SetAngle(-inf, false);
            saved = SpyMainOf(view)->SaveGameIfAllowed();
            first.SetAngle(angles[0], false);
            first.SetPivot(pivot, false);
            second.SetAngle(angles[1], false);
        } else if (phase == kRestoring && restored.empty()) {
            restored = {first.GetAngle(), first.GetPivot().y, second.GetAngle()};
        } else if (phase == kGoingOn && !clicked) {
            clicked = true;
            room.GetEvents().ClickItem(L"DOOR");
        }
    };
    PlayDriver driver(options);
    PlayResult result = driver.Run(PlayScript::FromText(kPlayToFirstRoom + "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    ASSERT_TRUE(saved);
    const std::string line = "floats that were not finite were saved as the nearest finite value in the file";
    std::size_t lines = 0;
    for (std::size_t at = result.log.find(line); at != std::string::npos; at = result.log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << result.log;

    phase = kRestoring;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "until investigation 7\n"
                                             "expect room Quay\n"
                                             "expect nolog Failed load the save-file\n"
                                             "expect nolog Save-file does not approach\n"
                                             "expect userfile Player.damaged.save missing\n"
                                             "frames 10\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(restored, (std::vector<float>{0.0f, most, -most}));

    phase = kGoingOn;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "until room KeepersRoom\n"
                                             "until userfile Player.save exists\n"
                                             "frames 10\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_TRUE(clicked);
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "expect room KeepersRoom\n"
                                             "expect userfile Player.damaged.save missing\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

// A save changed by hand so that a float holds NaN or an infinity (an item's angle, its check sum mended) is
// not the game's own: it is set aside and the case starts afresh within the same load, without a notice; the
// fresh game's own save is read back whole.
TEST(PlaySavedGame, AFloatThatIsNotFiniteInASaveChangedByHandSetsItAside)
{
    const float marker = 1234.5f;
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(value);
        PlayOptions options;
        bool saved = false;
        bool marked = true;
        options.onFrame = [&](const PlayView& view) {
            if (saved || !InFirstRoom(view)) return;
            CSpyItem& item = *SpyMainOf(view)->GetInvestigation()->GetCurrentRoom()->GetItems().GetItems().front();
            const float angle = item.GetAngle();
            if (marked) item.SetAngle(marker, false);
            saved = SpyMainOf(view)->SaveGameIfAllowed();
            item.SetAngle(angle, false);
        };
        PlayDriver driver(options);
        PlayResult result = driver.Run(PlayScript::FromText(kPlayToFirstRoom + "close\n"));
        ASSERT_TRUE(result.failures.empty()) << result.Report();
        ASSERT_TRUE(saved);
        const fs::path file = FindSavedUserFile(driver, "Player.save");
        std::string bytes = FileBytes(file);
        const std::string from(reinterpret_cast<const char*>(&marker), 4);
        const std::string to(reinterpret_cast<const char*>(&value), 4);
        std::size_t changed = 0;
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 4), ++changed)
            bytes.replace(at, 4, to);
        ASSERT_GT(changed, 0u);
        const std::string damaged = WithCrcMended(bytes);
        PutBytes(file, damaged);

        saved = false;
        marked = false;
        result = driver.Run(PlayScript::FromText(
            std::string(kSavedPlayAgain) +
            "until controller 16\n"
            "until investigation 7\n"
            "expect room Quay\n"
            "expect widget DialogOkRED hidden\n"
            "expect log Serialization error: Error in size type, possible variables order violating.\n"
            "expect log Save-file does not approach for this version, investigation restart.\n"
            "expect userfile Player.damaged.save exists\n"
            "close\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(FileBytes(FindSavedUserFile(driver, "Player.damaged.save")), damaged);
        ASSERT_TRUE(saved) << "the fresh game saves again";

        result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                                 "until controller 16\n"
                                                 "until investigation 7\n"
                                                 "expect room Quay\n"
                                                 "expect userfile Player.damaged2.save missing\n"
                                                 "close\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

// The save's flag bytes are 0 or 1. The game-over flag of the game's own save changed by hand (its check sum
// mended), the case alone in the list: 0 restores the game, 1 ends it (the next start offers to play again),
// 2 and 255 are damage: the save is set aside, the player told, and a fresh game starts.
TEST(PlaySavedGame, AFlagByteOtherThan0Or1IsDamage)
{
    bool saved = false;
    PlayOptions options = FirstRoomSave::SavingOptions(saved);
    options.dataFiles = {{"_Investigations/_investigations.list", "01\n"}};
    PlayDriver driver(options);
    const PlayResult first = driver.Run(PlayScript::FromText(kPlayToFirstRoom + "close\n"));
    ASSERT_TRUE(first.failures.empty()) << first.Report();
    const fs::path file = FindSavedUserFile(driver, "Player.save");
    ASSERT_FALSE(file.empty());
    const std::string good = FileBytes(file);
    const struct {
        std::uint8_t flag;
        std::string next;
    } cases[] = {
        {0, "until controller 16\nuntil investigation 7\nexpect room Quay\nexpect userfile Player.damaged.save missing\n"},
        {1, "until state 22\nexpect controller 17\nexpect userfile Player.damaged.save missing\n"},
        {2, std::string(kBadSavesNotice) + "until investigation 7\nexpect room Quay\n"
                                           "expect log Failed load the save-file: Error in size type\n"
                                           "expect userfile Player.damaged.save exists\n"},
        {255, std::string(kBadSavesNotice) + "until investigation 7\nexpect room Quay\n"
                                             "expect log Failed load the save-file: Error in size type\n"
                                             "expect userfile Player.damaged2.save exists\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flag));
        bool root = true;
        const std::vector<std::uint8_t> changed = PuzzleTest::Rewrite(
            std::vector<std::uint8_t>(good.begin(), good.end()),
            [&](const std::wstring&, std::vector<std::uint8_t>& data, std::vector<Qorv::aSerialize::aSerializeUnitPtr>&) {
                // The root's own data: the game-over flag, then the flag of the investigation's part.
                if (!std::exchange(root, false)) return;
                ASSERT_EQ(data, (std::vector<std::uint8_t>{0, 1}));
                data[0] = c.flag;
            });
        PutBytes(file, std::string(changed.begin(), changed.end()));
        saved = true; // no save of the run's own
        const PlayResult result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + c.next + "close\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

// The game's own saves of the puzzle case (the saved-game fuzz seeds, made by the running game: every puzzle
// room, the screw-top's rotators saving an infinite inverse of their maximum) are read back whole: nothing
// the game writes is refused as damaged.
TEST(PlaySavedGame, TheGamesOwnSavesOfThePuzzleCaseAreRestored)
{
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play());
    const fs::path seeds = fs::path(QORV_TEST_DIR) / "../../../fuzz/corpus/savegame";
    for (const char* seed : {"screw_top_save.bin", "leaf_patch_save.bin", "tunnels_save.bin", "bc_lamp_save.bin"}) {
        SCOPED_TRACE(seed);
        std::string bytes = FileBytes(seeds / seed);
        ASSERT_FALSE(bytes.empty());
        const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(crc >> (8 * i)));
        PutBytes(play.file, bytes);
        play.saved = true; // no save of the run's own
        const PlayResult result = play.driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                                                       "until controller 16\n"
                                                                       "expect userfile Player.damaged.save missing\n"
                                                                       "close\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

// A save larger than any the game writes is not read, and a folder standing at the save's name is no
// save: each is set aside under the damaged save's name, the player told, and a fresh game saves again.
TEST(PlaySavedGame, AnOversizedSaveOrAFolderAtItsNameIsSetAsideAndAFreshGameStarts)
{
    FirstRoomSave play;
    ASSERT_NO_FATAL_FAILURE(play.Play());
    bool& saved = play.saved;
    PlayDriver& driver = play.driver;
    const fs::path& file = play.file;
    PlayResult& result = play.result;

    const std::uintmax_t oversized = Qorv::aSerialize::aSerializeArchive::kMaxFileSize + 1u;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* logLine;
        const char* aside;
    };
    const Case cases[] = {
        {"oversized", [&] { PutBytes(file, ""); fs::resize_file(file, oversized); }, // sparse: no disk space
         "expect log is larger than 67108864 bytes; it is not read.\n", "Player.damaged.save"},
        {"folder", [&] { fs::remove(file); fs::create_directories(file / "inside"); },
         "expect log A folder stands where the save-file\n", "Player.damaged2.save"},
    };
    for (const Case& c : cases) {
        c.make();
        saved = false;
        result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) + kBadSavesNotice +
                                                 "until investigation 7\n"
                                                 "expect room Quay\n" +
                                                 c.logLine + "close\n"));
        EXPECT_TRUE(result.failures.empty()) << c.what << "\n" << result.Report();
        EXPECT_TRUE(saved) << c.what << ": the fresh game saves again";
        EXPECT_TRUE(fs::is_regular_file(file)) << c.what;
        EXPECT_EQ(ReadSave(file).investigation, L"01") << c.what;
    }
    EXPECT_EQ(fs::file_size(FindSavedUserFile(driver, "Player.damaged.save")), oversized);
    EXPECT_TRUE(fs::is_directory(FindSavedUserFile(driver, "Player.damaged2.save") / "inside"));
}

// "DisableSaves": a save file already there is not read, and none is written.
TEST(PlaySavedGame, DisableSavesReadsAndWritesNothing)
{
    PlayOptions options;
    options.gameIni = "[Game]\r\nLanguage=INT\r\nDisableSaves=1\r\n";
    bool refused = false;
    options.onFrame = [&](const PlayView& view) {
        if (!refused && InFirstRoom(view)) refused = !SpyMainOf(view)->SaveGameIfAllowed();
    };
    PlayDriver driver(options);
    PlayResult result = driver.Run(PlayScript::FromText(std::string(kPlayToFirstRoom) + "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(FindSavedUserFile(driver, "Player.save").empty());

    const fs::path folder = FindSavedUserFile(driver, "profiles.dat").parent_path();
    PutBytes(folder / "Player.save", "not a saved game");
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until investigation 7\n"
                                             "expect nolog Failed load the save-file\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(FileBytes(folder / "Player.save"), "not a saved game");
    EXPECT_TRUE(FindSavedUserFile(driver, "Player.damaged.save").empty());
}

} // namespace

namespace {

// After a jump the game saves itself; the next Play goes on in the room of the save with the scripts'
// counters of the save.
TEST(PlaySavedGame, PlayGoesOnInTheRoomOfTheAutomaticSave)
{
    PlayOptions options;
    bool restoring = false;
    bool clicked = false;
    std::wstring quayVisits, keeperVisits, previous;
    options.onFrame = [&](const PlayView& view) {
        CSpyMain* controller = SpyMainOf(view);
        if (!controller || controller->GetState() != CSpyMain::STATE_PLAYING) return;
        CInvestigation* investigation = controller->GetInvestigation();
        if (!restoring) {
            if (clicked || !InFirstRoom(view)) return;
            clicked = true;
            investigation->GetCurrentRoom()->GetEvents().ClickItem(L"DOOR");
            return;
        }
        CRoomsManager* rooms = controller->GetRoomsManager();
        quayVisits = rooms->GetRoom(L"Quay")->GetEvents().FindUserParam(L"visits")->mCurrent;
        keeperVisits = rooms->GetRoom(L"KeepersRoom")->GetEvents().FindUserParam(L"visits")->mCurrent;
        previous = investigation->GetPreviousRoom() ? investigation->GetPreviousRoom()->GetRoomName() : L"none";
    };
    PlayDriver driver(options);
    PlayResult result = driver.Run(PlayScript::FromText(std::string(kSavedFirstPlayer) + kSavedPlayAgain +
                                                        "until room KeepersRoom\n"
                                                        "until userfile Player.save exists\n"
                                                        "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();

    restoring = true;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "expect room KeepersRoom\n"
                                             "expect investigation 7\n"
                                             "expect nolog Serialization error\n"
                                             "frames 2\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(quayVisits, L"1");
    EXPECT_EQ(keeperVisits, L"1");
    EXPECT_EQ(previous, L"Quay");
}

// The automatic save: written once after the jump, and again within a second of a find; idle frames write
// nothing (though the room's animations play on, nobody pressed anything). A close right after a change,
// before the next look, keeps it too: the player goes on with everything done.
TEST(PlaySavedGame, TheAutomaticSaveFollowsEveryFindAndIdleFramesWriteNothing)
{
    PlayOptions options;
    const PlayDriver* self = nullptr;
    bool watching = true;
    std::set<fs::file_time_type> writes;
    int framesSinceTheFind = -1;
    std::size_t writesBeforeTheFind = 0;
    std::size_t writesASecondAfterIt = 0;
    options.onFrame = [&](const PlayView& view) {
        CSpyMain* controller = SpyMainOf(view);
        if (!watching || !controller || controller->GetState() != CSpyMain::STATE_PLAYING) return;
        const fs::path file = FindSavedUserFile(*self, "Player.save");
        std::error_code error;
        if (!file.empty()) writes.insert(fs::last_write_time(file, error));
        CRoomBase* room = controller->GetInvestigation()->GetCurrentRoom();
        const CSpyItem* lantern = room ? room->GetItems().GetItemConst(L"LANTERN", false) : nullptr;
        if (framesSinceTheFind < 0 && lantern && lantern->IsIconState()) {
            framesSinceTheFind = 0;
            writesBeforeTheFind = writes.size();
        } else if (framesSinceTheFind >= 0 && ++framesSinceTheFind == 75) {
            writesASecondAfterIt = writes.size();
        }
    };
    PlayDriver driver(options);
    self = &driver;
    PlayResult result = driver.Run(PlayScript::FromText(kPlayToFirstRoom +
                                                        "move 200 410\n" // the shed
                                                        "frames 2\n"
                                                        "click\n"
                                                        "until room Boathouse\n"
                                                        "until investigation 7\n"
                                                        "until userfile Player.save exists\n"
                                                        "wait 3\n"
                                                        "move 84 82\n" // the lantern
                                                        "frames 2\n"
                                                        "click\n"
                                                        "until item LANTERN done\n"
                                                        "wait 4\n"
                                                        "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(writesBeforeTheFind, 1u) << "one save after the jump, none while idle";
    EXPECT_EQ(writesASecondAfterIt, 2u) << "the find saved within a second and a half";
    EXPECT_EQ(writes.size(), 2u) << "nothing written while idle after the find";

    // The oar put into the boat, the window closed at once: Play goes on with the lantern and the oar.
    watching = false;
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "until investigation 7\n"
                                             "expect room Boathouse\n"
                                             "expect item LANTERN done\n"
                                             "move 630 440\n" // the oar
                                             "frames 2\n"
                                             "click\n"
                                             "frames 2\n"
                                             "expect held OAR\n"
                                             "move 830 585\n" // the boat
                                             "frames 2\n"
                                             "click\n"
                                             "frames 10\n"
                                             "expect item BOAT_OAR shown\n"
                                             "close\n"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    result = driver.Run(PlayScript::FromText(std::string(kSavedPlayAgain) +
                                             "until controller 16\n"
                                             "until investigation 7\n"
                                             "expect room Boathouse\n"
                                             "expect item LANTERN done\n"
                                             "expect item BOAT_OAR shown\n"
                                             "expect held none\n"
                                             "close\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace

namespace {

// A save or the players' profiles that cannot be written (a folder with files in it stands at the file's
// name, which no rename replaces, also as root) are told to the player once, in the in-game message box;
// the writes that fail after it say nothing.
TEST(PlaySavedGame, AFileThatCannotBeWrittenIsToldOnce)
{
    const std::string notice = "until widget DialogOkRED visible\n"
                               "expect text DialogOkRED/text Your progress cannot be saved: the game's folder "
                               "cannot be written.\n"
                               "move 512 424\n"
                               "frames 2\n"
                               "click\n"
                               "until widget DialogOkRED hidden\n"
                               "frames 30\n"
                               "expect widget DialogOkRED hidden\n";
    struct Case {
        const char* blocked; // the file a folder stands in for
        bool inRoom;         // blocked once the first room is reached (a save), else from the start
        std::string script;
    };
    const Case cases[] = {
        {"Player.save", true, std::string(kPlayToFirstRoom) + notice + "expect log Error saving game\nclose\n"},
        {"profiles.dat", false, std::string(kSavedFirstPlayer) + notice + "expect log Error saving profiles\nclose\n"},
    };
    for (const Case& c : cases) {
        PlayOptions options;
        const PlayDriver* self = nullptr;
        bool blocked = false;
        int failedSaves = 0;
        options.onFrame = [&](const PlayView& view) {
            if (!blocked) {
                const fs::path log = FindSavedUserFile(*self, "qorv.log");
                if (log.empty() || (c.inRoom && !InFirstRoom(view))) return;
                fs::create_directories(log.parent_path() / c.blocked / "inside");
                blocked = true;
            }
            if (failedSaves < 2 && InFirstRoom(view) && !SpyMainOf(view)->SaveGameIfAllowed()) ++failedSaves;
        };
        PlayDriver driver(options);
        self = &driver;
        const PlayResult result = driver.Run(PlayScript::FromText(c.script));
        EXPECT_TRUE(result.failures.empty()) << c.blocked << "\n" << result.Report();
        if (std::string(c.blocked) == "Player.save") {
            EXPECT_EQ(failedSaves, 2);
        }
    }
}

} // namespace
