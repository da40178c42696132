// The investigation's part of a saved game: a restore after the full reset brings back the room, the
// room stack bottom first, the parent and previous rooms, the state and the scripts' counters, and (its
// strip opened by the restore) saves the same bytes after its own restore; a save naming a room the game
// no longer has is refused with the archive's code; damaged parts (with a good check sum) are refused or
// restored without a crash, and the game plays on; an item held at the save comes back held (the resumed
// game panel in its normal mode), and once only; another room's scene item saved held is let go; a room state
// without a room is refused; an item twice in the strip loads; writing a save ends a running click penalty;
// an end flag byte other than 0 or 1 is refused.
#include "investigation_env.h"

#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "support/engine/headless_engine.h"
#include "support/mutation_run.h"
#include "game/SpyGame/Puzzles/saved_tree_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

// Hall with a door to Study and a drawer that zooms into the close-up Desk, whose note zooms further into
// Letter; every room counts its entries.
void BuildSavedHouse(Env& env, bool withLetter = true)
{
    const std::wstring counting = L"Room Reset\n{\n\tint entries = 0\n}\nRoom Entry\n{\n\t++entries\n}\n";
    env.Room("Hall", counting + L"Item Door\n{\n\tJumpRoom(Study)\n}\nItem Drawer\n{\n\tZoomRoom(Desk)\n}\n");
    env.Room("Study", counting + L"Item Door\n{\n\tJumpRoom(Hall)\n}\n");
    env.Room("Desk", counting + L"Item Note\n{\n\tZoomRoom(Letter)\n}\n");
    if (withLetter) env.Room("Letter", counting);
    env.InvestigationFile(L"StartRoom = Hall\r\n");
}

// Clicks the item through its script and lets the frames run, the room transitions included.
void ClickSavedItem(Env& env, const std::wstring& item)
{
    env.Script(env.CurrentRoomName()).ClickItem(item);
    env.Frames(40);
}

std::vector<std::uint8_t> Save(CInvestigation& investigation)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    Qorv::aSerialize::SerializeNamedEntity(archive, investigation);
    archive.Close();
    return bytes;
}

// As the gameplay controller restores: the full reset, then the investigation's unit.
void Restore(CInvestigation& investigation, std::vector<std::uint8_t> bytes)
{
    investigation.Begin(true);
    Qorv::aSerialize::aSerializeArchive archive;
    try {
        archive.LoadFromBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, investigation);
        archive.Close();
    } catch (...) {
        archive.CancelOperation();
        throw;
    }
}

// Into the study and back, then two close-ups deep: Letter over the stack Hall, Desk.
void PlayIntoTheLetter(Env& env)
{
    env.Start();
    ClickSavedItem(env, L"Door");
    ClickSavedItem(env, L"Door");
    ClickSavedItem(env, L"Drawer");
    ClickSavedItem(env, L"Note");
    ASSERT_EQ(env.CurrentRoomName(), L"Letter");
    ASSERT_EQ(env.StackNames(), (std::vector<std::wstring>{L"Hall", L"Desk"}));
}

} // namespace

TEST(InvestigationSave, ARestoreAfterTheFullResetBringsBackRoomsStackStateAndCounters)
{
    Env env;
    BuildSavedHouse(env);
    PlayIntoTheLetter(env);
    const std::vector<std::uint8_t> saved = Save(*env.investigation);

    Restore(*env.investigation, saved);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env.CurrentRoomName(), L"Letter");
    EXPECT_EQ(env.StackNames(), (std::vector<std::wstring>{L"Hall", L"Desk"}));
    EXPECT_EQ(env.investigation->GetParentRoom(), env.Get(L"Desk"));
    EXPECT_EQ(env.investigation->GetPreviousRoom(), env.Get(L"Desk"));
    EXPECT_EQ(env.investigation->GetLastJumpTarget(), L"Hall");
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"2");
    EXPECT_EQ(env.Param(L"Study", L"entries"), L"1");
    EXPECT_EQ(env.Param(L"Letter", L"entries"), L"1");
    // The restore opens the game panel's strip, which was hidden at the save; from there a save is written
    // again byte for byte after its own restore.
    const std::vector<std::uint8_t> again = Save(*env.investigation);
    EXPECT_NE(again, saved);
    Restore(*env.investigation, again);
    EXPECT_EQ(Save(*env.investigation), again) << "written again byte for byte";
    env.Errors();

    // The game goes on from there: going back twice lands in the hall.
    env.investigation->GoBack(2);
    env.Frames(40); // the zoom-out transitions run their time
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
}

// The game panel is handed the investigation's task title when the personage is selected, and the current
// room's task title after a load.
TEST(InvestigationSave, TheGamePanelGetsTheTaskTitlesAtTheStartAndAfterALoad)
{
    Env env;
    BuildSavedHouse(env);
    env.data.Text("_Investigations/Case/Hero.ai", L"[INVESTIGATION]\r\nInvTask = Find the letter\r\n");
    env.data.Text("_Investigations/Case/Hall/Hero.ai", L"[ROOM]\r\nRoomTask = Search the hall\r\n");
    env.Start();
    CDialogSpyGamePanel& panel = env.dialogs->GetGamePanel();
    EXPECT_EQ(panel.GetInvTask(), L"Find the letter");
    const std::vector<std::uint8_t> saved = Save(*env.investigation);

    panel.OnChangeInvTask(L"");
    panel.OnChangeRoomTaskTitle(L"", L"");
    Restore(*env.investigation, saved);
    EXPECT_EQ(panel.GetInvTask(), L"Find the letter");
    EXPECT_EQ(panel.GetRoomTaskTitle(), L"Search the hall");
    EXPECT_EQ(panel.GetRoomTaskTitleRoom(), L"Hall");
    for (const std::wstring& line : env.Errors()) // the house's rooms have no items for their scripts' blocks
        EXPECT_EQ(line.find(L"Personage"), std::wstring::npos) << std::string(line.begin(), line.end());
}

// The game data lost the room the save stands in: the restore is refused with code 11, and a fresh start
// after it works.
TEST(InvestigationSave, ARoomTheGameNoLongerHasRefusesTheRestore)
{
    std::vector<std::uint8_t> saved;
    {
        Env env;
        BuildSavedHouse(env);
        PlayIntoTheLetter(env);
        saved = Save(*env.investigation);
    }
    Env env;
    BuildSavedHouse(env, false);
    env.Load();
    try {
        Restore(*env.investigation, saved);
        FAIL() << "restored a save whose room is gone";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
    }
    env.investigation->Begin(true);
    env.investigation->Entry();
    env.Frames(3);
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
}

// Damaged saves whose check sum was made to fit: each is refused with the archive's codes or restored,
// never a crash, and the game starts again and plays a few frames after every one.
TEST(InvestigationSave, DamagedPartsWithAGoodCheckSumNeverCrash)
{
    Env env;
    BuildSavedHouse(env);
    PlayIntoTheLetter(env);
    std::vector<std::uint8_t> seed = Save(*env.investigation);
    seed.resize(seed.size() - 4); // the mutants get their check sum again
    int refused = 0;
    int restored = 0;
    QorvTest::RunMutations({seed}, 300, [&](const std::uint8_t* data, std::size_t size) {
        std::vector<std::uint8_t> bytes(data, data + size);
        const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        try {
            Restore(*env.investigation, bytes);
            ++restored;
            env.Frames(2);
        } catch (const Qorv::aSerialize::aSerializeException&) {
            ++refused;
        }
        env.investigation->Begin(true);
        env.investigation->Entry();
        env.Frames(2);
    });
    EXPECT_GT(refused, 0);
    EXPECT_GT(restored, 0);
    env.Errors();
}

// A room stack larger than the rooms the game has is refused before anything is sized.
TEST(InvestigationSave, AStackCountAboveTheRoomCountIsRefused)
{
    Env env;
    BuildSavedHouse(env);
    PlayIntoTheLetter(env);
    std::vector<std::uint8_t> bytes = Save(*env.investigation);
    // The stack: its count (4 raw bytes), then "Hall" and "Desk" (each a length integer and UTF-16).
    const std::string stream(bytes.begin(), bytes.end());
    const std::string hall("H\0a\0l\0l\0", 8), desk("D\0e\0s\0k\0", 8);
    std::size_t at = 0;
    while ((at = stream.find(hall, at)) != std::string::npos && stream.compare(at + 8 + 3, 8, desk) != 0)
        ++at;
    ASSERT_NE(at, std::string::npos);
    const std::size_t count = at - 3 - 4;
    ASSERT_EQ(bytes[count], 2);
    bytes[count] = 5; // the house has four rooms
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    try {
        Restore(*env.investigation, bytes);
        FAIL() << "restored a stack of five rooms";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_SIZE_TYPE);
    }
}

// An item held on the cursor at the save comes back held after the restore, through the room's own
// SetHeldItem; resuming puts the game panel in its normal mode all the same, and the room's next change of
// what it holds sets the panel's mode again.
TEST(InvestigationSave, AHeldItemComesBackHeldAndTheResumedPanelIsInItsNormalMode)
{
    Env env;
    BuildSavedHouse(env);
    env.Start();
    CRoomBase* hall = env.Get(L"Hall");
    ASSERT_EQ(env.CurrentRoomName(), L"Hall");
    auto tool = std::make_unique<CSpyItem>();
    tool->Init({L"TOOL", L"Hall"}, env.rooms.get(), &hall->GetItems(), &hall->GetItems().GetObjManager());
    CSpyItem* held = tool.get();
    hall->GetItems().AddItem(std::move(tool));
    hall->SetHeldItem(held);
    CDialogSpyGamePanel& panel = env.dialogs->GetGamePanel();
    ASSERT_EQ(panel.GetMode(), CDialogSpyGamePanel::MODE_HOLDING_ITEM);
    const std::vector<std::uint8_t> saved = Save(*env.investigation);

    hall->SetHeldItem(nullptr);
    Restore(*env.investigation, saved);
    env.investigation->Resume();
    EXPECT_EQ(hall->GetHeldItem(), held);
    EXPECT_EQ(panel.GetMode(), CDialogSpyGamePanel::MODE_NONE);
    hall->SetHeldItem(held);
    EXPECT_EQ(panel.GetMode(), CDialogSpyGamePanel::MODE_HOLDING_ITEM);
}

// A save that holds an item twice (on the cursor and in the inventory strip) gives it back once: it stays
// in the strip, the cursor is empty and the panel in its normal mode.
TEST(InvestigationSave, AnItemBothHeldAndInTheStripComesBackOnceInTheStrip)
{
    Env env;
    BuildSavedHouse(env);
    env.data.Text("_Locations/House/Hall/layouts.list", L"key {X=0, Y=0}\n");
    env.data.Png("_Locations/House/Hall/Images/key.png", 4, 4, std::vector<std::uint32_t>(16, 0xFF808080u));
    env.data.Text("_Locations/House/Hall/items.ini", L"[KEY]\nObject=key\nIsQuestItem=Inventory\n");
    env.Start();
    CRoomBase* hall = env.Get(L"Hall");
    ASSERT_TRUE(env.rooms->HasItem(L"Hall", L"KEY"));
    CSpyItem* key = env.rooms->GetItem(L"Hall", L"KEY");
    CInventory& inventory = env.personages->GetCurrentPersonage()->GetInventory();
    inventory.AddItem(key, true, false);
    hall->SetHeldItem(key);
    ASSERT_TRUE(inventory.HasItem(key));
    const std::vector<std::uint8_t> saved = Save(*env.investigation);

    hall->SetHeldItem(nullptr);
    Restore(*env.investigation, saved);
    env.investigation->Resume();
    EXPECT_EQ(hall->GetHeldItem(), nullptr);
    const auto& strip = env.personages->GetCurrentPersonage()->GetInventory().GetItems();
    EXPECT_EQ(std::count(strip.begin(), strip.end(), key), 1);
    EXPECT_EQ(env.dialogs->GetGamePanel().GetMode(), CDialogSpyGamePanel::MODE_NONE);
}

// A save whose held item is another room's scene item (no inventory item, so nothing could ever let go of
// it) is repaired: the item is let go, back in its own room at its place, with a log line; the cursor is
// empty, the panel in its normal mode and the in-game menu opens.
TEST(InvestigationSave, AnotherRoomsSceneItemSavedHeldIsLetGo)
{
    Env env;
    BuildSavedHouse(env);
    env.data.Text("_Locations/House/Study/layouts.list", L"vase {X=40, Y=50}\n");
    env.data.Png("_Locations/House/Study/Images/vase.png", 4, 4, std::vector<std::uint32_t>(16, 0xFF808080u));
    env.data.Text("_Locations/House/Study/items.ini", L"[VASE]\nObject=vase\n");
    env.Start();
    CRoomBase* hall = env.Get(L"Hall");
    CSpyItem* vase = env.rooms->GetItem(L"Study", L"VASE");
    ASSERT_NE(vase, nullptr);
    const Qorv::aVector2 place = vase->GetOrigPos();
    hall->SetHeldItem(vase);
    ASSERT_NE(vase->GetState(), ITEM_STATE_MAIN) << "the cursor's form";
    const std::vector<std::uint8_t> saved = Save(*env.investigation); // the save's own check sum
    hall->CRoomBase::SetHeldItem(nullptr);
    env.Errors();

    Restore(*env.investigation, saved);
    env.investigation->Resume();
    EXPECT_EQ(env.Errors(), Lines{L"CInvestigation::Serialize(). Room \"Hall\" was saved holding \"VASE\" of the room "
                                  L"\"Study\"; it is let go."});
    EXPECT_EQ(hall->GetHeldItem(), nullptr);
    EXPECT_EQ(vase->GetState(), ITEM_STATE_MAIN);
    EXPECT_EQ(vase->GetPos().x, place.x);
    EXPECT_EQ(vase->GetPos().y, place.y);
    EXPECT_EQ(env.dialogs->GetGamePanel().GetMode(), CDialogSpyGamePanel::MODE_NONE);
    EXPECT_TRUE(env.investigation->OpenMenu());
}

// A save in a room state that names no current room leaves nothing to click: it is refused as damaged
// (code 11 with a log line), and the fresh start after it enters the start room. A save of a finished
// investigation needs no room.
TEST(InvestigationSave, ASaveInARoomStateWithoutACurrentRoomIsRefused)
{
    Env env;
    BuildSavedHouse(env);
    env.Start();
    ASSERT_EQ(env.investigation->GetState(), State::STATE_IN_ROOM);
    env.investigation->SetCurrentRoom(nullptr);
    const std::vector<std::uint8_t> saved = Save(*env.investigation);
    env.Errors();
    try {
        Restore(*env.investigation, saved);
        FAIL() << "restored a game in a room without its room";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
    }
    EXPECT_EQ(env.Errors(), Lines{L"CInvestigation::Serialize(). The saved state 7 has no current room; the save "
                                  L"does not fit the game."});
    env.investigation->Begin(true);
    env.investigation->Entry();
    env.Frames(2);
    env.SettleTransition();
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
}

// The inventory's restore keeps no check against an item held twice (its strip makes none when an item is
// put in), so a save with one is the game's own: it loads with both. The save holds a second key, whose
// reference is then made to name the first.
TEST(InvestigationSave, AnInventoryHoldingAnItemTwiceLoads)
{
    Env env;
    BuildSavedHouse(env);
    env.data.Text("_Locations/House/Hall/layouts.list", L"key {X=0, Y=0}\nkey2 {X=10, Y=0}\n");
    for (const char* picture : {"key", "key2"})
        env.data.Png(std::string("_Locations/House/Hall/Images/") + picture + ".png", 4, 4,
                     std::vector<std::uint32_t>(16, 0xFF808080u));
    env.data.Text("_Locations/House/Hall/items.ini",
                  L"[KEY]\nObject=key\nIsQuestItem=Inventory\n[KEY2]\nObject=key2\nIsQuestItem=Inventory\n");
    env.Start();
    CSpyItem* key = env.rooms->GetItem(L"Hall", L"KEY");
    ASSERT_NE(key, nullptr);
    CInventory& inventory = env.personages->GetCurrentPersonage()->GetInventory();
    inventory.AddItem(key, true, false);
    inventory.AddItem(env.rooms->GetItem(L"Hall", L"KEY2"), true, false);
    const std::vector<std::uint8_t> second = PuzzleTest::ItemReference(L"Hall", L"KEY2");
    const std::vector<std::uint8_t> first = PuzzleTest::ItemReference(L"Hall", L"KEY");
    int changed = 0;
    const std::vector<std::uint8_t> saved =
        PuzzleTest::Rewrite(Save(*env.investigation), [&](auto&, std::vector<std::uint8_t>& data, auto&) {
            if (data != second) return;
            data = first;
            ++changed;
        });
    ASSERT_EQ(changed, 1);

    ASSERT_NO_THROW(Restore(*env.investigation, saved));
    env.investigation->Resume();
    const auto& strip = env.personages->GetCurrentPersonage()->GetInventory().GetItems();
    EXPECT_EQ(std::count(strip.begin(), strip.end(), key), 2);
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
}

namespace {

// The click penalty needs the input server that counts the presses.
class InvestigationSaveWithInput : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
    }
};

} // namespace

// Writing a save ends a running click penalty in full, as reading one does.
TEST_F(InvestigationSaveWithInput, WritingASaveEndsTheClickPenalty)
{
    Env env;
    BuildSavedHouse(env);
    env.Start();
    CMouseFreeze& freeze = env.investigation->GetMouseFreeze();
    input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
    for (int click = 0; click < 5 && !freeze.IsFrozen(); ++click)
        freeze.CountClick(0.1f);
    ASSERT_TRUE(freeze.IsFrozen());
    ASSERT_TRUE(freeze.IsMouseHooked());
    Save(*env.investigation);
    EXPECT_FALSE(freeze.IsFrozen());
    EXPECT_FALSE(freeze.IsMouseHooked());
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_STEADY);
}

// The end flags are saved as flags: 1 reads back as set, any other byte than 0 or 1 is refused as damage
// (code 4), never read as set. Each flag's byte is found as the one byte that setting it changes.
TEST(InvestigationSave, AnEndFlagByteOtherThan0Or1IsRefused)
{
    const struct {
        const char* name;
        void (cGlobalEventsMan::*set)(bool);
        bool (cGlobalEventsMan::*get)() const;
    } flags[] = {
        {"investigation end", &cGlobalEventsMan::SetInvEnd, &cGlobalEventsMan::IsInvEnd},
        {"game end", &cGlobalEventsMan::SetGameEnd, &cGlobalEventsMan::IsGameEnd},
    };
    for (const auto& flag : flags) {
        Env env;
        BuildSavedHouse(env);
        env.Start();
        cGlobalEventsMan& global = *env.investigation->GetGlobalEvents();
        const std::vector<std::uint8_t> clear = Save(*env.investigation);
        (global.*flag.set)(true);
        const std::vector<std::uint8_t> set = Save(*env.investigation);
        (global.*flag.set)(false);
        ASSERT_EQ(set.size(), clear.size());
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i + 4 < set.size(); ++i)
            if (set[i] != clear[i]) changed.push_back(i);
        ASSERT_EQ(changed.size(), 1u) << flag.name;
        ASSERT_EQ(set[changed[0]], 1);

        Restore(*env.investigation, set);
        EXPECT_TRUE((global.*flag.get)()) << flag.name;
        for (const std::uint8_t byte : {2, 255}) {
            SCOPED_TRACE(testing::Message() << flag.name << " " << int(byte));
            std::vector<std::uint8_t> damaged(clear.begin(), clear.end() - 4);
            damaged[changed[0]] = byte;
            const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(damaged.data(), damaged.size());
            for (int i = 0; i < 4; ++i)
                damaged.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
            try {
                Restore(*env.investigation, damaged);
                ADD_FAILURE() << "restored";
            } catch (const Qorv::aSerialize::aSerializeException& e) {
                EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_SIZE_TYPE);
            }
            EXPECT_FALSE(global.IsInvEnd());
            EXPECT_FALSE(global.IsGameEnd());
        }
    }
}

// The one state number saved beside the state: in the room nothing is interrupted and nothing comes back
// interrupted; in the menu over the room the room comes back under it, one level, and Resume returns there.
TEST(InvestigationSave, TheStateTheMenuInterruptedComesBackOneLevelAndARoomSaveHasNone)
{
    Env env;
    BuildSavedHouse(env);
    env.Start();
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);
    Restore(*env.investigation, Save(*env.investigation));
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.investigation->GetInterruptedStates().empty());
    EXPECT_EQ(env.investigation->GetPreviousState(), -1);

    ASSERT_TRUE(env.investigation->OpenMenu());
    const std::vector<std::uint8_t> inMenu = Save(*env.investigation);
    env.investigation->Resume();
    Restore(*env.investigation, inMenu);
    EXPECT_EQ(env.State(), State::STATE_MENU);
    EXPECT_EQ(env.investigation->GetInterruptedStates(), (std::vector<std::int32_t>{State::STATE_IN_ROOM}));
    env.investigation->Resume();
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.investigation->GetInterruptedStates().empty());
    env.Frames(5);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    env.Errors();
}
