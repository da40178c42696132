// The cursor commands of a room's script, and the inventory commands where no personage is playing and
// where one is: what they do to the room's cursor, the personage's strip and the items.
#include "ProbeRooms.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "support/engine/audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using EventsTest::HasLine;
using EventsTest::Lines;

namespace {

class InventoryCommands : public EventsTest::ProbeRooms {
protected:
    void LoadCommands()
    {
        LoadRooms(L"void Hold\n{\n\tSetItemOnCursor(Key)\n}\nvoid Drop\n{\n\tRemItemOnCursor()\n}\n"
                  L"void Pop\n{\n\tPopFromInventory(Key)\n}\nvoid ToCursor\n{\n\tItemFromInventoryToCursor(Door)\n}\n"
                  L"void ToStrip\n{\n\tItemFromCursorToInventory()\n}\nvoid Add\n{\n\tAddToInventory(Door,,1)\n}\n",
                  L"void HoldHere\n{\n\tSetItemOnCursor(Door)\n}\n");
        EXPECT_EQ(Errors(), Lines{});
    }

    void RunUser(const wchar_t* room, const wchar_t* name)
    {
        cDialogEvents& script = Script(room);
        script.RunFunction(script.FindUserFunction(name));
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

} // namespace

// SetItemOnCursor and RemItemOnCursor act on the room the player is in, whichever script runs them; with
// no current room they do nothing.
TEST_F(InventoryCommands, CursorCommandsActOnTheCurrentRoom)
{
    LoadCommands();
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    EventsTest::ProbeRoom& cellar = Room(L"Cellar");
    RunUser(L"Hall", L"Hold");
    EXPECT_EQ(hall.held, nullptr);
    investigation.current = &cellar;
    RunUser(L"Hall", L"Hold");
    EXPECT_EQ(cellar.held, &hall.Item(L"Key"));
    RunUser(L"Cellar", L"HoldHere"); // replaces the held item
    EXPECT_EQ(cellar.held, &cellar.Item(L"Door"));
    RunUser(L"Hall", L"Drop");
    EXPECT_EQ(cellar.held, nullptr);
    EXPECT_EQ(Errors(), Lines{});
}

// PopFromInventory takes an item the player holds in the script's room off the cursor and uses it up: state
// 7, hidden. An item of another name stays on the cursor.
TEST_F(InventoryCommands, PopTakesTheHeldItemOffTheCursor)
{
    LoadCommands();
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    CSpyItem& key = hall.Item(L"Key");
    key.SetVisible(true);
    hall.held = &hall.Item(L"Door");
    RunUser(L"Hall", L"Pop");
    EXPECT_EQ(hall.held, &hall.Item(L"Door"));
    hall.held = &key;
    RunUser(L"Hall", L"Pop");
    EXPECT_EQ(hall.held, nullptr);
    EXPECT_EQ(key.GetState(), ITEM_STATE_USED_UP);
    EXPECT_FALSE(key.IsVisible());
    EXPECT_EQ(Errors(), Lines{});
}

// Taking an item from the strip while one is held logs the held item and leaves both; an item on the
// cursor that no inventory takes stays on the cursor rather than being lost; a non-quest item is reported.
TEST_F(InventoryCommands, NothingHeldIsLost)
{
    LoadCommands();
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    hall.held = &hall.Item(L"Key");
    RunUser(L"Hall", L"ToCursor");
    EXPECT_EQ(Errors(), Lines{L"ItemFromInventoryToCursor. find item on  cursor \"Key\""});
    EXPECT_EQ(hall.held, &hall.Item(L"Key"));
    RunUser(L"Hall", L"ToStrip"); // no personage plays: no inventory takes it
    EXPECT_EQ(hall.held, &hall.Item(L"Key"));
    RunUser(L"Hall", L"Add");
    EXPECT_TRUE(HasLine(Errors(), L"cPutInventoryOp: try to use not quest item! \"Door\""));
}

// What the loader keeps: a pop needs a name (the item block's when no argument is given); a replacement
// needs a quest item to put in.
TEST_F(InventoryCommands, InvalidLinesAreDropped)
{
    LoadRooms(L"Item Key\n{\n\tPopFromInventory()\n}\nRoom Entry\n{\n\tPopFromInventory()\n\tPopFromInventory(,)\n"
              L"\tReplaceItemInInventory(Key, Door)\n\tReplaceItemInInventory(Door, Key)\n"
              L"\tItemFromInventoryToCursor()\n\tAddToInventory(Ghost)\n}\n",
              L"");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"PopFromInventory()", L"PopFromInventory(,)", L"ReplaceItemInInventory(Key, Door)",
                                L"ItemFromInventoryToCursor()", L"AddToInventory(Ghost)"})
        EXPECT_TRUE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    EXPECT_FALSE(HasLine(errors, L"Hall. Bad operation param(s) ReplaceItemInInventory(Door, Key)"));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), L"Hall. Bad operation param(s) PopFromInventory()"), 1);
}

// With the personage "Hero" playing, each command on his strip: an item added once (the sound only when
// asked), a pop taking the leftmost of two items of one name and using it up, a replacement in place, the
// strip to the cursor and back, and an item the strip refuses staying on the cursor.
TEST_F(InventoryCommands, CommandsWorkOnThePlayingPersonagesStrip)
{
    for (const wchar_t* room : {L"Hall", L"Cellar"})
        ASSERT_TRUE(resources->AddResource(L"key", room, std::make_shared<Qorv::aImage>(40u, 20u)));
    ASSERT_TRUE(resources->AddResource(L"coin", L"Hall", std::make_shared<Qorv::aImage>(20u, 20u)));
    std::shared_ptr<Qorv::aSound> added = QorvTest::LoadSound(
        QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(4800, 0.5f), 1, 48000),
        {{L"StreamPlay", L"0"}});
    ASSERT_TRUE(resources->AddResource(L"add_2_inventory", L"", added));
    CPersonagesManager personages;
    roomPersonages = &personages;
    LoadRooms(L"void AddQuiet\n{\n\tAddToInventory(Key, Cellar)\n}\nvoid AddLoud\n{\n\tAddToInventory(Key,,1)\n"
              L"\tAddToInventory(Key)\n}\nvoid Pop\n{\n\tPopFromInventory(Key)\n}\n"
              L"void Replace\n{\n\tReplaceItemInInventory(Key, Coin)\n}\nvoid ToCursor\n{\n\tItemFromInventoryToCursor(Coin)\n}\n"
              L"void ToStrip\n{\n\tItemFromCursorToInventory()\n}\n",
              L"", L"[Coin]\r\nObject=coin\r\nIsQuestItem=Inventory\r\n", L"coin {X=130, Y=10}\r\n");
    data.Text("_Investigations/Case/_investigation.ini",
              L"[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");
    const Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
    ASSERT_TRUE(personages.CreatePersonages(file, nullptr, rooms.get()));
    CPersonage* hero = personages.Begin(false);
    ASSERT_NE(hero, nullptr);
    Errors();
    const auto strip = [hero] {
        Lines names;
        for (const CSpyItem* item : hero->GetInventory().GetItems())
            names.push_back(item->GetRoomName() + L":" + item->GetName());
        return names;
    };
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    CSpyItem& cellarKey = Room(L"Cellar").Item(L"Key");
    CSpyItem& hallKey = hall.Item(L"Key");

    RunUser(L"Hall", L"AddQuiet");
    EXPECT_FALSE(added->IsPlaying());
    RunUser(L"Hall", L"AddLoud");
    EXPECT_TRUE(added->IsPlaying());
    EXPECT_EQ(strip(), (Lines{L"Cellar:Key", L"Hall:Key"})) << "added once";
    EXPECT_EQ(Errors(), Lines{});

    RunUser(L"Hall", L"Pop");
    EXPECT_EQ(strip(), Lines{L"Hall:Key"});
    EXPECT_EQ(cellarKey.GetState(), ITEM_STATE_USED_UP);
    EXPECT_FALSE(cellarKey.IsVisible());

    hallKey.SetVisible(true);
    RunUser(L"Hall", L"Replace");
    EXPECT_EQ(strip(), Lines{L"Hall:Coin"});
    EXPECT_FALSE(hallKey.IsVisible());

    RunUser(L"Hall", L"ToCursor");
    EXPECT_EQ(hall.held, &hall.Item(L"Coin"));
    EXPECT_EQ(strip(), Lines{});
    RunUser(L"Hall", L"ToStrip");
    EXPECT_EQ(hall.held, nullptr);
    EXPECT_EQ(strip(), Lines{L"Hall:Coin"});
    EXPECT_EQ(Errors(), Lines{});

    hall.held = &hall.Item(L"Door"); // not a quest item: the strip refuses it
    RunUser(L"Hall", L"ToStrip");
    EXPECT_EQ(hall.held, &hall.Item(L"Door")) << "kept on the cursor, not lost";
    EXPECT_EQ(strip(), Lines{L"Hall:Coin"});
    EXPECT_TRUE(HasLine(Errors(), L"CInventory::AddItem(). Error, item \"Hall:Door\" is not quest!"));
    rooms.reset();
}
