// The cursor commands of a room's script, and the inventory commands where no personage is playing (the
// personages are another part's): what they do to the room's cursor and to the items.
#include "ProbeRooms.h"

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
